/*
 * Tests the double-click window TExplF, which receives a stored file's path as its argument.
 * Button1 restores the file into a temporary file and hands it to the desktop, Button2 restores it
 * to a place picked in a save dialog, and Button3 cancels. The fixture builds the window with the
 * key already filled in. A ScriptedUser records dialogs, messages, opened files and pointer
 * changes, and exits collects the codes the window ends with. Each command runs as a job, so tests
 * wait on jobs().waitForIdle() before reading files back through Windows-style paths. The last
 * test, which has no recorder, checks that a command ends the real message loop.
 */
#include "app/explf.h"

#include "app/jobrunner.h"
#include "exitrecorder.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// The proposed name "Brief an Bank.docx" shows how this path is read: the C$ folder gives drive
// C:, the generation and .nxz suffixes are dropped, and ¯ becomes a space.
const QString kStored = QString::fromUtf16(u"D:\\Store\\Set1\\C$\\Users\\Anna\\Brief¯an¯Bank.docx.00002.nxz");
const QString kKey = QString::fromUtf16(u"Geh€im");

class ExplFTest : public test::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // Each test gets new content of the length passed, 50000.
        content = test::mixedContent(50000);
    }

    // The window as the double-click start makes it, with the key typed in.
    std::unique_ptr<TExplF> window(const QString& argument, const QString& key)
    {
        // The key is set after construction, as if it had been typed into the open window.
        auto w = std::make_unique<TExplF>(argument);
        w->eschlussel->setText(key);
        return w;
    }

    // Clicks the button and waits for the restore it starts.
    static void clickAndWait(TExplF& w, QPushButton* TExplF::*button)
    {
        (w.*button)->click();
        w.jobs().waitForIdle();
    }

    // This returns a host path joined with "/". Tests convert it with toWindowsPath before calling
    // readFile.
    QString tempFile(const QString& name) const { return tempHostDirectory() + "/" + name; }

    test::ScriptedUser user;
    test::ExitRecorder exits;
    QByteArray content;
};

TEST_F(ExplFTest, ShowsTheArgumentAndTakesTheKeyAsStars)
{
    const auto w = window(kStored, QString());
    EXPECT_EQ(w->windowTitle(), "Quorbin DoubleKlick");
    EXPECT_EQ(w->Edit1->text(), kStored);
    EXPECT_FALSE(w->Edit1->isEnabled());
    EXPECT_EQ(w->eschlussel->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Label20->text(), "Key f. Verschlüsselung:");
    EXPECT_EQ(w->Button1->text(), "Datei Temp. Öffnen");
    EXPECT_EQ(w->Button2->text(), "Datei wiederherstellen nach ...");
    EXPECT_EQ(w->Button3->text(), "abbrechen");
    EXPECT_EQ(w->sbPanel0->width(), 300);
    EXPECT_EQ(w->sbPanel1->width(), 50);
    EXPECT_EQ(w->pos(), QPoint(10, 239));
}

TEST_F(ExplFTest, TheKeyFieldHasTheFocusAndTheTabOrderIsKept)
{
    const auto w = window(kStored, QString());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    EXPECT_EQ(QApplication::focusWidget(), w->eschlussel);
    // The expected order is key field, Button1, Button3, the disabled Edit1 and then Button2, so
    // the save button comes last.
    EXPECT_EQ(w->eschlussel->nextInFocusChain(), w->Button1);
    EXPECT_EQ(w->Button1->nextInFocusChain(), w->Button3);
    EXPECT_EQ(w->Button3->nextInFocusChain(), w->Edit1);
    EXPECT_EQ(w->Edit1->nextInFocusChain(), w->Button2);
}

