/*
 * Puts ISA-L's inflate behind Inflater where the build has it, and makes none otherwise. Each
 * inflate call points the state at the caller's output, runs one step, and maps the return code
 * and block state onto Inflater's states. It counts bytes fed and produced so that a bad header
 * can be told from bad data.
 */
#include "engine/inflater.h"

#ifdef QUORBIN_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace quorbin {

#ifdef QUORBIN_HAVE_ISAL
namespace {

class IsalInflater : public Inflater {
public:
    IsalInflater() { reset(); }

    void reset() override
    {
        isal_inflate_init(&state_);
        state_.crc_flag = ISAL_ZLIB;  // header parsed, Adler-32 trailer checked
        fed_ = 0;
        producedTotal_ = 0;
    }

    void feed(const unsigned char* data, std::size_t size) override
    {
        state_.next_in = const_cast<unsigned char*>(data);
        state_.avail_in = uint32_t(size);
        fed_ += size;
    }

    State inflate(unsigned char* out, std::size_t capacity, std::size_t& produced) override
    {
        state_.next_out = out;
        state_.avail_out = uint32_t(capacity);
        const int rc = isal_inflate(&state_);
        produced = capacity - state_.avail_out;
        producedTotal_ += produced;
        // Bytes taken are fed_ minus avail_in. For example, fed 100 and avail_in 99 means 1 byte
        // taken, which is at most 2, so with nothing produced the error is BadHeader. Wrapper,
        // method and dictionary errors also give BadHeader, but only while nothing has been
        // produced.
        if (rc < 0 || rc == ISAL_NEED_DICT) {
            // ISA-L's own total_out is 32 bits wide; ours is not.
            const bool inHeader = producedTotal_ == 0 && fed_ - state_.avail_in <= 2;
            return inHeader || rc == ISAL_INVALID_WRAPPER || rc == ISAL_UNSUPPORTED_METHOD || rc == ISAL_NEED_DICT
                       ? (producedTotal_ == 0 ? State::BadHeader : State::BadData)
                       : State::BadData;
        }
        // Once the final block is done the stream is complete, and any input still unread is left
        // to the caller.
        if (state_.block_state == ISAL_BLOCK_FINISH)
            return State::End;
        // Full output wins: with avail_out at zero the caller gives fresh space, even if the input
        // ran out at the same time.
        return state_.avail_out == 0 ? State::OutputFull : State::NeedsInput;
    }

    std::unique_ptr<Inflater> clone() const override
    {
        // The state holds no pointers of its own besides the caller's next_in/next_out.
        auto copy = std::make_unique<IsalInflater>();
        copy->state_ = state_;
        copy->fed_ = fed_;
        copy->producedTotal_ = producedTotal_;
        return copy;
    }

private:
    inflate_state state_{};
    std::size_t fed_ = 0;
    std::size_t producedTotal_ = 0;
};

}  // namespace

std::unique_ptr<Inflater> makeIsalInflater() { return std::make_unique<IsalInflater>(); }
#else
std::unique_ptr<Inflater> makeIsalInflater() { return nullptr; }
#endif

}  // namespace quorbin
