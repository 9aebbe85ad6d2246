/*
 * Tests ReplacementFile, which writes a target's new content under a hidden temporary name beside
 * it and puts it in place on commit. Each test opens one on a Windows path, writes, may set the
 * last-write time, and commits or drops it, then checks the folder through inFolder and the target
 * through host-side stat calls. The cases cover what stood at the target before or appeared while
 * writing, including links, a target with the same bytes that is kept in place, dropping without
 * commit, and a missing parent folder.
 */
#include "platform/files.h"
#include "platform/replacefile.h"
#include "platform/winpath.h"

#include "fixtures/sandbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace quorbin::platform {
namespace {

class ReplaceFileTest : public test::SandboxTest {
protected:
    QStringList inFolder() const
    {
        // Hidden and system entries are included, so a leftover temporary file would show.
        return QDir(host("c/Ziel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Host path of the target as local 8-bit bytes for the POSIX calls.
    QByteArray hostTarget() const { return host("c/Ziel/a.txt").toLocal8Bit(); }
};

TEST_F(ReplaceFileTest, TheTargetTakesTheNewContentOnlyOnCommitWhateverStoodThere)
{
    struct Case {
        const char* what;
        std::function<void()> before;  // the target's state when the writing begins
        std::function<void()> during;  // what happens to it while the file is written
        mode_t mode;                   // the target's permissions afterwards
    };
    // The mode a new file gets: 0666 without the umask bits, read by setting the umask and
    // restoring it; e.g. a umask of 022 gives 0644.
    const mode_t fresh = 0666 & ~[] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    const QList<Case> cases = {
        {"none", [] {}, [] {}, fresh},
        {"an old file",
         [this] {
             writeFile("C:\\Ziel\\a.txt", "alt");
             // The old file's 0640 is expected to carry over to the new content.
             chmod(hostTarget().constData(), 0640);
         },
         [] {}, 0640},
        {"one made meanwhile", [] {},
         [this] {
             writeFile("C:\\Ziel\\a.txt", "dazwischen");
             // A file made while writing sets the mode the result is expected to have, 0600.
             chmod(hostTarget().constData(), 0600);
         },
         0600},
        {"a link to a program elsewhere",
         [this] {
             writeFile("C:\\programm", "#!/bin/sh");
             // A setuid program behind the link; the result must be a fresh regular file, and the
             // program must stay untouched.
             chmod(host("c/programm").toLocal8Bit().constData(), 04755);
             ASSERT_EQ(symlink(host("c/programm").toLocal8Bit().constData(), hostTarget().constData()), 0);
         },
         [] {}, fresh},
        {"a dangling link",
         [this] {
             QDir().mkpath(host("c/Ziel"));
             // A link that points nowhere must still be replaced by a regular file.
             ASSERT_EQ(symlink("nirgends", hostTarget().constData()), 0);
         },
         [] {}, fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty folder.
        QDir(host("c/Ziel")).removeRecursively();
        QDir().mkpath(host("c/Ziel"));
        c.before();
        const QStringList old = inFolder();
        {
            ReplacementFile out("C:\\Ziel\\a.txt");
            ASSERT_TRUE(out.isOpen()) << qPrintable(out.errorString());
            ASSERT_TRUE(out.write("neu", 3));
            // The filter drops names of the form .~qb…part, so apart from that temporary file the
            // folder matches what stood before writing.
            EXPECT_EQ(inFolder().filter(QRegularExpression("^(?!\\.~qb.*\\.part$)")), old)
                << "nothing half-written shows under another name than its own hidden one";
            c.during();
            // The time is set before commit and must survive it.
            ASSERT_TRUE(out.setLastWriteTime(QDateTime(QDate(2018, 4, 19), QTime(14, 3, 10))));
            ASSERT_TRUE(out.commit()) << qPrintable(out.errorString());
        }
        EXPECT_EQ(readFile("C:\\Ziel\\a.txt"), QByteArray("neu"));
        EXPECT_EQ(inFolder(), QStringList{"a.txt"});
        EXPECT_EQ(lastWriteTime("C:\\Ziel\\a.txt"), QDateTime(QDate(2018, 4, 19), QTime(14, 3, 10)));
        struct stat st {};
        // lstat does not follow links, so a link left at the target would fail the regular-file
        // check.
        ASSERT_EQ(lstat(hostTarget().constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // Only the permission bits are compared, against the mode the case expects.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    // The program that the link pointed to keeps its content.
    EXPECT_EQ(readFile("C:\\programm"), QByteArray("#!/bin/sh")) << "what a link pointed to is left alone";
}

TEST_F(ReplaceFileTest, ATargetThatHoldsTheSameBytesStaysAndTakesTheTime)
{
    // A restore run again: the file is kept (nothing to flush), only its time is set. Bytes
    // that differ anywhere, even at the same size, replace it.
    const QDateTime stamp(QDate(2018, 4, 19), QTime(14, 3, 10));
    // The same bytes, the same size with other bytes, and a longer old file.
    for (const QByteArray& old : {QByteArray("neu"), QByteArray("nue"), QByteArray("neu!")}) {
        SCOPED_TRACE(old.constData());
        writeFile("C:\\Ziel\\a.txt", old);
        struct stat before {};
        ASSERT_EQ(stat(hostTarget().constData(), &before), 0);
        {
            ReplacementFile out("C:\\Ziel\\a.txt");
            ASSERT_TRUE(out.write("neu", 3));
            ASSERT_TRUE(out.setLastWriteTime(stamp));
            ASSERT_TRUE(out.commit()) << qPrintable(out.errorString());
        }
        struct stat after {};
        ASSERT_EQ(stat(hostTarget().constData(), &after), 0);
        EXPECT_EQ(readFile("C:\\Ziel\\a.txt"), QByteArray("neu"));
        EXPECT_EQ(lastWriteTime("C:\\Ziel\\a.txt"), stamp);
        // The inode stays the same only when the old bytes equal the new ones.
        EXPECT_EQ(after.st_ino == before.st_ino, old == "neu");
        EXPECT_EQ(inFolder(), QStringList{"a.txt"});
    }
}

TEST_F(ReplaceFileTest, WithoutCommitTheTargetStaysAndNothingIsLeft)
{
    writeFile("C:\\Ziel\\a.txt", "alt");
    {
        ReplacementFile out("C:\\Ziel\\a.txt");
        // Dropped without commit.
        ASSERT_TRUE(out.write("neu", 3));
    }
    EXPECT_EQ(readFile("C:\\Ziel\\a.txt"), QByteArray("alt"));
    EXPECT_EQ(inFolder(), QStringList{"a.txt"});

    // A folder that is not there is made.
    {
        // Its folders C:\Neu\Tief do not exist yet.
        ReplacementFile out("C:\\Neu\\Tief\\b.txt");
        ASSERT_TRUE(out.isOpen()) << qPrintable(out.errorString());
        ASSERT_TRUE(out.write("b", 1));
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(readFile("C:\\Neu\\Tief\\b.txt"), QByteArray("b"));
}

}  // namespace
}  // namespace quorbin::platform
