/*
 * Checks a backup directory by running a restore walk with verifyOnly set. StoreCheck::start
 * validates the directory and runs a StoreCheckJob through the JobHost. The job and the done
 * callback share one Findings via shared_ptr. The walk's per-file and per-folder callbacks fill
 * Findings on the worker thread under its mutex. When the job ends, the callback reads Findings on
 * the window's thread and opens a StoreCheckResults dialog that lists the bad files and unread
 * folders.
 */
#include "app/storecheck.h"

#include "app/jobhost.h"
#include "app/sharedkey.h"
#include "engine/dirrestore.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/userinterface.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <mutex>

namespace quorbin::app {
namespace {

// What the walk tells from its thread, read by the window's thread once the job ended.
struct Findings {
    std::mutex lock;
    QList<StoreCheckResults::BadFile> bad;
    qint64 files = 0;
    qint64 badFiles = 0;
    qint64 unreadFolders = 0;
};

// "N Dateien lesbar, M beschädigt", with the folders not read and a cancel.
QString findingsText(const Findings& findings, bool cancelled)
{
    // Unread folders add nothing to files or badFiles. For example, 10 files with 2 bad give "8
    // Dateien lesbar, 2 beschädigt". The singular text has no %1, so its one arg fills %2.
    const qint64 readable = findings.files - findings.badFiles;
    QString text = (readable == 1 ? QCoreApplication::translate("App", "1 Datei lesbar, %2 beschädigt")
                                  : QCoreApplication::translate("App", "%1 Dateien lesbar, %2 beschädigt").arg(readable))
                       .arg(findings.badFiles);
    if (findings.unreadFolders > 0)
        text += QCoreApplication::translate("App", "; %1 Ordner nicht gelesen, die Dateien darin ungeprüft")
                    .arg(findings.unreadFolders);
    if (cancelled)
        text += QCoreApplication::translate("App", " (abgebrochen, nicht alles geprüft)");
    return text;
}

// The walk of a restore that writes nothing, with lines of its own in the log: the restore's
// record would read as files restored to their original places.
class StoreCheckJob : public Job {
public:
    StoreCheckJob(DirRestoreJob::Options options, std::shared_ptr<Findings> findings)
        : options_(std::move(options)), findings_(std::move(findings))
    {
    }

