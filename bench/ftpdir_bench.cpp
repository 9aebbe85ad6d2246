// A tree of 2,000 keyed stored files (about 330 MiB of containers) restored from an FTP server
// on 127.0.0.1 by `quorbin-restore ftp … dir` (four connections, each file deciphered and
// expanded as it arrives) against `lftp -e 'mirror --parallel=4'` copying the same containers
// from the same server, alone and followed by a local `quorbin-restore dir` of the copies.
// Against vsftpd (started by the bench, see VsftpdProcess; skipped when it cannot be had) and
// against the tests' server; alternating runs, medians. The trees that ftp dir and the local
// dir wrote must be the same.
// Usage: ftpdir_bench [DIR] [FILES] [ROUNDS]  (defaults: /var/tmp, 2000, 5)
#include "support/benchftp.h"
#include "support/benchsupport.h"

#include "engine/keycipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

using namespace quorbin;
using namespace quorbin::bench;

namespace {

const QString kKey = QStringLiteral("Zwölf-Zeiche");
constexpr int kFolders = 20;

// The mirror below root/private: Set1/C$/Daten/fNN/DateiN.bin.00001.nxz, keyed, about 100 KiB
// of container each.
void writeMirror(const QString& root, int files)
{
    QRandomGenerator random(5);
    static const QByteArray words = "Angebot Rechnung Brief an die Bank, Datum 19.04.2018; Summe 1500 EUR.\r\n";
    const QByteArray keyBytes = KeyBytes(kKey);
    QByteArray content(200 * 1024, '\0');
    QByteArray container(qsizetype(compressBound(uLong(content.size()))), '\0');
    for (int i = 0; i < files; ++i) {
        for (qsizetype b = 0; b < content.size(); ++b)
            content[b] = b % 2 == 0 ? char(random.bounded(256u)) : words.at((b + i) % words.size());
        uLongf size = uLongf(container.size());
        compress2(reinterpret_cast<Bytef*>(container.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
                  uLong(content.size()), 1);
        QByteArray stored = container.left(qsizetype(size));
        CipherBuffer(true, stored.data(), stored.size(), keyBytes, 0);
        const QString folder = QStringLiteral("%1/private/Set1/C$/Daten/f%2").arg(root).arg(i % kFolders);
        QDir().mkpath(folder);
        writeText(QStringLiteral("%1/Datei%2.bin.00001.nxz").arg(folder).arg(i), stored);
    }
}

// Whether every file below `a` is below `b` with the same bytes, and `b` holds no others.
bool sameTrees(const QString& a, const QString& b)
{
    int files = 0;
    QDirIterator it(a, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!sameFiles(path, b + path.mid(a.size())))
            return false;
        ++files;
    }
    int others = 0;
    QDirIterator other(b, QDir::Files, QDirIterator::Subdirectories);
    for (; other.hasNext(); other.next())
        ++others;
    return files == others;
}

qint64 treeBytes(const QString& root, int* files = nullptr)
{
    qint64 bytes = 0;
    int count = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
        ++count;
    }
    if (files)
        *files = count;
    return bytes;
}

}  // namespace

struct Server {
    QString name;
    int port = 0;
    QString user;
    QString password;
};

