/*
 * Reads dates as people type them and hosts them in a line edit with a drop-down calendar.
 * parseTypedDate trims the text, tries the fixed forms (day.month.year, the same without dots,
 * ISO) and only then a pattern built from the locale's short date format; both paths share
 * fullYear for two-digit years. DateField keeps the date it last set beside the text it showed, so
 * date() returns that date while the text is untouched and parses the text otherwise. The red mark
 * and its tooltip are set on editingFinished and cleared by setDate or by the first text change
 * that parses.
 */
#include "app/datefield.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace quorbin::app {

namespace {

// The year of a typed "25" or "2025".
int fullYear(const QString& digits, int currentYear)
{
    // Four-digit years, and any other length a pattern lets through, are taken as they are; only
    // two digits are placed in a century.
    const int year = digits.toInt();
    if (digits.size() != 2)
        return year;
    // Puts the two digits into the current century, then moves them a century back or ahead to
    // land in currentYear-50 to currentYear+49. With 2025: 25 gives 2025 and 74 gives 2074, while
    // 80 gives 2080 and so 1980. With 2090: 30 gives 2030, below 2040, and so 2130.
    const int inCentury = currentYear - currentYear % 100 + year;
    if (inCentury > currentYear + 49)
        return inCentury - 100;
    if (inCentury < currentYear - 50)
        return inCentury + 100;
    return inCentury;
}

std::optional<QDate> dateOf(int year, int month, int day)
{
    const QDate date(year, month, day);
    // A day the month lacks, such as 31 in February, or a month of 0 from an unknown name, ends
    // here as nothing.
    if (!date.isValid())
        return {};
    return date;
}

// The forms that mean the same under every locale: day.month.year, the same without dots, ISO.
std::optional<QDate> parseFixedForms(const QString& text, int currentYear)
{
    static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // Both forms capture day, month and year in that order, so one call serves them. The dotless
    // form needs two day digits and two month digits, so 01042025 reads as day 01, month 04, year
    // 2025.
    for (const QRegularExpression* form : {&dayMonthYear, &digitsOnly}) {
        const QRegularExpressionMatch match = form->match(text);
        if (match.hasMatch())
            return dateOf(fullYear(match.captured(3), currentYear), match.captured(2).toInt(),
                          match.captured(1).toInt());
    }
    // ISO puts the four-digit year first and uses hyphens, so it cannot match text the two forms
    // above take.
    const QRegularExpressionMatch match = iso.match(text);
    if (match.hasMatch())
        return dateOf(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return {};
}

int monthOfName(const QString& name, const QLocale& locale)
{
    // Dots are dropped and case is folded on both sides, so 'apr', 'Apr.' and the long name all
    // match. Returns 0 for no match, which dateOf then refuses.
    const auto bare = [](QString text) { return text.remove(u'.').toCaseFolded(); };
    const QString wanted = bare(name);
    for (int month = 1; month <= 12; ++month) {
        if (bare(locale.monthName(month, QLocale::ShortFormat)) == wanted ||
            bare(locale.monthName(month, QLocale::LongFormat)) == wanted)
            return month;
    }
    return 0;
}

// The locale's short date as the lists show it, read leniently: numbers with or without
// leading zeros, two- or four-digit years, month names as the locale writes them.
std::optional<QDate> parseLocaleShortDate(const QString& text, const QLocale& locale, int currentYear)
{
    enum class Part { Day, Month, MonthName, Year };
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString pattern = QStringLiteral("^");
    QList<Part> parts;
    // Walks the format one run of equal letters at a time, turning each run into a pattern piece
    // and recording in parts what each capture group holds, in the order the groups appear.
    for (qsizetype at = 0; at < format.size();) {
        const QChar letter = format.at(at);
        // Quoted text is literal; an unclosed quote takes the rest of the format.
        if (letter == u'\'') {
            const qsizetype end = format.indexOf(u'\'', at + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            pattern += QRegularExpression::escape(format.mid(at + 1, stop - at - 1));
            at = stop + 1;
            continue;
        }
        qsizetype run = 1;
        while (at + run < format.size() && format.at(at + run) == letter)
            ++run;
        at += run;
        // One or two d's are the day number; three or more are a weekday name, matched but not
        // captured, so parts stays in step with the groups.
        if (letter == u'd' && run <= 2) {
            pattern += QStringLiteral("(\\d{1,2})");
            parts << Part::Day;
        } else if (letter == u'd') {
            pattern += QStringLiteral("\\p{L}+\\.?");  // a weekday name says nothing more
        } else if (letter == u'M' && run <= 2) {
            pattern += QStringLiteral("(\\d{1,2})");
            parts << Part::Month;
        } else if (letter == u'M') {
            pattern += QStringLiteral("(\\p{L}+\\.?)");
            parts << Part::MonthName;
        } else if (letter == u'y') {
            // Any run of y takes two or four digits, whatever the format's own width, so a
            // four-digit year is read under a two-digit format.
            pattern += QStringLiteral("(\\d{2}|\\d{4})");
            parts << Part::Year;
        } else if (letter.isSpace()) {
            pattern += QStringLiteral("\\s+");
        } else {
            // Other characters such as / or - must appear literally, as often as the format
            // repeats them.
            pattern += QRegularExpression::escape(QString(run, letter));
        }
    }
    // Case-insensitive, so month names match however they are typed; anchored at both ends, so
    // extra text fails.
    const QRegularExpressionMatch match =
        QRegularExpression(pattern + u'$', QRegularExpression::CaseInsensitiveOption).match(text);
    if (!match.hasMatch())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    // Group i+1 belongs to parts[i]. With a format such as M/d/yy, 4/1/25 gives month 4, day 1
    // and, under current year 2025, year 2025.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString captured = match.captured(int(i) + 1);
        switch (parts.at(i)) {
        case Part::Day:
            day = captured.toInt();
            break;
        case Part::Month:
            month = captured.toInt();
            break;
        case Part::MonthName:
            month = monthOfName(captured, locale);
            break;
        case Part::Year:
            year = fullYear(captured, currentYear);
            break;
        }
    }
    // A part the format lacks stays 0, which QDate rejects.
    return dateOf(year, month, day);
}

}  // namespace

std::optional<QDate> parseTypedDate(const QString& text, const QLocale& locale, int currentYear)
{
    const QString trimmed = text.trimmed();
    // Fixed forms come first, so 01.04.25 is day before month even under a locale whose short date
    // puts the month first.
    if (const auto date = parseFixedForms(trimmed, currentYear))
        return date;
    return parseLocaleShortDate(trimmed, locale, currentYear);
}

QString acceptedDateForms(const QLocale& locale)
{
    const QDate example(2025, 12, 24);
    const QString dayMonthYear =
        QStringList{example.toString(QStringLiteral("dd.MM.yy")), example.toString(QStringLiteral("dd.MM.yyyy")),
                    example.toString(QStringLiteral("ddMMyy"))}
            .join(QStringLiteral(", "));
    const QString iso = example.toString(Qt::ISODate);
    const QString localeForm = locale.toString(example, locale.dateFormat(QLocale::ShortFormat));
    // When the locale's short date already reads as a fixed form with the same date, it adds
    // nothing and is left out of the sentence; otherwise it is named as a third form.
    if (parseFixedForms(localeForm, example.year()) == example)
        return QCoreApplication::translate("App", "Bitte als Tag.Monat.Jahr (%1) oder Jahr-Monat-Tag (%2) eingeben.")
            .arg(dayMonthYear, iso);
    return QCoreApplication::translate("App", "Bitte als Tag.Monat.Jahr (%1), Jahr-Monat-Tag (%2) oder %3 eingeben.")
        .arg(dayMonthYear, iso, localeForm);
}

DateField::DateField(QWidget* parent)
    : QLineEdit(parent),
      calendarAction_(addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition)),
      calendar_(new QCalendarWidget(this))
{
    calendarAction_->setText(QCoreApplication::translate("App", "Kalender"));
    calendarAction_->setToolTip(calendarAction_->text());
    // As a popup the calendar is a window of its own that closes when the user clicks outside it.
    calendar_->setWindowFlags(Qt::Popup);
    setToolTip(acceptedDateForms(QLocale()));
    connect(calendarAction_, &QAction::triggered, this, &DateField::showCalendar);
    // A single click, and Enter or a double click, both pick a day: the popup closes, the date is
    // shown in the display form and focus returns to the field.
    for (const auto chosen : {&QCalendarWidget::clicked, &QCalendarWidget::activated}) {
        connect(calendar_, chosen, this, [this](QDate date) {
            calendar_->hide();
            setDate(date);
            setFocus(Qt::PopupFocusReason);
        });
    }
    // Marked on leaving the field, not while a date is half typed; the mark goes as soon as the
    // text can be read.
    connect(this, &QLineEdit::editingFinished, this, &DateField::checkReadable);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (marked_ && date())
            setMarked(false);
    });
}

