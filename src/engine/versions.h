#pragma once
// Choosing which stored version of a file to restore.
#include "platform/dirsearch.h"
#include "platform/folderlisting.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quorbin {

// The item index of the radio group "Version".
enum VersionRule { kOriginalVersion = 0, kVersionBeforeDate = 1, kNewestVersion = 2 };

struct VersionCandidate {
    QDateTime time;  // local, two-second resolution
    QString path;
    qint64 size = -1;  // bytes in the store; -1 when it cannot be read
    bool dayOnly = false;  // the listing gave the day only: `time` is its start
};

struct VersionChoice {
    QString versionPath;
    QString dateText;  // the user's date and time of the version (the date alone at midnight)
    QDateTime time;    // the same as a time, for stamping the restored file
    bool afterLimit = false;  // "before a date" found none before it and took the oldest
};

// A version as its directory's listing gave it: the time comes with it where the listing
// had it (a regular file, not a link).
struct ListedVersion {
    QString name;
    std::optional<qint64> lastWriteSeconds;
    qint64 size = -1;
    bool dayOnly = false;  // see DirEntry::dayOnly
};

// Asks the store for the exact last-write time of a version (by its name in the directory)
// whose listing gave the day only.
using ExactTime = std::function<std::optional<qint64>(const QString& name)>;

// The entries of one store directory by the base name whose versions they are (case-blind):
// a directory walk looks versions up here instead of searching the directory for every file,
// and takes their times from the listing instead of asking the disk again. It holds the
// listing itself and, for the versions, one sorted array of its positions: a folder of a
// million versions costs a few bytes more for each, not a record.
class VersionIndex {
public:
    // `exactTime`, when given, is asked where days alone cannot choose a version.
    explicit VersionIndex(platform::FolderListing listing, ExactTime exactTime = {});
    explicit VersionIndex(const QList<platform::DirEntry>& entries, ExactTime exactTime = {});
    const platform::FolderListing& listing() const { return listing_; }
    // Whether a listed name ends in "." + five digits + ".nxz", as HasVersionSuffix.
    static bool isVersionName(QByteArrayView name);
    QList<ListedVersion> versionsOf(const QString& baseName) const;
    // Every file with versions here, by its base name (bases that differ in case only are one
    // file, unless each has a first version), with the position in the listing of its first
    // version where it has one, else of another; in case-blind order of the bases.
    void forEachBase(const std::function<void(QByteArrayView base, qsizetype someVersion)>& visit) const;
    // The files with versions but without a first version, each with its version names, by
    // base name.
    QList<std::pair<QString, QStringList>> withoutFirstVersion() const;
    // The candidate's exact time asked of the store, when its listing gave the day only and
    // the store can tell; false otherwise.
    bool refine(VersionCandidate& candidate) const;

private:
    QByteArrayView baseOf(std::uint32_t position) const;
    // Calls visit(from, to) for each file's range of versions_.
    template <typename Visit>
    void forEachFile(const Visit& visit) const;
    ListedVersion listed(std::uint32_t position) const;

    // Where in versions_ the bases that read alike case-blind begin; -1 when none does.
    qsizetype groupOf(QByteArrayView base) const;
    static std::size_t hashCaseBlind(QByteArrayView base);

    platform::FolderListing listing_;
    std::vector<std::uint32_t> versions_;  // positions of the versions: by base case-blind, then as spelt, then name
    // An open-addressing table of the groups' starts in versions_ by their bases' case-blind
    // hash: a lookup folds one name instead of some forty in a search of a million.
    std::vector<std::uint32_t> groups_;
    ExactTime exactTime_;
};

// The file's own versions beside its original version (base + "." + five digits + ".nxz"),
// oldest first (ties by path, case-blind). Nothing when one of the matching entries has no
// readable time.
// With an index of the directory, its listing is used instead of a new search.
// `unreadable`, when given, receives the path of the version whose time could not be read.
std::optional<QList<VersionCandidate>> VersionCandidates(const QString& originalPath,
                                                         const VersionIndex* index = nullptr,
                                                         QString* unreadable = nullptr);

// The version to restore under the rule; `limit` (a day count) counts for kVersionBeforeDate
// only. Nothing when no version can be chosen or its time cannot be read.
// Versions listed with their day only are ordered by their days; where that cannot decide (two
// of them on one day, the date limit within such a day), their exact times are asked of the
// index's store, and when it cannot tell, nothing is chosen and `onlyDays` is set. The chosen
// version's exact time is asked too, for its stamp; its day serves when there is none.
std::optional<VersionChoice> SelectVersion(VersionRule rule, const QString& originalPath, double limit,
                                           const VersionIndex* index = nullptr, bool* onlyDays = nullptr);

}  // namespace quorbin
