#include "mount/fusemount.h"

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
#include <cstring>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorbin::mount {
namespace {

// Versions do not change while the store is mounted: the kernel may keep what it learnt.
constexpr double kKeepSeconds = 3600;

struct Mounted {
    StoreTree tree;
    MountLayout layout;
    ExpandedFiles files;
    uid_t uid = getuid();
    gid_t gid = getgid();

    Mounted(const MountRequest& request) : tree(request.setFolder), layout(tree), files(request.key, request.failed) {}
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
    config->attr_timeout = kKeepSeconds;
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
    qint64 size = 0;
    // A file that cannot be read is still shown; opening it tells why not.
    if (node.kind == MountNode::File && !m.files.size(node.path, node.version, node.plain, size).ok())
        size = 0;
    fillStat(m, node, size, st);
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
    qint64 size = 0;
    if (!m.files.size(node.path, node.version, node.plain, size).ok())
        return -EIO;
    info->keep_cache = 1;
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
    Mounted state(request);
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
        const std::stop_callback onStop(stop, [&] {
            fuse_session_exit(session);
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
