/*
 * Exercises the main window in the sandbox: its starting texts and enabled controls, and loading a
 * set file from the command line or through the open dialog. It checks that the program settings
 * file in the Windows directory is read at each load, and covers page titles, the Datei menu,
 * cancelling with nothing running, the store check, the end of a session, the tool context and the
 * window's size. A scripted user records messages, file dialogs, questions and beeps and answers
 * dialogs from a queue of choices, so no test shows a real box. Set files are written in ANSI or
 * UTF-16 by the fixture helpers before the window reads them.
 */
#include "app/backupsetpage.h"
#include "app/tquorbin.h"

#include "app/directoryedit.h"
#include "app/jobrunner.h"
#include "app/pagecontrol.h"
#include "app/storecheck.h"
#include "app/dirrestorepage.h"
#include "app/toolcontext.h"
#include "config/initexts.h"
#include "engine/keycipher.h"
#include "engine/restore.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTableWidget>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// A set that names every field of the Sichern page, FTP included. A window that loads it is
// expected to show the FTP page and to check the passive box.
const QStringList kFirstSet = {
    "[Ziel]", "Ziel=D:\\Store", "[FTP]", "ftp=1", "ftphost=ftp.buero.invalid", "ftpusername=anna",
    "ftppassw=\"geheim\"", "verzeichnis=Buero", "PORT=2121", "PROXY=proxy.invalid", "PROXYPORT=8021",
    "Basis=privat/", "Passive=$1", "[SCHLÜSSEL]", "SCHLÜSSEL=Schlüssel 1",
};

// Lower-case section and key names, written as UTF-16 by the tests below, which expect both to be
// read.
const QStringList kSecondSet = {
    "[ziel]", "ziel=E:\\Andere", "[schlüssel]", "schlüssel=zwei",
};

class TquorbinTest : public test::SandboxTest {
protected:
    // Writes quorbin.ini as ANSI into the Windows directory, where the window reads its program
    // settings.
    void writeProgramSettings(const QStringList& lines) { writeFile(windowsIni(), test::ansiIni(lines)); }
    static QString windowsIni() { return platform::windowsDirectory() + "\\quorbin.ini"; }

    // What the page "Sichern" shows, field by field.
    static QStringList sichernTexts(const Tquorbin& w)
    {
        // Ten fields in a fixed order, so one list comparison covers the whole page.
        return {w.setPage->edZiel->text(),     w.setPage->EFTPHost->text(), w.setPage->EFTPUsername->text(), w.setPage->EFTPpassw->text(),
                w.setPage->eVerzeichnis->text(), w.setPage->EFTPPort->text(), w.setPage->EProxy->text(),       w.setPage->EproxyPort->text(),
                w.setPage->EBasis->text(),     w.setPage->eschlussel->text()};
    }

    test::ScriptedUser user;
};

