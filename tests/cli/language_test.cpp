/*
 * Runs the quorbin-restore CLI as a child process under chosen LANG values and checks which of its
 * texts follow the locale and which stay fixed. Each test gets a fresh sandbox holding one stored
 * file. The fixture's locale() builds the child's environment, and runCli returns the exit code,
 * stdout and stderr. Help, usage errors, failure reasons, prompts and the verify summary are
 * expected in German only under a de_ locale. The restore log lines on stdout are expected in
 * German under every locale tried.
 */
#include "fixtures/cli.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <gtest/gtest.h>

namespace quorbin::test {
namespace {

// Store folder in Windows form; log lines on stdout echo it as given, while stderr messages name
// files by their host path.
const QString kStart = "D:\\Store\\Set1\\C$\\Docs";
// The single stored container the fixture writes; every case that reads a stored file uses this
// one or a name beside it.
const QString kStored = kStart + "\\a.txt.00001.nxz";

// quorbin-restore speaks English under any locale but a German one; the log lines of a
// restore stay German in both, for scripts read them.
class CliLanguageTest : public SandboxTest {
protected:
    void SetUp() override
    {
        // The sandbox must exist before the stored file is written into it.
        SandboxTest::SetUp();
        // Written under key "k", which locale() passes by default, so only the cases that pass
        // another key fail to decipher it.
        writeStoredFile(kStored, "eins", "k");
    }
    // Starts from this process's environment and blanks LANGUAGE, LC_ALL and LC_MESSAGES so that
    // LANG alone picks the language. Under POSIX and gettext rules each of them takes precedence
    // over LANG, and an empty value counts as unset.
    static QProcessEnvironment locale(const QString& lang, const QString& key = "k")
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            e.insert(name, QString());
        e.insert("LANG", lang);
        // The key reaches the CLI only through the environment, so no case needs a key option.
        e.insert("QUORBIN_KEY", key);
        return e;
    }
};

// Table-driven: each case checks the exit code and only the start of each stream, so text after
// the quoted part may change without breaking the test.
TEST_F(CliLanguageTest, HelpUsageErrorsAndFailuresFollowTheLocale)
{
    const QString hostStored = platform::toHostPath(kStored);
    // Exit codes used: 0 for help, 2 for usage errors, 1 for a restore that failed. C.UTF-8 is
    // expected to give English and de_AT to give German, so any de_ locale counts as German, not
    // only de_DE.
    const struct {
        QStringList arguments;
        const char* lang;
        QString key;
        int exitCode;
        QString outStart;
        QString errStart;
    } cases[] = {
        {{"--help"},
         "en_US.UTF-8",
         "k",
         0,
         "Usage: quorbin-restore COMMAND [ARGUMENTS]\n\nCommands:\n  decode    print the original path of a store "
         "path\n",
         ""},
        {{"--help"},
         "de_DE.UTF-8",
         "k",
         0,
         "Aufruf: quorbin-restore BEFEHL [ARGUMENTE]\n\nBefehle:\n  decode    den Originalpfad eines Backup-Pfads "
         "ausgeben\n",
         ""},
        {{"file", "--help"},
         "C.UTF-8",
         "k",
         0,
         "quorbin-restore file STORED TARGET [--date TEXT] [--key-file FILE] [--set SETFILE]\n\n"
         "Restores one stored file (.nxz container) to TARGET: deciphers it with the key, expands\n",
         ""},
        {{"file", "--help"},
         "de_AT.UTF-8",
         "k",
         0,
         "quorbin-restore file GESICHERT ZIELDATEI [--date TEXT] [--key-file DATEI] [--set SET-DATEI]\n\n"
         "Stellt eine gesicherte Datei (.nxz-Container) als ZIELDATEI wieder her: entschlüsselt sie\n",
         ""},
        {{"dir", kStart, "--rule", "sometimes"}, "en_US.UTF-8", "k", 2, "", "Unknown rule: sometimes\n"},
        {{"dir", kStart, "--rule", "sometimes"}, "de_DE.UTF-8", "k", 2, "", "Unbekannte Regel: sometimes\n"},
        {{"nonsense"}, "en_US.UTF-8", "k", 2, "", "Unknown command: nonsense\nTry 'quorbin-restore --help'.\n"},
        {{"dir", kStart, "--bogus"}, "en_US.UTF-8", "k", 2, "", "Unknown option: --bogus\nTry 'quorbin-restore dir --help'.\n"},
        {{"dir", kStart, "--to"}, "en_US.UTF-8", "k", 2, "", "Missing value after '--to'.\nTry 'quorbin-restore dir --help'.\n"},
        {{"file", kStored, "C:\\out.txt"},
         "en_US.UTF-8",
         "falsch",
         1,
         "",
         "Not restored: wrong key: " + hostStored + "\n"},
        {{"file", kStored, "C:\\out.txt"},
         "de_DE.UTF-8",
         "falsch",
         1,
         "",
         "Nicht wiederhergestellt: falscher Schlüssel: " + hostStored + "\n"},
        {{"file", kStart + "\\fehlt.txt.00001.nxz", "C:\\out.txt"},
         "en_US.UTF-8",
         "k",
         1,
         "",
         "Not restored: stored file is missing or not readable: " +
             platform::toHostPath(kStart + "\\fehlt.txt.00001.nxz") + "\n"},
    };
    // Each case starts its own process; the stored file is never changed, because the restores
    // here write to C:\out.txt or fail.
    for (const auto& c : cases) {
        const CliResult r = runCli(c.arguments, locale(c.lang, c.key));
        // Names the case in failure messages, for example "nonsense under en_US.UTF-8".
        const QString what = c.arguments.join(' ') + " under " + c.lang;
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(what);
        // An empty expectation means nothing at all on that stream.
        EXPECT_TRUE(c.outStart.isEmpty() ? r.out.isEmpty() : r.out.startsWith(c.outStart)) << qPrintable(what + ": " + r.out);
        EXPECT_TRUE(c.errStart.isEmpty() ? r.err.isEmpty() : r.err.startsWith(c.errStart)) << qPrintable(what + ": " + r.err);
    }
}

// Each case leaves an existing target in place and runs dir with --ask, typing an answer on stdin.
// The question goes to stderr in the locale's words and ends with the typed answer echoed. The log
// on stdout stays German.
TEST_F(CliLanguageTest, PromptsAndTheirAnswersFollowTheLocaleTheLogLinesStayGerman)
{
    const struct {
        const char* lang;
        QByteArray typed;
        QString question;
    } cases[] = {
        {"en_US.UTF-8", "y\n",
         "Restore file, overwrite?: Replace file C:\\Docs\\a.txt?\n%1 [y=replace/n=keep/all/none] y\n"},
        {"de_DE.UTF-8", "j\n",
         "Datei wiederherstellen, überschreiben?: Datei C:\\Docs\\a.txt ersetzen?\n%1 "
         "[o=ersetzen/a=behalten/alle/keine] j\n"},
    };
    for (const auto& c : cases) {
        // Puts the old content back before each case; otherwise the first case's restore would
        // leave the stored content in place for the second.
        writeFile("C:\\Docs\\a.txt", "alt");
        // The typed bytes are fed to the child's stdin as the answer to the overwrite prompt.
        const CliResult r = runCli({"dir", kStart, "--ask"}, locale(c.lang), c.typed);
        EXPECT_EQ(r.exitCode, 0) << c.lang << ": " << qPrintable(r.err);
        // %1 takes the target's host path; the Windows path earlier in the question stays in
        // Windows form.
        EXPECT_EQ(r.err, c.question.arg(platform::toHostPath("C:\\Docs\\a.txt"))) << c.lang << ": " << qPrintable(r.err);
        // The date between them is written as the locale writes dates.
        EXPECT_TRUE(r.out.startsWith("start\n" + kStored + "--->   ")) << c.lang << ": " << qPrintable(r.out);
        // The closing lines are German ("fertig", "wiederhergestellt nach") in both locales.
        EXPECT_TRUE(r.out.endsWith(" C:\\Docs\\a.txt\nfertig\nwiederhergestellt nach: " + platform::toHostPath("C:\\Docs") + "\n"))
            << c.lang << ": " << qPrintable(r.out);
        // Four lines: start, the one restored file, fertig, and the target folder, so exactly one
        // file was logged.
        EXPECT_EQ(r.out.count('\n'), 4) << c.lang << ": " << qPrintable(r.out);
        // The answer took effect: the old "alt" was replaced with the stored "eins".
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("eins")) << c.lang;
    }
}

// A wrong key under an English locale: exit 1, and the whole stdout is compared, so the ERROR line
// keeps its German frame "nicht rückgesichert" while the cause in parentheses is English.
TEST_F(CliLanguageTest, TheErrorLineStaysGermanAroundAnEnglishCause)
{
    const CliResult r = runCli({"dir", kStart}, locale("en_US.UTF-8", "falsch"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "start\nERROR *****" + kStored + "--->   nicht rückgesichert (wrong key)\nfertig\n");
}

// verify writes its summary to stderr; with one file checked the singular forms "file" and "Datei"
// are expected.
TEST_F(CliLanguageTest, VerifySummaryFollowsTheLocale)
{
    const CliResult english = runCli({"verify", kStart}, locale("en_US.UTF-8"));
    EXPECT_EQ(english.exitCode, 0) << qPrintable(english.err);
    EXPECT_TRUE(english.err.startsWith("checked: 1 file, ")) << qPrintable(english.err);
    const CliResult german = runCli({"verify", kStart}, locale("de_DE.UTF-8"));
    EXPECT_TRUE(german.err.startsWith("geprüft: 1 Datei, ")) << qPrintable(german.err);
}

}  // namespace
}  // namespace quorbin::test
