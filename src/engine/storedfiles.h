#pragma once
// The store's files by the names they had on the user's machine: a folder's versions taken
// together as one file each, and a search of the store by original name or path.
#include "engine/storeaccess.h"
#include "engine/versions.h"
#include "platform/job.h"

#include <QList>
#include <QString>
#include <functional>
#include <stop_token>

namespace quorbin {

// One file of a store folder with every version of it found there.
struct StoredFileVersions {
    QString storedName;    // its name in the store without the version suffix
    QString originalName;  // blanks restored
    QString originalPath;  // decoded from the store path, blanks restored
    bool plain = false;    // kept as it is (no version suffix): it is its own only version
    // Oldest first, as the version rules order them. Empty when a version's time cannot be
    // read; `unreadableVersion` then names it.
    QList<VersionCandidate> versions;
    QString unreadableVersion;

    bool hasFirstVersion() const;
    // The version the newest rule restores; nothing without versions.
    const VersionCandidate* newest() const { return versions.isEmpty() ? nullptr : &versions.last(); }
};

struct StoreFolder {
    QList<StoredFileVersions> files;  // by original name, case-blind
    QStringList folders;              // the subfolders' names, case-blind order; linked ones left out
    JobResult listing;                // why the folder could not be read (wholly or in part)
};

// The files of one store folder, from one listing of it.
StoreFolder ReadStoreFolder(const QString& directory);

// The same one file at a time, by original name (case-blind): each file's versions are put
// together only when `wanted` (when given) takes the file by its names, so that a folder of a
// million files is never held as a million records. The subfolders' names go to `folders`
// when given. The result tells why the folder could not be read (wholly or in part). The folder
// is listed through `store`; a version whose listing gave its day only has that day's start.
JobResult VisitStoreFolder(const QString& directory, const std::function<bool(const StoredFileVersions&)>& wanted,
                           const std::function<void(StoredFileVersions&)>& visit, QStringList* folders = nullptr,
                           StoreAccess& store = localStore());

// Whether a listed name can be one step of a path: "/" or "\" would reach into other folders,
// ".." above this one, control characters rewrite what a log or terminal shows. No Windows
// store holds such names; the listing of a server may send anything.
bool IsUsableStoreName(const QString& name);
// The name as a log line may show it: control characters as "?", cut after the longest name.
QString ShownStoreName(const QString& name);

// Whether the file's original name matches the wildcard pattern ("*", "?", case-blind); a
// pattern with "\" is matched against the whole original path. The marks "¯" count as the
// blanks they stand for and as themselves.
bool MatchesOriginal(const QString& pattern, const StoredFileVersions& file);

struct FindCallbacks {
    std::function<void(const StoredFileVersions&)> found;
    std::function<void(const JobResult&)> unreadable;  // a folder that could not be read
};

// Every file below the store directory whose original name or path matches the pattern, in
// walk order (a folder's files, then its subfolders). Stops early when asked to; false then.
bool FindStoredFiles(const QString& startDirectory, const QString& pattern, const FindCallbacks& callbacks,
                     std::stop_token stop = {});

}  // namespace quorbin
