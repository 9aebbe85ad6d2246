#include "app/backupfolder.h"

#include "mount/fusemount.h"
#include "mount/storefolder.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/tempfiles.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"
#include "remote/ftperror.h"
#include "remote/remotestore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cerrno>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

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

    Serving() = default;
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;
    ~Serving()
    {
        thread = std::jthread();  // stops the mount and waits for its end
        // The folder was made for the mount: none is left behind, but one something else put
        // files in stays.
        ::rmdir(QFile::encodeName(folder).constData());
    }

    template <typename Call>
    void post(Call call)
    {
        QMetaObject::invokeMethod(&context, std::move(call), Qt::QueuedConnection);
    }
};

BackupFolder::BackupFolder(LogSink& log) : log_(log) {}

BackupFolder::~BackupFolder() { end(); }

void BackupFolder::end()
{
    local_.reset();
    mirror_.reset();
}

namespace {

// The set's folder name, for the mount's own folder; nothing (with a message) without a set.
std::optional<QString> setNameOf(const QString& setFile)
{
    if (!setFile.isEmpty())
        return QFileInfo(platform::namePart(setFile)).completeBaseName();
    ui().showMessage(QCoreApplication::translate(
                         "App", "Es ist keine Sicherung geladen. Bitte zuerst ein Sicherungs-Set öffnen (Datei → öffnen)."),
                     QString());
    return std::nullopt;
}

}  // namespace

void BackupFolder::open(const QString& setFile, const QString& target, const QString& key)
{
    const std::optional<QString> setName = setNameOf(setFile);
    if (!setName || openAgain(local_))
        return;
    local_.reset();
    QString error;
    const std::optional<QString> setFolder = mount::fuseAvailable(error) ? setFolderAt(target, error) : std::nullopt;
    const std::optional<QString> folder = setFolder ? mountFolderOf(*setName, error) : std::nullopt;
    if (!folder) {
        ui().showMessage(error, QString());
        return;
    }
    serve(local_, *folder, key, [setFolder = *setFolder](mount::MountRequest& request, std::stop_token) {
        request.setFolder = setFolder;
        request.name = QStringLiteral("quorbin:") + platform::namePart(setFolder);
        return JobResult::success();
    });
}

void BackupFolder::openMirror(const QString& setFile, const Mirror& mirror, const QString& key)
{
    const std::optional<QString> setName = setNameOf(setFile);
    if (!setName || openAgain(mirror_))
        return;
    mirror_.reset();
    QString error;
    // A folder apart from the store's own: both may be open at once.
    const std::optional<QString> folder =
        mount::fuseAvailable(error) ? mountFolderOf(*setName + QStringLiteral(" FTP"), error) : std::nullopt;
    if (!folder) {
        ui().showMessage(error, QString());
        return;
    }
    serve(mirror_, *folder, key, [mirror](mount::MountRequest& request, std::stop_token stop) {
        RemoteStore::Options options;
        options.storeRoot = mirror.storeRoot;
        options.stop = stop;
        std::shared_ptr<RemoteStore> store;
        try {
            QStringList warnings;  // a server that takes fewer connections only serves slower
            store = OpenRemoteStore(mirror.settings, options, warnings);
        } catch (const FtpError& e) {
            return JobResult::failure(ErrorKind::Network,
                                      QCoreApplication::translate("App", "Keine FTP-Verbindung: %1").arg(e.text()));
        } catch (const IoError& e) {
            return JobResult::failure(ErrorKind::Network,
                                      QCoreApplication::translate("App", "Keine FTP-Verbindung: %1").arg(e.text()));
        }
        const QString root = store->storePathOf(QString());
        const QString shown = mirror.settings.host + u':' + store->nameOf(root);
        QString error;
        const std::optional<QString> setFolder = mount::storeSetFolder(root, error, *store, shown);
        if (!setFolder)
            return JobResult::failure(ErrorKind::Refused, error);
        request.setFolder = *setFolder;
        request.store = store;
        request.cacheBytes = mirror.cacheBytes;
        request.name = QStringLiteral("quorbin:") + mirror.settings.host + u':' + platform::namePart(*setFolder);
        return JobResult::success();
    });
}

bool BackupFolder::openAgain(const std::unique_ptr<Serving>& slot)
{
    if (!slot || slot->ended)
        return false;
    // While it comes up, the desktop opens it once it is there.
    if (slot->up)
        ui().openWithDesktop(slot->folder);
    return true;
}

void BackupFolder::serve(std::unique_ptr<Serving>& slot, const QString& folder, const QString& key, Prepare prepare)
{
    // The folder is ours: a mount a crashed window left in it goes.
    mount::clearDeadMount(folder);
    slot = std::make_unique<Serving>();
    Serving& serving = *slot;
    serving.folder = folder;
    mount::MountRequest request;
    request.key = key;
    request.mountPoint = folder;
    request.mounted = [&serving, this] {
        serving.post([&serving, this] {
            serving.up = true;
            // Where it is, for a desktop that shows no file manager.
            log_.appendLine(QCoreApplication::translate("App", "Sicherung als Ordner eingehängt: %1").arg(serving.folder));
            ui().openWithDesktop(serving.folder);
        });
    };
    request.failed = [&serving, this](const JobResult& why) {
        serving.post([this, line = describe(why)] { log_.appendLine(line); });
    };
    serving.thread = std::jthread([&serving, request, prepare = std::move(prepare)](std::stop_token stop) mutable {
        JobResult result = prepare(request, stop);
        if (result.ok() && !stop.stop_requested())
            result = mount::serveMount(request, stop);
        serving.post([&serving, result] {
            serving.up = false;
            serving.ended = true;
            if (!result.ok())
                ui().showMessage(describe(result), QString());
        });
    });
}

}  // namespace quorbin::app
