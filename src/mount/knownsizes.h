#pragma once
// The restored sizes a mount has worked out, 16 bytes a file in one open-addressed table at
// most four fifths full, so that a million files stat'ed cost about 20 MiB rather than a node
// each. A file is keyed by a
// 64-bit hash of its path, its stored size and its time; the top bits of the slot's size hold
// a second hash of the same, so that two files would have to agree in 80 bits to swap sizes.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorbin::mount {

class KnownSizes {
public:
    std::optional<std::int64_t> find(const QString& path, std::int64_t storedSize, std::int64_t time) const;
    void insert(const QString& path, std::int64_t storedSize, std::int64_t time, std::int64_t size);

private:
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        std::uint64_t value = 0;
    };
    struct Keys {
        std::uint64_t key;
        std::uint64_t check;
    };
    static Keys keysOf(const QString& path, std::int64_t storedSize, std::int64_t time);
    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace quorbin::mount
