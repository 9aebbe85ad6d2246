/*
 * Describes the commands of quorbin-restore as constexpr tables of CommandSpec, OptionSpec and
 * ArgumentSpec values and offers lookups over them. Options that appear in several commands are
 * built once and copied into each command's option array, so their name, letter and value kind
 * agree everywhere. Every CommandSpec refers by span to arrays at namespace scope, which last the
 * whole run, so the spans handed out by commandSpecs and findCommandSpec stay valid. The ftp spec
 * carries subcommands in place of arguments, and distinctOptions walks into them.
 */
#include "cli/commandspec.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quorbin::cli {
namespace {

using K = ValueKind;

// Option specs reused by many commands; the second value is a short letter, 0 for none, and only
// jobs has one.
constexpr OptionSpec kSet{"set", 0, K::SetFile};
constexpr OptionSpec kKeyFile{"key-file", 0, K::File};
constexpr OptionSpec kJobs{"jobs", 'j', K::Count};
constexpr OptionSpec kTo{"to", 0, K::Directory};
constexpr OptionSpec kRule{"rule", 0, K::Rule};
constexpr OptionSpec kBefore{"before", 0, K::Text};
constexpr OptionSpec kAsk{"ask", 0, K::None};
constexpr OptionSpec kDryRun{"dry-run", 0, K::None};
constexpr OptionSpec kAllVersions{"all-versions", 0, K::None};
constexpr OptionSpec kBackground{"background", 0, K::None};
constexpr OptionSpec kJson{"json", 0, K::None};

// CTAD gives each std::array one element type, taken from its initialisers, so inline OptionSpec
// values and the shared ones above combine freely.
constexpr std::array kDecodeOptions{OptionSpec{"dir", 0, K::None}, kJson};
// The trailing boolean marks the argument as optional; false makes it required.
constexpr std::array kDecodeArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "TEXT"), K::File, false}};

constexpr std::array kFileOptions{OptionSpec{"date", 0, K::Text}, kKeyFile, kSet};
// Arguments are matched by position, in the order listed.
constexpr std::array kFileArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "GESICHERT"), K::File, false},
                                    ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "ZIELDATEI"), K::File, false}};

constexpr std::array kSetOptions{OptionSpec{"show-secrets", 0, K::None}, kJson};
constexpr std::array kSetArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "SET-DATEI"), K::SetFile, false}};

constexpr std::array kVersionsOptions{kSet, kJson};
// Only the second argument is optional, so one or two arguments are accepted.
constexpr std::array kVersionsArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "GESICHERT"), K::File, false},
                                        ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, true}};

constexpr std::array kDirOptions{kTo, kRule, kBefore, kAsk, kSet, kKeyFile, kDryRun, kJobs, kJson};
constexpr std::array kStartArgument{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, false}};

constexpr std::array kVerifyOptions{kSet, kKeyFile, kAllVersions, kJobs, kJson};

constexpr std::array kFindOptions{kSet, OptionSpec{"versions", 0, K::None}, kJson};
constexpr std::array kFindArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "MUSTER"), K::Text, false},
                                    ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "STARTVERZ"), K::Directory, true}};

constexpr std::array kMountOptions{kSet, kKeyFile, kBackground};
// The optional argument precedes the required one here.
constexpr std::array kMountArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "SICHERUNG"), K::Directory, true},
                                     ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "EINHÄNGEPUNKT"), K::Directory, false}};

// ftp's own options, valid whatever subcommand follows; the TLS and dirservice switches come in
// pairs of separate flags without a value.
constexpr std::array kFtpOptions{kSet,
                                 OptionSpec{"no-tls", 0, K::None},
                                 OptionSpec{"require-tls", 0, K::None},
                                 OptionSpec{"dirservice", 0, K::None},
                                 OptionSpec{"no-dirservice", 0, K::None},
                                 OptionSpec{"trust-certificate", 0, K::Text}};
constexpr std::array kRemoteDirectory{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "FERNVERZ"), K::Text, false}};
constexpr std::array kLsArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "FERNVERZ"), K::Text, true}};
constexpr std::array kGetArguments{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "FERNDATEI"), K::Text, false},
                                   ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "LOKALE-DATEI"), K::File, false}};
// dir under ftp has no set or key-file of its own and adds force.
constexpr std::array kFtpDirOptions{kTo, kRule, kBefore, kAsk, kDryRun, kJobs, OptionSpec{"force", 0, K::None}, kJson};
// ls and get both use this list, which holds json alone.
constexpr std::array kFtpListOptions{kJson};
constexpr std::array kFtpVerifyOptions{kAllVersions, kJobs, kJson};
constexpr std::array kFtpMountOptions{kBackground, OptionSpec{"cache", 0, K::Text}};
constexpr std::array kMountPoint{ArgumentSpec{QT_TRANSLATE_NOOP("Cli", "EINHÄNGEPUNKT"), K::Directory, false}};

// The size must be given because the element type of brace-initialised aggregates cannot be
// deduced; the last {} leaves a subcommand without subcommands.
constexpr std::array<CommandSpec, 5> kFtpSubcommands{{
    {"ls", kFtpListOptions, kLsArguments, {}},
    {"get", kFtpListOptions, kGetArguments, {}},
    {"dir", kFtpDirOptions, kRemoteDirectory, {}},
    {"verify", kFtpVerifyOptions, kRemoteDirectory, {}},
    {"mount", kFtpMountOptions, kMountPoint, {}},
}};

// Table order is the order in which commands are listed; ftp has {} for arguments because its
// first argument picks a subcommand.
constexpr std::array<CommandSpec, 9> kCommands{{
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

// The values --rule accepts, in this order.
constexpr std::array kRuleNames{"original", "before", "newest"};

}  // namespace

// Returns a span over the static table that stays valid for the whole run.
std::span<const CommandSpec> commandSpecs() { return kCommands; }

// Walks the specs in order and returns the first whose name equals the view exactly and
// case-sensitively; an empty or unknown name yields nullptr. The same call over a command's
// subcommands finds a subcommand.
const CommandSpec* findCommandSpec(std::span<const CommandSpec> specs, QStringView name)
{
    for (const CommandSpec& spec : specs) {
        if (name == QLatin1StringView(spec.name))
            return &spec;
    }
    return nullptr;
}

// Compares long names only, so "j" will not match the jobs option.
bool takesOption(const CommandSpec& command, const char* name)
{
    return std::any_of(command.options.begin(), command.options.end(),
                       [name](const OptionSpec& o) { return qstrcmp(o.name, name) == 0; });
}

// Builds a list with one spec per long name, keeping the first one met: a command's options, then
// its subcommands', then the next command's. A later spec with a known name is skipped even where
// its letter or kind differ; for ftp, json comes from ls once though get, dir and verify list it
// as well.
std::vector<OptionSpec> distinctOptions(std::span<const CommandSpec> commands)
{
    std::vector<OptionSpec> options;
    const auto add = [&options](std::span<const OptionSpec> more) {
        for (const OptionSpec& option : more) {
            if (std::none_of(options.begin(), options.end(),
                             [&](const OptionSpec& o) { return qstrcmp(o.name, option.name) == 0; }))
                options.push_back(option);
        }
    };
    // Walks subcommands one level deep; their own subcommands are not visited.
    for (const CommandSpec& command : commands) {
        add(command.options);
        for (const CommandSpec& sub : command.subcommands)
            add(sub.options);
    }
    return options;
}

// The three rule names, static for the run.
std::span<const char* const> ruleNames() { return kRuleNames; }

}  // namespace quorbin::cli
