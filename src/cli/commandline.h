#pragma once
// A command's arguments parsed by its entry in the command list: "--name value",
// "--name=value", "-j N", "-jN", "--" before arguments that look like options.
#include "cli/commandlist.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorbin::cli {

class CommandLine {
public:
    bool has(const char* option) const { return values_.contains(QLatin1StringView(option)); }
    // The last value given for the option; nothing when it was not given.
    std::optional<QString> value(const char* option) const;

    bool helpAsked = false;
    QString subcommand;     // ftp's ls, get, …; empty for other commands
    QStringList arguments;  // the arguments that are no options, after the subcommand

private:
    friend CommandLine parseCommandLine(const CommandEntry&, const QStringList&);
    QMap<QString, QString> values_;  // by the option's long name; "" for an option without a value
};

// Throws a UsageError whose text names the argument that cannot be used (an unknown option, a
// missing value, an argument too many or too few, an option of another subcommand) in one
// line. With -h or --help among the options, only that is asked.
CommandLine parseCommandLine(const CommandEntry& command, const QStringList& arguments);

// "Try 'quorbin-restore COMMAND --help'." in the user's language; the program's own help
// without a command.
QString helpHint(const QString& command = {});

// --jobs (or -j) from 1 to `most`; 0 when absent. Throws a UsageError for any other value.
int jobsOption(const CommandLine& line, int most);

}  // namespace quorbin::cli
