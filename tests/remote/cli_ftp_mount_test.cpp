// quorbin-restore ftp … mount: the mirror as a read-only folder, through a real FUSE mount
// against the real test server.
#include "remote/ftptestbase.h"

#include "engine/keycipher.h"
#include "fixtures/mountinfo.h"
#include "fixtures/mountprocess.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorbin::test {
namespace {

// Mounts an FTP mirror set read-only through FUSE with the command-line tool, and checks what the
// mount shows and serves. Each test writes stored files into the served folder and calls serve to
// start the test server and write the set. It then starts a MountProcess on folder_ and waits for
// mount.up() before touching any path inside it. Files are read with raw open and read calls
// through readWhole. The server's command log and the mount-* cache folders in the temporary
// directory show what was fetched and what was kept. Tests that loop over servers or endings
// restart the server and build a fresh mount in each pass.
QDateTime at(int day, int hour = 10) { return QDateTime(QDate(2018, 4, day), QTime(hour, 0, 2)); }

// A file's bytes read to its end (the size shown may not be known yet), or the errno that
// stopped the open or a read.
struct Read {
    // The bytes read before the end or an error; if a read fails, this still holds everything that
    // came before it.
    QByteArray bytes;
    // 0 when the open and every read succeeded, else the errno of the call that failed.
    int error = 0;
};

// Keeps reading until read returns 0 instead of trusting the size that stat reports, because the
// mount may report size 0 for a file it has not yet fetched.
Read readWhole(const QString& path)
{
    Read r;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    // 64 KiB per call; the loop makes as many calls as the file needs.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A negative count saves errno, and the check below then ends the loop, so a failed read
        // leaves error set and bytes holding what came before it.
        if (n < 0)
            r.error = errno;
        if (n <= 0)
            break;
        r.bytes.append(buffer, n);
    }
    ::close(fd);
    return r;
}

// The mirror's store is the served folder below the base path; the set's key is "k".
class FtpMountTest : public FtpTest {
protected:
    // A fatal failure here keeps the test body from running, so a machine without FUSE reports a
    // failure rather than passing.
    void SetUp() override
    {
        FtpTest::SetUp();
        if (!QFileInfo::exists("/dev/fuse"))
            FAIL() << "/dev/fuse is missing: the mount cannot be tested";
        // The mount point lives in the test's host folder and is created empty before each test.
        folder_ = host("mnt");
        QDir().mkpath(folder_);
    }

    // The host folder the server serves as private, in the Windows form that the store writers
    // take.
    QString store() const { return platform::toWindowsPath(host("ftp/private")); }
    // The mirrored Docs folder of drive C in Set1; the cases below expect to find it at
    // newest/C/Docs in the mount.
    QString docs() const { return store() + "\\Set1\\C$\\Docs"; }
    QString in(const QString& relative) const { return folder_ + '/' + relative; }

    // Starts the server before writing the set, and writes the set with key k, so every stored
    // file written with key k can be decrypted; basis is the base path written into the set.
    void serve(FtpServerKind kind, FtpServerOptions options = {}, const QString& basis = "private/")
    {
        startServer(kind, options);
        writeMirrorSet(store(), basis, "k", false);
    }

    // The options follow mount; the mount folder is not among them, because MountProcess is given
    // folder_ separately.
    QStringList mountArguments(const QStringList& options = {}) const
    {
        return QStringList{"ftp", "--set", "C:\\Sets\\ftp.set", "mount"} + options;
    }

