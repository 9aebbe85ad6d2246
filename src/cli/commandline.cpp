/*
 * Parses one command's arguments against its table of option and argument entries using
 * QCommandLineParser, and turns each problem into a UsageError with a message for the user.
 * parseCommandLine builds one parser option per distinct entry and refuses long names typed after
 * one dash before parsing. It stores each set option's value by name, then, for a command with
 * subcommands, takes the first positional argument as the subcommand and checks that every set
 * option belongs to the command or the subcommand. Positional arguments are checked last, against
 * the entry that takes them. An asked-for help returns before any of these later checks.
 */
#include "cli/commandline.h"

#include "cli/arguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace quorbin::cli {
namespace {

QCommandLineOption optionOf(const OptionEntry& entry)
{
    // The short name is prepended, so it comes first among the option's names.
    QStringList names{QString::fromLatin1(entry.name)};
    if (entry.shortName != 0)
        names.prepend(QString(QLatin1Char(entry.shortName)));
    // Options that take a value get the value name "value"; flags get none.
    return entry.value == ValueKind::None ? QCommandLineOption(names)
                                         : QCommandLineOption(names, QString(), QStringLiteral("value"));
}

// Marked noreturn, so callers need no code after a refusal.
[[noreturn]] void refuse(const QString& why) { throw UsageError(why); }

// Qt names an unknown option without its dashes.
QString asTyped(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

// "-json" would be read as "-j son": a long option's name after one dash is named as what
// it is.
void refuseLongNamesAfterOneDash(const QStringList& arguments, const std::vector<OptionEntry>& entries)
{
    for (const QString& argument : arguments) {
        // "--" ends the options; no argument after it is checked.
        if (argument == u"--")
            return;
        // Skipped: positional arguments, "--name" forms, and two-character forms such as "-j".
        if (!argument.startsWith(u'-') || argument.startsWith(QStringLiteral("--")) || argument.size() <= 2)
            continue;
        // The name is everything after the dash up to an '=': "-json=x" gives "json".
        const QString name = argument.mid(1).section(u'=', 0, 0);
        // Only known long names and "help" are refused here. Any other word goes on to the parser
        // as compacted short options.
        if (name == u"help" || std::any_of(entries.begin(), entries.end(), [&name](const OptionEntry& o) {
                return name == QLatin1String(o.name);
            }))
            refuse(QCoreApplication::translate("Cli", "Unbekannte Option: %1 (gemeint: --%2?)").arg(argument, name));
    }
}

// The names of the arguments as given: optional ones count only where more arguments than
// required ones were given.
QStringList namesOfArguments(const CommandEntry& entry, qsizetype given, qsizetype required)
{
    QStringList names;
    // For example, with entries a, b (optional) and c (optional) and one required: 2 given leaves
    // 1 optional, so the names are a and b; 1 given names only a.
    qsizetype optionalGiven = std::max<qsizetype>(0, given - required);
    for (const ArgumentEntry& argument : entry.arguments) {
        // The post-decrement uses up one optional slot per optional entry that is named.
        if (argument.optional && optionalGiven-- <= 0)
            continue;
        names << QCoreApplication::translate("Cli", argument.name);
    }
    return names;
}

void checkArguments(const CommandEntry& entry, const QStringList& arguments)
{
    const auto most = qsizetype(entry.arguments.size());
    const auto required = qsizetype(std::count_if(entry.arguments.begin(), entry.arguments.end(),
                                                  [](const ArgumentEntry& a) { return !a.optional; }));
    if (arguments.size() > most)
        refuse(QCoreApplication::translate("Cli", "Ein Argument zu viel: %1").arg(arguments.at(most)));
    const QStringList names = namesOfArguments(entry, arguments.size(), required);
    if (arguments.size() < required)
        refuse(QCoreApplication::translate("Cli", "Es fehlt: %1").arg(names.at(arguments.size())));
    // An empty argument would stand for the current folder, or for nothing at all.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i).isEmpty())
            refuse(QCoreApplication::translate("Cli", "Leeres Argument: %1").arg(names.at(i)));
    }
}

}  // namespace

std::optional<QString> CommandLine::value(const char* option) const
{
    // A flag is stored with an empty string, so a set flag gives an engaged but empty value, and
    // an unset option gives nullopt.
    const auto at = values_.constFind(QLatin1StringView(option));
    if (at == values_.cend())
        return {};
    return *at;
}

