#pragma once
// The store as a read-only file system of the mounting user, through FUSE 3: mounts, serves
// until it is unmounted (fusermount3 -u) or stopped, and unmounts on the way out.
#include "engine/storeaccess.h"
#include "platform/job.h"

#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

namespace quorbin::mount {

struct MountRequest {
    QString setFolder;   // Windows path of the store folder holding the drive and server levels
    QString key;
    QString mountPoint;  // host path, an existing empty folder
    QString name;        // shown as the file system's source (mount, df)
    bool background = false;
    // Where the store is: null for this machine's disks. A store elsewhere is listed one folder
    // at a time as it is looked at, and each file is downloaded once into a cache folder of
    // at most `cacheBytes`, which goes with the mount.
    std::shared_ptr<StoreAccess> store;
    qint64 cacheBytes = 0;
    // Once the mount is up (in the background: in the process that goes on serving).
    std::function<void()> mounted;
    // One line for each container that cannot be read, with its cause and path.
    std::function<void(const JobResult&)> failed;
};

// Whether this machine can mount: /dev/fuse and fusermount3 present. Otherwise what to
// install, in the user's words.
bool fuseAvailable(QString& missing);

// A mount whose program ended without unmounting leaves its folder answering "not connected".
bool isDeadMount(const QString& mountPoint);
// Unmounts such a one and says true; a live mount or a plain folder is left as it is.
bool clearDeadMount(const QString& mountPoint);

// Serves the mount until it ends; the stop token (a signal) unmounts it. Failure when it
// cannot be mounted, with the reason.
JobResult serveMount(const MountRequest& request, std::stop_token stop);

}  // namespace quorbin::mount
