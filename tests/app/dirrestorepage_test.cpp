/*
 * Tests the directory restore page of Tquorbin. A walk over a stored directory restores each
 * file's chosen version to its original path or below a new start directory. It logs one line per
 * file in Memo2 and sums up in sbPanel0. Each test builds a fresh window with key kKey, writes
 * stored files with fixed times, and starts the walk through zurueckladen, which waits for the job
 * runner to be idle. Results are checked against the disk, the log, ScriptedUser's record of
 * messages, questions and pointer changes, and the lines quorbin-restore prints for the same
 * restore.
 */
#include "app/backupsetpage.h"
#include "app/datefield.h"
#include "app/directoryedit.h"
#include "app/directorylist.h"
#include "app/dirrestorepage.h"
#include "app/filelist.h"
#include "app/filerestorepage.h"
#include "app/jobrunner.h"
#include "app/pagecontrol.h"
#include "app/radiogroup.h"
#include "app/tquorbin.h"
#include "engine/versions.h"
#include "fixtures/cli.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"
#include "platform/winpath.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorbin::app {
namespace {

// The stored directory every restore starts from. Its C$\Docs below the set root D:\Store\Set1
// goes back to C:\Docs.
const QString kStart = "D:\\Store\\Set1\\C$\\Docs";
// Written as a UTF-16 literal, so the ü does not depend on the source file's encoding.
const QString kKey = QString::fromUtf16(u"Schl\u00FCssel");

// All times fall in April 2018; for example, at(12, 23, 59) is 12 April at 23:59.
QDateTime at(int day, int hour = 10, int minute = 0) { return QDateTime(QDate(2018, 4, day), QTime(hour, minute)); }

// The log line for a restored file: the stored version path, the arrow with three spaces, the time
// in the user's form, then the target path.
QString line(const QString& versionPath, const QDateTime& time, const QString& target)
{
    return versionPath + "--->   " + platform::userDateTimeText(time) + " " + target;
}

class DirRestorePageTest : public test::SandboxTest {
protected:
    // An empty set path opens the window with no set. The key is then typed into the set page, as
    // a user would.
    void SetUp() override
    {
        SandboxTest::SetUp();
        window = std::make_unique<Tquorbin>(QString());
        window->setPage->eschlussel->setText(kKey);
    }
    void TearDown() override
    {
        // Resetting the window first ends it while the sandbox still exists.
        window.reset();
        SandboxTest::TearDown();
    }

    // a.txt in three versions, the middle one exactly at 23:59 of the 12th; b.txt below.
    void writeStore()
    {
        // In these tests a higher version number is a later version; the newest rule restores
        // 00003.
        test::writeStoredFile(kStart + "\\a.txt.00001.nxz", "eins", kKey, at(10));
        test::writeStoredFile(kStart + "\\a.txt.00002.nxz", "zwei", kKey, at(12, 23, 59));
        test::writeStoredFile(kStart + "\\a.txt.00003.nxz", "drei", kKey, at(14));
        // The ¯ in the stored directory name comes back as a space in the restored path, as Sub
        // Ordner below shows.
        test::writeStoredFile(kStart + "\\Sub¯Ordner\\b.txt.00001.nxz", "b", kKey, at(11));
        // A plain file in the store, with no version suffix, is restored with the same content.
        writeFile(kStart + "\\liesmich.txt", "plain");
    }

    // Skips empty lines, so a trailing newline adds no element.
    QStringList memoLines() const { return window->Memo2->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

    // The same restore by quorbin-restore dir: its standard output lines.
    QStringList cliLines(const QStringList& options) const
    {
        // The key reaches the command through QUORBIN_KEY in a copy of the test's environment.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORBIN_KEY", kKey);
        const test::CliResult result = test::runCli(QStringList{"dir", kStart} + options, environment);
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.exitCode, 0) << qPrintable(result.err);
        return result.out.split(u'\n', Qt::SkipEmptyParts);
    }

