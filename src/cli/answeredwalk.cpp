/*
 * Counts the outcomes of a directory restore walk through callbacks it puts into the walk's
 * options, then writes them as one summary line. Each file counts as restored, as kept because a
 * replacement was declined, or as failed. Only the first failure and the first unread folder keep
 * their text. The callbacks capture this, so the AnsweredWalk must outlive the walk that uses the
 * options.
 */
#include "cli/answeredwalk.h"

#include "engine/dirrestore.h"

#include <QCoreApplication>
#include <QStringList>

namespace quorbin::cli {
namespace {

// The place (on this machine where the result names it) and the cause.
QString failureOf(const QString& shownPath, const JobResult& result)
{
    // The result's own path is preferred; the shown path is used only when the result has none.
    return QStringLiteral("%1 (%2)").arg(result.path.isEmpty() ? shownPath : result.path, result.message);
}

// "1 …" or "N …" as whole sentences, so that each language says them its own way; the count
// fills %1 of the second, the next argument goes to %2.
QString counted(qint64 count, const char* one, const char* many)
{
    // The singular text has no %1, so the count is not applied to it. In the plural text the count
    // fills %1, and %2 stays for the caller's next arg().
    return count == 1 ? QCoreApplication::translate("Cli", one) : QCoreApplication::translate("Cli", many).arg(count);
}

}  // namespace

void AnsweredWalk::watch(DirRestoreJob::Options& options)
{
    options.fileDone = [this](const FileOutcome& file) {
        if (file.result.ok())
            ++restored_;
        else if (IsDeclinedReplacement(file.result))
            ++kept_;
        else if (++failed_ == 1)
            firstFailure_ = failureOf(file.shownPath, file.result);
    };
    options.folderUnread = [this](const QString& folder, const JobResult& result) {
        // The same rule as for files: only the first unread folder is described.
        if (++unreadFolders_ == 1)
            firstUnreadFolder_ = failureOf(folder, result);
    };
}

QString AnsweredWalk::summary() const
{
    QStringList parts;
    if (restored_ > 0)
        parts << counted(restored_, QT_TRANSLATE_NOOP("Cli", "1 Datei wiederhergestellt"),
                         QT_TRANSLATE_NOOP("Cli", "%1 Dateien wiederhergestellt"));
    if (kept_ > 0)
        parts << counted(kept_, QT_TRANSLATE_NOOP("Cli", "1 vorhandene Datei laut Antwort belassen"),
                         QT_TRANSLATE_NOOP("Cli", "%1 vorhandene Dateien laut Antwort belassen"));
    if (failed_ > 0)
        parts << counted(failed_, QT_TRANSLATE_NOOP("Cli", "1 Datei nicht wiederhergestellt: %2"),
                         QT_TRANSLATE_NOOP("Cli", "%1 Dateien nicht wiederhergestellt, zuerst: %2"))
                     .arg(firstFailure_);
    if (unreadFolders_ > 0)
        parts << counted(unreadFolders_, QT_TRANSLATE_NOOP("Cli", "1 Ordner nicht gelesen: %2"),
                         QT_TRANSLATE_NOOP("Cli", "%1 Ordner nicht gelesen, zuerst: %2"))
                     .arg(firstUnreadFolder_);
    // Parts with a zero count are left out; with nothing counted, the line is empty.
    return parts.join(QStringLiteral("; "));
}

}  // namespace quorbin::cli
