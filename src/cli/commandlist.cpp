/*
 * Holds every command of quorbin-restore, with the options it takes and the arguments it wants, as
 * constexpr tables, and answers lookups on them. Options used by several commands are defined once
 * and reused in many option arrays, so a name, short letter and value kind read the same wherever
 * the option appears. The spans inside each CommandEntry point into these namespace-scope arrays,
 * which live as long as the program, so spans from commandList and findCommand never dangle. The
 * ftp entry has no arguments of its own and reaches its subcommands' tables through its
 * subcommands span.
 */
#include "cli/commandlist.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quorbin::cli {
namespace {

using K = ValueKind;

// Options shared across commands; a short letter of 0 means the option is only written long, and
// of these only jobs has one, 'j'.
constexpr OptionEntry kSet{"set", 0, K::SetFile};
constexpr OptionEntry kKeyFile{"key-file", 0, K::File};
constexpr OptionEntry kJobs{"jobs", 'j', K::Count};
constexpr OptionEntry kTo{"to", 0, K::Directory};
constexpr OptionEntry kRule{"rule", 0, K::Rule};
constexpr OptionEntry kBefore{"before", 0, K::Text};
constexpr OptionEntry kAsk{"ask", 0, K::None};
constexpr OptionEntry kDryRun{"dry-run", 0, K::None};
constexpr OptionEntry kAllVersions{"all-versions", 0, K::None};
constexpr OptionEntry kBackground{"background", 0, K::None};
constexpr OptionEntry kJson{"json", 0, K::None};

// std::array deduces its element type from the initialisers, so a shared entry and an inline
// OptionEntry can sit in one array only because both are OptionEntry.
constexpr std::array kDecodeOptions{OptionEntry{"dir", 0, K::None}, kJson};
// The last field is the optional flag; false means the argument has to be given.
constexpr std::array kDecodeArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "TEXT"), K::File, false}};

constexpr std::array kFileOptions{OptionEntry{"date", 0, K::Text}, kKeyFile, kSet};
// Arguments are positional: their order here is their order on the command line and in the help.
constexpr std::array kFileArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "GESICHERT"), K::File, false},
                                    ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "ZIELDATEI"), K::File, false}};

constexpr std::array kSetOptions{OptionEntry{"show-secrets", 0, K::None}, kJson};
constexpr std::array kSetArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "SET-DATEI"), K::SetFile, false}};

constexpr std::array kVersionsOptions{kSet, kJson};
// The second argument is marked optional, so versions takes one or two arguments.
constexpr std::array kVersionsArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "GESICHERT"), K::File, false},
                                        ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, true}};

constexpr std::array kDirOptions{kTo, kRule, kBefore, kAsk, kSet, kKeyFile, kDryRun, kJobs, kJson};
constexpr std::array kStartArgument{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, false}};

constexpr std::array kVerifyOptions{kSet, kKeyFile, kAllVersions, kJobs, kJson};

constexpr std::array kFindOptions{kSet, OptionEntry{"versions", 0, K::None}, kJson};
constexpr std::array kFindArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "MUSTER"), K::Text, false},
                                    ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, true}};

constexpr std::array kMountOptions{kSet, kKeyFile, kBackground};
// Here the optional argument comes first and the required mount point second.
constexpr std::array kMountArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "SICHERUNG"), K::Directory, true},
                                     ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "EINHÄNGEPUNKT"), K::Directory, false}};

// ftp's own options, which the header says hold for each of its subcommands; no-tls, require-tls,
// dirservice and no-dirservice are separate switches without a value.
constexpr std::array kFtpOptions{kSet,
                                 OptionEntry{"no-tls", 0, K::None},
                                 OptionEntry{"require-tls", 0, K::None},
                                 OptionEntry{"dirservice", 0, K::None},
                                 OptionEntry{"no-dirservice", 0, K::None},
                                 OptionEntry{"trust-certificate", 0, K::Text}};
constexpr std::array kRemoteDirectory{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "FERNVERZ"), K::Text, false}};
constexpr std::array kLsArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "FERNVERZ"), K::Text, true}};
constexpr std::array kGetArguments{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "FERNDATEI"), K::Text, false},
                                   ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "LOKALE-DATEI"), K::File, false}};
