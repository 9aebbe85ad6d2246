/*
 * Starts and stops the FTP servers the download benchmarks talk to, and writes a backup set that
 * points at one of them. FtpServerProcess runs the tests' Python server and reads its port from
 * the server's first output line. VsftpdProcess first locates a vsftpd binary with findVsftpd,
 * which may download and unpack a package. It then writes a configuration for a free loopback port
 * and polls with curl until an anonymous listing succeeds. Fatal setup problems go through stop(),
 * which ends the whole benchmark with exit code 1.
 */
#include "support/benchftp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorbin::bench {

void stop(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

// Truncates any existing file; a failed open or a short write ends the benchmark instead of
// returning.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        stop("cannot write " + path);
}

FtpServerProcess::FtpServerProcess(const QString& root, const QString& certificate, int bytesPerSecond)
{
    QStringList arguments{QStringLiteral(QUORBIN_SOURCE_DIR "/tests/fixtures/ftpserver.py"), "--root", root,
                          "--user", kFtpUser, "--password", kFtpPassword};
    // An empty certificate means plain FTP, and a rate of zero or less means no throttling.
    if (!certificate.isEmpty())
        arguments << "--cert" << certificate;
    if (bytesPerSecond > 0)
        arguments << "--slow" << QString::number(bytesPerSecond);
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The server is waited for up to 15 s to print its first line. The wait ends early, with its
    // stderr, if the server exits before that.
    const QDeadlineTimer deadline(15000);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            stop("the FTP server did not start: " + QString::fromLocal8Bit(process_.readAllStandardError()));
        process_.waitForReadyRead(100);
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("LISTENING "))
        stop("unexpected start line of the FTP server: " + QString::fromLatin1(line));
    // The 10 skipped bytes are "LISTENING ", so "LISTENING 2121" gives port 2121.
    port_ = line.mid(10).toInt();
}

