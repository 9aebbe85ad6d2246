/*
 * Chooses the program's window from its launch argument. A path ending in one of the four
 * stored-file extensions opens TExplF in double-click mode; anything else opens Tquorbin in normal
 * mode. Each mode has its own message caption, set before its window is built. cleanUpAtTheEnd
 * passes kOpenPatience to RemoveTempOpenFiles.
 */
#include "app/launch.h"

#include "app/errorreport.h"
#include "app/explf.h"
#include "app/pathtext.h"
#include "app/tquorbin.h"
#include "engine/tempfiles.h"
#include "platform/files.h"
#include "platform/userinterface.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quorbin::app {

bool isStoredFileExtension(const QString& extension)
{
    return extension == u".nxz" || extension == u".NXZ" || extension == u".nx0" || extension == u".NX0";
}

LaunchMode launchModeOf(const QString& argument)
{
    return isStoredFileExtension(platform::extensionPart(argument)) ? LaunchMode::DoubleClick : LaunchMode::Normal;
}

QString applicationTitle(LaunchMode mode)
{
    return mode == LaunchMode::DoubleClick ? QCoreApplication::translate("App", "Datenrücksicherung")
                                           : QCoreApplication::translate("App", "quorbin Datenrücksicherung");
}

QString launchArgument(const QStringList& arguments)
{
    // value(1) gives an empty string when nothing follows the program name.
    return windowsTextOf(arguments.value(1));
}

std::unique_ptr<QWidget> startWindow(const QString& argument)
{
    const LaunchMode mode = launchModeOf(argument);
    setMessageCaption(applicationTitle(mode));
    if (mode == LaunchMode::Normal)
        return std::make_unique<Tquorbin>(argument);
    auto window = std::make_unique<TExplF>(argument);
    ui().beep();
    return window;
}

void cleanUpAtTheEnd() { RemoveTempOpenFiles(kOpenPatience); }

}  // namespace quorbin::app
