// "Version bis einschl. Datum" with the date typed into the field, on the page "Verzeichn.
// wiederh." and in the mirror's tree dialog.
#include "app/backupsetpage.h"
#include "app/datefield.h"
#include "app/dirrestorepage.h"
#include "app/jobrunner.h"
#include "app/pagecontrol.h"
#include "app/radiogroup.h"
#include "app/remotetreedialog.h"
#include "app/tquorbin.h"
#include "engine/versions.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"

#include "qstringprinter.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

// Store folder of the versions written below and the key they are written with. openPage types the
// same key on the settings page so the restore can read them.
const QString kStart = "D:\\Store\\Set1\\C$\\Docs";
const QString kKey = "geheim";

// The user's locale for one test.
class DefaultLocale {
public:
    // saved_ is built before this body runs, so it holds the previous default locale. The
    // destructor puts it back, which matters because the default is process-wide.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    // Copying is deleted so the previous default is restored exactly once.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};

// Every version these tests write gets its date from here or from an explicit QDateTime; the
// minute is always zero and the hour defaults to ten.
QDateTime at(int month, int day, int hour = 10) { return QDateTime(QDate(2025, month, day), QTime(hour, 0)); }

// Chooses the rule by a click on its item and tabs on into the date field, as a person does.
void tabIntoTheDateField(RadioGroup* version, DateField* dateField)
{
    QRadioButton* beforeDate = version->item(kVersionBeforeDate);
    // A real click both selects the rule and gives the item focus, which the Tab below starts
    // from.
    QTest::mouseClick(beforeDate, Qt::LeftButton);
    ASSERT_EQ(version->itemIndex(), kVersionBeforeDate);
    // The Tab must land on the date field, so this also checks the tab order.
    QTest::keyClick(beforeDate, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dateField);
}

class RestoreToDateTest : public test::SandboxTest {
protected:
    // Versions around the 1st of April 2025: on that day itself and on the days either side.
    void writeStore() const
    {
        // For a: one version before the typed day, one on that day at 18:00 and one the next
        // morning. Expecting the 18:00 one shows the limit covers the whole typed day, not only
        // its start.
        test::writeStoredFile(kStart + "\\a.txt.00001.nxz", "a vom 20.3.", kKey, at(3, 20));
        test::writeStoredFile(kStart + "\\a.txt.00002.nxz", "a vom 1.4.", kKey, at(4, 1, 18));
        test::writeStoredFile(kStart + "\\a.txt.00003.nxz", "a vom 2.4.", kKey, at(4, 2, 9));
        // For b: one version from the previous year, one the day before the typed day and one a
        // month later, so the expected pick is the day-before version.
        test::writeStoredFile(kStart + "\\b.txt.00001.nxz", "b vom 1.12.24", kKey,
                              QDateTime(QDate(2024, 12, 1), QTime(8, 0)));
        test::writeStoredFile(kStart + "\\b.txt.00002.nxz", "b vom 31.3.", kKey, at(3, 31));
        test::writeStoredFile(kStart + "\\b.txt.00003.nxz", "b vom 1.5.", kKey, at(5, 1));
    }

    // The main window on the page "Verzeichn. wiederh.", active, with the key and the start directory.
    std::unique_ptr<Tquorbin> openPage() const
    {
        auto window = std::make_unique<Tquorbin>(QString());
        window->setPage->eschlussel->setText(kKey);
        window->ftp->setCurrentIndex(Tquorbin::VerzeichnisPage);
        window->dirPage->StartDir->setText(kStart);
        // Shown and activated so QTest's key and mouse events reach focused widgets. EXPECT is
        // used because googletest's ASSERT cannot sit in a function that returns a value.
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    test::ScriptedUser user;
};

TEST_F(RestoreToDateTest, ATypedDateRestoresTheVersionsUpToThatDayInEachLocale)
{
    writeStore();
    // The same digits are read day first under C, en_US and de_DE. en_US also accepts its own
    // month/day form, and de_DE a four-digit year.
    const struct {
        const char* name;
        QLocale locale;
        const char* typed;
    } cases[] = {
        {"C", QLocale::c(), "01.04.25"},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), "01.04.25"},
        {"de_DE", QLocale(QLocale::German, QLocale::Germany), "01.04.25"},
        {"en_US, its own form", QLocale(QLocale::English, QLocale::UnitedStates), "4/1/25"},
        {"de_DE, four-digit year", QLocale(QLocale::German, QLocale::Germany), "1.4.2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.typed);
        // Scoped to one iteration, so the locale is reset before the next case builds its window.
        const DefaultLocale userLocale(c.locale);
        // Each case overwrites both targets, so the reads below see only this case's restore.
        writeFile("C:\\Docs\\a.txt", "vorher");
        writeFile("C:\\Docs\\b.txt", "vorher");
        const auto window = openPage();
        DirRestorePage& page = *window->dirPage;
        tabIntoTheDateField(page.Version, page.Erldat);
        QTest::keyClicks(page.Erldat, c.typed);

        QTest::mouseClick(page.Button2, Qt::LeftButton);
        window->jobs().waitForIdle();

        EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join('\n'));
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), "a vom 1.4.");
        EXPECT_EQ(readFile("C:\\Docs\\b.txt"), "b vom 31.3.");
        // A successful restore leaves the typed text as it was.
        EXPECT_EQ(page.Erldat->text(), c.typed);
    }
}