TEST_F(TquorbinTest, StartsWithoutArgumentOnThePageSichernWithItsInitialTexts)
{
    Tquorbin w{QString()};

    EXPECT_EQ(w.windowTitle(), "quorbin Wiederherstellen");
    EXPECT_EQ(w.setPage->Edit1->text(), QString());
    // Without an argument the fields hold built-in texts, and only the key field and a few other
    // controls are enabled.
    EXPECT_EQ(sichernTexts(w), (QStringList{"", "ftp.example.invalid", "", "ruxwend", "DS", "21", "", "", "private/", ""}));
    EXPECT_FALSE(w.setPage->MitSSL->isChecked());
    EXPECT_FALSE(w.setPage->MitVZ->isChecked());
    EXPECT_FALSE(w.setPage->CBPassive->isChecked());
    EXPECT_FALSE(w.setPage->cbdebug->isChecked());
    EXPECT_TRUE(w.ftp->isTabVisible(Tquorbin::FtpPage));
    EXPECT_EQ(w.ftp->currentIndex(), Tquorbin::SichernPage);
    EXPECT_EQ(w.Label5->text(), "Sicherungs-Einstellungen");
    EXPECT_EQ(w.setPage->Edit1->toolTip(), "Name des Sicherungssets");
    EXPECT_EQ(w.setPage->eschlussel->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.setPage->EFTPpassw->echoMode(), QLineEdit::Password);
    for (QWidget* field : QList<QWidget*>{w.setPage->Edit1, w.setPage->edZiel, w.setPage->EFTPHost, w.setPage->EFTPUsername, w.setPage->EFTPpassw,
                                                          w.setPage->eVerzeichnis, w.setPage->EFTPPort, w.setPage->EProxy, w.setPage->EproxyPort, w.setPage->EBasis,
                                                          w.setPage->CBPassive, w.setPage->cbdebug, w.pro, w.total})
        EXPECT_FALSE(field->isEnabled()) << qPrintable(field->objectName());
    for (QWidget* field : QList<QWidget*>{w.setPage->eschlussel, w.setPage->MitSSL, w.setPage->MitVZ, w.setPage->excl, w.setPage->Button11})
        EXPECT_TRUE(field->isEnabled()) << qPrintable(field->objectName());
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(TquorbinTest, ShowsTheSetNameOfTheProgramSettingsUntilASetIsLoaded)
{
    // SetName alone fills the set field. The MITSSL and MITVZ values have no effect until a set is
    // loaded.
    writeProgramSettings({"[MF]", "SetName=Büro-Set", "MITSSL=0", "MITVZ=1"});
    Tquorbin w{QString()};

    EXPECT_EQ(w.setPage->Edit1->text(), "Büro-Set");
    EXPECT_FALSE(w.setPage->MitSSL->isChecked()) << "before a set is loaded both stay clear";
    EXPECT_FALSE(w.setPage->MitVZ->isChecked());
}

TEST_F(TquorbinTest, StartsWithASetArgumentAndShowsEveryField)
{
    // Once the set is loaded, the test expects MITVZ=0x1 to tick MitVZ and MITSSL=0 to leave
    // MitSSL clear.
    writeProgramSettings({"[MF]", "SetName=Büro-Set", "MITSSL=0", "MITVZ=0x1"});
    writeFile("D:\\Sets\\Büro.set", test::ansiIni(kFirstSet));
    Tquorbin w("D:\\Sets\\Büro.set");

    EXPECT_EQ(w.setPage->Edit1->text(), "D:\\Sets\\Büro.set");
    EXPECT_EQ(sichernTexts(w), (QStringList{"D:\\Store", "ftp.buero.invalid", "anna", "geheim", "Buero", "2121",
                                            "proxy.invalid", "8021", "privat/", "Schlüssel 1"}));
    EXPECT_TRUE(w.setPage->CBPassive->isChecked());
    EXPECT_FALSE(w.setPage->MitSSL->isChecked());
    EXPECT_TRUE(w.setPage->MitVZ->isChecked());
    EXPECT_TRUE(w.ftp->isTabVisible(Tquorbin::FtpPage));
    EXPECT_EQ(w.storeDirectory(), "D:\\Store");
    EXPECT_EQ(w.Label5->text(), "Sicherungs-Einstellungen");
}

TEST_F(TquorbinTest, AnArgumentThatNamesNoFileLoadsDefaultsAndStillShows)
{
    // A missing set file gives no message. Its load uses defaults that differ from the no-argument
    // texts, and the FTP page is hidden.
    Tquorbin w("D:\\Sets\\fehlt.set");

    EXPECT_EQ(w.setPage->Edit1->text(), "D:\\Sets\\fehlt.set");
    EXPECT_EQ(sichernTexts(w), (QStringList{"c:\\Backups", "ftp.example.invalid", "backup", "ruxwend", "", "21", "",
                                            "", "private/", ""}));
    EXPECT_TRUE(w.setPage->MitSSL->isChecked()) << "without quorbin.ini a load ticks MitSSL";
    EXPECT_FALSE(w.setPage->MitVZ->isChecked());
    EXPECT_FALSE(w.ftp->isTabVisible(Tquorbin::FtpPage));
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(TquorbinTest, OpeningASecondSetReplacesEveryFieldAndTheTypedKey)
{
    writeFile("D:\\Sets\\Büro.set", test::ansiIni(kFirstSet));
    writeFile("E:\\Sets\\Zwei.set", test::utf16Ini(kSecondSet));
    Tquorbin w("D:\\Sets\\Büro.set");
    w.setPage->eschlussel->setText("getippt");
    w.ftp->setCurrentIndex(Tquorbin::FtpPage);
    // quorbin.ini is read anew at each load.
    writeProgramSettings({"[MF]", "MITSSL=0", "MITVZ=1"});
    // Queued as the answer to the next file dialog.
    user.dialogChoices << QStringLiteral("E:\\Sets\\Zwei.set");

    w.ffnen1->trigger();

    ASSERT_EQ(user.dialogs.size(), 1);
    EXPECT_EQ(user.dialogs.first().filter, "Datensicherungs-Sets (*.set)|*.set");
    EXPECT_TRUE(user.dialogs.first().mustExist);
    // The dialog starts in the current set's folder, ending with a backslash.
    EXPECT_EQ(user.dialogs.first().initialDirectory, "D:\\Sets\\");
    EXPECT_EQ(w.setPage->Edit1->text(), "E:\\Sets\\Zwei.set");
    EXPECT_EQ(sichernTexts(w), (QStringList{"E:\\Andere", "ftp.example.invalid", "backup", "ruxwend", "", "21", "", "",
                                            "private/", "zwei"}));
    EXPECT_FALSE(w.setPage->CBPassive->isChecked());
    EXPECT_FALSE(w.setPage->MitSSL->isChecked());
    EXPECT_TRUE(w.setPage->MitVZ->isChecked());
    EXPECT_EQ(w.storeDirectory(), "E:\\Andere");
    // The second set carries no FTP keys. The FTP page is expected to be hidden and the view to
    // return from it to Sichern.
    EXPECT_FALSE(w.ftp->isTabVisible(Tquorbin::FtpPage));
    EXPECT_EQ(w.ftp->currentIndex(), Tquorbin::SichernPage);
    EXPECT_EQ(w.Label5->text(), "Sicherungs-Einstellungen");

    // The FTP set offers the page again; the dialog starts where the last choice was.
    user.dialogChoices << host("d/Sets/Büro.set");
    w.ffnen1->trigger();

    EXPECT_EQ(user.dialogs.at(1).initialDirectory, "E:\\Sets\\");
    EXPECT_EQ(user.dialogs.at(1).fileName, "E:\\Sets\\Zwei.set");
    EXPECT_EQ(w.setPage->Edit1->text(), "D:\\Sets\\Büro.set");
    // The key typed earlier does not survive a load; the loaded set's key replaces it.
    EXPECT_EQ(w.setPage->eschlussel->text(), "Schlüssel 1");
    EXPECT_TRUE(w.ftp->isTabVisible(Tquorbin::FtpPage));
}

// Ctrl+O starts at the set loaded last, by the command line or the dialog (without a folder the
// file dialog would start where the last restore went); before any set, at the one the
// program settings name.
TEST_F(TquorbinTest, TheOpenDialogStartsAtTheSetLoadedLast)
{
    writeFile("D:\\Sets\\Büro.set", test::ansiIni(kFirstSet));
    writeFile("E:\\Sets\\Zwei.set", test::utf16Ini(kSecondSet));
    struct Case {
        QString setName;  // MF/SetName of quorbin.ini
        QString launch;
        QString start;
        QString fileName;
    };
    // A launch argument outranks the settings' SetName. Without one, a SetName that is a path sets
    // the start. A bare name gives the dialog neither a folder nor a file name.
    const Case cases[] = {
        {"E:\\Sets\\Zwei.set", "D:\\Sets\\Büro.set", "D:\\Sets\\", "D:\\Sets\\Büro.set"},
        {"E:\\Sets\\Zwei.set", "", "E:\\Sets\\", ""},
        {"Büro-Set", "", "", ""},
    };
    for (const Case& c : cases) {
        writeProgramSettings({"[MF]", "SetName=" + c.setName});
        Tquorbin w{c.launch};
        // Shown and active so the Ctrl+O key event reaches the window's shortcut.
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        user.dialogs.clear();
        user.dialogChoices << QStringLiteral("E:\\Sets\\Zwei.set");

        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);

        ASSERT_EQ(user.dialogs.size(), 1) << qPrintable(c.setName + " " + c.launch);
        EXPECT_EQ(user.dialogs.first().initialDirectory, c.start) << qPrintable(c.setName + " " + c.launch);
        EXPECT_EQ(user.dialogs.first().fileName, c.fileName) << qPrintable(c.setName + " " + c.launch);
        EXPECT_EQ(w.setPage->Edit1->text(), "E:\\Sets\\Zwei.set");

        // The second open starts at the set just chosen, whatever the case started from.
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(user.dialogs.size(), 2);
        EXPECT_EQ(user.dialogs.at(1).initialDirectory, "E:\\Sets\\");
        EXPECT_EQ(user.dialogs.at(1).fileName, "E:\\Sets\\Zwei.set");
    }
}

TEST_F(TquorbinTest, CancellingTheOpenDialogChangesNothing)
{
    writeFile("D:\\Sets\\Büro.set", test::ansiIni(kFirstSet));
    Tquorbin w("D:\\Sets\\Büro.set");
    w.setPage->eschlussel->setText("getippt");

    w.ffnen1->trigger();

    // No choice is queued for the scripted user, and the test expects the dialog to yield no file
    // and every field to stay as it was.
    EXPECT_EQ(user.dialogs.size(), 1);
    EXPECT_EQ(w.setPage->Edit1->text(), "D:\\Sets\\Büro.set");
    EXPECT_EQ(w.setPage->eschlussel->text(), "getippt");
    EXPECT_EQ(w.storeDirectory(), "D:\\Store");
}

TEST_F(TquorbinTest, EachPageSetsItsTitleAndCaption)
{
    Tquorbin w{QString()};
    const QStringList captions = {"Sichern", "Datei wiederh.", "Verzeichn. wiederh.", "Log", "FTP-Ütra"};
    const QStringList titles = {"Sicherungs-Einstellungen", "einzelne Datei wiederherstellen",
                                "Verzeichnisse wiederherstellen", "Log ansehen", "Verbindung zum FTP-Verzeichnis "};
    ASSERT_EQ(w.ftp->count(), 5);
    EXPECT_EQ(w.ftp->tabPosition(), QTabWidget::West);
    // Visited out of order, so each switch must set its own title rather than leave the previous
    // one.
    for (int page : {4, 2, 0, 3, 1}) {
        w.ftp->setCurrentIndex(page);
        EXPECT_EQ(w.ftp->tabText(page), captions.at(page));
        // Pages are named TabSheet1 to TabSheet5 by position.
        EXPECT_EQ(w.ftp->widget(page)->objectName(), QStringLiteral("TabSheet%1").arg(page + 1));
        EXPECT_EQ(w.Label5->text(), titles.at(page));
    }
}

TEST_F(TquorbinTest, AktionAbbrechenWhileNothingRunsLeavesTheNextJobAlone)
{
    Tquorbin w{QString()};
    ASSERT_TRUE(w.menuBar()->actions().contains(w.Aktionabbrechen1)) << "an item of the menu bar itself";
    EXPECT_EQ(w.Aktionabbrechen1->text(), "&Aktion abbrechen");
    EXPECT_EQ(w.Aktionabbrechen1->shortcut(), QKeySequence(Qt::Key_Escape));

    // Two cancels with no job running must not carry over to the next job.
    w.Aktionabbrechen1->trigger();
    w.Aktionabbrechen1->trigger();
    EXPECT_TRUE(user.messages.isEmpty());

    // 3 << 20 is 3,145,728 bytes; all of them must arrive, so no leftover cancel cut the restore
    // short.
    test::writeStoredFile("D:\\Store\\C$\\a.txt.00001.nxz", QByteArray(3 << 20, 'a'));
    ASSERT_TRUE(w.runJob(std::make_unique<FileRestoreJob>("D:\\Store\\C$\\a.txt.00001.nxz", "C:\\a.txt", QString())));
    w.jobs().waitForIdle();
    EXPECT_EQ(readFile("C:\\a.txt"), QByteArray(3 << 20, 'a'));
    // The status panel names the target in the host's path form.
    EXPECT_EQ(w.sbPanel0->text(), "abgeschlossen; wiederhergestellt: " + platform::toHostPath("C:\\a.txt"));
}

TEST_F(TquorbinTest, MenuDateiHoldsOpenAndShutdown)
{
    Tquorbin w{QString()};
    w.show();
    ASSERT_TRUE(w.menuBar()->actions().contains(w.Datei1->menuAction()));
    EXPECT_EQ(w.Datei1->title(), "&Datei");
    EXPECT_EQ(w.Datei1->actions(), (QList<QAction*>{w.ffnen1, w.Sicherungprfen1, w.SicherungalsOrdnerffnen1,
                                                    w.Laufwerke1, w.Shutdownundbeenden1}));
    EXPECT_EQ(w.ffnen1->text(), "ö&ffnen");
    EXPECT_EQ(w.ffnen1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w.Sicherungprfen1->text(), "Sicherung &prüfen");
    EXPECT_EQ(w.SicherungalsOrdnerffnen1->text(), "Sicherung als &Ordner öffnen");
    EXPECT_EQ(w.Shutdownundbeenden1->text(), "Shutdown und &beenden");
    EXPECT_EQ(w.Shutdownundbeenden1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    w.Shutdownundbeenden1->trigger();

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(user.beeps, 0);
}

TEST_F(TquorbinTest, SicherungPruefenListsTheBadFilesOfTheChosenDirectory)
{
    Tquorbin w{QString()};
    w.Sicherungprfen1->trigger();
    // With no start directory on the directory page, the check stops with a message and leaves no
    // results window.
    EXPECT_EQ(user.messages, QStringList{"Verzeichnis nicht gefunden: StartDir\nBitte auf der Seite \"Verzeichn. "
                                         "wiederh.\" ein Verzeichnis der Sicherung wählen!"});
    EXPECT_EQ(w.storeCheck().results(), nullptr);

    const QString start = "D:\\Store\\Set1\\C$\\Docs";
    test::writeStoredFile(start + "\\gut.txt.00001.nxz", "gut", "k");
    // Written under another key, so the check must report a wrong key for it.
    test::writeStoredFile(start + "\\Sub\\fremd.txt.00001.nxz", "fremd", "anderer");
    // The container of 5000 bytes of content, cut to its first 40 bytes and then passed through
    // CipherBuffer in place with key k, must be reported as cut off.
    QByteArray cut = test::containerOf(test::mixedContent(5000)).left(40);
    CipherBuffer(true, cut.data(), cut.size(), KeyBytes("k"), 0);
    writeFile(start + "\\kurz.txt.00001.nxz", cut);
    // The check takes the key from the settings page and the folder from the directory page.
    w.setPage->eschlussel->setText("k");
    w.dirPage->StartDir->setText(start);
    w.Sicherungprfen1->trigger();
    w.jobs().waitForIdle();

    StoreCheckResults* results = w.storeCheck().results();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->summary->text(), start + ": 1 Datei lesbar, 2 beschädigt");
    QStringList rows;
    for (int row = 0; row < results->files->rowCount(); ++row)
        rows << results->files->item(row, 0)->text() + " | " + results->files->item(row, 1)->text();
    // Sorted so the comparison does not depend on the order in which the check reports files.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{start + "\\Sub\\fremd.txt.00001.nxz | falscher Schlüssel",
                                 start + "\\kurz.txt.00001.nxz | Datei ist abgeschnitten"}));
    EXPECT_TRUE(snapshot("C:\\").isEmpty()) << "a check writes nothing";
}

