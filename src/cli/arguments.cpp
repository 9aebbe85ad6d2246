/*
 * Helpers shared by the command-line commands. They turn path arguments into Windows paths through
 * the drive map, check directories, read the key, parse dates and write output. Problems go up as
 * CommandError or UsageError, each carrying its exit status. printError and printRecord pass text
 * through terminalSafe, so control characters in names from the store or the server are shown
 * escaped.
 */
#include "cli/arguments.h"

#include "cli/signalstop.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>

namespace quorbin::cli {

QString windowsPathOfArgument(const QString& argument)
{
    // A path that already looks like a Windows path passes through unchanged.
    if (platform::looksLikeWindowsPath(argument))
        return argument;
    QString windows = platform::toWindowsPath(argument);
    // An empty result means no mapped drive holds the host path.
    if (windows.isEmpty())
        throw UsageError(
            QCoreApplication::translate(
                "Cli",
                "Pfad liegt auf keinem Laufwerk: %1 (Z: ist nicht \"/\"; QUORBIN_DRIVES ordnet die Laufwerke zu)")
                .arg(argument));
    return windows;
}

QString directoryOfArgument(const QString& argument)
{
    QString directory = windowsPathOfArgument(argument);
    // The size limit keeps a drive root such as "C:\" (3 characters) whole. "C:\Docs\\" becomes
    // "C:\Docs".
    while (directory.size() > 3 && (directory.endsWith(u'\\') || directory.endsWith(u'/')))
        directory.chop(1);  // "…\Docs\" would show a doubled separator in every line
    return directory;
}

QString notAStorePath(const QString& path)
{
    return QCoreApplication::translate("Cli", "Kein Backup-Pfad (keine Laufwerks- oder Serverebene \"X$\" oder \"$$\"): %1")
        .arg(path);
}

void requireDirectory(const QString& directory)
{
    if (platform::directoryExists(directory))
        return;
    // A file where a folder is meant is a mistake of its own, not a missing folder.
    const char* why = platform::fileExists(directory) ? QT_TRANSLATE_NOOP("Cli", "Kein Verzeichnis, eine Datei: %1 (%2)")
                                                      : QT_TRANSLATE_NOOP("Cli", "Verzeichnis nicht gefunden: %1 (%2)");
    // The message names the directory both as given and as the host path.
    throw CommandError(QCoreApplication::translate("Cli", why).arg(directory, platform::hostPathOf(directory)), kFailed);
}

std::optional<QString> readKey(const std::optional<QString>& keyFile, QString& error)
{
    // A key file takes precedence over the environment. An unreadable file sets error and returns
    // nothing; it does not fall back to $QUORBIN_KEY.
    if (keyFile) {
        QFile file(*keyFile);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QCoreApplication::translate("Cli", "Schlüsseldatei nicht lesbar: %1").arg(*keyFile);
            return {};
        }
        QString key = QString::fromUtf8(file.readAll());
        // Only one line break is dropped: "abc\n\n" becomes "abc\n".
        if (key.endsWith(QStringLiteral("\r\n")))
            key.chop(2);
        else if (key.endsWith(u'\n'))
            key.chop(1);
        return key;
    }
    return qEnvironmentVariable("QUORBIN_KEY");
}

QString helpText(const char* help) { return QCoreApplication::translate("Cli", help); }

std::optional<QDateTime> dateFromArgument(const QString& text)
{
    // The forms are tried in order on the trimmed text. A single-digit day, month or hour fails
    // the first form and matches the second. Only when all four fail does the user's own form get
    // a try, with the untrimmed text.
    for (const char* format : {"dd.MM.yyyy HH:mm", "d.M.yyyy H:mm", "yyyy-MM-dd HH:mm", "yyyy-MM-dd H:mm"}) {
        const QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return platform::parseUserDateTimeText(text);
}

void printLine(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    // Success means the whole line was written and flushed.
    if (std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout) == std::size_t(line.size()) &&
        std::fflush(stdout) == 0)
        return;
    // Only a broken pipe stops the run; other write errors are passed over.
    if (errno == EPIPE)
        stopForClosedOutput();
}

void printError(const QString& text) { QTextStream(stderr) << terminalSafe(text, true) << Qt::endl; }

void printRecord(const QString& line) { printLine(terminalSafe(line)); }

QString terminalSafe(const QString& text, bool keepLineBreaks)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 controls, DEL and C1 controls.
        const bool control = u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
        // A tab is always kept; a newline only when keepLineBreaks is set.
        if (!control || (keepLineBreaks && u == u'\n') || u == u'\t')
            safe += c;
        else if (u == u'\r')
            safe += QStringLiteral("\\r");
        else if (u == u'\n')
            safe += QStringLiteral("\\n");
        else
            safe += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QChar(u'0'));
    }
    return safe;
}

}  // namespace quorbin::cli
