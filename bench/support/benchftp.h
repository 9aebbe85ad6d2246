#pragma once
// The FTP servers of the download benchmarks (the tests' server, and vsftpd as users run it)
// and a backup set pointing at one.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace quorbin::bench {

inline const QString kFtpUser = QStringLiteral("user1");
inline const QString kFtpPassword = QStringLiteral("secret");

[[noreturn]] void stop(const QString& why);
void writeText(const QString& path, const QByteArray& bytes);

// The tests' server serves `root` on 127.0.0.1 (with TLS when a certificate is given, throttled
// when bytesPerSecond > 0) to kFtpUser; it ends with this object.
class FtpServerProcess {
public:
    FtpServerProcess(const QString& root, const QString& certificate, int bytesPerSecond);
    ~FtpServerProcess();
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// vsftpd serving `root` to anonymous logins on 127.0.0.1 (read only, no MLSD: listed through
// LIST), with its configuration in `workDir`; it ends with this object. The program is the
// system's, else the one scripts/interop.sh unpacked, else unpacked here from Debian's package
// (apt-get download, no install) into a cache folder. Where none can be had, or it does not
// serve, running() is false and whyNot() says why.
class VsftpdProcess {
public:
    VsftpdProcess(const QString& root, const QString& workDir);
    ~VsftpdProcess();
    bool running() const { return port_ != 0; }
    QString whyNot() const { return whyNot_; }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
    QString whyNot_;
};

inline const QString kAnonymousUser = QStringLiteral("anonymous");
inline const QString kAnonymousPassword = QStringLiteral("bench@example.org");

// The set as the backup program writes it (Windows-1252, CR LF): the server on `port`, base
// path "private/", passive, the key, and `target` as the store's folder.
void writeFtpSet(const QString& path, int port, const QString& key, const QString& target = QString(),
                 const QString& user = kFtpUser, const QString& password = kFtpPassword);

}  // namespace quorbin::bench
