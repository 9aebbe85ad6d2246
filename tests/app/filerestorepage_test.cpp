/*
 * Tests the page that lists a backup store's files and restores them. The fixture writes a small
 * store folder into a sandbox, builds the main window with the key filled in, and points the
 * page's directory list at that folder. Each test then drives the context menu's three commands
 * (open temporarily, restore in place, restore elsewhere) and checks the files written, the
 * messages, the questions and the status. Commands run as jobs, so every trigger is followed by
 * waiting for the job runner to go idle before anything is asserted. A scripted user records what
 * the page asks, shows and opens, and answers from queued answers and dialog choices.
 */
#include "app/backupsetpage.h"
#include "app/directorylist.h"
#include "app/drivecombo.h"
#include "app/filelist.h"
#include "app/filerestorepage.h"
#include "app/jobrunner.h"
#include "app/pagecontrol.h"
#include "app/tquorbin.h"
#include "fixtures/sandbox.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// Store folder below the set's drive level "C$". Files in it restore to the matching path under
// C:, as kTarget and the versions test show.
const QString kFolder = "D:\\Store\\Set1\\C$\\Users\\Anna";
// Stored name carrying a version number and the .nxz suffix. The file list shows it under its
// original name "Brief an Bank.docx", not under this name.
const QString kStoredName = QString::fromUtf16(u"Brief¯an¯Bank.docx.00002.nxz");
const QString kStored = kFolder + "\\" + kStoredName;
const QString kTarget = "C:\\Users\\Anna\\Brief an Bank.docx";
// The key the main stored file is written with. Setting any other key in the page makes its decode
// fail with kFailed.
const QString kKey = QString::fromUtf16(u"Geh€im");
// Start of the message for a failed decode. The tests append the stored file's host path to it.
const QString kFailed = "Fehler beim Zurückladen der Datei\n\nfalscher Schlüssel: ";

// A fixed date and time that differ only by day, so at(11), at(12) and at(13) give versions that
// sort by day.
QDateTime at(int day) { return QDateTime(QDate(2018, 4, day), QTime(14, 3, 10)); }

// The texts of a list's rows, a line per row with its columns separated by " | ".
QStringList rows(const QTreeWidget* list)
{
    QStringList shown;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList columns;
        for (int column = 0; column < list->columnCount(); ++column)
            columns << list->topLevelItem(row)->text(column);
        // A row reads, for example, "plan.00003.NXZ | <date> | 23 | 1".
        shown << columns.join(" | ");
    }
    return shown;
}

// Each test gets a fresh sandbox, a fresh store and a fresh window, so the order of the tests does
// not matter.
class FileRestorePageTest : public test::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // The content is kept so that restored and temporarily opened files can be compared with
        // it byte for byte.
        content = test::mixedContent(70000);
        test::writeStoredFile(kStored, content, kKey, at(10));
        // A plain file with an upper-case suffix. The tests expect it to be listed, opened and
        // restored exactly as it lies.
        writeFile(kFolder + "\\plan.00003.NXZ", "as it lies in the store");
        // A hidden, dot-prefixed stored file, which the first test expects the list to leave out.
        writeFile(kFolder + "\\.versteckt.txt.00001.nxz", "hidden");
        // A subdirectory, which the file list must not show as a row.
        writeFile(kFolder + "\\Unterordner\\x.txt", "x");
        window = std::make_unique<Tquorbin>(QString());
        window->setPage->eschlussel->setText(kKey);
        window->filePage->qdir->setDirectory(kFolder);
    }
    void TearDown() override
    {
        // The window goes before the sandbox's teardown, so it is destroyed while the sandbox
        // paths still exist.
        window.reset();
        SandboxTest::TearDown();
    }

    // ASSERT inside a void helper only returns from the helper. The calling test keeps running,
    // but it is marked failed, and the message carries the name.
    void select(const QString& name) { ASSERT_TRUE(window->filePage->qfile->selectName(name)) << qPrintable(name); }

    // Declared before window, so it is destroyed after the window and outlives everything the
    // window does.
    test::ScriptedUser user;
    std::unique_ptr<Tquorbin> window;
    QByteArray content;
};

