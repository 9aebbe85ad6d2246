#include "cli/jsonwalk.h"

#include "engine/storepath.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QFileInfo>

namespace quorbin::cli {

void JsonWalk::watch(DirRestoreJob::Options& options)
{
    writes_ = !options.dryRun && !options.verifyOnly;
    options.fileDone = [this, before = std::move(options.fileDone)](const FileOutcome& file) {
        if (before)
            before(file);
        fileDone(file);
    };
    options.folderUnread = [this, before = std::move(options.folderUnread)](const QString& folder,
                                                                             const JobResult& result) {
        if (before)
            before(folder, result);
        folderUnread(folder, result);
    };
    options.warn = [this](const QString& warning) {
        run_.print({{QStringLiteral("type"), QStringLiteral("warning")}, {QStringLiteral("message"), warning}});
    };
    options.notReached = [this](std::optional<qint64> notReached) {
        run_.set(QStringLiteral("not_reached"), notReached ? QJsonValue(*notReached) : QJsonValue::Null);
    };
    if (!options.verifyOnly)
        run_.set(QStringLiteral("dry_run"), options.dryRun);
    if (writes_) {
        const QString written = options.newStartDirectory.isEmpty() ? DecodeStoreDir(options.startDirectory)
                                                                    : options.newStartDirectory;
        run_.set(QStringLiteral("written_to"), platform::toHostPath(written));
    }
}

void JsonWalk::fileDone(const FileOutcome& file)
{
    QJsonObject object = storedFileObject(QStringLiteral("file"), file.shownPath);
    if (!file.target.isEmpty())
        object.insert(QStringLiteral("target"), file.target);
    if (file.time.isValid())
        object.insert(QStringLiteral("time"), isoTime(file.time));
    run_.count(QStringLiteral("files"));
    QString status;
    if (file.result.ok() && writes_) {
        status = QStringLiteral("restored");
        const QString written = platform::toHostPath(file.target);
        const qint64 size = QFileInfo(written).size();
        object.insert(QStringLiteral("written"), written);
        object.insert(QStringLiteral("size"), size);
        run_.count(QStringLiteral("bytes_written"), size);
    } else if (file.result.ok()) {
        status = QStringLiteral("ok");
    } else if (IsDeclinedReplacement(file.result)) {
        status = QStringLiteral("skipped");
        addFailure(object, file.result);
    } else {
        status = QStringLiteral("error");
        addFailure(object, file.result);
        ++failures_;
    }
    object.insert(QStringLiteral("status"), status);
    run_.count(status == u"error" ? QStringLiteral("errors") : status);
    run_.print(object);
}

void JsonWalk::folderUnread(const QString& folder, const JobResult& result)
{
    ++failures_;
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("folder")},
                       {QStringLiteral("stored"), folder},
                       {QStringLiteral("status"), QStringLiteral("error")}};
    addFailure(object, result);
    run_.count(QStringLiteral("folders_unread"));
    run_.print(object);
}

}  // namespace quorbin::cli
