/*
 * Runs quorbin-restore's dir command, and its verify, find and versions commands, against a
 * sandbox store holding a.txt in two versions (April 10 and 12) and Sub\b.txt in one (April 11),
 * all written with key "k". The tests cover the log lines printed for a tree restore, the rules
 * for choosing a version, dry runs and new targets, and questions answered on stdin. They also
 * check the exit codes: 0 for success, 1 for files not restored, 2 for usage errors, 128 plus the
 * signal when interrupted. Further cases are interruption mid-file, file times across locales and
 * a clock change, and refusal to restore onto the host's whole file system.
 */
#include "fixtures/cli.h"
#include "fixtures/jsonlines.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";

// Every stored version gets a time of day:month April 2018 at hour:00:02, so expected log lines
// and file times can be built from the same call.
QDateTime at(int day, int hour = 10) { return QDateTime(QDate(2018, 4, day), QTime(hour, 0, 2)); }

class DirCommandTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeStoredFile(kStart + "\\a.txt.00001.nxz", "eins", "k", at(10));
        writeStoredFile(kStart + "\\a.txt.00002.nxz", "zwei", "k", at(12));
        writeStoredFile(kStart + "\\Sub\\b.txt.00001.nxz", "b", "k", at(11));
    }
    // A key other than "k" makes every stored file unreadable, which the error test uses.
    QProcessEnvironment env(const QString& key = "k") const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUORBIN_KEY", key);
        return e;
    }
    // The expected log line: the stored path, "--->" and three spaces, the time in the user's
    // format, a space, and the target in Windows form.
    static QString line(const QString& version, const QDateTime& t, const QString& target)
    {
        return version + "--->   " + platform::userDateTimeText(t) + " " + target;
    }
};

TEST_F(DirCommandTest, RestoresTheTreeWithTheWindowsLogLines)
{
    // Without --to, files go back to their original place, C:\Docs.
    const CliResult r = runCli({"dir", kStart}, env());
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // "start", one line for each of the two files, "fertig", and the target line.
    ASSERT_EQ(lines.size(), 5) << qPrintable(r.out);
    EXPECT_EQ(lines.first(), "start");
    EXPECT_EQ(lines[3], "fertig");
    EXPECT_EQ(lines.last(), "wiederhergestellt nach: " + platform::toHostPath("C:\\Docs"));
    // The two file lines come in no fixed order, so they are sorted; a.txt is logged with its
    // newest version 00002.
    QStringList middle = lines.mid(1, 2);
    middle.sort();
    EXPECT_EQ(middle, (QStringList{line(kStart + "\\Sub\\b.txt.00001.nxz", at(11), "C:\\Docs\\Sub\\b.txt"),
                                   line(kStart + "\\a.txt.00002.nxz", at(12), "C:\\Docs\\a.txt")}));
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("zwei"));
    EXPECT_TRUE(r.err.isEmpty()) << "no progress line when stderr is no terminal";
}

TEST_F(DirCommandTest, RulesNewDirectoryAndDryRun)
{
    // The start directory is given in host form and the target in Windows form; the dry run still
    // prints the line for version 00001 but writes nothing under E:.
    const CliResult dry = runCli({"dir", platform::toHostPath(kStart), "--to", "E:\\Neu", "--rule", "original", "--dry-run"}, env());
    EXPECT_EQ(dry.exitCode, 0) << qPrintable(dry.err);
    EXPECT_TRUE(dry.out.contains(line(kStart + "\\a.txt.00001.nxz", at(10), "E:\\Neu\\a.txt"))) << qPrintable(dry.out);
    EXPECT_TRUE(snapshot("E:\\").isEmpty());

    // The trailing backslash on the target is accepted. b.txt has no version before the date, so
    // its oldest one is taken, as the later test of that case shows.
    const CliResult before = runCli({"dir", kStart, "--to", "E:\\Neu\\", "--rule", "before", "--before", "2018-04-11 00:00"}, env());
    EXPECT_EQ(before.exitCode, 0) << qPrintable(before.err);
    EXPECT_EQ(readFile("E:\\Neu\\a.txt"), QByteArray("eins"));
    EXPECT_EQ(readFile("E:\\Neu\\Sub\\b.txt"), QByteArray("b"));
}