TEST_F(FileRestorePageTest, ShowsTheVisibleFilesOfTheChosenDirectoryWithTheContextMenu)
{
    Tquorbin& w = *window;
    EXPECT_EQ(w.filePage->GroupBox1->title(), "Inhalt der Datensicherung");
    EXPECT_EQ(w.filePage->Label2->text(), "Links das Verzeichnis wählen, aus dem zurückgesichert werden soll. Rechts die Datei "
                                "mit rechts anklicken und zurücksichern.");
    EXPECT_TRUE(w.filePage->Label2->font().bold());
    EXPECT_EQ(w.filePage->qdir->directory(), kFolder);
    EXPECT_EQ(w.filePage->JvDriveCombo1->drive(), u'D');
    EXPECT_EQ(w.filePage->qfile->directory(), kFolder);
    EXPECT_EQ(w.filePage->qfile->headerItem()->text(StoredFileList::NameColumn), "Name");
    EXPECT_EQ(w.filePage->qfile->headerItem()->text(StoredFileList::DateColumn), "Datum");
    EXPECT_EQ(w.filePage->qfile->headerItem()->text(StoredFileList::SizeColumn), "Grösse gespeichert");
    EXPECT_EQ(w.filePage->qfile->headerItem()->text(StoredFileList::VersionsColumn), "Versionen");
    const QString plan = kFolder + "\\plan.00003.NXZ";
    // Only two rows are expected. The hidden file and the subdirectory are dropped. 23 is the byte
    // length of "as it lies in the store". Sizes use the locale's number format, and each file has
    // one version.
    EXPECT_EQ(rows(w.filePage->qfile),
              (QStringList{"Brief an Bank.docx | " + platform::userDateTimeText(at(10)) + " | " +
                               QLocale().toString(platform::fileSize(kStored)) + " | 1",
                           "plan.00003.NXZ | " + platform::userDateTimeText(*platform::lastWriteTime(plan)) + " | 23 | 1"}))
        << "by original name; no hidden files, no directories";
    EXPECT_EQ(w.filePage->qfile->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(w.filePage->PopupMenu2->actions(),
              (QList<QAction*>{w.filePage->tempffnen2, w.filePage->wiederherstellen2, w.filePage->wiederherstellenananderenOrt1}));
    EXPECT_EQ(w.filePage->tempffnen2->text(), "temp. öffnen");
    EXPECT_EQ(w.filePage->wiederherstellen2->text(), "wiederherstellen");
    EXPECT_EQ(w.filePage->wiederherstellenananderenOrt1->text(), "wiederherstellen an anderen Ort");

    // A right click picks the file under the pointer and opens the menu for it.
    w.show();
    // The page is shown and made current before the click, so its rows have a real on-screen rect
    // to click into.
    w.ftp->setCurrentIndex(Tquorbin::DateiPage);
    QTreeWidgetItem* planRow = w.filePage->qfile->topLevelItem(1);
    // Emitting the signal stands for a right click at the centre of the second row. The page's
    // handler maps that point to the row, selects it and opens PopupMenu2.
    emit w.filePage->qfile->customContextMenuRequested(w.filePage->qfile->visualItemRect(planRow).center());
    ASSERT_NE(w.filePage->qfile->selectedFile(), nullptr);
    EXPECT_EQ(w.filePage->qfile->selectedFile()->storedName, "plan.00003.NXZ");
    // For a plain stored file, the versions list selects the file's own path.
    EXPECT_EQ(w.filePage->qversions->selectedPath(), plan) << "a file kept as it is is its own version";
    EXPECT_TRUE(w.filePage->PopupMenu2->isVisible());
    w.filePage->PopupMenu2->hide();

    // Every column readable at the page's width: the name keeps the room the others leave.
    const QHeaderView* header = w.filePage->qfile->header();
    // Only lower bounds are checked: the name and date columns must be at least as wide as their
    // texts.
    EXPECT_GE(header->sectionSize(StoredFileList::NameColumn), w.filePage->qfile->fontMetrics().horizontalAdvance("Brief an Bank.docx"));
    EXPECT_GE(header->sectionSize(StoredFileList::DateColumn),
              w.filePage->qfile->fontMetrics().horizontalAdvance(platform::userDateTimeText(at(10))));
}

TEST_F(FileRestorePageTest, OpenTemporarily)
{
    struct Case {
        const char* name;
        QString selected;
        QString key;
        // A "tmp:" prefix names a file in the temporary directory. Any other text is a Windows
        // path below the drive map. An empty text means nothing is opened.
        QString opened;  // below the drive map or the temporary directory
        QStringList messages;
    };
    // The cases share one window and run in order. The wrong-key case runs after the first case
    // has left §tmp.docx in place, so the check after the loop can see that the failed decode left
    // that file untouched.
    const QList<Case> cases = {
        {"stored file", kStoredName, kKey, "tmp:§tmp.docx", {}},
        {"wrong key: told, and the earlier temporary file not opened", kStoredName, "falsch", "",
         {kFailed + platform::toHostPath(kStored)}},
        {"other stored name: the file itself", "plan.00003.NXZ", kKey, kFolder + "\\plan.00003.NXZ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.opened.clear();
        user.messages.clear();
        select(c.selected);
        // The key is set per case. The page reads the key when the command runs, not when a file
        // is selected.
        window->setPage->eschlussel->setText(c.key);

        window->filePage->tempffnen2->trigger();

        window->jobs().waitForIdle();

        // For example, "tmp:§tmp.docx" becomes tempHostDirectory() + "/§tmp.docx", and
        // kFolder-based paths go through toHostPath.
        const QString expected = c.opened.startsWith("tmp:") ? tempHostDirectory() + "/" + c.opened.mid(4)
                                                            : platform::toHostPath(c.opened);
        EXPECT_EQ(user.opened, c.opened.isEmpty() ? QStringList() : QStringList{expected});
        EXPECT_EQ(user.messages, c.messages);
    }
    // After all cases, the temporary file still holds the first case's decoded content.
    QFile opened(tempHostDirectory() + "/§tmp.docx");
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), content) << "the failed restore left the earlier temporary file whole";
}

