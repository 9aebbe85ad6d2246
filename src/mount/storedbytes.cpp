/*
 * Reads stored files straight from this machine's disks. localFiles hands out one shared
 * LocalFiles, whose open makes a LocalBytes per path. LocalBytes opens the host path read-only
 * when it is built and keeps the open's errno, so a failed open shows only at the first read, as a
 * SourceUnreadable failure. Reads go through pread at an explicit offset, so threads can share one
 * descriptor without a shared file position.
 */
#include "mount/storedbytes.h"

#include "platform/files.h"
#include "platform/hostnames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorbin::mount {
namespace {

class LocalBytes : public StoredBytes {
public:
    explicit LocalBytes(const QString& path)
        : host_(platform::hostPathOf(path)), fd_(::open(platform::hostBytes(host_).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            error_ = errno;
    }
    ~LocalBytes() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LocalBytes(const LocalBytes&) = delete;
    LocalBytes& operator=(const LocalBytes&) = delete;

    qint64 read(qint64 offset, unsigned char* data, qint64 size, JobResult& failure) override
    {
        ssize_t n = -1;
        int error = error_;
        if (fd_ >= 0) {
            // A pread interrupted by a signal is tried again rather than reported.
            do
                n = ::pread(fd_, data, size_t(size), offset);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                error = errno;
        }
        // After a failed open, n stays -1 and error holds the open's errno, so every read reports
        // that cause.
        if (n < 0)
            failure = JobResult::failure(ErrorKind::SourceUnreadable, platform::systemReason(error), host_);
        return n;
    }
    QString name() const override { return host_; }

private:
    const QString host_;
    const int fd_;
    int error_ = 0;
};

class LocalFiles : public StoredFiles {
public:
    std::shared_ptr<StoredBytes> open(const QString& path) override { return std::make_shared<LocalBytes>(path); }
};

}  // namespace

StoredFiles& localFiles()
{
    static LocalFiles files;
    return files;
}

}  // namespace quorbin::mount
