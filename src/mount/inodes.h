#pragma once
// The numbers the kernel knows the mount's files and folders by. A folder is numbered when it
// is first looked up and kept while the kernel holds it (a few hundred bytes each, and a store
// has far fewer folders than files). A file is numbered by its folder and its position in the
// folder's listing, so that a million files looked up cost nothing to remember; a few bits of
// its name's hash tell a number that went stale (the folder read again after the store
// changed) from the file it named.
#include <QHash>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace quorbin::mount {

class Inodes {
public:
    using Ino = std::uint64_t;
    static constexpr Ino kRoot = 1;

    // The folder below `parent` by `name`, numbered if it is new; each call is a lookup the
    // kernel holds until it forgets it.
    Ino folder(Ino parent, const QString& name);
    // The number of a folder the kernel holds; nothing for one it does not.
    std::optional<Ino> known(Ino parent, const QString& name) const;
    // The mount path of a folder's number ("/" for the root); nothing for one not (or no
    // longer) known.
    std::optional<QString> pathOf(Ino folder) const;
    void forget(Ino ino, std::uint64_t lookups);

    struct FileAt {
        Ino folder;
        std::int64_t position;
        std::uint8_t check;
    };
    // A file's number; nothing where the position is too large for one.
    static std::optional<Ino> file(Ino folder, std::int64_t position, const QString& name);
    static std::optional<FileAt> fileOf(Ino ino);
    static std::uint8_t check(const QString& name);

private:
    struct Folder {
        Ino parent;
        QString name;
        std::uint64_t lookups;
    };
    mutable std::mutex lock_;
    QHash<Ino, Folder> folders_;
    QHash<QPair<Ino, QString>, Ino> byName_;
    Ino next_ = kRoot + 1;
};

}  // namespace quorbin::mount