TEST_F(DirCommandTest, ErrorLinesExitWithOne)
{
    writeFile("C:\\Docs\\a.txt", "alt");
    // With the wrong key a.txt.00002 gets an ERROR line, exit code 1, and the existing file keeps
    // its content.
    const CliResult r = runCli({"dir", kStart}, env("falsch"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("ERROR *****" + kStart + "\\a.txt.00002.nxz--->   nicht rückgesichert")) << qPrintable(r.out);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("alt"));
}

TEST_F(DirCommandTest, AskOnTheTerminal)
{
    writeFile("C:\\Docs\\a.txt", "alt");
    // Answering "a" keeps the existing file; that counts as not restored, so the exit code is 1.
    const CliResult no = runCli({"dir", kStart, "--ask"}, env(), "a\n");
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE(no.err.contains("Datei C:\\Docs\\a.txt ersetzen?")) << qPrintable(no.err);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("alt"));

    // b.txt was restored by the first run, so both files are asked about now; an answer that
    // means nothing is asked again.
    const CliResult yes = runCli({"dir", kStart, "--ask"}, env(), "vielleicht\nj\nyes\n");
    EXPECT_EQ(yes.exitCode, 0) << qPrintable(yes.out + yes.err);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("zwei"));
    // One question for the answer that means nothing, the same question again, and one for the
    // second file: three.
    EXPECT_EQ(yes.err.count("ersetzen?"), 3) << qPrintable(yes.err);
}

TEST_F(DirCommandTest, EveryUsualWordAnswersAQuestion)
{
    struct Case {
        const char* typed;
        bool replaced;
    } cases[] = {{"j", true}, {"Ja", true}, {"y", true}, {"yes", true}, {"o", true}, {"OK", true},
                 {"n", false}, {"nein", false}, {"no", false}, {"a", false}, {"", false}};
    for (const Case& c : cases) {
        writeFile("C:\\Docs\\a.txt", "alt");
        writeFile("C:\\Docs\\Sub\\b.txt", "alt");
        // Each answer is typed twice, once for each of the two existing files.
        const QByteArray typed = QByteArray(c.typed) + "\n" + c.typed + "\n";
        runCli({"dir", kStart, "--ask"}, env(), typed);
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), c.replaced ? QByteArray("zwei") : QByteArray("alt")) << c.typed;
    }
    // An answer for all is the only question of the run.
    for (const bool all : {true, false}) {
        writeFile("C:\\Docs\\a.txt", "alt");
        writeFile("C:\\Docs\\Sub\\b.txt", "alt");
        const CliResult r = runCli({"dir", kStart, "--ask"}, env(), all ? "alle\n" : "keine\n");
        // The answer for all is given at the first question, so no second one is asked, whichever
        // file comes first.
        EXPECT_EQ(r.err.count("ersetzen?"), 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(platform::toHostPath("C:\\Docs\\a.txt")) ||
                    r.err.contains(platform::toHostPath("C:\\Docs\\Sub\\b.txt")))
            << "the question names the file on this machine: " << qPrintable(r.err);
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), all ? QByteArray("zwei") : QByteArray("alt"));
        EXPECT_EQ(readFile("C:\\Docs\\Sub\\b.txt"), all ? QByteArray("b") : QByteArray("alt"));
    }
}

