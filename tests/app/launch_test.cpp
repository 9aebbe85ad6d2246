/*
 * Covers how the program starts: which launch mode an argument selects, which window startWindow
 * builds for it, how the first command-line argument becomes a Windows-style path, and which
 * temporary opened files are removed at the end. It also covers the built program's --help,
 * --version and unknown-option handling. A table of arguments drives the mode test. The window
 * tests run in the sandbox with a scripted user that counts beeps and records what it would open.
 * The options test starts the real binary as a child process under a chosen LANG.
 */
#include "app/backupsetpage.h"
#include "app/launch.h"
#include "app/errorreport.h"

#include "app/explf.h"
#include "app/jobrunner.h"
#include "app/tquorbin.h"
#include "exitrecorder.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

struct LaunchCase {
    const char16_t* argument;
    LaunchMode mode;
};

// Lets googletest print a case as its quoted argument and its mode in failure messages instead of
// raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.argument).toStdString() << '"'
        << (c.mode == LaunchMode::DoubleClick ? " double-click" : " normal");
}

class LaunchModeTable : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchModeTable, TheExtensionDecides)
{
    const QString argument = QString::fromUtf16(GetParam().argument);
    EXPECT_EQ(launchModeOf(argument), GetParam().mode) << qPrintable(argument);
}

// Per the table, only an extension written all lower or all upper case picks the double-click
// window (.nxz and .NXZ do, .Nxz does not). Only the last path component's extension counts
// (a.nxz\plan stays normal), and no version number is needed (D:.nxz).
INSTANTIATE_TEST_SUITE_P(
    Arguments, LaunchModeTable,
    ::testing::Values(LaunchCase{u"", LaunchMode::Normal},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.nxz", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.NXZ", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.nx0", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.NX0", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.Nxz", LaunchMode::Normal},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.00003.nX0", LaunchMode::Normal},
                      LaunchCase{u"D:\\Store\\C$\\Docs\\plan.nxz.txt", LaunchMode::Normal},
                      LaunchCase{u"report.nxz.bak", LaunchMode::Normal},
                      LaunchCase{u"x.00001.nxz", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Store\\a.nxz\\plan", LaunchMode::Normal},
                      LaunchCase{u"D:.nxz", LaunchMode::DoubleClick},
                      LaunchCase{u"D:\\Sets\\Buero.set", LaunchMode::Normal},
                      LaunchCase{u"/home/anna/Store/C$/plan.00002.nxz", LaunchMode::DoubleClick},
                      LaunchCase{u"/home/anna/a.nxz/plan", LaunchMode::Normal}));

class StartWindowTest : public test::SandboxTest {
protected:
    test::ScriptedUser user;
};

TEST_F(StartWindowTest, AStoredFileOpensTheDoubleClickWindowWithOneBeep)
{
    // The file need not exist: the window's commands fail later, the start does not.
    const QString argument = "D:\\Store\\C$\\Docs\\plan.00003.nxz";
    // startWindow returns an owning pointer to whichever window type the argument calls for; the
    // casts below tell the two apart.
    const auto window = startWindow(argument);

    auto* explf = dynamic_cast<TExplF*>(window.get());
    ASSERT_NE(explf, nullptr);
    EXPECT_EQ(explf->Edit1->text(), argument);
    // The message caption differs between the two modes, as this test and the next expect.
    EXPECT_EQ(messageCaption(), "Datenrücksicherung");
    EXPECT_EQ(user.beeps, 1);
}

TEST_F(StartWindowTest, AnythingElseOpensTheMainWindowWithoutBeep)
{
    // A missing argument and a mixed-case extension must both end on the main window, with the
    // argument shown unchanged in the set field.
    for (const QString& argument : {QString(), QStringLiteral("D:\\Store\\C$\\Docs\\plan.00003.Nxz")}) {
        const auto window = startWindow(argument);

        auto* main = dynamic_cast<Tquorbin*>(window.get());
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->setPage->Edit1->text(), argument);
        EXPECT_EQ(messageCaption(), "quorbin Datenrücksicherung");
    }
    EXPECT_EQ(user.beeps, 0);
}

TEST_F(StartWindowTest, TheLaunchArgumentIsTheFirstArgumentAsAWindowsText)
{
    const QString hostFile = host("c/Store/plan.00003.nxz");
    EXPECT_EQ(launchArgument({"quorbin"}), QString());
    EXPECT_EQ(launchArgument({"quorbin", "D:\\Sets\\a b.set", "more"}), "D:\\Sets\\a b.set");
    EXPECT_EQ(launchArgument({"quorbin", "\\\\server\\share\\x.set"}), "\\\\server\\share\\x.set");
    // A host path inside the sandbox's drive c comes back in Windows form with drive letter C.
    EXPECT_EQ(launchArgument({"quorbin", hostFile}), "C:\\Store\\plan.00003.nxz");
    // A host path outside the sandbox's drives must survive the round trip back to host form
    // unchanged.
    EXPECT_EQ(platform::toHostPath(launchArgument({"quorbin", "/srv/other/x.set"})), "/srv/other/x.set");
}

