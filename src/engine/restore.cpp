#include "engine/restore.h"

#include "engine/storepath.h"
#include "engine/tempfiles.h"
#include "engine/tzip.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/replacefile.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QLocale>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace quorbin {
namespace {

// Absolute target with its folders made, or why they cannot be made.
JobResult prepareTarget(const QString& target, QString& full)
{
    full = platform::absolutePath(target);
    // A walk writes many files into each folder: the folder is made once. Should it vanish
    // meanwhile, the replacement file makes it again.
    thread_local QString lastFolderMade;
    const QString folder = platform::directoryPart(full);
    if (folder == lastFolderMade)
        return JobResult::success();
    errno = 0;
    if (!platform::createFolders(folder))
        return platform::targetNotWritable(
            errno ? platform::systemReason(errno) : QCoreApplication::translate("Engine", "Ordner nicht anlegbar"),
            full);
    lastFolderMade = folder;
    return JobResult::success();
}

// Whether the existing target may be replaced under the overwrite mode.
bool mayReplace(const QString& existing, int mode)
{
    if (!platform::fileExists(existing))
        return true;
    if (mode == kSkipExisting)
        return false;
    if (mode == kAskBeforeReplacing)
        return ui().ask(existing, QCoreApplication::translate("Engine", "überschreiben?"), Buttons::YesNo) ==
               Answer::Yes;
    return true;
}

QString decipheringText(const QString& source)
{
    return QCoreApplication::translate("Engine", "entschlüsseln: %1").arg(source);
}

int resultCode(const JobResult& result) { return result.ok() ? 0 : -1; }

// A date text in the user's format as a time; none for a text that is no date.
QDateTime stampOf(const QString& dateText) { return platform::parseUserDateTimeText(dateText).value_or(QDateTime()); }

// A single file's progress passed on, and told in the status too, in bytes and percent: a
// large file takes a while, and without it the status would still tell how the last job ended.
// The status changes with the whole percent only, a hundred times at most.
class StatusProgress : public ProgressSink {
public:
    StatusProgress(const JobContext& context, QString doing)
        : status_(context.report.status), progress_(context.report.progress), doing_(std::move(doing))
    {
    }
    void started(qint64 files, qint64 bytes) override
    {
        total_ = bytes;
        progress_.started(files, bytes);
        tell(0);
    }
    void advanced(qint64 filesDone, qint64 bytesDone) override
    {
        progress_.advanced(filesDone, bytesDone);
        tell(bytesDone);
    }
    void item(const QString& text) override { progress_.item(text); }
    void finished() override { progress_.finished(); }

private:
    void tell(qint64 done)
    {
        if (total_ <= 0) {
            if (percent_ < 0)
                status_.setStatus(doing_);
            percent_ = 0;
            return;
        }
        const int percent = int(std::clamp<qint64>(done * 100 / total_, 0, 100));
        if (percent == percent_)
            return;
        percent_ = percent;
        status_.setStatus(QCoreApplication::translate("Engine", "%1 – %2 von %3 MB (%4 %)")
                              .arg(doing_, MebibyteText(done), MebibyteText(total_))
                              .arg(percent));
    }

    StatusSink& status_;
    ProgressSink& progress_;
    const QString doing_;
    qint64 total_ = 0;
    int percent_ = -1;
};

}  // namespace

// In the user's number format: "102,3" in German, where "102.3" would read as thousands.
QString MebibyteText(qint64 bytes) { return QLocale().toString(double(bytes) / 1048576.0, 'f', 1); }

JobResult RestoreStored(const QString& source, const QString& target, const QString& key, const QString& dateText,
                        const JobContext& context)
{
    return RestoreStoredTo(source, RestoreBlanks(target), key, stampOf(dateText), context);
}

JobResult RestoreStoredTo(const QString& source, const QString& target, const QString& key, const QDateTime& stamp,
                          const JobContext& context)
{
    QString full;
    if (JobResult prepared = prepareTarget(target, full); !prepared.ok())
        return prepared;
    if (!key.isEmpty())
        context.report.status.setStatus(decipheringText(source));
    // Deciphered as it is read: no deciphered copy of the stored file has to be written to the
    // temporary directory first, which a large file might not even fit into.
    // Stamped before it takes its place: a failed restore leaves the old target and its time.
    return ExpandContainer(source, full, key, context, stamp);
}

