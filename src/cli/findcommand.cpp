/*
 * Implements the find command, which searches the store below a start folder for files whose
 * original name matches a pattern and prints each match as the walk reaches it. FindStoredFiles
 * drives the walk and calls back into FoundLines, once for each matched file and once for each
 * unreadable folder. FoundLines writes either tab-separated lines or JSON objects, and it
 * remembers how many files matched and whether anything failed. runFind turns that state into the
 * exit status once the walk has ended.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "cli/signalstop.h"
#include "cli/storedfilelines.h"
#include "engine/storedfiles.h"
#include "platform/datetime.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace quorbin::cli {

const char* const kFindHelp = QT_TRANSLATE_NOOP(
    "Cli",
    "quorbin-restore find MUSTER [STARTVERZ] [--set SET-DATEI] [--versions]\n"
    "\n"
    "Sucht in der Datensicherung unter STARTVERZ nach Dateien, deren Originalname auf MUSTER passt\n"
    "(\"*\" und \"?\", ohne Rücksicht auf Groß- und Kleinschreibung; ein Leerzeichen passt auf die\n"
    "Leerzeichenmarke \"¯\" der Datensicherung). Ein MUSTER mit \"\\\" wird mit dem ganzen\n"
    "Originalpfad verglichen, wobei \"*\" auch über Ordner reicht: 'C:\\Users\\*\\Docs\\*.txt' findet\n"
    "die .txt-Dateien unter Docs jedes Benutzers.\n"
    "Ohne STARTVERZ beginnt die Suche im Ziel der Sicherung SET-DATEI.\n"
    "\n"
    "Gibt eine Zeile je gefundener Datei aus: ihren Originalpfad, die Zahl ihrer Versionen,\n"
    "Datum und Zeit ihrer neuesten Version und deren gespeicherte Größe, durch Tabulatoren\n"
    "getrennt. Die gespeicherte Größe sind die Bytes des Containers in der Datensicherung\n"
    "(gepackt, mit einem Schlüssel verschlüsselt), nicht die Größe der wiederhergestellten\n"
    "Datei: die steht erst nach dem Entpacken fest (mount zeigt sie). Eine Datei ohne\n"
    "Versionsendung zählt als eine Version; ihre gespeicherte Größe ist ihre Größe.\n"
    "\n"
    "  --versions  auch jede Version unter ihrer Datei ausgeben, die älteste zuerst: ein\n"
    "              Tabulator, Datum und Zeit der Version, ihre gespeicherte Größe, ihr Pfad\n"
    "              in der Datensicherung\n"
    "\n"
    "Ein Ordner, der nicht gelesen werden kann, und eine Datei, deren erste Version\n"
    "(.00001.nxz) fehlt oder bei der eine Version keine lesbare Zeit hat, erhalten eine Warnung\n"
    "auf der Standardfehlerausgabe.\n"
    "\n"
    "Rückgabewert: 0 gefunden, 1 nichts gefunden, STARTVERZ nicht gefunden oder ein Ordner oder\n"
    "eine Version nicht lesbar, 2 Aufruffehler.\n");

namespace {

// Prints what the search finds as it goes, and keeps what decides the exit status.
class FoundLines {
public:
    // everyVersion_ is the --versions switch and stays fixed for the whole search.
    explicit FoundLines(bool everyVersion) : everyVersion_(everyVersion) {}

    // Both callbacks capture this, so the FoundLines must outlive the FindStoredFiles call that
    // uses them. The second callback sets failed_ for each unreadable folder and prints either its
    // description or a folder object counted under folders_unread.
    FindCallbacks callbacks()
    {
        return {[this](const StoredFileVersions& file) { found(file); },
                [this](const JobResult& unreadable) {
                    failed_ = true;
                    JsonRun* json = JsonRun::current();
                    if (!json) {
                        printError(describe(unreadable));
                        return;
                    }
                    json->print(folderObject(platform::toWindowsPath(unreadable.path), unreadable));
                    json->count(QStringLiteral("folders_unread"));
                }};
    }
    // Success needs at least one match and no failure. For example, 3 files found plus one
    // unreadable folder gives kFailed, and so does 0 found with no failure.
    int status() const { return found_ > 0 && !failed_ ? kOk : kFailed; }
    int count() const { return found_; }

private:
    void found(const StoredFileVersions& file)
    {
        // The file is counted before newest() is checked, so a file whose version times cannot be
        // read still counts as found: runFind then prints no "nothing found" line, while failed_
        // turns the status into kFailed.
        ++found_;
        const VersionCandidate* newest = file.newest();
        // newest() is null when a version's time cannot be read. The file then gets a warning that
        // names that version instead of a record line.
        if (!newest) {
            const QString unreadable = QCoreApplication::translate("Cli", "Zeit einer Version nicht lesbar: %1");
            if (JsonRun* json = JsonRun::current()) {
                json->print(warningObject(unreadable.arg(file.unreadableVersion), file.unreadableVersion));
                json->failed(unreadable.arg(file.unreadableVersion));
            } else {
                // Only the terminal output passes the path through terminalSafe; the JSON warning
                // carries it as it stands.
                printError(unreadable.arg(terminalSafe(file.unreadableVersion)));
            }
            failed_ = true;
            return;
        }
        if (JsonRun* json = JsonRun::current()) {
            printObject(*json, file, *newest);
        } else {
            printRecord(QStringList{file.originalPath, QString::number(file.versions.size()),
                                    platform::userDateTimeText(newest->time), QString::number(newest->size)}
                            .join(u'\t'));
        }
        // In JSON mode the versions sit inside the file object instead, so these lines go out only
        // for plain output. Each starts with an empty column, so it lines up under its file.
        if (everyVersion_ && !jsonWanted())
            for (const VersionCandidate& version : file.versions)
                printRecord(QStringList{QString(), platform::userDateTimeText(version.time),
                                        QString::number(version.size), version.path}
                                .join(u'\t'));
        // A missing first-version container only warns here and leaves failed_ as it is.
        if (!file.hasFirstVersion())
            warnWithoutFirstVersion(storedBasePath(file));
    }

    // The file, its newest version's time and stored size, and with --versions every version.
    void printObject(JsonRun& json, const StoredFileVersions& file, const VersionCandidate& newest) const
    {
        QJsonObject object{{QStringLiteral("type"), QStringLiteral("file")},
                           {QStringLiteral("original"), file.originalPath},
                           {QStringLiteral("stored"), newest.path},
                           {QStringLiteral("version_count"), file.versions.size()},
                           {QStringLiteral("time"), isoTime(newest.time)},
                           {QStringLiteral("stored_size"), newest.size >= 0 ? QJsonValue(newest.size) : QJsonValue::Null}};
        if (everyVersion_) {
            QJsonArray versions;
            for (const VersionCandidate& version : file.versions)
                versions.append(versionObject(version));
            object.insert(QStringLiteral("versions"), versions);
        }
        json.print(object);
        json.count(QStringLiteral("found"));
    }

    bool everyVersion_;
    // found_ counts every reported file, including those whose version times were unreadable.
    int found_ = 0;
    bool failed_ = false;
};

}  // namespace

int runFind(const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const auto setFile = line.value("set");
    const bool everyVersion = line.has("versions");
    // With only the pattern given, the start has to come from the set file's target, so a missing
    // --set leaves nothing to search.
    if (arguments.size() == 1 && !setFile)
        throw UsageError(QCoreApplication::translate("Cli", "Es fehlt: STARTVERZ oder --set SET-DATEI"));
    QString error;
    // arguments.value(1) yields an empty string when no STARTVERZ was given, which leaves
    // storeStartOf to fall back on the set file.
    const std::optional<QString> start = storeStartOf(arguments.value(1), setFile, error);
    if (!start)
        throw CommandError(error, kFailed);
    FoundLines lines(everyVersion);
    // The found counter is seeded with 0 before the walk, so it appears in the JSON output even
    // when no file matches.
    if (JsonRun* json = JsonRun::current())
        json->count(QStringLiteral("found"), 0);
    // This early return comes before the "nothing found" check, so an interrupted search prints no
    // such line whatever it had found.
    if (!FindStoredFiles(*start, arguments.first(), lines.callbacks(), signalStopToken()))
        return kFailed;  // stopped by a signal
    // Because files with unreadable times are counted too, this line appears only when no file at
    // all matched the pattern.
    if (lines.count() == 0) {
        const QString nothing = QCoreApplication::translate("Cli", "Nichts gefunden: %1").arg(arguments.first());
        printError(nothing);
        if (JsonRun* json = JsonRun::current())
            json->failed(nothing);
    }
    return lines.status();
}

}  // namespace quorbin::cli
