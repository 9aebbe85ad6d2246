// mount: the store as a read-only folder, through a real FUSE mount of quorbin-restore.
#include "config/initexts.h"
#include "engine/keycipher.h"
#include "fixtures/cli.h"
#include "fixtures/mountinfo.h"
#include "fixtures/mountprocess.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace quorbin::test {
namespace {

// Set folder passed to mount as its store; its "C$" and "$$nas" folders show up in the views as
// "C" and "nas".
const QString kSet = "D:\\Store\\Set1";
const QString kDocs = kSet + "\\C$\\Docs";

// Every stored version gets 10:00:02 on a day of April 2018. The mount must report these exact
// times as modification times, and the versions view names its files by them.
QDateTime at(int day) { return QDateTime(QDate(2018, 4, day), QTime(10, 0, 2)); }

// quorbin-restore mount, as a user starts it in a terminal.
class Mount : public MountProcess {
public:
    // Prepends the command word, so callers pass only mount's own arguments and the mount folder.
    Mount(const QStringList& arguments, const QString& folder) : MountProcess(QStringList{"mount"} + arguments, folder) {}
};

class MountCommandTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // Without the FUSE device no mount can start. FAIL rather than a skip reports a missing
        // device as a failure, and a fatal failure in SetUp keeps the test body from running.
        if (!QFileInfo::exists("/dev/fuse"))
            FAIL() << "/dev/fuse is missing: the mount cannot be tested";
        // Two versions of a.txt, numbered 00001 and 00002 and written on days 10 and 12; newest
        // shows 00002, and by-date shows 00001 on days 10 and 11.
        writeStoredFile(kDocs + "\\a.txt.00001.nxz", "eins", "k", at(10));
        writeStoredFile(kDocs + "\\a.txt.00002.nxz", "zwei, länger", "k", at(12));
        // The stored name holds "¯" where the views show a space: the cases expect "Brief an Bank
        // äöü.docx".
        writeStoredFile(kDocs + QString::fromUtf16(u"\\Brief¯an¯Bank äöü.docx.00001.nxz"), "brief", "k", at(11));
        // The leading "§" of the stored name is absent in the views, which show "Notiz.txt".
        writeStoredFile(kDocs + QString::fromUtf16(u"\\§Notiz.txt.00001.nxz"), "notiz", "k", at(11));
        // A plain file with no .nxz suffix is shown as a file too, with its own bytes and write
        // time, here day 9.
        writeFile(kDocs + "\\liesmich.txt", "so wie es ist");
        platform::setLastWriteTime(kDocs + "\\liesmich.txt", at(9));
        // Sub/Plan.TXT has only versions 00002 and 00003, so numbering need not start at 1; the
        // name's case is kept.
        writeStoredFile(kDocs + "\\Sub\\Plan.TXT.00002.nxz", "zwei", "k", at(13));
        writeStoredFile(kDocs + "\\Sub\\Plan.TXT.00003.nxz", "drei", "k", at(14));
        // "$$nas" sits at the set root, not under "C$", and the views show it beside "C" as "nas".
        writeStoredFile(kSet + "\\$$nas\\daten\\b.txt.00001.nxz", "b", "k", at(10));
        // Two versions of one second, told apart by their numbers.
        writeStoredFile(kDocs + "\\gleich.txt.00001.nxz", "eins", "k", at(13));
        writeStoredFile(kDocs + "\\gleich.txt.00002.nxz", "zwei", "k", at(13));
        // 3 << 20 is 3,145,728 bytes, large enough that the pread test reads at many offsets of
        // one file.
        big_ = mixedContent(3 << 20, 8);
        writeStoredFile(kDocs + "\\gross.bin.00001.nxz", big_, "k", at(12));
        // Builds a container, flips one bit of its middle byte with XOR 0x40, runs it in place
        // through CipherBuffer with key "k" and writes it raw. The test below expects this file to
        // fail with a "beschädigt" cause.
        QByteArray damaged = containerOf(mixedContent(200000, 3));
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x40);
        CipherBuffer(true, damaged.data(), damaged.size(), KeyBytes("k"), 0);
        writeFile(kDocs + "\\kaputt.bin.00001.nxz", damaged);
        // writeFile takes no time, so the write time is set here, which keeps the damaged file on
        // day 12 with the others.
        platform::setLastWriteTime(kDocs + "\\kaputt.bin.00001.nxz", at(12));
        // Stored under key "anders", so with the store's key "k" it is expected to fail with a
        // cause naming the key.
        writeStoredFile(kDocs + "\\fremd.txt.00001.nxz", "anderer Schlüssel", "anders", at(12));
        // The first test mounts with only --set, so it relies on this set file for both the store
        // and the key "k".
        writeFile("C:\\Sets\\Buero.set", ansiIni({"[Ziel]", "Ziel=D:\\Store\\", "[SCHLÜSSEL]", QString::fromUtf16(u"SCHLÜSSEL=k")}));
        // Mount point inside the sandbox; SetUp creates it empty.
        folder_ = host("mnt");
        QDir().mkpath(folder_);
    }

    // Host path below the mount point; in("") gives the mount root itself.
    QString in(const QString& relative) const { return folder_ + '/' + relative; }

    QString folder_;
    QByteArray big_;
};