// The desktop has no application for the file's type.
class RefusingDesktop : public test::ScriptedUser {
public:
    // Records the path handed to the desktop and reports that no application took it. The page
    // answers this with the message naming where the file lies.
    bool tryOpenWithDesktop(const QString& hostPath) override
    {
        opened << hostPath;
        return false;
    }
};

TEST_F(FileRestorePageTest, OpenTemporarilyWithoutAnApplicationTellsWhereTheFileIs)
{
    // The assertions below read this instance's records, not those of the fixture's user.
    RefusingDesktop desktop;
    select(kStoredName);

    window->filePage->tempffnen2->trigger();
    window->jobs().waitForIdle();

    const QString file = tempHostDirectory() + "/§tmp.docx";
    EXPECT_EQ(desktop.opened, QStringList{file});
    EXPECT_EQ(desktop.messages, QStringList{"Kein Programm zum Öffnen gefunden; die Datei liegt hier: " + file});
    QFile restored(file);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), content);
}

// What the status panel showed, text by text, and whether the menu's commands were on then.
struct StatusWatch : QObject {
    explicit StatusWatch(Tquorbin& w) : window(w) { w.sbPanel0->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            seen << Seen{window.sbPanel0->toolTip(),
                         window.filePage->tempffnen2->isEnabled() || window.filePage->wiederherstellen2->isEnabled() ||
                             window.filePage->wiederherstellenananderenOrt1->isEnabled()};
        // Returning false lets the panel handle every event as usual.
        return false;
    }
    struct Seen {
        QString text;
        bool commandsOn;
    };
    Tquorbin& window;
    QList<Seen> seen;
};

