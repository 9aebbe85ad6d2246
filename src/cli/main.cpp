// quorbin-restore: the restore engine for scripts and terminals.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "cli/signalstop.h"
#include "cli/terminaluser.h"
#include "platform/datetime.h"
#include "platform/language.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace quorbin::cli;

namespace {

// Each entry holds a name, a summary, a help text and a runner. The summaries are only marked for
// translation here and are translated by helpText when shown. The table's order is the order of
// the program help's list, and commandNamed searches this table.
const Command kCommands[] = {
    {"decode", QT_TRANSLATE_NOOP("Cli", "den Originalpfad eines Backup-Pfads ausgeben"), kDecodeHelp, runDecode},
    {"file", QT_TRANSLATE_NOOP("Cli", "eine gesicherte Datei wiederherstellen"), kFileHelp, runFile},
    {"set", QT_TRANSLATE_NOOP("Cli", "eine Sicherung und die Programmeinstellungen ausgeben"), kSetHelp, runSet},
    {"versions", QT_TRANSLATE_NOOP("Cli", "die gesicherten Versionen einer Datei auflisten"), kVersionsHelp,
     runVersions},
    {"dir", QT_TRANSLATE_NOOP("Cli", "einen Verzeichnisbaum der Datensicherung wiederherstellen"), kDirHelp, runDir},
    {"ftp", QT_TRANSLATE_NOOP("Cli", "Dateien des FTP-Spiegels auflisten, laden, wiederherstellen oder prüfen"),
     kFtpHelp, runFtp},
    {"verify", QT_TRANSLATE_NOOP("Cli", "prüfen, ob jede gesicherte Datei eines Baums wiederherstellbar ist"),
     kVerifyHelp, runVerify},
    {"find", QT_TRANSLATE_NOOP("Cli", "gesicherte Dateien nach ihrem Originalnamen suchen"), kFindHelp, runFind},
    {"mount", QT_TRANSLATE_NOOP("Cli", "die Datensicherung als nur lesbaren Ordner einhängen"), kMountHelp, runMount},
};

// What every command's help leaves out: the options that all commands write alike.
QString commonOptionsHelp(const CommandEntry& entry)
{
    // Collects the options of this one command only, through a span of a single entry.
    const std::vector<OptionEntry> options = distinctOptions(std::span(&entry, 1));
    const auto takes = [&options](const char* name) {
        return std::any_of(options.begin(), options.end(),
                           [name](const OptionEntry& o) { return qstrcmp(o.name, name) == 0; });
    };
    // The -h/--help and -- line goes to every command; the -j and --json lines go only to commands
    // whose options include jobs or json.
    QString help = u'\n' + QCoreApplication::translate("Cli", "Für alle Befehle: -h, --help diese Hilfe; -- beendet die Optionen.");
    if (takes("jobs"))
        help += u'\n' + QCoreApplication::translate("Cli", "-j N ist --jobs N.");
    if (takes("json"))
        help += u'\n' + QCoreApplication::translate(
                             "Cli", "--json: JSON Lines auf der Standardausgabe statt der Zeilen (man quorbin-restore, "
                                    "JSON OUTPUT).");
    return help;
}

// The command's entry in the list the parser and the completions are made from; every command
// has one (commandlist.cpp).
const CommandEntry& entryOf(const Command& command)
{
    // Looks the command up by name in the full command list; Q_ASSERT checks that it was found.
    const CommandEntry* entry = findCommand(commandList(), QString::fromLatin1(command.name));
    Q_ASSERT(entry);
    return *entry;
}

QString commandHelp(const Command& command) { return helpText(command.help) + commonOptionsHelp(entryOf(command)); }

QString programHelp()
{
    QString commands;
    for (const Command& c : kCommands)
        commands += QStringLiteral("  %1  %2\n").arg(QString::fromUtf8(c.name).leftJustified(8), helpText(c.summary));
    return QCoreApplication::translate("Cli",
                                       "Aufruf: quorbin-restore BEFEHL [ARGUMENTE]\n\n"
                                       "Befehle:\n"
                                       "%1\n"
                                       "'quorbin-restore BEFEHL --help' sagt mehr über einen Befehl;\n"
                                       "'quorbin-restore --version' gibt die Version aus.")
        .arg(commands);
}

int usageError(const QString& why, const QString& command = {})
{
    // Appends the hint for the named command, or the general hint when no command is given.
    printError(why + u'\n' + helpHint(command));
    return kUsage;
}

const Command* commandNamed(const QString& name)
{
    for (const Command& c : kCommands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// What comes without a command: the version, the help, or the help of a command ("help dir").
int runProgramOption(const QString& option, const QStringList& arguments)
{
    // Only "help" with exactly one argument names a command: "help dir" prints the dir help to
    // standard output and returns kOk.
    if (option == u"help" && arguments.size() == 1) {
        if (const Command* command = commandNamed(arguments.first())) {
            printLine(commandHelp(*command));
            return kOk;
        }
        return usageError(QCoreApplication::translate("Cli", "Unbekannter Befehl: %1").arg(arguments.first()));
    }
    // Any leftover argument is a usage error that names the first surplus one: "help dir x" names
    // x at index 1, and "--version x" names x at index 0.
    if (!arguments.isEmpty())
        return usageError(QCoreApplication::translate("Cli", "Ein Argument zu viel: %1")
                              .arg(arguments.at(option == u"help" ? 1 : 0)));
    // Both version forms print the version; the other options print the program help, here on
    // standard output with kOk, unlike a bare call.
    printLine(option == u"--version" || option == u"-V" ? QStringLiteral("quorbin-restore " QUORBIN_VERSION)
                                                         : programHelp());
    return kOk;
}

// The command's run with its arguments parsed; with --json its summary last. The exit status.
int runCommand(const Command& command, const QStringList& arguments)
{
    const QString name = QString::fromLatin1(command.name);
    int status = kUsage;
    // Stays empty until parsing succeeds and --json is given, so help output and usage errors come
    // with no summary.
    std::optional<JsonRun> json;
    try {
        const CommandLine line = parseCommandLine(entryOf(command), arguments);
        if (line.helpAsked) {
            printLine(commandHelp(command));
            // Help returns before any JsonRun exists.
            return kOk;
        }
        if (line.has("json"))
            json.emplace(line.subcommand.isEmpty() ? name : name + u' ' + line.subcommand);
        status = command.run(line);
    } catch (const UsageError& error) {
        // A usage error comes before any object: with --json too it prints none.
        json.reset();
        // The reset above destroys the run, so no summary is printed for a usage error.
        return usageError(error.text, name);
    } catch (const CommandError& error) {
        // The error text goes to standard error in every case, and with --json it also becomes the
        // summary's message.
        printError(error.text);
        status = error.status;
        if (json)
            json->failed(error.text);
    }
    // The job stopped and cleaned up; the caller learns that a signal ended it.
    const int signal = caughtSignal();
    // A caught signal replaces the command's status in the summary with 128 plus the signal
    // number; SIGINT, number 2, gives 130.
    if (json)
        json->finish(signal != 0 ? 128 + signal : status);
    // The summary has already been printed by the time the process ends by that signal.
    if (signal != 0)
        dieBySignal(signal);
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before any other thread exists, so that none of them takes the signals or reads TZ.
    quorbin::platform::settleLocalTimeZone();
    stopOnSignals();
    QCoreApplication app(argc, argv);
    quorbin::platform::installUserLanguage();
    TerminalUser user;
    quorbin::setUserInterface(&user);

    // Drops the first argument, the program's own name.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        // A call with no arguments prints the program help to standard error and returns kUsage.
        printError(programHelp());
        return kUsage;
    }
    const QString name = arguments.takeFirst();
    // A command name takes precedence; only after that are the five program options tried.
    if (const Command* command = commandNamed(name))
        return runCommand(*command, arguments);
    for (const char* option : {"--version", "-V", "--help", "-h", "help"}) {
        if (name == QLatin1String(option))
            return runProgramOption(name, arguments);
    }
    // An unknown first word that starts with - is reported as an unknown option, and any other
    // word as an unknown command.
    return usageError(name.startsWith(u'-') ? QCoreApplication::translate("Cli", "Unbekannte Option: %1").arg(name)
                                            : QCoreApplication::translate("Cli", "Unbekannter Befehl: %1").arg(name));
}
