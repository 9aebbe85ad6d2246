/*
 * Runs the verify command, which reads every stored file under a start directory the way a restore
 * would but writes nothing. runVerify checks the options, finds the start directory and the key,
 * and hands a VerifyRequest to verifyStore. verifyStore fills DirRestoreJob options for a
 * check-only pass using the newest-version rule, or every version when asked. It then picks one of
 * two outputs: with a current JsonRun, verifyWithObjects lets a JsonWalk report each file;
 * otherwise verifyWithLines prints a tab-separated line per bad file or unread folder and one
 * summary on stderr. In both paths CountingProgress sits between the job and the shown progress,
 * so the last byte total can go into the summary.
 */
#include "cli/verifycommand.h"

#include "cli/arguments.h"
#include "cli/jsonwalk.h"
#include "cli/commands.h"
#include "cli/signalstop.h"
#include "cli/terminalprogress.h"
#include "engine/dirrestore.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QLocale>

namespace quorbin::cli {

// Help text marked with QT_TRANSLATE_NOOP in the Cli context, so it is translated where it is
// shown. It documents the options runVerify reads and the exit codes 0, 1 and 2.
const char* const kVerifyHelp = QT_TRANSLATE_NOOP(
    "Cli",
    "quorbin-restore verify STARTVERZ [--set SET-DATEI | --key-file DATEI] [--all-versions] [--jobs N]\n"
    "\n"
    "Liest jede gesicherte Datei unter dem Verzeichnis STARTVERZ der Datensicherung so, wie eine\n"
    "Wiederherstellung es täte, schreibt aber nichts: mit dem Schlüssel entschlüsselt, ins Leere\n"
    "entpackt, ihre Prüfsumme geprüft. Ohne --all-versions wird nur die Version gelesen, die die\n"
    "Regel newest wiederherstellen würde; mit der Option jede gesicherte Version.\n"
    "\n"
    "Gibt eine Zeile je fehlerhafter Datei aus, ihren Pfad in der Datensicherung und nach einem\n"
    "Tabulator die Ursache (falscher Schlüssel, beschädigt, gekürzt, leer, nicht lesbar), dann\n"
    "eine Zusammenfassung auf der Standardfehlerausgabe: die gelesenen Dateien und\n"
    "Container-Bytes und wie viele fehlerhaft waren.\n"
    "\n"
    "  --all-versions  jede Version lesen, nicht nur die neueste\n"
    "  --jobs N        N Dateien zugleich lesen (Vorgabe: eine je Kern); die Zeilen kommen in\n"
    "                  derselben Reihenfolge, wie groß N auch ist\n"
    "\n"
    "Der Schlüssel kommt aus --key-file, sonst aus der Sicherung SET-DATEI, sonst aus\n"
    "QUORBIN_KEY. In einem Terminal zeigt eine Fortschrittszeile auf der Standardfehlerausgabe\n"
    "den Stand.\n"
    "\n"
    "Rückgabewert: 0 jede Datei in Ordnung, 1 eine Datei fehlerhaft, STARTVERZ nicht gefunden\n"
    "(oder die Prüfung wurde abgebrochen), 2 Aufruffehler.\n");

namespace {

// Keeps the bytes the walk reports for the summary, and passes everything on.
class CountingProgress : public ProgressSink {
public:
    // Only a reference is held, so the shown sink must outlive this object.
    explicit CountingProgress(ProgressSink& shown) : shown_(shown) {}
    void started(qint64 files, qint64 bytes) override { shown_.started(files, bytes); }
    void advanced(qint64 files, qint64 bytes) override
    {
        // The value is assigned, not added, so it is kept as the walk's latest total. bytes()
        // therefore returns the last value passed on, or 0 when advanced was never called.
        bytes_ = bytes;
        shown_.advanced(files, bytes);
    }
    void finished() override { shown_.finished(); }
    qint64 bytes() const { return bytes_; }

private:
    ProgressSink& shown_;
    qint64 bytes_ = 0;
};

// The singular wording is used only when files is exactly 1, so 0 files reads as plural. For
// example, files 3, bytes 4096 and bad 1 with no unread folder gives one line with those three
// numbers in %1, %2 and %3.
QString summary(qint64 files, qint64 bytes, qint64 bad, qint64 unreadFolders)
{
    const QString text = files == 1
                             ? QCoreApplication::translate("Cli", "geprüft: %1 Datei, %2 Bytes; fehlerhaft: %3")
                             : QCoreApplication::translate("Cli", "geprüft: %1 Dateien, %2 Bytes; fehlerhaft: %3");
    QString line = text.arg(files).arg(bytes).arg(bad);
    // A folder that cannot be read hides how many files it holds: it is no bad file.
    if (unreadFolders > 0)
        line += QCoreApplication::translate("Cli", "; Ordner nicht gelesen (Dateien darin ungeprüft): %1")
                    .arg(unreadFolders);
    return line;
}

// Lines of the bad files on stdout, and one summary line on stderr.
int verifyWithLines(DirRestoreJob::Options& options, CountingProgress& progress, TerminalProgress& terminal)
{
    // These counters are captured by reference in the callbacks below; the job runs and ends
    // inside this function, so the references stay valid.
    qint64 files = 0;
    qint64 bad = 0;
    qint64 unreadFolders = 0;
    options.warn = [](const QString& warning) { warnOf(warning); };
    // Every finished file counts toward the total, but only a failed one prints. The progress line
    // is cleared first so the record does not run into it.
    options.fileDone = [&](const FileOutcome& file) {
        ++files;
        if (file.result.ok())
            return;
        ++bad;
        terminal.clearLine();
        printRecord(file.shownPath + u'\t' + file.result.message);
    };
    // An unread folder prints in the same shape, path then tab then cause, and is counted apart
    // from bad files.
    options.folderUnread = [&](const QString& folder, const JobResult& result) {
        ++unreadFolders;
        terminal.clearLine();
        printRecord(folder + u'\t' + result.message);
    };
    // The job is made only after the callbacks are set, since the options are handed over here.
    DirRestoreJob job(options);
    const JobResult result = runStoppable(job, RestoreReporter{noStatus(), noLog(), progress});
    // The progress line is cleared so the summary starts on a clean line. The summary is printed
    // even after a cancel, so partial counts still show.
    terminal.clearLine();
    printError(summary(files, progress.bytes(), bad, unreadFolders));
    // A cancel adds a line describing how the run ended and always gives kFailed, whatever the
    // counts.
    if (result.kind == ErrorKind::Cancelled) {
        printError(describeEnd(result));
        return kFailed;
    }
    // For example, 10 files with 0 bad but 1 unread folder gives kFailed: files inside the folder
    // went unchecked.
    return bad > 0 || unreadFolders > 0 ? kFailed : kOk;
}

// An object for every file checked, the counts in the summary.
int verifyWithObjects(DirRestoreJob::Options& options, CountingProgress& progress, JsonRun& run)
{
    JsonWalk json(run);
    // watch is given the options before the job is made from them, so whatever it sets takes
    // effect for this run.
    json.watch(options);
    DirRestoreJob job(options);
    const JobResult result = runStoppable(job, RestoreReporter{noStatus(), noLog(), progress});
    // The byte total is set before finished is called, so it is part of the final object.
    run.set(QStringLiteral("bytes_read"), progress.bytes());
    // Bad files are in the objects and counts; only a cancel ends the check as a whole.
    json.finished(result.kind == ErrorKind::Cancelled ? result : JobResult::success());
    // Without a cancel, the exit code comes from whether the walk saw a failing file.
    return json.sawFailure() || result.kind == ErrorKind::Cancelled ? kFailed : kOk;
}

}  // namespace

// Totals are asked for only when a terminal progress line or JSON output can show them.
int verifyStore(const VerifyRequest& request)
{
    TerminalProgress terminal;
    JsonProgress jsonProgress;
    CountingProgress progress(shownProgress(terminal, jsonProgress));
    DirRestoreJob::Options options;
    options.startDirectory = request.startDirectory;
    options.rule = kNewestVersion;
    options.key = request.key;
    options.countTotals = terminal.enabled() || jsonWanted();
    options.jobs = request.jobs;
    options.verifyOnly = true;
    options.everyVersion = request.allVersions;
    options.store = request.store;
    // A current JsonRun alone decides between object output and line output.
    if (JsonRun* json = JsonRun::current())
        return verifyWithObjects(options, progress, *json);
    return verifyWithLines(options, progress, terminal);
}

// Usage errors are raised before anything is read. The start directory must exist before the key
// is looked up, and a missing key ends with kFailed and the text keyFromOptions put in error.
int runVerify(const CommandLine& line)
{
    const auto setFile = line.value("set");
    const auto keyFile = line.value("key-file");
    const bool allVersions = line.has("all-versions");
    const int jobs = jobsOption(line, kMaxWorkers);
    if (setFile && keyFile)
        throw UsageError(QCoreApplication::translate("Cli", "--set und --key-file schließen einander aus"));
    // The first positional argument is taken without a size check, so at least one is expected
    // here.
    const QString start = directoryOfArgument(line.arguments.first());
    requireDirectory(start);
    QString error;
    const auto key = keyFromOptions(keyFile, setFile, error);
    if (!key)
        throw CommandError(error, kFailed);
    // The key is passed as a lambda that reads key by reference. This holds because verifyStore
    // returns before runVerify does. No store is given.
    return verifyStore(VerifyRequest{start, [&key] { return *key; }, allVersions, jobs, nullptr});
}

}  // namespace quorbin::cli
