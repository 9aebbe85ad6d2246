// quorbin-restore ftp against a real FTPS server, as a script would run it.
#include "remote/ftptestbase.h"

#include "fixtures/cli.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <csignal>
#include <functional>

namespace quorbin::test {
namespace {

// The set C:\Sets\ftp.set and quorbin.ini for a test server, as the backup program writes
// them: Windows-1252 with CR LF.
class CliFtpBase : public FtpTest {
protected:
    // Runs the command-line tool's ftp subcommands against a local test FTP server: ls, get, and
    // the argument checks of mount. Each test checks stdout, stderr, the exit code, the server's
    // command log and the files left behind. serve starts the server first, so that its port can
    // go into the set, then writes the set file and quorbin.ini in the backup program's form.
    // Tests that loop over cases call serve again for each one, and ftp() runs the tool with that
    // set. Exit code 0 marks success, 1 a run that failed, and 2 a usage error.
    void serve(FtpServerKind kind, FtpServerOptions options = {}, const QStringList& setLines = {"Passive=1"},
               const QByteArray& ini = "[MF]\r\nMITSSL=1\r\nMITVZ=0\r\n")
    {
        // The served base folder and its DS directory exist before the server starts, so tests can
        // put files into them.
        QDir().mkpath(host("ftp/private/DS"));
        startServer(kind, options);
        // The first of two equal keys counts: the test's lines go before the defaults.
        const QStringList set = QStringList{"[FTP]"} + setLines +
                                QStringList{"ftp=1", "ftphost=127.0.0.1", "PORT=" + QString::number(server().port()),
                                            "ftpusername=user1", "ftppassw=secret", "Basis=private/", "verzeichnis=DS",
                                            QString::fromUtf8("[SCHLÜSSEL]"), QString::fromUtf8("SCHLÜSSEL=geheim")};
        // Encoded as Latin-1, so the Ü in the key section is a single byte, as in the backup
        // program's Windows-1252 files.
        writeFile("C:\\Sets\\ftp.set", (set.join("\r\n") + "\r\n").toLatin1());
        writeFile(platform::windowsDirectory() + "\\quorbin.ini", ini);
    }

