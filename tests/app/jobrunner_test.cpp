// The window's job runner: reports reach the window in order and before the end, one job at a
// time, and a window that goes away hears nothing more from its job.
#include "app/jobrunner.h"

#include "app/widgetsinks.h"

#include "fixtures/recordingsinks.h"
#include "fixtures/scripteduser.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

namespace quorbin::app {
namespace {

// A job that does what the test tells it, on the runner's thread.
class ScriptedJob : public Job {
public:
    // Wraps any callable as a Job so each test can write its job body inline; run passes the
    // runner's context straight to it and returns whatever it returns.
    explicit ScriptedJob(std::function<JobResult(const JobContext&)> script) : script_(std::move(script)) {}
    JobResult run(const JobContext& context) override { return script_(context); }

private:
    std::function<JobResult(const JobContext&)> script_;
};

// Reports until it is stopped.
JobResult untilStopped(const JobContext& context)
{
    // Polls every 5 ms, so after a cancel or closeDown the job ends within about one sleep; it
    // ends as cancelled rather than as a failure.
    while (!context.stopRequested())
        QThread::msleep(5);
    return JobResult::cancelled();
}

// Each test gets fresh recorders: status and log collect what the runner passes on, and user
// records the pointer changes the tests check.
class JobRunnerTest : public ::testing::Test {
protected:
    test::ScriptedUser user;
    test::RecordingStatus status;
    test::RecordingLog log;
    ProgressSink progress;
};

TEST_F(JobRunnerTest, ReportsArriveInOrderBeforeTheEndAndOneJobRunsAtATime)
{
    JobRunner runner(status, log, progress);
    // Holds the job inside run after all its reports are sent, so the test can try a second start
    // while the first job is still busy.
    std::atomic<bool> release = false;
    QStringList seenAtTheEnd;
    std::optional<JobResult> ended;

    const bool started = runner.start(std::make_unique<ScriptedJob>([&](const JobContext& context) {
                                          for (int i = 1; i <= 100; ++i)
                                              context.report.log.appendLine(QString::number(i));
                                          context.report.status.setStatus("fast fertig");
                                          while (!release)
                                              QThread::msleep(2);
                                          return JobResult::failure(ErrorKind::Damaged, "kaputt", "/x");
                                      }),
                                      [&](const JobResult& result) {
                                          // Copying the log inside the done callback captures what
                                          // had arrived by the end; a copy taken after waitForIdle
                                          // could not show that all 100 lines came first.
                                          seenAtTheEnd = log.lines;
                                          ended = result;
                                      });
    ASSERT_TRUE(started);
    EXPECT_TRUE(runner.busy());
    // Refused because the first job is still held by release; no done callback is given since it
    // must never run.
    EXPECT_FALSE(runner.start(std::make_unique<ScriptedJob>(untilStopped))) << "a second job waits its turn";
    release = true;
    // The assertions below rely on waitForIdle returning only after the done callback has set
    // ended.
    runner.waitForIdle();

    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, ErrorKind::Damaged);
    EXPECT_EQ(describe(*ended), "kaputt: /x");
    ASSERT_EQ(seenAtTheEnd.size(), 100);
    EXPECT_EQ(seenAtTheEnd.first(), "1");
    EXPECT_EQ(seenAtTheEnd.last(), "100");
    EXPECT_EQ(status.texts, QStringList{"fast fertig"});
    // Exactly one Busy and one Normal, so the pointer changes once for the whole job and not for
    // each report.
    EXPECT_EQ(user.pointerChanges, (QList<Pointer>{Pointer::Busy, Pointer::Normal}));
    // A start after the end succeeds, which shows that busy was cleared once the job finished.
    EXPECT_TRUE(runner.start(std::make_unique<ScriptedJob>([](const JobContext&) { return JobResult::success(); })));
    runner.waitForIdle();
}

TEST_F(JobRunnerTest, ACancelReachesTheRunningJobOnlyAndAnIdleCancelIsForgotten)
{
    JobRunner runner(status, log, progress);
    // Cancel while idle; the next job must not see it, so its stopRequested is false and it
    // returns success.
    runner.cancel();
    std::optional<JobResult> ended;
    runner.start(std::make_unique<ScriptedJob>([](const JobContext& context) {
                     return context.stopRequested() ? JobResult::cancelled() : JobResult::success();
                 }),
                 [&](const JobResult& result) { ended = result; });
    runner.waitForIdle();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ok()) << "the cancel given while nothing ran";

