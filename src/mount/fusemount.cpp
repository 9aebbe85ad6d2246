#include "mount/fusemount.h"

#include "mount/downloadcache.h"
#include "mount/expandedfiles.h"
#include "mount/mountlayout.h"
#include "mount/storetree.h"
#include "platform/files.h"
#include "platform/hostnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#define FUSE_USE_VERSION 314
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <csignal>
#include <pthread.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorbin::mount {
namespace {

// Versions do not change while the store is mounted: the kernel may keep what it learnt.
constexpr double kKeepSeconds = 3600;

// Of a store elsewhere, a file's size is known only once it was downloaded: the kernel asks
// again soon, rather than keep a size that was not yet known.
constexpr double kKeepUnknownSeconds = 1;
constexpr auto kUnknownHeld = std::chrono::seconds(2);  // the kernel's time and a margin
constexpr qsizetype kUnknownKept = 4096;  // past this, those shown longer ago are let go

struct Mounted {
    std::unique_ptr<DownloadCache> cache;  // for a store elsewhere
    StoreTree tree;
    MountLayout layout;
    StoredFiles& stored;
    ExpandedFiles files;
    uid_t uid = getuid();
    gid_t gid = getgid();

    // A size shown as not known is kept by the kernel for a while, and reads through its cache
    // end there: a file opened within that time is read past it. By path, when last shown so.
    std::mutex unknownLock;
    QHash<QString, std::chrono::steady_clock::time_point> unknownShown;

    void shownUnknown(const QString& path)
    {
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard hold(unknownLock);
        if (unknownShown.size() > kUnknownKept)
            unknownShown.removeIf([now](const auto& shown) { return now - shown.value() > kUnknownHeld; });
        unknownShown.insert(path, now);
    }
    bool unknownHeld(const QString& path)
    {
        const std::lock_guard hold(unknownLock);
        const auto at = unknownShown.constFind(path);
        return at != unknownShown.cend() && std::chrono::steady_clock::now() - *at <= kUnknownHeld;
    }