    // The cache folders in the private temporary directory, and the sizes of their files.
    QStringList cacheFolders() const
    {
        // Matches only folders named mount-*, hidden ones included; a test that has ended its
        // mount expects none to remain.
        return QDir(tempHostDirectory()).entryList({"mount-*"}, QDir::Dirs | QDir::Hidden);
    }
    // The sizes of the files in every cache folder, sorted so that comparing them with a list does
    // not depend on directory order.
    QList<qint64> cachedSizes() const
    {
        QList<qint64> sizes;
        for (const QString& name : cacheFolders())
            for (const QFileInfo& file : QDir(tempHostDirectory() + '/' + name).entryInfoList(QDir::Files))
                sizes << file.size();
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    // Counts the commands in the server's log that contain RETR followed by a space, that is, the
    // downloads that were started.
    int retrievals() { return int(server().commands().filter("RETR ").size()); }

    QString folder_;
};

TEST_F(FtpMountTest, TheThreeViewsShowTheMirrorsVersionsWithTheirBytes)
{
    // a.txt has versions from the 10th and the 12th: newest shows the second, while
    // by-date/2018-04-11 still shows the first.
    writeStoredFile(docs() + "\\a.txt.00001.nxz", "eins", "k", at(10));
    writeStoredFile(docs() + "\\a.txt.00002.nxz", mixedContent(300000, 2), "k", at(12));
    // The stored name has ¯ where the mount shows a space, as the cases below expect.
    writeStoredFile(docs() + QString::fromUtf16(u"\\Brief¯an¯Bank äöü.docx.00001.nxz"), "brief", "k", at(11));
    writeStoredFile(docs() + "\\Sub\\Plan.TXT.00002.nxz", "zwei", "k", at(13));
    // Two versions of one day, which a LIST line of an older file cannot order by itself.
    writeStoredFile(docs() + "\\d.txt.00001.nxz", "frueh", "k", at(13, 9));
    writeStoredFile(docs() + "\\d.txt.00002.nxz", "spaet", "k", at(13, 15));
    // A file stored without the version suffix is shown as it is, with the time set on the server.
    putRemote("private/Set1/C$/Docs/liesmich.txt", "so wie es ist");
    setRemoteTime("private/Set1/C$/Docs/liesmich.txt", at(9));

    // Every server variant must give the same views. The home-folder variant takes a base path
    // without a trailing slash.
    const struct {
        const char* what;
        FtpServerKind kind;
        FtpServerOptions options;
        QString basis;
    } servers[] = {
        {"MLSD", FtpServerKind::Plain, {}, "private/"},
        {"MLSD, the server's clock two hours ahead", FtpServerKind::Plain, {.clockOffsetSeconds = 7200}, "private/"},
        // LIST gives the day only for files this old: the time to the second is asked for
        // where a file is looked at, and a version's entry is named by it.
        {"LIST, Latin-1 names, login folder /home/anna", FtpServerKind::NoMlsd, {.home = "/home/anna"}, "private"},
        {"LIST, UTF-8 names", FtpServerKind::NoMlsdUtf8Names, {}, "private/"},
    };
    struct Case {
        const char* path;
        QByteArray content;  // empty: the path is not there
        QDateTime time;
    };
    // at() sets the seconds to 2, so version 00001 of a.txt, from 10:00:02 on the 10th, is named
    // 2018-04-10 10.00.02 a.txt under versions. Brief is first stored on the 11th, so
    // by-date/2018-04-10 lacks it. Sub holds only a file from the 13th, so it is absent on the
    // 12th.
    const Case cases[] = {
        {"newest/C/Docs/a.txt", mixedContent(300000, 2), at(12)},
        {"by-date/2018-04-11/C/Docs/a.txt", "eins", at(10)},
        {"versions/C/Docs/a.txt/2018-04-10 10.00.02 a.txt", "eins", at(10)},
        {"newest/C/Docs/Brief an Bank äöü.docx", "brief", at(11)},
        {"by-date/2018-04-10/C/Docs/Brief an Bank äöü.docx", {}, {}},
        {"newest/C/Docs/liesmich.txt", "so wie es ist", at(9)},
        {"newest/C/Docs/Sub/Plan.TXT", "zwei", at(13)},
        {"by-date/2018-04-12/C/Docs/Sub", {}, {}},
        {"newest/C/Docs/d.txt", "spaet", at(13, 15)},
    };
    // serve restarts the server for each variant, and the MountProcess lives only for one pass, so
    // each variant gets its own mount.
    for (const auto& s : servers) {
        SCOPED_TRACE(s.what);
        serve(s.kind, s.options, s.basis);
        MountProcess mount(mountArguments(), folder_);
        ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());

        // Looking at a folder lists it; no file is fetched for it.
        EXPECT_EQ(QDir(in("newest/C/Docs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"a.txt", "Brief an Bank äöü.docx", "d.txt", "liesmich.txt", "Sub"}));
        EXPECT_EQ(QFileInfo(in("newest/C/Docs/a.txt")).size(), 0) << "no size before the download";
        // Neither the listing nor the stat above may start a download.
        EXPECT_EQ(retrievals(), 0);
        // One date folder for each day that has a stored version or a remote file: the 9th through
        // the 13th.
        EXPECT_EQ(QDir(in("by-date")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"2018-04-09", "2018-04-10", "2018-04-11", "2018-04-12", "2018-04-13"}));

        for (const Case& c : cases) {
            const QString path = in(QString::fromUtf8(c.path));
            // An empty content marks a path that must not exist.
            if (c.content.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(path)) << c.path;
                continue;
            }
            const Read r = readWhole(path);
            EXPECT_EQ(r.error, 0) << c.path;
            EXPECT_EQ(r.bytes, c.content) << c.path;
            // The kernel still holds the size 0 it was shown: the bytes must not end there.
            EXPECT_EQ(readWhole(path).bytes, c.content) << c.path << ", again at once";
            // The modification time comes from the version's stored time, or from the remote time
            // for liesmich.txt; d.txt shows 15:00:02, the time of its later version.
            EXPECT_EQ(QFileInfo(path).lastModified(), c.time) << c.path;
        }
        // Once fetched, a file shows its size, and is not fetched again.
        const int fetched = retrievals();
        // Pauses just over a second before asking for the size again; the check below expects the
        // downloaded size to show by then.
        QThread::msleep(1100);
        EXPECT_EQ(QFileInfo(in("newest/C/Docs/a.txt")).size(), 300000);
        EXPECT_EQ(readWhole(in("newest/C/Docs/a.txt")).bytes, mixedContent(300000, 2));
        // Reading the file again is served from the cache, so the RETR count stays where it was.
        EXPECT_EQ(retrievals(), fetched);
    }
}

TEST_F(FtpMountTest, AFileThatCannotBeFetchedOrReadFailsWithAnIoErrorAndOneLineNamingItsCause)
{
    writeStoredFile(docs() + "\\gut.txt.00001.nxz", "gut", "k", at(10));
    // One bit of the container's middle byte is flipped before the cipher step. That step uses the
    // set's key k, unlike fremd.txt, so the expected cause is damage rather than a wrong key.
    QByteArray damaged = containerOf(mixedContent(200000, 3));
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x40);
    CipherBuffer(true, damaged.data(), damaged.size(), KeyBytes("k"), 0);
    putRemote("private/Set1/C$/Docs/kaputt.bin.00001.nxz", damaged);
    // Stored with a key other than the set's, so reading it fails on the key.
    writeStoredFile(docs() + "\\fremd.txt.00001.nxz", "anderer Schlüssel", "anders", at(12));
    writeStoredFile(docs() + "\\weg.txt.00001.nxz", "weg", "k", at(12));
    serve(FtpServerKind::Plain);
    // A mount that nobody used for longer than the stall limit has not stalled.
    writeFile(platform::windowsDirectory() + "\\quorbin.ini", "[MF]\r\nMITSSL=0\r\nSTILLSTAND=1\r\n");
    MountProcess mount(mountArguments(), folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
    // The listing is taken while weg.txt still exists, so the mount shows it.
    ASSERT_TRUE(QFileInfo::exists(in("newest/C/Docs/weg.txt")));
    QFile::remove(host("ftp/private/Set1/C$/Docs/weg.txt.00001.nxz"));  // gone after the listing
    // Nothing reads during this pause, which outlasts the stall limit set in the ini.
    QThread::msleep(1500);

    const struct {
        const char* path;
        const char* cause;
        const char* remote;
    } cases[] = {
        {"newest/C/Docs/weg.txt", "No such file", "/private/Set1/C$/Docs/weg.txt.00001.nxz"},
        {"newest/C/Docs/kaputt.bin", "beschädigt", "/private/Set1/C$/Docs/kaputt.bin.00001.nxz"},
        {"newest/C/Docs/fremd.txt", "Schlüssel", "/private/Set1/C$/Docs/fremd.txt.00001.nxz"},
    };
    for (const auto& c : cases) {
        const QString path = in(QString::fromUtf8(c.path));
        // Every failure reaches the reader as EIO, including when the same file is read a second
        // time.
        EXPECT_EQ(readWhole(path).error, EIO) << c.path;
        EXPECT_EQ(readWhole(path).error, EIO) << c.path << ", a second time";
    }
    // A good file still reads correctly after the failures.
    EXPECT_EQ(readWhole(in("newest/C/Docs/gut.txt")).bytes, "gut");
    const QString errors = mount.errors();
    for (const auto& c : cases) {
        // The error lines that name the remote path: there must be exactly one per file, even
        // though each file was read twice.
        const QStringList lines = errors.split('\n').filter(QString::fromUtf8(c.remote));
        ASSERT_EQ(lines.size(), 1) << c.path << ": one line each\n" << qPrintable(errors);
        EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.cause))) << qPrintable(lines.first());
    }
}

