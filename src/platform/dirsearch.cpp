/*
 * Lists a host directory named by a Windows path pattern and matches each entry name, case-blind,
 * against the pattern's last part using "*" and "?". visitEntries opens the directory, skips "."
 * and "..", decodes each raw name, filters it with wildcardMatches, fills a DirEntry by statting
 * relative to the open directory, and passes it to a callback. listEntries and findEntries collect
 * those entries. visitNames is a lighter walk: it sorts entries into files and folders by the
 * listing's own type and stats only when that type is unknown. Both walks check the stop token
 * before each entry.
 */
#include "platform/dirsearch.h"

#include "platform/files.h"
#include "platform/hostnames.h"
#include "platform/winpath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorbin::platform {
namespace {

// Greedy matching with one backtrack point: linear in practice, whatever the pattern holds.
bool globMatches(QStringView pattern, QStringView name)
{
    // starP is the last "*" seen and starN the name position it has swallowed up to; on a mismatch
    // the star takes one more character. For "a*c" against "abbc", "c" fails on both "b"s, each
    // time moving starN on, then matches the last character.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "abc*" still matches "abc".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcardMatches(const QString& pattern, const QString& name)
{
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Both sides are folded before matching, because folding can change length (ß becomes ss).
    const QString p = pattern.toCaseFolded();
    const QString n = name.toCaseFolded();
    // "data.*" fails against "data" here and matches only through the second try, which compares
    // "data" with the name.
    if (globMatches(p, n))
        return true;
    // Windows lets a trailing ".*" match a name without an extension.
    return p.endsWith(u".*") && globMatches(QStringView(p).chopped(2), n);
}

int visitEntries(const QString& pattern, const std::function<void(const DirEntry&)>& visit, std::stop_token stop)
{
    const QString directory = directoryPart(pattern);
    const QString namePattern = namePart(pattern);
    // An empty directory part means the current directory.
    const QString hostDir = toHostPath(directory.isEmpty() ? QStringLiteral(".") : directory);
    const QByteArray hostDirBytes = hostBytes(hostDir);

    DIR* dir = opendir(hostDirBytes.constData());
    if (!dir)
        return errno;
    int error = 0;
    DirEntry e;
    for (;;) {
        // This early return closes the directory itself, because it skips the closedir after the
        // loop.
        if (stop.stop_requested()) {
            closedir(dir);
            return ECANCELED;
        }
        errno = 0;  // readdir tells the end and a failure apart only by it
        const dirent* d = readdir(dir);
        if (!d)
            break;
        const QByteArray raw(d->d_name);
        if (raw == "." || raw == "..")
            continue;
        // The decoded text is what the pattern is matched against and what the entry carries.
        const EntryName name = decodeEntryName(hostDir, raw);
        if (!wildcardMatches(namePattern, name.text))
            continue;
        // The entry is reused, so it is reset to keep a previous file's size and time off a
        // directory or link.
        e = DirEntry{};
        e.name = name.text;
        e.ambiguousName = name.ambiguous;
        e.hidden = name.text.startsWith(u'.');
        struct stat st {};
        // By the open directory: no path to resolve again for every entry.
        if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            e.symlink = S_ISLNK(st.st_mode);
            e.directory = S_ISDIR(st.st_mode);
            // Only the owner's write bit counts.
            e.readOnly = (st.st_mode & S_IWUSR) == 0;
            // Links and directories keep size -1 and no time.
            if (S_ISREG(st.st_mode)) {
                e.size = qint64(st.st_size);
                e.lastWriteSeconds = qint64(st.st_mtim.tv_sec);
            }
        } else {
            e.directory = true;  // attributes unknown: searched as a directory, which then fails
        }
        visit(e);
    }
    if (errno != 0)
        error = errno;  // the listing broke off
    closedir(dir);
    return error;
}

int visitNames(const QString& directory, const std::function<void(QByteArrayView)>& file,
               const std::function<void(const QString&)>& folder, std::stop_token stop)
{
    const QString hostDir = toHostPath(directory);
    DIR* dir = opendir(hostBytes(hostDir).constData());
    if (!dir)
        return errno;
    int error = 0;
    for (;;) {
        if (stop.stop_requested()) {
            error = ECANCELED;
            break;
        }
        errno = 0;
        const dirent* d = readdir(dir);
        if (!d) {
            // At the normal end errno is still 0, so the walk returns 0.
            error = errno;
            break;
        }
        // The view points into readdir's buffer, which the next readdir call may overwrite, so it
        // holds only for the duration of the file callback.
        const QByteArrayView raw(d->d_name);
        if (raw == "." || raw == "..")
            continue;
        bool isFolder = d->d_type == DT_DIR;
        struct stat st {};
        if (d->d_type == DT_UNKNOWN)
            isFolder = fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode);
        if (isFolder)
            folder(decodeEntryName(hostDir, raw.toByteArray()).text);
        else
            file(raw);
    }
    closedir(dir);
    return error;
}

DirListing listEntries(const QString& pattern)
{
    DirListing listing;
    // Entries read before a failure stay in the listing alongside its error.
    listing.error = visitEntries(pattern, [&listing](const DirEntry& e) { listing.entries << e; });
    return listing;
}

// The errno is dropped, so an unreadable directory gives an empty list.
QList<DirEntry> findEntries(const QString& pattern) { return listEntries(pattern).entries; }

}  // namespace quorbin::platform