TEST_F(RestoreToDateTest, AnUnreadableDateIsRefusedAtTheFieldAndNothingStarts)
{
    const DefaultLocale userLocale(QLocale(QLocale::German, QLocale::Germany));
    writeStore();
    const auto window = openPage();
    DirRestorePage& page = *window->dirPage;
    window->Memo2->setPlainText("alter Inhalt");
    tabIntoTheDateField(page.Version, page.Erldat);
    // The month has no such day, so the field must refuse the text.
    QTest::keyClicks(page.Erldat, "31.04.25");

    QTest::mouseClick(page.Button2, Qt::LeftButton);
    window->jobs().waitForIdle();

    EXPECT_EQ(user.messages,
              QStringList{"'31.04.25' ist kein gültiges Datum.\nBitte als Tag.Monat.Jahr (24.12.25, "
                          "24.12.2025, 241225) oder Jahr-Monat-Tag (2025-12-24) eingeben."});
    // On refusal the field stays marked, focused and fully selected. The page and the log keep
    // their state, the pointer never changes, and nothing lands on C:.
    EXPECT_EQ(page.Erldat->text(), "31.04.25");
    EXPECT_TRUE(page.Erldat->isMarked());
    EXPECT_EQ(QApplication::focusWidget(), page.Erldat);
    EXPECT_EQ(page.Erldat->selectedText(), "31.04.25") << "ready to be typed over";
    EXPECT_EQ(window->ftp->currentIndex(), Tquorbin::VerzeichnisPage);
    EXPECT_EQ(window->Memo2->toPlainText(), "alter Inhalt");
    EXPECT_TRUE(user.pointerChanges.isEmpty());
    EXPECT_TRUE(snapshot("C:\\").isEmpty());

    // Under another rule the date is not read.
    user.messages.clear();
    // Under the newest-version rule the still unreadable date is ignored, and a receives its
    // latest version, the one from the morning after.
    QTest::mouseClick(page.Version->item(kNewestVersion), Qt::LeftButton);
    QTest::mouseClick(page.Button2, Qt::LeftButton);
    window->jobs().waitForIdle();
    EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join('\n'));
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), "a vom 2.4.");
}

TEST_F(RestoreToDateTest, TheMirrorsTreeDialogRefusesAnUnreadableDateAndTakesATypedOne)
{
    // Under en_US the refusal hint adds the month/day form to the accepted forms.
    const DefaultLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    RemoteTreeDialog dialog("/Set1/C$/Docs", kStart);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    tabIntoTheDateField(dialog.Version, dialog.Erldat);
    QTest::keyClicks(dialog.Erldat, "4/31/25");

    QTest::mouseClick(ok, Qt::LeftButton);

    EXPECT_EQ(user.messages,
              QStringList{"'4/31/25' ist kein gültiges Datum.\nBitte als Tag.Monat.Jahr (24.12.25, "
                          "24.12.2025, 241225), Jahr-Monat-Tag (2025-12-24) oder 12/24/25 eingeben."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Erldat->isMarked());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Erldat);

    // Typed over, it is taken: up to the last minute of that day.
    QTest::keyClicks(dialog.Erldat, "4/30/25");
    // An edit after a refusal is expected to clear the mark before the next click.
    EXPECT_FALSE(dialog.Erldat->isMarked());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.options().rule, kVersionBeforeDate);
    // The limit is the day count of 23:59 on the chosen day, so a version from any minute of that
    // day qualifies.
    EXPECT_EQ(dialog.options().versionLimit, platform::toDayCount(QDateTime(QDate(2025, 4, 30), QTime(23, 59))));
}

}  // namespace
}  // namespace quorbin::app
