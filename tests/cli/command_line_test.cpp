/*
 * Runs quorbin-restore through runCli against a sandbox that holds one stored file, a.txt, in two
 * versions a day apart, and checks how the command line is read. Long and short options, joined
 * and separate values, and "--" must all reach the same restore. An argument that cannot be used
 * must give one line naming it plus a hint to the right help page, with exit code 2 and nothing on
 * stdout. Help and version go to stdout with exit code 0. The key comes from the environment that
 * env() builds, never from the arguments.
 */
#include "fixtures/cli.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QDir>
#include <gtest/gtest.h>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";

class CommandLineTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // Version 00001 is at 10:00:02 on April 10 and 00002 a day later, so the "before
        // 2018-04-11 00:00" case lies between them and must give "eins".
        const QDateTime t(QDate(2018, 4, 10), QTime(10, 0, 2));
        writeStoredFile(kStart + "\\a.txt.00001.nxz", "eins", "k", t);
        writeStoredFile(kStart + "\\a.txt.00002.nxz", "zwei", "k", t.addDays(1));
    }
    // The key reaches the program only through QUORBIN_KEY; the help and version test calls runCli
    // without it.
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUORBIN_KEY", "k");
        return e;
    }
};

// The GNU forms of options and of "no more options" all reach the same restore.
TEST_F(CommandLineTest, EveryFormOfAnOptionRestores)
{
    // The host form of the target is passed on the command line, while files are checked through
    // readFile in Windows form.
    const QString to = platform::toHostPath("E:\\Neu");
    struct Case {
        QStringList arguments;
        // "zwei" for the default rule (newest version); "eins" for the original rule and for the
        // date between the two versions.
        const char* restored;
    } cases[] = {
        {{"dir", kStart, "--to", to, "--jobs", "2"}, "zwei"},
        {{"dir", kStart, "--to=" + to, "--jobs=2"}, "zwei"},
        {{"dir", "-j", "2", "--to", to, kStart}, "zwei"},
        {{"dir", "-j2", kStart, "--to", to}, "zwei"},
        {{"dir", "--to", to, "--rule=original", "--", kStart}, "eins"},
        {{"dir", "--to", to, "--rule", "before", "--before=2018-04-11 00:00", kStart}, "eins"},
    };
    for (const Case& c : cases) {
        // The target is removed before each case, so a file left by an earlier case cannot make a
        // later one pass.
        QDir(platform::toHostPath("E:\\Neu")).removeRecursively();
        const CliResult r = runCli(c.arguments, env());
        EXPECT_EQ(r.exitCode, 0) << qPrintable(c.arguments.join(' ') + '\n' + r.err);
        EXPECT_EQ(readFile("E:\\Neu\\a.txt"), QByteArray(c.restored)) << qPrintable(c.arguments.join(' '));
    }
}

// After "--" a word that reads like an option is an argument: here the pattern of find.
TEST_F(CommandLineTest, AfterTheDoubleDashAnOptionLikeWordIsAnArgument)
{
    // After "--" the word is the pattern of find; no stored file matches it, so the error names
    // it.
    const CliResult pattern = runCli({"find", "--", "--versions", kStart}, env());
    EXPECT_TRUE(pattern.err.contains("Nichts gefunden: --versions")) << qPrintable(pattern.err);
    // Without "--" the same word is the option, and the listing then includes version 00001 as
    // well.
    const CliResult option = runCli({"find", "--versions", "a.txt", kStart}, env());
    EXPECT_EQ(option.exitCode, 0) << qPrintable(option.err);
    EXPECT_TRUE(option.out.contains("a.txt.00001.nxz")) << "every version: " << qPrintable(option.out);
}

