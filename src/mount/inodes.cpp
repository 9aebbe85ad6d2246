/*
 * Gives the kernel numbers for folders and files. folder() hands out counted numbers from tables
 * kept under one mutex, known() and pathOf() only read them, and forget() drops a folder once its
 * count is used up. File numbers are never stored: file() packs a folder number, listing position
 * and name check into one value, and fileOf() unpacks it so that the check can be compared with
 * check() of the name now at that position.
 */
#include "mount/inodes.h"

#include <QStringList>

namespace quorbin::mount {
namespace {

// A file's number: a flag bit, then the folder's number, its position and the check; below
// 2^63, for programs that keep a number in a signed 64-bit value.
constexpr Inodes::Ino kFileBit = Inodes::Ino(1) << 62;
constexpr int kCheckBits = 8;
constexpr int kPositionBits = 24;
// Bit 62 is the flag, the folder takes bits 32 to 61, the position bits 8 to 31 and the check bits
// 0 to 7; bit 63 stays clear.
constexpr int kFolderBits = 62 - kPositionBits - kCheckBits;

}  // namespace

Inodes::Ino Inodes::folder(Ino parent, const QString& name)
{
    const std::lock_guard hold(lock_);
    const auto key = qMakePair(parent, name);
    if (const auto at = byName_.constFind(key); at != byName_.cend()) {
        ++folders_[*at].lookups;
        return *at;
    }
    // next_ only climbs, so a number is not given again after forget().
    const Ino ino = next_++;
    folders_.insert(ino, {parent, name, 1});
    byName_.insert(key, ino);
    return ino;
}

std::optional<Inodes::Ino> Inodes::known(Ino parent, const QString& name) const
{
    const std::lock_guard hold(lock_);
    const auto at = byName_.constFind(qMakePair(parent, name));
    return at == byName_.cend() ? std::nullopt : std::optional<Ino>(*at);
}

std::optional<QString> Inodes::pathOf(Ino folder) const
{
    QStringList parts;
    const std::lock_guard hold(lock_);
    // If any ancestor has been forgotten, the whole path is unknown; the root alone gives "/".
    while (folder != kRoot) {
        const auto at = folders_.constFind(folder);
        if (at == folders_.cend())
            return std::nullopt;
        parts.prepend(at->name);
        folder = at->parent;
    }
    return u'/' + parts.join(u'/');
}

void Inodes::forget(Ino ino, std::uint64_t lookups)
{
    // File numbers and the root are not in the table, so there is nothing to drop.
    if (ino == kRoot || (ino & kFileBit) != 0)
        return;
    const std::lock_guard hold(lock_);
    const auto at = folders_.find(ino);
    if (at == folders_.end())
        return;
    if (at->lookups > lookups) {
        at->lookups -= lookups;
        return;
    }
    // Its files' numbers name it: the kernel forgets them first, as a folder's entries hold it.
    byName_.remove(qMakePair(at->parent, at->name));
    folders_.erase(at);
}

std::optional<Inodes::Ino> Inodes::file(Ino folder, std::int64_t position, const QString& name)
{
    // The fields would overlap past 2^30 folders or 2^24 positions.
    if (position < 0 || position >= (std::int64_t(1) << kPositionBits) || folder >= (Ino(1) << kFolderBits))
        return std::nullopt;
    // For example, folder 5, position 3 and check 0x2a give 2^62 + 5·2^32 + 3·2^8 + 0x2a.
    return kFileBit | folder << (kPositionBits + kCheckBits) | Ino(position) << kCheckBits | check(name);
}

std::optional<Inodes::FileAt> Inodes::fileOf(Ino ino)
{
    if ((ino & kFileBit) == 0)
        return std::nullopt;
    constexpr Ino kCheckMask = (Ino(1) << kCheckBits) - 1;
    constexpr Ino kPositionMask = (Ino(1) << kPositionBits) - 1;
    return FileAt{(ino & ~kFileBit) >> (kPositionBits + kCheckBits),
                  std::int64_t((ino >> kCheckBits) & kPositionMask), std::uint8_t(ino & kCheckMask)};
}

// Only 8 bits are kept, so about one stale number in 256 still passes.
std::uint8_t Inodes::check(const QString& name) { return std::uint8_t(qHash(name, 0x5157)); }

}  // namespace quorbin::mount
