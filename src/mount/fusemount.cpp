#include "mount/fusemount.h"

#include "mount/downloadcache.h"
#include "mount/expandedfiles.h"
#include "mount/inodes.h"
#include "mount/mountlayout.h"
#include "mount/storetree.h"
#include "platform/files.h"
#include "platform/hostnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#define FUSE_USE_VERSION 314
#include <fuse3/fuse_lowlevel.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

// A listed folder the kernel has not looked up yet has no number: it gets one when it does.
constexpr ino_t kUnknownIno = 0xffffffff;

struct Mounted {
    std::unique_ptr<DownloadCache> cache;  // for a store elsewhere
    StoreTree tree;
    MountLayout layout;
    StoredFiles& stored;
    ExpandedFiles files;
    Inodes inodes;
    bool foldersOpenedByKernel = false;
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

Mounted& mounted(fuse_req_t request) { return *static_cast<Mounted*>(fuse_req_userdata(request)); }

// What a file opened holds while it is open: the version it shows, found once rather than for
// every read, and the stored file kept in the cache.
struct OpenFile {
    QString path;
    bool plain = false;
    std::shared_ptr<void> held;
};

void fillStat(const Mounted& m, const MountNode& node, fuse_ino_t ino, qint64 size, struct stat* st)
{
    std::memset(st, 0, sizeof *st);
    st->st_ino = ino;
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

// The node a number names, with the reply's error where there is none.
MountNode nodeOf(Mounted& m, fuse_ino_t ino, int& error)
{
    MountNode node;
    if (const std::optional<Inodes::FileAt> file = Inodes::fileOf(ino)) {
        QString name;
        if (const std::optional<QString> folder = m.inodes.pathOf(file->folder))
            node = m.layout.entryAt(*folder, file->position, name);
        if (node.kind != MountNode::File || Inodes::check(name) != file->check)
            node = MountNode{};  // the store changed below it
    } else if (const std::optional<QString> path = m.inodes.pathOf(ino)) {
        node = m.layout.resolve(*path);
    }
    error = node.kind != MountNode::None ? 0 : node.why.ok() ? ENOENT : EIO;
    return node;
}

// A file that cannot be read is still shown, with its stored size (at least one byte): a
// program that copies it opens it, and opening tells why it cannot, where an empty file would be
// copied as empty without a word. One whose size is not known without a download shows none
// until it was opened.
void statOf(Mounted& m, const MountNode& node, fuse_ino_t ino, struct stat* st)
{
    std::optional<qint64> size;
    if (node.kind == MountNode::File && !m.files.sizeAtHand(node.path, node.version, node.plain, size).ok())
        size = std::max<qint64>(node.version.storedSize, 1);
    if (node.kind == MountNode::File && !size)
        m.shownUnknown(node.path);
    fillStat(m, node, ino, size.value_or(0), st);
    if (node.kind == MountNode::File)
        st->st_mtim.tv_sec = st->st_atim.tv_sec = st->st_ctim.tv_sec = time_t(m.layout.timeOf(node));
}

double attrTimeout(const Mounted& m) { return m.cache ? kKeepUnknownSeconds : kKeepSeconds; }

void init(void* state, fuse_conn_info* connection)
{
    // The attributes of a listing's files would mean inflating each of them to know its size.
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    // A kernel that opens folders by itself keeps their listings and sends neither an open nor
    // a release for them: a walk over a tree read before makes no request at all.
    if ((connection->capable & FUSE_CAP_NO_OPENDIR_SUPPORT) != 0) {
        connection->want |= FUSE_CAP_NO_OPENDIR_SUPPORT;
        static_cast<Mounted*>(state)->foldersOpenedByKernel = true;
    }
}

void lookup(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    Mounted& m = mounted(request);
    const std::optional<QString> folder = m.inodes.pathOf(parent);
    if (!folder) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    const QString shown = QString::fromUtf8(name);
    const MountNode node = m.layout.resolve(*folder + (folder->endsWith(u'/') ? "" : "/") + shown);
    fuse_entry_param entry{};
    entry.entry_timeout = kKeepSeconds;  // an unknown name too: versions do not change
    if (node.kind == MountNode::None) {
        if (!node.why.ok())
            fuse_reply_err(request, EIO);
        else
            fuse_reply_entry(request, &entry);
        return;
    }
    if (node.kind == MountNode::Folder) {
        entry.ino = m.inodes.folder(parent, shown);
    } else if (const std::optional<Inodes::Ino> ino = Inodes::file(parent, node.position, shown)) {
        entry.ino = *ino;
    } else {
        fuse_reply_err(request, EOVERFLOW);
        return;
    }
    statOf(m, node, entry.ino, &entry.attr);
    entry.attr_timeout = attrTimeout(m);
    if (fuse_reply_entry(request, &entry) != 0 && node.kind == MountNode::Folder)
        m.inodes.forget(entry.ino, 1);  // the kernel did not take it
}

void forget(fuse_req_t request, fuse_ino_t ino, uint64_t lookups)
{
    mounted(request).inodes.forget(ino, lookups);
    fuse_reply_none(request);
}

void forgetMany(fuse_req_t request, size_t count, fuse_forget_data* forgets)
{
    Mounted& m = mounted(request);
    for (size_t i = 0; i < count; ++i)
        m.inodes.forget(forgets[i].ino, forgets[i].nlookup);
    fuse_reply_none(request);
}

void getattr(fuse_req_t request, fuse_ino_t ino, fuse_file_info*)
{
    Mounted& m = mounted(request);
    int error = 0;
    const MountNode node = nodeOf(m, ino, error);
    if (error != 0) {
        fuse_reply_err(request, error);
        return;
    }
    struct stat st {};
    statOf(m, node, ino, &st);
    fuse_reply_attr(request, &st, attrTimeout(m));
}

void opendir(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    Mounted& m = mounted(request);
    if (m.foldersOpenedByKernel) {
        fuse_reply_err(request, ENOSYS);  // so it does, and keeps the listing
        return;
    }
    if (!m.inodes.pathOf(ino)) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    // A folder's listing does not change while mounted: the kernel keeps it once read.
    info->cache_readdir = 1;
    info->keep_cache = 1;
    fuse_reply_open(request, info);
}

void readdir(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info*)
{
    Mounted& m = mounted(request);
    const std::optional<QString> path = m.inodes.pathOf(ino);
    if (!path) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    std::vector<char> buffer(size);
    size_t used = 0;
    const auto add = [&](const QByteArray& name, mode_t mode, off_t next, fuse_ino_t number) {
        struct stat st {};
        st.st_ino = number;
        st.st_mode = mode;
        const size_t needed =
            fuse_add_direntry(request, buffer.data() + used, size - used, name.constData(), &st, next);
        if (needed > size - used)
            return false;
        used += needed;
        return true;
    };
    // Offsets 1 and 2 are "." and ".."; the folder's own entries follow.
    constexpr qint64 kOwn = 2;
    bool listed = true;
    // The numbers stat gives, where they are known, so that find -inum and ls -i agree.
    const auto numberOf = [&](const QString& name, const MountNode& node) {
        const std::optional<Inodes::Ino> number = node.kind == MountNode::Folder
                                                      ? m.inodes.known(ino, name)
                                                      : Inodes::file(ino, node.position, name);
        return number.value_or(kUnknownIno);
    };
    if ((offset >= 1 || add(".", S_IFDIR, 1, ino)) && (offset >= 2 || add("..", S_IFDIR, 2, kUnknownIno)))
        listed = m.layout.list(*path, std::max<qint64>(offset - kOwn, 0),
                               [&](const QString& name, const MountNode& node, qint64 next) {
                                   return add(name.toUtf8(), node.kind == MountNode::Folder ? S_IFDIR : S_IFREG,
                                              off_t(next + kOwn), numberOf(name, node));
                               });
    if (!listed)
        fuse_reply_err(request, ENOENT);
    else
        fuse_reply_buf(request, buffer.data(), used);
}

void open(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY) {
        fuse_reply_err(request, EROFS);
        return;
    }
    Mounted& m = mounted(request);
    int error = 0;
    const MountNode node = nodeOf(m, ino, error);
    if (error != 0 || node.kind != MountNode::File) {
        fuse_reply_err(request, error != 0 ? error : EISDIR);
        return;
    }
    std::optional<qint64> size;
    if (!m.files.sizeAtHand(node.path, node.version, node.plain, size).ok()) {
        fuse_reply_err(request, EIO);
        return;
    }
    if (size && !m.unknownHeld(node.path)) {
        info->keep_cache = 1;
    } else if (size) {
        info->direct_io = 1;
    } else {
        // Still downloading: the first bytes tell a wrong key or a failed transfer now, and the
        // reads go past the size shown until the whole file is known.
        char first = 0;
        qint64 got = 0;
        if (!m.files.read(node.path, node.plain, 0, &first, 1, got).ok()) {
            fuse_reply_err(request, EIO);
            return;
        }
        info->direct_io = 1;
    }
    // An open file of a cache stays in it; a plain entry's download begins now.
    if (m.cache && node.plain)
        m.stored.open(node.path);
    auto* file = new OpenFile{node.path, node.plain, m.stored.hold(node.path)};
    info->fh = reinterpret_cast<std::uintptr_t>(file);
    if (fuse_reply_open(request, info) != 0)
        delete file;  // interrupted: no release follows
}

OpenFile& openFile(const fuse_file_info* info)
{
    return *reinterpret_cast<OpenFile*>(info->fh);  // NOLINT(performance-no-int-to-ptr)
}

void release(fuse_req_t request, fuse_ino_t, fuse_file_info* info)
{
    delete &openFile(info);
    fuse_reply_err(request, 0);
}

void read(fuse_req_t request, fuse_ino_t, size_t size, off_t offset, fuse_file_info* info)
{
    const OpenFile& file = openFile(info);
    thread_local std::vector<char> buffer;
    buffer.resize(std::max(buffer.size(), size));
    qint64 got = 0;
    if (!mounted(request).files.read(file.path, file.plain, offset, buffer.data(), qint64(size), got).ok())
        fuse_reply_err(request, EIO);
    else
        fuse_reply_buf(request, buffer.data(), size_t(got));
}

void statfs(fuse_req_t request, fuse_ino_t)
{
    struct statvfs st {};
    st.f_bsize = 4096;
    st.f_frsize = 4096;
    st.f_namemax = 255;
    st.f_flag = ST_RDONLY;
    fuse_reply_statfs(request, &st);
}

void refuse(fuse_req_t request) { fuse_reply_err(request, EROFS); }

fuse_lowlevel_ops operations()
{
    fuse_lowlevel_ops ops{};
    ops.init = init;
    ops.lookup = lookup;
    ops.forget = forget;
    ops.forget_multi = forgetMany;
    ops.getattr = getattr;
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.open = open;
    ops.release = release;
    ops.read = read;
    ops.statfs = statfs;
    // Every change is refused, whatever the kernel lets through.
    ops.setattr = [](fuse_req_t r, fuse_ino_t, struct stat*, int, fuse_file_info*) { refuse(r); };
    ops.mknod = [](fuse_req_t r, fuse_ino_t, const char*, mode_t, dev_t) { refuse(r); };
    ops.mkdir = [](fuse_req_t r, fuse_ino_t, const char*, mode_t) { refuse(r); };
    ops.unlink = [](fuse_req_t r, fuse_ino_t, const char*) { refuse(r); };
    ops.rmdir = [](fuse_req_t r, fuse_ino_t, const char*) { refuse(r); };
    ops.symlink = [](fuse_req_t r, const char*, fuse_ino_t, const char*) { refuse(r); };
    ops.rename = [](fuse_req_t r, fuse_ino_t, const char*, fuse_ino_t, const char*, unsigned int) { refuse(r); };
    ops.link = [](fuse_req_t r, fuse_ino_t, fuse_ino_t, const char*) { refuse(r); };
    ops.write = [](fuse_req_t r, fuse_ino_t, const char*, size_t, off_t, fuse_file_info*) { refuse(r); };
    ops.create = [](fuse_req_t r, fuse_ino_t, const char*, mode_t, fuse_file_info*) { refuse(r); };
    ops.setxattr = [](fuse_req_t r, fuse_ino_t, const char*, const char*, size_t, int) { refuse(r); };
    ops.removexattr = [](fuse_req_t r, fuse_ino_t, const char*) { refuse(r); };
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

bool detach(const QString& mountPoint)
{
    const QByteArray path = platform::hostBytes(mountPoint);
    if (geteuid() == 0)
        return umount2(path.constData(), MNT_DETACH) == 0;
    char program[] = "fusermount3";
    char unmount[] = "-u";
    char quiet[] = "-q";
    char lazy[] = "-z";
    char* argv[] = {program, unmount, quiet, lazy, const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, program, nullptr, nullptr, argv, environ) == 0 && waitpid(child, &status, 0) == child &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Once detached while something still held the mount, the connection lives on until the holder
// lets go, and libfuse would unmount a folder no longer mounted and print that it failed. It
// leaves a connection alone that reports an error: the pipe's end whose reader is gone does.
void seeDetached(fuse_session* session)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    ::close(ends[0]);
    ::dup3(ends[1], fuse_session_fd(session), O_CLOEXEC);
    ::close(ends[1]);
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
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        missing = QCoreApplication::translate(
            "Mount", "/dev/fuse ist für diesen Benutzer nicht zugänglich (seine Rechte erlauben es nur anderen)");
        return false;
    }
    return true;
}

bool isDeadMount(const QString& mountPoint)
{
    struct stat st {};
    return ::stat(platform::hostBytes(mountPoint).constData(), &st) != 0 && errno == ENOTCONN;
}

bool clearDeadMount(const QString& mountPoint) { return isDeadMount(mountPoint) && detach(mountPoint); }

JobResult serveMount(const MountRequest& request, std::stop_token stop)
{
    QString missing;
    if (!fuseAvailable(missing))
        return mountFailure(missing, request.mountPoint);
    if (isDeadMount(request.mountPoint))
        return mountFailure(
            QCoreApplication::translate("Mount", "hier hängt noch ein beendeter Mount (fusermount3 -u ORDNER löst ihn)"),
            request.mountPoint);
    // FUSE would cover what the folder holds, or a mount already there.
    if (!QDir(request.mountPoint).isEmpty())
        return mountFailure(QCoreApplication::translate("Mount", "der Ordner ist nicht leer (oder schon eingehängt)"),
                            request.mountPoint);
    Mounted state(request, stop);
    if (QString why; state.cache && !state.cache->ready(why))
        return mountFailure(why, request.mountPoint);
    const fuse_lowlevel_ops ops = operations();
    const QByteArray options = "ro,default_permissions,fsname=" + request.name.toUtf8().replace(',', '_') +
                               ",subtype=quorbin";
    QByteArray program = "quorbin-restore", dashO = "-o";
    QByteArray optionsCopy = options;
    char* argv[] = {program.data(), dashO.data(), optionsCopy.data(), nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse_session* session = fuse_session_new(&args, &ops, sizeof ops, &state);
    if (!session)
        return mountFailure(QCoreApplication::translate("Mount", "FUSE nimmt die Einstellungen nicht an"),
                            request.mountPoint);
    if (fuse_session_mount(session, platform::hostBytes(request.mountPoint).constData()) != 0) {
        fuse_session_destroy(session);
        return mountFailure(QCoreApplication::translate("Mount", "kann nicht eingehängt werden (Ordner leer und "
                                                                 "eigener? schon eingehängt?)"),
                            request.mountPoint);
    }
    if (request.background && fuse_daemonize(0) != 0) {
        fuse_session_unmount(session);
        fuse_session_destroy(session);
        return mountFailure(QCoreApplication::translate("Mount", "kann nicht in den Hintergrund gehen"),
                            request.mountPoint);
    }
    if (request.mounted)
        request.mounted();
    int status = 0;
    std::atomic<bool> detached = false;
    {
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
            detached = detach(request.mountPoint);
        });
        fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_cfg_set_clone_fd(config, 0);
        fuse_loop_cfg_set_max_threads(config, 4);
        status = fuse_session_loop_mt(session, config);
        fuse_loop_cfg_destroy(config);
    }
    if (detached)
        seeDetached(session);
    fuse_session_unmount(session);
    fuse_session_destroy(session);
    if (status != 0 && !stop.stop_requested())
        return mountFailure(platform::systemReason(status < 0 ? -status : status), request.mountPoint);
    return JobResult::success();
}

}  // namespace quorbin::mount