    // Starts the walk; `whileRunning` acts before the window gets to see any of its reports.
    void zurueckladen(int rule, const std::function<void()>& whileRunning = {})
    {
        window->dirPage->StartDir->setText(kStart);
        // The rule is the index in the Version group, whose items are the original version, the
        // version up to the date, and the newest version.
        window->dirPage->Version->setItemIndex(rule);
        window->dirPage->Button2->click();
        if (whileRunning)
            whileRunning();
        // waitForIdle returns once the job runner has no work left, so checks after zurueckladen
        // see the finished walk.
        window->jobs().waitForIdle();
    }

    test::ScriptedUser user;
    std::unique_ptr<Tquorbin> window;
};

TEST_F(DirRestorePageTest, StartsWithItsControlsAsTheyAreLaidOut)
{
    Tquorbin& w = *window;
    EXPECT_EQ(w.dirPage->GroupBox8->title(), "Schritt 1: Auswahl der Datensicherung");
    EXPECT_EQ(w.dirPage->GroupBox3->title(), "Inhalt der Datensicherung");
    EXPECT_EQ(w.dirPage->GroupBox9->title(), "2. Schritt: Auswahl des Zielverzeichnisses und der Version");
    EXPECT_EQ(w.dirPage->GroupBox13->title(), "3. Schritt: Version die zurückgeladen werden soll");
    EXPECT_EQ(w.dirPage->StartDir->text(), "StartDir");
    EXPECT_EQ(w.dirPage->Art->title(), "Art der Wiederherstellung");
    EXPECT_EQ(w.dirPage->Art->item(0)->text(), "auf Ursprungspfad zurückkopieren");
    EXPECT_EQ(w.dirPage->Art->item(1)->text(), "auf neues Verzeichnis zurückkopieren");
    EXPECT_EQ(w.dirPage->Art->itemIndex(), 0);
    EXPECT_EQ(w.dirPage->zdt->text(), "Neues Startverzeichnis:");
    EXPECT_EQ(w.dirPage->Zieldir->text(), QString());
    EXPECT_FALSE(w.dirPage->Zieldir->isEnabled());
    EXPECT_EQ(w.dirPage->Zieldir->dialogText, "Zielverzeichnis auswählen");
    EXPECT_EQ(w.dirPage->Version->title(), "Version");
    ASSERT_EQ(w.dirPage->Version->count(), 3);
    EXPECT_EQ(w.dirPage->Version->item(0)->text(), "Ursprungsversion zurückladen ");
    EXPECT_EQ(w.dirPage->Version->item(1)->text(), "Version bis einschl. Datum");
    EXPECT_EQ(w.dirPage->Version->item(2)->text(), "neueste Version zurückladen");
    EXPECT_EQ(w.dirPage->Version->itemIndex(), 2);
    EXPECT_EQ(w.dirPage->Erldat->date(), QDate::currentDate());
    EXPECT_EQ(w.dirPage->Erldat->text(), QDate::currentDate().toString("dd.MM.yy")) << "German short form, two-digit year";
    EXPECT_TRUE(w.dirPage->Erldat->calendarAction()->isVisible());
    EXPECT_EQ(w.dirPage->Erltime->text(), "23:59");
    EXPECT_EQ(w.dirPage->frag->text(), "vor Überschreiben nachfragen");
    EXPECT_FALSE(w.dirPage->frag->isChecked());
    EXPECT_EQ(w.dirPage->Button2->text(), "Zurückladen");
}

TEST_F(DirRestorePageTest, EachRuleLogsTheLinesOfTheCommandLineAndRestoresItsVersion)
{
    struct Case {
        const char* name;
        int rule;
        QStringList cliOptions;
        QByteArray content;
        QString versionPath;
        QDateTime time;
    };
    // Under the before rule, 00002 stamped exactly 12.04.2018 23:59 is skipped, so 00001 from the
    // 10th is restored.
    const QList<Case> cases = {
        {"original", 0, {"--rule", "original"}, "eins", kStart + "\\a.txt.00001.nxz", at(10)},
        // A version at exactly 23:59 lies after the limit.
        {"before", 1, {"--rule", "before", "--before", "12.04.2018 23:59"}, "eins", kStart + "\\a.txt.00001.nxz", at(10)},
        {"newest", 2, {"--rule", "newest"}, "drei", kStart + "\\a.txt.00003.nxz", at(14)},
    };
    writeStore();
    // Taken once before all cases, so a change by any of the three restores shows up at the end.
    const auto storeBefore = snapshot("D:\\");
    // Set once for all cases; only the before rule reads these fields.
    window->dirPage->Erldat->setDate(QDate(2018, 4, 12));
    window->dirPage->Erltime->setText("23:59");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case, so every restore replaces an existing file; with frag
        // unchecked, nothing is asked.
        writeFile("C:\\Docs\\a.txt", "vorher");
        // Old text that must be gone: the restore clears the log before it writes start.
        window->Memo2->setPlainText("alter Inhalt");
        window->Aktionabbrechen1->trigger();  // a cancel while nothing runs is not kept for later
        // Cleared so that pointerChanges[0] below is this restore's first change.
        user.pointerChanges.clear();

        zurueckladen(c.rule);

        const QStringList lines = memoLines();
        // Five lines: start, one line each for a.txt and b.txt in no fixed order (hence contains),
        // fertig, and the line naming where the files went.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines.first(), "start");
        EXPECT_EQ(lines[3], "fertig");
        EXPECT_EQ(lines.last(), "wiederhergestellt nach: " + host("c/Docs"));
        EXPECT_TRUE(lines.contains(line(c.versionPath, c.time, "C:\\Docs\\a.txt"))) << qPrintable(lines.join('\n'));
        EXPECT_TRUE(lines.contains(line(kStart + "\\Sub¯Ordner\\b.txt.00001.nxz", at(11), "C:\\Docs\\Sub Ordner\\b.txt")));
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), c.content);
        // The restored file carries the stored version's time as its last write time.
        EXPECT_EQ(platform::lastWriteTime("C:\\Docs\\a.txt"), c.time);
        EXPECT_EQ(readFile("C:\\Docs\\liesmich.txt"), QByteArray("plain"));
        EXPECT_EQ(window->sbPanel0->text(), "abgeschlossen; 2 Dateien wiederhergestellt nach " + host("c/Docs"));
        // A finished restore switches to the log page.
        EXPECT_EQ(window->ftp->currentIndex(), Tquorbin::LogPage);
        EXPECT_EQ(window->Label5->text(), "Log ansehen");
        EXPECT_EQ(user.pointerChanges.value(0), Pointer::Busy) << "the hourglass from the start";
        EXPECT_EQ(user.pointer(), Pointer::Normal);
        // The window's log must match the command line's output, line for line.
        EXPECT_EQ(lines, cliLines(c.cliOptions));
    }
    EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(snapshot("D:\\"), storeBefore) << "the store is only read";
}