TEST_F(FtpMountTest, NamesNoFolderCanHoldAreLeftOutWithALineEach)
{
    writeStoredFile(docs() + "\\a.txt.00001.nxz", "eins", "k", at(10));
    putRemote("private/Set1/C$/Docs/back\\slash.txt.00001.nxz", "x");
    // A name holding a terminal escape sequence; the error lines are expected to show it with ? in
    // place of the escape byte.
    putRemote("private/Set1/C$/Docs/esc\x1b[2J.txt", "x");
    // The other names checked below are not put here; the test expects the server to list them
    // because hostileNames is set.
    serve(FtpServerKind::Plain, {.hostileNames = true});
    MountProcess mount(mountArguments(), folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());

    // Only a.txt remains in the listing, because every unacceptable name is dropped.
    EXPECT_EQ(QDir(in("newest/C/Docs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.txt"});
    EXPECT_EQ(readWhole(in("newest/C/Docs/a.txt")).bytes, "eins");
    const QString errors = mount.errors();
    // Each name gets exactly one line that has both its remote path and the unzulässiger Name
    // cause; the overlong name is expected as 255 x's followed by an ellipsis.
    for (const QString& name : {QString("../flucht.txt"), QString("a/../../flucht.txt"), QString("sub/b.txt"),
                               QString("back\\slash.txt"), QString("esc?[2J.txt"), QString(255, u'x') + "…"})
        EXPECT_EQ(errors.split('\n').filter("/private/Set1/C$/Docs/" + name).filter("unzulässiger Name").size(), 1)
            << qPrintable(name) << "\n" << qPrintable(errors);
    // No raw escape byte may reach the error output.
    EXPECT_FALSE(errors.contains("\x1b"));
}

TEST_F(FtpMountTest, AFileIsReadableFromItsStartWhileTheRestStillComes)
{
    const QByteArray big = mixedContent(3 << 20, 5);
    writeStoredFile(docs() + "\\gross.bin.00001.nxz", big, "k", at(12));
    // The stored file's size as served; the cache file reaches this size once the download has
    // ended.
    const qint64 stored = QFileInfo(host("ftp/private/Set1/C$/Docs/gross.bin.00001.nxz")).size();
    serve(FtpServerKind::Plain, {.bytesPerSecond = 250000});
    MountProcess mount(mountArguments(), folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());

    const int fd = ::open(QFile::encodeName(in("newest/C/Docs/gross.bin")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0) << qPrintable(mount.errors());
    QByteArray first(100000, '\0');
    // This read returns as soon as the first 100000 bytes have arrived, before the rest of the
    // file has come.
    ASSERT_EQ(::read(fd, first.data(), size_t(first.size())), first.size());
    EXPECT_EQ(first, big.left(first.size()));
    // A single cache file that is still smaller than the stored file shows the download was still
    // running.
    const QList<qint64> sizes = cachedSizes();
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_LT(sizes.first(), stored) << "the download had not ended yet";
    ::close(fd);
    // A full read waits for the rest; after it, the cache holds exactly the stored file.
    EXPECT_EQ(readWhole(in("newest/C/Docs/gross.bin")).bytes, big);
    EXPECT_EQ(cachedSizes(), QList<qint64>{stored});
}

TEST_F(FtpMountTest, TheCacheKeepsItsBoundLettingTheFileUsedLeastRecentlyGoButNoOpenOne)
{
    // Three stored files of some 0.6 MiB each under a bound of 1 MiB.
    const QByteArray contents[] = {mixedContent(1 << 20, 11), mixedContent(1 << 20, 12), mixedContent(1 << 20, 13)};
    for (int i = 0; i < 3; ++i)
        writeStoredFile(docs() + QString("\\f%1.bin.00001.nxz").arg(i), contents[i], "k", at(10));
    serve(FtpServerKind::Plain);
    // The ini sets a cache size of its own; the test expects the --cache 1 argument to take
    // precedence over it.
    writeFile(platform::windowsDirectory() + "\\quorbin.ini", "[MF]\r\nMITSSL=0\r\nZWISCHENSPEICHER=999\r\n");
    MountProcess mount(mountArguments({"--cache", "1"}), folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
    const auto file = [this](int i) { return in(QString("newest/C/Docs/f%1.bin").arg(i)); };

    // f0 stays open while f1 and f2 come: f1, used less recently, makes room.
    const int fd = ::open(QFile::encodeName(file(0)).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Together with the open f0, f1 and f2 need some 1.8 MiB against a bound of 1 MiB.
    EXPECT_EQ(readWhole(file(1)).bytes, contents[1]);
    EXPECT_EQ(readWhole(file(2)).bytes, contents[2]);
    QByteArray head(1000, '\0');
    // f0 stays readable through its open descriptor, even though f1 and f2 were fetched after it
    // was opened.
    EXPECT_EQ(::pread(fd, head.data(), size_t(head.size()), 0), head.size());
    EXPECT_EQ(head, contents[0].left(head.size()));
    ::close(fd);
    // Only two of the three files remain in the cache.
    EXPECT_EQ(cachedSizes().size(), 2);
    // A file that went gives the same bytes (fetched again, where no reader kept it open), and
    // the bound holds once the downloads ended.
    EXPECT_EQ(readWhole(file(1)).bytes, contents[1]);
    // Fetching f1 again may briefly hold three files, so the test waits until a finished download
    // brings the count back within the bound.
    awaitUntil([this] { return cachedSizes().size() <= 2; });
    EXPECT_LE(cachedSizes().size(), 2);
}

TEST_F(FtpMountTest, CtrlCAndFusermountEndTheMountLeavingNeitherItNorTheCache)
{
    writeStoredFile(docs() + "\\a.txt.00001.nxz", mixedContent(100000, 2), "k", at(10));
    serve(FtpServerKind::Plain);
    const struct {
        const char* what;
        bool signal;
        bool background;
    } ends[] = {{"Ctrl-C", true, false}, {"fusermount3 -u", false, false}, {"--background, fusermount3 -u", false, true}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        MountProcess mount(mountArguments(e.background ? QStringList{"--background"} : QStringList{}), folder_);
        ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
        EXPECT_EQ(readWhole(in("newest/C/Docs/a.txt")).bytes, mixedContent(100000, 2));
        // One cache folder exists while the mount runs.
        EXPECT_EQ(cacheFolders().size(), 1);
        // SIGINT goes straight to the mount process's id; the other two endings unmount from
        // outside.
        if (e.signal)
            ::kill(pid_t(mount.process().processId()), SIGINT);
        else
            EXPECT_EQ(QProcess::execute("fusermount3", {"-u", folder_}), 0);
        ASSERT_TRUE(mount.ends());
        // A signal ends the process by that signal, which QProcess reports as a crash with the
        // signal number as its exit code; an unmount ends it normally with 0.
        EXPECT_EQ(mount.process().exitStatus(), e.signal ? QProcess::CrashExit : QProcess::NormalExit);
        EXPECT_EQ(mount.process().exitCode(), e.signal ? SIGINT : 0) << qPrintable(mount.errors());
        // The folder must no longer be a mount point.
        EXPECT_FALSE(isMounted(folder_));
        awaitUntil([this] { return cacheFolders().isEmpty(); });  // the one in the background ends by itself
        EXPECT_EQ(cacheFolders(), QStringList{});
    }
}

}  // namespace
}  // namespace quorbin::test
