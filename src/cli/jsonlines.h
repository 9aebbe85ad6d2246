#pragma once
// --json: JSON Lines on standard output in place of the log and record lines, one object a
// line, and at the end one "summary" object. Fields and cause words are English and stable;
// "message" carries the translated text beside them.
#include "cli/terminalprogress.h"
#include "platform/job.h"
#include "platform/reporter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>

namespace quorbin::cli {

// One run of a command with --json; main begins it and prints its summary with the exit status.
class JsonRun {
public:
    explicit JsonRun(const QString& command);
    ~JsonRun();
    JsonRun(const JsonRun&) = delete;
    JsonRun& operator=(const JsonRun&) = delete;

    // The run of this process; null without --json.
    static JsonRun* current();

    // An object of the run, as one line on standard output.
    void print(const QJsonObject& object);
    // The summary's fields: counts added up, values set (the last one holds).
    void count(const QString& field, qint64 by = 1);
    void set(const QString& field, const QJsonValue& value);
    // Why the run failed as a whole, in the summary.
    void failed(const JobResult& result);
    void failed(const QString& message);
    // The "summary" object: the fields, the seconds since the run began and the exit status.
    void finish(int exitStatus);
    double seconds() const { return double(clock_.elapsed()) / 1000.0; }

private:
    QJsonObject summary_;
    QElapsedTimer clock_;
};

// Where a command prints either its record line or, with --json, its object.
inline bool jsonWanted() { return JsonRun::current() != nullptr; }

// A stable English word for why a file or a run failed: wrong_key, truncated, no_space, …
QString causeWord(const JobResult& result);
// "cause" and "message" of a failure, added to an object.
void addFailure(QJsonObject& object, const JobResult& result);

// ISO 8601 with the offset from UTC ("2018-04-10T10:00:02+02:00"); null when not valid.
QJsonValue isoTime(const QDateTime& time);

// The fields every stored file's object has: "stored" (the store's Windows path), "original"
// (the path it had), "version" (its number; absent for a file without version suffix).
QJsonObject storedFileObject(const QString& type, const QString& storedPath);

// A store folder that could not be read, and a warning (about a stored file where it names one).
QJsonObject folderObject(const QString& stored, const JobResult& result);
QJsonObject warningObject(const QString& message, const QString& stored = {});

// A warning: with --json an object on standard output, else "Warnung: …" on standard error.
void warnOf(const QString& warning, const QString& stored = {});

// Progress as "progress" objects on standard error, at most every 250 ms: for --json when
// standard error is no terminal.
class JsonProgress : public ProgressSink {
public:
    void started(qint64 files, qint64 bytes) override;
    void advanced(qint64 filesDone, qint64 bytesDone) override;

private:
    qint64 totalFiles_ = 0;
    qint64 totalBytes_ = 0;
    qint64 files_ = 0;
    qint64 lastShown_ = -1000;
    QElapsedTimer clock_;
};

// Where a command's progress shows: the terminal's line, or with --json and no terminal the
// objects.
ProgressSink& shownProgress(TerminalProgress& terminal, JsonProgress& json);

}  // namespace quorbin::cli