std::optional<QDate> DateField::date() const
{
    // The shown text keeps the exact date it was set from: a date in 1960 shown as dd.MM.yy would
    // parse back as 2060 under current year 2025.
    if (shownDate_.isValid() && text() == shownText_)
        return shownDate_;
    // Any edit, or no date set yet, falls back to parsing under the default locale and this year.
    return parseTypedDate(text(), QLocale(), QDate::currentDate().year());
}

void DateField::setDate(const QDate& date)
{
    // shownText_ is stored before setText, so the textChanged handler already finds the text equal
    // to the shown date's.
    shownDate_ = date;
    shownText_ = date.toString(displayFormat_);
    setText(shownText_);
    setMarked(false);
}

bool DateField::checkReadable()
{
    const bool readable = date().has_value();
    setMarked(!readable);
    return readable;
}

QString DateField::refusal() const
{
    return QCoreApplication::translate("App", "'%1' ist kein gültiges Datum.\n%2")
        .arg(text(), acceptedDateForms(QLocale()));
}

void DateField::setMarked(bool marked)
{
    marked_ = marked;
    if (marked) {
        QPalette red = palette();
        // Black text keeps it readable on the light red whatever the theme's text colour is.
        red.setColor(QPalette::Base, QColor(255, 214, 214));
        red.setColor(QPalette::Text, Qt::black);
        setPalette(red);
        setToolTip(refusal());
    } else {
        // Resets the field to the default palette, dropping the red.
        setPalette(QPalette());
        setToolTip(acceptedDateForms(QLocale()));
    }
}

