/*
 * Implements the file command, which restores one stored container to a target file with a key and
 * a time stamp. runFile checks the date and the key first, then runs a FileRestoreJob through
 * runStoppable with a terminal progress line. A failure prints one reason line on stderr and
 * returns kFailed.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/signalstop.h"
#include "cli/terminalprogress.h"
#include "engine/restore.h"
#include "platform/files.h"

#include <QCoreApplication>

namespace quorbin::cli {

const char* const kFileHelp =
    QT_TRANSLATE_NOOP("Cli",
    "quorbin-restore file GESICHERT ZIELDATEI [--date TEXT] [--key-file DATEI] [--set SET-DATEI]\n"
    "\n"
    "Stellt eine gesicherte Datei (.nxz-Container) als ZIELDATEI wieder her: entschlüsselt sie\n"
    "mit dem Schlüssel, entpackt sie und gibt ihr die Zeit der gesicherten Version oder das\n"
    "Datum aus --date DATUM (\"TT.MM.JJJJ HH:MM\", \"JJJJ-MM-TT HH:MM\" oder die Datumsform der\n"
    "Protokollzeilen). Eine vorhandene ZIELDATEI wird nur ersetzt, wenn die Wiederherstellung\n"
    "gelungen ist.\n"
    "\n"
    "Der Schlüssel kommt aus --key-file DATEI (UTF-8, ein Zeilenende am Schluss fällt weg),\n"
    "sonst aus dem Schlüssel der Sicherung SET-DATEI (dort leer: kein Schlüssel), sonst aus der\n"
    "Umgebungsvariablen QUORBIN_KEY; ohne alle drei wird kein Schlüssel angewandt.\n"
    "Pfade, die mit einem Laufwerksbuchstaben und \":\" oder mit \"\\\\\" beginnen, sind\n"
    "Windows-Pfade; jeder andere Pfad ist ein Pfad dieses Rechners.\n"
    "\n"
    "Rückgabewert: 0 wiederhergestellt, 1 nicht wiederhergestellt (Grund auf stderr),\n"
    "2 Aufruffehler.\n");

int runFile(const CommandLine& line)
{
    const auto date = line.value("date");
    const auto keyFile = line.value("key-file");
    const auto setFile = line.value("set");
    // An absent --date and an unreadable one both leave stamp empty, so date is tested again to
    // tell a usage error from the fallback to the version's own time.
    const auto stamp = date ? dateFromArgument(*date) : std::nullopt;
    if (date && !stamp)
        throw UsageError(QCoreApplication::translate("Cli", "Datum nicht lesbar: %1").arg(*date));
    QString error;
    const auto key = keyFromOptions(keyFile, setFile, error);
    if (!key)
        throw CommandError(error, kFailed);
    const QString stored = windowsPathOfArgument(line.arguments.at(0));
    const QString target = windowsPathOfArgument(line.arguments.at(1));
    // The target is a name the user typed: a "¯" in it is meant as it stands.
    // Without --date the file gets the version's own time, as in a directory restore.
    FileRestoreJob job(stored, target, *key,
                       {.stamp = stamp ? *stamp : platform::lastWriteTime(stored).value_or(QDateTime()),
                        .copyPlainFiles = false,
                        .blankMarksInTarget = false});
    // The progress line is cleared before any error is printed, so the message does not share a
    // line with the progress text.
    TerminalProgress progress;
    const JobResult result = runStoppable(job, RestoreReporter{noStatus(), noLog(), progress});
    progress.clearLine();
    // Only the JobResult decides the outcome; describe(result) supplies the reason that follows
    // the fixed prefix.
    if (!result.ok()) {
        printError(QCoreApplication::translate("Cli", "Nicht wiederhergestellt: %1").arg(describe(result)));
        return kFailed;
    }
    return kOk;
}

}  // namespace quorbin::cli
