// The FTP client against a real FTP/FTPS server on 127.0.0.1.
#include "remote/ftpclient.h"
#include "remote/ftperror.h"
#include "remote/ftptestbase.h"

#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <optional>
#include <stop_token>
#include <thread>

namespace quorbin::test {
namespace {

using namespace std::chrono_literals;

// Runs the action and returns the FtpError it throws, or nullopt if it returns normally; any other
// exception type propagates to the test. Copying the error out of the handler lets the test
// inspect replyCode, cancelled or tlsRefused after the stack has unwound.
std::optional<FtpError> failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FtpError& error) {
        return error;
    }
    return std::nullopt;
}

// Yields "(no error)" when nothing is thrown, so an unexpected success shows up as a readable
// mismatch in EXPECT_EQ instead of a dereference of an empty optional.
QString errorText(const std::function<void()>& action)
{
    const auto failure = failureOf(action);
    return failure ? failure->text() : QStringLiteral("(no error)");
}

class FtpClientTest : public FtpTest {
protected:
    // Maps a name under the fixture's host directory to a Windows-style path with
    // platform::toWindowsPath; every local target of Get in these tests goes through it.
    QString local(const QString& name) const { return platform::toWindowsPath(host(name)); }
};

TEST_F(FtpClientTest, LogsInOverExplicitTlsAndLearnsTheServersFeatures)
{
    startServer(FtpServerKind::Tls);
    // The TLS request has to be made before Connect; once connected, useTls is refused, as a later
    // test shows.
    client.useTls();
    client.Connect();
    EXPECT_TRUE(client.Connected());
    // The server's login directory is the remote root, reported as "/".
    EXPECT_EQ(client.RetrieveCurrentDir(), "/");
    EXPECT_TRUE(client.announcesMlsd());
    EXPECT_TRUE(client.announcesUtf8());
    EXPECT_TRUE(client.tlsInUse());
}

TEST_F(FtpClientTest, TheTlsServerRefusesAClientWithoutTls)
{
    // The test server insists on TLS, so a session that works there did use it.
    startServer(FtpServerKind::Tls);
    // This client never called useTls, so it connects in plain text and the TLS-only server turns
    // it away; the failed Connect must leave Connected false.
    EXPECT_THROW(client.Connect(), FtpError);
    EXPECT_FALSE(client.Connected());
}

TEST_F(FtpClientTest, TlsIsRequestedNotRequired)
{
    startServer(FtpServerKind::Plain);
    // On a plain server the TLS request falls back to an unencrypted session: it works, but
    // tlsInUse reports false.
    client.useTls();
    client.Connect();
    EXPECT_TRUE(client.Connected());
    EXPECT_FALSE(client.tlsInUse());
    EXPECT_EQ(client.RetrieveCurrentDir(), "/");
}

