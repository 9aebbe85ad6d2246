#include "app/desktopuser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace quorbin::app {

void DesktopUser::openWithDesktop(const QString& hostPath) { tryOpenWithDesktop(hostPath); }

bool DesktopUser::tryOpenWithDesktop(const QString& hostPath)
{
    // Qt finds no launcher outside a known desktop; xdg-open may still be there.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(hostPath)) ||
           QProcess::startDetached(QStringLiteral("xdg-open"), {hostPath});
}

}  // namespace quorbin::app
