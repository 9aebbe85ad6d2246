/*
 * Reads and writes the file that maps drive letters and \\server\share names to host folders, kept
 * below the XDG config directory. readDriveMap parses "name=folder" lines and skips blanks,
 * comments, names that do not normalise, and folders that are not absolute. writeDriveMap replaces
 * the whole file through QSaveFile and then raises a process-wide counter, which
 * driveMapGeneration reads.
 */
#include "platform/drivemap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>

namespace quorbin::platform {

QString driveMapFile()
{
    // Unset or empty falls back to ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + "/.config";
    return QDir::cleanPath(config) + "/quorbin/laufwerke.conf";
}

QString normalisedDriveName(const QString& text)
{
    QString name = text.trimmed();
    // At least two characters are kept, so "c:\" becomes "c:", and "\\" is kept as it is.
    while (name.size() > 2 && (name.endsWith(u'\\') || name.endsWith(u'/')))
        name.chop(1);
    // Only ASCII letters qualify; "d" and "d:" both give "D:".
    const bool letter = !name.isEmpty() && name.at(0).unicode() < 0x80 && name.at(0).isLetter();
    if (letter && (name.size() == 1 || (name.size() == 2 && name.at(1) == u':')))
        return name.at(0).toUpper() + QStringLiteral(":");
    name.replace(u'/', u'\\');
    if (!name.startsWith(u"\\\\"))
        return {};
    // "//srv/data/" arrives as "\\srv\data" with the parts srv and data and is accepted; "\\srv"
    // and "\\srv\a\b" are refused.
    const QStringList parts = name.mid(2).split(u'\\');
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty() || parts.contains(u"..") ||
        parts.contains(u"."))
        return {};
    return name;
}

QList<DriveMapping> readDriveMap()
{
    QList<DriveMapping> mappings;
    QFile file(driveMapFile());
    if (!file.open(QIODevice::ReadOnly))
        return mappings;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips a line that starts with "=".
        const QString name = eq > 0 ? normalisedDriveName(line.left(eq)) : QString();
        const QString folder = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
        if (name.isEmpty() || !folder.startsWith(u'/'))
            continue;
        // Cleaning drops the "/" that writeDriveMap adds after a trailing blank.
        mappings.append({name, QDir::cleanPath(folder)});
    }
    return mappings;
}

namespace {
std::atomic<int> generation{0};
}  // namespace

int driveMapGeneration() { return generation.load(); }

bool writeDriveMap(const QList<DriveMapping>& mappings, QString& error)
{
    const QString path = driveMapFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error =
            QCoreApplication::translate("Platform", "Ordner nicht anlegbar: %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // Until commit, the old file stays in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString() + ": " + path;
        return false;
    }
    QTextStream out(&file);
    out << "# Laufwerke von quorbin: Laufwerksbuchstabe oder \\\\Server\\Freigabe = Ordner auf diesem Rechner\n";
    // A folder ending in a blank keeps it behind a "/": reading trims the line, and the "/"
    // goes again when the path is cleaned.
    for (const DriveMapping& m : mappings)
        out << m.name << '=' << m.hostFolder << (m.hostFolder.endsWith(u' ') ? "/" : "") << '\n';
    out.flush();
    if (!file.commit()) {
        error = file.errorString() + ": " + path;
        return false;
    }
    // This runs only after a successful commit, so a failed write leaves the generation unchanged.
    ++generation;
    return true;
}

}  // namespace quorbin::platform
