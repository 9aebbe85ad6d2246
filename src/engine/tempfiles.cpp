/*
 * Names temporary files for the restore commands: the user's temp directory, which falls back to
 * "c:\" after a message; a new "~tm" work file, which throws IoError when it cannot be made; and
 * an open-file name.
 */
#include "engine/tempfiles.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/tempfiles.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QCoreApplication>

namespace quorbin {

QString TempDirectory()
{
    if (const auto dir = platform::userTempDirectory())
        return *dir;
    ui().showMessage(QCoreApplication::translate("Engine", "Kann Pfad zu den temporären Dateien nicht finden"),
                     QString());
    return QStringLiteral("c:\\");
}

QString NewWorkFileName()
{
    if (const auto path = platform::createTempFile(QStringLiteral("~tm")))
        return *path;
    throw IoError(QCoreApplication::translate("Engine", "Kann keine temporäre Arbeitsdatei anlegen"));
}

QString TempOpenFileName(const QString& userFileName)
{
    // One name serves each extension, so two files of the same type share it.
    return TempDirectory() + QStringLiteral("§tmp") + platform::extensionPart(userFileName);
}

}  // namespace quorbin
