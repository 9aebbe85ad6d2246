#include "mount/downloadcache.h"

#include "platform/files.h"
#include "platform/tempfiles.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorbin::mount {

class DownloadCache::File : public StoredBytes {
public:
    File(QString path, const QString& hostFile, QString name, std::stop_token stop)
        : path_(std::move(path)), host_(hostFile), name_(std::move(name)), stop_(std::move(stop)),
          fd_(::open(QFile::encodeName(hostFile).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
    {
        if (fd_ < 0)
            cacheFailure(errno);
    }
    ~File() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const QString& path() const { return path_; }
    QString name() const override { return name_; }

    // Waits until the bytes asked for came, the download ended, or the mount stops.
    qint64 read(qint64 offset, unsigned char* data, qint64 size, JobResult& failure) override
    {
        std::unique_lock hold(lock_);
        arrived_.wait(hold, stop_, [&] { return ended_ || received_ >= offset + size; });
        const qint64 available = std::clamp<qint64>(received_ - offset, 0, size);
        if (available < size && !(ended_ && result_.ok())) {
            failure = ended_ ? result_ : JobResult::cancelled();
            return -1;
        }
        hold.unlock();
        for (qint64 done = 0; done < available;) {
            const ssize_t n = ::pread(fd_, data + done, size_t(available - done), offset + done);
            if (n <= 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failure = JobResult::failure(ErrorKind::SourceUnreadable,
                                             platform::systemReason(n < 0 ? errno : EIO), host_);
                return -1;
            }
            done += n;
        }
        return available;
    }

    // On the download's thread: the next bytes, written at the end of those that came.
    bool receive(const char* data, qint64 size)
    {
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::pwrite(fd_, data + done, size_t(size - done), written_ + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                cacheFailure(n < 0 ? errno : ENOSPC);
                return false;
            }
            done += n;
        }
        written_ += size;
        const std::lock_guard hold(lock_);
        received_ = written_;
        arrived_.notify_all();
        return true;
    }

    void end(JobResult result)
    {
        const std::lock_guard hold(lock_);
        // The cache's own failure (a full disk) is the cause, not the transfer that it ended.
        if (!ended_)
            result_ = cacheFailure_.ok() ? std::move(result) : cacheFailure_;
        ended_ = true;
        arrived_.notify_all();
    }

    // Whether the download ended, or could not begin for the cache's sake.
    bool ended()
    {
        const std::lock_guard hold(lock_);
        return ended_;
    }
    bool whole()
    {
        const std::lock_guard hold(lock_);
        return ended_ && result_.ok();
    }
    qint64 bytes()
    {
        const std::lock_guard hold(lock_);
        return received_;
    }
    const JobResult& cacheFailure() const { return cacheFailure_; }
    // Open files stay; a reader that still holds a file that went reads it on, unnamed.
    std::atomic<int> holders = 0;
    void remove() const { ::unlink(QFile::encodeName(host_).constData()); }

private:
    void cacheFailure(int error)
    {
        cacheFailure_ = JobResult::failure(
            ErrorKind::TargetNotWritable,
            QCoreApplication::translate("Mount", "Zwischenspeicher nicht beschreibbar: %1").arg(platform::systemReason(error)),
            host_);
    }

    const QString path_;
    const QString host_;
    const QString name_;
    const std::stop_token stop_;
    const int fd_;
    qint64 written_ = 0;  // by the download's thread alone
    JobResult cacheFailure_;  // set before the download, or by its thread before it ends
    std::mutex lock_;
    std::condition_variable_any arrived_;
    qint64 received_ = 0;
    bool ended_ = false;
    JobResult result_;
};

DownloadCache::DownloadCache(StoreAccess& store, qint64 limitBytes, std::stop_token stop)
    : store_(store), limit_(limitBytes), forwardStop_(std::move(stop), [this] { stop_.request_stop(); })
{
    if (const std::optional<QString> temporary = platform::userTempDirectory())
        folder_.emplace(platform::hostPathOf(*temporary) + QStringLiteral("/mount-XXXXXX"));
}

DownloadCache::~DownloadCache()
{
    stop_.request_stop();
    workers_.clear();  // each ends its download on the stop and is joined
}

bool DownloadCache::ready(QString& why) const
{
    if (folder_ && folder_->isValid())
        return true;
    why = QCoreApplication::translate("Mount", "kein Ordner für den Zwischenspeicher: %1")
              .arg(folder_ ? folder_->errorString()
                           : QCoreApplication::translate("Mount", "der eigene temporäre Ordner in %1 ist nicht anlegbar")
                                 .arg(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"))));
    return false;
}

std::shared_ptr<DownloadCache::File> DownloadCache::file(const QString& path)
{
    {
        const std::lock_guard hold(lock_);
        if (const auto at = byPath_.constFind(path); at != byPath_.cend()) {
            files_.splice(files_.begin(), files_, *at);
            return files_.front();
        }
    }
    const QString name = store_.nameOf(path);  // may ask the server: not while others wait
    const std::lock_guard hold(lock_);
    if (const auto at = byPath_.constFind(path); at != byPath_.cend())
        return **at;
    auto file = std::make_shared<File>(path, folder_->filePath(QString::number(++serial_)), name, stop_.get_token());
    files_.push_front(file);
    byPath_.insert(path, files_.begin());
    waiting_.push_back(file);
    if (workers_.empty())
        for (int i = 0; i < kDownloads; ++i)
            workers_.emplace_back([this] { download(); });
    queued_.notify_one();
    return file;
}

std::shared_ptr<StoredBytes> DownloadCache::open(const QString& path) { return file(path); }

std::shared_ptr<DownloadCache::File> DownloadCache::kept(const QString& path)
{
    const std::lock_guard hold(lock_);
    const auto at = byPath_.constFind(path);
    return at == byPath_.cend() ? nullptr : **at;
}

// Only a file in the cache: one that went and is still read through a reader that holds it
// has its bytes, and is not fetched again for that.
std::shared_ptr<void> DownloadCache::hold(const QString& path)
{
    std::shared_ptr<File> held = kept(path);
    if (!held)
        return nullptr;
    ++held->holders;
    return {held.get(), [held](void*) { --held->holders; }};
}

bool DownloadCache::atHand(const QString& path)
{
    const std::shared_ptr<File> file = kept(path);
    return file && file->whole();
}

void DownloadCache::download()
{
    const std::stop_token stop = stop_.get_token();
    for (;;) {
        std::shared_ptr<File> file;
        {
            std::unique_lock hold(lock_);
            if (!queued_.wait(hold, stop, [this] { return !waiting_.empty(); }))
                break;
            file = std::move(waiting_.front());
            waiting_.pop_front();
        }
        JobResult result = file->cacheFailure().ok()
                               ? store_.download(
                                     file->path(),
                                     [&file](const char* data, qint64 size) { return file->receive(data, size); }, stop)
                               : file->cacheFailure();
        {
            // Before the file's readers learn that it ended: once they have it, the others made room.
            const std::lock_guard hold(lock_);
            makeRoom();
        }
        file->end(std::move(result));
    }
    // What still waits ends with the stop, so that no read waits for it.
    const std::lock_guard hold(lock_);
    for (const std::shared_ptr<File>& file : waiting_)
        file->end(JobResult::cancelled());
    waiting_.clear();
}

void DownloadCache::makeRoom()
{
    qint64 used = 0;
    for (const std::shared_ptr<File>& file : files_)
        used += file->bytes();
    for (auto at = files_.end(); used > limit_ && at != files_.begin();) {
        --at;
        if ((*at)->ended() && (*at)->holders == 0) {
            used -= (*at)->bytes();
            (*at)->remove();
            byPath_.remove((*at)->path());
            at = files_.erase(at);
        }
    }
}

}  // namespace quorbin::mount
