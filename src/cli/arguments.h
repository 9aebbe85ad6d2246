#pragma once
// What the commands of quorbin-restore share: paths, keys and exit codes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace quorbin::cli {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// A command that cannot go on; main prints the text and exits with the status.
class CommandError : public std::runtime_error {
public:
    CommandError(const QString& message, Exit exitStatus)
        : std::runtime_error(message.toStdString()), text(message), status(exitStatus)
    {
    }
    QString text;
    Exit status;
};

// A command-line argument that cannot be used: kUsage.
class UsageError : public CommandError {
public:
    explicit UsageError(const QString& message) : CommandError(message, kUsage) {}
};

// "X:..." and "\\..." are Windows paths (through the drive map); anything else is a host path.
// Throws UsageError for a host path that no drive holds.
QString windowsPathOfArgument(const QString& argument);

// The same for a directory, without trailing separators.
QString directoryOfArgument(const QString& argument);
// Why a path is no store path: it has no drive or server level ("C$", "$$").
QString notAStorePath(const QString& path);

// Throws a CommandError with kFailed, naming the directory here too, when it does not exist:
// what the command was to read is missing, as a missing stored file is.
void requireDirectory(const QString& directory);
// The key: --key-file FILE (UTF-8, one trailing newline dropped), else $QUORBIN_KEY, else none.
std::optional<QString> readKey(const std::optional<QString>& keyFile, QString& error);

// A date and time as the options take it: "DD.MM.YYYY HH:MM", "YYYY-MM-DD HH:MM", or the
// user's own form as the log lines show it. Nothing for any other text.
std::optional<QDateTime> dateFromArgument(const QString& text);

// A command's help (marked for translation where it is defined) in the user's language.
QString helpText(const char* help);

// A line on standard output. When it has no reader any more, the run stops (stopForClosedOutput).
void printLine(const QString& text);
void printError(const QString& text);

// A line that carries names from the store or the server: control characters are shown
// escaped (\r, \x1b, …), so a name cannot hide or rewrite what the terminal shows.
void printRecord(const QString& line);
// Control characters escaped; line breaks too unless they are kept.
QString terminalSafe(const QString& text, bool keepLineBreaks = false);

}  // namespace quorbin::cli
