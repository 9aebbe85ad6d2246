/*
 * Helpers for the commands that list stored files. storeStartOf picks the directory to search from
 * an explicit argument or from a set's target folder. printVersionLines, warnWithoutFirstVersion
 * and versionObject print a file's versions as tab-separated lines or JSON objects, and warn when
 * the first version is missing.
 */
#include "cli/storedfilelines.h"

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "engine/storepath.h"
#include "platform/datetime.h"
#include "platform/files.h"

#include <QCoreApplication>

namespace quorbin::cli {

std::optional<QString> storeStartOf(const QString& startArgument, const std::optional<QString>& setFile,
                                    QString& error)
{
    if (!startArgument.isEmpty()) {
        const QString start = directoryOfArgument(startArgument);
        // An explicit start that is not a directory ends the command right here, whereas a set
        // target that is missing only fills `error`.
        requireDirectory(start);
        return start;
    }
    // Reached only with an empty start argument, and *setFile is read without a check, so the
    // caller must supply a set file in that case.
    const std::optional<BackupSet> set = readSetArgument(*setFile, error);
    if (!set)
        return {};
    const QString target = directoryOfArgument(set->Ziel);
    if (!platform::directoryExists(target)) {
        error = QCoreApplication::translate("Cli", "Ziel des Sets nicht gefunden: %1 (%2)")
                    .arg(target, platform::hostPathOf(target));
        return {};
    }
    return target;
}

QString storedBasePath(const StoredFileVersions& file)
{
    const QString anyVersion = file.versions.isEmpty() ? file.unreadableVersion : file.versions.first().path;
    // Any version's path serves, or the unreadable one when no version was read. A plain file's
    // path has no suffix; any other path loses its last kVersionSuffixLength characters.
    return file.plain ? anyVersion : anyVersion.chopped(kVersionSuffixLength);
}

void printVersionLines(const StoredFileVersions& file)
{
    for (const VersionCandidate& c : file.versions) {
        if (JsonRun* json = JsonRun::current()) {
            json->print(versionObject(c));
            json->count(QStringLiteral("versions"));
        } else {
            printLine(platform::userDateTimeText(c.time) + u'\t' + terminalSafe(c.path));
        }
    }
    if (!file.hasFirstVersion())
        warnWithoutFirstVersion(storedBasePath(file));
}

void warnWithoutFirstVersion(const QString& basePath)
{
    const QString warning =
        QCoreApplication::translate("Cli", "die erste Version fehlt; dir stellt diese Datei nicht wieder her: %1");
    // With --json the raw path goes into the warning text; terminalSafe applies only to terminal
    // output.
    warnOf(warning.arg(jsonWanted() ? basePath : terminalSafe(basePath)), basePath);
}

QJsonObject versionObject(const VersionCandidate& version)
{
    QJsonObject object = storedFileObject(QStringLiteral("version"), version.path);
    object.insert(QStringLiteral("time"), isoTime(version.time));
    if (version.dayOnly)
        object.insert(QStringLiteral("day_only"), true);
    // A negative size means unknown and is written as null.
    object.insert(QStringLiteral("stored_size"), version.size >= 0 ? QJsonValue(version.size) : QJsonValue::Null);
    return object;
}

}  // namespace quorbin::cli
