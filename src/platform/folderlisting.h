#pragma once
// One folder's entries held compactly: the names in pieces of one arena as UTF-8, the rest in
// a small fixed record each. A store folder of a million files then takes tens of MiB, not
// the hundreds that a list of entries with a string each takes.
#include "platform/dirsearch.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace quorbin::platform {

class FolderListing {
public:
    FolderListing() = default;
    FolderListing(FolderListing&&) noexcept = default;
    FolderListing& operator=(FolderListing&&) noexcept = default;
    explicit FolderListing(const QList<DirEntry>& entries);

    // Names are kept as UTF-8, which every name a listing gives survives: host names are
    // valid UTF-8 or read as Windows-1252, and so are a server's.
    void append(const DirEntry& entry);
    qsizetype size() const { return qsizetype(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    DirEntry at(qsizetype i) const;
    QString name(qsizetype i) const { return QString::fromUtf8(nameBytes(i)); }
    // Inline: sorting a folder of a million names calls it some forty million times.
    QByteArrayView nameBytes(qsizetype i) const
    {
        const Item& item = items_[std::size_t(i)];
        const std::size_t piece = item.piece != kNoPieceIndex ? std::size_t(item.piece) : pieceOf(item.name);
        return {pieces_[piece].get() + (item.name - pieceStarts_[piece]), qsizetype(item.length)};
    }
    bool isDirectory(qsizetype i) const { return items_[std::size_t(i)].flags & kDirectory; }
    qint64 fileSize(qsizetype i) const { return items_[std::size_t(i)].size; }
    QList<DirEntry> toList() const;

    int error = 0;  // the errno why the folder could not be read (wholly or in part); 0 when it was

private:
    enum Flag : std::uint8_t {
        kDirectory = 1,
        kSymlink = 2,
        kHidden = 4,
        kReadOnly = 8,
        kAmbiguous = 16,
        kHasTime = 32,
        kDayOnly = 64,
    };
    struct Item {
        qint64 size;
        qint64 seconds;
        std::uint32_t name;  // where the name starts, counted over all pieces
        std::uint16_t length;
        std::uint8_t flags;
        std::uint8_t piece;  // kNoPieceIndex: past the first 255, looked up by `name`
    };
    static constexpr std::uint8_t kNoPieceIndex = 255;
    // Pieces rather than one growing buffer: no copy and no doubled reserve while a large
    // folder is read. They grow from 4 KiB to 1 MiB, so that a folder of ten files, of which
    // a walk holds hundreds at once, takes little.
    static constexpr std::uint32_t kFirstPiece = 4096;
    static constexpr std::uint32_t kLargestPiece = 1u << 20;  // kFirstPiece << 8
    static std::uint32_t pieceSize(std::size_t piece);
    std::size_t pieceOf(std::uint32_t name) const;
    std::deque<Item> items_;
    std::vector<std::unique_ptr<char[]>> pieces_;
    std::vector<std::uint32_t> pieceStarts_;  // where each piece starts, counted over all pieces
    std::uint32_t used_ = 0;                  // of the last piece
};

// The code points of UTF-8 text one by one, case-folded as QString::toCaseFolded folds them.
class FoldedCodePoints {
public:
    explicit FoldedCodePoints(QByteArrayView text) : text_(text) {}
    bool atEnd() const { return at_ >= text_.size(); }
    char32_t next();

private:
    QByteArrayView text_;
    qsizetype at_ = 0;
};

// How many bytes two UTF-8 texts share at their start, cut back to a whole code point.
qsizetype sameStart(QByteArrayView a, QByteArrayView b);

// Case-blind order of two UTF-8 names, as QString::compare with Qt::CaseInsensitive orders
// them (but by code point): <0, 0 or >0.
int compareCaseBlind(QByteArrayView a, QByteArrayView b);

// Every entry of the directory (a Windows path), as listEntries gives them; up to a stop, with
// the error ECANCELED then.
FolderListing listFolder(const QString& directory, std::stop_token stop = {});

}  // namespace quorbin::platform
