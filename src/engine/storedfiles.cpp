#include "engine/storedfiles.h"

#include "engine/storeaccess.h"
#include "engine/storepath.h"
#include "platform/dirsearch.h"
#include "platform/files.h"
#include "platform/folderlisting.h"
#include "platform/sortkeys.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace quorbin {
namespace {

// A drive's root ends in "\" already.
QString entryPath(const QString& directory, const QString& name)
{
    return directory.endsWith(u'\\') || directory.endsWith(u':') ? directory + name : directory + u'\\' + name;
}

StoredFileVersions named(const QString& storedName, const QString& decodedPath)
{
    StoredFileVersions file;
    file.storedName = storedName;
    file.originalPath = RestoreBlanks(decodedPath);
    // A folder above the drive level decodes to nothing; the name is all there is to show.
    file.originalName = RestoreBlanks(decodedPath.isEmpty() ? storedName : platform::namePart(decodedPath));
    return file;
}

StoredFileVersions namedVersioned(const QString& directory, const QString& base)
{
    return named(base, DecodeStoreFile(entryPath(directory, base + kFirstVersionSuffix)));
}

StoredFileVersions namedPlain(const QString& path, const QString& name)
{
    StoredFileVersions file = named(name, DecodeStoreEntry(path));
    file.plain = true;
    return file;
}

void addVersions(StoredFileVersions& file, const QString& directory, const VersionIndex& index)
{
    // Through the first version's name, which need not exist: only its folder and base count.
    const QString firstPath = entryPath(directory, file.storedName + kFirstVersionSuffix);
    if (const auto candidates = VersionCandidates(firstPath, &index, &file.unreadableVersion))
        file.versions = *candidates;
}

void addPlainVersion(StoredFileVersions& file, const QString& path, const platform::DirEntry& entry, bool local)
{
    const auto time = entry.lastWriteSeconds ? platform::storeTime(*entry.lastWriteSeconds)
                      : local              ? platform::lastWriteTime(path)
                                           : std::nullopt;
    if (time)
        file.versions << VersionCandidate{*time, path, entry.size >= 0 || !local ? entry.size : platform::fileSize(path),
                                          entry.dayOnly};
    else
        file.unreadableVersion = path;
}

// The original name's code points, case-folded, from the stored name (less its version suffix):
// the blank marks read as blanks and, where the folder's own path has none, its first "§"
// dropped.
class OriginalPoints {
public:
    OriginalPoints(QByteArrayView stored, bool dropsMark) : points_(stored), dropsMark_(dropsMark) { advance(); }
    bool atEnd() const { return !pending_; }
    char32_t next()
    {
        const char32_t point = *pending_;
        advance();
        return point;
    }

private:
    void advance()
    {
        pending_.reset();
        while (!points_.atEnd()) {
            const char32_t point = points_.next();
            if (point == 0xA7 && dropsMark_) {
                dropsMark_ = false;
                continue;
            }
            pending_ = point == 0xAF ? char32_t(u' ') : point;
            return;
        }
    }
    platform::FoldedCodePoints points_;
    bool dropsMark_;
    std::optional<char32_t> pending_;
};

// The files of a folder by original name, case-blind, then as stored: compared on the stored
// names without putting the original names together, which a folder of a million files
// would otherwise do some twenty million times. A file is the position in the listing of a
// version of it, or of the plain entry.
class OriginalOrder {
    static constexpr QByteArrayView kSkipMark = "\xC2\xA7";  // "§" in UTF-8

public:
    OriginalOrder(const QString& directory, const platform::FolderListing& entries)
        : entries_(entries),
          dropsMark_(platform::namePart(DecodeStoreFile(entryPath(directory, QStringLiteral("\u00A7x")))) == u"x")
    {
    }