TEST_F(FtpClientTest, RequiredTlsThatTheServerRefusesFailsBeforeTheLogin)
{
    startServer(FtpServerKind::Plain);
    client.useTls();
    // setTlsRequired turns that fallback into a failure: Connect throws an FtpError flagged
    // tlsRefused.
    client.setTlsRequired(true);
    const auto failure = failureOf([&] { client.Connect(); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->tlsRefused());
    EXPECT_EQ(failure->text(), "Der Server lehnt TLS ab; ohne TLS wird nicht verbunden, weil TLS vorgeschrieben ist.");
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(server().loginAttempts(), 0);  // the password never went out in clear
}

TEST_F(FtpClientTest, TlsSetUpMovesTheImplicitPortOnlyAndIsRefusedWhileConnected)
{
    // Each pair is the configured port and the port after useTls: only 990, the implicit FTPS
    // port, moves to 21, while 2121 and 21 stay as they are.
    for (const auto& [configured, used] : {std::pair{990, 21}, {2121, 2121}, {21, 21}}) {
        FtpClient fresh;
        fresh.setPort(configured);
        fresh.useTls();
        // Streaming the configured port into the failure message names the failing case.
        EXPECT_EQ(fresh.port(), used) << configured;
    }
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    // useTls on a live session throws instead of changing it, and the session stays connected.
    EXPECT_EQ(errorText([&] { client.useTls(); }),
              "Dieser Wert kann nicht gesetzt werden, während der Client verbunden ist.");
    EXPECT_TRUE(client.Connected());
}

TEST_F(FtpClientTest, FailedLoginsLeaveTheClientDisconnected)
{
    startServer(FtpServerKind::Plain);
    client.setPassword("wrong");
    // Only a substring of the server's reply is checked; server().errors() is printed on failure
    // to show what the server logged.
    EXPECT_TRUE(errorText([&] { client.Connect(); }).contains("Authentication failed")) << server().errors().toStdString();
    EXPECT_FALSE(client.Connected());

    FtpClient nowhere;
    nowhere.setHost("127.0.0.1");
    nowhere.setPort(1);  // nothing listens there
    // A refused TCP connect also throws, and leaves the client in a state where later commands
    // report that it is not connected.
    EXPECT_THROW(nowhere.Connect(), FtpError);
    EXPECT_FALSE(nowhere.Connected());
    EXPECT_EQ(errorText([&] { nowhere.RetrieveCurrentDir(); }), "Nicht verbunden.");
}

TEST_F(FtpClientTest, TracksTheCurrentDirectory)
{
    putRemote("private/DS/a.txt", "a");
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    // A trailing slash and a relative name both resolve against the current directory, so the path
    // after these two calls is /private/DS.
    client.ChangeDir("private/");
    client.ChangeDir("DS");
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private/DS");
    client.setTransferType(FtpTransferType::Image);  // this server tells no sizes in ASCII mode
    EXPECT_EQ(client.Size("a.txt"), 1);
    // ".." goes up one level, and an absolute path given with a trailing slash comes back without
    // it.
    client.ChangeDir("..");
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private");
    client.ChangeDir("/private/DS/");
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private/DS");
}

TEST_F(FtpClientTest, AMissingDirectoryIsRefusedWithTheServersReplyAndTheSessionGoesOn)
{
    putRemote("private/x", "");
    startServer(FtpServerKind::Plain);
    client.Connect();
    client.ChangeDir("private");
    try {
        // The server's refusal arrives as an FtpError that carries reply code 550 and a non-empty
        // text.
        client.ChangeDir("nothere");
        FAIL() << "changed into a missing directory";
    } catch (const FtpError& error) {
        EXPECT_EQ(error.replyCode(), 550);
        EXPECT_FALSE(error.text().isEmpty());
    }
    EXPECT_TRUE(client.Connected());
    // A failed ChangeDir leaves the tracked current directory unchanged.
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private");
}

TEST_F(FtpClientTest, MakesRemovesAndDeletesInTheCurrentDirectory)
{
    putRemote("private/old.txt", "x");
    // Archiv is created on the server side directly, so a later MakeDir of that name collides with
    // an existing directory.
    QDir().mkpath(host("ftp/private/Archiv"));
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.ChangeDir("private");

    client.MakeDir("Timecheck");
    // The server serves host("ftp") as its root, so the remote path private/Timecheck is checked
    // on disk at host("ftp/private/Timecheck").
    EXPECT_TRUE(QFileInfo(host("ftp/private/Timecheck")).isDir());
    client.RemoveDir("Timecheck");
    EXPECT_FALSE(remoteExists("private/Timecheck"));
    client.Delete("old.txt");
    EXPECT_FALSE(remoteExists("private/old.txt"));

    // Each command now targets something gone or present: the directory just removed, the file
    // just deleted, and the existing Archiv.
    for (const auto& refused : std::initializer_list<std::function<void()>>{
             [&] { client.RemoveDir("Timecheck"); }, [&] { client.Delete("old.txt"); },
             [&] { client.MakeDir("Archiv"); }}) {
        try {
            refused();
            ADD_FAILURE() << "no refusal";
        } catch (const FtpError& error) {
            // Integer division keeps the first digit, so 550 / 100 == 5 and any 5xx reply passes.
            EXPECT_EQ(error.replyCode() / 100, 5) << error.text().toStdString();
        }
    }
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private");
}

TEST_F(FtpClientTest, ListsThroughMlsd)
{
    putRemote("private/a.txt", QByteArray(1234, 'a'));
    putRemote("private/Grüße §1.txt", "g");
    QDir().mkpath(host("ftp/private/Archiv"));
    // The stamp is set as a.txt's modification time; MLSD facts carry seconds, so the listed time
    // must match to the second.
    const QDateTime stamp(QDate(2018, 4, 19), QTime(14, 3, 12));
    QFile file(host("ftp/private/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.ChangeDir("private");
    client.List();
    // QMap orders by key, so the comparison does not depend on the server's listing order; QString
    // compares UTF-16 code units, which puts "Archiv" and "Grüße §1.txt" before "a.txt".
    QMap<QString, FtpListEntry> byName;
    for (const FtpListEntry& entry : client.DirectoryListing())
        byName.insert(entry.name, entry);
    // The name with umlauts, ß and § comes through MLSD unchanged.
    ASSERT_EQ(byName.keys(), (QStringList{"Archiv", "Grüße §1.txt", "a.txt"}));
    EXPECT_TRUE(byName["Archiv"].directory);
    EXPECT_FALSE(byName["a.txt"].directory);
    EXPECT_EQ(byName["a.txt"].size, 1234);
    EXPECT_EQ(byName["a.txt"].modified, stamp);
}

TEST_F(FtpClientTest, WithoutMlsdTheListIsRead)
{
    putRemote("private/a.txt", QByteArray(1234, 'a'));
    // The leading spaces in this name must survive LIST parsing, which has to find where the name
    // begins after whitespace-separated columns.
    putRemote("private/  Mein Bericht.doc", "b");
    QDir().mkpath(host("ftp/private/Archiv"));
    // verweis is a symbolic link to a.txt; its listing entry must have type "link" and must not
    // count as a directory.
    ASSERT_TRUE(QFile::link("a.txt", host("ftp/private/verweis")));
    QFile big(host("ftp/private/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(5LL << 30));  // sparse: 5 GiB without the disk space
    big.close();
    // Recent enough for "Apr 19 14:03" rather than "Apr 19  2018": the minute is listed.
    const QDateTime stamp = QDateTime(QDate::currentDate().addDays(-10), QTime(14, 3, 12));
    // The listed time comes from this stamp, set on the remote file after it was written.
    setRemoteTime("private/a.txt", stamp);

    startServer(FtpServerKind::NoMlsd);
    client.Connect();
    // The NoMlsd server does not announce MLSD, so List has to read the LIST output.
    EXPECT_FALSE(client.announcesMlsd());
    client.ChangeDir("private");
    client.List();
    QMap<QString, FtpListEntry> byName;
    for (const FtpListEntry& entry : client.DirectoryListing())
        byName.insert(entry.name, entry);
    // A space (0x20) sorts before uppercase letters, so "  Mein Bericht.doc" is the first key.
    ASSERT_EQ(byName.keys(), (QStringList{"  Mein Bericht.doc", "Archiv", "a.txt", "big.bin", "verweis"}));
    EXPECT_TRUE(byName["Archiv"].directory);
    EXPECT_FALSE(byName["a.txt"].directory);
    EXPECT_EQ(byName["a.txt"].size, 1234);
    // The listing shows only hours and minutes for this recent file, so the parsed time is
    // 14:03:12 minus 12 seconds, that is 14:03:00, with resolution Minute.
    EXPECT_EQ(byName["a.txt"].modified, stamp.addSecs(-12));
    EXPECT_EQ(byName["a.txt"].resolution, FtpTimeResolution::Minute);
    // 5 << 30 is 5368709120 bytes, beyond 32 bits, so parsing and the size field must keep 64-bit
    // values.
    EXPECT_EQ(byName["big.bin"].size, 5LL << 30);
    EXPECT_EQ(byName["verweis"].type, "link");
    EXPECT_FALSE(byName["verweis"].directory);

    client.setTransferType(FtpTransferType::Image);
    // The name with leading spaces has to reach the server unchanged for the download to find the
    // file.
    client.Get("  Mein Bericht.doc", local("bericht.doc"));
    EXPECT_EQ(readFile(local("bericht.doc")), "b");
}

TEST_F(FtpClientTest, ListedNonAsciiNamesGoBackAsTheServerListedThem)
{
    // vsftpd on Linux sends UTF-8 names without announcing UTF8; other servers send Latin-1.
    for (const FtpServerKind kind : {FtpServerKind::NoMlsd, FtpServerKind::NoMlsdUtf8Names}) {
        // SCOPED_TRACE labels every failure inside the loop with the server kind.
        SCOPED_TRACE(kind == FtpServerKind::NoMlsd ? "Latin-1 names" : "UTF-8 names");
        putRemote("private/Büro/Grüße.txt", "inhalt");
        startServer(kind);
        // A fresh client for each server start; false matches the non-TLS server kinds, as in the
        // other pointAtServer calls.
        FtpClient ftp;
        pointAtServer(ftp, false);
        ftp.setTransferType(FtpTransferType::Image);
        ftp.Connect();
        // Neither kind announces UTF8, so the client cannot learn the name encoding from the
        // features and has to reuse the form in which each name was listed.
        EXPECT_FALSE(ftp.announcesUtf8());
        ftp.ChangeDir("private");
        ftp.List();
        ASSERT_EQ(ftp.DirectoryListing().size(), 1);
        EXPECT_EQ(ftp.DirectoryListing()[0].name, "Büro");
        ftp.ChangeDir("Büro");
        EXPECT_EQ(ftp.RetrieveCurrentDir(), "/private/Büro");
        ftp.List();
        ASSERT_EQ(ftp.DirectoryListing().size(), 1);
        EXPECT_EQ(ftp.DirectoryListing()[0].name, "Grüße.txt");
        EXPECT_EQ(ftp.Size("Grüße.txt"), 6);
        ftp.Get("Grüße.txt", local("got.txt"));
        EXPECT_EQ(readFile(local("got.txt")), "inhalt");
        // An absolute path made of both listed names has to be encoded the same way.
        ftp.Get("/private/Büro/Grüße.txt", local("again.txt"));
        EXPECT_EQ(readFile(local("again.txt")), "inhalt");
        ftp.Delete("Grüße.txt");
        EXPECT_FALSE(remoteExists("private/Büro/Grüße.txt"));
        // local() maps the same host paths, so this removes the downloads and lets the next
        // round's Get create them anew; Get refuses existing files.
        QFile::remove(host("got.txt"));
        QFile::remove(host("again.txt"));
    }
}

TEST_F(FtpClientTest, NamesNeverListedGoAsLatin1WithoutUtf8)
{
    putRemote("Grüße.txt", "12345");
    putRemote("a?b.txt", "123");
    startServer(FtpServerKind::NoMlsd);
    client.Connect();
    client.setTransferType(FtpTransferType::Image);
    // This name was never listed, so without UTF8 the client sends it as Latin-1, which is how the
    // NoMlsd server stores it.
    EXPECT_EQ(client.Size("Grüße.txt"), 5);
    // The file on the server is literally named "a?b.txt", so the substituted character still
    // finds it.
    EXPECT_EQ(client.Size("a€b.txt"), 3);  // "€" has no Latin-1 form and goes as "?"
}

TEST_F(FtpClientTest, ALoginDirectoryWithADriveKeepsItsFirstCharacter)
{
    putRemote("private/a.txt", "abc");
    // drivePaths makes the server report directories with a drive prefix; the expected "C:/" shows
    // that the drive letter survives the client's reading of the reply.
    startServer(FtpServerKind::Plain, {.drivePaths = true});
    client.setTransferType(FtpTransferType::Image);
    client.Connect();
    EXPECT_EQ(client.RetrieveCurrentDir(), "C:/");
    client.ChangeDir("private");
    // Changing into a relative directory extends the drive path.
    EXPECT_EQ(client.RetrieveCurrentDir(), "C:/private");
    client.List();
    ASSERT_EQ(client.DirectoryListing().size(), 1);
    EXPECT_EQ(client.Size("a.txt"), 3);
    client.Get("a.txt", local("a.txt"));
    EXPECT_EQ(readFile(local("a.txt")), "abc");
}

TEST_F(FtpClientTest, FailuresNameTheRemoteFileOrDirectory)
{
    QDir().mkpath(host("ftp/private"));
    // This server refuses RETR without naming the file, as vsftpd does.
    startServer(FtpServerKind::NoMlsd);
    client.setTransferType(FtpTransferType::Image);
    client.Connect();
    client.ChangeDir("private");
    // The server's reply does not name the file, so the client prefixes the full remote path,
    // built from the current directory and the relative name.
    EXPECT_EQ(errorText([&] { client.Get("fehlt.txt", local("fehlt.txt")); }),
              "/private/fehlt.txt: No such file or directory.");
    // Only the prefix is fixed; the server's own wording follows it.
    EXPECT_TRUE(errorText([&] { client.ChangeDir("nirgends"); }).startsWith("/private/nirgends: "));
}

TEST_F(FtpClientTest, AFailedActiveDataConnectionSaysToTurnOnPassiveMode)
{
    // Without a connection coming, the client gives up after its accept time-out.
    for (const ActiveMode mode : {ActiveMode::Refused, ActiveMode::NeverConnects}) {
        // The two modes, labelled "refused" and "never connects", cover the two ways an active
        // data connection can fail.
        SCOPED_TRACE(mode == ActiveMode::Refused ? "refused" : "never connects");
        putRemote("f.bin", "f");
        startServer(FtpServerKind::Plain, {.active = mode});
        FtpClient ftp;
        pointAtServer(ftp, false);
        // setPassive(false) makes the client use active data connections.
        ftp.setPassive(false);
        ftp.setTransferType(FtpTransferType::Image);
        ftp.Connect();
        const QString text = errorText([&] { ftp.Get("f.bin", local("f.bin")); });
        // The text names the file and tells to turn on passive mode; detail that differs between
        // the two modes follows the opening parenthesis.
        EXPECT_TRUE(text.startsWith("/f.bin: Der Server lässt keine aktive Datenverbindung zu, oder sie kommt nicht "
                                    "zustande; bitte den passiven Modus einschalten (Passive=1 im Backup-Set) ("))
            << text.toStdString();
        // A failed transfer leaves no partial local file.
        EXPECT_FALSE(exists(local("f.bin")));
    }
}

TEST_F(FtpClientTest, SizeOfAMissingFileIsMinusOne)
{
    putRemote("f.bin", QByteArray(70000, 'f'));
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.setTransferType(FtpTransferType::Image);
    EXPECT_EQ(client.Size("f.bin"), 70000);
    // A missing file gives -1 rather than an exception, and the session stays up.
    EXPECT_EQ(client.Size("missing.bin"), -1);
    EXPECT_TRUE(client.Connected());
}

TEST_F(FtpClientTest, DownloadsByteExactIntoANewFileOnly)
{
    // An odd length of 3145745 bytes, so the transfer ends on a partial block.
    const QByteArray content = mixedContent(3 * 1024 * 1024 + 17, 7);
    putRemote("private/f.bin", content);
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.ChangeDir("private");
    client.setTransferType(FtpTransferType::Image);
    QList<qint64> work;
    // onWork receives running byte counts; the last report must equal the whole size, 3145745.
    client.onWork = [&](qint64 count) { work << count; };

    client.Get("f.bin", local("got.bin"));
    EXPECT_EQ(readFile(local("got.bin")), content);
    ASSERT_FALSE(work.isEmpty());
    EXPECT_EQ(work.last(), content.size());

    writeFile(local("there.bin"), "keep me");
    // Get refuses an existing local target and leaves its content intact.
    EXPECT_THROW(client.Get("f.bin", local("there.bin")), FtpError);
    EXPECT_EQ(readFile(local("there.bin")), "keep me");

    // A failed remote retrieval creates no local file.
    EXPECT_THROW(client.Get("missing.bin", local("missing.bin")), FtpError);
    EXPECT_FALSE(exists(local("missing.bin")));
}

TEST_F(FtpClientTest, AReceiverTakesTheBlocksAsTheyComeAndItsRefusalEndsTheTransfer)
{
    const QByteArray content = mixedContent(8 * 1024 * 1024 + 3, 3);
    putRemote("private/f.bin", content);
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.ChangeDir("private");
    client.setTransferType(FtpTransferType::Image);
    QByteArray received;
    // This Get overload hands each block to the receiver as pointer and length; returning true
    // asks for more.
    client.Get("f.bin", [&](const char* data, qint64 size) {
        received.append(data, size);
        return true;
    });
    EXPECT_EQ(received, content);

    qint64 reported = 0;
    client.onWork = [&](qint64 count) { reported = count; };
    int blocks = 0;
    // ++blocks < 3 returns true for blocks 1 and 2 and false for block 3, so exactly three blocks
    // are delivered before the transfer ends.
    const auto failure = failureOf([&] { client.Get("f.bin", [&](const char*, qint64) { return ++blocks < 3; }); });
    ASSERT_TRUE(failure);
    // A receiver's refusal is an ordinary failure, not a cancellation, and its text names the
    // remote file.
    EXPECT_FALSE(failure->cancelled());
    EXPECT_TRUE(failure->text().startsWith("/private/f.bin: ")) << failure->text().toStdString();
    EXPECT_EQ(blocks, 3);
    // Three blocks of an 8 MiB file are far less than half of it, so the progress count stays
    // below that mark.
    EXPECT_LT(reported, content.size() / 2);
    client.onWork = nullptr;
    EXPECT_EQ(client.Size("f.bin"), content.size());  // the session goes on
}

TEST_F(FtpClientTest, AnAbortFromTheProgressReportEndsTheTransferAndTheSessionGoesOn)
{
    for (const FtpServerKind kind : {FtpServerKind::Tls, FtpServerKind::Plain}) {
        // 64 MiB leaves the transfer far from done when the first progress report aborts it.
        putRemote("private/big.bin", QByteArray(64 * 1024 * 1024, 'b'));
        putRemote("private/small.bin", "small");
        startServer(kind);
        FtpClient session;
        pointAtServer(session, kind == FtpServerKind::Tls);
        session.Connect();
        session.ChangeDir("private");
        session.setTransferType(FtpTransferType::Image);
        int reports = 0;
        // Abort is called from inside the progress callback, on the first report only.
        session.onWork = [&](qint64) {
            if (++reports == 1)
                session.Abort();
        };
        QElapsedTimer timer;
        timer.start();
        const auto failure = failureOf([&] { session.Get("big.bin", local("big.bin")); });
        // The abort must take effect within 5 seconds instead of waiting for the rest of the 64
        // MiB.
        EXPECT_LT(timer.elapsed(), 5000);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->cancelled());
        EXPECT_EQ(failure->text(), "Übertragung abgebrochen");
        EXPECT_FALSE(exists(local("big.bin")));
        // Still a single login: the abort alone did not log in again.
        EXPECT_EQ(server().logins(), 1);

        // The library logged in again by itself; directory and type are as they were.
        EXPECT_TRUE(session.Connected());
        EXPECT_EQ(session.RetrieveCurrentDir(), "/private");
        EXPECT_EQ(session.Size("small.bin"), 5);
        // The whole recovery costs exactly one extra login.
        EXPECT_EQ(server().logins(), 2);
        session.Get("small.bin", local("small.bin"));
        EXPECT_EQ(readFile(local("small.bin")), "small");
        // Removes the small download so the next server kind's round can Get it again; big.bin was
        // never created.
        QFile::remove(host("small.bin"));
        // Ends this session before the next round starts another server.
        session.Disconnect();
    }
}

TEST_F(FtpClientTest, AStopEndsTheOperationPromptlyAndGoesWithItsScope)
{
    // The three moments of stopping: requested before Get starts, requested from the progress
    // callback, and requested from another thread while no data arrives.
    enum class Stop { BeforeItBegins, FromTheProgressReport, FromAnotherThreadWhileTheDataStalls };
    const struct {
        const char* what;
        FtpServerKind kind;
        FtpServerOptions options;
        qsizetype size;
        Stop stop;
    } cases[] = {
        {"before it begins", FtpServerKind::Tls, {}, 8 << 20, Stop::BeforeItBegins},
        {"from the progress report, TLS", FtpServerKind::Tls, {}, 64 << 20, Stop::FromTheProgressReport},
        {"from the progress report", FtpServerKind::Plain, {}, 64 << 20, Stop::FromTheProgressReport},
        // 8 KiB, then seconds of silence: the stop must not wait for data.
        {"from another thread while the data stalls", FtpServerKind::Plain, {.bytesPerSecond = 2000}, 32 << 10,
         Stop::FromAnotherThreadWhileTheDataStalls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sizes per case: 8 << 20 is 8 MiB, 64 << 20 is 64 MiB and 32 << 10 is 32 KiB.
        putRemote("big.bin", QByteArray(c.size, 'b'));
        putRemote("small.bin", "small");
        startServer(c.kind, c.options);
        FtpClient ftp;
        pointAtServer(ftp, c.kind == FtpServerKind::Tls);
        ftp.setTransferType(FtpTransferType::Image);
        ftp.Connect();

        std::stop_source stop;
        // window is declared after stop, so it is joined before stop is destroyed and its captured
        // reference stays valid.
        std::jthread window;
        QElapsedTimer timer;
        std::optional<FtpError> failure;
        {
            // The scope ties the token to ftp only while it lives; the braces end it right after
            // Get, so the checks below run without the stop.
            const FtpClient::StopScope scope(ftp, stop.get_token());
            switch (c.stop) {
            case Stop::BeforeItBegins:
                // Already requested when Get begins, so the operation must fail at once as
                // cancelled.
                stop.request_stop();
                break;
            case Stop::FromTheProgressReport:
                ftp.onWork = [&](qint64 count) {
                    // Stops once at least 1 << 20, that is 1048576 bytes, have been reported.
                    if (count >= (1 << 20))
                        stop.request_stop();
                };
                break;
            case Stop::FromAnotherThreadWhileTheDataStalls:
                // Stops after 500 ms from another thread while the throttled server holds the data
                // back.
                window = std::jthread([&] {
                    std::this_thread::sleep_for(500ms);
                    stop.request_stop();
                });
                break;
            }
            timer.start();
            failure = failureOf([&] { ftp.Get("big.bin", local("big.bin")); });
        }
        // Every case must end within 5 seconds, including the stalled one, which is slowed to 2000
        // bytes per second.
        EXPECT_LT(timer.elapsed(), 5000);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->cancelled());
        EXPECT_EQ(failure->text(), "Übertragung abgebrochen");
        EXPECT_FALSE(exists(local("big.bin")));

        // The stop went with its scope: the client's next operations run whole.
        ftp.onWork = nullptr;
        // The cancelled operation has released the client, so it is no longer busy.
        EXPECT_FALSE(ftp.Busy());
        EXPECT_EQ(ftp.Size("small.bin"), 5);
        ftp.Get("small.bin", local("small.bin"));
        EXPECT_EQ(readFile(local("small.bin")), "small");
        QFile::remove(host("small.bin"));
    }
}

TEST_F(FtpClientTest, AnotherThreadSeesTheClientBusyAndCanAbortIt)
{
    putRemote("big.bin", QByteArray(64 * 1024 * 1024, 'b'));
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.setTransferType(FtpTransferType::Image);
    client.Connect();
    // Atomic because the transfer thread and the window thread both touch these flags.
    std::atomic<bool> transferring = false;
    std::atomic<bool> windowActed = false;
    // The first progress report waits for the window, so the transfer surely runs meanwhile.
    client.onWork = [&](qint64) {
        transferring = true;
        awaitUntil([&] { return windowActed.load(); });
    };
    bool busySeen = false;
    QString refusal;
    std::thread window([&] {
        awaitUntil([&] { return transferring.load(); });
        // Busy is asked from the other thread while Get runs.
        busySeen = client.Busy();
        // A second command from another thread is refused with a busy error instead of sharing the
        // control connection.
        refusal = errorText([&] { client.RetrieveCurrentDir(); });  // another command of the window
        // Abort is allowed from the other thread; setting windowActed afterwards releases the
        // blocked callback.
        client.Abort();
        windowActed = true;
    });
    const auto failure = failureOf([&] { client.Get("big.bin", local("big.bin")); });
    // Joining first makes busySeen and refusal, written by the thread without atomics, safe to
    // read.
    window.join();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->cancelled());
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(refusal, "Der FTP-Client ist mit einer anderen Operation beschäftigt.");
    EXPECT_FALSE(exists(local("big.bin")));
    client.onWork = nullptr;
    EXPECT_FALSE(client.Busy());
    // After the abort the same client serves commands again.
    EXPECT_EQ(client.Size("big.bin"), 64 * 1024 * 1024);
}

TEST_F(FtpClientTest, OneControlConnectionServesEveryOperation)
{
    putRemote("private/f.bin", "content");
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.ChangeDir("private");
    client.List();
    client.setTransferType(FtpTransferType::Image);
    EXPECT_EQ(client.Size("f.bin"), 7);
    client.Get("f.bin", local("f.bin"));
    client.MakeDir("d");
    client.RemoveDir("d");
    client.Delete("f.bin");
    EXPECT_EQ(client.RetrieveCurrentDir(), "/private");
    // One login across every operation: none of them opened a second control connection.
    EXPECT_EQ(server().logins(), 1);
}

TEST_F(FtpClientTest, NewSettingsWaitForTheNextConnect)
{
    startServer(FtpServerKind::Plain);
    client.Connect();
    // New settings do not touch the live session: the next command still works and no second login
    // happens.
    client.setPort(1);
    client.setPassword("other");
    EXPECT_EQ(client.RetrieveCurrentDir(), "/");
    EXPECT_EQ(server().logins(), 1);
    client.Disconnect();
    // After Disconnect the next Connect uses port 1, where nothing listens, so it throws.
    EXPECT_THROW(client.Connect(), FtpError);
}

TEST_F(FtpClientTest, DisconnectEndsTheSessionUntilTheNextConnect)
{
    startServer(FtpServerKind::Tls);
    client.useTls();
    client.Connect();
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(errorText([&] { client.List(); }), "Nicht verbunden.");
    // The first Connect succeeds, and the second throws while leaving the first session connected.
    EXPECT_EQ(errorText([&] { client.Connect(); client.Connect(); }), "Bereits verbunden.");
    EXPECT_TRUE(client.Connected());
}

TEST_F(FtpClientTest, ActiveDataConnections)
{
    putRemote("f.bin", mixedContent(100000, 9));
    startServer(FtpServerKind::Plain);
    // On a plain server, active mode works end to end.
    client.setPassive(false);
    client.setTransferType(FtpTransferType::Image);
    client.Connect();
    client.Get("f.bin", local("f.bin"));
    EXPECT_EQ(readFile(local("f.bin")).size(), 100000);
}

TEST_F(FtpClientTest, ActiveModeOverTlsGoesPassive)
{
    putRemote("f.bin", mixedContent(100000, 9));
    startServer(FtpServerKind::Tls);
    client.setPassive(false);
    EXPECT_FALSE(client.usesPassive());
    client.useTls();
    // useTls switches the client to passive data connections, overriding the earlier
    // setPassive(false).
    EXPECT_TRUE(client.usesPassive());
    client.setTransferType(FtpTransferType::Image);
    client.Connect();
    client.Get("f.bin", local("f.bin"));
    EXPECT_EQ(readFile(local("f.bin")).size(), 100000);
}

TEST_F(FtpClientTest, LongReplyLinesArriveWhole)
{
    // With longReplies set, the server sends long reply lines; the expected error text is 296 'y'
    // characters.
    startServer(FtpServerKind::Plain, {.longReplies = 300});
    client.Connect();
    try {
        client.Delete("missing.txt");
        FAIL() << "deleted a missing file";
    } catch (const FtpError& error) {
        EXPECT_EQ(error.replyCode(), 550);
        // The whole text is compared, so a truncated or split line fails.
        EXPECT_EQ(error.text(), QString(296, u'y'));
    }
    EXPECT_TRUE(client.Connected());
}

}  // namespace
}  // namespace quorbin::test
