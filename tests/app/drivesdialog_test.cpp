/*
 * Checks how the drive dialog and the main window map drive letters and network shares to host
 * folders, all driven through a ScriptedUser that supplies queued file-dialog choices and yes/no
 * answers and records the questions and messages shown. Each test prepares stored files or set
 * files in the sandbox, queues the user's replies and then triggers a menu action or calls the
 * dialog directly. whenDialogShows reaches into a modal dialog by arming a zero-delay timer before
 * the action that opens it. Outcomes are read back through platform::readDriveMap and through
 * files read with Windows-style paths.
 */
#include "app/drivesdialog.h"

#include "app/dirrestorepage.h"
#include "app/jobrunner.h"
#include "app/tquorbin.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/drivemap.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// gtest builds a new fixture for each test, so the ScriptedUser member is fresh each time and
// replies queued in one test cannot reach the next.
class DrivesDialogTest : public test::SandboxTest {
protected:
    // The dialog's row of a drive or share.
    static int rowOf(const DrivesDialog& dialog, const QString& name)
    {
        // The search scans column 0 and compares exactly, so "f:" would not match "F:". It returns
        // -1 when there is no match, and callers use that to decide whether to add a row.
        for (int row = 0; row < dialog.table->rowCount(); ++row)
            if (dialog.table->item(row, 0)->text() == name)
                return row;
        return -1;
    }
    // Runs `act` on the drive dialog once it shows.
    static void whenDialogShows(std::function<void(DrivesDialog&)> act)
    {
        // The timer runs on the next pass of the event loop, which here is the nested loop of the
        // modal dialog that the following action opens. It must therefore be armed before that
        // action is triggered.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<DrivesDialog*>(QApplication::activeModalWidget());
            // Inside this lambda, ASSERT_NE ends only the lambda and not the test, so act is
            // skipped when no DrivesDialog is the active modal widget.
            ASSERT_NE(dialog, nullptr);
            // Callers capture their locals by reference. This works because the triggering call
            // blocks in the dialog's loop until act has accepted or rejected the dialog.
            act(*dialog);
        });
    }

    test::ScriptedUser user;
};

// A letter moved to another folder in the dialog: the next restore lands there.
TEST_F(DrivesDialogTest, AChangedLetterTakesTheNextRestoreToItsNewFolder)
{
    // The stored copy lies under the set's F$ folder, so a restore starting here writes to
    // F:\Docs, as checked below.
    const QString start = "D:\\Store\\Set1\\F$\\Docs";
    test::writeStoredFile(start + "\\a.txt.00001.nxz", "neu");
    Tquorbin w{QString()};
    const QString newFolder = host("anderswo/f");
    // The folder is queued in Windows form, yet the map read afterwards holds newFolder in host
    // form.
    user.dialogChoices << platform::toWindowsPath(newFolder);
    whenDialogShows([&](DrivesDialog& dialog) {
        const int row = rowOf(dialog, "F:");
        // When F: is missing, a new row is named in lower case, "f". The expected map entry "F:"
        // shows that the name is brought to upper case with a colon when saved.
        if (row < 0)
            dialog.addRow();
        else
            dialog.table->setCurrentCell(row, 0);
        if (row < 0)
            dialog.table->item(dialog.table->rowCount() - 1, 0)->setText("f");
        dialog.chooseFolder();
        dialog.accept();
    });
    // trigger returns only after the callback has accepted the dialog.
    w.Laufwerke1->trigger();

    // Only the edited row is written to the map, not the other rows the dialog showed.
    EXPECT_EQ(platform::readDriveMap(), (QList<platform::DriveMapping>{{"F:", newFolder}}));
    w.dirPage->StartDir->setText(start);
    w.dirPage->Button2->click();
    w.jobs().waitForIdle();
    EXPECT_EQ(readFile("F:\\Docs\\a.txt"), QByteArray("neu"));
    // The same file is also checked on the host side, proving that F: now resolves to newFolder.
    EXPECT_TRUE(QFile::exists(newFolder + "/Docs/a.txt"));
}

// Letters that QUORBIN_DRIVES fixes are shown but not changed, and a wrong row is refused.
TEST_F(DrivesDialogTest, FixedLettersStayAndWrongRowsAreRefused)
{
    // The dialog is built without being shown, so save can be called and checked directly.
    DrivesDialog dialog;
    const int c = rowOf(dialog, "C:");
    ASSERT_GE(c, 0);
    EXPECT_EQ(dialog.table->item(c, 1)->text(), host("c"));
    // The folder cell of a letter set through QUORBIN_DRIVES shows its host folder but carries no
    // editable flag.
    EXPECT_FALSE(dialog.table->item(c, 1)->flags() & Qt::ItemIsEditable);

    dialog.addRow();
    dialog.table->item(dialog.table->rowCount() - 1, 0)->setText("\\\\nas\\daten");
    dialog.table->item(dialog.table->rowCount() - 1, 1)->setText("relativ/ordner");
    // A share with a relative folder is refused with exactly one message, and the empty map shows
    // that no other row was written either.
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(platform::readDriveMap().isEmpty());

    dialog.table->item(dialog.table->rowCount() - 1, 1)->setText(host("mnt/nas"));
    EXPECT_TRUE(dialog.save());
    // The share name is kept exactly as typed, with its leading backslashes.
    EXPECT_EQ(platform::readDriveMap(), (QList<platform::DriveMapping>{{"\\\\nas\\daten", host("mnt/nas")}}));
}

