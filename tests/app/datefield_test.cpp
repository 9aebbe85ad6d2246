/*
 * Tests DateField and parseTypedDate. DateField shows its date as dd.MM.yy and reads several typed
 * forms under any user locale. It keeps the text exactly as typed, marks unreadable text only once
 * the field is left, and offers a calendar popup. The fixture places the field between a line edit
 * and a button in an active window, so Tab and clicks move focus as they do for a user.
 * DefaultLocale switches QLocale's default for one test and restores it afterwards.
 */
#include "app/datefield.h"

#include "qstringprinter.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

// Failure messages show dates as dates.
static void PrintTo(const QDate& date, std::ostream* os) { *os << date.toString(Qt::ISODate).toStdString(); }

namespace quorbin::app {
namespace {

// The user's locale for one test.
class DefaultLocale {
public:
    // saved_ is built before the constructor body runs, so it holds the previous default that the
    // destructor puts back.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    // Copying is deleted so that only one object restores the saved locale.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};

// A field between two others, in an active window, holding a date that no case types.
class DateFieldTest : public ::testing::Test {
protected:
    // The field needs neighbours because tests enter it by Tab from before and leave it by Tab
    // toward after. kShown is set before showing, so each case starts from a date no case types.
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        field = new DateField(&window);
        after = new QPushButton(QStringLiteral("OK"), &window);
        column->addWidget(before);
        column->addWidget(field);
        column->addWidget(after);
        field->setDate(kShown);
        window.show();
        window.activateWindow();
        // Focus moves by Tab and click only in an active window, so the setup stops early if
        // activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // As a person does it: Tab from the field before, then type.
    void tabInAndType(const QString& text)
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // Makes sure the Tab landed on the field before any text is typed.
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, text);
    }

    // Click into the field (no selection), select all, type.
    void selectAllAndType(const QString& text)
    {
        // A point 5 pixels in and halfway down lands in the text. The next check makes sure the
        // click selected nothing, so the selection comes from Ctrl+A alone.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), field);
        ASSERT_FALSE(field->hasSelectedText());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    void tabOut() { QTest::keyClick(field, Qt::Key_Tab); }

    // A date that no case types, so a stale value can never pass for a parsed one.
    const QDate kShown{2026, 12, 11};
    QWidget window;
    QLineEdit* before = nullptr;
    DateField* field = nullptr;
    QPushButton* after = nullptr;
};

TEST_F(DateFieldTest, ShowsItsDateInTheShortGermanForm)
{
    // 11 December 2026 in dd.MM.yy reads 11.12.26.
    EXPECT_EQ(field->text(), "11.12.26");
    EXPECT_EQ(field->date(), kShown);
    EXPECT_FALSE(field->isMarked());
    EXPECT_TRUE(field->calendarAction()->isVisible());
    // A date set from outside means itself, though "70" typed would be 2070.
    field->setDate(QDate(1970, 1, 1));
    // Shown with two digits as 70, yet date() still returns 1970.
    EXPECT_EQ(field->text(), "01.01.70");
    EXPECT_EQ(field->date(), QDate(1970, 1, 1));
}

TEST_F(DateFieldTest, TypedFormsAreTakenAsTypedInEachLocaleAndOthersRefusedNotReplaced)
{
    const QDate april1(2025, 4, 1);
    const QDate none;
    // One expected date per locale. The locales table below picks a column through a pointer to
    // member.
    struct Case {
        const char* typed;
        QDate c, enUS, enGB, deDE;  // an invalid date: refused
    };
    // 25 rows, each run in four locales and two ways of entry, make 200 passes. 010425 fits ddMMyy
    // and 01042025 fits ddMMyyyy, while 0104255 fits neither. 4/1/25 is 1 April in en_US and 4
    // January in en_GB.
    const Case cases[] = {
        {"01.04.25", april1, april1, april1, april1},
        {"1.4.25", april1, april1, april1, april1},
        {"01.04.2025", april1, april1, april1, april1},
        {"1.4.2025", april1, april1, april1, april1},
        {"15.03.2025", {2025, 3, 15}, {2025, 3, 15}, {2025, 3, 15}, {2025, 3, 15}},
        {"31.12.99", {1999, 12, 31}, {1999, 12, 31}, {1999, 12, 31}, {1999, 12, 31}},
        {"010425", april1, april1, april1, april1},
        {"01042025", april1, april1, april1, april1},
        {"2025-04-01", april1, april1, april1, april1},
        {"2025-4-1", april1, april1, april1, april1},
        {" 1.4.25 ", april1, april1, april1, april1},
        // The locale's own short date, as the lists show it.
        {"4/1/25", none, april1, {2025, 1, 4}, none},
        {"04/01/2025", none, april1, {2025, 1, 4}, none},
        {"1 Apr 2025", april1, none, none, none},
        {"1 apr 25", april1, none, none, none},
        // Nothing that only looks like a date.
        {"31.04.25", none, none, none, none},
        {"29.02.25", none, none, none, none},
        {"01.13.25", none, none, none, none},
        {"1.4.", none, none, none, none},
        {"01.04.225", none, none, none, none},
        {"0104255", none, none, none, none},
        {"2025-13-01", none, none, none, none},
        {"13/1/25", none, none, {2025, 1, 13}, none},
        {"1 Foo 2025", none, none, none, none},
        {"heute", none, none, none, none},
    };
    // c.*locale.expected below reads the column that this pointer to member names.
    const struct {
        const char* name;
        QLocale locale;
        QDate Case::*expected;
    } locales[] = {
        {"C", QLocale::c(), &Case::c},
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), &Case::enUS},
        {"en_GB", QLocale(QLocale::English, QLocale::UnitedKingdom), &Case::enGB},
        {"de_DE", QLocale(QLocale::German, QLocale::Germany), &Case::deDE},
    };
    // Both ways replace the whole text of the field; each case runs both.
    const struct {
        const char* name;
        std::function<void(const QString&)> enter;
    } ways[] = {{"Tab", [this](const QString& text) { tabInAndType(text); }},
                {"select all", [this](const QString& text) { selectAllAndType(text); }}};
    for (const auto& locale : locales) {
        // The locale holds for the inner loops and is restored at the end of each outer pass.
        const DefaultLocale userLocale(locale.locale);
        for (const Case& c : cases) {
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(locale.name) + ", " + way.name + ": " + c.typed);
                // Reset before each entry, so every case starts from kShown and not from the
                // previous case's text.
                field->setDate(kShown);
                way.enter(QString::fromUtf8(c.typed));
                const QDate expected = c.*locale.expected;
                // The text stays exactly as typed, spaces of " 1.4.25 " included.
                EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
                // date() is an optional: empty for refused text, never the last valid date.
                EXPECT_EQ(field->date(), expected.isValid() ? std::optional(expected) : std::nullopt);
                tabOut();
                EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "leaving the field changes nothing";
                // The mark appears exactly when the text is refused.
                EXPECT_EQ(field->isMarked(), !expected.isValid());
            }
        }
    }
}

