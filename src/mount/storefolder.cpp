/*
 * Picks the store folder a mount shows: the one whose folders include a drive level ("C$") or a
 * server level ("$$..."). storeSetFolder first takes what StoreSetFolder gives when it differs
 * from the store. Otherwise it checks the store itself, then each of its immediate subfolders. It
 * fails with a translated message when no subfolder qualifies or when several do.
 */
#include "mount/storefolder.h"

#include "engine/storepath.h"
#include "platform/files.h"

#include <QCoreApplication>

#include <algorithm>

namespace quorbin::mount {
namespace {

QStringList foldersOf(StoreAccess& access, const QString& directory)
{
    QList<platform::DirEntry> entries;
    access.list(directory, entries);
    QStringList folders;
    for (const platform::DirEntry& entry : entries)
        if (entry.directory)
            folders << entry.name;
    // Sorting without regard to case fixes the order in which candidate sets appear in the error
    // message.
    folders.sort(Qt::CaseInsensitive);
    return folders;
}

// A folder holds the drive and server levels when one of its folders is one ("C$", "$$nas").
bool holdsDriveLevels(StoreAccess& access, const QString& directory)
{
    const QStringList folders = foldersOf(access, directory);
    return std::any_of(folders.cbegin(), folders.cend(), [](const QString& name) {
        return (name.size() == 2 && name.at(0).isLetter() && name.at(1) == u'$') || name.startsWith(QStringLiteral("$$"));
    });
}

}  // namespace

std::optional<QString> storeSetFolder(const QString& store, QString& error, StoreAccess& access, const QString& shown)
{
    // When StoreSetFolder gives back a different path, that path is the answer, and nothing is
    // listed.
    const QString above = StoreSetFolder(store);
    if (above != store)
        return above;
    if (holdsDriveLevels(access, store))
        return store;
    // Each subfolder is checked for drive levels in turn. If "set1" and "set2" both hold "C$",
    // sets holds two names and the error lists both. If only one qualifies, its path is returned.
    QStringList sets;
    for (const QString& name : foldersOf(access, store))
        if (holdsDriveLevels(access, store + u'\\' + name))
            sets << name;
    if (sets.size() == 1)
        return store + u'\\' + sets.first();
    // The error names the store by `shown` when given, and by its host path otherwise.
    const QString named = shown.isEmpty() ? platform::hostPathOf(store) : shown;
    error = sets.isEmpty()
                ? QCoreApplication::translate("Mount", "Keine Datensicherung in %1 (kein Laufwerksordner wie C$)").arg(named)
                : QCoreApplication::translate("Mount", "%1 enthält mehrere Sicherungen; eine davon einhängen: %2")
                      .arg(named, sets.join(QStringLiteral(", ")));
    return std::nullopt;
}

}  // namespace quorbin::mount