FtpServerProcess::~FtpServerProcess()
{
    // The child's stdin is closed first and it gets 3 s to exit by itself; only then is it killed,
    // with another 3 s to reap it.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

namespace {

struct Program {
    QString path;
    QString libraries;  // LD_LIBRARY_PATH for a program unpacked beside the system
};

// Runs a helper to its end; false, with what it said, when it fails.
bool runHelper(const QString& program, const QStringList& arguments, const QString& folder, QString& why)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merged channels let readAll below return stdout and stderr together for the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 300 s, since apt-get download may be slow. A crash, a timeout or a nonzero exit
    // code all count as failure.
    if (process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    why = program + ' ' + arguments.join(' ') + ": " +
          (process.error() == QProcess::FailedToStart ? QStringLiteral("cannot be started")
                                                      : QString::fromLocal8Bit(process.readAll()).trimmed());
    return false;
}

// Returns nothing unless root/usr/sbin/vsftpd is executable. The library path lists every
// multiarch folder such as root/usr/lib/x86_64-linux-gnu, joined with ':'. It is empty when there
// are none.
std::optional<Program> unpackedIn(const QString& root)
{
    const QString binary = root + "/usr/sbin/vsftpd";
    if (!QFileInfo(binary).isExecutable())
        return std::nullopt;
    QStringList folders;
    for (const char* lib : {"/usr/lib/", "/lib/"}) {
        for (const QString& arch : QDir(root + lib).entryList({"*-linux-gnu"}, QDir::Dirs))
            folders << root + lib + arch;
    }
    return Program{binary, folders.join(':')};
}

// vsftpd's package conflicts with other FTP servers, so it is unpacked rather than installed,
// as scripts/interop.sh does; the libraries it needs beyond a desktop come along.
std::optional<Program> findVsftpd(QString& why)
{
    // The lookup order is an installed binary, which needs no extra libraries, then the unpacked
    // interop tree, then this benchmark's cache, and only then a fresh download.
    const QString system = QStandardPaths::findExecutable("vsftpd", {"/usr/sbin", "/usr/local/sbin"});
    if (!system.isEmpty())
        return Program{system, QString()};
    if (auto interop = unpackedIn(QStringLiteral(QUORBIN_SOURCE_DIR "/build-interop/servers/root")))
        return interop;
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/quorbin-bench/vsftpd";
    if (auto cached = unpackedIn(cache + "/root"))
        return cached;
    std::printf("unpacking vsftpd from Debian's package into %s…\n", qPrintable(cache));
    const QString debs = cache + "/debs";
    // The cache is wiped first, so that a partial earlier unpack leaves nothing behind.
    QDir(cache).removeRecursively();
    QDir().mkpath(debs);
    // apt-get download writes as its own unprivileged user
    QFile::setPermissions(debs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                    QFile::ExeOther);
    if (!runHelper("apt-get", {"download", "-qq", "vsftpd", "libwrap0"}, debs, why))
        return std::nullopt;
    for (const QString& deb : QDir(debs).entryList({"*.deb"}, QDir::Files)) {
        // Each .deb name is relative; that works because runHelper runs in the debs folder. All
        // packages are extracted into the same root.
        if (!runHelper("dpkg-deb", {"-x", deb, cache + "/root"}, debs, why))
            return std::nullopt;
    }
    if (auto unpacked = unpackedIn(cache + "/root"))
        return unpacked;
    why = "no usr/sbin/vsftpd in the package";
    return std::nullopt;
}

// A port nobody listens on now, for a server that cannot tell the one it took.
int freePort()
{
    // Binding to port 0 on loopback lets the kernel choose; getsockname reads back its choice. The
    // socket is closed again before the port is returned. The result is 0 when bind or getsockname
    // fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// The account anonymous sessions run as: vsftpd goes to its home folder before the anonymous
// root, so one whose home exists.
QString anonymousAccount()
{
    // The names are tried in this order, and the first whose home folder exists is used. "nobody"
    // is returned even when none qualifies.
    for (const char* name : {"ftp", "daemon", "nobody"}) {
        if (const passwd* account = getpwnam(name); account && QFileInfo(account->pw_dir).isDir())
            return QString::fromLatin1(name);
    }
    return QStringLiteral("nobody");
}

}  // namespace

VsftpdProcess::VsftpdProcess(const QString& root, const QString& workDir)
{
    // When no binary is found, findVsftpd has already filled whyNot_. port_ stays 0, so running()
    // is false.
    const std::optional<Program> program = findVsftpd(whyNot_);
    if (!program)
        return;
    const int port = freePort();
    // The empty folder is handed to vsftpd as secure_chroot_dir.
    QDir().mkpath(workDir + "/empty");
    QStringList lines{"listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1", "listen_port=" + QString::number(port),
                      "background=NO", "anonymous_enable=YES", "no_anon_password=YES", "anon_root=" + root,
                      "local_enable=NO", "write_enable=NO", "secure_chroot_dir=" + workDir + "/empty",
                      "seccomp_sandbox=NO", "max_clients=0", "max_per_ip=0"};
    // Without root there is no chroot and no change of user: the session runs as this one.
    if (geteuid() == 0)
        lines << "ftp_username=" + anonymousAccount();
    else
        lines << "run_as_launching_user=YES" << "ftp_username=" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const QString configuration = workDir + "/vsftpd.conf";
    writeText(configuration, (lines.join('\n') + '\n').toUtf8());

    // LD_LIBRARY_PATH is set only for an unpacked binary; an installed one runs with the inherited
    // environment unchanged.
    if (!program->libraries.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_LIBRARY_PATH", program->libraries);
        process_.setProcessEnvironment(environment);
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program->path, {configuration});
    // Serving once an anonymous listing of the root comes back.
    const QString curl = QStandardPaths::findExecutable("curl");
    const QDeadlineTimer deadline(10000);
    QString probe;
    // A curl listing is tried every 100 ms, each try capped at 3 s, until one succeeds, 10 s pass
    // or vsftpd exits. Only success sets port_.
    while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        if (runHelper(curl, {"-sS", "--max-time", "3", "--user", kAnonymousUser + ':' + kAnonymousPassword,
                             QStringLiteral("ftp://127.0.0.1:%1/").arg(port)},
                      workDir, probe)) {
            port_ = port;
            return;
        }
        QThread::msleep(100);
    }
    // The message combines vsftpd's merged output with the last curl error.
    whyNot_ = program->path + " does not serve: " + QString::fromLocal8Bit(process_.readAll()).trimmed() + ' ' + probe;
}

VsftpdProcess::~VsftpdProcess()
{
    // A server that never started or has already exited needs no cleanup.
    if (process_.state() == QProcess::NotRunning)
        return;
    // SIGTERM comes first, then SIGKILL if vsftpd is still running after 3 s.
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void writeFtpSet(const QString& path, int port, const QString& key, const QString& target, const QString& user,
                 const QString& password)
{
    QStringList lines;
    // The [Ziel] section is written only when a target is given; otherwise the set starts with
    // [FTP].
    if (!target.isEmpty())
        lines << "[Ziel]" << "Ziel=" + target;
    lines << "[FTP]" << "ftp=1" << "ftphost=127.0.0.1" << "PORT=" + QString::number(port) << "ftpusername=" + user
          << "ftppassw=" + password << "Passive=1" << "Basis=private/" << "verzeichnis=DS"
          << QStringLiteral("[SCHLÜSSEL]") << QStringLiteral("SCHLÜSSEL=") + key;
    // Lines end in CR LF, including the last, and the text is encoded as Latin-1.
    writeText(path, (lines.join("\r\n") + "\r\n").toLatin1());
}

}  // namespace quorbin::bench
