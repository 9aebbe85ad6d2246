#pragma once
// Where a mount reads the stored files' own bytes: the store on this machine's disks, or a
// copy of each file downloaded from the store's mirror (downloadcache.h).
#include "platform/job.h"

#include <QString>

#include <memory>

namespace quorbin::mount {

// One stored file, read at any place by any thread.
class StoredBytes {
public:
    virtual ~StoredBytes() = default;
    // Up to `size` bytes from `offset` (fewer only at the file's end), or -1 with the cause.
    virtual qint64 read(qint64 offset, unsigned char* data, qint64 size, JobResult& failure) = 0;
    // How messages name the file.
    virtual QString name() const = 0;
};

class StoredFiles {
public:
    virtual ~StoredFiles() = default;
    // The file at the Windows store path `path`. A failure to open it comes with the first read.
    virtual std::shared_ptr<StoredBytes> open(const QString& path) = 0;
    // Whether every byte of the file is here already, so that reading it whole waits for nothing
    // but the disk.
    virtual bool atHand(const QString& /*path*/) { return true; }
    // Keeps the file, once opened, where it is for as long as the result lives (an open file);
    // null where nothing ever moves it.
    virtual std::shared_ptr<void> hold(const QString& /*path*/) { return nullptr; }
};

// The store on this machine's disks.
StoredFiles& localFiles();

}  // namespace quorbin::mount
