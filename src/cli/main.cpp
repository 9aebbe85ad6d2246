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
QString commonOptionsHelp(const CommandSpec& spec)
{
    const std::vector<OptionSpec> options = distinctOptions(std::span(&spec, 1));
    const auto takes = [&options](const char* name) {
        return std::any_of(options.begin(), options.end(), [name](const OptionSpec& o) { return qstrcmp(o.name, name) == 0; });
    };
    QString help = u'\n' + QCoreApplication::translate("Cli", "Für alle Befehle: -h, --help diese Hilfe; -- beendet die Optionen.");
    if (takes("jobs"))
        help += u'\n' + QCoreApplication::translate("Cli", "-j N ist --jobs N.");
    if (takes("json"))
        help += u'\n' + QCoreApplication::translate(
                             "Cli", "--json: JSON Lines auf der Standardausgabe statt der Zeilen (man quorbin-restore, "
                                    "JSON OUTPUT).");
    return help;
}

QString commandHelp(const Command& command)
{
    return helpText(command.help) + commonOptionsHelp(*findCommandSpec(commandSpecs(), QString::fromLatin1(command.name)));
}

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

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        printError(programHelp());
        return kUsage;
    }
    const QString name = arguments.takeFirst();
    // "help dir" is "dir --help".
    if (name == u"help" && arguments.size() == 1) {
        for (const Command& c : kCommands) {
            if (arguments.first() == QLatin1String(c.name)) {
                printLine(commandHelp(c));
                return kOk;
            }
        }
    }
    const bool topLevelOption =
        name == u"--version" || name == u"-V" || name == u"--help" || name == u"-h" || name == u"help";
    if (topLevelOption && !arguments.isEmpty()) {
        printError(QCoreApplication::translate("Cli", "Ein Argument zu viel: %1").arg(arguments.first()) + u'\n' +
                   helpHint());
        return kUsage;
    }
    if (name == u"--version" || name == u"-V") {
        printLine(QStringLiteral("quorbin-restore " QUORBIN_VERSION));
        return kOk;
    }
    if (name == u"--help" || name == u"-h" || name == u"help") {
        printLine(programHelp());
        return kOk;
    }
    for (const Command& c : kCommands) {
        if (name != QString::fromUtf8(c.name))
            continue;
        int status = kUsage;
        std::optional<JsonRun> json;
        try {
            const CommandLine line = parseCommandLine(*findCommandSpec(commandSpecs(), name), arguments);
            if (line.helpAsked) {
                printLine(commandHelp(c));
                return kOk;
            }
            if (line.has("json"))
                json.emplace(line.subcommand.isEmpty() ? name : name + u' ' + line.subcommand);
            status = c.run(line);
        } catch (const UsageError& error) {
            printError(error.text + u'\n' + helpHint(name));
            status = error.status;
            if (json)
                json->failed(error.text);
        } catch (const CommandError& error) {
            printError(error.text);
            status = error.status;
            if (json)
                json->failed(error.text);
        }
        // The job stopped and cleaned up; the caller learns that a signal ended it.
        const int signal = caughtSignal();
        if (json)
            json->finish(signal != 0 ? 128 + signal : status);
        if (signal != 0)
            dieBySignal(signal);
        return status;
    }
    const QString unknown = name.startsWith(u'-') ? QCoreApplication::translate("Cli", "Unbekannte Option: %1")
                                                 : QCoreApplication::translate("Cli", "Unbekannter Befehl: %1");
    printError(unknown.arg(name) + u'\n' + helpHint());
    return kUsage;
}
