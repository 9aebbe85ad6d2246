#pragma once
// The program's entry: the launch argument decides between the double-click window and the
// main window.
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QWidget;

namespace quorbin::app {

enum class LaunchMode { DoubleClick, Normal };

// ".nxz", ".NXZ", ".nx0" and ".NX0", with case significance.
bool isStoredFileExtension(const QString& extension);

LaunchMode launchModeOf(const QString& argument);

QString applicationTitle(LaunchMode mode);

// The first argument after the program name, or empty. A host path (from a file manager)
// becomes the Windows text of the same file; a Windows text stays as it is.
QString launchArgument(const QStringList& arguments);

// Sets the application title and creates the window of the argument's mode; the double-click
// mode sounds its one start-up beep. The caller shows the window and runs the message loop.
std::unique_ptr<QWidget> startWindow(const QString& argument);

// How long the application of a file handed to the desktop may take to open it, at most.
inline constexpr std::chrono::seconds kOpenPatience{15};

// After the window has gone: the temporary open files the program wrote go too, unless another
// process holds one open, or its application has not opened it yet (waiting up to
// kOpenPatience after the hand-over for that).
void cleanUpAtTheEnd();

}  // namespace quorbin::app
