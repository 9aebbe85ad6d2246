#include "engine/containerreader.h"

#include "engine/containerdecoder.h"
#include "engine/inflater.h"
#include "engine/keycipher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorbin {
namespace {

// A mount reads 128 KiB at a time; a chunk of twice that serves a sequential reader from one
// inflate call in two.
constexpr qint64 kChunk = qint64(256) * 1024;
constexpr qint64 kInput = qint64(256) * 1024;

}  // namespace

struct ContainerReader::Checkpoint {
    qint64 in = 0;
    qint64 out = 0;
    std::unique_ptr<Inflater> state;
};

ContainerReader::ContainerReader(ContainerBytes bytes, const QString& key, const QString& source,
                                 qint64 checkpointSpacing)
    : bytes_(std::move(bytes)),
      spacing_(checkpointSpacing),
      key_(key),
      source_(source),
      cipher_(std::make_unique<KeyStream>(key)),
      inflater_(makeInflater()),
      input_(std::make_unique_for_overwrite<unsigned char[]>(kInput)),
      chunk_(std::make_unique_for_overwrite<unsigned char[]>(kChunk))
{
}

ContainerReader::~ContainerReader() = default;

qint64 ContainerReader::memoryUsed() const
{
    // An inflater's state is about 90 KiB with ISA-L, about 45 KiB with zlib.
    constexpr qint64 kState = qint64(96) * 1024;
    return kInput + kChunk + kState * qint64(checkpoints_.size() + 1);
}

JobResult ContainerReader::fail(JobResult result)
{
    failure_ = result;
    return result;
}

JobResult ContainerReader::expandedSize(qint64& size)
{
    if (!failure_.ok())
        return failure_;
    while (size_ < 0) {
        if (JobResult r = nextChunk(); !r.ok())
            return r;
    }
    size = size_;
    return JobResult::success();
}

JobResult ContainerReader::read(qint64 offset, char* out, qint64 size, qint64& got)
{
    got = 0;
    if (!failure_.ok())
        return failure_;
    if (offset < chunkStart_ || offset > outPosition_ + spacing_) {
        if (JobResult r = restart(offset); !r.ok())
            return r;
    }
    while (got < size) {
        const qint64 at = offset + got;
        if (at >= chunkStart_ && at < chunkStart_ + chunkLength_) {
            const qint64 n = std::min(size - got, chunkStart_ + chunkLength_ - at);
            std::memcpy(out + got, chunk_.get() + (at - chunkStart_), size_t(n));
            got += n;
            continue;
        }
        if (ended_)
            break;
        if (JobResult r = nextChunk(); !r.ok())
            return r;
    }
    return JobResult::success();
}

// Goes back to the last kept state at or before `offset` (the stream's start when there is
// none), unless the current place is nearer.
JobResult ContainerReader::restart(qint64 offset)
{
    const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), offset,
                                        [](qint64 o, const Checkpoint& c) { return o < c.out; });
    const Checkpoint* from = after == checkpoints_.begin() ? nullptr : &*std::prev(after);
    const qint64 fromOut = from ? from->out : 0;
    if (offset >= chunkStart_ && fromOut <= outPosition_)
        return JobResult::success();  // going on from here is no longer than from there
    std::unique_ptr<Inflater> state = from ? from->state->clone() : makeInflater();
    if (!state)
        return fail(JobResult::failure(ErrorKind::SourceUnreadable, QString::fromLocal8Bit(std::strerror(ENOMEM)), source_));
    inflater_ = std::move(state);
    inPosition_ = from ? from->in : 0;
    outPosition_ = fromOut;
    chunkStart_ = fromOut;
    chunkLength_ = 0;
    inputTaken_ = true;
    ended_ = false;
    return JobResult::success();
}

// Inflates the next chunk of output, feeding the container's next bytes when the inflater has
// taken all it was given.
JobResult ContainerReader::nextChunk()
{
    chunkStart_ = outPosition_;
    chunkLength_ = 0;
    for (;;) {
        if (inputTaken_) {
            JobResult why;
            const qint64 n = bytes_(inPosition_, input_.get(), kInput, why);
            if (n < 0)
                return fail(why);
            if (n == 0)
                return fail(StreamCutShort(inPosition_, source_));
            cipher_->decipher(input_.get(), n, inPosition_);
            inflater_->feed(input_.get(), size_t(n));
            inPosition_ += n;
            inputTaken_ = false;
        }
        std::size_t made = 0;
        const Inflater::State state =
            inflater_->inflate(chunk_.get() + chunkLength_, size_t(kChunk - chunkLength_), made);
        chunkLength_ += qint64(made);
        outPosition_ += qint64(made);
        switch (state) {
        case Inflater::State::BadHeader:
        case Inflater::State::BadData:
            return fail(StreamFailure(state == Inflater::State::BadHeader, !key_.isEmpty(), outPosition_, source_));
        case Inflater::State::End:
            ended_ = true;
            size_ = outPosition_;
            return JobResult::success();
        case Inflater::State::NeedsInput:
            inputTaken_ = true;
            // Only here is the state free of the input buffer, and so worth keeping.
            if (outPosition_ >= (checkpoints_.empty() ? 0 : checkpoints_.back().out) + spacing_) {
                if (std::unique_ptr<Inflater> copy = inflater_->clone())
                    checkpoints_.push_back({inPosition_, outPosition_, std::move(copy)});
            }
            if (chunkLength_ > 0)
                return JobResult::success();
            break;
        case Inflater::State::OutputFull:
            return JobResult::success();
        }
    }
}

}  // namespace quorbin
