/*
 * Generates completion scripts for bash, zsh and fish from the command table in commandlist, so
 * the scripts offer the commands, options and argument kinds that table lists. caseParts turns the
 * table into three blocks of shell case branches: one chosen by the option before the cursor, one
 * by the command, one by a subcommand. A CaseSyntax spells those branches in bash or zsh form, and
 * each script template takes the blocks through QString::arg. fishCompletion instead writes one
 * complete line per option or argument, each guarded by a condition function the script defines.
 * kActions maps each value kind to what every shell runs to complete it.
 */
#include "cli/completions/completionscripts.h"

#include "cli/commandlist.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace quorbin::cli {
namespace {

// The words offered for a Count value such as --jobs, put into that kind's action wherever it has
// %1.
const char* const kJobCounts = "1 2 4 8 16 32";

// The rule names joined by spaces, "original before newest", for the Rule action.
QString ruleWords()
{
    QStringList words;
    for (const char* rule : ruleNames())
        words += QString::fromLatin1(rule);
    return words.join(u' ');
}

// e.g. "--jobs" for the jobs entry.
QString longName(const OptionEntry& option) { return QStringLiteral("--") + QString::fromLatin1(option.name); }

// "--jobs -j": every way to write the option.
QStringList spellings(const OptionEntry& option)
{
    QStringList names{longName(option)};
    // An option whose shortName is 0 gets only the long spelling.
    if (option.shortName != 0)
        names += QStringLiteral("-") + QChar(QLatin1Char(option.shortName));
    return names;
}

// All spellings of all the options, joined by spaces: jobs and json give "--jobs -j --json".
QString optionWords(std::span<const OptionEntry> options)
{
    QStringList words;
    for (const OptionEntry& option : options)
        words += spellings(option);
    return words.join(u' ');
}

// Lets a vector from distinctOptions be passed where a span is expected.
QString optionWords(const std::vector<OptionEntry>& options) { return optionWords(std::span(options)); }

// Command names joined by spaces in table order, e.g. "decode file set versions dir ftp verify
// find mount" for commandList().
QString names(std::span<const CommandEntry> commands)
{
    QStringList words;
    for (const CommandEntry& command : commands)
        words += QString::fromLatin1(command.name);
    return words.join(u' ');
}

// The options whose value is of this kind, as the shell's case patterns: "--to | --x".
QString valueOptions(ValueKind kind, QLatin1String separator)
{
    QStringList words;
    // Scans every command's and subcommand's options, once per name, so a shared option makes one
    // pattern; Count with " | " gives "--jobs | -j", Text gathers before, date, trust-certificate
    // and cache. An empty result makes caseParts leave out the branch for that kind.
    for (const OptionEntry& option : distinctOptions(commandList())) {
        if (option.value == kind)
            words += spellings(option);
    }
    return words.join(separator);
}

// What a command's arguments complete to: files where any is a file, else backup sets, else
// folders; nothing for words and paths on the server.
ValueKind argumentKind(const CommandEntry& command)
{
    // File is tried before SetFile and SetFile before Directory: versions, with a file and a
    // folder, completes files; find, with a Text and a Directory argument, completes folders;
    // ftp's get completes files because of its local file.
    for (const ValueKind kind : {ValueKind::File, ValueKind::SetFile, ValueKind::Directory}) {
        if (std::any_of(command.arguments.begin(), command.arguments.end(),
                        [kind](const ArgumentEntry& a) { return a.kind == kind; }))
            return kind;
    }
    // For Text, bash and zsh run ":", which does nothing, and argumentLine writes no fish line at
    // all; ftp itself and its ls end here.
    return ValueKind::Text;
}

// What each shell does for a value or an argument of a kind; %1 stands for the words offered.
struct Action {
    // action() uses the first row of a kind, so each kind appears once; None has no row.
    ValueKind kind;
    const char* bash;
    const char* zsh;
    const char* fish;
};
// bash and zsh cells are commands placed inside a case branch; fish cells are flags appended to a
// complete line. Only Rule and Count hold %1. __quorbin_restore_sets and __quorbin_restore_value
// are functions the fish script below defines.
const Action kActions[] = {
    {ValueKind::Rule, "COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))", "compadd -- %1", "-x -a '%1'"},
    {ValueKind::SetFile, "_filedir set", "_files -g '*.set'", "-x -a '(__quorbin_restore_sets)'"},
    {ValueKind::File, "_filedir", "_files", "-r -F"},
    {ValueKind::Directory, "_filedir -d", "_files -/", "-x -a '(__fish_complete_directories (__quorbin_restore_value))'"},
    {ValueKind::Count, "COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))", "compadd -- %1", "-x -a '%1'"},
    {ValueKind::Text, ":", ":", "-x"},
};

// The shell column is chosen by a pointer to member, e.g. &Action::zsh. %1 is filled with the rule
// names for Rule and with kJobCounts for the only other kind that holds it, Count. A kind without
// a row, None, gives an empty string, which fishCompletion takes as "add no action".
QString action(ValueKind kind, const char* Action::*shell)
{
    for (const Action& a : kActions) {
        if (a.kind != kind)
            continue;
        QString text = QString::fromLatin1(a.*shell);
        // arg is called only when there is a placeholder to fill.
        if (!text.contains(QStringLiteral("%1")))
            return text;
        return text.arg(kind == ValueKind::Rule ? ruleWords() : QString::fromLatin1(kJobCounts));
    }
    return {};  // an option without a value
}

QString fishAction(ValueKind kind) { return action(kind, &Action::fish); }

// How bash's and zsh's scripts write their case branches.
struct CaseSyntax {
    const char* Action::*action;
    const char* valueBranch;       // %1: the options, %2: the action
    const char* separator;         // between the options of a branch
    const char* commandBranch;     // %1: the command, %2: its options, %3: its arguments' action
    const char* subcommandList;    // %1: the subcommands, %2: their options
    const char* subcommandBranch;  // as commandBranch
};

// The three blocks in the order the bash and zsh templates take them, as %2, %3 and %4.
struct CaseParts {
    QString values;       // by the option before the cursor
    QString commands;     // by the command
    QString subcommands;  // by ftp's subcommand
};

// For each kAction kind that some option has, one value branch, e.g. for bash's Count "--jobs |
// -j)" running compgen over kJobCounts, then return. For each command, one branch that sets
// options and the arguments action, e.g. bash's ftp) options="--set --no-tls …" arguments=":"
// subcommands="ls get dir verify mount" suboptions="--json --to …" ;;.
CaseParts caseParts(const CaseSyntax& syntax)
{
    CaseParts parts;
    for (const Action& a : kActions) {
        if (const QString options = valueOptions(a.kind, QLatin1String(syntax.separator)); !options.isEmpty())
            parts.values += QLatin1String(syntax.valueBranch).arg(options, action(a.kind, syntax.action));
    }
    for (const CommandEntry& command : commandList()) {
        parts.commands += QLatin1String(syntax.commandBranch)
                              .arg(QLatin1String(command.name), optionWords(command.options),
                                   action(argumentKind(command), syntax.action));
        // Appended before the terminator so that the same case arm also sets the subcommand
        // variables.
        if (!command.subcommands.empty())
            parts.commands += QLatin1String(syntax.subcommandList)
                                  .arg(names(command.subcommands), optionWords(distinctOptions(command.subcommands)));
        // Closes the command's branch, whether or not a subcommand list was added.
        parts.commands += QStringLiteral(" ;;\n");
        // Subcommand branches of every command go into one block, e.g. bash's "ls) options+="
        // --json" arguments=":" ;;" and get's arguments="_filedir".
        for (const CommandEntry& sub : command.subcommands)
            parts.subcommands += QLatin1String(syntax.subcommandBranch)
                                     .arg(QLatin1String(sub.name), optionWords(sub.options),
                                          action(argumentKind(sub), syntax.action));
    }
    return parts;
}

}  // namespace

