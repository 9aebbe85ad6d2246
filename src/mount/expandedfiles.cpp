/*
 * Serves the restored bytes of a mount's files. Plain entries are read straight from the stored
 * bytes. Others go through a Reader: a list holds at most kReadersKept of them, the most recently
 * used first, each with its own mutex, so reads of different files can run side by side while
 * lock_ guards only the caches. Expanded sizes, failures and small files read whole are cached
 * under lock_. A failure other than a cancellation is recorded once per path and then returned for
 * later non-plain reads and not yet known sizes without touching the container.
 */
#include "mount/expandedfiles.h"

#include "engine/containerreader.h"

#include <algorithm>
#include <cstring>

namespace quorbin::mount {

struct ExpandedFiles::Reader {
    std::mutex lock;
    std::shared_ptr<StoredBytes> stored;
    ContainerReader container;

    // stored is declared before container, so it is already set when the container is built, and
    // the lambda's captured this finds it in place.
    Reader(std::shared_ptr<StoredBytes> bytes, const QString& key)
        : stored(std::move(bytes)),
          container([this](qint64 offset, unsigned char* data, qint64 size,
                           JobResult& failure) { return stored->read(offset, data, size, failure); },
                    key, stored->name())
    {
    }
};

ExpandedFiles::ExpandedFiles(StoredFiles& stored, const QString& key, std::function<void(const JobResult&)> failed)
    : stored_(stored), key_(key), failed_(std::move(failed))
{
}

ExpandedFiles::~ExpandedFiles() = default;

// A reader kept from an earlier look at the file, with what it learnt; else a new one.
std::shared_ptr<ExpandedFiles::Reader> ExpandedFiles::reader(const QString& path)
{
    const std::lock_guard hold(lock_);
    for (auto at = readers_.begin(); at != readers_.end(); ++at) {
        if (at->first == path) {
            // A hit moves to the front, so the pop below always drops the reader used least
            // recently.
            readers_.splice(readers_.begin(), readers_, at);
            return readers_.front().second;
        }
    }
    readers_.emplace_front(path, std::make_shared<Reader>(stored_.open(path), key_));
    // The new reader is at the front, so the pop never drops the reader just made.
    if (readers_.size() > size_t(kReadersKept))
        readers_.pop_back();  // its reads still hold it while they last
    return readers_.front().second;
}

JobResult ExpandedFiles::remember(const QString& path, const JobResult& result)
{
    // Successes and cancellations are not recorded, so a read stopped by a cancellation does not
    // mark the path as failed for later reads.
    if (result.ok() || result.kind == ErrorKind::Cancelled)
        return result;
    bool first = false;
    {
        const std::lock_guard hold(lock_);
        if (!failures_.contains(path)) {
            failures_.insert(path, result);
            first = true;
        }
    }
    // The callback runs after lock_ is released, so it does not block other threads' lookups.
    if (first && failed_)
        failed_(result);
    return result;
}

void ExpandedFiles::keepSmall(const QString& path, const QByteArray& bytes)
{
    const std::lock_guard hold(lock_);
    if (small_.contains(path))
        return;
    smallBytes_ += bytes.size();
    small_.insert(path, bytes);  // shared, not copied
    smallOrder_.push_front(path);
    // The order is that of keeping, not of use: a hit in read does not move a path forward. The
    // newest entry always stays. For example, at 64 MiB kept, adding a 1 MiB file drops the oldest
    // entries until the total is at most 64 MiB again.
    while (smallBytes_ > kSmallFilesKept && smallOrder_.size() > 1) {
        smallBytes_ -= small_.take(smallOrder_.back()).size();
        smallOrder_.pop_back();
    }
}

std::optional<qint64> ExpandedFiles::knownSize(const QString& path, const MountVersion& version) const
{
    return sizes_.find(path, version.storedSize, version.time);
}

JobResult ExpandedFiles::size(const QString& path, const MountVersion& version, bool plain, qint64& size)
{
    if (plain) {
        size = version.storedSize;
        return JobResult::success();
    }
    {
        const std::lock_guard hold(lock_);
        if (const std::optional<qint64> known = knownSize(path, version)) {
            size = *known;
            return JobResult::success();
        }
        if (const auto failed = failures_.constFind(path); failed != failures_.cend())
            return *failed;
    }
    const std::shared_ptr<Reader> r = reader(path);
    // The lock order is a reader's lock before lock_, never the reverse. lock_ was dropped before
    // this point and is taken again only inside it, so the slow inflation blocks only this file.
    const std::lock_guard hold(r->lock);
    if (const JobResult result = r->container.expandedSize(size); !result.ok())
        return remember(path, result);
    const std::lock_guard hold2(lock_);
    sizes_.insert(path, version.storedSize, version.time, size);
    return JobResult::success();
}

JobResult ExpandedFiles::sizeAtHand(const QString& path, const MountVersion& version, bool plain,
                                     std::optional<qint64>& size)
{
    size.reset();
    // A plain entry's size is its stored size and needs no download. Other entries return only
    // what is already cached while their stored file is not at hand, so a stat does not wait.
    if (!plain && !stored_.atHand(path)) {
        const std::lock_guard hold(lock_);
        size = knownSize(path, version);
        return failures_.value(path);
    }
    qint64 whole = 0;
    JobResult result = this->size(path, version, plain, whole);
    if (result.ok())
        size = whole;
    return result;
}

JobResult ExpandedFiles::read(const QString& path, bool plain, qint64 offset, char* out, qint64 size, qint64& got)
{
    got = 0;
    if (plain) {
        JobResult failure;
        // A plain read neither checks nor fills the caches, but a failure is still recorded.
        const qint64 n = stored_.open(path)->read(offset, reinterpret_cast<unsigned char*>(out), size, failure);
        if (n < 0)
            return remember(path, failure);
        got = n;
        return JobResult::success();
    }
    {
        const std::lock_guard hold(lock_);
        if (const auto failed = failures_.constFind(path); failed != failures_.cend())
            return *failed;
        if (const auto bytes = small_.constFind(path); bytes != small_.cend()) {
            // An offset at or past the end leaves got at 0. For example, a 100-byte file read at
            // offset 60 for 4096 bytes gives got 40.
            if (offset < bytes->size()) {
                got = std::min(size, qint64(bytes->size()) - offset);
                std::memcpy(out, bytes->constData() + offset, size_t(got));
            }
            return JobResult::success();
        }
    }
    const std::shared_ptr<Reader> r = reader(path);
    const std::lock_guard hold(r->lock);
    // got falls short of size only at the file's end, which lets the check below know that a read
    // from 0 took the whole file. For example, a 300 KiB file read at 0 with size 1 MiB gives got
    // 300 KiB, and the file is kept.
    if (const JobResult result = r->container.read(offset, out, size, got); !result.ok())
        return remember(path, result);
    // The whole of a small file in one read: kept for the next one.
    if (offset == 0 && got < size && got < kSmallFile)
        keepSmall(path, QByteArray(out, got));
    return JobResult::success();
}

}  // namespace quorbin::mount
