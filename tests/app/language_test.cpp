/*
 * Checks that the main window, the double-click window and a real message box show English texts
 * once the English translation is installed. The fixture loads the compiled translation from the
 * program's resources before each test and removes it afterwards, so every other test still sees
 * the untranslated texts. The main-window test reads titles, menu items and tab captions straight
 * from the widgets. The question test drives a real modal QMessageBox through a zero-delay timer.
 */
#include "app/explf.h"
#include "app/filerestorepage.h"
#include "app/pagecontrol.h"
#include "app/qtuserinterface.h"
#include "app/tquorbin.h"

#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// The windows under the English translation, as the program installs it for a locale that is
// not German.
class EnglishWindowTest : public test::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // ASSERT stops the test here when the resource cannot be loaded, before any test body
        // builds a window.
        ASSERT_TRUE(english.load(QStringLiteral(":/i18n/quorbin_en.qm")));
        // The translator is application-wide and is installed before any test body constructs its
        // window.
        QCoreApplication::installTranslator(&english);
    }
    void TearDown() override
    {
        // Removed before the base teardown, while the member still exists; left installed, it
        // would turn every later test's texts English.
        QCoreApplication::removeTranslator(&english);
        SandboxTest::TearDown();
    }

    QTranslator english;
};

TEST_F(EnglishWindowTest, TitleMenusPagesAndMessagesAreEnglish)
{
    test::ScriptedUser user;
    Tquorbin w{QString()};

    EXPECT_EQ(w.windowTitle(), "quorbin Restore");
    EXPECT_EQ(w.Label5->text(), "Backup settings");
    EXPECT_EQ(w.Datei1->title(), "&File");
    QStringList actions;
    for (const QAction* action : {w.ffnen1, w.SicherungalsOrdnerffnen1, w.Laufwerke1, w.Shutdownundbeenden1, w.Aktionabbrechen1})
        actions << action->text();
    EXPECT_EQ(actions, (QStringList{"&Open…", "Open backup as &folder", "&Drives…", "&Quit", "&Cancel action"}));
    QStringList pages;
    QStringList titles;
    for (int i = 0; i < w.ftp->count(); ++i) {
        pages << w.ftp->tabText(i);
        // pageTitle is static, so each title is looked up by index rather than taken from the
        // current page.
        titles << Tquorbin::pageTitle(i);
    }
    EXPECT_EQ(pages, (QStringList{"Backup", "Restore file", "Restore dir.", "Log", "FTP transfer"}));
    EXPECT_EQ(titles, (QStringList{"Backup settings", "Restore a single file", "Restore directories", "View log",
                                   "Connection to the FTP directory "}));
    QStringList fileMenu;
    for (const QAction* action : w.filePage->PopupMenu2->actions())
        fileMenu << action->text();
    EXPECT_EQ(fileMenu, (QStringList{"Open temporarily", "Restore", "Restore to another location"}));

    // No file is chosen on the file page, so the restore item only yields the prompt, which the
    // scripted user records instead of showing a box.
    w.filePage->wiederherstellen2->trigger();
    EXPECT_EQ(user.messages, QStringList{"Please choose a file on the right first."});
}

TEST_F(EnglishWindowTest, TheDoubleClickWindowReadsAsEnglish)
{
    TExplF w("D:\\Store\\C$\\Docs\\plan.00003.nxz");

    EXPECT_EQ(w.windowTitle(), "quorbin – Open stored file");
    EXPECT_EQ(w.Button1->text(), "Open file temporarily");
    EXPECT_EQ(w.Button2->text(), "Restore file to…");
    EXPECT_EQ(w.Button3->text(), "Cancel");
}

TEST_F(EnglishWindowTest, AQuestionShowsEnglishButtons)
{
    QtUserInterface user;
    QStringList shown;
    // The test expects ask to block in a modal box, so this zero-delay timer runs inside that
    // box's loop; it reads every button and answers Yes.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            shown << b->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(user.ask("Replace file C:\\a.txt?", "Restore file, overwrite?", Buttons::YesNo), Answer::Yes);
    // Sorted because the order of the buttons in the box follows the platform style.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"No", "Yes"}));
}

}  // namespace
}  // namespace quorbin::app