// The word after the program completes to command names, help, -h, --help, -V or --version. Unless
// "--" came earlier, the option before the cursor picks its value branch; _init_completion -s
// splits "--name=value" so $prev holds the name, and $split ends there. The command's arm then
// sets options and arguments, narrowed by a subcommand if one was given. A word starting with "-"
// gets the options; anything else evals the arguments string.
QString bashCompletion()
{
    const auto [values, commands, subcommands] = caseParts({&Action::bash,
                                                            "            %1)\n                %2\n                return ;;\n",
                                                            " | ",
                                                            "        %1) options=\"%2\" arguments=\"%3\"",
                                                            " subcommands=\"%1\" suboptions=\"%2\"",
                                                            "        %1) options+=\" %2\" arguments=\"%3\" ;;\n"});
    // The multi-argument arg fills %1 to %4 in one pass, so text already put in is not scanned
    // again.
    return QStringLiteral(
               "# bash completion for quorbin-restore, written by the build from the program's list of\n"
               "# commands and options\n"
               "_quorbin_restore()\n"
               "{\n"
               "    local cur prev words cword split\n"
               "    _init_completion -s || return\n"
               "\n"
               "    if [[ $cword -eq 1 ]]; then\n"
               "        COMPREPLY=($(compgen -W \"%1 help -h --help -V --version\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "\n"
               "    # After \"--\" every word is an argument.\n"
               "    local options arguments subcommands= suboptions= subcommand= word ended=\n"
               "    for word in \"${words[@]:2:cword-2}\"; do\n"
               "        [[ $word == -- ]] && ended=1\n"
               "    done\n"
               "    if [[ -z $ended ]]; then\n"
               "        case $prev in\n"
               "%2"
               "        esac\n"
               "        $split && return\n"
               "    fi\n"
               "\n"
               "    case ${words[1]} in\n"
               "        help)\n"
               "            [[ $cword -eq 2 ]] && COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))\n"
               "            return ;;\n"
               "%3"
               "        *) return ;;\n"
               "    esac\n"
               "    if [[ -n $subcommands ]]; then\n"
               "        for word in \"${words[@]:2:cword-2}\"; do\n"
               "            [[ \" $subcommands \" == *\" $word \"* ]] && subcommand=$word && break\n"
               "        done\n"
               "        if [[ -z $subcommand && $cur != -* ]]; then\n"
               "            COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
               "            return\n"
               "        fi\n"
               "        # Before the subcommand its options are taken too.\n"
               "        [[ -z $subcommand ]] && options+=\" $suboptions\"\n"
               "        case $subcommand in\n"
               "%4"
               "        esac\n"
               "    fi\n"
               "    if [[ -z $ended && $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"$options -h --help\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "    eval \"$arguments\"\n"
               "}\n"
               "complete -F _quorbin_restore quorbin-restore\n")
        .arg(names(commandList()), values, commands, subcommands);
}

