#include "mount/expandedfiles.h"

#include "engine/containerreader.h"
#include "platform/files.h"
#include "platform/hostnames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorbin::mount {
namespace {

// A stored file opened for reads at any place; -1 with the cause when it cannot be.
class StoredBytes {
public:
    explicit StoredBytes(const QString& path)
        : host_(platform::hostPathOf(path)), fd_(::open(platform::hostBytes(host_).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            error_ = errno;
    }
    ~StoredBytes()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoredBytes(const StoredBytes&) = delete;
    StoredBytes& operator=(const StoredBytes&) = delete;

    qint64 read(qint64 offset, unsigned char* data, qint64 size, JobResult& failure)
    {
        ssize_t n = -1;
        if (fd_ >= 0) {
            do
                n = ::pread(fd_, data, size_t(size), offset);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                error_ = errno;
        }
        if (n < 0)
            failure = JobResult::failure(ErrorKind::SourceUnreadable, platform::systemReason(error_), host_);
        return n;
    }
    const QString& hostPath() const { return host_; }

private:
    QString host_;
    int fd_;
    int error_ = 0;
};

}  // namespace

struct ExpandedFiles::Reader {
    std::mutex lock;
    StoredBytes stored;
    ContainerReader container;

    Reader(const QString& path, const QString& key)
        : stored(path),
          container([this](qint64 offset, unsigned char* data, qint64 size,
                           JobResult& failure) { return stored.read(offset, data, size, failure); },
                    key, stored.hostPath())
    {
    }
};

ExpandedFiles::ExpandedFiles(const QString& key, std::function<void(const JobResult&)> failed)
    : key_(key), failed_(std::move(failed))
{
}

ExpandedFiles::~ExpandedFiles() = default;

// A reader kept from an earlier look at the file, with what it learnt; else a new one.
std::shared_ptr<ExpandedFiles::Reader> ExpandedFiles::reader(const QString& path)
{
    const std::lock_guard hold(lock_);
    for (auto at = readers_.begin(); at != readers_.end(); ++at) {
        if (at->first == path) {
            readers_.splice(readers_.begin(), readers_, at);
            return readers_.front().second;
        }
    }
    readers_.emplace_front(path, std::make_shared<Reader>(path, key_));
    if (readers_.size() > size_t(kReadersKept))
        readers_.pop_back();  // its reads still hold it while they last
    return readers_.front().second;
}

JobResult ExpandedFiles::remember(const QString& path, const JobResult& result)
{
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
    small_.insert(path, bytes);
    smallOrder_.push_front(path);
    while (smallBytes_ > kSmallFilesKept && smallOrder_.size() > 1) {
        smallBytes_ -= small_.take(smallOrder_.back()).size();
        smallOrder_.pop_back();
    }
}

JobResult ExpandedFiles::size(const QString& path, const MountVersion& version, bool plain, qint64& size)
{
    if (plain) {
        size = version.storedSize;
        return JobResult::success();
    }
    {
        const std::lock_guard hold(lock_);
        if (const auto known = sizes_.constFind(qHash(path));
            known != sizes_.cend() && known->storedSize == version.storedSize && known->time == version.time) {
            size = known->size;
            return JobResult::success();
        }
        if (const auto failed = failures_.constFind(path); failed != failures_.cend())
            return *failed;
    }
    const std::shared_ptr<Reader> r = reader(path);
    const std::lock_guard hold(r->lock);
    if (const JobResult result = r->container.expandedSize(size); !result.ok())
        return remember(path, result);
    // A small file is read once more, whole, while its container is still in the page cache.
    if (size < kSmallFile) {
        QByteArray bytes(size, Qt::Uninitialized);
        qint64 got = 0;
        if (const JobResult result = r->container.read(0, bytes.data(), size, got); !result.ok())
            return remember(path, result);
        keepSmall(path, bytes);
    }
    const std::lock_guard hold2(lock_);
    sizes_.insert(qHash(path), {size, version.storedSize, version.time});
    return JobResult::success();
}

JobResult ExpandedFiles::read(const QString& path, bool plain, qint64 offset, char* out, qint64 size, qint64& got)
{
    got = 0;
    if (plain) {
        StoredBytes stored(path);
        JobResult failure;
        const qint64 n = stored.read(offset, reinterpret_cast<unsigned char*>(out), size, failure);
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
            if (offset < bytes->size()) {
                got = std::min(size, qint64(bytes->size()) - offset);
                std::memcpy(out, bytes->constData() + offset, size_t(got));
            }
            return JobResult::success();
        }
    }
    const std::shared_ptr<Reader> r = reader(path);
    const std::lock_guard hold(r->lock);
    return remember(path, r->container.read(offset, out, size, got));
}

}  // namespace quorbin::mount
