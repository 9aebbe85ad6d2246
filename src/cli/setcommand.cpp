/*
 * Implements the set command, which prints the settings read from a backup set file and then those
 * of the program's quorbin.ini. For each file runSet first prints a source record and then one
 * record per setting. The source record is a "# what: path" line, or a "source" object with
 * --json. Settings named in kSecretNames are masked unless --show-secrets is given.
 * readSetArgument is the shared way to load a set file named on the command line. An unreadable
 * set file still gets its defaults and the program settings printed before the CommandError ends
 * the run with kFailed.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "config/inifile.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace quorbin::cli {

const char* const kSetHelp =
    QT_TRANSLATE_NOOP("Cli",
    "quorbin-restore set SET-DATEI [--show-secrets]\n"
    "\n"
    "Gibt die aus SET-DATEI gelesene Sicherung aus, dann die Programmeinstellungen aus\n"
    "quorbin.ini im Windows-Verzeichnis ($QUORBIN_WINDIR, sonst $XDG_CONFIG_HOME/quorbin, sonst\n"
    "~/.config/quorbin): eine Zeile je Schlüssel als Abschnitt/Schlüssel=Wert, in der Reihenfolge\n"
    "der Schlüssel der Dateien; Wahrheitswerte als true oder false. Ein Schlüssel, der in der\n"
    "Datei fehlt, zeigt seine Vorgabe. Jede Gruppe beginnt mit einer Zeile \"# \" und dem\n"
    "Host-Pfad der Datei, aus der sie gelesen oder wo sie gesucht wurde.\n"
    "Der Schlüssel der Sicherung und das FTP-Passwort erscheinen als \"*\" (leer, wenn nicht\n"
    "gesetzt), außer mit --show-secrets.\n"
    "Pfade, die mit einem Laufwerksbuchstaben und \":\" oder mit \"\\\\\" beginnen, sind\n"
    "Windows-Pfade; jeder andere Pfad ist ein Pfad dieses Rechners.\n"
    "\n"
    "Rückgabewert: 0 ausgegeben, 1 SET-DATEI nicht lesbar (die Vorgaben werden trotzdem\n"
    "ausgegeben), 2 Aufruffehler.\n");

std::optional<BackupSet> readSetArgument(const QString& argument, QString& error)
{
    const QString path = windowsPathOfArgument(argument);
    // Loading it as an IniFile first means a missing or unreadable file gives no set and a message
    // naming its path, instead of ever reaching ReadBackupSet.
    if (!config::IniFile::load(path).loaded()) {
        error = QCoreApplication::translate("Cli", "Set-Datei nicht gefunden oder nicht lesbar: %1").arg(path);
        return {};
    }
    return ReadBackupSet(path);
}

namespace {

const QString kSecretNames[] = {QString::fromUtf16(u"SCHL\u00DCSSEL/SCHL\u00DCSSEL"), QStringLiteral("FTP/ftppassw")};

// `file` names the settings file in the --json objects: "set" or "program".
void printSettings(const SettingLines& lines, bool showSecrets, const QString& file)
{
    for (const auto& [name, value] : lines) {
        const bool secret = std::find(std::begin(kSecretNames), std::end(kSecretNames), name) != std::end(kSecretNames);
        // An unset secret stays empty rather than becoming "*", so the output still tells an unset
        // secret from a set one.
        const bool hidden = secret && !showSecrets && !value.isEmpty();
        if (JsonRun* json = JsonRun::current()) {
            QJsonObject setting{{QStringLiteral("type"), QStringLiteral("setting")},
                                {QStringLiteral("file"), file},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("value"), hidden ? QJsonValue::Null : QJsonValue(value)}};
            if (hidden)
                setting.insert(QStringLiteral("hidden"), true);
            json->print(setting);
        } else {
            printRecord(name + u'=' + (hidden ? QStringLiteral("*") : value));
        }
    }
}

// The host path a settings file was read from, or where it was looked for.
QString hostPathOfSettings(const QString& path)
{
    // The path goes from the config's ini path to a host path and then through caseBlindHostPath.
    // The text line and the JSON object both use this helper, so they name the same path.
    return platform::caseBlindHostPath(platform::toHostPath(config::iniFilePath(path)));
}

QString sourceLine(const QString& what, const QString& path, bool loaded)
{
    const QString hostPath = hostPathOfSettings(path);
    // Only the not-found form goes through translation, which adds that defaults are shown; the
    // found form is a fixed "# what: path".
    return loaded ? QStringLiteral("# %1: %2").arg(what, hostPath)
                  : QCoreApplication::translate("Cli", "# %1: %2 (nicht gefunden, Vorgaben)").arg(what, hostPath);
}

// Where a settings file was read from: its line, or with --json its object.
void printSource(const QString& file, const QString& line, const QString& path, bool loaded)
{
    if (JsonRun* json = JsonRun::current())
        json->print({{QStringLiteral("type"), QStringLiteral("source")},
                     {QStringLiteral("file"), file},
                     {QStringLiteral("path"), hostPathOfSettings(path)},
                     {QStringLiteral("found"), loaded}});
    else
        printRecord(line);
}

// Why quorbin.ini is looked for where it is.
QString windowsDirectoryOrigin()
{
    // Follows the same order as the help text. qEnvironmentVariableIsEmpty is true for a variable
    // that is unset and for one set to empty, so both fall through.
    if (!qEnvironmentVariableIsEmpty("QUORBIN_WINDIR"))
        return QStringLiteral("QUORBIN_WINDIR");
    if (!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        return QStringLiteral("XDG_CONFIG_HOME/quorbin");
    return QStringLiteral("~/.config/quorbin");
}

}  // namespace

int runSet(const CommandLine& line)
{
    const bool showSecrets = line.has("show-secrets");
    const QStringList& arguments = line.arguments;
    QString error;
    // readSetArgument converts the argument internally, and setPath repeats that conversion so the
    // source line can name the path even when reading failed.
    const std::optional<BackupSet> set = readSetArgument(arguments.first(), error);
    const QString setPath = windowsPathOfArgument(arguments.first());
    const QString ini = QStringLiteral("quorbin.ini");
    // The program file is given by its bare name to IniFile::load, sourceLine and
    // ReadProgramSettings alike, so all three resolve it the same way.
    const bool iniLoaded = config::IniFile::load(ini).loaded();
    printSource(QStringLiteral("set"), sourceLine(QCoreApplication::translate("Cli", "Set-Datei"), setPath, set.has_value()),
                setPath, set.has_value());
    // When the set could not be read, a default-constructed BackupSet supplies the lines, so its
    // defaults are printed as the help text says.
    printSettings(settingLines(set.value_or(BackupSet())), showSecrets, QStringLiteral("set"));
    printSource(QStringLiteral("program"),
                QCoreApplication::translate("Cli", "%1 (aus %2)").arg(sourceLine(ini, ini, iniLoaded), windowsDirectoryOrigin()),
                ini, iniLoaded);
    printSettings(settingLines(ReadProgramSettings(ini)), showSecrets, QStringLiteral("program"));
    // This is thrown only after both groups are printed, so exit code 1 still comes with the full
    // output.
    if (!set)
        throw CommandError(QCoreApplication::translate("Cli", "%1 (Vorgaben gezeigt)").arg(error), kFailed);
    return kOk;
}

}  // namespace quorbin::cli