// Value branches form _quorbin-restore-value, which returns 1 when the word is no value option, so
// completion goes on to the command. ended is the index of the last "--" and counts only before
// the cursor. A "--name=value" prefix is cut at "=" with compset so only the value completes. The
// last lines complete directly when the file is autoloaded and otherwise register the function
// with compdef.
QString zshCompletion()
{
    const auto [values, commands, subcommands] = caseParts({&Action::zsh,
                                                            "    %1) %2 ;;\n",
                                                            "|",
                                                            "    %1) options=(%2) arguments=\"%3\"",
                                                            " subcommands=(%1) suboptions=(%2)",
                                                            "      %1) options+=(%2) arguments=\"%3\" ;;\n"});
    return QStringLiteral(
               "#compdef quorbin-restore\n"
               "# zsh completion for quorbin-restore, written by the build from the program's list of\n"
               "# commands and options\n"
               "\n"
               "# Completes the value of the option $1; false when it takes none.\n"
               "_quorbin-restore-value() {\n"
               "  case $1 in\n"
               "%2"
               "    *) return 1 ;;\n"
               "  esac\n"
               "  return 0\n"
               "}\n"
               "\n"
               "_quorbin-restore() {\n"
               "  if (( CURRENT == 2 )); then\n"
               "    compadd -- %1 help -h --help -V --version\n"
               "    return\n"
               "  fi\n"
               "  if [[ ${words[2]} == help ]]; then\n"
               "    (( CURRENT == 3 )) && compadd -- %1\n"
               "    return\n"
               "  fi\n"
               "  # After \"--\" every word is an argument.\n"
               "  integer ended=${words[(I)--]}\n"
               "  (( ended >= CURRENT )) && ended=0\n"
               "  if (( ended == 0 )) && [[ $PREFIX == --*=* ]]; then\n"
               "    local option=${PREFIX%%=*}\n"
               "    compset -P '*='\n"
               "    _quorbin-restore-value $option\n"
               "    return\n"
               "  fi\n"
               "  (( ended == 0 )) && _quorbin-restore-value ${words[CURRENT-1]} && return\n"
               "\n"
               "  local -a options subcommands suboptions\n"
               "  local arguments subcommand word\n"
               "  case ${words[2]} in\n"
               "%3"
               "    *) return 1 ;;\n"
               "  esac\n"
               "  if (( ${#subcommands} )); then\n"
               "    for word in ${words[3,CURRENT-1]}; do\n"
               "      (( ${subcommands[(Ie)$word]} )) && subcommand=$word && break\n"
               "    done\n"
               "    if [[ -z $subcommand && $PREFIX != -* ]]; then\n"
               "      compadd -- $subcommands\n"
               "      return\n"
               "    fi\n"
               "    # Before the subcommand its options are taken too.\n"
               "    [[ -z $subcommand ]] && options+=($suboptions)\n"
               "    case $subcommand in\n"
               "%4"
               "    esac\n"
               "  fi\n"
               "  if (( ended == 0 )) && [[ $PREFIX == -* ]]; then\n"
               "    compadd -- $options -h --help\n"
               "    return\n"
               "  fi\n"
               "  eval $arguments\n"
               "}\n"
               "\n"
               "if [[ $zsh_eval_context[-1] == loadautofunc ]]; then\n"
               "  _quorbin-restore \"$@\"\n"
               "else\n"
               "  compdef _quorbin-restore quorbin-restore\n"
               "fi\n")
        .arg(names(commandList()), values, commands, subcommands);
}

