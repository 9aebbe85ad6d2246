#include "mount/storetree.h"

#include "engine/storedfiles.h"
#include "engine/storepath.h"
#include "platform/files.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace quorbin::mount {
namespace {

// Folders kept at once, counted by the memory they take, a tree's small folders by the
// thousand. The last few read stay whatever they hold: a lookup passes through every folder
// above the one it wants, and a big folder pushed out by its own parents would be read again
// for every one of its files.
constexpr qint64 kKeptBytes = qint64(16) << 20;
constexpr std::size_t kKeptFoldersAtLeast = 64;

QString below(const QString& directory, const QString& name)
{
    return directory.endsWith(u'\\') ? directory + name : directory + u'\\' + name;
}

// The name of an entry of the directory by its path: its last part, even where a server's
// listing put a "/" in it.
QString nameBelow(const QString& directory, const QString& path) { return path.mid(below(directory, {}).size()); }

// The name a store folder is shown by: the last part of its decoded path ("C" for "C$",
// "nas" for "$$nas"); empty above the drive and server levels.
QString shownFolderName(const QString& directory)
{
    QString decoded = RestoreBlanks(DecodeStoreDir(directory));
    while (decoded.endsWith(u'\\'))
        decoded.chop(1);
    if (decoded.isEmpty())
        return {};
    if (decoded.size() == 2 && decoded.at(1) == u':')
        return decoded.left(1).toUpper();
    return platform::namePart(decoded);
}

// A version's stored name as the file's stored name and the version's number make it.
QString versionName(const MountFile& file, int number)
{
    return file.plain ? file.stored : file.stored + QStringLiteral(".%1.nxz").arg(number, 5, 10, QChar(u'0'));
}

template <typename T>
const T* byName(const std::vector<T>& sorted, const QString& name)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), name,
                                     [](const T& item, const QString& n) { return item.name < n; });
    return at != sorted.end() && at->name == name ? &*at : nullptr;
}

// Sorted by name; of two that are shown by one name (a blank and its mark), the first stays.
template <typename T>
void sortByName(std::vector<T>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.name < b.name; });
    items.erase(std::unique(items.begin(), items.end(), [](const T& a, const T& b) { return a.name == b.name; }),
                items.end());
}

// About what a folder read takes in memory: its objects and their texts' heap blocks.
qint64 bytesOf(const MountFolder& folder)
{
    constexpr qint64 kText = 48;  // a text's heap block beyond its characters, with malloc's own
    const auto text = [](const QString& s) { return s.isEmpty() ? 0 : kText + 2 * s.size(); };
    qint64 bytes = qint64(sizeof(MountFolder)) + text(folder.directory);
    for (const MountFolder::Folder& sub : folder.folders)
        bytes += qint64(sizeof sub) + text(sub.name) + (sub.stored.isSharedWith(sub.name) ? 0 : text(sub.stored));
    for (const MountFile& file : folder.files) {
        bytes += qint64(sizeof file) + text(file.name) + (file.stored.isSharedWith(file.name) ? 0 : text(file.stored)) +
                 qint64(file.versions.capacity() * sizeof(MountVersion));
        for (const MountVersion& version : file.versions)
            bytes += text(version.otherName);
    }
    return bytes;
}

}  // namespace

// A listing that gives the day only (an FTP server's LIST line of an older file) cannot order
// two versions of one day: those ask the store for their exact times, and the rest keep the
// day's start, which puts them on the right day.
void StoreTree::exactWhereDaysTie(QList<VersionCandidate>& versions)
{
    bool tied = false;
    for (qsizetype i = 1; i < versions.size(); ++i)
        tied = tied || ((versions[i].dayOnly || versions[i - 1].dayOnly) &&
                        versions[i].time.date() == versions[i - 1].time.date());
    if (!tied)
        return;
    for (VersionCandidate& v : versions) {
        if (!v.dayOnly)
            continue;
        const std::optional<qint64> seconds = store_.exactTime(v.path);
        if (const auto time = seconds ? platform::storeTime(*seconds) : std::nullopt) {
            v.time = *time;
            v.dayOnly = false;
        }
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const VersionCandidate& a, const VersionCandidate& b) { return a.time < b.time; });
}

