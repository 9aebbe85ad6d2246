/*
 * Copies a loaded set's connection fields and the program's TLS and directory-service flags into
 * one FtpSettings, and turns two number texts of the program settings into values with defaults.
 */
#include "remote/ftpsettings.h"

namespace quorbin {

FtpSettings FtpSettingsFromSet(const BackupSet& set, const ProgramSettings& program)
{
    FtpSettings settings;
    settings.host = set.ftphost;
    settings.portText = set.PORT;
    settings.user = set.ftpusername;
    settings.password = set.ftppassw;
    settings.proxyHost = set.PROXY;
    settings.proxyPortText = set.PROXYPORT;
    settings.passive = set.Passive;
    settings.storeDirectory = set.verzeichnis;
    settings.basePath = set.Basis;
    settings.tls = program.MITSSL;
    settings.requireTls = program.NURSSL;
    settings.directoryService = program.MITVZ;
    settings.stallLimitSeconds = StallLimitSeconds(program);
    return settings;
}

int StallLimitSeconds(const ProgramSettings& program)
{
    bool ok = false;
    const int seconds = program.STILLSTAND.trimmed().toInt(&ok);
    // Text that is no number, or a number below 1, falls back to the default: " 0 " gives 180,
    // "abc" gives 180, " 60" gives 60.
    return ok && seconds > 0 ? seconds : kDefaultStallLimitSeconds;
}

qint64 MountCacheMiB(const ProgramSettings& program)
{
    bool ok = false;
    const qint64 mib = program.ZWISCHENSPEICHER.trimmed().toLongLong(&ok);
    // The same fallback as for STILLSTAND: "512" gives 512, "-5" gives 2048.
    return ok && mib > 0 ? mib : kDefaultMountCacheMiB;
}

}  // namespace quorbin
