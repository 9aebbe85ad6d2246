#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";

// Runs the command with a small file system of its own at `mountPoint`, in a user and mount
// namespace: a real disk that fills up, without root and without touching the machine's mounts.
struct SmallDiskRun {
    int exitCode = -1;
    QString output;
};
SmallDiskRun runOnSmallDisk(const QString& mountPoint, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("unshare", QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                                         "mount -t tmpfs -o size=256k tmpfs \"$1\" && shift && exec \"$@\"", "sh",
                                         mountPoint, QStringLiteral(QUORBIN_CLI)} +
                                 arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

bool namespacesWork()
{
    QProcess probe;
    probe.start("unshare", {"--user", "--map-root-user", "--mount", "true"});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

using DirFullTargetTest = SandboxTest;

TEST_F(DirFullTargetTest, AFullDiskEndsTheWalkAndTheSummarySaysSo)
{
    if (!namespacesWork())
        GTEST_SKIP() << "this kernel lets no user make a mount namespace (unshare -rm)";
    // One damaged file first, then more than the disk holds: the summary must name the full
    // disk, not the damaged file, and the walk must not go on to fail every remaining file.
    writeFile(kStart + "\\0-kaputt.txt.00001.nxz", "no container");
    QList<QByteArray> contents;
    for (int i = 0; i < 60; ++i) {
        QByteArray content(32 * 1024, '\0');
        QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        contents << content;
        writeStoredFile(kStart + QString("\\f%1.bin.00001.nxz").arg(i, 2, 10, QChar('0')), content, {},
                        QDateTime(QDate(2018, 4, 10), QTime(10, 0)));
    }
    platform::createFolders("E:\\Voll\\");

    const SmallDiskRun run = runOnSmallDisk(host("e/Voll"), {"dir", "--jobs", "2", "--to", "E:\\Voll", kStart});

    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains("angehalten: Ziel nicht beschreibbar (kein Platz auf dem Datenträger)"))
        << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains("nicht erreicht")) << qPrintable(run.output);
    EXPECT_LT(run.output.count("ERROR"), 8) << qPrintable(run.output);
}

}  // namespace
}  // namespace quorbin::test
