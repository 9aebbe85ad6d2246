#pragma once
// The bytes of a mount's files. A version's restored size is worked out the first time it is
// asked for (the container holds none: the stream is inflated once, and so checked) and kept.
// Small files are kept whole in a bounded cache once read; larger ones are read through a ContainerReader
// each, kept for a while with their checkpoints, so that a second read near a large file's end
// does not inflate it from the start. A container that fails is remembered with its cause.
#include "mount/knownsizes.h"
#include "mount/storedbytes.h"
#include "mount/storetree.h"
#include "platform/job.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace quorbin {
class ContainerReader;
}

namespace quorbin::mount {

class ExpandedFiles {
public:
    // `failed` is told once of every container that cannot be read, with its cause.
    ExpandedFiles(StoredFiles& stored, const QString& key, std::function<void(const JobResult&)> failed);
    ~ExpandedFiles();

    static constexpr qint64 kSmallFile = qint64(1) << 20;   // below this, kept whole
    static constexpr qint64 kSmallFilesKept = qint64(64) << 20;
    static constexpr int kReadersKept = 8;

    // The restored size of the version stored at `path` (a plain entry is its stored size).
    JobResult size(const QString& path, const MountVersion& version, bool plain, qint64& size);
    // The same where it is known or the stored file is at hand; nothing, and no wait, otherwise.
    JobResult sizeAtHand(const QString& path, const MountVersion& version, bool plain, std::optional<qint64>& size);
    // Up to `size` restored bytes from `offset`; `got` is short only at the end.
    JobResult read(const QString& path, bool plain, qint64 offset, char* out, qint64 size, qint64& got);

private:
    struct Reader;
    std::shared_ptr<Reader> reader(const QString& path);
    JobResult remember(const QString& path, const JobResult& result);
    std::optional<qint64> knownSize(const QString& path, const MountVersion& version) const;  // lock held
    void keepSmall(const QString& path, const QByteArray& bytes);

    StoredFiles& stored_;
    const QString key_;
    const std::function<void(const JobResult&)> failed_;
    std::mutex lock_;
    KnownSizes sizes_;
    QHash<QString, JobResult> failures_;
    QHash<QString, QByteArray> small_;
    std::list<QString> smallOrder_;  // the most recently kept first
    qint64 smallBytes_ = 0;
    std::list<std::pair<QString, std::shared_ptr<Reader>>> readers_;  // the most recently used first
};

}  // namespace quorbin::mount