// Each argument that cannot be used gives one line that names it, then the hint to the help.
TEST_F(CommandLineTest, AnArgumentThatCannotBeUsedIsNamedInOneLine)
{
    // A plain file where a folder is expected, for the case that gives E:\Datei as the new start
    // directory.
    writeFile("E:\\Datei", "keine Ordner");
    struct Case {
        QStringList arguments;
        QString line;
        // The subcommand whose help the hint names; nullptr where the hint points to the general
        // help.
        const char* help;
    } cases[] = {
        {{"dir", kStart, "--bogus"}, "Unbekannte Option: --bogus", "dir"},
        {{"dir", "-x", kStart}, "Unbekannte Option: -x", "dir"},
        {{"dir", kStart, "--to"}, "Nach '--to' fehlt der Wert.", "dir"},
        {{"dir", kStart, "-j"}, "Nach '-j' fehlt der Wert.", "dir"},
        {{"dir", kStart, "--ask=ja"}, "Wert unerwartet nach '--ask'.", "dir"},
        {{"dir", kStart, "E:\\Neu"}, "Ein Argument zu viel: E:\\Neu", "dir"},
        {{"dir"}, "Es fehlt: STARTVERZ", "dir"},
        {{"file", "a.txt.00001.nxz"}, "Es fehlt: ZIELDATEI", "file"},
        {{"mount", "--set", "a.set"}, "Es fehlt: EINHÄNGEPUNKT", "mount"},
        {{"dir", kStart, "--jobs=0"}, "--jobs braucht eine Zahl von 1 bis 32: 0", "dir"},
        {{"dir", kStart, "--rule=sometimes"}, "Unbekannte Regel: sometimes", "dir"},
        {{"verify", kStart, "--force"}, "Unbekannte Option: --force", "verify"},
        {{"ftp", "--set", "a.set"}, "Es fehlt einer von: ls, get, dir, verify, mount", "ftp"},
        {{"ftp", "--set", "a.set", "put", "x"}, "Unbekannter Unterbefehl: put (einer von: ls, get, dir, verify, mount)",
         "ftp"},
        {{"ftp", "--set", "a.set", "ls", "--force"}, "--force gilt nicht für ftp ls", "ftp"},
        {{"ftp", "--set", "a.set", "get", "a"}, "Es fehlt: LOKALE-DATEI", "ftp"},
        {{"dir", kStart, "--to="}, "Leerer Wert: --to", "dir"},
        {{"set", ""}, "Leeres Argument: SET-DATEI", "set"},
        {{"dir", "D:\\Store\\Set1"},
         "Kein Backup-Pfad (keine Laufwerks- oder Serverebene \"X$\" oder \"$$\"): D:\\Store\\Set1", "dir"},
        {{"dir", kStart, "--to", "E:\\Datei"},
         "Das neue Startverzeichnis ist eine Datei: " + platform::toHostPath("E:\\Datei"), "dir"},
        {{"mount", "--set", "a.set", "/gibt/es/nicht"}, "Einhängepunkt ist kein Ordner: /gibt/es/nicht", "mount"},
        {{"bogus"}, "Unbekannter Befehl: bogus", nullptr},
        {{"-V", "dir"}, "Ein Argument zu viel: dir", nullptr},
        {{"--jobs=2", "dir", kStart}, "Unbekannte Option: --jobs=2", nullptr},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.arguments, env());
        // Builds the expected hint: "quorbin-restore dir --help" for a dir case, plain
        // "quorbin-restore --help" for a nullptr case.
        const QString help = c.help ? QString("quorbin-restore %1 --help").arg(c.help) : "quorbin-restore --help";
        EXPECT_EQ(r.exitCode, 2) << qPrintable(c.arguments.join(' '));
        // Stderr must be exactly the one line and the hint, each ending in a newline, with nothing
        // before or between them.
        EXPECT_EQ(r.err, c.line + "\nMehr dazu: '" + help + "'.\n") << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // No case may have reached a restore into the original place.
    EXPECT_FALSE(exists("C:\\Docs\\a.txt")) << "nothing was restored";
}

TEST_F(CommandLineTest, HelpAndVersionWhereTheyBelong)
{
    for (const QStringList& arguments : {QStringList{"-V"}, QStringList{"--version"}}) {
        // Version and help need no key, so no environment is passed.
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith("quorbin-restore ")) << qPrintable(r.out);
    }
    for (const QStringList& arguments : {QStringList{"dir", "-h"}, QStringList{"dir", kStart, "--help"},
                                         QStringList{"ftp", "--set", "a.set", "dir", "-h"}}) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(arguments.join(' '));
        // The help text starts with the command's name, so "ftp ... dir -h" must show the help of
        // ftp, not of dir.
        EXPECT_TRUE(r.out.startsWith("quorbin-restore " + arguments.first())) << qPrintable(r.out);
    }
}

}  // namespace
}  // namespace quorbin::test
