// "Sicherung als Ordner öffnen": the loaded set's store as a real read-only FUSE folder of the
// window's process, opened on the desktop and gone with the set and the window.
#include "app/backupsetpage.h"
#include "app/pagecontrol.h"
#include "app/tquorbin.h"

#include "config/initexts.h"
#include "fixtures/ftpserver.h"
#include "fixtures/mountprocess.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "qstringprinter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbin::app {
namespace {

// Each test runs in a sandbox with its own runtime directory. The store under D:\Store\Set1 holds
// two versions of a.txt under key k and fremd.txt under another key, and a set file names that
// store.
class BackupFolderTest : public test::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // A missing /dev/fuse fails the test instead of skipping it, so a machine without FUSE
        // cannot pass without running the mounts.
        if (!QFileInfo::exists("/dev/fuse"))
            FAIL() << "/dev/fuse is missing: the mount cannot be tested";
        // The old value is kept for TearDown. A null QByteArray means the variable was unset, and
        // TearDown then unsets it instead of setting it empty.
        runtime_ = qgetenv("XDG_RUNTIME_DIR");
        // With XDG_RUNTIME_DIR inside the sandbox, the mount folders land under host("run"), where
        // the tests expect run/quorbin/ followed by the set's name.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(host("run")));
        QDir().mkpath(host("run"));
        // Two versions of a.txt, so the newest folder must show the second one's content.
        test::writeStoredFile("D:\\Store\\Set1\\C$\\Docs\\a.txt.00001.nxz", "eins", "k");
        test::writeStoredFile("D:\\Store\\Set1\\C$\\Docs\\a.txt.00002.nxz", "zwei, länger", "k");
        // Stored under a key other than the set's, for the read failure the first test checks.
        test::writeStoredFile("D:\\Store\\Set1\\C$\\Docs\\fremd.txt.00001.nxz", "anderer Schlüssel", "anders");
        // The set's file name Buero is the folder name the tests expect below run/quorbin.
        writeFile("C:\\Sets\\Buero.set",
                  test::ansiIni({"[Ziel]", "Ziel=D:\\Store\\", "[SCHLÜSSEL]", QString::fromUtf16(u"SCHLÜSSEL=k")}));
    }
    void TearDown() override
    {
        if (runtime_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime_);
        SandboxTest::TearDown();
    }

    // Opens the folder and waits for the desktop to be asked to show it.
    bool openedOnTheDesktop(Tquorbin& w)
    {
        // Counting from the current size lets the helper be called again on the same window and
        // still wait for a new open.
        const qsizetype before = user.opened.size();
        w.SicherungalsOrdnerffnen1->trigger();
        // qWaitFor keeps the event loop turning while it polls for up to 20 seconds, so work the
        // trigger left to the loop can finish.
        return QTest::qWaitFor([&] { return user.opened.size() > before; }, 20000);
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        // A failed open yields a marker text, so a failed comparison prints it instead of an empty
        // array that would look like an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot open>");
    }

    // Collects the folders the window asked the desktop to open and the messages it showed; tests
    // also queue dialog choices on it.
    test::ScriptedUser user;
    QByteArray runtime_;
};

TEST_F(BackupFolderTest, ShowsTheStoreInTheSetsFolderUntilTheWindowCloses)
{
    const QString folder = host("run/quorbin/Buero");
    auto w = std::make_unique<Tquorbin>("C:\\Sets\\Buero.set");
    w->show();

    // The messages the user was shown are printed with a failure to explain it.
    ASSERT_TRUE(openedOnTheDesktop(*w)) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(user.opened, QStringList{folder});
    EXPECT_TRUE(test::isMounted(folder));
    // The parent folder of the mounts must be private to the user: permission bits exactly 0700,
    // with no group or other access.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(host("run/quorbin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // newest/C/Docs shows the stored C$\Docs without the version suffix, holding the content of
    // version 00002.
    EXPECT_EQ(contentOf(folder + "/newest/C/Docs/a.txt"), "zwei, länger");

    // A file the set's key does not open fails to read, and the log tells why.
    EXPECT_FALSE(QFile(folder + "/newest/C/Docs/fremd.txt").open(QIODevice::ReadOnly));
    // Polled for up to 5 seconds, since the log entry may arrive after the open call has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Memo2->toPlainText().contains("fremd.txt.00001.nxz"); }, 5000))
        << qPrintable(w->Memo2->toPlainText());

    // A second time only opens the folder again.
    ASSERT_TRUE(openedOnTheDesktop(*w));
    // Two equal entries and no message: the second trigger only opened the same path again.
    EXPECT_EQ(user.opened, (QStringList{folder, folder}));
    EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join('\n'));

    // A document still open from the folder does not hold the window's close.
    const int held = ::open(QFile::encodeName(folder + "/newest/C/Docs/a.txt").constData(), O_RDONLY);
    // A descriptor from ::open stays open while close() runs, and the test still expects the mount
    // to be gone right after.
    ASSERT_GE(held, 0);
    w->close();
    ::close(held);
    EXPECT_FALSE(test::isMounted(folder));
    // Destroying the window must not bring the mount back, and by then the folder made for the
    // mount is removed.
    w.reset();
    EXPECT_FALSE(test::isMounted(folder));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the folder made for the mount goes with it";
}

