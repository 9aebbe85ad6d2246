/*
 * Turns a directory walk's callbacks into --json output. watch wraps the options' per-file and
 * per-folder callbacks, seeds the summary's counts with 0 and notes where a restore writes. Each
 * finished file then becomes one "file" object with a status, and each unread folder becomes a
 * "folder" object. Call watch before the job starts and finished after it ends, because the
 * counters failures_, skipped_ and restored_ and the sawFullDisk_ flag, gathered in between,
 * decide the summary's written_to and cause.
 */
#include "cli/jsonwalk.h"

#include "engine/storepath.h"
#include "platform/files.h"
#include "platform/replacefile.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorbin::cli {

void JsonWalk::watch(DirRestoreJob::Options& options)
{
    // Only a real restore writes files; dry runs and checks report "ok" instead of "restored".
    writes_ = !options.dryRun && !options.verifyOnly;
    // The previous callback is moved into the lambda and called first, so whatever the caller
    // hooked in still runs before the object is printed.
    options.fileDone = [this, before = std::move(options.fileDone)](const FileOutcome& file) {
        if (before)
            before(file);
        fileDone(file);
    };
    options.folderUnread = [this, before = std::move(options.folderUnread)](const QString& folder,
                                                                             const JobResult& result) {
        if (before)
            before(folder, result);
        ++failures_;
        run_.count(QStringLiteral("folders_unread"));
        run_.print(folderObject(folder, result));
    };
    // When the walk reports no count, not_reached becomes JSON null in the summary.
    options.notReached = [this](std::optional<qint64> notReached) {
        run_.set(QStringLiteral("not_reached"), notReached ? QJsonValue(*notReached) : QJsonValue::Null);
    };
    // Every count is there, 0 too, so that a script can test it.
    const QStringList counts = options.verifyOnly
                                   ? QStringList{"files", "ok", "errors", "folders_unread"}
                                   : QStringList{"files", "restored", "ok", "skipped", "errors", "folders_unread",
                                                 "bytes_written"};
    for (const QString& field : counts)
        run_.count(field, 0);
    if (!options.verifyOnly)
        run_.set(QStringLiteral("dry_run"), options.dryRun);
    // Without a new start directory, files land at the decoded start directory of the store.
    if (writes_)
        writtenTo_ = options.newStartDirectory.isEmpty() ? DecodeStoreDir(options.startDirectory)
                                                        : options.newStartDirectory;
}

void JsonWalk::finished(const JobResult& result)
{
    // written_to appears only once at least one file has been restored.
    if (restored_ > 0)
        run_.set(QStringLiteral("written_to"), platform::toHostPath(writtenTo_));
    // A successful walk leaves cause and message unset.
    if (result.ok())
        return;
    // Sets cause and message from the walk's end first; the lines below may then overwrite only
    // the cause. For example, 0 failures and 3 declined files give cause kept.
    run_.failed(result);
    // The walk's end names the counts; its cause is the files': kept as answered where that
    // was all, a full disk where one ended it.
    if (failures_ == 0 && skipped_ > 0)
        run_.set(QStringLiteral("cause"), QStringLiteral("kept"));
    else if (sawFullDisk_)
        run_.set(QStringLiteral("cause"), QStringLiteral("no_space"));
}

void JsonWalk::fileDone(const FileOutcome& file)
{
    QJsonObject object = storedFileObject(QStringLiteral("file"), file.stored);
    if (!file.target.isEmpty())
        object.insert(QStringLiteral("target"), file.target);
    if (file.time.isValid())
        object.insert(QStringLiteral("time"), isoTime(file.time));
    run_.count(QStringLiteral("files"));
    QString status;
    // Checked before ok, so a file that was already restored counts as skipped and never as
    // restored.
    if (IsAlreadyRestored(file.result)) {
        status = QStringLiteral("skipped");
        object.insert(QStringLiteral("cause"), QStringLiteral("already_restored"));
        object.insert(QStringLiteral("message"),
                      QCoreApplication::translate("Cli", "schon wiederhergestellt, nicht erneut geladen"));
        ++skipped_;
    } else if (file.result.ok() && writes_) {
        status = QStringLiteral("restored");
        ++restored_;
        const QString written = platform::toHostPath(file.target);
        // The size is read from the file now on disk at the host path, and the same number is
        // added to bytes_written.
        const qint64 size = QFileInfo(written).size();
        object.insert(QStringLiteral("written"), written);
        object.insert(QStringLiteral("size"), size);
        run_.count(QStringLiteral("bytes_written"), size);
    } else if (file.result.ok()) {
        status = QStringLiteral("ok");
    } else if (IsDeclinedReplacement(file.result)) {
        status = QStringLiteral("skipped");
        addFailure(object, file.result);
        ++skipped_;
    } else {
        status = QStringLiteral("error");
        addFailure(object, file.result);
        ++failures_;
        // Once any failed file has shown a full target, the flag stays set for finished.
        sawFullDisk_ = sawFullDisk_ || platform::isTargetFull(file.result);
    }
    object.insert(QStringLiteral("status"), status);
    // Status names double as summary fields, except error, which counts into errors; a skipped
    // file, for example, increments skipped.
    run_.count(status == u"error" ? QStringLiteral("errors") : status);
    run_.print(object);
}

}  // namespace quorbin::cli
