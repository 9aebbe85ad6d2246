#pragma once
// A date field that keeps the text as typed and reads it only when asked: a field that jumps
// between day, month and year while the user types turns "01.04.25" into another date.
#include <QDate>
#include <QLineEdit>
#include <QString>

#include <optional>

class QCalendarWidget;
class QLocale;

namespace quorbin::app {

// The date a person typed: day.month.year ("1.4.25", "01.04.2025"), the same without dots
// ("010425", "01042025"), year-month-day ("2025-04-01"), or the locale's own short date
// ("4/1/25" under en_US, "1 Apr 2025" under C). A two-digit year is the one nearest to
// `currentYear` (50 years back to 49 ahead). Nothing for any other text or a day that does not
// exist.
std::optional<QDate> parseTypedDate(const QString& text, const QLocale& locale, int currentYear);

// Which forms parseTypedDate takes, with examples, as a sentence for the user.
QString acceptedDateForms(const QLocale& locale);

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date the text stands for under the default locale; nothing when it cannot be read.
    std::optional<QDate> date() const;
    // Shows the date in the display form ("dd.MM.yy" unless set).
    void setDate(const QDate& date);
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

    // Marks the field (red, with a tooltip naming the text and the forms) when its text cannot
    // be read, and clears the mark once it can; true when it can.
    bool checkReadable();
    bool isMarked() const { return marked_; }
    // What the user is told of a text that cannot be read: the text and the forms taken.
    QString refusal() const;

    // The drop-down calendar, also opened by Alt+Down or F4.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }
    QAction* calendarAction() const { return calendarAction_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setMarked(bool marked);

    QString displayFormat_ = QStringLiteral("dd.MM.yy");
    // The date last set and the text it was shown as: that text means exactly that date, even
    // where its two-digit year alone would fall into another century.
    QDate shownDate_;
    QString shownText_;
    bool marked_ = false;
    QAction* calendarAction_;
    QCalendarWidget* calendar_;
};

}  // namespace quorbin::app
