#include "platform/folderlisting.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace quorbin::platform {
namespace {

// Far beyond any name a file system takes; a longer one from a server's listing is cut here
// and refused as too long by whoever walks it.
constexpr qsizetype kLongestName = 4096;

}  // namespace

FolderListing::FolderListing(const QList<DirEntry>& entries)
{
    for (const DirEntry& entry : entries)
        append(entry);
}

std::uint32_t FolderListing::pieceSize(std::size_t piece)
{
    return piece >= 8 ? kLargestPiece : kFirstPiece << piece;
}

void FolderListing::append(const DirEntry& entry)
{
    const QByteArray utf8 = entry.name.toUtf8();
    const auto length = std::uint32_t(std::min(utf8.size(), kLongestName));
    if (pieces_.empty() || used_ + length > pieceSize(pieces_.size() - 1)) {
        pieceStarts_.push_back(pieces_.empty() ? 0 : pieceStarts_.back() + used_);
        pieces_.push_back(std::make_unique_for_overwrite<char[]>(pieceSize(pieces_.size())));
        used_ = 0;
    }
    std::memcpy(pieces_.back().get() + used_, utf8.constData(), length);
    std::uint8_t flags = 0;
    flags |= entry.directory ? kDirectory : 0;
    flags |= entry.symlink ? kSymlink : 0;
    flags |= entry.hidden ? kHidden : 0;
    flags |= entry.readOnly ? kReadOnly : 0;
    flags |= entry.ambiguousName ? kAmbiguous : 0;
    flags |= entry.lastWriteSeconds ? kHasTime : 0;
    flags |= entry.dayOnly ? kDayOnly : 0;
    const std::uint32_t start = pieceStarts_.back() + used_;
    const auto piece = std::uint8_t(std::min<std::size_t>(pieces_.size() - 1, kNoPieceIndex));
    items_.push_back(Item{entry.size, entry.lastWriteSeconds.value_or(0), start, std::uint16_t(length), flags, piece});
    used_ += length;
}

std::size_t FolderListing::pieceOf(std::uint32_t name) const
{
    return std::size_t(std::upper_bound(pieceStarts_.cbegin(), pieceStarts_.cend(), name) - pieceStarts_.cbegin()) - 1;
}

DirEntry FolderListing::at(qsizetype i) const
{
    const Item& item = items_[std::size_t(i)];
    DirEntry entry;
    entry.name = name(i);
    entry.directory = item.flags & kDirectory;
    entry.symlink = item.flags & kSymlink;
    entry.hidden = item.flags & kHidden;
    entry.readOnly = item.flags & kReadOnly;
    entry.ambiguousName = item.flags & kAmbiguous;
    entry.size = item.size;
    if (item.flags & kHasTime)
        entry.lastWriteSeconds = item.seconds;
    entry.dayOnly = item.flags & kDayOnly;
    return entry;
}

QList<DirEntry> FolderListing::toList() const
{
    QList<DirEntry> entries;
    entries.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        entries << at(i);
    return entries;
}

char32_t FoldedCodePoints::next()
{
    const auto lead = static_cast<unsigned char>(text_[at_++]);
    if (lead < 0x80)
        return lead >= 'A' && lead <= 'Z' ? char32_t(lead + ('a' - 'A')) : char32_t(lead);
    // The text was written by QString::toUtf8: its sequences are whole and valid.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t point = lead & (0x3Fu >> more);
    for (int k = 0; k < more && at_ < text_.size(); ++k)
        point = (point << 6) | (static_cast<unsigned char>(text_[at_++]) & 0x3Fu);
    return QChar::toCaseFolded(point);
}

qsizetype sameStart(QByteArrayView a, QByteArrayView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    // Eight bytes at a time: names of one folder often share a long start.
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    for (; same + 8 <= shorter; same += 8) {
        std::memcpy(&x, a.data() + same, 8);
        std::memcpy(&y, b.data() + same, 8);
        if (x != y)
            break;
    }
    while (same < shorter && a[same] == b[same])
        ++same;
    // Back to the start of the code point the bytes part in.
    while (same > 0 && same < shorter && (static_cast<unsigned char>(a[same]) & 0xC0) == 0x80)
        --same;
    return same;
}

int compareCaseBlind(QByteArrayView a, QByteArrayView b)
{
    // Names of one folder often share a long start ("IMG_2025…"): equal bytes fold alike.
    const qsizetype same = sameStart(a, b);
    FoldedCodePoints x(a.sliced(same)), y(b.sliced(same));
    while (!x.atEnd() && !y.atEnd()) {
        const char32_t p = x.next(), q = y.next();
        if (p != q)
            return p < q ? -1 : 1;
    }
    return int(!x.atEnd()) - int(!y.atEnd());
}

FolderListing listFolder(const QString& directory, std::stop_token stop)
{
    FolderListing listing;
    // A drive ("X:") takes the pattern without a separator.
    const QString pattern = directory.endsWith(u':') || directory.endsWith(u'\\') ? directory + QStringLiteral("*.*")
                                                                                  : directory + QStringLiteral("\\*.*");
    listing.error = visitEntries(pattern, [&listing](const DirEntry& entry) { listing.append(entry); }, stop);
    return listing;
}

}  // namespace quorbin::platform