TEST_F(DateFieldTest, AnUnreadableTextIsMarkedWithTheFormsUntilItReads)
{
    // 31.04.25 is refused in every locale, since April has 30 days.
    const DefaultLocale userLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QPalette plain = field->palette();
    tabInAndType("31.04.25");
    EXPECT_FALSE(field->isMarked()) << "not while the user is typing";
    tabOut();
    ASSERT_TRUE(field->isMarked());
    // The mark shows as a changed Base colour in the field's palette.
    EXPECT_NE(field->palette().color(QPalette::Base), plain.color(QPalette::Base));
    const QString refusal = "'31.04.25' ist kein gültiges Datum.\n"
                            "Bitte als Tag.Monat.Jahr (24.12.25, 24.12.2025, 241225), Jahr-Monat-Tag (2025-12-24) "
                            "oder 12/24/25 eingeben.";
    // The refusal quotes the text and lists the accepted forms, and the same text becomes the
    // tooltip.
    EXPECT_EQ(field->refusal(), refusal);
    EXPECT_EQ(field->toolTip(), refusal);

    // The key that makes it a date takes the mark away, before the field is left.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    // Home then Delete removes the leading 3, turning 31.04.25 into 1.04.25, a valid date, so the
    // mark goes without the field being left.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "1.04.25");
    EXPECT_FALSE(field->isMarked());
    EXPECT_EQ(field->palette().color(QPalette::Base), plain.color(QPalette::Base));
    // Without a refusal, the tooltip keeps only the list of forms.
    EXPECT_EQ(
        field->toolTip(),
        "Bitte als Tag.Monat.Jahr (24.12.25, 24.12.2025, 241225), Jahr-Monat-Tag (2025-12-24) oder 12/24/25 eingeben.");
}

TEST_F(DateFieldTest, TheCalendarOpensOnTheTypedDateAndSetsThePickedOne)
{
    tabInAndType("1.4.25");
    // Alt+Down opens the calendar from the keyboard.
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(field->calendar()->isVisible());
    // The calendar opens on the typed date, not yet left, rather than on kShown.
    EXPECT_EQ(field->calendar()->selectedDate(), QDate(2025, 4, 1));
    // Keys go to whatever holds focus after opening: Right moves the selection to 2 April and
    // Return picks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(field->calendar()->isVisible());
    // A picked date is written in the field's own short form, not in the form that was typed.
    EXPECT_EQ(field->text(), "02.04.25");
    EXPECT_EQ(field->date(), QDate(2025, 4, 2));

    // Escape leaves the date as it was; the trailing button opens it too.
    field->calendarAction()->trigger();
    ASSERT_TRUE(field->calendar()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(field->calendar()->isVisible());
    EXPECT_EQ(field->text(), "02.04.25");
}

// parseTypedDate takes the current year as an argument, so the year window is tested without the
// clock.
TEST(ParseTypedDate, TwoDigitYearsAreTheNearestToThisYear)
{
    const struct {
        const char* typed;
        int currentYear;
        QDate expected;
    } cases[] = {
        {"1.4.25", 2026, {2025, 4, 1}}, {"1.4.75", 2026, {2075, 4, 1}}, {"1.4.76", 2026, {1976, 4, 1}},
        {"1.4.00", 2026, {2000, 4, 1}}, {"1.4.25", 2080, {2125, 4, 1}}, {"1.4.30", 1980, {1930, 4, 1}},
        {"1.4.0025", 2026, {25, 4, 1}},
    };
    // A two-digit year goes to the century that brings it nearest to currentYear, and ties go
    // back. In 2026, 75 is 2075 (49 ahead) but 76 is 1976 (50 back, the same distance as 2076). In
    // 2080, 25 is 2125, and in 1980, 30 is 1930. Four digits are taken as written, so 0025 is year
    // 25.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.currentYear));
        EXPECT_EQ(parseTypedDate(QString::fromUtf8(c.typed), QLocale::c(), c.currentYear), c.expected);
    }
}

}  // namespace
}  // namespace quorbin::app
