/*
 * Implements the mount command: runMount finds the store folder and key from a positional
 * SICHERUNG or a set file, builds a mount::MountRequest and hands it to serveMountAt.
 * mountPointArgument turns the last argument into an absolute folder path, also accepting a dead
 * mount left behind. serveMountAt sets callbacks for the moment the mount is up and for failures.
 * A flag shared by both callbacks sends failure lines to stderr, or to the system log once the
 * process has detached into the background. The exit code is kOk after unmounting and kFailed when
 * the mount cannot be served.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/mountserve.h"
#include "cli/signalstop.h"
#include "cli/storedfilelines.h"
#include "mount/fusemount.h"
#include "mount/storefolder.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <syslog.h>

namespace quorbin::cli {

// QT_TRANSLATE_NOOP only marks the literal for translation under the context "Cli" and leaves it
// unchanged, so the code that prints it must translate it in that same context.
const char* const kMountHelp = QT_TRANSLATE_NOOP(
    "Cli",
    "quorbin-restore mount [SICHERUNG] EINHÄNGEPUNKT [--set SET-DATEI | --key-file DATEI] [--background]\n"
    "\n"
    "Hängt die Datensicherung SICHERUNG (ohne SICHERUNG: das Ziel der Sicherung SET-DATEI) unter\n"
    "dem leeren Ordner EINHÄNGEPUNKT ein, nur lesbar und nur für den eigenen Benutzer. Jede Version\n"
    "jeder Datei lässt sich dort mit den gewohnten Programmen öffnen, ohne sie vorher\n"
    "wiederherzustellen:\n"
    "\n"
    "  newest/C/Users/Anna/…              jede Datei in ihrer neuesten Version\n"
    "  by-date/2025-04-01/C/Users/Anna/…  der Stand am Ende dieses Tages (jeder Tag lässt\n"
    "                                     sich mit seinem Namen öffnen, auch ungelistet)\n"
    "  versions/C/Users/Anna/plan.docx/   jede Version als \"2025-04-01 10.00.00 plan.docx\"\n"
    "\n"
    "Laufwerke und Server sind die obersten Ordner (C, nas). Größen und Zeiten sind die der\n"
    "wiederhergestellten Datei; die Größe einer Datei wird beim ersten Blick darauf ermittelt\n"
    "(sie wird dafür einmal entpackt). Eine beschädigte Datei oder ein falscher Schlüssel lässt\n"
    "das Öffnen mit einem Ein-/Ausgabefehler scheitern und meldet die Ursache auf der\n"
    "Standardfehlerausgabe.\n"
    "\n"
    "Läuft, bis Strg-C, SIGTERM oder 'fusermount3 -u EINHÄNGEPUNKT' die Einhängung beendet.\n"
    "\n"
    "  --background  nach dem Einhängen im Hintergrund weiterlaufen\n"
    "\n"
    "Der Schlüssel kommt aus --key-file, sonst aus der Sicherung SET-DATEI, sonst aus\n"
    "QUORBIN_KEY.\n"
    "\n"
    "Rückgabewert: 0 ausgehängt, 1 Einhängen nicht möglich, 2 Aufruffehler.\n");

int runMount(const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const auto setFile = line.value("set");
    const auto keyFile = line.value("key-file");
    const bool background = line.has("background");
    // With a single argument that argument is the mount point, so the store can only come from
    // --set; lacking it is a usage error (exit 2).
    if (arguments.size() == 1 && !setFile)
        throw UsageError(QCoreApplication::translate("Cli", "Es fehlt: SICHERUNG oder --set SET-DATEI"));
    QString error;
    // The mount point is checked before any store is read, so a bad folder is reported as a usage
    // error first.
    const QString mountPoint = mountPointArgument(arguments.last());
    // Each step of this chain runs only when the previous one gave a value, and the first failure
    // leaves its reason in `error`. With two arguments the first is the store; otherwise an empty
    // string makes storeStartOf read the set file.
    const std::optional<QString> store = storeStartOf(arguments.size() == 2 ? arguments.first() : QString(), setFile, error);
    const std::optional<QString> key = store ? keyFromOptions(keyFile, setFile, error) : std::nullopt;
    const std::optional<QString> setFolder = key ? mount::storeSetFolder(*store, error) : std::nullopt;
    // Testing setFolder alone is enough because it is empty whenever store or key is, so *store
    // and *key below are always set.
    if (!setFolder)
        throw CommandError(error, kFailed);
    mount::MountRequest request;
    request.setFolder = *setFolder;
    request.key = *key;
    // The set folder's name part, prefixed with "quorbin:", is what the request carries as its
    // name.
    request.name = QStringLiteral("quorbin:") + platform::namePart(*setFolder);
    request.background = background;
    return serveMountAt(std::move(request), mountPoint, platform::hostPathOf(*setFolder));
}

QString mountPointArgument(const QString& argument)
{
    QString mountPoint = QDir(argument).absolutePath();
    // A mount left by a crash is no folder now; the mount says what it is.
    if (QFileInfo(mountPoint).isDir() || mount::isDeadMount(mountPoint))
        return mountPoint;
    throw UsageError(QCoreApplication::translate("Cli", "Einhängepunkt ist kein Ordner: %1").arg(mountPoint));
}

int serveMountAt(mount::MountRequest request, const QString& mountPoint, const QString& shown)
{
    request.mountPoint = mountPoint;
    const bool background = request.background;
    // In the background, once detached, nobody reads stderr (it is /dev/null): the lines go to
    // the system log. A failure to mount comes before that, to the terminal.
    auto detached = std::make_shared<bool>(false);
    // Called by the mount once it is up. In the background it sets the shared flag, starts a fresh
    // signal watcher and opens the system log; in the foreground it prints the mounted line. The
    // shared_ptr lets this lambda and `tell` see one flag although each holds its own copy.
    request.mounted = [background, shown, mountPoint, detached] {
        if (background) {
            *detached = true;
            stopOnSignals();  // the process that serves is a new one: its signals need a watcher again
            openlog("quorbin-restore", LOG_PID, LOG_USER);
        } else {
            printError(QCoreApplication::translate("Cli", "eingehängt: %1 unter %2 (Strg-C hängt aus)").arg(shown, mountPoint));
        }
    };
    // Checks the flag on each call, so a failure before detaching reaches the terminal and one
    // after it goes to syslog at LOG_ERR. The text is passed as a "%s" argument, so percent signs
    // in it are not read as formats.
    const auto tell = [detached](const JobResult& why) {
        if (*detached)
            syslog(LOG_ERR, "%s", describe(why).toUtf8().constData());
        else
            printError(describe(why));
    };
    request.failed = tell;
    // Blocks until the mount ends; the process stop token lets SIGINT, SIGTERM or SIGHUP end it.
    const JobResult result = mount::serveMount(request, signalStopToken());
    // A failed result is reported through the same `tell`, so it reaches the terminal or the log
    // depending on whether the process had detached.
    if (!result.ok()) {
        tell(result);
        return kFailed;
    }
    return kOk;
}

}  // namespace quorbin::cli