// Once no more answers can come, the rest of the walk keeps every existing file, said once;
// the last line tells the files kept as answered apart from the one that failed, named by its
// place.
TEST_F(DirCommandTest, AnswersToTheEndOfTheInputAndTheLineThatTellsWhatBecameOfTheFiles)
{
    // Not a container at all; the summary reports it as a wrong key, and its place is named in
    // host form.
    writeFile(kStart + "\\kaputt.txt.00001.nxz", "kein Container");
    const QString failed =
        "1 Datei nicht wiederhergestellt: " + platform::toHostPath(kStart + "\\kaputt.txt.00001.nxz") +
        " (falscher Schlüssel)";
    const QString oneOfEach = "1 Datei wiederhergestellt; 1 vorhandene Datei laut Antwort belassen; " + failed;
    const QString bothKept = "2 vorhandene Dateien laut Antwort belassen; " + failed;
    struct Case {
        QByteArray typed;
        int questions;
        int replaced;
        bool inputEnded;  // before the answers did
        QString summary;
    } cases[] = {
        {"", 1, 0, true, bothKept},
        {"j\n", 2, 1, true, oneOfEach},
        {"vielleicht\n", 2, 0, true, bothKept},
        {"a\nj\n", 2, 1, false, oneOfEach},
        {"keine\n", 1, 0, false, bothKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.constData());
        writeFile("C:\\Docs\\a.txt", "alt");
        writeFile("C:\\Docs\\Sub\\b.txt", "alt");
        const CliResult r = runCli({"dir", kStart, "--ask"}, env(), c.typed);
        // The broken stored file always fails, so every case ends with exit code 1.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.count("ersetzen?"), c.questions) << qPrintable(r.err);
        EXPECT_EQ(r.err.count("[o=ersetzen/a=behalten/alle/keine] keine (Eingabe zu Ende)\n"), c.inputEnded ? 1 : 0)
            << qPrintable(r.err);
        // Counts the two files that no longer hold "alt", without relying on which file was asked
        // first.
        EXPECT_EQ(int(readFile("C:\\Docs\\a.txt") != "alt") + int(readFile("C:\\Docs\\Sub\\b.txt") != "alt"),
                  c.replaced);
        // The summary is the last line on stderr.
        EXPECT_EQ(r.err.split('\n', Qt::SkipEmptyParts).last(), c.summary) << qPrintable(r.err);
    }
}

TEST_F(DirCommandTest, UsageErrors)
{
    struct Case {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"dir", "D:\\Store\\Set1"}, "Kein Backup-Pfad (keine Laufwerks- oder Serverebene"},
        {{"dir", kStart, "--rule", "before"}, "--before"},
        {{"dir", kStart, "--rule", "sometimes"}, "Unbekannte Regel"},
        {{"dir", kStart, "--rule", "before", "--before", "gestern"}, "Datum nicht lesbar"},
        {{"dir", kStart, "--before", "2018-04-11 00:00"}, "--before gilt nur mit --rule before"},
        {{"dir"}, "quorbin-restore dir"},
        {{"dir", kStart, "--to", kStart + "\\Neu"}, "in der Datensicherung selbst"},
    };
    // No usage error may change the store, which is compared as a whole after all the cases.
    const auto storeBefore = snapshot("D:\\");
    for (const Case& c : cases) {
        const CliResult r = runCli(c.arguments, env());
        EXPECT_EQ(r.exitCode, 2) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(snapshot("D:\\"), storeBefore);
}