TEST_F(DirRestorePageTest, RestoresBelowTheNewStartDirectory)
{
    writeStore();
    // Index 1 of Art restores below Zieldir instead of the original paths.
    window->dirPage->Art->setItemIndex(1);
    window->dirPage->Zieldir->setText("E:\\Neu");

    zurueckladen(kNewestVersion);

    EXPECT_EQ(readFile("E:\\Neu\\a.txt"), QByteArray("drei"));
    EXPECT_EQ(readFile("E:\\Neu\\Sub Ordner\\b.txt"), QByteArray("b"));
    EXPECT_EQ(readFile("E:\\Neu\\liesmich.txt"), QByteArray("plain"));
    // Nothing was written at the original place.
    EXPECT_FALSE(exists("C:\\Docs"));
    const QStringList lines = memoLines();
    EXPECT_TRUE(lines.contains(line(kStart + "\\a.txt.00003.nxz", at(14), "E:\\Neu\\a.txt"))) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines, cliLines({"--to", "E:\\Neu"}));

    // Back at index 0 the field keeps its text, and the restore goes to the original paths.
    window->dirPage->Art->setItemIndex(0);
    EXPECT_EQ(window->dirPage->Zieldir->text(), "E:\\Neu");
    zurueckladen(kNewestVersion);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("drei"));
}

