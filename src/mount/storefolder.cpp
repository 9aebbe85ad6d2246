#include "mount/storefolder.h"

#include "engine/storepath.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace quorbin::mount {
namespace {

// A folder holds the drive and server levels when one of its folders is one ("C$", "$$nas").
bool holdsDriveLevels(const QString& directory)
{
    const QStringList folders = QDir(platform::hostPathOf(directory)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(folders.cbegin(), folders.cend(), [](const QString& name) {
        return (name.size() == 2 && name.at(0).isLetter() && name.at(1) == u'$') || name.startsWith(QStringLiteral("$$"));
    });
}

}  // namespace

std::optional<QString> storeSetFolder(const QString& store, QString& error)
{
    const QString above = StoreSetFolder(store);
    if (above != store)
        return above;
    if (holdsDriveLevels(store))
        return store;
    QStringList sets;
    for (const QString& name : QDir(platform::hostPathOf(store)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (holdsDriveLevels(store + u'\\' + name))
            sets << name;
    if (sets.size() == 1)
        return store + u'\\' + sets.first();
    error = sets.isEmpty()
                ? QCoreApplication::translate("Mount", "Keine Datensicherung in %1 (kein Laufwerksordner wie C$)")
                      .arg(platform::hostPathOf(store))
                : QCoreApplication::translate("Mount", "%1 enthält mehrere Sicherungen; eine davon einhängen: %2")
                      .arg(platform::hostPathOf(store), sets.join(QStringLiteral(", ")));
    return std::nullopt;
}

}  // namespace quorbin::mount