// A set whose target cannot be reached says so at once, naming the drive's folder here.
TEST_F(DrivesDialogTest, AnUnreachableTargetIsToldWithItsDrivesFolder)
{
    // A set file whose [Ziel] target lies on G:, a drive whose folder does not exist yet.
    writeFile("E:\\Sets\\buero.set", "[Ziel]\r\nZiel=G:\\Store\\Set1\r\n");
    Tquorbin w{QString()};
    user.dialogChoices << QStringLiteral("E:\\Sets\\buero.set");
    // Answering No declines to open the dialog, so only the question is recorded.
    user.answers << Answer::No;
    w.ffnen1->trigger();

    ASSERT_EQ(user.questions.size(), 1);
    // The question names the target as written, the host folder G: maps to (the default under
    // data/quorbin/drives), and the missing folder below it.
    EXPECT_EQ(user.questions[0].text, "Das Ziel der Sicherung ist hier nicht erreichbar: G:\\Store\\Set1\nLaufwerk G: liegt "
                                      "auf diesem Rechner in " +
                                          host("data/quorbin/drives/g") + ", dort fehlt " +
                                          host("data/quorbin/drives/g/Store/Set1") + ".\n\nLaufwerke jetzt zuordnen?");

    user.questions.clear();
    writeFile("E:\\Sets\\da.set", "[Ziel]\r\nZiel=D:\\Store\r\n");
    platform::createFolders("D:\\Store");
    user.dialogChoices << QStringLiteral("E:\\Sets\\da.set");
    w.ffnen1->trigger();
    // The target D:\Store exists, so opening this second set asks nothing.
    EXPECT_TRUE(user.questions.isEmpty());
}

// "Laufwerke jetzt zuordnen?" answered with "Ja" opens the dialog at the missing drive's row
// (added when the dialog had none), its folder ready to type over; OK without typing changes
// nothing.
TEST_F(DrivesDialogTest, TheDialogForAnUnreachableTargetOpensAtTheMissingDrivesFolder)
{
    // target is the set file's entry, name is the row the dialog should show, shown is the folder
    // text found preselected in that row, and typed is what the user types over it.
    struct Case {
        QString target;
        QString name;
        QList<platform::DriveMapping> before;
        QString shown;
        QString typed;
    };
    // In the second case, "h:" matches the existing H: row; alt/h is shown and neu/h replaces it.
    // In the fourth case, the upper-case share matches the lower-case entry and nothing is typed,
    // so the map stays as it was.
    const Case cases[] = {
        {"G:\\Store\\Set1", "G:", {}, host("data/quorbin/drives/g"), host("neu/g")},
        {"h:\\Store", "H:", {{"H:", host("alt/h")}}, host("alt/h"), host("neu/h")},
        {"\\\\nas\\daten\\Store", "\\\\nas\\daten", {}, host("data/quorbin/unc/nas/daten"), host("mnt/nas")},
        {"\\\\NAS\\Daten\\Store", "\\\\nas\\daten", {{"\\\\nas\\daten", host("alt/nas")}}, host("alt/nas"), ""},
        {"\\\\nas\\daten\\Store", "\\\\nas\\daten", {}, host("data/quorbin/unc/nas/daten"), ""},
    };
    for (const Case& c : cases) {
        const QString what = c.target + " " + c.typed;
        QString error;
        // Each case rewrites the map first, so a save from an earlier case does not carry over.
        ASSERT_TRUE(platform::writeDriveMap(c.before, error)) << qPrintable(error);
        writeFile("E:\\Sets\\buero.set", ("[Ziel]\r\nZiel=" + c.target + "\r\n").toLatin1());
        Tquorbin w{QString()};
        user.dialogChoices << QStringLiteral("E:\\Sets\\buero.set");
        user.answers << Answer::Yes;
        int shownRows = 0;
        whenDialogShows([&](DrivesDialog& dialog) {
            for (int row = 0; row < dialog.table->rowCount(); ++row)
                shownRows += dialog.table->item(row, 0)->text().compare(c.name, Qt::CaseInsensitive) == 0;
            EXPECT_EQ(dialog.table->currentRow(), rowOf(dialog, c.name)) << qPrintable(what);
            EXPECT_EQ(dialog.table->currentColumn(), 1) << qPrintable(what);
            // Waiting until the dialog is active lets focusWidget report the cell editor.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (editor && dialog.isAncestorOf(editor)) {
                // The whole folder text is selected, so typing replaces it. With typed empty,
                // Return commits the unchanged text.
                EXPECT_EQ(editor->selectedText(), c.shown) << qPrintable(what);
                QTest::keyClicks(editor, c.typed);
                QTest::keyClick(editor, Qt::Key_Return);  // ends the editing
                QCoreApplication::processEvents();
            } else {
                ADD_FAILURE() << "no folder editor has the focus: " << qPrintable(what);
            }
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : dialog.table, Qt::Key_Return);  // the default button, OK
            // Rejecting the dialog keeps trigger from blocking for ever when OK did not close it.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Enter did not close the dialog: " << qPrintable(what);
                dialog.reject();
            }
        });
        w.ffnen1->trigger();

        EXPECT_EQ(shownRows, 1) << qPrintable(what);
        QList<platform::DriveMapping> after = c.before;
        // Typing replaces the whole map with the one entry. For the H: case, the old alt/h entry
        // is dropped.
        if (!c.typed.isEmpty())
            after = {{c.name, c.typed}};
        EXPECT_EQ(platform::readDriveMap(), after) << qPrintable(what);
        EXPECT_EQ(user.questions.size(), 1) << qPrintable(what);
        // The questions are cleared so each case can count its own single question.
        user.questions.clear();
    }
}

}  // namespace
}  // namespace quorbin::app
