/*
 * Implements the reporter sinks on Qt widgets. The status panel keeps the full text as its tooltip
 * and shows a middle-elided copy, which an event filter refits on each resize and show. The log
 * sink appends lines to a plain text box. The progress sink maps a job's files or bytes onto a
 * 1000-step bar, fills the optional count and amount fields, and resets everything in finished.
 */
#include "app/widgetsinks.h"

#include "engine/restore.h"
#include "platform/datetime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace quorbin::app {

namespace {

// The tooltip keeps the whole text; the panel shows what fits of it once it has its width.
void showFitting(QLabel* panel)
{
    QString shown = panel->toolTip();
    // A hidden panel gets the full text, since its width is not yet final; the filter refits it
    // when it is shown.
    if (panel->isVisible()) {
        // Room is the content width minus the margin on both sides, minus the width of one 'x' as
        // slack.
        const int room = panel->contentsRect().width() - 2 * panel->margin() - panel->fontMetrics().horizontalAdvance(u'x');
        // Clamped at 0, so a very narrow panel still gets a valid width.
        shown = panel->fontMetrics().elidedText(shown, Qt::ElideMiddle, std::max(room, 0));
    }
    panel->setText(shown);
}

class RefitOnResize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            showFitting(static_cast<QLabel*>(watched));
        // Returning false lets the label handle the resize or show itself.
        return false;
    }
};

}  // namespace

StatusPanelSink::StatusPanelSink(QLabel* panel) : panel_(panel)
{
    if (panel_)
        panel_->installEventFilter(new RefitOnResize(panel_));
}

void StatusPanelSink::setStatus(const QString& text)
{
    ++texts_;
    panel_->setToolTip(text);
    showFitting(panel_);
}

QString StatusPanelSink::text() const { return panel_->toolTip(); }

// True when no elision took place, that is, when the shown text equals the tooltip.
bool StatusPanelSink::showsWhole() const { return panel_->text() == panel_->toolTip(); }

void MemoLogSink::appendLine(const QString& line) { memo_->appendPlainText(line); }

void ProgressBarSink::setPosition(int position)
{
    // A maximum of 0 means the busy animation, so a position first restores the 0..100 range.
    if (bar_->maximum() == 0)
        bar_->setRange(0, 100);
    bar_->setValue(position);
}

// A bar without range shows the busy animation.
void ProgressBarSink::setMarquee(bool on) { bar_->setRange(0, on ? 0 : 100); }

namespace {

constexpr int kBarSteps = 1000;

}  // namespace

void ProgressBarSink::started(qint64 files, qint64 bytes)
{
    files_ = files;
    bytes_ = bytes;
    // Without totals the bar can only say that something runs.
    bar_->setRange(0, files > 1 || bytes > 0 ? kBarSteps : 0);
    bar_->setValue(0);
    clock_.start();
}

void ProgressBarSink::advanced(qint64 filesDone, qint64 bytesDone)
{
    double fraction = 0;
    // Several files count by files even when bytes are known: 3 of 4 files gives 0.75, or 750
    // steps.
    if (files_ > 1)
        fraction = double(filesDone) / files_;
    else if (bytes_ > 0)
        fraction = double(bytesDone) / bytes_;
    // In busy mode there is no value to set.
    if (bar_->maximum() > 0)
        bar_->setValue(int(std::clamp(fraction, 0.0, 1.0) * kBarSteps));
    if (countField_ && files_ > 1)
        countField_->setText(QCoreApplication::translate("App", "%1 von %2 Dateien").arg(filesDone).arg(files_));
    if (amountField_) {
        // The time left uses the byte fraction when the total bytes are known, else the file
        // fraction, and 0 seconds before started has run.
        const QString left = platform::timeLeftText(bytes_ > 0 ? double(bytesDone) / bytes_ : fraction,
                                                    clock_.isValid() ? clock_.elapsed() / 1000.0 : 0);
        const QString amount =
            QCoreApplication::translate("App", "%1 von %2 MB").arg(MebibyteText(bytesDone), MebibyteText(bytes_));
        amountField_->setText(left.isEmpty() ? amount : amount + QStringLiteral(", ") + left);
    }
}

void ProgressBarSink::finished()
{
    // Back to 0..100, which also ends any busy animation.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    if (countField_)
        countField_->clear();
    if (amountField_)
        amountField_->clear();
}

}  // namespace quorbin::app