// A file that cannot be opened yields a marker text instead of an empty array, so the comparison
// fails and shows what happened.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot open>");
}

TEST_F(MountCommandTest, TheThreeViewsShowEveryVersionWithItsBytesAndTime)
{
    Mount mount({"--set", "C:\\Sets\\Buero.set"}, folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());

    struct Case {
        const char* path;
        QByteArray content;  // empty: the path is not there
        int day;
    };
    // by-date/D shows each file as it stood at the end of day D. On the 11th a.txt is still
    // version 1 from day 10. Brief first appears on the 11th, so it is absent on the 10th. A day
    // after every version, such as 2025-01-01, shows the newest. In versions/, each file is a
    // folder holding one file per version, named by date and time. The two gleich.txt versions
    // share one second, so "(1)" and "(2)" are added before the name.
    const Case cases[] = {
        {"newest/C/Docs/a.txt", "zwei, länger", 12},
        {"by-date/2018-04-10/C/Docs/a.txt", "eins", 10},
        {"by-date/2018-04-11/C/Docs/a.txt", "eins", 10},
        {"by-date/2018-04-10/C/Docs/Brief an Bank äöü.docx", {}, 0},
        {"by-date/2018-04-11/C/Docs/Brief an Bank äöü.docx", "brief", 11},
        {"by-date/2025-01-01/C/Docs/a.txt", "zwei, länger", 12},  // a day no version has
        {"versions/C/Docs/a.txt/2018-04-10 10.00.02 a.txt", "eins", 10},
        {"versions/C/Docs/a.txt/2018-04-12 10.00.02 a.txt", "zwei, länger", 12},
        {"newest/C/Docs/Notiz.txt", "notiz", 11},
        {"newest/C/Docs/liesmich.txt", "so wie es ist", 9},
        {"versions/C/Docs/liesmich.txt/2018-04-09 10.00.02 liesmich.txt", "so wie es ist", 9},
        {"newest/C/Docs/Sub/Plan.TXT", "drei", 14},
        {"by-date/2018-04-13/C/Docs/Sub/Plan.TXT", "zwei", 13},
        {"by-date/2018-04-12/C/Docs/Sub", {}, 0},
        {"newest/nas/daten/b.txt", "b", 10},
        {"versions/C/Docs/gleich.txt/2018-04-13 10.00.02 (1) gleich.txt", "eins", 13},
        {"versions/C/Docs/gleich.txt/2018-04-13 10.00.02 (2) gleich.txt", "zwei", 13},
    };
    // For a present path, the size stat reports must equal the restored content's length, not the
    // container's, and the time must be that of the version shown.
    for (const Case& c : cases) {
        const QString path = in(QString::fromUtf8(c.path));
        const QFileInfo info(path);
        if (c.content.isEmpty()) {
            EXPECT_FALSE(info.exists()) << c.path;
            continue;
        }
        EXPECT_EQ(contentOf(path), c.content) << c.path;
        EXPECT_EQ(info.size(), c.content.size()) << c.path;
        EXPECT_EQ(info.lastModified(), at(c.day)) << c.path;
    }
    // The mount root holds exactly the three views and nothing else.
    EXPECT_EQ(QDir(in("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"by-date", "newest", "versions"}));
    EXPECT_EQ(QDir(in("newest")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"C", "nas"}));
    // by-date lists only days on which something was written, 9 through 14; days such as
    // 2025-01-01 or 2017-01-01 can be opened by name but are not listed.
    EXPECT_EQ(QDir(in("by-date")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"2018-04-09", "2018-04-10", "2018-04-11", "2018-04-12", "2018-04-13", "2018-04-14"}));
    // Only the two version files of a.txt, in date order.
    EXPECT_EQ(QDir(in("versions/C/Docs/a.txt")).entryList(QDir::Files),
              (QStringList{"2018-04-10 10.00.02 a.txt", "2018-04-12 10.00.02 a.txt"}));
    // A file's path under versions/ is a folder, not a file.
    EXPECT_TRUE(QFileInfo(in("versions/C/Docs/a.txt")).isDir());
    // A listing gives the numbers stat gives (find -inum, ls -i).
    for (const char* listed : {"newest/C/Docs", "versions/C/Docs/a.txt"}) {
        DIR* dir = ::opendir(QFile::encodeName(in(listed)).constData());
        ASSERT_NE(dir, nullptr) << listed;
        int files = 0;
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st {};
            // Entries whose d_type is not DT_REG are skipped, so a listing that gave DT_UNKNOWN
            // would count no files and fail the check below.
            if (entry->d_type != DT_REG ||
                ::stat(QFile::encodeName(in(listed) + '/' + QFile::decodeName(entry->d_name)).constData(), &st) != 0)
                continue;
            ++files;
            EXPECT_EQ(entry->d_ino, st.st_ino) << listed << '/' << entry->d_name;
        }
        ::closedir(dir);
        // At least two files per folder must be compared, so the inode check cannot pass without
        // checking anything.
        EXPECT_GE(files, 2) << listed;
    }
    // A day before the first version: the store as it was then, empty.
    EXPECT_TRUE(QFileInfo(in("by-date/2017-01-01")).isDir());
    EXPECT_TRUE(QDir(in("by-date/2017-01-01")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(in("by-date/2017-01-01/C")));
    // Month 13 is not a date, so no folder exists for it.
    EXPECT_FALSE(QFileInfo::exists(in("by-date/2017-13-01")));
    // A folder takes the newest time below it; a day's the last one written by its end.
    EXPECT_EQ(QFileInfo(in("newest/C/Docs/Sub")).lastModified(), at(14));
    // By the end of the 11th the latest write is day 11 (Brief, Notiz). By the 14th it is Plan's
    // version 3 on day 14. On 2025-01-01 it is still day 14.
    const std::pair<const char*, int> days[] = {{"2018-04-11", 11}, {"2018-04-14", 14}, {"2025-01-01", 14}};
    for (const auto& [day, written] : days)
        EXPECT_EQ(QFileInfo(in("by-date/") + day).lastModified(), at(written)) << day;
}

TEST_F(MountCommandTest, ReadsAtAnyPlaceOfALargeFileGiveItsBytes)
{
    // The key file ends in a newline, and the reads below only match if the key is read as "k"
    // without it.
    QFile key(host("key"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly) && key.write("k\n") == 2);
    key.close();
    Mount mount({kSet, "--key-file", host("key")}, folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());

    // Raw POSIX reads, so the offsets reach the FUSE read handler as given, without Qt's
    // buffering.
    const int fd = ::open(QFile::encodeName(in("newest/C/Docs/gross.bin")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const qint64 size = big_.size();
    struct Read {
        qint64 offset, length;
    };
    // Backwards, forwards, across the end, and one past it.
    for (const Read r : {Read{size - 5000, 5000}, Read{0, 70000}, Read{size / 2, 300000}, Read{size / 3, 1},
                         Read{size - 100, 1000}, Read{size, 10}, Read{123457, 654321}}) {
        // The buffer is sized to the request and cut to the count pread returned. QByteArray::mid
        // clips at the end in the same way: offset size-100 with length 1000 expects 100 bytes,
        // and offset size expects 0.
        QByteArray got(r.length, '\0');
        const ssize_t n = ::pread(fd, got.data(), size_t(r.length), off_t(r.offset));
        ASSERT_GE(n, 0) << r.offset;
        got.truncate(n);
        EXPECT_EQ(got, big_.mid(r.offset, r.length)) << "at " << r.offset;
    }
    ::close(fd);
}

// Damaged and wrongly keyed files are still listed. Opening one fails with EIO, and the mount's
// stderr gets one line per file naming its cause.
TEST_F(MountCommandTest, ADamagedOrWronglyKeyedFileFailsWithAnIoErrorAndALineNamingItsCause)
{
    Mount mount({kSet}, folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
    struct Case {
        const char* path;
        const char* cause;
        const char* stored;
    };
    const Case cases[] = {
        {"newest/C/Docs/kaputt.bin", "beschädigt", "kaputt.bin.00001.nxz"},
        {"newest/C/Docs/fremd.txt", "Schlüssel", "fremd.txt.00001.nxz"},
    };
    for (const Case& c : cases) {
        const QString path = in(QString::fromUtf8(c.path));
        EXPECT_TRUE(QFileInfo::exists(path)) << c.path << ": still listed";
        // Cleared so a value left from an earlier call cannot satisfy the check below.
        errno = 0;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        EXPECT_EQ(fd, -1) << c.path;
        EXPECT_EQ(errno, EIO) << c.path;
    }
    const QString errors = mount.errors();
    for (const Case& c : cases) {
        // Exactly one stderr line mentions each stored name, so the failure is not also logged at
        // listing or stat time.
        const QStringList lines = errors.split('\n').filter(QString::fromUtf8(c.stored));
        ASSERT_EQ(lines.size(), 1) << c.path << ": one line each\n" << qPrintable(errors);
        EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.cause))) << qPrintable(lines.first());
    }
}

// Each change is expected to fail with EROFS: writing, creating, unlinking, making a folder. The
// file still reads its newest content afterwards.
TEST_F(MountCommandTest, EveryChangeIsRefusedAsOnAReadOnlyFileSystem)
{
    Mount mount({kSet}, folder_);
    ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
    const QByteArray existing = QFile::encodeName(in("newest/C/Docs/a.txt"));
    const QByteArray fresh = QFile::encodeName(in("newest/C/Docs/neu.txt"));
    errno = 0;
    // Opening for writing fails even on an existing file, before any byte is written.
    EXPECT_EQ(::open(existing.constData(), O_WRONLY), -1);
    EXPECT_EQ(errno, EROFS);
    errno = 0;
    EXPECT_EQ(::open(fresh.constData(), O_WRONLY | O_CREAT, 0644), -1);
    EXPECT_EQ(errno, EROFS);
    errno = 0;
    EXPECT_EQ(::unlink(existing.constData()), -1);
    EXPECT_EQ(errno, EROFS);
    errno = 0;
    EXPECT_EQ(::mkdir(QFile::encodeName(in("newest/C/Neu")).constData(), 0755), -1);
    EXPECT_EQ(errno, EROFS);
    EXPECT_EQ(contentOf(in("newest/C/Docs/a.txt")), "zwei, länger");
}

// Each Mount is scoped, so the same folder is mounted again by the next block once the previous
// one has ended.
TEST_F(MountCommandTest, CtrlCAndFusermountEndTheProcessWithNothingLeftMounted)
{
    {
        Mount mount({kSet}, folder_);
        ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
        ::kill(pid_t(mount.process().processId()), SIGINT);
        ASSERT_TRUE(mount.ends());
        EXPECT_FALSE(isMounted(folder_));
    }
    {
        Mount mount({kSet}, folder_);
        ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
        // Unmounting from outside with fusermount3 -u is expected to make the process exit
        // normally with code 0.
        EXPECT_EQ(QProcess::execute("fusermount3", {"-u", folder_}), 0);
        ASSERT_TRUE(mount.ends());
        EXPECT_EQ(mount.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mount.process().exitCode(), 0) << qPrintable(mount.errors());
        EXPECT_FALSE(isMounted(folder_));
    }
    // A file still open in the folder (a document the user opened from it) does not hold the
    // end until it is closed: the process ends, and the file then reads as a lost connection.
    for (const int signal : {SIGINT, SIGTERM}) {
        Mount mount({kSet}, folder_);
        ASSERT_TRUE(mount.up()) << qPrintable(mount.errors());
        // Held open across the end of the process.
        const int held = ::open(QFile::encodeName(in("newest/C/Docs/a.txt")).constData(), O_RDONLY);
        ASSERT_GE(held, 0);
        ::kill(pid_t(mount.process().processId()), signal);
        EXPECT_TRUE(mount.ends()) << "still serving while a file is open in it";
        EXPECT_FALSE(isMounted(folder_));
        const QString errors = mount.errors();
        // The shutdown must not print errors about unmounting or lines prefixed "fuse:".
        EXPECT_FALSE(errors.contains("unmount") || errors.contains("fuse:")) << qPrintable(errors);
        char byte = 0;
        // Once the process is gone, reading the held descriptor fails.
        EXPECT_EQ(::read(held, &byte, 1), -1);
        ::close(held);
    }
}

// Three folders are refused: a live mount point, a folder with a file in it, and one left mounted
// by a killed process. Each refusal exits 1 with a message naming the folder and why.
TEST_F(MountCommandTest, AFolderThatIsNotEmptyMountedOrLeftMountedByACrashIsRefused)
{
    Mount first({kSet}, folder_);
    ASSERT_TRUE(first.up()) << qPrintable(first.errors());
    const QString full = host("voll");
    QDir().mkpath(full);
    QFile note(full + "/notiz.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("bleibt sichtbar") == 15);
    note.close();
    const QString crashed = host("abgestuerzt");
    QDir().mkpath(crashed);
    {
        Mount killed({kSet}, crashed);
        ASSERT_TRUE(killed.up()) << qPrintable(killed.errors());
        // kill() sends SIGKILL, which gives the process no chance to unmount, so its mount stays
        // behind with no one serving it.
        killed.process().kill();
        ASSERT_TRUE(killed.ends());
    }
    ASSERT_TRUE(isMounted(crashed)) << "a killed mount stays, not connected";
    const std::pair<QString, const char*> refused[] = {
        {folder_, "nicht leer"}, {full, "nicht leer"}, {crashed, "beendeter Mount (fusermount3 -u"}};
    for (const auto& [taken, why] : refused) {
        // Each refused mount is run as a plain CLI call; the refusal must end it at once with exit
        // 1.
        const CliResult r = runCli({"mount", kSet, taken});
        EXPECT_EQ(r.exitCode, 1) << qPrintable(taken);
        EXPECT_TRUE(r.err.contains(why) && r.err.contains(taken)) << qPrintable(r.err);
    }
    // Lazy unmount clears the stale mount even if something still refers to it, so the sandbox can
    // be removed.
    QProcess::execute("fusermount3", {"-u", "-z", crashed});
    // The refusal changed nothing: the file in the non-empty folder still reads as written.
    EXPECT_EQ(contentOf(full + "/notiz.txt"), "bleibt sichtbar");
    EXPECT_EQ(contentOf(in("newest/C/Docs/a.txt")), "zwei, länger") << "the first mount still serves";
}

}  // namespace
}  // namespace quorbin::test