TEST_F(FileRestorePageTest, ALargeFileShowsItsProgressInTheStatusWhileTheMenuIsOff)
{
    const QString stored = kFolder + "\\Filme\\Film.mp4.00001.nxz";
    // 6 << 20 is 6291456 bytes, so the restore runs long enough to report several progress steps.
    // It is written without a key argument.
    test::writeStoredFile(stored, test::mixedContent(6 << 20, 5));
    window->filePage->qdir->setDirectory(kFolder + "\\Filme");
    // The key field is emptied. The file above was written without a key argument.
    window->setPage->eschlussel->clear();
    select("Film.mp4.00001.nxz");
    // The queued choice answers the save dialog of "wiederherstellen an anderen Ort".
    user.dialogChoices << QStringLiteral("C:\\Filme\\Film.mp4");
    // Set before the watch is installed, so the watch sees only the changes the restore makes.
    window->sbPanel0->setText("abgeschlossen");
    StatusWatch watch(*window);

    window->filePage->wiederherstellenananderenOrt1->trigger();
    window->jobs().waitForIdle();

    ASSERT_GE(watch.seen.size(), 4) << "a start, steps, 100 %, the end";
    // The last change is the end status. Every earlier change must be a progress line shown while
    // the commands were off.
    const StatusWatch::Seen end = watch.seen.takeLast();
    EXPECT_EQ(end.text, "abgeschlossen; wiederhergestellt: " + platform::toHostPath("C:\\Filme\\Film.mp4"));
    const QString doing = "wiederherstellen: " + stored + " – ";
    for (const StatusWatch::Seen& seen : std::as_const(watch.seen)) {
        SCOPED_TRACE(seen.text.toStdString());
        // Each progress text begins with "wiederherstellen: <stored path> – " and ends with " %)".
        EXPECT_TRUE(seen.text.startsWith(doing) && seen.text.endsWith(" %)"));
        EXPECT_FALSE(seen.commandsOn) << "they would be refused while it runs";
    }
    EXPECT_TRUE(watch.seen.last().text.endsWith("MB (100 %)"));
    EXPECT_TRUE(window->filePage->tempffnen2->isEnabled() && window->filePage->wiederherstellen2->isEnabled() &&
                window->filePage->wiederherstellenananderenOrt1->isEnabled());
}

TEST_F(FileRestorePageTest, AnEndStatusTooLongForThePanelIsCutInTheMiddleAndLoggedWhole)
{
    // Shown, so the panel has a real width to cut the text to.
    window->show();
    // Eight repetitions of a 27-character folder name make the end status far wider than the
    // panel.
    const QString target = "C:\\Users\\Anna\\" + QString("Ein sehr langer Ordnername\\").repeated(8) + "Brief.docx";
    user.dialogChoices << target;
    select(kStoredName);

    window->filePage->wiederherstellenananderenOrt1->trigger();
    window->jobs().waitForIdle();

    const QString end = "abgeschlossen; wiederhergestellt: " + platform::toHostPath(target);
    EXPECT_EQ(window->sbPanel0->toolTip(), end);
    const QString shown = window->sbPanel0->text();
    EXPECT_TRUE(shown.startsWith("abgeschlossen; wiederhergestellt: ")) << qPrintable(shown);
    EXPECT_TRUE(shown.endsWith("Brief.docx")) << qPrintable(shown);
    // U+2026 is the horizontal ellipsis that marks where the middle was cut. The start and the
    // file name stay whole.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
    // The log keeps the uncut status as its last line.
    EXPECT_EQ(window->Memo2->toPlainText().split('\n').last(), end);
}