CommandLine parseCommandLine(const CommandEntry& command, const QStringList& arguments)
{
    const QString name = QString::fromLatin1(command.name);
    // Only this one command's options are taken, each once.
    const std::vector<OptionEntry> entries = distinctOptions(std::span(&command, 1));
    // Kept in the same order as entries, so index i links an entry to its parser option in the
    // loops below.
    std::vector<QCommandLineOption> options;
    QCommandLineParser parser;
    // "-ab" is read as -a -b.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionEntry& entry : entries) {
        options.push_back(optionOf(entry));
        parser.addOption(options.back());
    }
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);

    refuseLongNamesAfterOneDash(arguments, entries);
    // parse expects the program name first, as in argv.
    if (!parser.parse(QStringList{QStringLiteral("quorbin-restore")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // An unknown option is named with its dashes restored; any other failure uses Qt's own
        // error text.
        refuse(unknown.isEmpty()
                   ? parser.errorText()
                   : QCoreApplication::translate("Cli", "Unbekannte Option: %1").arg(asTyped(unknown.first())));
    }
    CommandLine line;
    line.helpAsked = parser.isSet(help);
    // Help returns before the value and argument checks, so "--help" works even without the
    // required arguments.
    if (line.helpAsked)
        return line;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!parser.isSet(options[i]))
            continue;
        // Flags store an empty string.
        const QString value = entries[i].value == ValueKind::None ? QString() : parser.value(options[i]);
        // "--to=" or "--to ''" would mean the current folder, or nothing at all.
        if (entries[i].value != ValueKind::None && value.isEmpty())
            refuse(QCoreApplication::translate("Cli", "Leerer Wert: --%1").arg(QLatin1String(entries[i].name)));
        line.values_.insert(QString::fromLatin1(entries[i].name), value);
    }
    line.arguments = parser.positionalArguments();
    const CommandEntry* argumentsEntry = &command;
    if (!command.subcommands.empty()) {
        QStringList names;
        for (const CommandEntry& sub : command.subcommands)
            names += QString::fromLatin1(sub.name);
        if (line.arguments.isEmpty())
            refuse(QCoreApplication::translate("Cli", "Es fehlt einer von: %1").arg(names.join(QStringLiteral(", "))));
        // The subcommand is removed from the positional arguments, so checkArguments sees only its
        // own.
        line.subcommand = line.arguments.takeFirst();
        argumentsEntry = findCommand(command.subcommands, line.subcommand);
        if (!argumentsEntry)
            refuse(QCoreApplication::translate("Cli", "Unbekannter Unterbefehl: %1 (einer von: %2)")
                       .arg(line.subcommand, names.join(QStringLiteral(", "))));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An option is allowed if either the command or the chosen subcommand takes it.
            if (parser.isSet(options[i]) && !takesOption(command, entries[i].name) && !takesOption(*argumentsEntry, entries[i].name))
                refuse(QCoreApplication::translate("Cli", "--%1 gilt nicht für %2 %3")
                           .arg(QString::fromLatin1(entries[i].name), name, line.subcommand));
        }
    }
    // The arguments are checked against the subcommand's entry when there is one, else against the
    // command's.
    checkArguments(*argumentsEntry, line.arguments);
    return line;
}

QString helpHint(const QString& command)
{
    const QString call =
        command.isEmpty() ? QStringLiteral("quorbin-restore --help") : QStringLiteral("quorbin-restore %1 --help").arg(command);
    return QCoreApplication::translate("Cli", "Mehr dazu: '%1'.").arg(call);
}

int jobsOption(const CommandLine& line, int most)
{
    const std::optional<QString> text = line.value("jobs");
    // An absent --jobs gives 0.
    if (!text)
        return 0;
    bool valid = false;
    const int jobs = text->toInt(&valid);
    // toInt refuses trailing text. With most 8, "0", "9" and "4x" are all refused.
    if (!valid || jobs < 1 || jobs > most)
        throw UsageError(QCoreApplication::translate("Cli", "--jobs braucht eine Zahl von 1 bis %1: %2")
                             .arg(QString::number(most), *text));
    return jobs;
}

}  // namespace quorbin::cli