const MountVersion* MountFile::newestUntil(qint64 limit) const
{
    for (auto v = versions.rbegin(); v != versions.rend(); ++v)
        if (v->time <= limit)
            return &*v;
    return nullptr;
}

const MountFolder::Folder* MountFolder::folder(const QString& name) const { return byName(folders, name); }

QString MountFolder::pathOf(const Folder& folder) const { return below(directory, folder.stored); }

const MountFile* MountFolder::file(const QString& name) const { return byName(files, name); }

QString MountFolder::pathOf(const MountFile& file, const MountVersion& version) const
{
    return below(directory, version.otherName.isEmpty() ? versionName(file, version.number) : version.otherName);
}

StoreTree::StoreTree(const QString& setFolder, StoreAccess& store, bool keepAll,
                     std::function<void(const JobResult&)> refused)
    : setFolder_(setFolder), store_(store), keepAll_(keepAll), refused_(std::move(refused))
{
}

bool StoreTree::usable(const QString& directory, const QString& name, bool tell) const
{
    if (IsUsableStoreName(name))
        return true;
    if (tell && refused_)
        refused_(JobResult::failure(ErrorKind::Refused, QCoreApplication::translate("Engine", "unzulässiger Name"),
                                    store_.nameOf(directory) + u'/' + ShownStoreName(name)));
    return false;
}

std::shared_ptr<const MountFolder> StoreTree::read(const QString& directory)
{
    auto folder = std::make_shared<MountFolder>();
    folder->directory = directory;
    QStringList folders;
    folder->listing = VisitStoreFolder(
        directory, {},
        [this, &folder, &directory](StoredFileVersions& stored) {
            if (!usable(directory, stored.storedName, true) || stored.versions.isEmpty())
                return;  // without a version whose time can be read, nothing to show it by
            const auto hostile = std::remove_if(stored.versions.begin(), stored.versions.end(), [&](const VersionCandidate& v) {
                return !usable(directory, nameBelow(directory, v.path), true);
            });
            stored.versions.erase(hostile, stored.versions.end());
            if (stored.versions.isEmpty())
                return;
            exactWhereDaysTie(stored.versions);
            MountFile file{stored.originalName, stored.storedName, stored.plain, {}};
            if (file.stored == file.name)
                file.stored = file.name;  // one text for both
            file.versions.reserve(size_t(stored.versions.size()));
            for (const VersionCandidate& v : stored.versions) {
                MountVersion version{v.time.toSecsSinceEpoch(), v.size, VersionNumber(v.path), v.dayOnly, {}};
                if (const QString name = nameBelow(directory, v.path); name != versionName(file, version.number))
                    version.otherName = name;
                file.versions.push_back(std::move(version));
            }
            folder->files.push_back(std::move(file));
        },
        &folders, store_);
    for (const QString& name : folders) {
        if (!usable(directory, name, true))
            continue;
        if (QString shown = shownFolderName(below(directory, name)); !shown.isEmpty())
            folder->folders.push_back({shown, shown == name ? shown : name});
    }
    sortByName(folder->folders);
    sortByName(folder->files);
    folder->bytes = bytesOf(*folder);
    return folder;
}

std::shared_ptr<const MountFolder> StoreTree::kept(const QString& directory)
{
    const std::lock_guard hold(lock_);
    const auto at = recentIndex_.constFind(directory);
    if (at == recentIndex_.cend())
        return nullptr;
    recent_.splice(recent_.begin(), recent_, *at);
    return (*at)->second;
}

