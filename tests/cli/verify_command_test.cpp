/*
 * Runs quorbin-restore verify over a store folder that holds good containers beside one of each
 * bad kind. Each bad file is expected on stdout as path, tab and cause, with a count summary on
 * stderr and exit 1. A folder with no bad file exits 0 and prints nothing on stdout. The last test
 * checks that dir --dry-run reads the same files, reports the same failures and writes nothing to
 * its target.
 */
#include "engine/keycipher.h"
#include "fixtures/cli.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"


#include <QFile>
#include <gtest/gtest.h>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";

QDateTime at(int day) { return QDateTime(QDate(2018, 4, day), QTime(10, 0, 2)); }

// The array is taken by value, so CipherBuffer works in place on this copy and the caller's bytes
// stay plain.
QByteArray enciphered(QByteArray bytes, const QString& key)
{
    CipherBuffer(true, bytes.data(), bytes.size(), KeyBytes(key), 0);
    return bytes;
}

// One container of each bad kind beside good ones; the store's key is "k".
class VerifyCommandTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // One content serves the good versions and, through its container, the bad ones.
        const QByteArray content = mixedContent(200000, 3);
        const QByteArray container = containerOf(content);
        writeStoredFile(kStart + "\\gut.txt.00001.nxz", content, "k", at(10));
        writeStoredFile(kStart + "\\gut.txt.00002.nxz", content, "k", at(11));
        writeStoredFile(kStart + "\\Sub\\tief.txt.00001.nxz", "tief", "k", at(10));
        QByteArray damaged = container;
        // XOR 0x55 changes bits of the middle byte; expected cause "Datei beschädigt".
        damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x55);
        writeFile(kStart + "\\kaputt.txt.00001.nxz", enciphered(damaged, "k"));
        // The first half of the container only; expected cause "Datei ist abgeschnitten".
        writeFile(kStart + "\\kurz.txt.00001.nxz", enciphered(container.left(container.size() / 2), "k"));
        // Zero bytes; expected cause "Datei ist leer".
        writeFile(kStart + "\\leer.txt.00001.nxz", QByteArray());
        // Stored under another key; expected cause "falscher Schlüssel".
        writeStoredFile(kStart + "\\fremd.txt.00001.nxz", content, "anderer", at(10));
        // Only the older version is bad: the newest rule never reads it.
        writeFile(kStart + "\\alt.txt.00001.nxz", enciphered(container.left(100), "k"));
        // Gives 00001 day 10 against 00002's day 12, so 00001 is the older version.
        platform::setLastWriteTime(kStart + "\\alt.txt.00001.nxz", at(10));
        writeStoredFile(kStart + "\\alt.txt.00002.nxz", content, "k", at(12));
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUORBIN_KEY", "k");
        return e;
    }
    // The bad files' lines, sorted: path and cause.
    static QStringList badLines(const CliResult& r)
    {
        // SkipEmptyParts drops the empty piece after the final newline. Sorting makes the result
        // independent of the order in which parallel jobs finish.
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }
};

TEST_F(VerifyCommandTest, NamesEachBadFileWithItsCause)
{
    // One job and three jobs must give the same lines and counts. The newest rule checks 7 files:
    // one gut, tief, kaputt, kurz, leer, fremd and alt's newest. Of these, 4 are bad.
    for (const QString jobs : {"1", "3"}) {
        const CliResult r = runCli({"verify", kStart, "--jobs", jobs}, env());
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        EXPECT_EQ(badLines(r), (QStringList{kStart + "\\fremd.txt.00001.nxz\tfalscher Schlüssel",
                                            kStart + "\\kaputt.txt.00001.nxz\tDatei beschädigt",
                                            kStart + "\\kurz.txt.00001.nxz\tDatei ist abgeschnitten",
                                            kStart + "\\leer.txt.00001.nxz\tDatei ist leer"}))
            << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains("geprüft: 7 Dateien")) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains("fehlerhaft: 4")) << qPrintable(r.err);
    }
}

TEST_F(VerifyCommandTest, AllVersionsReadsTheOlderOnesToo)
{
    // All versions make 9 files, because gut and alt each add their older version, and 5 are bad,
    // because alt's older one is cut short.
    const CliResult r = runCli({"verify", kStart, "--all-versions"}, env());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(badLines(r).contains(kStart + "\\alt.txt.00001.nxz\tDatei ist abgeschnitten")) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("geprüft: 9 Dateien")) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("fehlerhaft: 5")) << qPrintable(r.err);
}

TEST_F(VerifyCommandTest, AGoodTreeExitsWithZeroAndWritesNothing)
{
    const QString good = kStart + "\\Sub";
    const CliResult r = runCli({"verify", good}, env());
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("geprüft: 1 Datei,")) << qPrintable(r.err);
    // verify writes no file anywhere under C:\.
    EXPECT_TRUE(snapshot("C:\\").isEmpty());
}

TEST_F(VerifyCommandTest, UnreadableFolderIsABadEntry)
{
    // Permission bits do not stop root from reading, so the check means nothing there.
    if (!permissionsBind())
        GTEST_SKIP() << "this process reads every folder (root); scripts/test.sh runs it again without that";
    const QString host = platform::toHostPath(kStart + "\\Sub");
    // Removes every permission from Sub. It is given back right after the run, before any check,
    // so the folder can be cleaned up.
    QFile::setPermissions(host, QFileDevice::Permissions());
    const CliResult r = runCli({"verify", kStart + "\\Sub"}, env());
    QFile::setPermissions(host, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Verzeichnis nicht lesbar")) << qPrintable(r.out);
}

TEST_F(VerifyCommandTest, UsageErrors)
{
    EXPECT_EQ(runCli({"verify"}, env()).exitCode, 2);
    // Zero jobs is refused as a usage error.
    EXPECT_EQ(runCli({"verify", kStart, "--jobs", "0"}, env()).exitCode, 2);
}

// A dry run reads what it would restore: the same bad files get their ERROR lines, and the
// exit status is that of a real run.
TEST_F(VerifyCommandTest, DryRunOfDirReportsWhatWouldFail)
{
    // A dry run to E:\Neu: ERROR lines are expected for the four bad files and none for gut, exit
    // 1, and nothing under E:\.
    const CliResult r = runCli({"dir", kStart, "--to", "E:\\Neu", "--dry-run"}, env());
    EXPECT_EQ(r.exitCode, 1);
    for (const QString name : {"fremd", "kaputt", "kurz", "leer"})
        EXPECT_TRUE(r.out.contains("ERROR *****" + kStart + "\\" + name + ".txt.00001.nxz--->   nicht rückgesichert"))
            << qPrintable(name) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains("ERROR *****" + kStart + "\\gut")) << qPrintable(r.out);
    EXPECT_TRUE(snapshot("E:\\").isEmpty());
}

}  // namespace
}  // namespace quorbin::test
