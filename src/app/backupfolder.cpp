#include "app/backupfolder.h"

#include "mount/fusemount.h"
#include "mount/storefolder.h"
#include "platform/files.h"
#include "platform/tempfiles.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cerrno>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace quorbin::app {
namespace {

bool makePrivateFolder(const QString& hostPath)
{
    return mkdir(QFile::encodeName(hostPath).constData(), 0700) == 0 || errno == EEXIST;
}

// $XDG_RUNTIME_DIR/quorbin/SET: private to the user and gone at log-out, as a mount point
// should be; without a runtime directory, SET in the private temporary directory.
std::optional<QString> mountFolderOf(const QString& setName, QString& error)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!base.isEmpty()) {
        base += QStringLiteral("/quorbin");
    } else if (const std::optional<QString> temp = platform::userTempDirectory()) {
        base = platform::toHostPath(*temp);
        while (base.endsWith(u'/'))
            base.chop(1);
    }
    const QString folder = base + u'/' + setName;
    if (base.isEmpty() || !makePrivateFolder(base) || !makePrivateFolder(folder)) {
        error = QCoreApplication::translate("App", "Ordner für die Sicherung nicht anlegbar: %1 (%2)")
                    .arg(folder, platform::systemReason(errno));
        return std::nullopt;
    }
    return folder;
}

// The folder of the store that holds its drive levels, as quorbin-restore mount finds it.
std::optional<QString> setFolderAt(QString target, QString& error)
{
    while (target.size() > 3 && target.endsWith(u'\\'))
        target.chop(1);
    if (target.isEmpty() || !platform::directoryExists(target)) {
        error = QCoreApplication::translate("App", "Ziel der Sicherung nicht gefunden: %1 (%2)")
                    .arg(target, platform::hostPathOf(target));
        return std::nullopt;
    }
    return mount::storeSetFolder(target, error);
}

}  // namespace

struct BackupFolder::Serving {
    QString folder;
    bool up = false;     // mounted, the desktop may open it
    bool ended = false;  // the mount ended by itself (or never came up)
    // What the mount's thread tells goes to the window's thread as queued calls to this; the
    // calls still queued go with it.
    QObject context;
    // Last: it stops the mount and waits for its end before the rest goes.
    std::jthread thread;

    template <typename Call>
    void post(Call call)
    {
        QMetaObject::invokeMethod(&context, std::move(call), Qt::QueuedConnection);
    }
};

BackupFolder::BackupFolder(LogSink& log) : log_(log) {}

BackupFolder::~BackupFolder() { end(); }

void BackupFolder::end() { serving_.reset(); }

void BackupFolder::open(const QString& setFile, const QString& target, const QString& key)
{
    if (setFile.isEmpty()) {
        ui().showMessage(QCoreApplication::translate(
                             "App", "Es ist keine Sicherung geladen. Bitte zuerst ein Sicherungs-Set öffnen (Datei → öffnen)."),
                         QString());
        return;
    }
    if (serving_ && !serving_->ended) {
        // While it comes up, the desktop opens it once it is there.
        if (serving_->up)
            ui().openWithDesktop(serving_->folder);
        return;
    }
    serving_.reset();
    QString error;
    const std::optional<QString> setFolder = mount::fuseAvailable(error) ? setFolderAt(target, error) : std::nullopt;
    const std::optional<QString> folder =
        setFolder ? mountFolderOf(QFileInfo(platform::namePart(setFile)).completeBaseName(), error) : std::nullopt;
    if (!folder) {
        ui().showMessage(error, QString());
        return;
    }
    serving_ = std::make_unique<Serving>();
    Serving& serving = *serving_;
    serving.folder = *folder;
    mount::MountRequest request;
    request.setFolder = *setFolder;
    request.key = key;
    request.mountPoint = *folder;
    request.name = QStringLiteral("quorbin:") + platform::namePart(*setFolder);
    request.mounted = [&serving] {
        serving.post([&serving] {
            serving.up = true;
            ui().openWithDesktop(serving.folder);
        });
    };
    request.failed = [&serving, this](const JobResult& why) {
        serving.post([this, line = describe(why)] { log_.appendLine(line); });
    };
    serving.thread = std::jthread([&serving, request](std::stop_token stop) {
        const JobResult result = mount::serveMount(request, stop);
        serving.post([&serving, result] {
            serving.up = false;
            serving.ended = true;
            if (!result.ok())
                ui().showMessage(describe(result), QString());
        });
    });
}

}  // namespace quorbin::app
