/*
 * Implements the dir command, which restores every stored file under one store directory through
 * the shared tree-restore job. runDir reads the tree options and the key, and checks that the
 * start lies below a drive or server level. It then fills the job options and hands them to
 * runTreeJob, whose result is the exit status.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/treeoptions.h"
#include "engine/dirrestore.h"
#include "platform/files.h"

#include <QCoreApplication>

namespace quorbin::cli {

// QT_TRANSLATE_NOOP only marks the literal for extraction under the "Cli" context and leaves the
// pointer at the German source text, so it must be translated with that context when it is shown.
const char* const kDirHelp =
    QT_TRANSLATE_NOOP("Cli",
    "quorbin-restore dir STARTVERZ [--to NEUES-VERZ] [--rule original|before|newest]\n"
    "                    [--before DATUM] [--ask] [--set SET-DATEI] [--key-file DATEI] [--dry-run]\n"
    "                    [--jobs N]\n"
    "\n"
    "Stellt jede gesicherte Datei unter STARTVERZ wieder her, einem Verzeichnis der\n"
    "Datensicherung unter einer Laufwerks- oder Serverebene (sein Pfad enthält \"$\"), wie es\n"
    "\"Zurückladen\" im Fenster tut, und gibt die Protokollzeilen aus: \"start\", eine Zeile je\n"
    "gesicherter Datei, \"fertig\"; wurden Dateien geschrieben, nennt eine letzte Zeile\n"
    "\"wiederhergestellt nach: ORDNER\", wo der Baum auf diesem Rechner liegt. Nach einem\n"
    "Abbruch (Strg+C) sagt die Zeile nach \"fertig\", wie viele gespeicherte Dateien nicht\n"
    "erreicht wurden.\n"
    "\n"
    "  --to NEUES-VERZ  den Baum unter NEUES-VERZ statt unter den Originalpfaden aufbauen\n"
    "  --rule           original: die erste gesicherte Version; newest (Vorgabe): die neueste;\n"
    "                   before: die neueste Version vor --before DATUM\n"
    "  --before DATUM   \"TT.MM.JJJJ HH:MM\" oder \"JJJJ-MM-TT HH:MM\"; nötig für --rule before\n"
    "  --ask            im Terminal fragen, bevor eine vorhandene Datei ersetzt wird: o ersetzt\n"
    "                   sie, a behält sie, alle ersetzt sie und jede weitere, keine behält sie\n"
    "                   und jede weitere; am Ende der Eingabe gilt keine. Zuletzt sagt eine\n"
    "                   Zeile auf der Standardfehlerausgabe, wie viele Dateien\n"
    "                   wiederhergestellt und wie viele laut Antwort belassen wurden und\n"
    "                   welche zuerst woran scheiterte\n"
    "  --dry-run        nichts schreiben; die Zeilen für das ausgeben, was wiederhergestellt\n"
    "                   würde, jeder gewählte Container bis zu seinem Ende gelesen, so dass eine\n"
    "                   Datei, die scheitern würde, ihre ERROR-Zeile erhält und der\n"
    "                   Rückgabewert der eines echten Laufs ist\n"
    "  --jobs N         N Dateien zugleich wiederherstellen (Vorgabe: eine je Kern; mit --ask:\n"
    "                   eine); die Zeilen kommen in derselben Reihenfolge, wie groß N auch ist\n"
    "\n"
    "Der Schlüssel kommt aus --key-file, sonst aus der Sicherung SET-DATEI, sonst aus\n"
    "QUORBIN_KEY. In einem Terminal zeigt eine Fortschrittszeile auf der Standardfehlerausgabe\n"
    "den Stand.\n"
    "\n"
    "Rückgabewert: 0 keine ERROR-Zeile, 1 eine Datei nicht wiederhergestellt oder STARTVERZ nicht\n"
    "gefunden, 2 Aufruffehler.\n");

int runDir(const CommandLine& line)
{
    const auto setFile = line.value("set");
    const auto keyFile = line.value("key-file");
    const TreeOptions tree = treeOptions(line);
    const QString start = directoryOfArgument(line.arguments.first());
    // A folder below a drive or server level carries a "$" (as in C$), and the job needs it to
    // know where files go. A start without one is a usage error, not a failed restore.
    if (!start.contains(u'$'))
        throw UsageError(notAStorePath(start));
    requireDirectory(start);
    QString error;
    // The key comes from --key-file, else from the set file's key, else from QUORBIN_KEY. An empty
    // optional means no source could be read, and error then holds why.
    const auto key = keyFromOptions(keyFile, setFile, error);
    if (!key)
        throw CommandError(error, kFailed);

    DirRestoreJob::Options options = treeJobOptions(tree, start);
    // The lambda captures key by reference, so the optional must outlive the job; runTreeJob runs
    // to its end before runDir returns.
    options.key = [&key] { return *key; };
    refuseTargets(options);
    return runTreeJob(options);
}

}  // namespace quorbin::cli