    runner.start(std::make_unique<ScriptedJob>(untilStopped), [&](const JobResult& result) { ended = result; });
    // A cancel given after start reaches untilStopped, which then returns cancelled.
    runner.cancel();
    runner.waitForIdle();
    EXPECT_EQ(ended->kind, ErrorKind::Cancelled);
}

TEST_F(JobRunnerTest, AWindowThatGoesAwayStopsItsJobAndHearsNothingMore)
{
    bool doneCalled = false;
    QElapsedTimer clock;
    {
        JobRunner runner(status, log, progress);
        runner.start(std::make_unique<ScriptedJob>(untilStopped), [&](const JobResult&) { doneCalled = true; });
        // closeDown stops the running job and refuses new starts; leaving the scope destroys the
        // runner, and the done callback must not fire.
        runner.closeDown();
        EXPECT_FALSE(runner.start(std::make_unique<ScriptedJob>(untilStopped))) << "nothing new while closing";
        clock.start();
    }
    EXPECT_FALSE(doneCalled) << "no message for a window nobody sees";
    // untilStopped wakes every 5 ms, so the closing wait should stay far below this 5 s bound.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(user.pointer(), Pointer::Normal);
}

TEST_F(JobRunnerTest, AnEndTooLongForThePanelIsCutInTheMiddleShownWholeAsTooltipAndLogged)
{
    // A shown label with a fixed 300 px width gives the font metrics a real width to cut the text
    // against.
    QLabel panel;
    panel.setFixedWidth(300);
    panel.show();
    StatusPanelSink panelSink(&panel);
    JobRunner runner(panelSink, log, progress);
    // The long end finishes with this file name, which the cut must keep.
    const QString tail = QString::fromUtf16(u"/Users/Anna/Brief an Bank.docx");
    const QString longEnd = "abgeschlossen; wiederhergestellt: /home/anna/.local/share/quorbin/drives/c" +
                            QString("/Ordner").repeated(20) + tail;
    struct Case {
        const char* name;
        QString end;
        bool cut;
    };
    for (const Case& c : {Case{"fits", "abgeschlossen", false}, Case{"too long", longEnd, true}}) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        runner.start(std::make_unique<ScriptedJob>([](const JobContext& context) {
                         context.report.status.setStatus("während der Arbeit");
                         return JobResult::success();
                     }),
                     [&](const JobResult&) { panelSink.setStatus(c.end); });
        runner.waitForIdle();

        // The tooltip holds the full end text whether or not it was cut.
        EXPECT_EQ(panel.toolTip(), c.end);
        // The log was cleared before start, so it holds only what came after: the end text, and
        // only when it was cut; the status set during the job is not logged.
        EXPECT_EQ(log.lines, c.cut ? QStringList{c.end} : QStringList()) << "only the end, only when cut";
        if (!c.cut) {
            EXPECT_EQ(panel.text(), c.end);
            continue;
        }
        const QString shown = panel.text();
        ASSERT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
        // In a shown text such as "abgeschlossen; wieder…Brief an Bank.docx", the part before the
        // ellipsis must start the end text and the part after it must finish it.
        const qsizetype mark = shown.indexOf(QChar(0x2026));
        EXPECT_TRUE(c.end.startsWith(shown.left(mark))) << qPrintable(shown);
        EXPECT_TRUE(c.end.endsWith(shown.mid(mark + 1))) << qPrintable(shown);
        EXPECT_TRUE(shown.endsWith("Bank.docx")) << "the name at the end stays";
        // The cut text must fit within contentsRect, the label's width without its margins.
        EXPECT_LE(panel.fontMetrics().horizontalAdvance(shown), panel.contentsRect().width());

        // A wider panel shows more of it; wide enough, all.
        panel.setFixedWidth(panel.fontMetrics().horizontalAdvance(c.end) + 40);
        // Widening the label to the full text plus 40 px brings back the whole end without setting
        // the status again, so the sink must redo the cut when the width changes.
        EXPECT_EQ(panel.text(), c.end);
    }
}

}  // namespace
}  // namespace quorbin::app