TEST_F(ExplFTest, OpenTemporarilyRestoresIntoTheTemporaryOpenFileAndHandsItToTheDesktop)
{
    test::writeStoredFile(kStored, content, kKey);
    const auto w = window(kStored, kKey);

    w->Button1->click();

    w->jobs().waitForIdle();

    // The temporary name is §tmp followed by the original extension: Brief¯an¯Bank.docx.00002.nxz
    // gives §tmp.docx.
    EXPECT_EQ(readFile(platform::toWindowsPath(tempFile("§tmp.docx"))), content);
    EXPECT_EQ(user.opened, QStringList{tempFile("§tmp.docx")});
    EXPECT_EQ(exits.codes, QList<int>{0});
    EXPECT_TRUE(user.dialogs.isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(w->sbPanel0->text().startsWith("entschlüsseln: ")) << qPrintable(w->sbPanel0->text());
}

TEST_F(ExplFTest, OpenTemporarilyTreatsAnNx0FileLikeAStoredFile)
{
    const QString stored = "D:\\Store\\C$\\Docs\\plan.xlsx.00003.NX0";
    test::writeStoredFile(stored, content);

    clickAndWait(*window(stored, QString()), &TExplF::Button1);

    // The upper-case .NX0 suffix is recognised as well, giving §tmp.xlsx.
    EXPECT_EQ(readFile(platform::toWindowsPath(tempFile("§tmp.xlsx"))), content);
    EXPECT_EQ(user.opened, QStringList{tempFile("§tmp.xlsx")});
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, OpenTemporarilyWithAShortArgumentOpensTmpWithoutExtension)
{
    test::writeStoredFile("D:\\x.nxz", content);
    clickAndWait(*window("D:\\x.nxz", QString()), &TExplF::Button1);

    // D:\x.nxz has no extension before the suffix, so the temporary file is plain §tmp.
    EXPECT_EQ(user.opened, QStringList{tempFile("§tmp")});
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, RestoreToProposesTheOriginalNameAndRestoresWhereTheUserChose)
{
    test::writeStoredFile(kStored, content, kKey);
    user.dialogChoices << QStringLiteral("C:\\Elsewhere\\Brief.docx");
    const auto w = window(kStored, kKey);

    w->Button2->click();

    w->jobs().waitForIdle();

    ASSERT_EQ(user.dialogs.size(), 1);
    const FileDialogRequest& BSD = user.dialogs.first();
    EXPECT_EQ(BSD.fileName, "Brief an Bank.docx");
    // The initial directory comes from the C$ part and keeps a trailing backslash.
    EXPECT_EQ(BSD.initialDirectory, "C:\\Users\\Anna\\");
    EXPECT_EQ(BSD.filter, "alle Dateien|*.*");
    EXPECT_TRUE(BSD.confirmOverwrite);
    EXPECT_EQ(readFile("C:\\Elsewhere\\Brief.docx"), content);
    EXPECT_EQ(exits.codes, QList<int>{0});
    EXPECT_EQ(user.pointer(), Pointer::Normal);
    // The pointer turns busy first and is back to normal once the restore has ended.
    EXPECT_EQ(user.pointerChanges.first(), Pointer::Busy);
}

TEST_F(ExplFTest, RestoreToTakesAHostPathFromTheDialogAsTheSameFile)
{
    test::writeStoredFile(kStored, content);
    // A host path chosen in the dialog is mapped back, so the file lands at E:\Host\Brief.docx.
    user.dialogChoices << host("e/Host/Brief.docx");

    clickAndWait(*window(kStored, QString()), &TExplF::Button2);

    EXPECT_EQ(readFile("E:\\Host\\Brief.docx"), content);
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, RestoreToCopiesTheOtherStoredFormsUnchanged)
{
    const QString stored = "D:\\Store\\C$\\Docs\\plan.xlsx.00003.NX0";
    test::writeStoredFile(stored, content);
    user.dialogChoices << QStringLiteral("C:\\Docs\\plan.xlsx");

    clickAndWait(*window(stored, kKey), &TExplF::Button2);

    ASSERT_EQ(user.dialogs.size(), 1);
    // For an NX0 file, the proposed name is the stored name unchanged and the bytes are copied as
    // they are, even though a key was entered.
    EXPECT_EQ(user.dialogs.first().fileName, "plan.xlsx.00003.NX0");
    EXPECT_EQ(readFile("C:\\Docs\\plan.xlsx"), readFile(stored));
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, RestoreToCancelledWritesNothingAndEnds)
{
    test::writeStoredFile(kStored, content);

    clickAndWait(*window(kStored, QString()), &TExplF::Button2);

    EXPECT_EQ(user.dialogs.size(), 1);
    EXPECT_TRUE(snapshot("C:\\").isEmpty());
    EXPECT_EQ(exits.codes, QList<int>{0});
    EXPECT_EQ(user.pointer(), Pointer::Normal);
}

// A wrong key keeps the window open, with the cause shown and the key field cleared for the
// next try, which then works without a second double-click.
TEST_F(ExplFTest, RestoreToWithTheWrongKeyStaysOpenForAnotherTry)
{
    test::writeStoredFile(kStored, content, kKey);
    writeFile("C:\\Docs\\Brief.docx", "before");
    // Two choices are queued, one for each attempt.
    user.dialogChoices << QStringLiteral("C:\\Docs\\Brief.docx") << QStringLiteral("C:\\Docs\\Brief.docx");
    auto w = window(kStored, "falsch");
    w->show();
    // The window must be active for the focus check below to hold.
    QApplication::setActiveWindow(w.get());

    clickAndWait(*w, &TExplF::Button2);

    EXPECT_EQ(readFile("C:\\Docs\\Brief.docx"), "before");
    EXPECT_EQ(user.messages, QStringList{"Fehler beim Zurückladen der Datei\n\nfalscher Schlüssel: " +
                                         platform::toHostPath(kStored)});
    EXPECT_TRUE(exits.codes.isEmpty());
    EXPECT_EQ(w->sbPanel0->text(), "falscher Schlüssel");
    EXPECT_TRUE(w->eschlussel->text().isEmpty());
    EXPECT_TRUE(w->eschlussel->hasFocus());

    w->eschlussel->setText(kKey);
    // Return in the key field starts the restore again and takes the second queued choice.
    QTest::keyClick(w->eschlussel, Qt::Key_Return);
    w->jobs().waitForIdle();
    EXPECT_EQ(readFile("C:\\Docs\\Brief.docx"), content);
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, OpenTemporarilyWithTheWrongKeyTellsItAndOpensNothing)
{
    // An earlier use left its file under the same temporary name.
    test::writeStoredFile(kStored, content, kKey);
    // The first window restores correctly and exits with 0, leaving §tmp.docx behind. The single
    // code expected later shows that the wrong-key window never exits.
    clickAndWait(*window(kStored, kKey), &TExplF::Button1);
    user.opened.clear();

    clickAndWait(*window(kStored, "falsch"), &TExplF::Button1);

    EXPECT_TRUE(user.opened.isEmpty());
    EXPECT_EQ(user.messages, QStringList{"Fehler beim Zurückladen der Datei\n\nfalscher Schlüssel: " +
                                         platform::toHostPath(kStored)});
    EXPECT_EQ(exits.codes, (QList<int>{0}));
}

TEST_F(ExplFTest, EscapeClosesTheWindow)
{
    auto w = window(kStored, QString());
    w->show();
    QApplication::setActiveWindow(w.get());
    // Escape in the key field ends the window with code 0.
    QTest::keyClick(w->eschlussel, Qt::Key_Escape);
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, AbbrechenDuringARestoreStopsItOpensNothingAndEnds)
{
    // 64 << 20 is 64 MiB, large enough that the restore is still running when Button3 is clicked.
    // The earlier temporary file must survive untouched.
    test::writeStoredFile(kStored, QByteArray(64 << 20, 'q'), kKey);
    writeFile(platform::toWindowsPath(tempFile("§tmp.docx")), "an earlier file");
    const auto w = window(kStored, kKey);

    w->Button1->click();
    w->Button3->click();
    w->jobs().waitForIdle();

    EXPECT_TRUE(user.opened.isEmpty());
    EXPECT_TRUE(user.messages.isEmpty()) << "the user asked for it";
    EXPECT_EQ(readFile(platform::toWindowsPath(tempFile("§tmp.docx"))), "an earlier file");
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST_F(ExplFTest, CancelEndsAtOnce)
{
    window(kStored, QString())->Button3->click();

    EXPECT_EQ(exits.codes, QList<int>{0});
    EXPECT_TRUE(user.dialogs.isEmpty());
    EXPECT_TRUE(user.opened.isEmpty());
}

// What the window showed at each status text: the text, and whether the commands were on.
struct StatusWatch : QObject {
    // The filter watches sbPanel0 and samples the tooltip and all three button states at each
    // tooltip change. It returns false, so the event still reaches the label.
    explicit StatusWatch(TExplF& w) : window(w) { w.sbPanel0->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            seen << Seen{window.sbPanel0->toolTip(), window.Button1->isEnabled(), window.Button2->isEnabled(),
                         window.Button3->isEnabled()};
        return false;
    }
    struct Seen {
        QString text;
        bool button1, button2, button3;
    };
    TExplF& window;
    QList<Seen> seen;
};

TEST_F(ExplFTest, ALargeFileShowsItsProgressWhileTheCommandsThatWouldBeRefusedAreOff)
{
    // 6 << 20 is 6 MiB, enough to produce a start, progress steps and an end, each as " MB (… %)"
    // text.
    test::writeStoredFile(kStored, test::mixedContent(6 << 20, 3), kKey);
    user.dialogChoices << QStringLiteral("C:\\Docs\\Brief.docx");
    const auto w = window(kStored, kKey);
    StatusWatch watch(*w);

    clickAndWait(*w, &TExplF::Button2);

    ASSERT_GE(watch.seen.size(), 3) << "a start, steps, the end";
    int percents = 0;
    for (const StatusWatch::Seen& seen : std::as_const(watch.seen)) {
        SCOPED_TRACE(seen.text.toStdString());
        EXPECT_TRUE(seen.text.startsWith("entschlüsseln: " + kStored + " – "));
        EXPECT_TRUE(seen.text.endsWith(" %)"));
        // While the job runs, Button1 and Button2 are off and only Button3 stays on.
        EXPECT_FALSE(seen.button1 || seen.button2) << "refused while it runs";
        EXPECT_TRUE(seen.button3) << "abbrechen stops it";
        percents += seen.text.contains(" MB (") ? 1 : 0;
    }
    EXPECT_EQ(percents, watch.seen.size());
    EXPECT_TRUE(watch.seen.last().text.endsWith("MB (100 %)"));
    EXPECT_TRUE(w->Button1->isEnabled() && w->Button2->isEnabled()) << "on again after the end";
    EXPECT_EQ(exits.codes, QList<int>{0});
}

// The desktop has no application for the file's type.
class RefusingDesktop : public test::ScriptedUser {
public:
    // It records the path and then reports that no application was found.
    bool tryOpenWithDesktop(const QString& hostPath) override
    {
        opened << hostPath;
        return false;
    }
};

TEST_F(ExplFTest, OpenTemporarilyWithoutAnApplicationTellsWhereTheFileIsAndStaysOpen)
{
    RefusingDesktop desktop;
    test::writeStoredFile(kStored, content, kKey);
    const auto w = window(kStored, kKey);

    clickAndWait(*w, &TExplF::Button1);

    EXPECT_EQ(desktop.opened, QStringList{tempFile("§tmp.docx")});
    const QString refusal = "Kein Programm zum Öffnen gefunden; die Datei liegt hier: " + tempFile("§tmp.docx");
    // The refusal goes both to the status tooltip and to a message, naming the temporary file's
    // host path.
    EXPECT_EQ(w->sbPanel0->toolTip(), refusal);
    EXPECT_EQ(desktop.messages, QStringList{refusal});
    // Without an exit the window stays open, and both commands are on again.
    EXPECT_TRUE(exits.codes.isEmpty()) << "the window stays, or the user would not learn it";
    EXPECT_EQ(readFile(platform::toWindowsPath(tempFile("§tmp.docx"))), content);
    EXPECT_TRUE(w->Button1->isEnabled() && w->Button2->isEnabled());
}

TEST_F(ExplFTest, AKeyedRestoreNeedsNoTemporaryDirectory)
{
    test::writeStoredFile(kStored, content, kKey);
    // No private temporary directory can be made: the key is applied while the file is read.
    qputenv("TMPDIR", platform::toHostPath(kStored).toLocal8Bit());
    user.dialogChoices << QStringLiteral("C:\\Docs\\Brief.docx");

    clickAndWait(*window(kStored, kKey), &TExplF::Button2);

    EXPECT_EQ(readFile("C:\\Docs\\Brief.docx"), content);
    EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join("|"));
    EXPECT_EQ(exits.codes, QList<int>{0});
    EXPECT_EQ(user.pointer(), Pointer::Normal);
}

}  // namespace
}  // namespace quorbin::app

namespace quorbin::app {
namespace {

// There is no fixture, so no ExitRecorder is installed and the command has to end the real event
// loop.
TEST(ExitHookTest, WithoutATestHookACommandEndsTheMessageLoopWithZero)
{
    test::ScriptedUser user;
    TExplF w("D:\\Store\\C$\\Docs\\plan.00003.nxz");
    w.show();
    // The click is posted so that it runs inside exec, after the loop has started.
    QTimer::singleShot(0, w.Button3, &QPushButton::click);
    // Should the command not end the loop, this ends it with another code; tied to the window,
    // so it cannot end a later test's loop.
    QTimer::singleShot(5000, &w, [] { QCoreApplication::exit(7); });

    EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
}  // namespace quorbin::app