// Conditions call fish functions the template defines, and subcommandLists sets two globals for
// each command with subcommands. For ftp: __quorbin_restore_ftp_subcommands holds "ls get dir
// verify mount", and __quorbin_restore_ftp_valued holds "--set --trust-certificate --to --rule
// --before --jobs -j --cache". __quorbin_restore_subcommand skips the word after a valued option,
// so in "ftp --to ls" the word ls is taken as a value, not a subcommand.
QString fishCompletion()
{
    const QString complete = QStringLiteral("complete -c quorbin-restore");
    QString lines;
    // One line per option, e.g. complete -c quorbin-restore -n '__quorbin_restore_using dir' -l
    // jobs -s j -x -a '1 2 4 8 16 32'.
    const auto optionLines = [&](std::span<const OptionEntry> options, const QString& condition) {
        for (const OptionEntry& option : options) {
            lines += QStringLiteral("%1 -n '%2' -l %3").arg(complete, condition, QLatin1String(option.name));
            if (option.shortName != 0)
                lines += QStringLiteral(" -s ") + QChar(QLatin1Char(option.shortName));
            if (const QString action = fishAction(option.value); !action.isEmpty())
                lines += u' ' + action;
            lines += u'\n';
        }
    };
    // No line for Text, so the template's global -f stays in force and no files are offered.
    const auto argumentLine = [&](const CommandEntry& command, const QString& condition) {
        const ValueKind kind = argumentKind(command);
        if (kind != ValueKind::Text)
            lines += QStringLiteral("%1 -n '%2' %3\n").arg(complete, condition, fishAction(kind));
    };
    QString subcommandLists;
    for (const CommandEntry& command : commandList()) {
        const QString name = QString::fromLatin1(command.name);
        const QString using_ = QStringLiteral("__quorbin_restore_using ") + name;
        optionLines(command.options, using_);
        // Every command, with or without subcommands, takes -h and --help.
        lines += QStringLiteral("%1 -n '%2' -s h -l help\n").arg(complete, using_);
        // Without subcommands the arguments complete directly and the subcommand setup below is
        // skipped.
        if (command.subcommands.empty()) {
            argumentLine(command, using_);
            continue;
        }
        // The options that take a value: the word after one is no subcommand.
        QStringList valued;
        // A one-element span so that distinctOptions covers the command and its subcommands
        // together.
        for (const OptionEntry& option : distinctOptions(std::span(&command, 1))) {
            if (option.value != ValueKind::None)
                valued += spellings(option);
        }
        subcommandLists += QStringLiteral("set -g __quorbin_restore_%1_subcommands %2\n"
                                          "set -g __quorbin_restore_%1_valued %3\n")
                               .arg(name, names(command.subcommands), valued.join(u' '));
        const QString needs = QStringLiteral("__quorbin_restore_needs_subcommand ") + name;
        lines += QStringLiteral("%1 -n '%2' -a '%3'\n").arg(complete, needs, names(command.subcommands));
        // Taken before the subcommand too.
        optionLines(distinctOptions(command.subcommands), QStringLiteral("__quorbin_restore_using ") + name + QStringLiteral(" \"\""));
        for (const CommandEntry& sub : command.subcommands) {
            // e.g. "__quorbin_restore_using ftp dir".
            const QString subUsing = using_ + u' ' + QString::fromLatin1(sub.name);
            optionLines(sub.options, subUsing);
            argumentLine(sub, subUsing);
        }
    }
    // %1 is the complete prefix, %2 the command names, %3 the subcommand globals and %4 the lines
    // built above. The first line, "-f", turns off file completion for the whole program, so files
    // are offered only where an action adds -F or a list.
    return QStringLiteral(
               "# fish completion for quorbin-restore, written by the build from the program's list of\n"
               "# commands and options\n"
               "\n"
               "%3"
               "\n"
               "# The subcommand of the command $argv[1] given so far, if any.\n"
               "function __quorbin_restore_subcommand\n"
               "    set -l subcommands __quorbin_restore_$argv[1]_subcommands\n"
               "    set -l valued __quorbin_restore_$argv[1]_valued\n"
               "    set -l skip 0\n"
               "    for word in (commandline -opc)[3..-1]\n"
               "        if test $skip = 1\n"
               "            set skip 0\n"
               "        else if contains -- $word $$valued\n"
               "            set skip 1\n"
               "        else if contains -- $word $$subcommands\n"
               "            echo $word\n"
               "            return 0\n"
               "        end\n"
               "    end\n"
               "    return 1\n"
               "end\n"
               "\n"
               "# True when the command is $argv[1] and, where given, the subcommand $argv[2] (\"\": none yet).\n"
               "function __quorbin_restore_using\n"
               "    set -l words (commandline -opc)\n"
               "    test (count $words) -ge 2; and test \"$words[2]\" = $argv[1]; or return 1\n"
               "    test (count $argv) -lt 2; and return 0\n"
               "    set -l subcommand (__quorbin_restore_subcommand $argv[1])\n"
               "    test \"$subcommand\" = $argv[2]\n"
               "end\n"
               "\n"
               "# True when the command is $argv[1], no subcommand is given yet and the word before the\n"
               "# cursor is no option that wants a value.\n"
               "function __quorbin_restore_needs_subcommand\n"
               "    set -l words (commandline -opc)\n"
               "    test (count $words) -ge 2; and test \"$words[2]\" = $argv[1]; or return 1\n"
               "    set -l valued __quorbin_restore_$argv[1]_valued\n"
               "    contains -- $words[-1] $$valued; and return 1\n"
               "    not __quorbin_restore_subcommand $argv[1] >/dev/null\n"
               "end\n"
               "\n"
               "# The value in the word under the cursor: \"--to=/tm\" gives \"/tm\".\n"
               "function __quorbin_restore_value\n"
               "    string replace -r -- '^--[^=]*=' '' (commandline -ct)\n"
               "end\n"
               "\n"
               "# Backup sets (*.set) and folders, where fish would offer every file.\n"
               "function __quorbin_restore_sets\n"
               "    __fish_complete_suffix (__quorbin_restore_value) .set | string match -r -- '.*(/|\\.set)$'\n"
               "end\n"
               "\n"
               "%1 -f\n"
               "%1 -n 'test (count (commandline -opc)) -eq 1' -a '%2 help'\n"
               "%1 -n '__quorbin_restore_using help; and test (count (commandline -opc)) -eq 2' -a '%2'\n"
               "%1 -n 'test (count (commandline -opc)) -eq 1' -s h -l help\n"
               "%1 -n 'test (count (commandline -opc)) -eq 1' -s V -l version\n"
               "%4")
        .arg(complete, names(commandList()), subcommandLists, lines);
}

}  // namespace quorbin::cli