    void sort(std::vector<std::uint32_t>& files) const
    {
        platform::sortByFoldedKeys(
            files, [this](std::uint32_t file) { return OriginalPoints(stored(file), dropsMark_); },
            [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
    }

private:
    QByteArrayView stored(std::uint32_t file) const
    {
        const QByteArrayView name = entries_.nameBytes(file);
        return VersionIndex::isVersionName(name) ? name.chopped(kVersionSuffixLength) : name;
    }

    bool before(std::uint32_t a, std::uint32_t b) const
    {
        const QByteArrayView storedA = stored(a), storedB = stored(b);
        // Equal bytes at the start read alike, unless they hold the mark that is dropped once.
        qsizetype same = platform::sameStart(storedA, storedB);
        if (dropsMark_ && (storedA.contains(kSkipMark) || storedB.contains(kSkipMark)))
            same = 0;
        OriginalPoints x(storedA.sliced(same), dropsMark_), y(storedB.sliced(same), dropsMark_);
        while (!x.atEnd() && !y.atEnd()) {
            const char32_t p = x.next(), q = y.next();
            if (p != q)
                return p < q;
        }
        if (x.atEnd() != y.atEnd())
            return x.atEnd();
        return storedA.compare(storedB) < 0;
    }

    const platform::FolderListing& entries_;
    const bool dropsMark_;
};

// A folder name's UTF-16 units one by one, folded as QString::compare folds them case-blind,
// for keys that order the names as it does. They end after a high surrogate: the unit that
// follows is folded together with it, which only the full comparison does.
class FoldedUnits {
public:
    explicit FoldedUnits(const QString& text) : text_(text) {}
    bool atEnd() const { return at_ >= text_.size(); }
    char32_t next()
    {
        const QChar unit = text_.at(at_++);
        if (unit.isHighSurrogate())
            at_ = text_.size();
        return unit.toCaseFolded().unicode();
    }

private:
    const QString& text_;
    qsizetype at_ = 0;
};

// Case-blind, then as spelt: a case-sensitive disk may hold "Sub" beside "sub".
void sortFolders(QStringList& folders)
{
    std::vector<std::uint32_t> order(std::size_t(folders.size()));
    std::iota(order.begin(), order.end(), 0);
    platform::sortByFoldedKeys(
        order, [&folders](std::uint32_t i) { return FoldedUnits(folders.at(i)); },
        [&folders](std::uint32_t a, std::uint32_t b) {
            const int blind = folders.at(a).compare(folders.at(b), Qt::CaseInsensitive);
            return blind != 0 ? blind < 0 : folders.at(a) < folders.at(b);
        });
    QStringList sorted;
    sorted.reserve(folders.size());
    for (const std::uint32_t i : order)
        sorted << std::move(folders[i]);
    folders = std::move(sorted);
}

// The part of a pattern before its first wildcard, blanks restored and case-folded.
QString literalPrefix(const QString& pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && pattern.at(end) != u'*' && pattern.at(end) != u'?')
        ++end;
    return RestoreBlanks(pattern.left(end)).toCaseFolded();
}

// Whether a folder can hold a file that the path pattern matches: a search for one original
// path need not read every other drive and folder of the store.
bool mayHoldMatches(const QString& pattern, const QString& folder)
{
    if (!pattern.contains(u'\\'))
        return true;
    const QString decoded = RestoreBlanks(DecodeStoreDir(folder));
    if (decoded.isEmpty())
        return true;  // above the drive level: any original path may lie below
    const QString prefix = literalPrefix(pattern);
    const QString below = (decoded + u'\\').toCaseFolded();
    return prefix.startsWith(below) || below.startsWith(prefix);
}

bool walk(const QString& directory, const QString& pattern, const FindCallbacks& callbacks, std::stop_token stop)
{
    if (stop.stop_requested())
        return false;
    QStringList folders;
    const JobResult listing = VisitStoreFolder(
        directory, [&pattern](const StoredFileVersions& file) { return MatchesOriginal(pattern, file); },
        [&callbacks](StoredFileVersions& file) {
            if (callbacks.found)
                callbacks.found(file);
        },
        &folders);
    if (!listing.ok() && callbacks.unreadable)
        callbacks.unreadable(listing);
    for (const QString& name : folders) {
        const QString below = entryPath(directory, name);
        if (mayHoldMatches(pattern, below) && !walk(below, pattern, callbacks, stop))
            return false;
    }
    return true;
}

}  // namespace

bool StoredFileVersions::hasFirstVersion() const
{
    return plain || std::any_of(versions.cbegin(), versions.cend(), [](const VersionCandidate& v) {
               return v.path.endsWith(kFirstVersionSuffix);
           });
}

JobResult VisitStoreFolder(const QString& directory, const std::function<bool(const StoredFileVersions&)>& wanted,
                           const std::function<void(StoredFileVersions&)>& visit, QStringList* folders,
                           StoreAccess& store)
{
    // What the listing leaves out is looked up on this disk only where the store lies there.
    const bool local = &store == &localStore();
    platform::FolderListing listing;
    JobResult result = store.listCompact(directory, listing, {});
    const VersionIndex index(std::move(listing));
    const platform::FolderListing& entries = index.listing();
    std::vector<std::uint32_t> files;
    index.forEachBase([&](QByteArrayView, qsizetype someVersion) { files.push_back(std::uint32_t(someVersion)); });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.isDirectory(i)) {
            if (folders)
                *folders << entries.name(i);
        } else if (!VersionIndex::isVersionName(entries.nameBytes(i))) {
            const platform::DirEntry entry = entries.at(i);
            if (!entry.symlink || !local || !platform::directoryExists(entryPath(directory, entry.name)))  // never follow a linked directory
                files.push_back(std::uint32_t(i));
        }
    }
    const auto named = [&](std::uint32_t position) {
        const QString name = entries.name(position);
        return HasVersionSuffix(name) ? namedVersioned(directory, name.chopped(kVersionSuffixLength))
                                      : namedPlain(entryPath(directory, name), name);
    };
    // Only the files wanted are put in order: one name sought in a million needs no sort.
    if (wanted)
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](std::uint32_t position) { return !wanted(named(position)); }),
                    files.end());
    OriginalOrder(directory, entries).sort(files);
    for (const std::uint32_t position : files) {
        const QString name = entries.name(position);
        StoredFileVersions file = named(position);
        if (file.plain)
            addPlainVersion(file, entryPath(directory, name), entries.at(position), local);
        else
            addVersions(file, directory, index);
        visit(file);
    }
    if (folders)
        sortFolders(*folders);
    return result;
}

StoreFolder ReadStoreFolder(const QString& directory)
{
    StoreFolder folder;
    folder.listing = VisitStoreFolder(
        directory, {}, [&folder](StoredFileVersions& file) { folder.files << std::move(file); }, &folder.folders);
    return folder;
}

namespace {

// Longer names than any file system of the store's platform takes.
constexpr qsizetype kMaxNameLength = 255;

}  // namespace

bool IsUsableStoreName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.size() > kMaxNameLength)
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

QString ShownStoreName(const QString& name)
{
    QString shown = name.left(kMaxNameLength);
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    return shown.size() < name.size() ? shown + QStringLiteral("…") : shown;
}

bool MatchesOriginal(const QString& pattern, const StoredFileVersions& file)
{
    const QString blanks = RestoreBlanks(pattern);
    return platform::wildcardMatches(blanks, pattern.contains(u'\\') ? file.originalPath : file.originalName);
}

bool FindStoredFiles(const QString& startDirectory, const QString& pattern, const FindCallbacks& callbacks,
                     std::stop_token stop)
{
    return walk(startDirectory, pattern, callbacks, stop);
}

}  // namespace quorbin