// Paths typed in the host's form are the same places; a relative one is refused before any
// work starts, since the window has no current directory the user could know.
TEST_F(DirRestorePageTest, HostPathsInTheFieldsAreTakenAndShownAsWindowsPaths)
{
    writeStore();
    window->dirPage->Art->setItemIndex(1);
    // A host path such as host("e/Neu") is rewritten in its field to E:\Neu before the restore.
    // Relative paths stay as typed and are refused, a relative StartDir with the general
    // backup-path message.
    const struct {
        const char* name;
        QString start;
        QString newStart;
        QString shownStart;
        QString shownNewStart;
        QString message;  // empty: the restore runs
    } cases[] = {
        {"host new start", kStart, host("e/Neu"), kStart, "E:\\Neu", {}},
        {"host start", platform::toHostPath(kStart), "E:\\Zwei", kStart, "E:\\Zwei", {}},
        {"relative new start", kStart, "Neu", kStart, "Neu",
         "Kein vollständiger Pfad: Neu\nBitte mit Laufwerk (C:\\…) oder ab / angeben."},
        {"relative start", "Store/Set1", "E:\\Drei", "Store/Set1", "E:\\Drei", "Kein Backup-Pfad. Bitte neu wählen!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.messages.clear();
        window->Memo2->clear();
        window->dirPage->StartDir->setText(c.start);
        window->dirPage->Zieldir->setText(c.newStart);
        window->dirPage->Button2->click();
        window->jobs().waitForIdle();
        // The fields keep the converted form after the click, as the shown columns expect.
        EXPECT_EQ(window->dirPage->StartDir->text(), c.shownStart);
        EXPECT_EQ(window->dirPage->Zieldir->text(), c.shownNewStart);
        // An empty message means the restore must run and put the newest a.txt under the shown new
        // start.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join('\n'));
            EXPECT_EQ(readFile(c.shownNewStart + "\\a.txt"), QByteArray("drei"));
        } else {
            EXPECT_EQ(user.messages, QStringList{c.message});
            EXPECT_TRUE(window->Memo2->toPlainText().isEmpty()) << "nothing started";
        }
    }
    // E:\Drei belongs to the refused relative-start case, so it must never have been created.
    EXPECT_FALSE(exists("E:\\Drei"));
}

TEST_F(DirRestorePageTest, TheStatusCountsFilesWithLaterVersionsOnly)
{
    writeStore();
    // plan.txt has a version 00002 but no 00001. The newest rule passes over it, and the status
    // counts it apart.
    test::writeStoredFile(kStart + "\\plan.txt.00002.nxz", "zwei", QString(), at(12));

    zurueckladen(kNewestVersion);

    EXPECT_FALSE(memoLines().join('\n').contains("plan.txt")) << "the log stays as it was";
    EXPECT_EQ(window->sbPanel0->text(), "abgeschlossen; 2 Dateien wiederhergestellt nach " + host("c/Docs") +
                                            "; 1 Datei nur mit späteren Versionen, ohne erste Version übergangen");
}

TEST_F(DirRestorePageTest, AsksBeforeReplacingWhenTold)
{
    writeStore();
    writeFile("C:\\Docs\\a.txt", "vorher");
    window->dirPage->frag->setChecked(true);

    zurueckladen(kNewestVersion);  // Cancel

    // The question names the Windows target and, on its second line, the host path that target
    // maps to.
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_EQ(user.questions[0].text, "Datei C:\\Docs\\a.txt ersetzen?\n" + host("c/Docs/a.txt"));
    EXPECT_EQ(user.questions[0].caption, "Datei wiederherstellen, überschreiben?");
    EXPECT_EQ(user.questions[0].buttons, Buttons::OkCancelForAll);
    // A declined file is logged as an ERROR line for its stored version and counted in the status
    // as not replaced.
    EXPECT_TRUE(memoLines().contains("ERROR *****" + kStart + "\\a.txt.00003.nxz--->   nicht rückgesichert (nicht ersetzt)"));
    EXPECT_EQ(window->sbPanel0->text(), "Fehler: 1 Datei wiederhergestellt nach " + host("c/Docs") +
                                            "; 1 Datei nicht ersetzt");
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("vorher"));
    EXPECT_EQ(readFile("C:\\Docs\\Sub Ordner\\b.txt"), QByteArray("b")) << "no question without an existing file";

    // b.txt now exists from the first run, so this run asks twice; three queued answers cover both
    // questions.
    user.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    zurueckladen(kNewestVersion);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("drei"));
}

