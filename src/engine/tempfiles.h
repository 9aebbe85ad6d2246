#pragma once
// Temporary names and the desktop's "open" for the restore commands.
#include <QString>

#include <chrono>

namespace quorbin {

// The user's temporary directory, ending in "\". When there is none usable, tells the user
// "Kann Pfad zu den temporären Dateien nicht finden" and answers "c:\".
QString TempDirectory();

// A new, empty work file "~tm….tmp" in the temporary directory. Throws IoError when none
// can be made.
QString NewWorkFileName();

// The temporary open file of a user file name: "§tmp" + its extension.
QString TempOpenFileName(const QString& userFileName);

// Asks the desktop to open the file; false when it could not (no application for its type).
// The other arguments are kept for the callers' sake; the desktop decides the window.
bool ShellOpenFile(const QString& file, const QString& parameters, const QString& directory, int showCommand);

// What to tell when the desktop could not open the file: that, and the file's host path, where
// the user can open it by hand.
QString ShellOpenRefusal(const QString& file);

// Remembers a temporary open file that this process wrote, for RemoveTempOpenFiles.
void TrackTempOpenFile(const QString& file);

// For the program's end: removes the tracked temporary open files that no other process holds
// open, so that a large one does not stay behind. One that was handed to the desktop and that
// no application opened yet is given until `patience` after the hand-over for that; one still
// unopened then stays, since its application may still come for it.
void RemoveTempOpenFiles(std::chrono::milliseconds patience);

}  // namespace quorbin