    Mounted(const MountRequest& request, std::stop_token stop)
        : cache(request.store ? std::make_unique<DownloadCache>(*request.store, request.cacheBytes, std::move(stop))
                              : nullptr),
          tree(request.setFolder, request.store ? *request.store : localStore(), request.store != nullptr,
               request.failed),
          layout(tree), stored(cache ? static_cast<StoredFiles&>(*cache) : localFiles()),
          files(stored, request.key, request.failed)
    {
    }
};

Mounted& mounted() { return *static_cast<Mounted*>(fuse_get_context()->private_data); }

QString pathOf(const char* path) { return QString::fromUtf8(path); }

void fillStat(const Mounted& m, const MountNode& node, qint64 size, struct stat* st)
{
    std::memset(st, 0, sizeof *st);
    st->st_uid = m.uid;
    st->st_gid = m.gid;
    st->st_mtim.tv_sec = st->st_atim.tv_sec = st->st_ctim.tv_sec = time_t(node.time);
    if (node.kind == MountNode::Folder) {
        st->st_mode = S_IFDIR | 0555;
        st->st_nlink = 2;
    } else {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        st->st_size = size;
        st->st_blocks = (size + 511) / 512;
    }
}

void* init(fuse_conn_info* connection, fuse_config* config)
{
    config->use_ino = 0;
    config->attr_timeout = mounted().cache ? kKeepUnknownSeconds : kKeepSeconds;
    config->entry_timeout = kKeepSeconds;
    config->negative_timeout = kKeepSeconds;
    config->kernel_cache = 1;
    // The attributes of a listing's files would mean inflating each of them to know its size.
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    return fuse_get_context()->private_data;
}

int getattr(const char* path, struct stat* st, fuse_file_info*)
{
    Mounted& m = mounted();
    const MountNode node = m.layout.resolve(pathOf(path));
    if (node.kind == MountNode::None)
        return node.why.ok() ? -ENOENT : -EIO;
    // A file that cannot be read is still shown; opening it tells why not. One whose size is
    // not known without a download shows none until it was opened.
    std::optional<qint64> size;
    if (node.kind == MountNode::File && !m.files.sizeAtHand(node.path, node.version, node.plain, size).ok())
        size = 0;
    if (node.kind == MountNode::File && !size)
        m.shownUnknown(node.path);
    fillStat(m, node, size.value_or(0), st);
    return 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info*, fuse_readdir_flags)
{
    Mounted& m = mounted();
    // Offsets 1 and 2 are "." and ".."; the folder's own entries follow.
    constexpr qint64 kOwn = 2;
    if (offset < 1 && fill(buffer, ".", nullptr, 1, fuse_fill_dir_flags(0)) != 0)
        return 0;
    if (offset < 2 && fill(buffer, "..", nullptr, 2, fuse_fill_dir_flags(0)) != 0)
        return 0;
    const bool listed = m.layout.list(pathOf(path), std::max<qint64>(offset - kOwn, 0),
                                      [&](const QString& name, const MountNode& node, qint64 next) {
                                          struct stat st {};
                                          st.st_mode = node.kind == MountNode::Folder ? S_IFDIR : S_IFREG;
                                          return fill(buffer, name.toUtf8().constData(), &st, off_t(next + kOwn),
                                                      fuse_fill_dir_flags(0)) == 0;
                                      });
    return listed ? 0 : -ENOENT;
}

int open(const char* path, fuse_file_info* info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    Mounted& m = mounted();
    const MountNode node = m.layout.resolve(pathOf(path));
    if (node.kind != MountNode::File)
        return node.kind == MountNode::Folder ? -EISDIR : -ENOENT;
    std::optional<qint64> size;
    if (!m.files.sizeAtHand(node.path, node.version, node.plain, size).ok())
        return -EIO;
    if (size && !m.unknownHeld(node.path)) {
        info->keep_cache = 1;
    } else if (size) {
        info->direct_io = 1;
    } else {
        // Still downloading: the first bytes tell a wrong key or a failed transfer now, and the
        // reads go past the size shown until the whole file is known.
        char first = 0;
        qint64 got = 0;
        if (!m.files.read(node.path, node.plain, 0, &first, 1, got).ok())
            return -EIO;
        info->direct_io = 1;
    }
    // An open file of a cache stays in it; a plain entry's download begins now.
    if (m.cache && node.plain)
        m.stored.open(node.path);
    if (std::shared_ptr<void> held = m.stored.hold(node.path))
        info->fh = reinterpret_cast<std::uintptr_t>(new std::shared_ptr<void>(std::move(held)));
    return 0;
}

int release(const char*, fuse_file_info* info)
{
    delete reinterpret_cast<std::shared_ptr<void>*>(info->fh);  // NOLINT(performance-no-int-to-ptr)
    return 0;
}

int read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*)
{
    Mounted& m = mounted();
    const MountNode node = m.layout.resolve(pathOf(path));
    if (node.kind != MountNode::File)
        return -ENOENT;
    qint64 got = 0;
    if (!m.files.read(node.path, node.plain, offset, buffer, qint64(size), got).ok())
        return -EIO;
    return int(got);
}

int refuse() { return -EROFS; }

int statfs(const char*, struct statvfs* st)
{
    std::memset(st, 0, sizeof *st);
    st->f_bsize = 4096;
    st->f_frsize = 4096;
    st->f_namemax = 255;
    st->f_flag = ST_RDONLY;
    return 0;
}

fuse_operations operations()
{
    fuse_operations ops{};
    ops.init = init;
    ops.getattr = getattr;
    ops.readdir = readdir;
    ops.open = open;
    ops.release = release;
    ops.read = read;
    ops.statfs = statfs;
    // Every change is refused, whatever the kernel lets through.
    ops.mknod = [](const char*, mode_t, dev_t) { return refuse(); };
    ops.mkdir = [](const char*, mode_t) { return refuse(); };
    ops.unlink = [](const char*) { return refuse(); };
    ops.rmdir = [](const char*) { return refuse(); };
    ops.symlink = [](const char*, const char*) { return refuse(); };
    ops.rename = [](const char*, const char*, unsigned int) { return refuse(); };
    ops.link = [](const char*, const char*) { return refuse(); };
    ops.chmod = [](const char*, mode_t, fuse_file_info*) { return refuse(); };
    ops.chown = [](const char*, uid_t, gid_t, fuse_file_info*) { return refuse(); };
    ops.truncate = [](const char*, off_t, fuse_file_info*) { return refuse(); };
    ops.write = [](const char*, const char*, size_t, off_t, fuse_file_info*) { return refuse(); };
    ops.create = [](const char*, mode_t, fuse_file_info*) { return refuse(); };
    ops.setxattr = [](const char*, const char*, const char*, size_t, int) { return refuse(); };
    ops.removexattr = [](const char*, const char*) { return refuse(); };
    ops.utimens = [](const char*, const timespec*, fuse_file_info*) { return refuse(); };
    return ops;
}

