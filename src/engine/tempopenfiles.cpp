// The desktop's "open" of temporary open files, and their removal when the program ends.
#include "engine/tempfiles.h"

#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <utility>
#include <dirent.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace quorbin {
namespace {

struct TrackedFile {
    // HandedOver: to the desktop, and its application has not opened it yet; NeverOpened: not
    // within the patience, or with no way to see it.
    enum class State { Written, HandedOver, Opened, NeverOpened };

    QString hostPath;
    State state = State::Written;
    int watch = -1;             // inotify watch for its opens, once handed over
    QElapsedTimer handedOver;
};

// The files this process wrote, and the opens its desktop's applications made of them. An
// application opens the file some time after the hand-over, maybe after the program ended:
// removing it before would leave the application with nothing.
class TempOpenFiles {
public:
    void track(const QString& hostPath)
    {
        const std::scoped_lock lock(mutex_);
        if (TrackedFile* again = find(hostPath))
            again->state = TrackedFile::State::Written;
        else
            files_.append(TrackedFile{.hostPath = hostPath, .state = TrackedFile::State::Written, .watch = -1,
                                      .handedOver = QElapsedTimer()});
    }

    // Before the hand-over, so that no open can come before the watch.
    void handingOver(const QString& hostPath)
    {
        const std::scoped_lock lock(mutex_);
        TrackedFile* file = find(hostPath);
        if (!file)
            return;
        file->watch = openWatches()
                          ? inotify_add_watch(watches_, QFile::encodeName(hostPath).constData(), IN_OPEN)
                          : -1;
        // Without a watch no open can be seen: the file stays, as one never opened.
        file->state = file->watch < 0 ? TrackedFile::State::NeverOpened : TrackedFile::State::HandedOver;
        file->handedOver.start();
    }

    // The desktop did not take it: no application will come for it.
    void refused(const QString& hostPath)
    {
        const std::scoped_lock lock(mutex_);
        if (TrackedFile* file = find(hostPath))
            file->state = TrackedFile::State::Written;
    }

    void removeUnheld(std::chrono::milliseconds patience)
    {
        const std::scoped_lock lock(mutex_);
        waitForOpens(patience);
        for (const TrackedFile& file : std::as_const(files_))
            if (file.state != TrackedFile::State::NeverOpened && !heldByAnotherProcess(file.hostPath))
                QFile::remove(file.hostPath);
        files_.clear();
        if (watches_ >= 0)
            close(watches_);
        watches_ = -1;
    }

private:
    TrackedFile* find(const QString& hostPath)
    {
        for (TrackedFile& file : files_)
            if (file.hostPath == hostPath)
                return &file;
        return nullptr;
    }

    bool openWatches()
    {
        if (watches_ < 0)
            watches_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return watches_ >= 0;
    }

    TrackedFile* awaitingOpen()
    {
        for (TrackedFile& file : files_)
            if (file.state == TrackedFile::State::HandedOver)
                return &file;
        return nullptr;
    }

    void waitForOpens(std::chrono::milliseconds patience)
    {
        while (TrackedFile* waiting = awaitingOpen()) {
            readEvents();
            if (waiting->state != TrackedFile::State::HandedOver)
                continue;
            const qint64 left = patience.count() - waiting->handedOver.elapsed();
            if (left <= 0) {
                // The application may still come for it: the file stays.
                waiting->state = TrackedFile::State::NeverOpened;
                continue;
            }
            pollfd ready{watches_, POLLIN, 0};
            poll(&ready, 1, int(std::min<qint64>(left, 1000)));
        }
    }

    void readEvents()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(watches_, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An open, or the file gone or replaced (its watch then ends): no more waiting.
                for (TrackedFile& file : files_)
                    if (file.watch == event->wd && file.state == TrackedFile::State::HandedOver)
                        file.state = TrackedFile::State::Opened;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    // Whether a /proc/<pid>/fd link of a process other than this one points to the file.
    static bool heldByAnotherProcess(const QString& hostPath)
    {
        const QByteArray wanted = QFile::encodeName(QFileInfo(hostPath).canonicalFilePath());
        if (wanted.isEmpty())
            return false;
        const QByteArray self = QByteArray::number(qint64(getpid()));
        DIR* processes = opendir("/proc");
        if (!processes)
            return true;  // nothing can tell: better a file left than one taken away
        bool held = false;
        while (const dirent* process = readdir(processes)) {
            const QByteArray pid(process->d_name);
            if (pid == self || pid.isEmpty() || pid.front() < '1' || pid.front() > '9')
                continue;
            if ((held = linksTo("/proc/" + pid + "/fd", wanted)))
                break;
        }
        closedir(processes);
        return held;
    }

    static bool linksTo(const QByteArray& fdFolder, const QByteArray& wanted)
    {
        DIR* fds = opendir(fdFolder.constData());
        if (!fds)
            return false;  // another user's process, or one that just ended
        bool found = false;
        char target[4096];
        while (const dirent* fd = readdir(fds)) {
            const QByteArray link = fdFolder + '/' + fd->d_name;
            const ssize_t length = readlink(link.constData(), target, sizeof target);
            if ((found = length == wanted.size() && wanted == QByteArray::fromRawData(target, length)))
                break;
        }
        closedir(fds);
        return found;
    }

    std::mutex mutex_;
    QList<TrackedFile> files_;
    int watches_ = -1;
};

TempOpenFiles& tempOpenFiles()
{
    static TempOpenFiles files;
    return files;
}

}  // namespace

bool ShellOpenFile(const QString& file, const QString&, const QString&, int)
{
    const QString hostPath = platform::toHostPath(file);
    tempOpenFiles().handingOver(hostPath);
    if (ui().tryOpenWithDesktop(hostPath))
        return true;
    tempOpenFiles().refused(hostPath);
    return false;
}

QString ShellOpenRefusal(const QString& file)
{
    return QCoreApplication::translate("Engine", "Kein Programm zum Öffnen gefunden; die Datei liegt hier: %1")
        .arg(platform::toHostPath(file));
}

void TrackTempOpenFile(const QString& file) { tempOpenFiles().track(platform::toHostPath(file)); }

void RemoveTempOpenFiles(std::chrono::milliseconds patience) { tempOpenFiles().removeUnheld(patience); }

}  // namespace quorbin
