#pragma once
// What a container expands to, read at any place and in any order, as a mounted file is read:
// the stream is inflated forward, and every kCheckpointSpacing bytes of output the inflater's
// whole state is kept, so that a read behind the current place, or far ahead of it, starts
// from the nearest kept state instead of the stream's start. The first pass over the whole
// stream (expandedSize) checks it to its checksum; a failure then holds for every later read.
#include "platform/job.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quorbin {

class Inflater;
class KeyStream;

// The container's bytes: up to `size` of them from `offset` into `data`; the count (fewer only
// at the container's end), or -1 with the cause in `failure`.
using ContainerBytes = std::function<qint64(qint64 offset, unsigned char* data, qint64 size, JobResult& failure)>;

// Not for two threads at once; its owner locks.
class ContainerReader {
public:
    static constexpr qint64 kCheckpointSpacing = qint64(16) << 20;

    // `source` names the container in messages (a host path or a remote name).
    ContainerReader(ContainerBytes bytes, const QString& key, const QString& source,
                    qint64 checkpointSpacing = kCheckpointSpacing);
    ~ContainerReader();
    ContainerReader(const ContainerReader&) = delete;
    ContainerReader& operator=(const ContainerReader&) = delete;

    // The expanded size: the whole stream is inflated once (and checked) when it is not known.
    JobResult expandedSize(qint64& size);
    // Up to `size` expanded bytes from `offset`; `got` is short only at the stream's end.
    JobResult read(qint64 offset, char* out, qint64 size, qint64& got);
    // Bytes held for the checkpoints and buffers, for a cache that bounds its readers.
    qint64 memoryUsed() const;

private:
    struct Checkpoint;
    JobResult restart(qint64 offset);
    JobResult nextChunk();
    JobResult fail(JobResult result);

    ContainerBytes bytes_;
    qint64 spacing_;
    QString key_;
    QString source_;
    std::unique_ptr<KeyStream> cipher_;
    std::unique_ptr<Inflater> inflater_;
    std::vector<Checkpoint> checkpoints_;  // by output position
    std::unique_ptr<unsigned char[]> input_;  // kInput bytes, not cleared: a small file fills little of it
    std::unique_ptr<unsigned char[]> chunk_;  // kChunk bytes, the last output, [chunkStart_, chunkStart_ + chunkLength_)
    qint64 chunkStart_ = 0;
    qint64 chunkLength_ = 0;
    qint64 inPosition_ = 0;   // container bytes fed
    qint64 outPosition_ = 0;  // expanded bytes made
    bool inputTaken_ = true;  // the inflater took every byte fed and waits for more
    bool ended_ = false;
    qint64 size_ = -1;        // known after the first pass to the end
    JobResult failure_;       // sticky: a damaged stream stays damaged
};

}  // namespace quorbin