// What fusermount3 -u -z does: the mount is detached at once, and the serving loop ends
// when the kernel closes the connection.
int wakeSignal() { return SIGRTMIN + 5; }

// Lets the wake signal interrupt this thread's waits (a signal mask inherited from a thread
// that waits for signals may hold it back), with a handler that does nothing else.
pthread_t wakeableBySignal()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        return sigaction(wakeSignal(), &action, nullptr) == 0;
    }();
    (void)installed;
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, wakeSignal());
    pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
    return pthread_self();
}

void detach(const QString& mountPoint)
{
    const QByteArray path = platform::hostBytes(mountPoint);
    if (geteuid() == 0) {
        umount2(path.constData(), MNT_DETACH);
        return;
    }
    char program[] = "fusermount3";
    char unmount[] = "-u";
    char quiet[] = "-q";
    char lazy[] = "-z";
    char* argv[] = {program, unmount, quiet, lazy, const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) == 0)
        waitpid(child, nullptr, 0);
}

JobResult mountFailure(const QString& why, const QString& mountPoint)
{
    return JobResult::failure(ErrorKind::Refused, why, mountPoint);
}

}  // namespace

bool fuseAvailable(QString& missing)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        missing = QCoreApplication::translate(
            "Mount", "/dev/fuse fehlt: der Kern dieses Rechners bietet kein FUSE (Modul fuse laden)");
        return false;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty() && geteuid() != 0) {
        missing = QCoreApplication::translate("Mount", "fusermount3 fehlt: das Paket fuse3 installieren");
        return false;
    }
    return true;
}

JobResult serveMount(const MountRequest& request, std::stop_token stop)
{
    QString missing;
    if (!fuseAvailable(missing))
        return mountFailure(missing, request.mountPoint);
    Mounted state(request, stop);
    if (QString why; state.cache && !state.cache->ready(why))
        return mountFailure(why, request.mountPoint);
    const fuse_operations ops = operations();
    const QByteArray options = "ro,default_permissions,fsname=" + request.name.toUtf8().replace(',', '_') +
                               ",subtype=quorbin";
    QByteArray program = "quorbin-restore", dashO = "-o";
    QByteArray optionsCopy = options;
    char* argv[] = {program.data(), dashO.data(), optionsCopy.data(), nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse* f = fuse_new(&args, &ops, sizeof ops, &state);
    if (!f)
        return mountFailure(QCoreApplication::translate("Mount", "FUSE nimmt die Einstellungen nicht an"),
                            request.mountPoint);
    if (fuse_mount(f, platform::hostBytes(request.mountPoint).constData()) != 0) {
        fuse_destroy(f);
        return mountFailure(QCoreApplication::translate("Mount", "kann nicht eingehängt werden (Ordner leer und "
                                                                 "eigener? schon eingehängt?)"),
                            request.mountPoint);
    }
    if (request.background && fuse_daemonize(0) != 0) {
        fuse_unmount(f);
        fuse_destroy(f);
        return mountFailure(QCoreApplication::translate("Mount", "kann nicht in den Hintergrund gehen"),
                            request.mountPoint);
    }
    if (request.mounted)
        request.mounted();
    int status = 0;
    {
        fuse_session* session = fuse_get_session(f);
        const pthread_t serving = wakeableBySignal();
        const std::stop_callback onStop(stop, [&] {
            fuse_session_exit(session);
            // The loop waits for a worker to end, and the workers for the kernel's next
            // request; a mount that something still holds (a file open in it, a shell's
            // folder) sends none once detached, and the end would wait for the holder. The
            // signal breaks the loop's wait: it sees the end and stops its workers. On this
            // thread the loop has not begun and sees the end by itself.
            if (!pthread_equal(serving, pthread_self()))
                pthread_kill(serving, wakeSignal());
            detach(request.mountPoint);
        });
        fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_cfg_set_clone_fd(config, 0);
        fuse_loop_cfg_set_max_threads(config, 4);
        status = fuse_loop_mt(f, config);
        fuse_loop_cfg_destroy(config);
    }
    fuse_unmount(f);
    fuse_destroy(f);
    if (status != 0 && !stop.stop_requested())
        return mountFailure(platform::systemReason(status < 0 ? -status : status), request.mountPoint);
    return JobResult::success();
}

}  // namespace quorbin::mount
