#pragma once
// The commands of quorbin-restore with their options and arguments: one list that the parser
// and the shell completions are made from, so that neither can miss an option.
#include <QStringView>
#include <span>
#include <vector>

namespace quorbin::cli {

// What a value or an argument is, for the completion of a shell.
enum class ValueKind {
    None,       // an option without a value
    File,
    Directory,
    SetFile,    // a backup set (*.set)
    Rule,       // original, before or newest
    Count,      // a number of workers
    Text,       // anything else: a date, a pattern, a path on the server
};

struct OptionEntry {
    const char* name;  // without the dashes: "jobs" for --jobs
    char shortName;    // 'j' for -j; 0 for none
    ValueKind value;
};

struct ArgumentEntry {
    const char* name;  // as the help shows it, marked for translation
    ValueKind kind;
    bool optional;
};

struct CommandEntry {
    const char* name;
    std::span<const OptionEntry> options;
    std::span<const ArgumentEntry> arguments;
    // ftp's ls, get, dir, …: the first argument names one; its options and arguments follow,
    // and the command's own options hold for each of them.
    std::span<const CommandEntry> subcommands;
};

std::span<const CommandEntry> commandList();
const CommandEntry* findCommand(std::span<const CommandEntry> entries, QStringView name);

// Whether the command itself (not its subcommands) takes the option.
bool takesOption(const CommandEntry& command, const char* name);

// Each option that the commands or their subcommands take, once.
std::vector<OptionEntry> distinctOptions(std::span<const CommandEntry> commands);

// The rule names that --rule takes.
std::span<const char* const> ruleNames();

}  // namespace quorbin::cli