    JobResult run(const JobContext& context) override
    {
        LogSink& log = context.report.log;
        log.appendLine(QCoreApplication::translate("App", "Sicherung prüfen: %1 (begonnen %2)")
                           .arg(options_.startDirectory, platform::userDateTimeText(QDateTime::currentDateTime())));
        // The walk works on a copy, so options_ stays unchanged.
        DirRestoreJob::Options options = options_;
        options.verifyOnly = true;
        // Runs once per file the walk visits. Every file counts, and only failed ones go to bad.
        options.fileDone = [&log, findings = findings_](const FileOutcome& file) {
            const QString& shownPath = file.shownPath;
            const JobResult& result = file.result;
            const std::lock_guard hold(findings->lock);
            ++findings->files;
            if (result.ok()) {
                log.appendLine(QCoreApplication::translate("App", "geprüft: %1").arg(shownPath));
                return;
            }
            ++findings->badFiles;
            findings->bad.append({shownPath, result.message});
            log.appendLine(QCoreApplication::translate("App", "beschädigt: %1 (%2)").arg(shownPath, result.message));
        };
        // Listed with the bad files, but not counted as one: its files are unknown.
        options.folderUnread = [&log, findings = findings_](const QString& folder, const JobResult& result) {
            const std::lock_guard hold(findings->lock);
            ++findings->unreadFolders;
            findings->bad.append(
                {folder,
                 QCoreApplication::translate("App", "%1 (Ordner, die Dateien darin ungeprüft)").arg(result.message)});
            log.appendLine(QCoreApplication::translate("App", "nicht gelesen: %1 (%2)").arg(folder, result.message));
        };
        // The inner walk gets noLog(), so its own restore lines do not reach the log; status and
        // progress pass through unchanged.
        const JobResult walked =
            DirRestoreJob(std::move(options))
                .run(JobContext{context.stop, RestoreReporter{context.report.status, noLog(), context.report.progress}});
        const bool cancelled = walked.kind == ErrorKind::Cancelled;
        QString summary;
        {
            const std::lock_guard hold(findings_->lock);
            summary = QCoreApplication::translate("App", "geprüft: %1").arg(findingsText(*findings_, cancelled));
        }
        log.appendLine(summary);
        context.report.status.setStatus(summary);
        // Bad files are what the check found, not a failure of the check.
        if (cancelled) {
            JobResult result = JobResult::cancelled();
            result.message = summary;
            return result;
        }
        // Bad files still end in success; they reach the user only through Findings.
        return JobResult::success();
    }

private:
    DirRestoreJob::Options options_;
    std::shared_ptr<Findings> findings_;
};

}  // namespace

StoreCheckResults::StoreCheckResults(const QString& summaryText, const QList<BadFile>& bad, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("StoreCheckResults");
    setWindowTitle(tr("Sicherung prüfen"));
    auto* layout = new QVBoxLayout(this);
    summary = new QLabel(summaryText, this);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    // One row for each entry of bad, which holds both damaged files and unread folders.
    files = new QTableWidget(int(bad.size()), 2, this);
    files->setHorizontalHeaderLabels({tr("Datei"), tr("Ursache")});
    files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files->verticalHeader()->hide();
    for (int row = 0; row < bad.size(); ++row) {
        files->setItem(row, 0, new QTableWidgetItem(bad.at(row).path));
        files->setItem(row, 1, new QTableWidgetItem(bad.at(row).cause));
    }
    files->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    files->resizeColumnToContents(1);
    layout->addWidget(files, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, which closes the dialog. start sets WA_DeleteOnClose, so
    // closing also deletes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(760, 420);
}

void StoreCheck::start(const QString& directory)
{
    // Blank text and a missing directory are refused before anything runs.
    if (directory.trimmed().isEmpty() || !platform::directoryExists(directory)) {
        ui().showMessage(QCoreApplication::translate("App",
                                                     "Verzeichnis nicht gefunden: %1\nBitte auf der Seite \"Verzeichn. "
                                                     "wiederh.\" ein Verzeichnis der Sicherung wählen!")
                             .arg(directory),
                         QString());
        return;
    }
    // refuseWhileBusy returning true means no job starts.
    if (host_.refuseWhileBusy())
        return;
    // The last restore's log stays above the check's lines.
    host_.showLog();
    auto findings = std::make_shared<Findings>();
    DirRestoreJob::Options options;
    options.startDirectory = directory;
    options.rule = kNewestVersion;
    // The lambda fetches the key through get() only when the walk calls it.
    options.key = [key = host_.key()] { return key->get(); };
    host_.runJob(
        std::make_unique<StoreCheckJob>(std::move(options), findings),
        [this, directory, findings](const JobResult& result) {
            // The job has ended by now, so the lock only guards reads of what the worker thread
            // wrote.
            const std::lock_guard hold(findings->lock);
            // A results dialog still open from an earlier check is closed before the new one
            // replaces results_.
            if (results_)
                results_->close();
            const QString summary = findingsText(*findings, result.kind == ErrorKind::Cancelled);
            // The text "alle Dateien lassen sich wiederherstellen" is added only when nothing was
            // listed and the job succeeded; a cancelled or failed check gets the plain summary.
            results_ = new StoreCheckResults(
                findings->bad.isEmpty() && result.ok()
                    ? QCoreApplication::translate("App", "%1: %2; alle Dateien lassen sich wiederherstellen")
                          .arg(directory, summary)
                    : QStringLiteral("%1: %2").arg(directory, summary),
                findings->bad, window_);
            results_->setAttribute(Qt::WA_DeleteOnClose);
            results_->show();
        },
        JobHost::EndStatus::OnFailure);
}

}  // namespace quorbin::app
