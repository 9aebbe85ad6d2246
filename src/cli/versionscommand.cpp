/*
 * Lists the stored versions of one file for the versions command. runVersions picks a lookup by
 * the form of the argument. A name with a version suffix goes to versionsOfStored. With a start
 * directory or --set, a path under the start is read as a store folder and name (filesNamed), and
 * any other path as an original path searched below it (filesAtOriginalPath). Otherwise the
 * argument's folder must decode as a store folder. The finders return an empty list and fill an
 * error string on failure, which runVersions turns into a CommandError. printFiles checks every
 * version time before printing any line.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "cli/signalstop.h"
#include "cli/storedfilelines.h"
#include "engine/storedfiles.h"
#include "engine/storepath.h"
#include "engine/versions.h"
#include "platform/files.h"

#include <QCoreApplication>

#include <algorithm>

namespace quorbin::cli {

const char* const kVersionsHelp = QT_TRANSLATE_NOOP(
    "Cli",
    "quorbin-restore versions GESICHERT\n"
    "quorbin-restore versions SICHERUNGSVERZ\\NAME\n"
    "quorbin-restore versions ORIGINALPFAD [STARTVERZ] [--set SET-DATEI]\n"
    "\n"
    "Listet die gesicherten Versionen einer Datei auf, die älteste zuerst: Datum und Zeit der\n"
    "Version, ein Tabulator, ihr Pfad in der Datensicherung. Die Datei wird benannt durch\n"
    "  GESICHERT            eine ihrer Versionen (ein Name, der auf \".NNNNN.nxz\" endet);\n"
    "  SICHERUNGSVERZ\\NAME  einen Ordner der Datensicherung und den Originalnamen der Datei,\n"
    "                       Leerzeichen als Leerzeichen, z. B. 'D:\\Store\\Set1\\C$\\Docs\\Brief an Bank.docx';\n"
    "  ORIGINALPFAD         den Pfad, den die Datei hatte, z. B. 'C:\\Docs\\brief.txt', gesucht unter\n"
    "                       STARTVERZ oder, ohne es, unter dem Ziel der Sicherung SET-DATEI. Jedes\n"
    "                       Set darunter, das den Pfad enthält, listet seine Versionen.\n"
    "Namen werden ohne Rücksicht auf Groß- und Kleinschreibung verglichen. Eine Datei ohne\n"
    "Versionsendung ist ihre eigene einzige Version. Eine Datei ohne ihre erste Version\n"
    "(.00001.nxz) erhält eine Warnung auf stderr: dir stellt Dateien über sie wieder her.\n"
    "\n"
    "Rückgabewert: 0 aufgelistet, 1 keine Version gefunden, ein Ordner nicht lesbar oder die\n"
    "Zeit einer Version nicht lesbar, 2 Aufruffehler (auch ein SICHERUNGSVERZ, das kein Ordner\n"
    "der Datensicherung ist).\n");

namespace {

// The files of the store folder whose original name is the given one; the ones spelt
// exactly so when the name is there in several spellings.
QList<StoredFileVersions> filesNamed(const QString& storeDirectory, const QString& name, QString& error)
{
    // named holds every file the filter passes; spelt holds only those whose original name equals
    // the argument exactly.
    QList<StoredFileVersions> named, spelt;
    const JobResult listing = VisitStoreFolder(
        storeDirectory, [&name](const StoredFileVersions& file) { return MatchesOriginal(name, file); },
        [&](StoredFileVersions& file) {
            named << file;
            // The comparison is exact QString equality after RestoreBlanks. For example, if the
            // filter passes both "Brief.txt" and "brief.txt" and the argument is "brief.txt", only
            // the second is returned.
            if (file.originalName == RestoreBlanks(name))
                spelt << file;
        });
    // A failed listing returns an empty list even when some files had already matched; the caller
    // sees only the error.
    if (!listing.ok()) {
        error = describe(listing);
        return {};
    }
    return spelt.isEmpty() ? named : spelt;
}

QList<StoredFileVersions> filesAtOriginalPath(const QString& start, const QString& path, QString& error)
{
    QList<StoredFileVersions> found;
    // Each unreadable folder overwrites error, so only the last cause is kept.
    FindCallbacks callbacks{[&found](const StoredFileVersions& file) { found << file; },
                            [&error](const JobResult& unreadable) { error = describe(unreadable); }};
    // A false result from FindStoredFiles is taken as a stop through the signal token.
    if (!FindStoredFiles(start, path, callbacks, signalStopToken()))
        error = QCoreApplication::translate("Cli", "abgebrochen");
    // Any error discards everything found, so the caller never prints a partial list.
    return error.isEmpty() ? found : QList<StoredFileVersions>();
}

// An empty list ends with kFailed and names the argument as the user wrote it.
int printFiles(const QList<StoredFileVersions>& files, const QString& named)
{
    if (files.isEmpty()) {
        throw CommandError(QCoreApplication::translate("Cli", "Keine Versionen gefunden: %1").arg(named), kFailed);
    }
    // Every file's version times are checked before any line is printed, so an unreadable time
    // leaves stdout empty.
    for (const StoredFileVersions& file : files) {
        if (!file.unreadableVersion.isEmpty()) {
            throw CommandError(
                QCoreApplication::translate("Cli", "Zeit einer Version nicht lesbar: %1").arg(file.unreadableVersion), kFailed);
        }
    }
    for (const StoredFileVersions& file : files)
        printVersionLines(file);
    return kOk;
}

// Any version of the file, as the store names it.
int versionsOfStored(const QString& stored)
{
    QString unreadable;
    // An empty optional means a version's time could not be read, and unreadable names that
    // version. An empty list means no version was found at all.
    const auto candidates = VersionCandidates(stored, nullptr, &unreadable);
    if (!candidates) {
        throw CommandError(QCoreApplication::translate("Cli", "Zeit einer Version nicht lesbar: %1").arg(unreadable), kFailed);
    }
    if (candidates->isEmpty()) {
        throw CommandError(QCoreApplication::translate("Cli", "Keine Versionen gefunden: %1").arg(stored), kFailed);
    }
    // The record carries only the versions; printVersionLines is given nothing else.
    StoredFileVersions file;
    file.versions = *candidates;
    // The list is printed before the named version is checked, so a name that is not stored still
    // shows its siblings before failing.
    printVersionLines(file);
    // The other versions of the file are what the user will look for next; the one named is
    // not there all the same.
    const bool named = std::any_of(candidates->begin(), candidates->end(), [&stored](const VersionCandidate& c) {
        return c.path.compare(stored, Qt::CaseInsensitive) == 0;
    });
    if (!named)
        throw CommandError(
            QCoreApplication::translate("Cli", "Diese Version ist nicht gespeichert: %1 (die gespeicherten stehen oben)")
                .arg(stored),
            kFailed);
    return kOk;
}

}  // namespace

int runVersions(const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const auto setFile = line.value("set");
    // The versions count starts at 0, so JSON output carries it even when the command fails before
    // listing.
    if (JsonRun* json = JsonRun::current())
        json->count(QStringLiteral("versions"), 0);
    QString error;
    const QString named = windowsPathOfArgument(arguments.first());
    // A version suffix is checked first and bypasses --set and any start directory.
    if (HasVersionSuffix(named))
        return versionsOfStored(named);

    QList<StoredFileVersions> files;
    // A second argument or --set means a search below a start. An error from storeStartOf ends
    // with kFailed.
    if (arguments.size() == 2 || setFile) {
        const std::optional<QString> start = storeStartOf(arguments.value(1), setFile, error);
        if (!start) {
            throw CommandError(error, kFailed);
        }
        // A path in the store itself names its folder there, whatever the set.
        files = platform::liesWithin(named, *start) ? filesNamed(directoryOfArgument(platform::directoryPart(named)),
                                                                 platform::namePart(named), error)
                                                    : filesAtOriginalPath(*start, named, error);
    } else {
        // With one argument and no --set, the argument's folder must decode as a store folder. If
        // not, it is a usage error, exit 2. The folder must also exist.
        const QString folder = directoryOfArgument(platform::directoryPart(named));
        if (DecodeStoreDir(folder).isEmpty()) {
            throw UsageError(QCoreApplication::translate(
                           "Cli",
                           "Kein Ordner der Datensicherung (ohne Laufwerks- oder Serverebene wie C$): %1; ein "
                           "Originalpfad wird mit --set oder STARTVERZ gesucht")
                           .arg(folder));
        }
        requireDirectory(folder);
        files = filesNamed(folder, platform::namePart(named), error);
    }
    // An error from either finder is reported here after both branches, before anything is
    // printed.
    if (!error.isEmpty()) {
        throw CommandError(error, kFailed);
    }
    return printFiles(files, named);
}

}  // namespace quorbin::cli