TEST_F(DirRestorePageTest, RefusesWhatCannotBeRestoredAndTellsWhy)
{
    struct Case {
        const char* name;
        QString startDir;
        int art;
        QString zieldir;
        QString message;
    };
    // StartDir's initial text and the set root itself are refused as backup paths. A blank Zieldir
    // counts as none when Art asks for a new start directory.
    const QList<Case> cases = {
        {"initial text", "StartDir", 0, {}, "Kein Backup-Pfad. Bitte neu wählen!"},
        {"store root", "D:\\Store\\Set1", 0, {}, "Kein Backup-Pfad. Bitte neu wählen!"},
        {"no new start directory", kStart, 1, {}, "Bitte zuerst das neue Startverzeichnis wählen!"},
        {"blank new start directory", kStart, 1, "  ", "Bitte zuerst das neue Startverzeichnis wählen!"},
    };
    writeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.messages.clear();
        // The page is made current so the test can check that a refusal does not switch to the log
        // page.
        window->ftp->setCurrentIndex(Tquorbin::VerzeichnisPage);
        window->Memo2->setPlainText("alter Inhalt");
        window->dirPage->StartDir->setText(c.startDir);
        window->dirPage->Art->setItemIndex(c.art);
        window->dirPage->Zieldir->setText(c.zieldir);

        window->dirPage->Button2->click();

        EXPECT_EQ(user.messages, QStringList{c.message});
        EXPECT_EQ(window->Memo2->toPlainText(), QString()) << "the log has been cleared";
        EXPECT_EQ(window->ftp->currentIndex(), Tquorbin::VerzeichnisPage);
        // No file on either drive and no pointer change: the refusal comes before any work.
        EXPECT_TRUE(snapshot("C:\\").isEmpty());
        EXPECT_TRUE(snapshot("E:\\").isEmpty());
        EXPECT_TRUE(user.pointerChanges.isEmpty());
    }
}

TEST_F(DirRestorePageTest, ATimeThatDoesNotConvertLogsStartAndFertigAndReachesTheErrorReport)
{
    writeStore();
    window->dirPage->Erldat->setDate(QDate(2018, 4, 12));
    // "2" does not read as a time. The message quotes the date and time text it failed to read.
    window->dirPage->Erltime->setText("2");

    zurueckladen(kVersionBeforeDate);

    // The walk still logs start and fertig, with no file line between them.
    EXPECT_EQ(memoLines(), (QStringList{"start", "fertig"}));
    EXPECT_EQ(user.messages, QStringList{"'12.04.18 2:' ist kein gültiges Datum mit Uhrzeit"});
    EXPECT_TRUE(snapshot("C:\\").isEmpty());
    EXPECT_EQ(user.pointer(), Pointer::Normal);

    // Under the other rules the fields are not read.
    user.messages.clear();
    zurueckladen(kNewestVersion);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("drei"));
}

