/*
 * Builds the JSON Lines output of a --json run: JsonRun gathers the summary's fields while a
 * command runs and prints other objects as they come. The free functions build the objects for
 * stored files, folders, warnings and failures. The run records itself in a file-wide pointer on
 * construction and clears it on destruction, which lets jsonWanted, warnOf and JsonProgress find
 * it without being handed it. finish has to come last, since it prints the summary with the
 * elapsed seconds and the exit status. Progress objects go to standard error, while the other
 * objects go to standard output.
 */
#include "cli/jsonlines.h"

#include "cli/arguments.h"
#include "cli/signalstop.h"
#include "engine/dirrestore.h"
#include "engine/storepath.h"
#include "platform/replacefile.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <csignal>

namespace quorbin::cli {
namespace {

// The JsonRun constructor sets this and its destructor resets it to null. Null means no --json run
// exists, so output falls back to the plain lines.
JsonRun* currentRun = nullptr;

// Minimum gap between two progress objects: of a burst of advanced calls within 250 ms, only the
// first prints.
constexpr qint64 kProgressEveryMs = 250;

QString jsonLine(const QJsonObject& object)
{
    // The compact form keeps the whole object on one line, which JSON Lines requires.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

JsonRun::JsonRun(const QString& command)
{
    summary_.insert(QStringLiteral("type"), QStringLiteral("summary"));
    summary_.insert(QStringLiteral("command"), command);
    clock_.start();
    // Registers the run so that current() and jsonWanted() can reach it from anywhere in the
    // process.
    currentRun = this;
}

JsonRun::~JsonRun() { currentRun = nullptr; }

JsonRun* JsonRun::current() { return currentRun; }

// JSON escapes every control character, so the line needs no escaping for the terminal.
void JsonRun::print(const QJsonObject& object) { printLine(jsonLine(object)); }

void JsonRun::count(const QString& field, qint64 by)
{
    // A field that is not yet present reads as 0, so the first count("files") gives 1, and
    // count(field, 0) creates the field holding 0.
    summary_.insert(field, summary_.value(field).toInteger() + by);
}

void JsonRun::set(const QString& field, const QJsonValue& value) { summary_.insert(field, value); }

void JsonRun::failed(const JobResult& result)
{
    // Takes its message from describeEnd, whereas addFailure for single objects takes it from
    // describe.
    summary_.insert(QStringLiteral("cause"), causeWord(result));
    summary_.insert(QStringLiteral("message"), describeEnd(result));
}

void JsonRun::failed(const QString& message)
{
    // Sets the message alone, so any cause already in the summary stays as it was.
    summary_.insert(QStringLiteral("message"), message);
}

void JsonRun::finish(int exitStatus)
{
    // With its reader gone, standard output takes no summary: the reason goes where it is read.
    if (caughtSignal() == SIGPIPE) {
        // In this case neither seconds nor exit is added, and nothing goes to standard output.
        printError(summary_.value(QStringLiteral("message")).toString());
        return;
    }
    // Added last, so these two replace any same-named field set earlier through set or count.
    summary_.insert(QStringLiteral("seconds"), seconds());
    summary_.insert(QStringLiteral("exit"), exitStatus);
    print(summary_);
}

QString causeWord(const JobResult& result)
{
    // Each ErrorKind maps to one fixed word. None gives an empty string, and any value outside the
    // cases reaches the "other" return below.
    switch (result.kind) {
    case ErrorKind::None:
        return {};
    case ErrorKind::NoKey:
        return QStringLiteral("no_key");
    case ErrorKind::WrongKey:
        return QStringLiteral("wrong_key");
    case ErrorKind::Damaged:
        return QStringLiteral("damaged");
    case ErrorKind::DamagedOrWrongKey:
        return QStringLiteral("damaged_or_wrong_key");
    case ErrorKind::Truncated:
        return QStringLiteral("truncated");
    case ErrorKind::SourceUnreadable:
        return QStringLiteral("unreadable");
    case ErrorKind::TargetNotWritable:
        // One kind splits in two: a full target reads no_space, and any other unwritable target
        // reads not_writable.
        return platform::isTargetFull(result) ? QStringLiteral("no_space") : QStringLiteral("not_writable");
    case ErrorKind::Cancelled:
        return QStringLiteral("cancelled");
    case ErrorKind::Network:
        return QStringLiteral("network");
    case ErrorKind::Refused:
        // A replacement the user declined reads kept, and every other refusal reads refused.
        return IsDeclinedReplacement(result) ? QStringLiteral("kept") : QStringLiteral("refused");
    }
    return QStringLiteral("other");
}

void addFailure(QJsonObject& object, const JobResult& result)
{
    object.insert(QStringLiteral("cause"), causeWord(result));
    object.insert(QStringLiteral("message"), describe(result));
}

QJsonValue isoTime(const QDateTime& time)
{
    if (!time.isValid())
        return QJsonValue::Null;
    // Re-expresses the same instant at its own offset from UTC, so the ISO string ends with that
    // offset, as in 2018-04-10T10:00:02+02:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject storedFileObject(const QString& type, const QString& storedPath)
{
    QJsonObject object{{QStringLiteral("type"), type}, {QStringLiteral("stored"), storedPath}};
    // A versioned name and a plain entry are decoded by different functions, and only the
    // versioned one gets a "version" field. Both decoded paths then pass through RestoreBlanks.
    if (HasVersionSuffix(storedPath)) {
        object.insert(QStringLiteral("original"), RestoreBlanks(DecodeStoreFile(storedPath)));
        object.insert(QStringLiteral("version"), VersionNumber(storedPath));
    } else {
        object.insert(QStringLiteral("original"), RestoreBlanks(DecodeStoreEntry(storedPath)));
    }
    return object;
}

QJsonObject folderObject(const QString& stored, const JobResult& result)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("folder")},
                       {QStringLiteral("stored"), stored},
                       {QStringLiteral("status"), QStringLiteral("error")}};
    addFailure(object, result);
    return object;
}

QJsonObject warningObject(const QString& message, const QString& stored)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("warning")}, {QStringLiteral("message"), message}};
    // An empty stored path leaves the field out instead of writing an empty string.
    if (!stored.isEmpty())
        object.insert(QStringLiteral("stored"), stored);
    return object;
}

