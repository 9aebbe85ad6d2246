#pragma once
// Sorting a big folder's names case-blind by keys made once per name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace quorbin::platform {

// Sorting a big folder by folded names compares each name with some twenty others. A key per
// name, made once, decides most of those comparisons without folding again: the first eight
// bytes, in UTF-8 (whose byte order is the code points' order), of the folded code points
// after those that all the names share, which in a big folder are often many ("IMG_2024…");
// zeros follow a name's end. Keys that differ order two names as their folded code points
// do; equal keys leave it to `before`, which must order by those code points first.
// `pointsOf(item)` gives an item's folded code points (atEnd() and next(), as FoldedCodePoints).
template <typename PointsOf, typename Before>
void sortByFoldedKeys(std::vector<std::uint32_t>& items, const PointsOf& pointsOf, const Before& before)
{
    if (items.size() < 2)
        return;
    // The code points every name begins with, up to a bound that keeps a key's making cheap.
    std::array<char32_t, 64> first{};
    std::size_t shared = 0;
    for (auto points = pointsOf(items.front()); shared < first.size() && !points.atEnd(); ++shared)
        first[shared] = points.next();
    for (std::size_t i = 1; i < items.size() && shared > 0; ++i) {
        auto points = pointsOf(items[i]);
        std::size_t same = 0;
        while (same < shared && !points.atEnd() && points.next() == first[same])
            ++same;
        shared = same;
    }
    // The key in halves: twelve bytes an item rather than sixteen, in a folder of a million.
    struct Keyed {
        std::uint32_t high;
        std::uint32_t low;
        std::uint32_t item;
        std::uint64_t key() const { return std::uint64_t(high) << 32 | low; }
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (const std::uint32_t item : items) {
        auto points = pointsOf(item);
        for (std::size_t skipped = 0; skipped < shared; ++skipped)
            points.next();
        std::uint64_t key = 0;
        int bytes = 0;
        const auto put = [&](char32_t byte) {
            if (bytes < 8) {
                key = key << 8 | byte;
                ++bytes;
            }
        };
        while (bytes < 8 && !points.atEnd()) {
            const char32_t point = points.next();
            if (point < 0x80) {
                put(point);
            } else if (point < 0x800) {
                put(0xC0 | point >> 6);
                put(0x80 | (point & 0x3F));
            } else if (point < 0x10000) {
                put(0xE0 | point >> 12);
                put(0x80 | (point >> 6 & 0x3F));
                put(0x80 | (point & 0x3F));
            } else {
                put(0xF0 | point >> 18);
                put(0x80 | (point >> 12 & 0x3F));
                put(0x80 | (point >> 6 & 0x3F));
                put(0x80 | (point & 0x3F));
            }
        }
        key = bytes == 0 ? 0 : key << (8 * (8 - bytes));
        keyed.push_back({std::uint32_t(key >> 32), std::uint32_t(key), item});
    }
    std::sort(keyed.begin(), keyed.end(), [&before](const Keyed& a, const Keyed& b) {
        return a.key() != b.key() ? a.key() < b.key() : before(a.item, b.item);
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].item;
}

}  // namespace quorbin::platform