TEST_F(BackupFolderTest, AMountACrashedWindowLeftBehindGivesWayAndTheLogSaysWhereTheFolderIs)
{
    const QString folder = host("run/quorbin/Buero");
    // The folder exists beforehand, as a crashed run would leave it.
    QDir().mkpath(folder);
    {
        // A mount process on the folder is killed, so a mount entry stays behind with nothing
        // serving it.
        test::MountProcess crashed({"mount", "D:\\Store\\Set1"}, folder);
        ASSERT_TRUE(crashed.up()) << qPrintable(crashed.errors());
        crashed.process().kill();
        crashed.process().waitForFinished();
    }
    ASSERT_TRUE(test::isMounted(folder)) << "a killed mount stays, not connected";
    // The new window must take over that stale mount on the same folder, as the content read below
    // from the same path shows.
    Tquorbin w("C:\\Sets\\Buero.set");
    ASSERT_TRUE(openedOnTheDesktop(w)) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(contentOf(folder + "/newest/C/Docs/a.txt"), "zwei, länger");
    // The log names the folder the store was mounted on.
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Sicherung als Ordner eingehängt: " + folder))
        << qPrintable(w.Memo2->toPlainText());
    w.close();
    EXPECT_FALSE(test::isMounted(folder));
}

TEST_F(BackupFolderTest, LoadingAnotherSetUnmountsTheFirstAndMountsItsOwnStore)
{
    // The second set is written as UTF-16, with lowercase section and key names and a target
    // without a trailing backslash, unlike the first.
    test::writeStoredFile("E:\\Andere\\C$\\b.txt.00001.nxz", "b", "zwei");
    writeFile("E:\\Sets\\Zwei.set", test::utf16Ini({"[ziel]", "ziel=E:\\Andere", "[schlüssel]", "schlüssel=zwei"}));
    Tquorbin w("C:\\Sets\\Buero.set");
    ASSERT_TRUE(openedOnTheDesktop(w)) << qPrintable(user.messages.join('\n'));

    // The queued choice answers the file dialog that ffnen1Click opens, so the second set loads
    // without interaction.
    user.dialogChoices << QStringLiteral("E:\\Sets\\Zwei.set");
    w.ffnen1Click();
    // Loading alone must unmount and remove Buero, before the folder action is triggered again.
    EXPECT_FALSE(test::isMounted(host("run/quorbin/Buero")));
    EXPECT_FALSE(QFileInfo::exists(host("run/quorbin/Buero")));
    ASSERT_TRUE(openedOnTheDesktop(w)) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(user.opened.last(), host("run/quorbin/Zwei"));
    EXPECT_EQ(contentOf(host("run/quorbin/Zwei/newest/C/b.txt")), "b");
    w.close();
    EXPECT_FALSE(test::isMounted(host("run/quorbin/Zwei")));
}