void DateField::showCalendar()
{
    // Opens on the typed date, or on today when the text cannot be read.
    calendar_->setSelectedDate(date().value_or(QDate::currentDate()));
    // Sizes the popup first, so the height and width used for placing it are its real ones.
    calendar_->adjustSize();
    // Below the field, or above it where the screen ends.
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        // Example: field bottom at 1000, calendar 200 high, usable screen ending at 1079: 1200
        // passes the end, so the calendar goes above, ending at the field's top.
        if (place.y() + calendar_->height() > room.bottom())
            place.setY(mapToGlobal(QPoint(0, 0)).y() - calendar_->height());
        // Keeps the calendar's left edge between the screen's left and the point where its right
        // edge meets the screen's right.
        place.setX(qBound(room.left(), place.x(), room.right() - calendar_->width()));
    }
    calendar_->move(place);
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

QSize DateField::sizeHint() const
{
    // Room for a four-digit year and the calendar button, not for the 17 characters a line
    // edit asks for.
    QSize hint = QLineEdit::sizeHint();
    // Eight wide digits and two dots set the text width; twice the height adds room for the
    // trailing action's icon and the frame.
    hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("88.88.8888")) + 2 * hint.height());
    return hint;
}

// Layouts may not squeeze the field below that width.
QSize DateField::minimumSizeHint() const { return sizeHint(); }

void DateField::keyPressEvent(QKeyEvent* event)
{
    // Alt+Down with other modifiers held also opens it; every other key goes to the line edit.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace quorbin::app
