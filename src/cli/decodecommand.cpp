/*
 * Implements the decode command, which turns a backup-store path back into the original path it
 * stands for. With --dir the argument is read as a store directory, otherwise as a stored file.
 * The result is printed as one JSON object during a JSON run, or else as a plain record line.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "engine/storepath.h"

#include <QCoreApplication>

namespace quorbin::cli {

const char* const kDecodeHelp =
    QT_TRANSLATE_NOOP("Cli",
    "quorbin-restore decode [--dir] TEXT\n"
    "\n"
    "Gibt den Originalpfad aus, für den ein Backup-Pfad steht. Ohne --dir ist TEXT eine\n"
    "gesicherte Datei, deren Versionsendung wegfällt; mit --dir ist er ein Verzeichnis der\n"
    "Datensicherung.\n");

int runDecode(const CommandLine& line)
{
    const bool directory = line.has("dir");
    // A relative or host path is a store path of this machine: its Windows text is decoded.
    const QString storePath = windowsPathOfArgument(line.arguments.first());
    const QString decoded = directory ? DecodeStoreDir(storePath) : DecodeStoreFile(storePath);
    // An empty decode means the text is no store path, so the command fails with kFailed instead
    // of printing an empty line.
    if (decoded.isEmpty())
        throw CommandError(notAStorePath(storePath), kFailed);
    if (JsonRun* json = JsonRun::current())
        json->print({{QStringLiteral("type"), QStringLiteral("path")},
                     {QStringLiteral("stored"), storePath},
                     {QStringLiteral("original"), decoded}});
    else
        printRecord(decoded);
    return kOk;
}

}  // namespace quorbin::cli
