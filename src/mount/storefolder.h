#pragma once
// Which folder of a store the mount shows: the one holding the drive and server levels.
#include "engine/storeaccess.h"

#include <QString>

#include <optional>

namespace quorbin::mount {

// The store folder itself, the one above it when it lies below a drive level, or its one
// backup set below it. Nothing, with the reason in `error`, when it holds none or several.
// `access` reads the store's folders; `shown` names the store in the error (its host path when
// empty).
std::optional<QString> storeSetFolder(const QString& store, QString& error, StoreAccess& access = localStore(),
                                      const QString& shown = {});

}  // namespace quorbin::mount