// ftp's dir takes neither set nor key-file here, since set is already among ftp's own options; it
// adds force.
constexpr std::array kFtpDirOptions{kTo, kRule, kBefore, kAsk, kDryRun, kJobs, OptionEntry{"force", 0, K::None}, kJson};
// Shared by ls and get, which take only json.
constexpr std::array kFtpListOptions{kJson};
constexpr std::array kFtpVerifyOptions{kAllVersions, kJobs, kJson};
constexpr std::array kFtpMountOptions{kBackground, OptionEntry{"cache", 0, K::Text}};
constexpr std::array kMountPoint{ArgumentEntry{QT_TRANSLATE_NOOP("Cli", "EINHÄNGEPUNKT"), K::Directory, false}};

// The size is written out because brace-initialised aggregates give CTAD no type to deduce; the
// trailing {} means a subcommand has no subcommands of its own.
constexpr std::array<CommandEntry, 5> kFtpSubcommands{{
    {"ls", kFtpListOptions, kLsArguments, {}},
    {"get", kFtpListOptions, kGetArguments, {}},
    {"dir", kFtpDirOptions, kRemoteDirectory, {}},
    {"verify", kFtpVerifyOptions, kRemoteDirectory, {}},
    {"mount", kFtpMountOptions, kMountPoint, {}},
}};

// The completion scripts list the commands in this order; ftp passes {} for arguments, since its
// first argument names a subcommand instead.
constexpr std::array<CommandEntry, 9> kCommands{{
    {"decode", kDecodeOptions, kDecodeArguments, {}},
    {"file", kFileOptions, kFileArguments, {}},
    {"set", kSetOptions, kSetArguments, {}},
    {"versions", kVersionsOptions, kVersionsArguments, {}},
    {"dir", kDirOptions, kStartArgument, {}},
    {"ftp", kFtpOptions, {}, kFtpSubcommands},
    {"verify", kVerifyOptions, kStartArgument, {}},
    {"find", kFindOptions, kFindArguments, {}},
    {"mount", kMountOptions, kMountArguments, {}},
}};

// The words --rule accepts, handed out in this order.
constexpr std::array kRuleNames{"original", "before", "newest"};

}  // namespace

// A span over the static table, valid for the whole program run.
std::span<const CommandEntry> commandList() { return kCommands; }

// Linear search comparing the name exactly and case-sensitively with each Latin-1 entry name; the
// first match wins, and an empty or unknown name gives nullptr. Passing a command's subcommands
// span looks up a subcommand the same way.
const CommandEntry* findCommand(std::span<const CommandEntry> entries, QStringView name)
{
    for (const CommandEntry& entry : entries) {
        if (name == QLatin1StringView(entry.name))
            return &entry;
    }
    return nullptr;
}

// Matches the long name only: "jobs" is found, "j" is not.
bool takesOption(const CommandEntry& command, const char* name)
{
    return std::any_of(command.options.begin(), command.options.end(),
                       [name](const OptionEntry& o) { return qstrcmp(o.name, name) == 0; });
}

// Gathers options by long name in first-seen order, a command's own options before those of its
// subcommands; a later entry with a name already seen is dropped even if its letter or kind
// differ. For ftp this gives set, no-tls, require-tls, dirservice, no-dirservice,
// trust-certificate, then json from ls, to, rule, before, ask, dry-run, jobs and force from dir,
// all-versions from verify, background and cache from mount.
std::vector<OptionEntry> distinctOptions(std::span<const CommandEntry> commands)
{
    std::vector<OptionEntry> options;
    const auto add = [&options](std::span<const OptionEntry> more) {
        for (const OptionEntry& option : more) {
            if (std::none_of(options.begin(), options.end(),
                             [&](const OptionEntry& o) { return qstrcmp(o.name, option.name) == 0; }))
                options.push_back(option);
        }
    };
    // Only one level of subcommands is walked; a subcommand's own subcommands are not visited.
    for (const CommandEntry& command : commands) {
        add(command.options);
        for (const CommandEntry& sub : command.subcommands)
            add(sub.options);
    }
    return options;
}

// The three rule names, in static storage.
std::span<const char* const> ruleNames() { return kRuleNames; }

}  // namespace quorbin::cli
