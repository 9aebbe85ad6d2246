// How the end of a tree walk reads in the main window: a cancel, and the store check.
#include "app/backupsetpage.h"
#include "app/datefield.h"
#include "app/dirrestorepage.h"
#include "app/jobrunner.h"
#include "app/radiogroup.h"
#include "app/pagecontrol.h"
#include "app/tquorbin.h"
#include "engine/versions.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"
#include "platform/winpath.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// Stored-tree path in Windows form with a "C$" drive level; every test writes its stored files
// beneath it and the fixture puts it into the page's StartDir, so each restore or check walks this
// tree.
const QString kStart = "D:\\Store\\Set1\\C$\\Docs";
// Used both to write the stored files and as the text of the set page's eschlussel field, so the
// window can read them; a file written with another key shows up as damaged in the store check.
const QString kKey = "k";

class TreeOutcomeTest : public test::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // The window is built after the sandbox is set up and reset before the sandbox is torn
        // down, so it never outlives the sandbox's files.
        window = std::make_unique<Tquorbin>(QString());
        window->setPage->eschlussel->setText(kKey);
        window->dirPage->StartDir->setText(kStart);
    }
    void TearDown() override
    {
        window.reset();
        SandboxTest::TearDown();
    }
    // Empty lines are dropped, so a trailing newline adds no element and the indices the tests use
    // stay fixed.
    QStringList memoLines() const { return window->Memo2->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

    test::ScriptedUser user;
    std::unique_ptr<Tquorbin> window;
};

TEST_F(TreeOutcomeTest, EscapeDuringARestoreSaysAfterFertigHowManyStoredFilesWereNotReached)
{
    // 200 files spread over 20 folders (i % 20), each of 100000 bytes, so the restore runs long
    // enough for the Escape to arrive while it is still working.
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i)
        test::writeStoredFile(kStart + QString("\\F%1\\d%2.bin.00001.nxz").arg(i % 20).arg(i),
                              test::mixedContent(100000), kKey, QDateTime(QDate(2018, 4, 10), QTime(10, 0)));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->dirPage->Version->setItemIndex(kNewestVersion);
    QTest::mouseClick(window->dirPage->Button2, Qt::LeftButton);
    // The Escape goes to whichever widget holds the focus after the click, or to the window when
    // none does.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    // Waits for the cancelled job to finish before Memo2 is read, so its last lines are already
    // written.
    window->jobs().waitForIdle();

    const QStringList lines = memoLines();
    const qsizetype fertig = lines.indexOf("fertig");
    ASSERT_GE(fertig, 1) << qPrintable(lines.join('\n'));
    ASSERT_GT(lines.size(), fertig + 1) << qPrintable(lines.join('\n'));
    // Every stored file has its line before "fertig" or is counted after it.
    EXPECT_EQ(lines[fertig + 1], QString("abgebrochen: %1 gespeicherte Dateien nicht erreicht").arg(kFiles - (fertig - 1)));
    // At least one stored file must be left over, or the Escape came too late and the count line
    // proves nothing.
    EXPECT_LT(fertig - 1, kFiles) << "the cancel came before the end";
    EXPECT_TRUE(window->sbPanel0->text().startsWith("abgebrochen")) << qPrintable(window->sbPanel0->text());
}

TEST_F(TreeOutcomeTest, FilesWithNoVersionBeforeTheDateAreCountedInTheStatusAndNamedBelowTheRecord)
{
    const QDateTime april10(QDate(2018, 4, 10), QTime(10, 0));
    const QDateTime april20(QDate(2018, 4, 20), QTime(10, 0));
    // The typed date 15.04.18 falls between these two times, so alt.txt has a version before it
    // and neu.txt does not; its oldest version (April 20) is taken.
    test::writeStoredFile(kStart + "\\alt.txt.00001.nxz", "alt", kKey, april10);
    test::writeStoredFile(kStart + "\\neu.txt.00001.nxz", "neu", kKey, april20);
    window->ftp->setCurrentIndex(Tquorbin::VerzeichnisPage);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The rule is chosen by clicking its item, as a user would, rather than by setting the index.
    QTest::mouseClick(window->dirPage->Version->item(kVersionBeforeDate), Qt::LeftButton);
    QTest::mouseClick(window->dirPage->Erldat, Qt::LeftButton);
    // Ctrl+A selects the field's text, so the typed date replaces it instead of being appended.
    QTest::keyClick(window->dirPage->Erldat, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->dirPage->Erldat, "15.04.18");
    QTest::mouseClick(window->dirPage->Button2, Qt::LeftButton);
    window->jobs().waitForIdle();

    const QStringList lines = memoLines();
    // (A status too long for its panel follows in the log.)
    ASSERT_GE(lines.size(), 6) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines[3], "fertig") << "the record keeps its lines";
    EXPECT_EQ(lines[4], "keine Version vor dem Datum, die älteste genommen: " + kStart + "\\neu.txt.00001.nxz (" +
                            platform::userDateTimeText(april20) + ")");
    EXPECT_TRUE(lines[5].startsWith("wiederhergestellt nach: "));
    // The status panel carries the same case only as a count, with the file named in the log.
    EXPECT_TRUE(window->sbPanel0->text().endsWith("; 1 Datei ohne Version vor dem Datum, die älteste genommen"))
        << qPrintable(window->sbPanel0->text());
}

TEST_F(TreeOutcomeTest, TheStoreCheckWritesItsOwnLinesBelowTheLastRestoresLog)
{
    test::writeStoredFile(kStart + "\\gut.txt.00001.nxz", "gut", kKey);
    // Written with a different key from the one in the window, so the check must report it as
    // damaged.
    test::writeStoredFile(kStart + "\\Sub\\fremd.txt.00001.nxz", "fremd", "anderer");
    // Stands for the log of an earlier restore; the check must append below it and leave it
    // untouched.
    window->Memo2->setPlainText("start\nfertig\nwiederhergestellt nach: /irgendwo");

    // The action is triggered directly; the window need not be shown for the check to run.
    window->Sicherungprfen1->trigger();
    window->jobs().waitForIdle();

    const QStringList lines = memoLines();
    // Three old lines, one header, two file lines and one summary: 7.
    ASSERT_EQ(lines.size(), 7) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"start", "fertig", "wiederhergestellt nach: /irgendwo"}));
    EXPECT_TRUE(lines[3].startsWith("Sicherung prüfen: " + kStart + " (begonnen ")) << qPrintable(lines[3]);
    // The two file lines come in no fixed order, so they are sorted before comparing.
    QStringList files = lines.mid(4, 2);
    files.sort();
    EXPECT_EQ(files, (QStringList{"beschädigt: " + kStart + "\\Sub\\fremd.txt.00001.nxz (falscher Schlüssel)",
                                  "geprüft: " + kStart + "\\gut.txt.00001.nxz"}));
    EXPECT_EQ(lines[6], "geprüft: 1 Datei lesbar, 1 beschädigt");
    // The status panel shows exactly the summary line.
    EXPECT_EQ(window->sbPanel0->text(), lines[6]);
    EXPECT_TRUE(snapshot("C:\\").isEmpty()) << "a check writes nothing";
}

}  // namespace
}  // namespace quorbin::app
