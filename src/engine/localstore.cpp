/*
 * Implements StoreAccess over the local disks. Listing, restoring, verifying and copying go to the
 * engine's functions for host paths, and a download reads the file in 1 MiB pieces into a
 * receiver. One LocalStore serves as localStore() for the whole process. The file also defines the
 * success result that marks an already restored file, and the test that recognizes it.
 */
#include "engine/restore.h"
#include "engine/storeaccess.h"
#include "engine/tzip.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>

namespace quorbin {
namespace {

class LocalStore : public StoreAccess {
public:
    JobResult list(const QString& directory, QList<platform::DirEntry>& entries) override
    {
        platform::FolderListing listing;
        // With an empty stop token, the listing runs to its end.
        JobResult result = listCompact(directory, listing, {});
        entries = listing.toList();
        return result;
    }

    JobResult listCompact(const QString& directory, platform::FolderListing& listing, std::stop_token stop) override
    {
        listing = platform::listFolder(directory, stop);
        // A listing ended by the stop token (ECANCELED) is no failure: whatever it holds is passed
        // on as a success.
        if (listing.error == 0 || listing.error == ECANCELED)
            return JobResult::success();
        return JobResult::failure(ErrorKind::SourceUnreadable,
                                  QCoreApplication::translate("Engine", "Verzeichnis nicht lesbar: %1")
                                      .arg(platform::systemReason(listing.error)),
                                  platform::hostPathOf(directory));
    }

    JobResult restore(const QString& versionPath, const QString& target, const QString& key, const QDateTime& stamp,
                      const JobContext& context) override
    {
        return RestoreStoredTo(versionPath, target, key, stamp, context);
    }

    JobResult verify(const QString& versionPath, const QString& key, const JobContext& context) override
    {
        return VerifyContainer(versionPath, key, context);
    }

    JobResult copyPlain(const QString& source, const QString& target, const JobContext& context) override
    {
        return CopyUnchanged(source, target, context);
    }

    JobResult download(const QString& path, const Receiver& receive, std::stop_token stop) override
    {
        QFile file(platform::hostPathOf(path));
        const auto unreadable = [&] {
            return JobResult::failure(ErrorKind::SourceUnreadable, file.errorString(), file.fileName());
        };
        if (!file.open(QIODevice::ReadOnly))
            return unreadable();
        // One buffer is reused for every read, and it is left uninitialized because each read
        // fills the part that is passed on.
        QByteArray buffer(qint64(1) << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 n = file.read(buffer.data(), buffer.size());
            if (n < 0)
                return unreadable();
            if (n == 0)
                return JobResult::success();
            // The stop request is checked before each handoff. Either a stop or a receiver that
            // returns false ends the download as cancelled.
            if (stop.stop_requested() || !receive(buffer.constData(), n))
                return JobResult::cancelled();
        }
    }

    QString nameOf(const QString& path) override { return platform::hostPathOf(path); }
};

}  // namespace

StoreAccess& localStore()
{
    static LocalStore store;
    return store;
}

JobResult alreadyRestored() { return JobResult{ErrorKind::None, QStringLiteral("already restored"), {}}; }

// The result is matched by its message as well as by ok(), so any success carrying this same text
// counts as already restored.
bool IsAlreadyRestored(const JobResult& result) { return result.ok() && result.message == alreadyRestored().message; }

}  // namespace quorbin