TEST_F(BackupFolderTest, OnTheFtpPageTheMirrorOpensInAFolderOfItsOwnBesideTheStore)
{
    // The mirror's bytes differ from the store's: what its folder shows comes from the server.
    test::writeStoredFile(platform::toWindowsPath(host("ftp/private")) + "\\Set1\\C$\\Docs\\a.txt.00001.nxz",
                          "vom Server", "k");
    // The server serves host("ftp"), and Basis=private/ points the mirror at ftp/private, whose
    // a.txt differs from the local store's.
    const test::FtpServer server(test::FtpServerKind::Plain, host("ftp"));
    // Builds the set text for a given port, so the same set can later point at port 1, where the
    // test expects no answer.
    const auto setWithMirror = [&](int port) {
        return test::ansiIni({"[Ziel]", "Ziel=D:\\Store\\", "[FTP]", "ftp=1", "ftphost=127.0.0.1",
                              "PORT=" + QString::number(port), "ftpusername=user1", "ftppassw=secret", "Passive=1",
                              "Basis=private/", "[SCHLÜSSEL]", QString::fromUtf16(u"SCHLÜSSEL=k")});
    };
    writeFile("C:\\Sets\\Ftp.set", setWithMirror(server.port()));
    writeFile(platform::windowsDirectory() + "\\quorbin.ini", "[MF]\r\nMITSSL=0\r\n");
    auto w = std::make_unique<Tquorbin>("C:\\Sets\\Ftp.set");
    w->show();
    // The current page decides which tree the action mounts: on the FTP page it is the mirror, in
    // a folder named after the set followed by " FTP".
    w->ftp->setCurrentIndex(Tquorbin::FtpPage);

    ASSERT_TRUE(openedOnTheDesktop(*w)) << qPrintable(user.messages.join('\n'));
    const QString mirror = host("run/quorbin/Ftp FTP");
    EXPECT_EQ(user.opened, QStringList{mirror});
    EXPECT_EQ(contentOf(mirror + "/newest/C/Docs/a.txt"), "vom Server");

    // Back on the backup page, the same action mounts the local store beside the mirror, which
    // stays mounted.
    w->ftp->setCurrentIndex(Tquorbin::SichernPage);
    ASSERT_TRUE(openedOnTheDesktop(*w)) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(user.opened.last(), host("run/quorbin/Ftp"));
    EXPECT_EQ(contentOf(host("run/quorbin/Ftp/newest/C/Docs/a.txt")), "zwei, länger");
    EXPECT_TRUE(test::isMounted(mirror));

    // Closing the window takes both mounts down.
    w->close();
    EXPECT_FALSE(test::isMounted(mirror));
    EXPECT_FALSE(test::isMounted(host("run/quorbin/Ftp")));
    w.reset();

    // A server that does not answer: a message says so, and nothing stays mounted.
    writeFile("C:\\Sets\\Ftp.set", setWithMirror(1));
    Tquorbin unreachable("C:\\Sets\\Ftp.set");
    unreachable.ftp->setCurrentIndex(Tquorbin::FtpPage);
    unreachable.SicherungalsOrdnerffnen1->trigger();
    // The wait is longer here, up to 30 seconds, for the failed connection to produce its message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.messages.isEmpty(); }, 30000));
    EXPECT_TRUE(user.messages.first().startsWith("Keine FTP-Verbindung: ")) << qPrintable(user.messages.first());
    EXPECT_FALSE(test::isMounted(mirror));
    // Still the two opens from the first window, so the failed attempt opened nothing.
    EXPECT_EQ(user.opened.size(), 2);
}

TEST_F(BackupFolderTest, WithoutARuntimeDirectoryTheFolderLiesInThePrivateTemporaryDirectory)
{
    // With the variable unset, the folder lies in tempHostDirectory(), and the fallback shows no
    // message.
    qunsetenv("XDG_RUNTIME_DIR");
    Tquorbin w("C:\\Sets\\Buero.set");
    ASSERT_TRUE(openedOnTheDesktop(w)) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(user.opened, QStringList{tempHostDirectory() + "/Buero"});
    EXPECT_EQ(contentOf(tempHostDirectory() + "/Buero/newest/C/Docs/a.txt"), "zwei, länger");
    EXPECT_TRUE(user.messages.isEmpty());
    w.close();
    EXPECT_FALSE(test::isMounted(tempHostDirectory() + "/Buero"));
}

TEST_F(BackupFolderTest, WithoutASetOrAStoreAtItsTargetAMessageSaysWhyAndNothingIsMounted)
{
    // E:\Leer exists and has a subfolder but holds no backup, while E:\Fehlt does not exist at
    // all.
    QDir().mkpath(platform::toHostPath("E:\\Leer\\Ordner"));
    writeFile("C:\\Sets\\Leer.set", test::ansiIni({"[Ziel]", "Ziel=E:\\Leer"}));
    writeFile("C:\\Sets\\Fehlt.set", test::ansiIni({"[Ziel]", "Ziel=E:\\Fehlt"}));
    struct Case {
        QString setFile;  // loaded at start; empty: none
        QString message;  // the start of what the message says
    };
    // An empty set path starts the window with no set loaded.
    const Case cases[] = {
        {QString(), "Es ist keine Sicherung geladen."},
        {"C:\\Sets\\Leer.set", "Keine Datensicherung in " + platform::toHostPath("E:\\Leer")},
        {"C:\\Sets\\Fehlt.set", "Ziel der Sicherung nicht gefunden: E:\\Fehlt"},
    };
    for (const Case& c : cases) {
        user.messages.clear();
        Tquorbin w(c.setFile);
        w.SicherungalsOrdnerffnen1->trigger();
        // Exactly one message per case, checked before the next case clears the list.
        ASSERT_EQ(user.messages.size(), 1) << qPrintable(c.setFile);
        EXPECT_TRUE(user.messages.first().startsWith(c.message)) << qPrintable(user.messages.first());
        // user is shared by all cases, so opened stays empty only if no case opened anything.
        EXPECT_TRUE(user.opened.isEmpty());
    }
    // No case may even create the runtime quorbin folder.
    EXPECT_FALSE(QFileInfo::exists(host("run/quorbin")));
}

}  // namespace
}  // namespace quorbin::app