// A start directory that is not there is something not restored, as a missing stored file is.
TEST_F(DirCommandTest, AMissingStartDirectoryFailsNamingItNoUsageError)
{
    // The message names the stored path and, in parentheses, its host form.
    const QString missing = kStart + "\\Fehlt";
    const QString named = "Verzeichnis nicht gefunden: " + missing + " (" + platform::toHostPath(missing) + ")";
    const QStringList cases[] = {
        {"dir", missing},
        {"dir", platform::toHostPath(missing)},
        {"verify", missing},
        {"find", "*.txt", missing},
        {"versions", missing + "\\a.txt"},
    };
    // Dir with either path form, verify, find and versions all give the same single line and exit
    // code 1, not the usage code 2.
    for (const QStringList& arguments : cases) {
        const CliResult r = runCli(arguments, env());
        EXPECT_EQ(r.exitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_EQ(r.err.trimmed(), named) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A file where the folder is meant is named as such.
    writeFile(kStart + "\\Datei", "x");
    // A path that exists as a file gets its own message, again with the host form in parentheses.
    const CliResult file = runCli({"verify", kStart + "\\Datei"}, env());
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_EQ(file.err.trimmed(), "Kein Verzeichnis, eine Datei: " + kStart + "\\Datei (" +
                                      platform::toHostPath(kStart + "\\Datei") + ")");
}

TEST_F(DirCommandTest, TrailingSeparatorOfTheStartDirectoryIsDropped)
{
    // The trailing backslash is dropped, so the log line shows the path without it.
    const CliResult r = runCli({"dir", kStart + "\\", "--rule", "original"}, env());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(line(kStart + "\\a.txt.00001.nxz", at(10), "C:\\Docs\\a.txt"))) << qPrintable(r.out);
}

TEST_F(DirCommandTest, VersionsListsOldestFirst)
{
    // Naming any version lists all of them, oldest first, as time, tab, stored path.
    const CliResult r = runCli({"versions", kStart + "\\a.txt.00002.nxz"}, env());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, platform::userDateTimeText(at(10)) + "\t" + kStart + "\\a.txt.00001.nxz\n" +
                         platform::userDateTimeText(at(12)) + "\t" + kStart + "\\a.txt.00002.nxz\n");
    // A stored file with no versions at all gives exit code 1.
    EXPECT_EQ(runCli({"versions", kStart + "\\none.txt.00001.nxz"}, env()).exitCode, 1);
}

TEST_F(DirCommandTest, VersionsNamesTheVersionWhoseTimeCannotBeRead)
{
    // The error names that version, and the exit code is 1.
    platform::createFolders(kStart + "\\a.txt.00003.nxz\\");  // a directory has no time
    const CliResult r = runCli({"versions", kStart + "\\a.txt.00001.nxz"}, env());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "Zeit einer Version nicht lesbar: " + kStart + "\\a.txt.00003.nxz");
}

TEST_F(DirCommandTest, AFileWithLaterVersionsOnlyIsNamedOnStderrAndByVersions)
{
    // plan.txt has versions 00002 and 00003 but no 00001.
    writeStoredFile(kStart + "\\plan.txt.00002.nxz", "zwei", "k", at(12));
    writeStoredFile(kStart + "\\plan.txt.00003.nxz", "drei", "k", at(13));

    const CliResult r = runCli({"dir", kStart}, env());
    // The skipped file leaves the exit code at 0 and gets no line in the log, only the warning on
    // stderr.
    EXPECT_EQ(r.exitCode, 0) << "the log has no ERROR line, as before";
    EXPECT_FALSE(r.out.contains("plan.txt"));
    EXPECT_EQ(r.err.trimmed(), "Warnung: nur spätere Versionen, die erste fehlt, nicht wiederhergestellt: " + kStart +
                                   "\\plan.txt (plan.txt.00002.nxz, plan.txt.00003.nxz)");

    const CliResult versions = runCli({"versions", kStart + "\\plan.txt.00003.nxz"}, env());
    EXPECT_EQ(versions.exitCode, 0);
    // Versions still lists both, one line each, and warns that dir will not restore the file.
    EXPECT_EQ(versions.out.count('\n'), 2);
    EXPECT_EQ(versions.err.trimmed(),
              "Warnung: die erste Version fehlt; dir stellt diese Datei nicht wieder her: " + kStart + "\\plan.txt");
}

