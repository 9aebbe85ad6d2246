/*
 * Keeps worked-out sizes in one linear-probing table. insert() grows the table before it passes
 * four fifths full and then writes the key with a value holding a 16-bit check above a 48-bit
 * size. find() probes the same way and answers only when both the key and the check match.
 */
#include "mount/knownsizes.h"

#include <QHash>

namespace quorbin::mount {
namespace {

constexpr int kSizeBits = 48;  // 256 TiB
constexpr std::uint64_t kSizeMask = (std::uint64_t(1) << kSizeBits) - 1;

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

}  // namespace

KnownSizes::Keys KnownSizes::keysOf(const QString& path, std::int64_t storedSize, std::int64_t time)
{
    const std::uint64_t tail = mix(std::uint64_t(storedSize) * 31 + std::uint64_t(time));
    const std::uint64_t key = mix(qHash(path, 0x9e3779b9) ^ tail);
    // Shifting keeps the top 16 bits, the part of the value above the size.
    const std::uint64_t check = mix(qHash(path, 0x85ebca6b) + tail) >> kSizeBits;
    // Key 0 marks an empty slot, so a key hashing to 0 is stored as 1.
    return {key == 0 ? 1 : key, check};
}

std::size_t KnownSizes::slotOf(std::uint64_t key) const
{
    // The key's place in a table of any length, without a division.
    std::size_t at = std::size_t(static_cast<unsigned __int128>(key) * slots_.size() >> 64);
    // Probing ends because the table never fills, and an empty slot means the key is absent.
    while (slots_[at].key != 0 && slots_[at].key != key)
        at = at + 1 == slots_.size() ? 0 : at + 1;
    return at;
}

std::optional<std::int64_t> KnownSizes::find(const QString& path, std::int64_t storedSize, std::int64_t time) const
{
    if (slots_.empty())
        return std::nullopt;
    const Keys keys = keysOf(path, storedSize, time);
    const Slot& slot = slots_[slotOf(keys.key)];
    if (slot.key != keys.key || slot.value >> kSizeBits != keys.check)
        return std::nullopt;
    return std::int64_t(slot.value & kSizeMask);
}

void KnownSizes::insert(const QString& path, std::int64_t storedSize, std::int64_t time, std::int64_t size)
{
    if (size < 0 || std::uint64_t(size) > kSizeMask)
        return;  // worked out again when asked
    // A table of 1024 slots holds at most 819 keys; the next insert grows it to 1536.
    if ((used_ + 1) * 5 > slots_.size() * 4)
        grow();
    const Keys keys = keysOf(path, storedSize, time);
    Slot& slot = slots_[slotOf(keys.key)];
    // A key already present has its size and check overwritten, and the count is kept.
    if (slot.key == 0)
        ++used_;
    slot = {keys.key, keys.check << kSizeBits | std::uint64_t(size)};
}

void KnownSizes::grow()
{
    // By half again: the old and the new table are held at once while it grows.
    std::vector<Slot> old(slots_.empty() ? 1024 : slots_.size() + slots_.size() / 2);
    // Each key is placed again, since its slot depends on the table's length.
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.key != 0)
            slots_[slotOf(slot.key)] = slot;
}

}  // namespace quorbin::mount
