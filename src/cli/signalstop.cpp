#include "cli/signalstop.h"

#include "platform/scratchfiles.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <signal.h>

namespace quorbin::cli {
namespace {

// Long enough for any buffer or network wait to reach its next check.
constexpr auto kGrace = std::chrono::seconds(5);
// `timeout` and a shell's job control send one signal to the process and again to its group:
// the same signal this soon after the first is that one request, not a second.
constexpr auto kSameRequest = std::chrono::milliseconds(200);

std::stop_source& processStop()
{
    static std::stop_source source;
    return source;
}

std::atomic<int> caught{0};
std::atomic<bool> waitingOnTerminal{false};

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, s);
    return set;
}

// Without it a run ended before its summary would look like a crash or, its log ending in
// "fertig", like a whole run.
void tellEndedUnfinished(bool outOfTime)
{
    const QString text =
        outOfTime ? QCoreApplication::translate("Cli", "Nach dem Abbruch nicht binnen %1 s zu Ende gekommen: "
                                                       "ohne Zusammenfassung beendet")
                        .arg(std::chrono::seconds(kGrace).count())
                  : QCoreApplication::translate("Cli", "Zweites Signal: sofort beendet, ohne Zusammenfassung");
    const QByteArray line = (text + u'\n').toLocal8Bit();
    // Not through stdio, whose lock a blocked writer may hold; and never waiting on a full pipe.
    pollfd err{STDERR_FILENO, POLLOUT, 0};
    if (poll(&err, 1, 0) == 1 && (err.revents & POLLOUT))
        (void)!write(STDERR_FILENO, line.constData(), size_t(line.size()));
}

void watch()
{
    const sigset_t set = stopSignals();
    int signal = 0;
    if (sigwait(&set, &signal) != 0)
        return;
    caught = signal;
    processStop().request_stop();
    // A second signal, a question waiting on the terminal, or a job that does not come to an
    // end soon ends the process here.
    const auto first = std::chrono::steady_clock::now();
    const auto deadline = first + kGrace;
    constexpr timespec kSlice{0, 100'000'000};
    siginfo_t info;
    while (!waitingOnTerminal) {
        if (std::chrono::steady_clock::now() >= deadline) {
            tellEndedUnfinished(true);
            break;
        }
        const int again = sigtimedwait(&set, &info, &kSlice);
        if (again == signal && std::chrono::steady_clock::now() - first < kSameRequest)
            continue;
        if (again > 0) {
            tellEndedUnfinished(false);
            break;
        }
    }
    platform::removeTrackedScratchFiles();
    dieBySignal(signal);
}

}  // namespace

void stopOnSignals()
{
    // A write to a pipe whose reader ended fails with EPIPE instead of killing the process in
    // the middle of a file; printLine turns that into a stop.
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watch).detach();
}

std::stop_token signalStopToken() { return processStop().get_token(); }

int caughtSignal() { return caught; }

void stopForClosedOutput()
{
    int none = 0;
    caught.compare_exchange_strong(none, SIGPIPE);
    processStop().request_stop();
}

QString describeEnd(const JobResult& result)
{
    if (result.kind == ErrorKind::Cancelled && caught == SIGPIPE)
        return QCoreApplication::translate("Cli", "Standardausgabe geschlossen: %1").arg(describe(result));
    return describe(result);
}

WaitingOnTerminal::WaitingOnTerminal() { waitingOnTerminal = true; }

WaitingOnTerminal::~WaitingOnTerminal() { waitingOnTerminal = false; }

JobResult runStoppable(Job& job, const RestoreReporter& report)
{
    return job.run(JobContext{signalStopToken(), report});
}

void dieBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    // Only this thread has it unblocked now, so the default action ends the whole process.
    raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace quorbin::cli
