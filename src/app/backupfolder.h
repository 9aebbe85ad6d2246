#pragma once
// "Sicherung als Ordner öffnen": the loaded set's store, or on the FTP page its mirror, mounted
// read-only in a folder of the user's own, served on a thread of its own while the set stays
// loaded and the window open, and shown in the file manager.
#include "platform/job.h"
#include "platform/reporter.h"
#include "remote/ftpsettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

namespace quorbin::mount {
struct MountRequest;
}

namespace quorbin::app {

class BackupFolder {
public:
    explicit BackupFolder(LogSink& log);
    ~BackupFolder();

    // Mounts the set's store under its folder and opens that folder on the desktop; while it is
    // mounted, opens it again. A damaged or wrongly keyed file read through it leaves a line in
    // the log. Says so in a message when there is no set, no FUSE, or no store at its target.
    void open(const QString& setFile, const QString& target, const QString& key);

    // The same for the set's FTP mirror, in a folder of its own: connects on the mount's
    // thread, and says so in a message when no connection comes about or the mirror holds no
    // store. `storeRoot` is the set's target, which the mirror copies.
    struct Mirror {
        FtpSettings settings;
        QString storeRoot;
        qint64 cacheBytes = 0;
    };
    void openMirror(const QString& setFile, const Mirror& mirror, const QString& key);

    // Unmounts both and waits until their threads have ended.
    void end();

private:
    struct Serving;
    // Fills in where the store is, on the mount's thread; a failure says why it cannot be.
    using Prepare = std::function<JobResult(mount::MountRequest& request, std::stop_token stop)>;

    // While a mount of the slot serves or comes up: opens it again once it is there; true.
    static bool openAgain(const std::unique_ptr<Serving>& slot);
    void serve(std::unique_ptr<Serving>& slot, const QString& folder, const QString& key, Prepare prepare);

    LogSink& log_;
    std::unique_ptr<Serving> local_;
    std::unique_ptr<Serving> mirror_;
};

}  // namespace quorbin::app