TEST_F(DirCommandTest, InterruptedInTheMiddleOfAFileItLeavesNothingHalfWrittenAndKeepsTheOldFile)
{
    // 256 MiB, so the write lasts long enough for the signal to land in the middle of this file;
    // the old file of the same name must survive it.
    writeStoredFile(kStart + "\\Sub\\gross.bin.00001.nxz", QByteArray(256 << 20, 'q'), "k", at(11));
    writeFile("C:\\Docs\\Sub\\gross.bin", "the user's old file");
    const QString targetDirectory = host("c/Docs/Sub");
    // The signal is sent only once a file being written in the target folder already holds bytes.
    const auto halfWritten = [&](qint64 pid) {
        const QList<qint64> sizes = filesBeingWritten(pid, targetDirectory);
        return !sizes.isEmpty() && sizes.first() > 0;
    };

    for (const int signal : {SIGINT, SIGTERM}) {
        QString out;
        EXPECT_TRUE(interruptCli({"dir", kStart}, env(), halfWritten, signal, &out)) << "the signal ends the run";
        // After the record, the stored files it did not come to: three in all, less those with
        // a line of their own.
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        const qsizetype fertig = lines.indexOf("fertig");
        ASSERT_GE(fertig, 1) << qPrintable(out);
        ASSERT_GT(lines.size(), fertig + 1) << qPrintable(out);
        // Three stored files in all (a, b, gross); with "fertig" at index 2 only one file has a
        // line, so 3 - 1 = 2 are counted, in the plural form.
        const qsizetype notReached = 3 - (fertig - 1);
        EXPECT_EQ(lines[fertig + 1], notReached == 1 ? QString("abgebrochen: 1 gespeicherte Datei nicht erreicht")
                                                     : QString("abgebrochen: %1 gespeicherte Dateien nicht erreicht")
                                                           .arg(notReached))
            << qPrintable(out);
        EXPECT_EQ(readFile("C:\\Docs\\Sub\\gross.bin"), QByteArray("the user's old file"));
        // Hidden files are included, so a half-written part file cannot hide from the check.
        EXPECT_EQ(QDir(targetDirectory).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(tempFiles(), QStringList());
    }

    // With --json the summary says it: the status the shell sees and the files not reached.
    QString out;
    EXPECT_TRUE(interruptCli({"dir", kStart, "--json"}, env(), halfWritten, SIGINT, &out));
    const QList<QJsonObject> objects = parseJsonLines(out);
    ASSERT_FALSE(objects.isEmpty());
    const QJsonObject summary = objects.last();
    EXPECT_EQ(summary["type"].toString(), "summary");
    EXPECT_EQ(summary["exit"].toInt(), 128 + SIGINT);
    EXPECT_EQ(summary["cause"].toString(), "cancelled");
    // The same count as in the text log: three stored files less those with a "file" object.
    EXPECT_EQ(summary["not_reached"].toInt(), 3 - objectsOfType(objects, "file").size()) << qPrintable(out);
    EXPECT_EQ(readFile("C:\\Docs\\Sub\\gross.bin"), QByteArray("the user's old file"));

    // `timeout` signals the process and then its group: the same signal twice at once is one
    // request, and the run still ends with its summary.
    const auto signalledOnce = [&](qint64 pid) { return halfWritten(pid) && ::kill(pid_t(pid), SIGTERM) == 0; };
    out.clear();
    // signalledOnce itself sends a SIGTERM just before reporting ready, so two SIGTERMs arrive
    // almost together; the summary must still show a single 128 + SIGTERM.
    EXPECT_TRUE(interruptCli({"dir", kStart, "--json"}, env(), signalledOnce, SIGTERM, &out));
    const QList<QJsonObject> twice = parseJsonLines(out);
    ASSERT_FALSE(twice.isEmpty());
    EXPECT_EQ(twice.last()["exit"].toInt(), 128 + SIGTERM) << qPrintable(out);
}

TEST_F(DirCommandTest, NoVersionBeforeTheDateTakesTheOldestAndSaysSo)
{
    // The date lies before every version, so each file takes its oldest: a.txt gets "eins", and
    // the warning names the version and its time.
    const CliResult r = runCli({"dir", kStart, "--rule", "before", "--before", "2018-04-01 00:00"}, env());
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("eins"));
    EXPECT_TRUE(r.err.contains("Warnung: keine Version vor dem Datum, die älteste genommen: " + kStart +
                               "\\a.txt.00001.nxz (" + platform::userDateTimeText(at(10)) + ")"))
        << qPrintable(r.err);
    EXPECT_EQ(r.err.count("Warnung"), 2) << "a.txt and b.txt";

    // A date after every version gives no warning.
    const CliResult quiet = runCli({"dir", kStart, "--rule", "before", "--before", "2018-04-30 00:00"}, env());
    EXPECT_FALSE(quiet.err.contains("Warnung")) << qPrintable(quiet.err);
}