void warnOf(const QString& warning, const QString& stored)
{
    if (JsonRun* json = JsonRun::current()) {
        json->print(warningObject(warning, stored));
        return;
    }
    // Clears the terminal's progress line first so that the warning does not run into it.
    TerminalProgress::clearActiveLine();
    printError(QCoreApplication::translate("Cli", "Warnung: %1").arg(warning));
}

ProgressSink& shownProgress(TerminalProgress& terminal, JsonProgress& json)
{
    // With --json and an enabled terminal, the terminal line still wins; the objects are used only
    // when the terminal is not enabled.
    if (jsonWanted() && !terminal.enabled())
        return json;
    return terminal;
}

void JsonProgress::started(qint64 files, qint64 bytes)
{
    totalFiles_ = files;
    totalBytes_ = bytes;
    // Restarts the clock; totals of 0 are later left out of the progress objects.
    clock_.start();
}

void JsonProgress::advanced(qint64 filesDone, qint64 bytesDone)
{
    files_ = filesDone;
    // Starts the clock here when started was never called, so that elapsed() has a valid base.
    if (!clock_.isValid())
        clock_.start();
    const qint64 now = clock_.elapsed();
    // lastShown_ starts at -1000, so the first call always prints. With calls at 0, 100 and 300
    // ms, objects go out at 0 and at 300.
    if (now - lastShown_ < kProgressEveryMs)
        return;
    lastShown_ = now;
    // seconds comes from the run's clock when a run exists, so progress and summary share one time
    // base; otherwise it comes from this sink's own clock.
    QJsonObject progress{{QStringLiteral("type"), QStringLiteral("progress")},
                         {QStringLiteral("files_done"), files_},
                         {QStringLiteral("bytes_done"), bytesDone},
                         {QStringLiteral("seconds"), currentRun ? currentRun->seconds() : double(now) / 1000.0}};
    if (totalFiles_ > 0)
        progress.insert(QStringLiteral("files_total"), totalFiles_);
    if (totalBytes_ > 0)
        progress.insert(QStringLiteral("bytes_total"), totalBytes_);
    // endl flushes, so a reader sees each object as soon as it is written.
    QTextStream(stderr) << jsonLine(progress) << Qt::endl;
}

}  // namespace quorbin::cli