TEST_F(DirRestorePageTest, ACancelWhileTheWalkWaitsForAnAnswerFinishesTheFileInHandAndStops)
{
    // The user presses "Aktion abbrechen" while the question about the first file is open,
    // then agrees to replace it.
    class CancellingUser : public test::ScriptedUser {
    public:
        Answer ask(const QString& text, const QString& caption, Buttons buttons) override
        {
            // The cancel is triggered from inside ask, while the walk waits for this answer.
            window->Aktionabbrechen1->trigger();
            return ScriptedUser::ask(text, caption, buttons);
        }
        Tquorbin* window = nullptr;
    } cancelling;
    cancelling.window = window.get();
    // Two OK answers are queued, but the checks below expect only one question, the cancel having
    // stopped the walk after that file.
    cancelling.answers = {Answer::Ok, Answer::Ok};
    const QByteArray big = test::mixedContent(600000);
    // Six stored files of 600000 bytes across Sub0 to Sub2 (i % 3), each with an existing target,
    // so each would prompt.
    for (int i = 0; i < 6; ++i) {
        test::writeStoredFile(kStart + QStringLiteral("\\Sub%1\\x%2.bin.00001.nxz").arg(i % 3).arg(i), big, kKey, at(10));
        writeFile(QStringLiteral("C:\\Docs\\Sub%1\\x%2.bin").arg(i % 3).arg(i), "vorher");
    }
    window->dirPage->frag->setChecked(true);

    zurueckladen(kNewestVersion);

    ASSERT_EQ(cancelling.questions.size(), 1);
    const QStringList lines = memoLines();
    // Five lines: start, the one restored file, fertig, the cancel note and the summary.
    ASSERT_EQ(lines.size(), 5) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(lines[1].startsWith("ERROR")) << qPrintable(lines[1]);
    EXPECT_EQ(lines[2], "fertig");
    // Five of the six stored files were never reached.
    EXPECT_EQ(lines[3], "abgebrochen: 5 gespeicherte Dateien nicht erreicht");
    EXPECT_EQ(lines.last(), "wiederhergestellt nach: " + host("c/Docs")) << "the file in hand was finished";
    // The restored path is the last space-separated word of the file's log line; these target
    // paths contain no spaces.
    const QString restored = lines[1].mid(lines[1].lastIndexOf(' ') + 1);
    EXPECT_EQ(readFile(restored), big) << "the file in hand is finished";
    int replaced = 0;
    // Exactly one target on C: holds the new content; the other five keep "vorher".
    for (const QByteArray& content : snapshot("C:\\"))
        replaced += content == big ? 1 : 0;
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(window->sbPanel0->text(), "abgebrochen; 1 Datei wiederhergestellt nach " + host("c/Docs"));
}

TEST_F(DirRestorePageTest, ArtEnablesTheNewStartDirectory)
{
    // Clicking item 1 enables Zieldir; clicking item 0 disables it again but leaves its text.
    window->dirPage->Art->item(1)->click();
    EXPECT_TRUE(window->dirPage->Zieldir->isEnabled());
    window->dirPage->Zieldir->setText("E:\\Neu");
    window->dirPage->Art->item(0)->click();
    EXPECT_FALSE(window->dirPage->Zieldir->isEnabled());
    EXPECT_EQ(window->dirPage->Zieldir->text(), "E:\\Neu");
}

TEST_F(DirRestorePageTest, TheFolderDialogOfTheNewStartDirectory)
{
    window->dirPage->Art->setItemIndex(1);
    window->dirPage->Zieldir->setText(QString::fromUtf16(u"E:\\Ziel¯Ordner"));

    window->dirPage->Zieldir->button()->click();  // cancelled

    ASSERT_EQ(user.dialogs.size(), 1);
    EXPECT_EQ(user.dialogs[0].title, "Zielverzeichnis auswählen");
    // Even a cancelled dialog rewrites the field: ¯ becomes a space and a trailing backslash is
    // added.
    EXPECT_EQ(window->dirPage->Zieldir->text(), "E:\\Ziel Ordner\\");

    user.dialogChoices << QStringLiteral("E:\\Neu");
    window->dirPage->Zieldir->button()->click();
    EXPECT_EQ(window->dirPage->Zieldir->text(), "E:\\Neu");
}