JobResult CopyPlain(const QString& source, const QString& target, const JobContext& context)
{
    platform::ReadFile in(source);
    if (!in.isOpen())
        return JobResult::failure(ErrorKind::SourceUnreadable,
                                  QCoreApplication::translate("Engine", "Datei fehlt oder ist nicht lesbar"),
                                  platform::hostPathOf(source));
    // A read-only target is replaced all the same (a copy clears the attribute); a directory never.
    if (platform::directoryExists(target))
        return platform::targetNotWritable(QCoreApplication::translate("Engine", "ist ein Verzeichnis"), target);
    platform::ReplacementFile out(target);
    if (!out.isOpen())
        return platform::targetNotWritable(out.errorString(), target);
    constexpr qint64 kBuffer = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = in.read(buffer.get(), kBuffer);
        if (got < 0)
            return JobResult::failure(ErrorKind::SourceUnreadable, QCoreApplication::translate("Engine", "Lesefehler"),
                                      platform::hostPathOf(source));
        if (got == 0)
            break;
        if (!out.write(buffer.get(), got))
            return platform::targetNotWritable(out.errorString(), target);
        copied += got;
        context.report.progress.advanced(0, copied);
        if (context.stopRequested())
            return JobResult::cancelled();
    }
    // Like the store's platform, a copy keeps the source's last-write time.
    if (const auto time = platform::lastWriteTime(source))
        out.setLastWriteTime(*time);
    if (!out.commit())
        return platform::targetNotWritable(out.errorString(), target);
    return JobResult::success();
}

JobResult CopyUnchanged(const QString& source, const QString& target, const JobContext& context)
{
    QString full;
    if (JobResult prepared = prepareTarget(target, full); !prepared.ok())
        return prepared;
    return platform::isSameFile(source, full) ? SameFileRefusal(source) : CopyPlain(source, full, context);
}

FileRestoreJob::FileRestoreJob(QString source, QString target, QString key, Options options)
    : source_(std::move(source)), target_(std::move(target)), key_(std::move(key)), options_(std::move(options))
{
}

JobResult FileRestoreJob::run(const JobContext& outer)
{
    const bool expand = HasContainerExtension(source_) || !options_.copyPlainFiles;
    const QString doing = expand && !key_.isEmpty()
                              ? decipheringText(source_)
                              : QCoreApplication::translate("Engine", "wiederherstellen: %1").arg(source_);
    StatusProgress progress(outer, doing);
    // The status tells the percent from here on, not the restore's own "entschlüsseln".
    const JobContext context{outer.stop, RestoreReporter{noStatus(), outer.report.log, progress}};
    progress.started(1, std::max<qint64>(0, platform::fileSize(source_)));
    progress.item(source_);
    JobResult result;
    QString target = target_;
    if (expand) {
        target = options_.blankMarksInTarget ? RestoreBlanks(target_) : target_;
        result = RestoreStoredTo(source_, target, key_, options_.stamp, context);
    } else {
        result = CopyUnchanged(source_, target, context);
    }
    progress.finished();
    // The user learns where the file went, which on this system may be a mapped drive's folder.
    if (result.ok())
        result.message = QCoreApplication::translate("Engine", "wiederhergestellt: %1")
                             .arg(platform::hostPathOf(platform::absolutePath(target)));
    return result;
}

int RestoreStoredFile(const QString& source, const QString& target, const QString& key, StatusSink& status,
                      const QString& dateText)
{
    BusyPointer busy;
    const JobContext context{std::stop_token(), RestoreReporter{status, noLog(), noProgress()}};
    return resultCode(RestoreStored(source, target, key, dateText, context));
}

int ExpandToFile(const QString& source, const QString& target, int mode)
{
    QString full;
    if (!prepareTarget(target, full).ok())
        return -1;
    if (!mayReplace(full, mode))
        return -1;
    return resultCode(ExpandContainer(source, full, QString(), quietContext()));
}

int CopyOrExpand(const QString& source, const QString& target, bool copyOnly, int mode)
{
    QString full;
    prepareTarget(target, full);
    const QString checkName = full.endsWith(u'_') ? full.chopped(1) : full;
    if (!mayReplace(checkName, mode))
        return 0;
    if (!platform::fileExists(source))
        return 2;
    if (platform::isSameFile(source, full))
        return 1;  // a copy onto itself would empty the store's file
    if (source.endsWith(u'_') && !copyOnly)
        return Zip().Expand(source, full.chopped(1));
    return CopyPlainFile(source, full) == 0 ? 0 : 1;
}

int CopyPlainFile(const QString& source, const QString& target)
{
    return resultCode(CopyPlain(source, target, quietContext()));
}

}  // namespace quorbin