TEST_F(DirCommandTest, RestoredFilesGetTheVersionsTimeInEveryLocaleAndTheLogLineHasNoEmptyZone)
{
    // Locales with different calendars, digits and date formats; each run must set the file's time
    // to the version's time and leave no empty "()" in the log.
    const char* const locales[] = {"de_DE", "en_US", "es_ES", "fa_IR", "ps_AF", "sq_AL", "as_IN", "ja_JP"};
    for (const char* locale : locales) {
        SCOPED_TRACE(locale);
        QProcessEnvironment e = env();
        e.insert("LC_ALL", QString::fromLatin1(locale) + ".UTF-8");
        e.insert("LANG", QString::fromLatin1(locale) + ".UTF-8");
        const CliResult r = runCli({"dir", kStart, "--to", "E:\\Neu", "--rule", "original"}, e);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_FALSE(r.out.contains("()")) << qPrintable(r.out);
        EXPECT_EQ(QFileInfo(host("e/Neu/a.txt")).lastModified().toSecsSinceEpoch(), at(10).toSecsSinceEpoch());
        // The target is removed so the next locale writes the file anew.
        QDir(host("e/Neu")).removeRecursively();
    }
}

TEST_F(DirCommandTest, AVersionFromTheRepeatedHourOfTheClockChangeKeepsItsTime)
{
    // 02:30 of 28 October 2018 came twice in Berlin; this is the second time (CET).
    const QDateTime secondTime = QDateTime::fromSecsSinceEpoch(QDateTime(QDate(2018, 10, 28), QTime(1, 30), Qt::UTC).toSecsSinceEpoch());
    // 01:30 UTC is 02:30 CET, the second pass through that hour in Berlin.
    writeStoredFile(kStart + "\\Herbst\\x.txt.00001.nxz", "x", "k", secondTime);
    QProcessEnvironment e = env();
    // Only the child process runs in Berlin time; the check compares seconds since the epoch, so
    // the test's own zone does not matter.
    e.insert("TZ", "Europe/Berlin");
    const CliResult r = runCli({"dir", kStart + "\\Herbst", "--to", "E:\\Neu"}, e);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(QFileInfo(host("e/Neu/x.txt")).lastModified().toSecsSinceEpoch(), secondTime.toSecsSinceEpoch());
}

TEST_F(DirCommandTest, OriginalPathsOnTheHostsWholeFileSystemAreRefused)
{
    // Z$\tmp is placed on the host's /tmp, so restoring to the original place would write outside
    // the sandbox.
    writeStoredFile("D:\\Store\\Set1\\Z$\\tmp\\quorbin-test-nowhere\\x.txt.00001.nxz", "x", "k", at(10));
    const CliResult r = runCli({"dir", "D:\\Store\\Set1\\Z$\\tmp"}, env());
    // Refused as a usage error, and nothing is created under /tmp.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("das ganze System")) << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists("/tmp/quorbin-test-nowhere"));

    // With --to the same tree is restored into the sandbox without complaint.
    const CliResult elsewhere = runCli({"dir", "D:\\Store\\Set1\\Z$\\tmp", "--to", "E:\\Neu"}, env());
    EXPECT_EQ(elsewhere.exitCode, 0) << qPrintable(elsewhere.err);
    EXPECT_EQ(readFile("E:\\Neu\\quorbin-test-nowhere\\x.txt"), QByteArray("x"));
}

}  // namespace
}  // namespace quorbin::test
