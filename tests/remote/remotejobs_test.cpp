// The window's remote jobs against a real FTPS server, run as its worker runs them.
#include "remote/ftptestbase.h"
#include "remote/remotejobs.h"

#include "engine/tempfiles.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace quorbin::test {
namespace {

// Each test gets a TLS server whose served tree holds private/a.txt and the empty folder
// private/A/B, both made before the server starts, plus `settings` for it with base path
// "private/". Jobs here use `session`, not the base class's `client`.
class RemoteJobTest : public FtpTest {
protected:
    void SetUp() override
    {
        FtpTest::SetUp();
        QDir().mkpath(host("ftp/private/A/B"));
        putRemote("private/a.txt", "abc");
        startServer(FtpServerKind::Tls);
        settings = serverSettings(true);
    }

    JobResult run(Job& job, std::stop_token stop = {})
    {
        // The reporter writes into `status` and `log` so tests can read what a job reported, while
        // progress is dropped. A default stop token can never be stopped, so a job run without one
        // runs to its end.
        return job.run(JobContext{std::move(stop), RestoreReporter{status, log, noProgress()}});
    }

    // A session as "FTP-Verbindung herstellen" leaves it.
    void open()
    {
        // Open mode also enters the base path, so afterwards the session's current directory is
        // /private.
        ConnectJob connect(session, settings, ConnectJob::Mode::Open);
        ASSERT_TRUE(run(connect).ok());
    }

