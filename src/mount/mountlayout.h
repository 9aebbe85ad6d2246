#pragma once
// Where a path of the mount leads: the three views over the store and what each shows.
//   newest/C/Users/Anna/plan.docx            every file in its newest version
//   by-date/2025-04-01/C/Users/Anna/...      the tree as it stood at the end of that day
//   versions/C/Users/Anna/plan.docx/2025-04-01 10.00.00 plan.docx   every version
#include "mount/storetree.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorbin::mount {

struct MountNode {
    enum Kind { None, Folder, File } kind = None;
    qint64 time = 0;  // seconds since the epoch: a file's version time, a folder's newest below
    // A file: the version it shows, its Windows store path, and whether it is a plain entry.
    MountVersion version;
    QString path;
    bool plain = false;
    // A file's position in its folder's listing (what `list` counts it as), which stays while
    // the store does.
    qint64 position = -1;
    JobResult why;  // for None: why the folder on the way could not be read, if that was it
};

class MountLayout {
public:
    explicit MountLayout(StoreTree& tree) : tree_(tree) {}

    // The node at a mount path ("/", "/newest/C/Users").
    MountNode resolve(const QString& path);
    // The names in the folder at `path` from the position `from` on (0: the first), each with
    // its node and the position after it, until `entry` says no more; false when it is no folder.
    using Entry = std::function<bool(const QString& name, const MountNode& node, qint64 next)>;
    bool list(const QString& path, qint64 from, const Entry& entry);
    // The entry at `position` of the folder at `path`, with its name; None when there is none.
    MountNode entryAt(const QString& path, qint64 position, QString& name);

    // The day's folder name ("2025-04-01") and back.
    static QString dayName(const QDate& day);
    static std::optional<QDate> dayOf(const QString& name);
    // A version's entry in a file's versions folder: "2025-04-01 10.00.00 plan.docx", with its
    // number after the time where another version of the file was written in the same second.
    QString versionEntryName(const MountFolder& folder, const MountFile& file, const MountVersion& version);
    // The time a file shows: its version's, to the second.
    qint64 timeOf(const MountNode& file) { return tree_.exactTime(file.path, file.version); }

private:
    enum class View { Newest, ByDate, Versions };
    struct Place {
        View view = View::Newest;
        qint64 limit = 0;   // the day's last second for by-date
        QStringList below;  // the shown names below the view (and its day)
    };
    std::optional<Place> place(const QStringList& parts, MountNode& special);
    MountNode folderNode(const QString& directory, const Place& at);
    // by-date's folder of the day that ends at `end`.
    MountNode dayFolder(qint64 end);
    const MountVersion* shownVersion(const MountFile& file, const Place& at) const;

    StoreTree& tree_;
};

}  // namespace quorbin::mount