// Every contender against one server; false when a restored tree is not what the mirror holds.
bool measure(const QString& dir, const Server& server, int rounds)
{
    const QString set = dir + "/bench.set";
    writeFtpSet(set, server.port, kKey, "Z:" + dir + "/store", server.user, server.password);
    const QString copy = dir + "/copy";       // lftp's copy of the containers
    const QString local = dir + "/local";     // the local dir of that copy
    const QString remote = dir + "/remote";   // what ftp dir restored
    const QStringList env{"TMPDIR=" + dir + "/tmp", "QUORBIN_WINDIR=" + dir + "/win"};
    const QString lftp = findProgram("lftp");
    const QString cli = QStringLiteral(QUORBIN_CLI);
    // Each contender takes away its own last output before it starts (untimed), so that after
    // the rounds the last trees of the local dir and of ftp dir are there to compare.
    const auto clear = [](const QStringList& folders) {
        for (const QString& folder : folders)
            QDir(folder).removeRecursively();
    };
    const auto mirror = [&] {
        clear({copy});
        const QString script = QStringLiteral("set ftp:ssl-allow no; set net:max-retries 2; "
                                              "mirror --parallel=4 private/Set1/C$/Daten %1/Set1/C$/Daten; quit")
                                   .arg(copy);
        return runMeasured(lftp, {"-u", server.user + "," + server.password, "-p", QString::number(server.port), "-e",
                                  script, "127.0.0.1"});
    };
    const auto ftpDir = [&](const QStringList& more) {
        clear({remote});
        return runMeasured(cli,
                           QStringList{"ftp", "--set", set, "--no-tls", "--no-dirservice", "dir", "Set1/C$/Daten",
                                       "--to", remote} +
                               more,
                           env, {}, "/dev/null");
    };
    const QList<Contender> contenders{
        {"lftp mirror --parallel=4", mirror},
        {"lftp mirror + local dir",
         [&] {
             clear({local});
             Run both = mirror();
             if (both.exitCode != 0)
                 return both;
             const Run restore = runMeasured(cli, {"dir", copy + "/Set1/C$/Daten", "--to", local},
                                             env + QStringList{"QUORBIN_KEY=" + kKey}, {}, "/dev/null");
             both.exitCode = restore.exitCode;
             both.seconds += restore.seconds;
             both.peakKiB = std::max(both.peakKiB, restore.peakKiB);
             return both;
         }},
        {"ftp dir (4 connections)", [&] { return ftpDir({}); }},
        {"ftp dir --jobs 8", [&] { return ftpDir({"--jobs", "8"}); }},
    };
    const QList<Run> runs = alternatingMedians(rounds, contenders);
    int restored = 0;
    const qint64 restoredBytes = treeBytes(remote, &restored);
    const bool same = restored > 0 && sameTrees(local, remote);
    clear({copy, local, remote});
    if (!same) {
        std::printf("%s: ftp dir restored other files than the local dir of lftp's copy\n", qPrintable(server.name));
        return false;
    }
    std::printf("\n%s (%d files, %.0f MiB restored; median of %d alternating runs)\n", qPrintable(server.name),
                restored, restoredBytes / 1048576.0, rounds);
    for (qsizetype i = 0; i < runs.size(); ++i)
        std::printf("  %-26s %6.2f s  %.2fx lftp mirror  %.2fx mirror + local dir  peak %ld KiB\n",
                    qPrintable(contenders[i].name), runs[i].seconds, runs[i].seconds / runs[0].seconds,
                    runs[i].seconds / runs[1].seconds, runs[i].peakKiB);
    return true;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = (args.size() > 1 ? args.at(1) : QStringLiteral("/var/tmp")) + "/quorbin-ftpdir-bench";
    const int files = args.size() > 2 ? args.at(2).toInt() : 2000;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 5;
    if (QStandardPaths::findExecutable("lftp").isEmpty())
        stop("lftp is missing: sudo apt-get install lftp");
    const QString root = dir + QStringLiteral("/mirror-%1").arg(files);
    if (!QDir(root).exists()) {
        std::printf("writing a mirror of %d stored files…\n", files);
        writeMirror(root, files);
    }
    for (const char* sub : {"/tmp", "/win", "/store"})
        QDir().mkpath(dir + sub);
    writeText(dir + "/win/quorbin.ini", "[MF]\r\nMITSSL=0\r\nMITVZ=0\r\n");
    int served = 0;
    const qint64 containerBytes = treeBytes(root + "/private/Set1/C$/Daten", &served);
    std::printf("%d stored files, %.0f MiB of containers\n", served, containerBytes / 1048576.0);

    bool same = true;
    {
        const VsftpdProcess vsftpd(root, dir + "/vsftpd");
        if (vsftpd.running())
            same = measure(dir, {"vsftpd", vsftpd.port(), kAnonymousUser, kAnonymousPassword}, rounds);
        else
            std::printf("\nvsftpd: skipped, %s\n", qPrintable(vsftpd.whyNot()));
    }
    const FtpServerProcess tests(root, QString(), 0);
    same = measure(dir, {"the tests' server (pyftpdlib)", tests.port(), kFtpUser, kFtpPassword}, rounds) && same;
    return same ? 0 : 1;
}