    FtpSettings settings;
    FtpSession session;
    StatusLines status;
    LogLines log;
};

TEST_F(RemoteJobTest, ConnectingTestsOrOpensTheSessionAndReportsToTheContext)
{
    ConnectJob test(session, settings, ConnectJob::Mode::Test);
    ASSERT_TRUE(run(test).ok());
    EXPECT_TRUE(session.client.Connected());
    // Test mode leaves the session connected and reports to the context: a status line naming the
    // host and a log line with the time difference.
    EXPECT_EQ(status.texts.last(), "verbunden mit: 127.0.0.1");
    EXPECT_TRUE(log.lines.last().startsWith("Zeitdifferenz: "));

    FtpSession other;
    ConnectJob open(other, settings, ConnectJob::Mode::Open);
    ASSERT_TRUE(run(open).ok());
    EXPECT_EQ(other.client.RetrieveCurrentDir(), "/private");

    // A failed login is no failure of the test; entering the base path then is.
    settings.password = QStringLiteral("wrong");
    FtpSession refused;
    ConnectJob testRefused(refused, settings, ConnectJob::Mode::Test);
    // With the wrong password the Test connect still reports ok. The Open connect on that same
    // session then fails with Network and "Nicht verbunden.".
    EXPECT_TRUE(run(testRefused).ok());
    ConnectJob openRefused(refused, settings, ConnectJob::Mode::Open);
    const JobResult result = run(openRefused);
    EXPECT_EQ(result.kind, ErrorKind::Network);
    EXPECT_EQ(result.message, "Nicht verbunden.");
}

TEST_F(RemoteJobTest, ListingAndOpeningANodeGiveTheView)
{
    open();
    ListJob list(session);
    ASSERT_TRUE(run(list).ok());
    ASSERT_TRUE(list.view());
    // Listing /private splits the view into folder names ("A") and file entries ("a.txt").
    EXPECT_EQ(list.view()->directories, QStringList{"A"});
    ASSERT_EQ(list.view()->files.size(), 1);
    EXPECT_EQ(list.view()->files[0].name, "a.txt");

    // The node path is relative to the base path. Opening ["A"] changes the client's directory to
    // /private/A and lists B there.
    OpenNodeJob node(session, {"A"});
    ASSERT_TRUE(run(node).ok());
    ASSERT_TRUE(node.view());
    EXPECT_EQ(node.view()->directories, QStringList{"B"});
    EXPECT_TRUE(node.view()->files.isEmpty());
    EXPECT_EQ(session.client.RetrieveCurrentDir(), "/private/A");
}

TEST_F(RemoteJobTest, DownloadingHandsBackTheDownloadFile)
{
    const QByteArray content = mixedContent(100000, 6);
    writeStoredFile(platform::toWindowsPath(host("ftp/private/Bericht.doc.00002.nxz")), content, "geheim");
    open();
    DownloadJob download(session, "Bericht.doc.00002.nxz", "geheim");
    ASSERT_TRUE(run(download).ok());
    // The download file is named after the stored name's inner extension: "Bericht.doc.00002.nxz"
    // gives TempDirectory() + "§tmp.doc", and the later "gross.bin.00001.nxz" gives "§tmp.bin".
    EXPECT_EQ(download.downloadFile(), TempDirectory() + "§tmp.doc");
    EXPECT_EQ(readFile(download.downloadFile()), content);

    // On success the file is opened through the user. On failure the user gets a message built
    // from the stored name and the result's message.
    FinishRemoteDownload("Bericht.doc.00002.nxz", JobResult::success(), download.downloadFile(), true);
    EXPECT_EQ(user.opened, QStringList{platform::toHostPath(download.downloadFile())});
    FinishRemoteDownload("Bericht.doc.00002.nxz", JobResult::failure(ErrorKind::Network, "Verbindung weg"),
                         download.downloadFile(), true);
    EXPECT_EQ(user.messages,
              QStringList{"Die Datei Bericht.doc.00002.nxz konnte nicht heruntergeladen werden. Verbindung weg"});

    // Without an application for the file the user learns where it is.
    user.messages.clear();
    user.noApplication = true;
    FinishRemoteDownload("Bericht.doc.00002.nxz", JobResult::success(), download.downloadFile(), true);
    EXPECT_EQ(user.messages, QStringList{"Kein Programm zum Öffnen gefunden; die Datei liegt hier: " +
                                         platform::toHostPath(download.downloadFile())});
    // And the program takes it away when it ends.
    RemoveTempOpenFiles(std::chrono::milliseconds(0));
    // A zero wait removes the opened download file at once.
    EXPECT_FALSE(QFileInfo::exists(platform::toHostPath(download.downloadFile())));
}

TEST_F(RemoteJobTest, DeletingGivesTheServersReplyWhenRefused)
{
    // The folder A/Voll is not empty, so the server must refuse deleting it.
    putRemote("private/A/Voll/datei.txt", "x");
    open();
    DeleteFileJob file(session, "a.txt");
    EXPECT_TRUE(run(file).ok());
    EXPECT_FALSE(remoteExists("private/a.txt"));
    // Only the last node, B, is removed; A stays for the refusals below.
    DeleteDirectoryJob directory(session, {"A", "B"});
    EXPECT_TRUE(run(directory).ok());
    EXPECT_FALSE(remoteExists("private/A/B"));

    // Resets the current directory, so both refusals resolve against /private: a.txt is already
    // gone, and A/Voll still holds a file.
    session.client.ChangeDir("/private");
    const std::function<std::unique_ptr<Job>()> refusals[] = {
        [&] { return std::make_unique<DeleteFileJob>(session, "a.txt"); },
        [&] { return std::make_unique<DeleteDirectoryJob>(session, QStringList{"A", "Voll"}); },
    };
    for (const auto& make : refusals) {
        const JobResult result = run(*make());
        EXPECT_EQ(result.kind, ErrorKind::Network);
        EXPECT_FALSE(result.message.isEmpty());
    }
    EXPECT_TRUE(remoteExists("private/A/Voll/datei.txt"));
}

TEST_F(RemoteJobTest, AStoppedJobIsCancelledAndChangesNothing)
{
    open();
    // Moving to "/" lets the end of the test show that no cancelled job changed the client's
    // directory.
    session.client.ChangeDir("/");
    FtpSession unconnected;
    std::stop_source stop;
    // The stop is requested before any job runs. Each job must return Cancelled without
    // connecting, deleting or leaving a temp file.
    stop.request_stop();
    const std::function<std::unique_ptr<Job>()> jobs[] = {
        [&] { return std::make_unique<ConnectJob>(unconnected, settings, ConnectJob::Mode::Open); },
        [&] { return std::make_unique<ListJob>(session); },
        [&] { return std::make_unique<OpenNodeJob>(session, QStringList{"A"}); },
        [&] { return std::make_unique<DownloadJob>(session, "a.txt", ""); },
        [&] { return std::make_unique<DeleteFileJob>(session, "private/a.txt"); },
        [&] { return std::make_unique<DeleteDirectoryJob>(session, QStringList{"A", "B"}); },
    };
    for (const auto& make : jobs) {
        const JobResult result = run(*make(), stop.get_token());
        EXPECT_EQ(result.kind, ErrorKind::Cancelled) << describe(result).toStdString();
    }
    EXPECT_FALSE(unconnected.client.Connected());
    EXPECT_TRUE(remoteExists("private/a.txt"));
    EXPECT_TRUE(remoteExists("private/A/B"));
    EXPECT_EQ(tempFiles(), QStringList{});
    // No stop stays behind on the client.
    EXPECT_EQ(session.client.RetrieveCurrentDir(), "/");
}

TEST_F(RemoteJobTest, AStopDuringASlowDownloadEndsItAndLeavesNothing)
{
    // The file is 4 << 20 = 4194304 bytes. At 262144 bytes per second the download would take
    // about 16 s, far longer than the wait for the stop.
    writeStoredFile(platform::toWindowsPath(host("ftp/private/gross.bin.00001.nxz")), mixedContent(4 << 20, 9), "geheim");
    // This replaces the server from SetUp with a throttled one, so `settings` is rebuilt from the
    // new server.
    startServer(FtpServerKind::Tls, {.bytesPerSecond = 256 * 1024});
    settings = serverSettings(true);
    open();
    const QString last = TempDirectory() + "§tmp.bin";
    // This stands for a previous download. A stopped download must leave it untouched.
    writeFile(last, "the last download");
    // Past the first block handed to the decoder.
    std::atomic<qint64> received = 0;
    // The callback runs on the worker thread, so the byte count it stores is atomic.
    session.client.onWork = [&](qint64 count) { received = count; };
    std::stop_source stop;
    JobResult result;
    std::thread worker([&] {
        DownloadJob job(session, "gross.bin.00001.nxz", "geheim");
        result = run(job, stop.get_token());
    });
    awaitUntil([&] { return received > 600 * 1024; });
    stop.request_stop();  // "Aktion abbrechen"
    worker.join();

    EXPECT_GT(received, 600 * 1024);
    EXPECT_EQ(result.kind, ErrorKind::Cancelled) << describe(result).toStdString();
    EXPECT_EQ(readFile(last), "the last download");
    // Only the earlier §tmp.bin remains; the stopped download left no file of its own.
    EXPECT_EQ(tempFiles(), QStringList{"§tmp.bin"});
}

TEST_F(RemoteJobTest, AJobIsRefusedWhileAnotherOperationRuns)
{
    // The 64 MiB file keeps the transfer running long enough for the second job to meet a busy
    // client.
    putRemote("private/big.bin", QByteArray(64 * 1024 * 1024, 'b'));
    open();
    std::atomic<bool> transferring = false;
    std::atomic<bool> refusedSeen = false;
    // The callback holds the transfer inside the client until the refusal has been seen, then
    // aborts it. That abort is why the download ends Cancelled.
    session.client.onWork = [&](qint64) {
        transferring = true;
        awaitUntil([&] { return refusedSeen.load(); });
        session.client.Abort();
    };
    JobResult download;
    std::thread worker([&] {
        DownloadJob job(session, "big.bin", "");
        download = job.run(quietContext());
    });
    awaitUntil([&] { return transferring.load(); });
    DeleteFileJob other(session, "a.txt");
    // This runs on the test thread while the worker's download holds the client. It is refused
    // without deleting anything.
    const JobResult refused = run(other);
    refusedSeen = true;
    worker.join();

    EXPECT_EQ(refused.kind, ErrorKind::Refused);
    EXPECT_EQ(refused.message, "Der FTP-Client ist mit einer anderen Operation beschäftigt.");
    EXPECT_TRUE(remoteExists("private/a.txt"));
    EXPECT_EQ(download.kind, ErrorKind::Cancelled);
}

}  // namespace
}  // namespace quorbin::test