TEST_F(TquorbinTest, TheEndOfSessionIsAgreedToWithOneBeepAndClosesTheWindow)
{
    Tquorbin w{QString()};
    w.show();

    EXPECT_TRUE(w.WMQueryEndSession());

    EXPECT_EQ(user.beeps, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(user.questions.isEmpty());
}

TEST_F(TquorbinTest, TheToolContextReachesTheWindowsSinks)
{
    Tquorbin w{QString()};
    ToolContext& context = toolContext();
    // The context is expected to point at the window as soon as the window is constructed.
    ASSERT_EQ(context.mainWindow, &w);
    ASSERT_NE(context.status, nullptr);
    ASSERT_NE(context.log, nullptr);

    // The status sink writes to the status panel and the log sink to the log memo, with appended
    // lines joined by newlines.
    context.status->setStatus("Verbindung getrennt");
    context.log->appendLine("chdir private/");
    context.log->appendLine("fertig");
    w.progressSink().setPosition(42);

    EXPECT_EQ(w.sbPanel0->text(), "Verbindung getrennt");
    EXPECT_EQ(w.sbPanel0->width(), 800);
    EXPECT_EQ(w.Memo2->toPlainText(), "chdir private/\nfertig");
    EXPECT_EQ(w.pb->value(), 42);
    EXPECT_EQ(w.pb->width(), 482);
}

// The window opens at most at the design's size, grows with its lists, log and status texts,
// and needs no more than a 1280×800 laptop screen even with fonts a quarter larger (120 dpi).
TEST_F(TquorbinTest, TheWindowGrowsAndFitsALaptopScreen)
{
    Tquorbin w{QString()};
    w.show();
    // The design's size, or less on a smaller screen (the offscreen one is 800×600), but never
    // less than the controls need.
    const QSize design(1061, 652);
    EXPECT_LE(w.centralWidget()->width(), std::max(design.width(), w.minimumSizeHint().width()));
    EXPECT_LE(w.centralWidget()->height(), std::max(design.height(), w.minimumSizeHint().height()));
    EXPECT_GE(w.width(), w.minimumSizeHint().width());
    EXPECT_EQ(w.Label5->height(), 20);
    EXPECT_EQ(w.Panel2->height(), 44);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // On the log page the memo takes all the added room: a window 300×200 larger gives a memo
    // exactly 300×200 larger, and the status panel widens too.
    w.ftp->setCurrentIndex(Tquorbin::LogPage);
    QApplication::processEvents();
    const QSize memo = w.Memo2->size();
    const int status = w.sbPanel0->width();
    w.resize(w.size() + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(w.Memo2->size(), memo + QSize(300, 200));
    EXPECT_GT(w.sbPanel0->width(), status);

    QFont larger = w.font();
    // 1.25 times the point size matches 120 dpi against the usual 96 dpi.
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    w.setFont(larger);
    const QSize needed = w.minimumSizeHint();
    EXPECT_LE(needed.width(), 1280);
    EXPECT_LE(needed.height(), 800 - 60) << "room for a panel and the title bar";
}

// Run by tests/shell/under_xvfb.sh with QT_FONT_DPI=120 on a 1280×800 screen.
TEST_F(TquorbinTest, UnderXvfbAt120DpiTheWindowFitsALaptopScreen)
{
    // Skipped unless it runs on the X platform with QT_FONT_DPI set to 120.
    if (QGuiApplication::platformName() != u"xcb" || qgetenv("QT_FONT_DPI") != "120")
        GTEST_SKIP() << "needs a real X server at 120 dpi";
    Tquorbin w{QString()};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect screen = w.screen()->availableGeometry();
    // Qt draws 120 dpi as 96 dpi scaled by 1.25: the 1280×800 pixels are 1024×640 to the window.
    ASSERT_EQ(w.devicePixelRatio(), 1.25);
    ASSERT_EQ(screen.size(), QSize(1024, 640));
    // The logical minimum size times 1.25 gives device pixels, which are compared against the
    // physical 1280×800.
    const QSize pixels = w.minimumSize() * w.devicePixelRatio();
    EXPECT_LE(pixels.width(), 1280);
    EXPECT_LE(pixels.height(), 800 - 60) << "room for a panel and the title bar";
    EXPECT_TRUE(screen.contains(w.geometry())) << w.geometry().width() << "x" << w.geometry().height();
    // The window manager puts its frame around the window, at the window's place: here 20
    // pixels of title and 5 of border at the bottom and the sides. The design's size has no
    // room beside it, so the window opens maximised, for the window manager to fit it; left
    // unmaximised, it fits with its frame.
    EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMaximized));
    // The frame is 5+5 pixels wide and 20+5 tall, so 10×25 device pixels, which is 8×20 in the
    // window's units after dividing by 1.25.
    const QSize frame = QSize(10, 25) / w.devicePixelRatio();
    // Uses the unmaximised size at the current position, so this checks that the window would fit
    // with its frame when not maximised.
    const QRect framed(w.pos(), w.normalGeometry().size() + frame);
    EXPECT_TRUE(screen.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                                         << framed.height();
    // Every page's controls get the room they ask for at the smallest size.
    w.resize(w.minimumSize());
    for (int page = 0; page < w.ftp->count(); ++page) {
        w.ftp->setCurrentIndex(page);
        QApplication::processEvents();
        for (const QLabel* label : w.ftp->currentWidget()->findChildren<QLabel*>()) {
            // Wrapping labels can shrink by adding lines and empty ones need no room, so both are
            // skipped.
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width())
                    << "page " << page << ": " << qPrintable(label->text());
            }
        }
    }
}

}  // namespace
}  // namespace quorbin::app