TEST_F(FileRestorePageTest, RestoreToTheOriginalPlaceAsksFirstWhenTheFileIsThere)
{
    select(kStoredName);
    window->filePage->wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    // The target does not exist yet, so the restore writes without asking.
    EXPECT_TRUE(user.questions.isEmpty()) << "nothing to overwrite";
    EXPECT_EQ(readFile(kTarget), content);

    writeFile(kTarget, "bisher");
    user.pointerChanges.clear();
    // No answer is queued, so the scripted question is answered No and the file stays as it was.
    window->filePage->wiederherstellen2->trigger();  // No
    window->jobs().waitForIdle();
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_EQ(user.questions[0].text, "Datei " + kTarget + " überschreiben?");
    EXPECT_EQ(user.questions[0].buttons, Buttons::NoOk);
    EXPECT_EQ(readFile(kTarget), QByteArray("bisher"));
    // A declined restore never switches the pointer to busy.
    EXPECT_TRUE(user.pointerChanges.isEmpty());

    // Ok is the confirming button of the NoOk question.
    user.answers = {Answer::Ok};
    window->filePage->wiederherstellen2->trigger();
    window->jobs().waitForIdle();

    EXPECT_EQ(readFile(kTarget), content);
    EXPECT_EQ(user.pointerChanges.value(0), Pointer::Busy) << "the hourglass while the restore runs";
    EXPECT_EQ(user.pointer(), Pointer::Normal);
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(FileRestorePageTest, RestoreToTheOriginalPlaceCopiesOtherStoredNamesAndKeepsTheTargetOnFailure)
{
    writeFile(kTarget, "bisher");
    window->setPage->eschlussel->setText("falsch");
    // Two answers are queued, but the second file's target does not exist, so only one question is
    // ever asked.
    user.answers = {Answer::Ok, Answer::Ok};

    select(kStoredName);
    window->filePage->wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    // The wrong key makes the decode fail. The message names the stored file, and the existing
    // target keeps its bytes.
    EXPECT_EQ(user.messages, QStringList{kFailed + platform::toHostPath(kStored)});
    EXPECT_EQ(readFile(kTarget), QByteArray("bisher"));

    select("plan.00003.NXZ");
    window->filePage->wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    EXPECT_EQ(user.questions.size(), 1) << "no question where no file is";
    // A file whose stored name is not a versioned .nxz one is copied under that name, byte for
    // byte.
    EXPECT_EQ(readFile("C:\\Users\\Anna\\plan.00003.NXZ"), QByteArray("as it lies in the store"));
    // The one message is still the earlier failure. The copy adds none.
    EXPECT_EQ(user.messages.size(), 1);
}

TEST_F(FileRestorePageTest, RestoreToAnotherPlace)
{
    select(kStoredName);
    // No dialog choice is queued, so the save dialog is cancelled and nothing is written.
    window->filePage->wiederherstellenananderenOrt1->trigger();  // cancelled
    window->jobs().waitForIdle();

    ASSERT_EQ(user.dialogs.size(), 1);
    EXPECT_EQ(user.dialogs[0].filter, "alle Dateien|*.*");
    EXPECT_EQ(user.dialogs[0].fileName, "Brief an Bank.docx");
    // The dialog starts in the original folder, given with a trailing backslash, and offers the
    // original file name.
    EXPECT_EQ(user.dialogs[0].initialDirectory, "C:\\Users\\Anna\\");
    EXPECT_TRUE(user.dialogs[0].confirmOverwrite);
    EXPECT_TRUE(snapshot("C:\\").isEmpty());
    EXPECT_TRUE(snapshot("E:\\").isEmpty());

    // One choice is a Windows path, the other a host path. Both are read back through Windows
    // paths below, so both land on the mapped drive E:.
    user.dialogChoices << QStringLiteral("E:\\Neu\\Brief.docx") << host("e/Neu/plan.NXZ");
    window->filePage->wiederherstellenananderenOrt1->trigger();
    window->jobs().waitForIdle();
    select("plan.00003.NXZ");
    window->filePage->wiederherstellenananderenOrt1->trigger();
    window->jobs().waitForIdle();

    EXPECT_EQ(readFile("E:\\Neu\\Brief.docx"), content);
    EXPECT_EQ(readFile("E:\\Neu\\plan.NXZ"), QByteArray("as it lies in the store"));
    // dialogs[0] was cancelled and dialogs[1] restored the letter. dialogs[2] offers the plain
    // file's stored name as it is.
    EXPECT_EQ(user.dialogs[2].fileName, "plan.00003.NXZ");
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(user.questions.isEmpty());
}

TEST_F(FileRestorePageTest, NothingSelectedOrNoDriveLevelWritesNothing)
{
    // Lies directly in the set folder, with no drive-level folder such as "C$" above it, so no
    // original path can be derived from it.
    writeFile("D:\\Store\\Set1\\lose.txt.00001.nxz", "no drive level above");
    const auto before = snapshot("C:\\");
    window->filePage->qfile->clearSelection();
    // With nothing selected, each command refuses at once with the same message, so there is no
    // job to wait for.
    for (QAction* command : {window->filePage->tempffnen2, window->filePage->wiederherstellen2, window->filePage->wiederherstellenananderenOrt1})
        command->trigger();
    EXPECT_EQ(user.messages, QStringList(3, "Bitte zuerst rechts eine Datei auswählen!"));

    user.messages.clear();
    // An answer is queued, but it must stay unused: without an original path the page asks
    // nothing.
    user.answers = {Answer::Ok};
    window->filePage->qdir->setDirectory("D:\\Store\\Set1");
    select("lose.txt.00001.nxz");
    window->filePage->wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    EXPECT_EQ(user.messages, QStringList{"Kein Backup-Pfad. Bitte neu wählen!"});
    EXPECT_TRUE(user.questions.isEmpty());
    EXPECT_EQ(snapshot("C:\\"), before);
}

TEST_F(FileRestorePageTest, AnOlderVersionIsPickedByItsDateAndTheCommandsRestoreIt)
{
    const QString folder = "D:\\Store\\Set1\\C$\\Docs";
    const QList<QByteArray> contents{"erste Fassung", test::mixedContent(30000, 2), "dritte"};
    // Names are padded to five digits: i = 0 gives "plan.txt.00001.nxz", dated at(11). The third
    // version is dated at(13).
    for (int i = 0; i < contents.size(); ++i)
        test::writeStoredFile(folder + QStringLiteral("\\plan.txt.%1.nxz").arg(i + 1, 5, 10, QChar(u'0')), contents[i], kKey,
                              at(11 + i));
    FileRestorePage& page = *window->filePage;
    page.qdir->setDirectory(folder);
    // The three versions fold into one row named "plan.txt", which carries the newest version's
    // date.
    ASSERT_EQ(rows(page.qfile).size(), 1);
    EXPECT_TRUE(rows(page.qfile).first().startsWith("plan.txt | " + platform::userDateTimeText(at(13))));
    EXPECT_TRUE(rows(page.qversions).isEmpty()) << "no file selected yet";

    ASSERT_TRUE(page.qfile->selectName("plan.txt"));
    QStringList expected;
    // Built from the last index down, so the expected rows run newest first: date | size | stored
    // name.
    for (int i = contents.size() - 1; i >= 0; --i) {
        const QString name = QStringLiteral("plan.txt.%1.nxz").arg(i + 1, 5, 10, QChar(u'0'));
        expected << platform::userDateTimeText(at(11 + i)) + " | " + QLocale().toString(platform::fileSize(folder + "\\" + name)) +
                        " | " + name;
    }
    EXPECT_EQ(rows(page.qversions), expected) << "newest first";
    EXPECT_EQ(page.qversions->selectedPath(), folder + "\\plan.txt.00003.nxz") << "the newest is picked at first";

    // "wiederherstellen" restores the newest unless another version is picked.
    page.wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    EXPECT_EQ(readFile("C:\\Docs\\plan.txt"), contents[2]);

    // Picking the row dated at(12) makes the next restore write contents[1], after the overwrite
    // question.
    ASSERT_TRUE(page.qversions->selectDate(platform::userDateTimeText(at(12))));
    user.answers = {Answer::Ok};
    page.wiederherstellen2->trigger();
    window->jobs().waitForIdle();
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_EQ(user.questions[0].text, "Datei C:\\Docs\\plan.txt überschreiben?");
    EXPECT_EQ(readFile("C:\\Docs\\plan.txt"), contents[1]);

    // A right click on a version picks it for the menu's commands.
    window->show();
    window->ftp->setCurrentIndex(Tquorbin::DateiPage);
    // Rows are newest first, so row 2 is the oldest version, "plan.txt.00001.nxz".
    QTreeWidgetItem* oldest = page.qversions->topLevelItem(2);
    emit page.qversions->customContextMenuRequested(page.qversions->visualItemRect(oldest).center());
    EXPECT_TRUE(page.PopupMenu2->isVisible());
    page.PopupMenu2->hide();
    user.dialogChoices << QStringLiteral("E:\\Alt\\plan.txt");
    page.wiederherstellenananderenOrt1->trigger();
    window->jobs().waitForIdle();
    EXPECT_EQ(readFile("E:\\Alt\\plan.txt"), contents[0]);
    // The save dialog offers the original name, without the version number or the .nxz suffix.
    EXPECT_EQ(user.dialogs.last().fileName, "plan.txt");

    page.tempffnen2->trigger();
    window->jobs().waitForIdle();
    // The temporary file is named "§tmp" plus the original's extension, here ".txt".
    QFile opened(tempHostDirectory() + "/§tmp.txt");
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), contents[0]);
    EXPECT_TRUE(user.messages.isEmpty());

    // Choosing a version by its name in the store picks that version too.
    ASSERT_TRUE(page.qfile->selectName("plan.txt.00002.nxz"));
    EXPECT_EQ(page.qversions->selectedPath(), folder + "\\plan.txt.00002.nxz");
}

}  // namespace
}  // namespace quorbin::app
