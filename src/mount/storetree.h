#pragma once
// The store's folders as a mount shows them: by the paths they had on the user's machine
// (drive letters and server names as the top folders, names decoded as a restore decodes
// them), each file with all its versions. A folder is read on first look and kept while the
// mount looks at folders nearby; the days on which versions were written, and the newest time
// below each folder, come from one walk of the whole store, made when first asked for. The
// folders are listed through a StoreAccess: the local disks, or the store's FTP mirror.
#include "engine/storeaccess.h"
#include "engine/versions.h"
#include "platform/job.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <map>
#include <vector>

namespace quorbin::mount {

struct MountVersion {
    qint64 time = 0;         // seconds since the epoch
    qint64 storedSize = -1;  // bytes in the store
    int number = 0;          // from the name's suffix; 0 for a plain entry
    // A server's listing gave the day only (LIST of an older file): `time` is the day's start,
    // which puts it on the right day; StoreTree::exactTime tells the rest.
    bool dayOnly = false;
    // The stored name where its base is spelt otherwise than the file's (bases that differ in
    // case only are one file's); empty otherwise, to keep a big folder small.
    QString otherName;
};

struct MountFile {
    QString name;                       // the original name
    QString stored;                     // its stored name without a version suffix
    bool plain = false;                 // stored as it is, not as a container
    std::vector<MountVersion> versions;  // oldest first

    // The newest version written at or before `limit` (seconds since the epoch); null when
    // every version is later.
    const MountVersion* newestUntil(qint64 limit) const;
};

struct MountFolder {
    // A folder below, by its names alone: a folder of a hundred thousand folders would hold
    // their whole paths otherwise. Where both names are alike they share one text.
    struct Folder {
        QString name;    // as shown
        QString stored;  // as stored
    };
    QString directory;             // its Windows store path
    std::vector<Folder> folders;  // by name
    std::vector<MountFile> files;  // by name
    JobResult listing;             // why the folder could not be read, wholly or in part
    qint64 bytes = 0;              // about what it holds in memory

    const Folder* folder(const QString& name) const;
    // The Windows store path of one of its folders.
    QString pathOf(const Folder& folder) const;
    const MountFile* file(const QString& name) const;
    // The Windows store path of a version of one of its files.
    QString pathOf(const MountFile& file, const MountVersion& version) const;
};

class StoreTree {
public:
    // `setFolder`: the Windows path of the store folder that holds the drive and server levels.
    // `keepAll`: every folder read is kept for the tree's life, where reading one again costs
    // a round trip to a server rather than a look at the disk.
    // `refused` is told of each listed name that cannot be shown ("/", "..", control characters),
    // which a server's listing may send.
    explicit StoreTree(const QString& setFolder, StoreAccess& store = localStore(), bool keepAll = false,
                       std::function<void(const JobResult&)> refused = {});

    // The folder at `path` (shown names below the top; empty for the top, which holds the drive
    // letters and server names); null when there is none, with the reason in `why` when it could
    // not be read.
    std::shared_ptr<const MountFolder> folder(const QStringList& path, JobResult& why);

    struct Span {
        qint64 oldest = 0;
        qint64 newest = 0;
    };
    // The oldest and newest version times below the store directory (the whole store for an
    // empty one); nothing when it holds no version.
    std::optional<Span> timesBelow(const QString& directory);
    // The local days on which any version was written, oldest first.
    std::vector<QDate> days();
    // The newest version time up to `limit` in the whole store; nothing before its first.
    std::optional<qint64> newestUntil(qint64 limit);
    // A version's time to the second: for one whose listing gave the day only, asked of the
    // store (at `path`) the first time and kept.
    qint64 exactTime(const QString& path, const MountVersion& version);

private:
    using Kept = std::list<std::pair<QString, std::shared_ptr<const MountFolder>>>;

    std::shared_ptr<const MountFolder> read(const QString& directory);
    void exactWhereDaysTie(QList<VersionCandidate>& versions);
    bool usable(const QString& directory, const QString& name, bool tell) const;
    std::shared_ptr<const MountFolder> kept(const QString& directory);
    std::shared_ptr<const MountFolder> keep(const QString& directory, std::shared_ptr<const MountFolder> folder);
    void summarize();
    Span summarizeBelow(const QString& directory);

    const QString setFolder_;
    StoreAccess& store_;
    const bool keepAll_;
    const std::function<void(const JobResult&)> refused_;
    std::mutex lock_;
    // The folders read last, the most recent first, up to a bound on the memory they take.
    Kept recent_;
    QHash<QString, Kept::iterator> recentIndex_;
    qint64 recentBytes_ = 0;
    std::mutex exactLock_;
    QHash<QString, qint64> exact_;  // by stored path, of versions listed by their day
    std::mutex summaryLock_;
    bool summarized_ = false;
    // By a hash of the store directory: a tree of a hundred thousand folders would hold its
    // paths twice over, and two folders of one hash would at worst swap their times.
    QHash<size_t, Span> spans_;
    std::map<QDate, qint64> days_;  // the newest time of each
};

}  // namespace quorbin::mount