TEST_F(DirRestorePageTest, ChangingTheDirectoryOfTheStoreListFillsStartDir)
{
    writeStore();
    // setDirectory reports whether the list could show the directory, and it also fills StartDir.
    ASSERT_TRUE(window->dirPage->zdlbdir->setDirectory("D:\\Store\\Set1\\C$"));
    EXPECT_EQ(window->dirPage->StartDir->text(), "D:\\Store\\Set1\\C$");

    // The user opens the subdirectory by a double click.
    QTreeWidgetItem* docs = window->dirPage->zdlbdir->findItems("Docs", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(docs, nullptr);
    // itemActivated is emitted directly to act as the user's double click.
    emit window->dirPage->zdlbdir->itemActivated(docs, 0);

    EXPECT_EQ(window->dirPage->StartDir->text(), kStart);
    // A typed StartDir replaces the list's choice, so only b.txt is restored and a.txt is not.
    window->dirPage->StartDir->setText(kStart + "\\Sub¯Ordner");  // typed
    window->dirPage->Button2->click();
    window->jobs().waitForIdle();
    EXPECT_EQ(readFile("C:\\Docs\\Sub Ordner\\b.txt"), QByteArray("b"));
    EXPECT_FALSE(exists("C:\\Docs\\a.txt"));
}

}  // namespace
}  // namespace quorbin::app

namespace quorbin::app {
namespace {

TEST_F(DirRestorePageTest, WhileAWalkRunsOtherLongCommandsAreRefusedWithoutStoppingIt)
{
    const QByteArray big = test::mixedContent(600000);
    // Three files of 600000 bytes. x1.bin is also selected on the file page for the two file-page
    // commands tried below.
    for (const char* name : {"x1.bin", "x2.bin", "x3.bin"})
        test::writeStoredFile(kStart + "\\" + name + ".00001.nxz", big, kKey, at(10));
    const QString otherSet = "D:\\Sets\\Anders.set";
    // A set path that would answer the open dialog if ffnen1 reached it. The later check on
    // eschlussel shows that it did not.
    user.dialogChoices << otherSet;
    window->filePage->qdir->setDirectory(kStart);
    window->filePage->qfile->selectName("x1.bin.00001.nxz");
    const QString refused = "Es läuft bereits eine Aktion. Bitte warten oder \"Aktion abbrechen\" wählen.";

    zurueckladen(kNewestVersion, [&] {
        // Each command is tried while the walk runs. The status panel is cleared first, so the
        // refusal text must come from that command.
        for (const auto& command : std::initializer_list<std::function<void()>>{
                 [&] { window->dirPage->Button2->click(); },
                 [&] { window->ffnen1->trigger(); },
                 [&] { window->filePage->tempffnen2->trigger(); },
                 [&] { window->filePage->wiederherstellenananderenOrt1->trigger(); },
             }) {
            window->sbPanel0->clear();
            command();
            EXPECT_EQ(window->sbPanel0->text(), refused);
        }
    });

    EXPECT_TRUE(user.messages.isEmpty()) << "nothing modal pauses the walk";
    EXPECT_EQ(user.dialogs.size(), 0);
    EXPECT_EQ(window->setPage->eschlussel->text(), kKey) << "no other set was loaded";
    const QStringList lines = memoLines();
    // Six lines: start, three files, fertig and the summary; the refused second click added
    // nothing.
    ASSERT_EQ(lines.size(), 6) << qPrintable(lines.join('\n'));
    for (const char* name : {"x1.bin", "x2.bin", "x3.bin"})
        EXPECT_EQ(readFile(QStringLiteral("C:\\Docs\\") + name), big);
    EXPECT_TRUE(user.opened.isEmpty());
}

TEST_F(DirRestorePageTest, ANewStartDirectoryInsideTheStoreIsRefused)
{
    test::writeStoredFile(kStart + "\\a.txt.00001.nxz", "a", kKey, at(10));
    const auto storeBefore = snapshot("D:\\");
    window->dirPage->Art->item(1)->click();
    // A new start directory below kStart would put restored files into the store being read.
    window->dirPage->Zieldir->setText(kStart + "\\Neu");

    zurueckladen(kNewestVersion);

    EXPECT_EQ(user.messages, QStringList{"Das neue Startverzeichnis liegt in der Datensicherung selbst. Bitte neu wählen!"});
    EXPECT_EQ(snapshot("D:\\"), storeBefore);
}

}  // namespace
}  // namespace quorbin::app