// Two readers may have read the same folder at once: the first one kept serves both.
std::shared_ptr<const MountFolder> StoreTree::keep(const QString& directory, std::shared_ptr<const MountFolder> folder)
{
    const std::lock_guard hold(lock_);
    if (const auto at = recentIndex_.constFind(directory); at != recentIndex_.cend())
        return (*at)->second;
    recent_.emplace_front(directory, folder);
    recentIndex_.insert(directory, recent_.begin());
    recentBytes_ += folder->bytes;
    while (!keepAll_ && recentBytes_ > kKeptBytes && recent_.size() > kKeptFoldersAtLeast) {
        recentBytes_ -= recent_.back().second->bytes;
        recentIndex_.remove(recent_.back().first);
        recent_.pop_back();
    }
    return folder;
}

std::shared_ptr<const MountFolder> StoreTree::folder(const QStringList& path, JobResult& why)
{
    QString directory = setFolder_;
    for (qsizetype depth = 0;; ++depth) {
        std::shared_ptr<const MountFolder> current = kept(directory);
        if (!current)
            current = keep(directory, read(directory));
        if (depth == path.size()) {
            if (!current->listing.ok() && current->files.empty() && current->folders.empty())
                why = current->listing;
            return current;
        }
        const MountFolder::Folder* next = current->folder(path.at(depth));
        if (!next)
            return nullptr;
        directory = current->pathOf(*next);
    }
}

void StoreTree::summarize()
{
    // Under its own lock: the folders' lock stays free for readers meanwhile.
    const std::lock_guard hold(summaryLock_);
    if (summarized_)
        return;
    summarizeBelow(setFolder_);
    summarized_ = true;
}

StoreTree::Span StoreTree::summarizeBelow(const QString& directory)
{
    Span span{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    QStringList folders;
    VisitStoreFolder(
        directory, {},
        [&](StoredFileVersions& stored) {
            for (const VersionCandidate& v : stored.versions) {
                if (!usable(directory, nameBelow(directory, v.path), false))
                    continue;
                const qint64 t = v.time.toSecsSinceEpoch();
                span.oldest = std::min(span.oldest, t);
                span.newest = std::max(span.newest, t);
                qint64& newestOfDay = days_.try_emplace(v.time.date(), t).first->second;
                newestOfDay = std::max(newestOfDay, t);
            }
        },
        &folders, store_);
    for (const QString& name : folders) {
        const QString path = below(directory, name);
        if (usable(directory, name, false) && (directory != setFolder_ || !shownFolderName(path).isEmpty())) {
            const Span inner = summarizeBelow(path);
            span.oldest = std::min(span.oldest, inner.oldest);
            span.newest = std::max(span.newest, inner.newest);
        }
    }
    if (span.oldest <= span.newest)
        spans_.insert(qHash(directory), span);
    return span;
}

std::optional<StoreTree::Span> StoreTree::timesBelow(const QString& directory)
{
    summarize();
    const auto at = spans_.constFind(qHash(directory.isEmpty() ? setFolder_ : directory));
    return at == spans_.cend() ? std::nullopt : std::optional<Span>(*at);
}

qint64 StoreTree::exactTime(const QString& path, const MountVersion& version)
{
    if (!version.dayOnly)
        return version.time;
    {
        const std::lock_guard hold(exactLock_);
        if (const auto at = exact_.constFind(path); at != exact_.cend())
            return *at;
    }
    const std::optional<qint64> seconds = store_.exactTime(path);
    const std::optional<QDateTime> time = seconds ? platform::storeTime(*seconds) : std::nullopt;
    const qint64 exact = time ? time->toSecsSinceEpoch() : version.time;
    const std::lock_guard hold(exactLock_);
    exact_.insert(path, exact);
    return exact;
}

std::vector<QDate> StoreTree::days()
{
    summarize();
    std::vector<QDate> days;
    days.reserve(days_.size());
    for (const auto& [day, newest] : days_)
        days.push_back(day);
    return days;
}

std::optional<qint64> StoreTree::newestUntil(qint64 limit)
{
    summarize();
    auto after = days_.upper_bound(QDateTime::fromSecsSinceEpoch(limit).date());
    if (after == days_.begin())
        return std::nullopt;
    return std::min(std::prev(after)->second, limit);
}

}  // namespace quorbin::mount
