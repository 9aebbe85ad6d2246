#pragma once
// What the mount command and the FTP mirror's mount share: the mount point taken from the
// command line, and the mount served until it ends, with its lines on stderr.
#include "mount/fusemount.h"

#include <QString>
#include <optional>

namespace quorbin::cli {

// The absolute path of an existing folder; throws a UsageError naming it otherwise.
QString mountPointArgument(const QString& argument);

// Serves the request at the mount point until a signal or an unmount ends it; `shown` names
// the store in the line that says it is mounted. The exit code.
int serveMountAt(mount::MountRequest request, const QString& mountPoint, const QString& shown);

}  // namespace quorbin::cli