    // Every run names the set that serve wrote; the test's arguments follow --set.
    CliResult ftp(const QStringList& arguments) { return runCli(QStringList{"ftp", "--set", "C:\\Sets\\ftp.set"} + arguments); }
};

// Runs each test against a TLS server with the default set and ini.
class CliFtpTest : public CliFtpBase {
protected:
    void SetUp() override
    {
        CliFtpBase::SetUp();
        serve(FtpServerKind::Tls);
    }
};

TEST_F(CliFtpTest, ListsTheBasePathAndADirectoryBelowIt)
{
    putRemote("private/a.txt", "abc");
    putRemote("private/DS/b.bin", QByteArray(2048, 'b'));
    // ls without a path lists the base path private/ itself.
    CliResult result = ftp({"ls"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The lines are sorted because the listing order is the server's; each line gives name, kind,
    // size and time, separated by tabs.
    QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("DS\tdir\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("a.txt\tfile\t3\t")) << lines[1].toStdString();

    // A path given to ls is taken relative to the base path.
    result = ftp({"ls", "DS"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("b.bin\tfile\t2048\t")) << result.out.toStdString();
}

TEST_F(CliFtpTest, GetsAKeyedStoredFileByteExactWithItsTime)
{
    const QByteArray content = mixedContent(400000, 4);
    const QDateTime stored(QDate(2018, 4, 19), QTime(14, 3, 12));
    // The stored file is written with the set's key, geheim, so get can decrypt it.
    writeStoredFile(platform::toWindowsPath(host("ftp/private/DS/Bericht.doc.00002.nxz")), content, "geheim", stored);
    const CliResult result = ftp({"get", "DS/Bericht.doc.00002.nxz", "D:\\Bericht.doc"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readFile("D:\\Bericht.doc"), content);
    // The restored file gets the stored time, not the time of the download.
    EXPECT_EQ(platform::lastWriteTime("D:\\Bericht.doc"), std::optional(stored));
    EXPECT_EQ(tempFiles(), QStringList{});  // no work file
}

TEST_F(CliFtpTest, GetsAnyOtherFileAsItIsOverTheOldOne)
{
    putRemote("private/notiz.txt", "neu");
    writeFile("D:\\notiz.txt", "alt");
    // A file without the version suffix is copied as it is, replacing the existing target.
    const CliResult result = ftp({"get", "notiz.txt", "D:\\notiz.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readFile("D:\\notiz.txt"), "neu");
}

TEST_F(CliFtpTest, ConnectionFailuresAndUsageErrors)
{
    // The test server insists on TLS.
    CliResult result = ftp({"--no-tls", "ls"});
    // Exit code 1, with a message starting Keine FTP-Verbindung, when no connection can be made.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith("Keine FTP-Verbindung: ")) << result.err.toStdString();

    // Without --set the call is a usage error with code 2, as are the calls that follow.
    EXPECT_EQ(runCli({"ftp", "ls"}).exitCode, 2);
    EXPECT_EQ(ftp({"get", "a.txt"}).exitCode, 2);
    // Contradictory flags.
    EXPECT_EQ(ftp({"--dirservice", "--no-dirservice", "ls"}).exitCode, 2);
    EXPECT_EQ(ftp({"mount"}).exitCode, 2);
    // The mount folder must exist.
    EXPECT_EQ(ftp({"mount", host("fehlt")}).exitCode, 2);
    QDir().mkpath(host("mnt"));
    // A cache size of 0 is rejected, and the message names --cache.
    result = ftp({"mount", host("mnt"), "--cache", "0"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("--cache")) << result.err.toStdString();
    // A missing set file fails the run with code 1, not as a usage error.
    EXPECT_EQ(runCli({"ftp", "--set", "C:\\Sets\\fehlt.set", "ls"}).exitCode, 1);
}

TEST_F(CliFtpBase, ListsAndGetsNonAsciiNamesWhateverBytesTheServerKeeps)
{
    // Noon UTC: the server's day is the same in every zone.
    const QDateTime noon(QDate(2018, 4, 19), QTime(12, 0), QTimeZone::utc());
    // Each server kind keeps or sends non-ASCII names differently; the tool must show and fetch
    // them under the same names in every case.
    const struct {
        const char* what;
        FtpServerKind kind;
        FtpServerOptions options;
        QString oldTime;  // as ls shows it
    } cases[] = {
        {"no UTF8, Latin-1 names", FtpServerKind::NoMlsd, {}, "2018-04-19"},  // LIST: the day only
        {"no UTF8, UTF-8 names", FtpServerKind::NoMlsdUtf8Names, {}, "2018-04-19"},
        {"UTF8 announced, Latin-1 names kept", FtpServerKind::Plain, {.utf8OverLatin1 = true},
         noon.toLocalTime().toString(Qt::ISODate)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files are put before serve restarts the server for each case; putting them again
        // overwrites the same paths.
        putRemote("private/Büro/Grüße.txt", "inhalt");
        putRemote("private/Büro/alt.txt", "x");
        setRemoteTime("private/Büro/alt.txt", noon);
        // Passes an ini with MITSSL=0.
        serve(c.kind, c.options, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\n");
        CliResult result = ftp({"ls", "Büro"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        // The first line's time is taken from the line itself, so only its name, kind and size 6
        // are checked.
        EXPECT_EQ(lines.value(0), "Grüße.txt\tfile\t6\t" + lines.value(0).section(u'\t', 3)) << lines.value(0).toStdString();
        EXPECT_EQ(lines.value(1), "alt.txt\tfile\t1\t" + c.oldTime);

        result = ftp({"get", "Büro/Grüße.txt", "D:\\Grüße.txt"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(readFile("D:\\Grüße.txt"), "inhalt");
        // get prints nothing at all to stderr.
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(CliFtpBase, TheConnectionsWarningsGoToStderr)
{
    const QString passive = "Warnung: Aktive Datenverbindungen sind mit TLS nicht möglich; Daten werden passiv übertragen.";
    const QString clear = "Warnung: Der Server lehnt TLS ab: Kennwort und Daten werden unverschlüsselt übertragen.";
    const QString required = "Keine FTP-Verbindung: Der Server lehnt TLS ab; ohne TLS wird nicht verbunden, weil TLS "
                             "vorgeschrieben ist.";
    const QByteArray tls = "[MF]\r\nMITSSL=1\r\n";
    const struct {
        const char* what;
        FtpServerKind kind;
        QString passiveLine;
        QByteArray ini;
        QStringList options;
        int exitCode;
        QStringList err;
    } cases[] = {
        {"active mode over TLS goes passive", FtpServerKind::Tls, "Passive=0", tls, {}, 0, {passive}},
        {"TLS refused", FtpServerKind::Plain, "Passive=1", tls, {}, 0, {clear}},
        {"TLS refused, active mode stays active", FtpServerKind::Plain, "Passive=0", tls, {}, 0, {clear}},
        {"TLS refused, --require-tls", FtpServerKind::Plain, "Passive=1", tls, {"--require-tls"}, 1, {required}},
        {"TLS refused, NURSSL=1", FtpServerKind::Plain, "Passive=1", "[MF]\r\nMITSSL=0\r\nNURSSL=1\r\n", {}, 1,
         {required}},
        {"--no-tls before NURSSL=1", FtpServerKind::Plain, "Passive=1", "[MF]\r\nNURSSL=1\r\n", {"--no-tls"}, 0, {}},
        {"TLS taken", FtpServerKind::Tls, "Passive=1", tls, {"--require-tls"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Passive=0 or Passive=1 goes before the defaults, so it is the value that counts.
        serve(c.kind, {}, {c.passiveLine}, c.ini);
        const CliResult result = ftp(c.options + QStringList{"ls"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        QStringList err = c.err;
        if (c.kind == FtpServerKind::Tls)  // a server met for the first time
            err.prepend("Warnung: " + certificateStoredWarning(server()));
        EXPECT_EQ(result.err.split(u'\n', Qt::SkipEmptyParts), err) << result.err.toStdString();
        // A PORT or EPRT command in the server's log shows that an active data connection was
        // used.
        const bool active = !server().commands().filter(QRegularExpression("^(PORT|EPRT) ")).isEmpty();
        // An active connection is expected exactly when the set asks for Passive=0 and stderr
        // holds only the warning about sending in the clear. For example, TLS refused with active
        // mode expects PORT or EPRT, while active mode over TLS expects neither.
        EXPECT_EQ(active, c.passiveLine == "Passive=0" && c.err == QStringList{clear});
    }
    // --no-tls and --require-tls together are a usage error.
    EXPECT_EQ(ftp({"--no-tls", "--require-tls", "ls"}).exitCode, 2);
}

TEST_F(CliFtpBase, ListedTimesMoveByTheServersClockDifference)
{
    // Two hours ahead, as a server that lists its local time where UTC is meant.
    const QDateTime written = QDateTime::currentDateTime().addDays(-2);
    putRemote("private/DS/a.txt", "abc");
    setRemoteTime("private/DS/a.txt", written);
    for (const FtpServerKind kind : {FtpServerKind::Plain, FtpServerKind::NoMlsd}) {
        SCOPED_TRACE(kind == FtpServerKind::Plain ? "MLSD" : "LIST");
        serve(kind, {.clockOffsetSeconds = 7200}, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\n");
        const CliResult result = ftp({"ls", "DS"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The time is the fourth tab-separated field of the single line.
        const QDateTime shown = QDateTime::fromString(result.out.trimmed().section(u'\t', 3), Qt::ISODate);
        // A difference of up to a minute between the shown and the written time is accepted.
        EXPECT_LE(std::abs(shown.secsTo(written)), 60) << result.out.toStdString();
    }
}

TEST_F(CliFtpBase, AClockDifferenceThatCannotBeMeasuredIsWarnedOfWhereTimesMayBeLocal)
{
    // A read-only account cannot make "Timecheck". MLSD times are UTC; LIST times may be the
    // server's local ones, which only the check would have made up for.
    putRemote("private/DS/a.txt", "abc");
    const struct {
        const char* what;
        FtpServerKind kind;
        QString err;
    } cases[] = {
        {"LIST", FtpServerKind::NoMlsd,
         "Warnung: Der Uhrenunterschied zum Server ließ sich nicht messen (Timecheck nicht anlegbar); aufgelistete "
         "Zeiten können um die Zeitzone des Servers abweichen.\n"},
        {"MLSD", FtpServerKind::Plain, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With readOnly, the tool cannot create its Timecheck file, so the clock difference stays
        // unmeasured.
        serve(c.kind, {.readOnly = true}, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\n");
        const CliResult result = ftp({"ls", "DS"});
        EXPECT_EQ(result.exitCode, 0);
        // The LIST case expects exactly one warning line; the MLSD case expects an empty stderr.
        EXPECT_EQ(result.err.toStdString(), c.err.toStdString());
    }
}

TEST_F(CliFtpBase, AnAccountsHomeFolderAndTheBasePathAreJoinedWithOneSlash)
{
    // PWD answers "/home/anna", without a "/" at its end, as for any account not shut in.
    putRemote("private/DS/a.txt", "abc");
    // Three spellings of the base path; each must reach /home/anna/private/DS with exactly one
    // slash between the parts.
    for (const char* basis : {"Basis=private", "Basis=private/", "Basis=/private"}) {
        SCOPED_TRACE(basis);
        // basis goes before the default Basis=private/, so it is the one that counts.
        serve(FtpServerKind::NoMlsd, {.home = "/home/anna"}, {"Passive=1", basis}, "[MF]\r\nMITSSL=0\r\n");
        CliResult result = ftp({"ls", "DS"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith("a.txt\tfile\t3\t")) << result.out.toStdString();
        result = ftp({"get", "DS/a.txt", "D:\\a.txt"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(readFile("D:\\a.txt"), "abc");
        // The log must contain this exact CWD command; a doubled or missing slash would not match.
        EXPECT_TRUE(server().commands().contains("CWD /home/anna/private/DS")) << server().commands().join(u'|').toStdString();
    }
}

TEST_F(CliFtpBase, AFailedLoginIsTriedOnceAndItsReasonShown)
{
    // The wrong password goes before the default ftppassw, so it is the one that is used.
    serve(FtpServerKind::Plain, {}, {"Passive=1", "ftppassw=falsch"}, "[MF]\r\nMITSSL=0\r\n");
    const CliResult result = ftp({"ls"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Keine FTP-Verbindung: Authentication failed.\n");
    // A failed login is not retried.
    EXPECT_EQ(server().loginAttempts(), 1);
}

TEST_F(CliFtpBase, AFailedGetTellsItsCauseAndKeepsTheTarget)
{
    // Every case uses the same stored path; each case's store lambda writes the file or leaves it
    // out.
    const QString stored = platform::toWindowsPath(host("ftp/private/DS/Bericht.doc.00002.nxz"));
    const QByteArray plain = "[MF]\r\nMITSSL=0\r\n";
    const QByteArray tls = "[MF]\r\nMITSSL=1\r\n";
    const struct {
        const char* what;
        FtpServerKind kind;
        FtpServerOptions options;
        QByteArray ini;
        std::function<void()> store;
        const char* err;  // its start; the remote file is named too
    } cases[] = {
        {"missing", FtpServerKind::Tls, {}, tls, [] {}, "FTP-Fehler: "},
        {"wrong key", FtpServerKind::Tls, {}, tls,
         [&] { writeStoredFile(stored, mixedContent(400000, 4), "anders"); },
         "Nicht wiederhergestellt: falscher Schlüssel: "},
        {"damaged", FtpServerKind::Tls, {}, tls,
         [&] {
             writeStoredFile(stored, mixedContent(400000, 4), "geheim");
             QByteArray bytes = readFile(stored);
             bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);  // the checksum
             writeFile(stored, bytes);
         },
         "Nicht wiederhergestellt: Datei beschädigt"},
        {"truncated", FtpServerKind::Tls, {}, tls,
         [&] {
             writeStoredFile(stored, mixedContent(400000, 4), "geheim");
             // The stored file is cut to its first 100000 bytes.
             writeFile(stored, readFile(stored).left(100000));
         },
         "Nicht wiederhergestellt: Datei ist abgeschnitten: "},
        {"connection dropped at every try", FtpServerKind::Plain, {.dropAfterBytes = 10000}, plain,
         [&] { writeStoredFile(stored, mixedContent(400000, 4), "geheim"); },
         "FTP-Fehler: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first, so the missing case finds nothing and every other case writes
        // it afresh.
        QFile::remove(platform::toHostPath(stored));
        c.store();
        serve(c.kind, c.options, {"Passive=1"}, c.ini);
        // A target that already exists must stay untouched when get fails.
        writeFile("D:\\Bericht.doc", "the user's old file");
        const CliResult result = ftp({"get", "DS/Bericht.doc.00002.nxz", "D:\\Bericht.doc"});
        EXPECT_EQ(result.exitCode, 1);
        // After the warning of a certificate met for the first time.
        const QString cause = result.err.section(u'\n', c.kind == FtpServerKind::Tls ? 1 : 0);
        EXPECT_TRUE(cause.startsWith(QString::fromUtf8(c.err))) << result.err.toStdString();
        // The message names the remote file by its full path from the server root.
        EXPECT_TRUE(result.err.contains("/private/DS/Bericht.doc.00002.nxz")) << result.err.toStdString();
        EXPECT_EQ(readFile("D:\\Bericht.doc"), "the user's old file");
        // Nothing else may be left beside the target in host folder d, and no work file may be
        // left in the temporary folder.
        EXPECT_EQ(QDir(host("d")).entryList(QDir::Files | QDir::Hidden), QStringList{"Bericht.doc"});
        EXPECT_EQ(tempFiles(), QStringList{});
    }
}

// A transfer that breaks off is tried again (three times, after 0.5, 1 and 2 s) and goes on
// where it stopped: the server is asked for the rest (REST) where it announces REST STREAM,
// else the file comes again and what came already is passed over.
TEST_F(CliFtpBase, ABrokenTransferGoesOnWhereItStopped)
{
    // 3 MiB of content; each fault strikes once, after the first 1 MiB (cut) of the transfer.
    const QByteArray content = mixedContent(3 << 20, 7);
    writeStoredFile(platform::toWindowsPath(host("ftp/private/DS/Film.mov.00001.nxz")), content, "geheim");
    const qint64 cut = 1 << 20;
    const struct {
        const char* what;
        FtpServerOptions options;
        qint64 restartAt;  // 0: any offset up to the cut; -1: no REST
    } cases[] = {
        {"data connection cut", {.dropAfterBytes = cut, .dropTimes = 1}, cut},
        {"control connection dropped", {.fault = TransferFault::DropControl, .faultAfterBytes = cut, .faultTimes = 1}, 0},
        {"421 in the middle", {.fault = TransferFault::Shutdown, .faultAfterBytes = cut, .faultTimes = 1}, 0},
        {"ended early as if complete", {.fault = TransferFault::EndsEarly, .faultAfterBytes = cut, .faultTimes = 1}, cut},
        {"stalled for good", {.fault = TransferFault::Stall, .faultAfterBytes = cut, .faultTimes = 1}, 0},
        {"data connection cut, no REST", {.dropAfterBytes = cut, .dropTimes = 1, .without = {"REST"}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(FtpServerKind::Plain, c.options, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\n");
        writeFile("D:\\Film.mov", "the user's old file");
        const CliResult result = ftp({"get", "DS/Film.mov.00001.nxz", "D:\\Film.mov"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(readFile("D:\\Film.mov") == content);
        const QStringList commands = server().commands();
        // Exactly two RETR commands: the broken one and the one retry that completes the file.
        EXPECT_EQ(commands.filter(QRegularExpression("^RETR ")).size(), 2) << commands.join(u'|').toStdString();
        // The pattern leaves out REST 0, so only a restart at a real offset is counted.
        const QStringList restarts = commands.filter(QRegularExpression("^REST [1-9]"));
        if (c.restartAt < 0) {
            EXPECT_EQ(restarts, QStringList());
        } else {
            ASSERT_EQ(restarts.size(), 1) << commands.join(u'|').toStdString();
            // mid(5) skips "REST ", so "REST 1048576" gives 1048576.
            const qint64 at = restarts.first().mid(5).toLongLong();
            // For the cases with a positive restartAt the offset must equal the cut exactly; for
            // the others, any offset from 1 up to the cut is accepted.
            if (c.restartAt > 0) {
                EXPECT_EQ(at, c.restartAt);
            }
            EXPECT_GT(at, 0);
            EXPECT_LE(at, cut);
        }
    }
}

// One run after the other against a server whose certificate is not the one stored for it.
TEST_F(CliFtpBase, AChangedCertificateIsRefusedUntilTrustCertificateNamesTheNewOne)
{
    // The server presents the second certificate, while the store written below names the first
    // one.
    serve(FtpServerKind::Tls, {.certificate = secondTestCertificate()});
    const QString stored = certificateFingerprint(testCertificate());
    const QString offered = certificateFingerprint(secondTestCertificate());
    const QString where = "127.0.0.1:" + QString::number(server().port());
    // The tool's certificate store, with one host:port=fingerprint line per server, as the writes
    // and checks below show.
    const QString store = host("config/quorbin/zertifikate.conf");
    QDir().mkpath(host("config/quorbin"));
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((where + "=" + stored + "\n").toUtf8());
    }
    // The expected start of stderr when the offered fingerprint differs from the stored one.
    const QString refused = "Keine FTP-Verbindung: Das Zertifikat von " + where +
                            " ist nicht das erwartete (SHA-256 erwartet: " + stored + ", erhalten: " + offered + ").";
    // The fourth run names the offered fingerprint in lowercase without colons, and the test
    // expects that form to be accepted. AB:CD is not a SHA-256 fingerprint, so that run is a usage
    // error.
    const struct {
        const char* what;
        QStringList options;
        int exitCode;
        QString err;  // its start
        QString entry;
    } runs[] = {
        {"refused", {}, 1, refused, stored},
        {"another fingerprint named", {"--trust-certificate", stored}, 1, refused, stored},
        {"no fingerprint named", {"--trust-certificate", "AB:CD"}, 2, "Kein SHA-256-Fingerabdruck: AB:CD\n", stored},
        {"the new one named", {"--trust-certificate", offered.toLower().remove(u':')}, 0,
         "Warnung: " + certificateStoredWarning(server(), secondTestCertificate()) + "\n", offered},
        {"the new one found", {}, 0, "", offered},
    };
    int logins = 0;
    // All runs share one certificate store and one server, so each depends on what the run before
    // it left behind: the fourth replaces the entry, and the fifth then connects with it.
    for (const auto& c : runs) {
        SCOPED_TRACE(c.what);
        const CliResult result = ftp(c.options + QStringList{"ls"});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(c.err.isEmpty() ? result.err.isEmpty() : result.err.startsWith(c.err)) << qPrintable(result.err);
        if (c.exitCode == 1) {
            // A refusal tells the user the option, with the offered fingerprint, that would trust
            // the server.
            EXPECT_TRUE(result.err.contains("--trust-certificate " + offered)) << qPrintable(result.err);
        }
        // Only runs that succeed reach the login.
        logins += c.exitCode == 0 ? 1 : 0;
        EXPECT_EQ(server().loginAttempts(), logins) << "no password goes to a certificate not trusted";
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The stored fingerprint changes only in the run that trusts the new one.
        EXPECT_EQ(QString::fromUtf8(file.readAll()), where + "=" + c.entry + "\n");
    }
}

// On a terminal the download shows a progress line in the user's language; the throttled
// server keeps the download going long enough for the line to show.
TEST_F(CliFtpBase, TheProgressLineOnATerminalFollowsTheLocale)
{
    // At 150000 bytes per second, 450000 bytes keep the download going for about 3 s.
    serve(FtpServerKind::Plain, {.bytesPerSecond = 150000}, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\nMITVZ=0\r\n");
    putRemote("private/gross.bin", QByteArray(450000, 'x'));
    // 450000 bytes is 0.43 MiB, which the pattern allows as 0.4 or 0,4 depending on the locale's
    // decimal mark.
    const struct {
        const char* lang;
        QString line;  // as a pattern: the numbers are whatever the transfer made of them
    } cases[] = {
        {"en_US.UTF-8", "\\d+[.,]\\d/0[.,]4 MiB, \\d+[.,]\\d MiB/s, \\d+:\\d\\d left"},
        {"de_DE.UTF-8", "\\d+[.,]\\d/0[.,]4 MiB, \\d+[.,]\\d MiB/s, noch \\d+:\\d\\d"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE, LC_ALL and LC_MESSAGES would take precedence over LANG, so they are set empty,
        // and empty values are ignored.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.insert(name, QString());
        environment.insert("LANG", c.lang);
        // script(1) gives the program a terminal, as a person at a shell has.
        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        // script -q runs quietly, -e passes on the command's exit code, -c names the command, and
        // the typescript goes to /dev/null.
        terminal.start("script", {"-qec",
                                  QStringLiteral("'%1' ftp --set 'C:\\Sets\\ftp.set' get gross.bin 'D:\\gross.bin'")
                                      .arg(QStringLiteral(QUORBIN_CLI)),
                                  "/dev/null"});
        // Allows up to 60 s for the throttled download.
        ASSERT_TRUE(terminal.waitForFinished(60000));
        const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
        EXPECT_EQ(terminal.exitCode(), 0) << qPrintable(shown);
        // Each update starts with a carriage return and ESC [K, which clears the rest of the line,
        // followed by the localized progress text.
        EXPECT_TRUE(shown.contains(QRegularExpression("\\r\\x1b\\[K" + c.line))) << c.lang << ": " << qPrintable(shown);
        EXPECT_EQ(readFile("D:\\gross.bin"), QByteArray(450000, 'x'));
    }
}

TEST_F(CliFtpBase, AMissingFileIsNamedWhereTheServerDoesNot)
{
    // This server refuses RETR without naming the file, as vsftpd does.
    serve(FtpServerKind::NoMlsd, {}, {"Passive=1"}, "[MF]\r\nMITSSL=0\r\n");
    // The file does not exist on the server.
    const CliResult result = ftp({"get", "DS/fehlt.txt", "D:\\fehlt.txt"});
    EXPECT_EQ(result.exitCode, 1);
    // The tool adds the full remote path itself.
    EXPECT_EQ(result.err, "FTP-Fehler: /private/DS/fehlt.txt: No such file or directory.\n");
}

// A signal in the middle of a download, from a plain server slowed down enough to be caught.
class CliFtpSignalTest : public FtpTest {
protected:
    void SetUp() override
    {
        FtpTest::SetUp();
        QDir().mkpath(host("ftp/private"));
        // Throttled to 256 KiB per second, so the 4 MiB download below lasts long enough to be
        // interrupted partway.
        startServer(FtpServerKind::Plain, {.bytesPerSecond = 256 * 1024});
        const QStringList set{"[FTP]", "ftp=1", "ftphost=127.0.0.1", "PORT=" + QString::number(server().port()),
                              "ftpusername=user1", "ftppassw=secret", "Passive=1", "Basis=private/",
                              QString::fromUtf8("[SCHLÜSSEL]"), QString::fromUtf8("SCHLÜSSEL=geheim")};
        // Written the same way as in CliFtpBase::serve, as Latin-1 with CR LF.
        writeFile("C:\\Sets\\ftp.set", (set.join("\r\n") + "\r\n").toLatin1());
        writeFile(platform::windowsDirectory() + "\\quorbin.ini", "[MF]\r\nMITSSL=0\r\nMITVZ=0\r\n");
    }
};

TEST_F(CliFtpSignalTest, InterruptedDuringADownloadItLeavesNothingAndKeepsTheOldTarget)
{
    writeStoredFile(platform::toWindowsPath(host("ftp/private/gross.bin.00001.nxz")), mixedContent(4 << 20, 9), "geheim");
    writeFile("D:\\gross.bin", "the user's old file");
    // The target's replacement beside it has its first bytes.
    const auto downloading = [&](qint64 pid) {
        const QList<qint64> sizes = filesBeingWritten(pid, host("d"));
        return !sizes.isEmpty() && sizes.first() > 0;
    };

    // SIGINT and SIGHUP must each leave the same state behind.
    for (const int signal : {SIGINT, SIGHUP}) {
        // Passes the download check and the signal to interruptCli, which is expected to report
        // true when the signal has ended the download.
        EXPECT_TRUE(interruptCli({"ftp", "--set", "C:\\Sets\\ftp.set", "get", "gross.bin.00001.nxz", "D:\\gross.bin"},
                                 QProcessEnvironment::systemEnvironment(), downloading, signal))
            << "the signal ends the download";
        // No temporary file may remain, the old target must keep its content, and folder d must
        // hold only that target.
        EXPECT_EQ(tempFiles(), QStringList());
        EXPECT_EQ(readFile("D:\\gross.bin"), QByteArray("the user's old file"));
        EXPECT_EQ(QDir(host("d")).entryList(QDir::Files | QDir::Hidden), QStringList{"gross.bin"});
    }
}

}  // namespace
}  // namespace quorbin::test