// The desktop opens a file with its application: a viewer that reads it and is done, or a
// player that holds it open while it plays.
class Desktop : public test::ScriptedUser {
public:
    ~Desktop() override
    {
        // Kills a player that is still sleeping, so no child process outlives the test.
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
    }
    // Records each path. Paths ending in .mp4 go to a player that keeps the file open; all others
    // go to a viewer that reads the file to the end and exits.
    void openWithDesktop(const QString& hostPath) override
    {
        opened << hostPath;
        if (hostPath.endsWith(".mp4")) {
            // The path is passed as $1 rather than spliced into the script, so spaces and quotes
            // need no escaping. exec 3< keeps the file open on descriptor 3, and exec sleep
            // inherits that descriptor.
            player.start("/bin/sh", {"-c", "exec 3<\"$1\"; echo playing; exec sleep 600", "sh", hostPath});
            // Waits for the echo, which comes only after the redirection, so the file is already
            // held open when this call returns.
            player.waitForReadyRead();
        } else {
            QProcess::execute("/bin/sh", {"-c", "cat \"$1\" >/dev/null", "sh", hostPath});
        }
    }
    QProcess player;
};

TEST_F(StartWindowTest, AtTheEndTheTemporaryOpenFilesGoUnlessAnotherProcessHoldsThemOpen)
{
    Desktop desktop;
    test::ExitRecorder exits;
    // This name follows the temporary naming, but neither window below wrote the file, so the
    // cleanup must leave it alone.
    const QString earlier = tempHostDirectory() + "/§tmp.pdf";  // not written by this run
    for (const char* stored : {"D:\\Store\\C$\\Docs\\Brief.txt.00002.nxz", "D:\\Store\\C$\\Filme\\Urlaub.mp4.00001.nxz"}) {
        test::writeStoredFile(stored, test::mixedContent(300000));
        const auto window = startWindow(stored);
        auto& explf = dynamic_cast<TExplF&>(*window);
        // Button1 opens the stored file temporarily. Waiting for the job runner makes the desktop
        // call finish before the next iteration.
        explf.Button1->click();
        explf.jobs().waitForIdle();
    }
    // Written only after both runs, so the program cannot have created it.
    writeFile(platform::toWindowsPath(earlier), "x");
    // Each opened copy is named §tmp plus the extension in front of the stored name's version
    // number, so the two stored files give §tmp.txt and §tmp.mp4.
    ASSERT_EQ(desktop.opened, (QStringList{tempHostDirectory() + "/§tmp.txt", tempHostDirectory() + "/§tmp.mp4"}));
    ASSERT_EQ(exits.codes, (QList<int>{0, 0}));

    // The test expects this cleanup to delete only this run's copies that no other process still
    // holds open.
    cleanUpAtTheEnd();

    EXPECT_FALSE(QFile::exists(tempHostDirectory() + "/§tmp.txt")) << "its viewer is done with it";
    EXPECT_TRUE(QFile::exists(tempHostDirectory() + "/§tmp.mp4")) << "the player still plays it";
    EXPECT_TRUE(QFile::exists(earlier));
}

}  // namespace
}  // namespace quorbin::app

namespace quorbin::app {
namespace {

// The program's own options, run as a user runs it; --help and --version need no display.
// German under a German locale, English under any other.
TEST(ProgramOptionsTest, HelpVersionAndUnknownOptions)
{
    // One run of the binary: arguments, LANG value, expected exit code, start of standard output,
    // and text expected within standard error. An empty outStart skips the output check, and an
    // empty errStart matches any error output.
    struct Case {
        QStringList arguments;
        const char* lang;
        int exitCode;
        const char* outStart;
        const char* errStart;
    };
    const Case cases[] = {
        {{"--help"}, "de_DE.UTF-8", 0, "Aufruf: quorbin [SET-DATEI | GESICHERTE-DATEI]", ""},
        {{"--help"}, "en_US.UTF-8", 0, "Usage: quorbin [SETFILE | STORED-FILE]", ""},
        {{"-h"}, "C.UTF-8", 0, "Usage: quorbin", ""},
        {{"--version"}, "de_DE.UTF-8", 0, "quorbin " QUORBIN_VERSION "\n", ""},
        {{"-platform", "offscreen", "--bogus"}, "de_DE.UTF-8", 2, "", "quorbin: unbekannte Option --bogus"},
        {{"-platform", "offscreen", "--bogus"},
         "en_US.UTF-8",
         2,
         "",
         "quorbin: unknown option --bogus\n\nUsage: quorbin"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // DISPLAY and QT_QPA_PLATFORM are removed so --help and --version must work with no
        // display at all. The unknown-option cases name the offscreen platform on their own
        // command line.
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        // These variables take precedence over LANG in locale selection, so they are cleared to
        // let LANG alone decide the language.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.remove(name);
        environment.insert("LANG", c.lang);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORBIN_APP_BINARY), c.arguments);
        // Gives the child up to 60 seconds, so a hang fails the test instead of blocking it.
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), c.exitCode) << qPrintable(c.arguments.join(' '));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(*c.outStart == 0 || out.startsWith(QString::fromUtf8(c.outStart))) << qPrintable(c.arguments.join(u' ')) << ": " << qPrintable(out);
        EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QString::fromUtf8(c.errStart)));
    }
}

}  // namespace
}  // namespace quorbin::app
