/*
 * Implements the ftp command, which works on the FTP mirror of a backup set instead of the local
 * store. runFtp reads the set file and quorbin.ini and lets command-line switches override TLS,
 * the directory service and the trusted certificate, then dispatches by subcommand. dir, verify
 * and mount open a RemoteStore through openStore and reuse the local tree-restore, verify and
 * mount paths. ls and get open a single FtpSession in the base path and work with the client
 * directly, resolving non-ASCII names through server listings so they go out in the server's own
 * spelling. FtpError and IoError become a CommandError with kFailed.
 */
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jsonlines.h"
#include "cli/mountserve.h"
#include "cli/signalstop.h"
#include "cli/terminalprogress.h"
#include "cli/treeoptions.h"
#include "cli/verifycommand.h"
#include "mount/storefolder.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "remote/certificatestore.h"
#include "remote/ftpconnect.h"
#include "remote/ftperror.h"
#include "remote/remotebrowser.h"
#include "remote/remotestore.h"
#include "remote/timecheck.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace quorbin::cli {

// Marked for extraction under the "Cli" context; the macro leaves the literal unchanged, so the
// text needs that context when it is translated for display.
const char* const kFtpHelp = QT_TRANSLATE_NOOP(
    "Cli",
    "quorbin-restore ftp --set SET-DATEI [Verbindungsoptionen] ls [FERNVERZ]\n"
    "quorbin-restore ftp --set SET-DATEI [Verbindungsoptionen] get FERNDATEI LOKALE-DATEI\n"
    "quorbin-restore ftp --set SET-DATEI [Verbindungsoptionen] dir FERNVERZ [--to NEUES-VERZ]\n"
    "                    [--rule original|before|newest] [--before DATUM] [--ask] [--dry-run]\n"
    "                    [--jobs N] [--force]\n"
    "quorbin-restore ftp --set SET-DATEI [Verbindungsoptionen] verify FERNVERZ [--all-versions] [--jobs N]\n"
    "quorbin-restore ftp --set SET-DATEI [Verbindungsoptionen] mount EINHÄNGEPUNKT [--background]\n"
    "                    [--cache MIB]\n"
    "Verbindungsoptionen: [--no-tls | --require-tls] [--dirservice | --no-dirservice]\n"
    "                     [--trust-certificate SHA256]\n"
    "\n"
    "Verbindet sich wie das Desktop-Programm mit dem FTP-Spiegel der Sicherung SET-DATEI (Host,\n"
    "Port, Benutzer, Passwort, passiver Modus, Basispfad \"Basis\"; TLS und der Verzeichnisdienst,\n"
    "wie quorbin.ini sagt, außer die Optionen legen es anders fest).\n"
    "Ein Server, der TLS ablehnt, wird unverschlüsselt genutzt, mit einer Warnung auf stderr;\n"
    "mit --require-tls (oder NURSSL=1 in quorbin.ini) scheitert die Verbindung stattdessen.\n"
    "Andere Warnungen der Verbindung, etwa dass der aktive Modus über TLS passiv wird, gehen\n"
    "ebenfalls auf stderr.\n"
    "Das Zertifikat des Servers wird geprüft: eines, dem das System vertraut (Kette und\n"
    "Hostname), gilt ohne Weiteres. Jedes andere wird beim ersten Mal angenommen und mit seinem\n"
    "SHA-256-Fingerabdruck für Host und Port in zertifikate.conf neben laufwerke.conf gespeichert\n"
    "(mit einer Warnung auf stderr). Zeigt der Server später ein anderes, scheitert die\n"
    "Verbindung, bevor das Passwort gesendet wird; die Meldung nennt beide Fingerabdrücke.\n"
    "--trust-certificate SHA256 nimmt ein Zertifikat mit genau diesem Fingerabdruck an (Groß-\n"
    "und Kleinschreibung gleich, Doppelpunkte nach Belieben) und speichert es an Stelle des alten.\n"
    "\n"
    "ls gibt die Einträge von FERNVERZ unter dem Basispfad aus (ohne FERNVERZ die des\n"
    "Basispfads selbst), einen je Zeile: Name, Art (dir oder file), Größe in Bytes,\n"
    "Änderungszeit (lokal; nur der Tag, wo der Server keine Zeit nennt), durch Tabulatoren\n"
    "getrennt. Server ohne MLSD werden über LIST gelesen.\n"
    "get lädt FERNDATEI (relativ zum Basispfad) nach LOKALE-DATEI; eine gesicherte Datei (.nxz)\n"
    "wird unterwegs mit dem Schlüssel des Sets entschlüsselt und entpackt, alles andere so\n"
    "gespeichert, wie es ist. Eine vorhandene LOKALE-DATEI wird nur ersetzt, wenn das Laden\n"
    "gelungen ist.\n"
    "\n"
    "dir stellt den Baum FERNVERZ des Spiegels (unter dem Basispfad, etwa Set1/C$/Docs) so\n"
    "wieder her, wie `dir` denselben Baum der Datensicherung selbst wiederherstellt, mit\n"
    "denselben Optionen und denselben Protokollzeilen: der Spiegel steht für das Ziel des Sets,\n"
    "sein Set1/C$/Docs ist also <Ziel>\\Set1\\C$\\Docs der Datensicherung. N Dateien (Vorgabe 4)\n"
    "werden zugleich geladen, jede über eine eigene Verbindung, entschlüsselt und entpackt,\n"
    "während sie ankommen. Eine Übertragung, die abbricht, wird dreimal erneut versucht (nach\n"
    "0,5, 1 und 2 s) und setzt fort, wo sie stand (mit REST, wo der Server es kann); erst dann\n"
    "erhält die Datei ihre ERROR-Zeile, und der Durchlauf geht weiter. Nimmt der Server nicht so\n"
    "viele Verbindungen an, geht es mit denen weiter, die er annimmt. Kommt STILLSTAND Sekunden\n"
    "lang (quorbin.ini, Vorgabe 180) kein Byte vom Server, endet der Durchlauf: jede Datei, die\n"
    "nicht wiederhergestellt ist, erhält ihre ERROR-Zeile.\n"
    "Versionen werden nach den Zeiten gewählt, die der Server auflistet, verschoben in die\n"
    "lokale Zeit um den Uhrenunterschied, den der Verbindungsaufbau misst (lokal minus Server,\n"
    "auf ganze Minuten gerundet). Nennt die Auflistung nur den Tag und reicht er nicht, eine\n"
    "Version zu wählen, wird die Zeit mit MDTM erfragt; ohne Antwort erhält die Datei ihre\n"
    "ERROR-Zeile.\n"
    "Schon wiederhergestellt: ein vorhandenes Ziel, dessen letzte Änderungszeit die Zeit der\n"
    "gewählten Version ist (bei einer einfachen Datei auch ihre aufgelistete Größe), hat ein\n"
    "früherer Lauf geschrieben, denn eine Wiederherstellung stempelt jede Datei so und legt sie\n"
    "nur vollständig an ihren Platz. Es wird ohne --force nicht erneut geladen, behält aber\n"
    "seine Protokollzeile, so dass das Protokoll eines fortgesetzten Laufs das eines ganzen ist;\n"
    "die Anzahl solcher Dateien geht auf stderr.\n"
    "verify liest jede gesicherte Datei unter FERNVERZ (oder nur die neueste Version) durch den\n"
    "Decoder ins Leere, wie `verify` es tut; nichts wird auf die Platte geschrieben.\n"
    "mount hängt den Spiegel wie `mount` die Datensicherung unter dem leeren Ordner EINHÄNGEPUNKT\n"
    "ein, nur lesbar, mit denselben Ansichten newest/, by-date/ und versions/. Jeder Ordner wird\n"
    "beim ersten Blick darauf vom Server gelesen und behalten, solange die Einhängung besteht.\n"
    "Eine Datei wird beim ersten Öffnen einmal in einen Zwischenspeicher im eigenen temporären\n"
    "Ordner geladen und lässt sich schon lesen, während sie noch ankommt; ihre Größe zeigt sie\n"
    "erst danach (bis dahin 0), so dass `ls -l` nichts lädt. Der Zwischenspeicher fasst MIB\n"
    "MiB (--cache, sonst ZWISCHENSPEICHER in quorbin.ini, Vorgabe 2048); die am längsten nicht\n"
    "genutzten Dateien machen zuerst Platz, nie eine offene oder noch ladende. Er wird beim\n"
    "Aushängen gelöscht. Eine Datei, die nicht geladen werden kann, beschädigt ist oder nicht\n"
    "zum Schlüssel passt, scheitert mit einem Ein-/Ausgabefehler und einer Zeile auf stderr, die\n"
    "Ursache und Pfad auf dem Server nennt. Läuft, bis Strg-C, SIGTERM oder\n"
    "'fusermount3 -u EINHÄNGEPUNKT' die Einhängung beendet.\n"
    "\n"
    "Rückgabewert: 0 erledigt (mount: ausgehängt), 1 gescheitert (Grund auf stderr; dir und\n"
    "verify: eine Datei nicht wiederhergestellt oder fehlerhaft), 2 Aufruffehler.\n");

namespace {

// The session in the base path, or the reason why not. The connect's warnings go to stderr;
// its other log lines (directory service, time difference, listing archive) tell a script
// nothing that ls or get depend on.
bool openSession(FtpSession& session, const FtpSettings& settings, QString& error)
{
    try {
        // The connect gets the signal stop token and no status or log sinks. Its warnings alone
        // are passed on to stderr, one by one.
        const ConnectOutcome outcome = ftpconnect(session, settings, noStatus(), noLog(), signalStopToken());
        for (const QString& warning : outcome.warnings)
            warnOf(warning);
        // The connect can return without throwing and still leave the client unconnected.
        // loginFailure then gives the reason if it is set, and otherwise the message ends with an
        // empty reason.
        if (!session.client.Connected()) {
            error = QCoreApplication::translate("Cli", "Keine FTP-Verbindung: %1")
                        .arg(outcome.loginFailure ? outcome.loginFailure->text() : QString());
            return false;
        }
        // The stop scope ties the signal token to the client only for the change into the base
        // path. An FtpError or IoError from that change is caught below, just like one from the
        // connect.
        const FtpClient::StopScope scope(session.client, signalStopToken());
        session.client.ChangeDir(session.FtpBasePath);
        return true;
    } catch (const FtpError& e) {
        error = QCoreApplication::translate("Cli", "Keine FTP-Verbindung: %1").arg(e.text());
    } catch (const IoError& e) {
        error = QCoreApplication::translate("Cli", "Keine FTP-Verbindung: %1").arg(e.text());
    }
    return false;
}

bool isAscii(const QString& text)
{
    // The result is also true for an empty string. When every code unit is below 0x80, the name
    // has the same bytes in Latin-1 and UTF-8, so no listing is needed.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A typed name with umlauts does not tell its bytes: a server that announces no UTF8 may hold
// Latin-1 or UTF-8 names, and one that announces UTF8 may still keep the Latin-1 names of a
// store copied from Windows. The directory that holds such a name is listed first (on a UTF8
// server only once the name as typed was not found), so that the name goes out as the server
// listed it. Without the listing the name goes as the server's announcement says.
void learnSpelling(FtpClient& client, const QString& name)
{
    // PassOverFailure swallows a failing LIST, so a directory the server will not list still lets
    // the next command go ahead with the announced encoding.
    if (!isAscii(name))
        PassOverFailure([&] { client.List(); });
}

bool foundAsTyped(FtpClient& client, const QString& name)
{
    bool found = false;
    // A SIZE reply of zero or more counts as found. Any failure, including a server without SIZE,
    // counts as not found, which in get leads to a listing.
    PassOverFailure([&] { found = client.Size(name) >= 0; });
    return found;
}

// Into a directory below the current one, one step at a time where a spelling is to learn.
void enter(FtpClient& client, const QString& path)
{
    // An empty path stays in the current directory, which is the base path after openSession.
    if (path.isEmpty())
        return;
    if (isAscii(path)) {
        client.ChangeDir(path);
        return;
    }
    // On a UTF8 server the whole path is tried in one change first. Only when that fails does the
    // walk fall back to step-by-step listings.
    if (client.announcesUtf8() && PassOverFailure([&] { client.ChangeDir(path); }))
        return;
    // Each step below is relative, so an absolute path starts from the root. For example,
    // /Set1/Müller becomes CWD /, CWD Set1, LIST in Set1, then CWD Müller, and the only listing
    // comes before the non-ASCII step.
    if (path.startsWith(u'/'))
        client.ChangeDir(QStringLiteral("/"));
    for (const QString& step : path.split(u'/', Qt::SkipEmptyParts)) {
        learnSpelling(client, step);
        client.ChangeDir(step);
    }
}

// A LIST line of an older entry gives its day only. Times move by the clock difference that
// the connect measured, as a tree restore moves them.
QString listedTime(const FtpListEntry& entry, qint64 offsetSeconds)
{
    // An entry without a valid time gets an empty time column.
    if (!entry.modified.isValid())
        return {};
    // A day-only time is printed as its bare date and not shifted, because adding seconds to a
    // bare date would invent a time of day. With an offset of 3600 s, a listed 10:00:00 is shown
    // as 11:00:00.
    if (entry.resolution == FtpTimeResolution::Day)
        return entry.modified.date().toString(Qt::ISODate);
    return entry.modified.addSecs(offsetSeconds).toString(Qt::ISODate);
}

// An entry for --json: its time exact with its offset, or the day alone where LIST gives that.
QJsonObject entryObject(const FtpListEntry& entry, qint64 offsetSeconds)
{
    // dayOnly also requires a valid time, so an entry without one takes the isoTime branch with
    // its shifted invalid time instead of the day string.
    const bool dayOnly = entry.resolution == FtpTimeResolution::Day && entry.modified.isValid();
    return {{QStringLiteral("type"), QStringLiteral("entry")},
            {QStringLiteral("name"), entry.name},
            {QStringLiteral("kind"), entry.directory ? QStringLiteral("dir") : QStringLiteral("file")},
            {QStringLiteral("size"), entry.size},
            {QStringLiteral("time"), dayOnly ? QJsonValue(listedTime(entry, offsetSeconds))
                                             : isoTime(entry.modified.addSecs(offsetSeconds))}};
}

int list(FtpSession& session, const QStringList& arguments)
{
    FtpClient& client = session.client;
    const FtpClient::StopScope scope(client, signalStopToken());
    // arguments may be empty; value(0) then yields an empty path, and the base path itself is
    // listed.
    enter(client, arguments.value(0));
    client.List();
    if (JsonRun* json = JsonRun::current())
        json->count(QStringLiteral("entries"), 0);
    // The offset is read once and applied to every entry, so all listed times move by the same
    // number of seconds.
    const qint64 offset = ClockOffsetSeconds(session.TimeDifference);
    for (const FtpListEntry& entry : client.DirectoryListing()) {
        // The . and .. entries some servers report are skipped, so they are neither printed nor
        // counted.
        if (entry.name == u"." || entry.name == u"..")
            continue;
        if (JsonRun* json = JsonRun::current()) {
            json->print(entryObject(entry, offset));
            json->count(QStringLiteral("entries"));
            continue;
        }
        // Only the plain output passes the name through terminalSafe; the JSON object carries it
        // unchanged.
        printLine(QStringList{terminalSafe(entry.name), entry.directory ? "dir" : "file", QString::number(entry.size),
                              listedTime(entry, offset)}
                      .join(u'\t'));
    }
    return kOk;
}

// The transfer's bytes on the progress line, for as long as the download runs.
class TransferProgress {
public:
    // Every byte count the client reports is routed into progress slot 0 while this object lives.
    // The destructor clears onWork because the lambda holds a reference to the sink, which would
    // dangle once the sink is gone. Copying is deleted, so the hook is set and cleared exactly
    // once.
    TransferProgress(FtpSession& session, ProgressSink& progress) : client_(session.client)
    {
        client_.onWork = [&progress](qint64 bytes) { progress.advanced(0, bytes); };
    }
    ~TransferProgress() { client_.onWork = nullptr; }
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

private:
    FtpClient& client_;
};

// The file gets the stored file's time, as `file` stamps a restore with its version's: the
// server's (MDTM), moved by the clock difference. A server that does not tell leaves it.
void stampWithServerTime(FtpSession& session, const QString& name, const QString& target)
{
    FtpClient& client = session.client;
    const FtpClient::StopScope scope(client, signalStopToken());
    // Any failure of MDTM or of setting the time is passed over. The download has already
    // succeeded, and the file keeps the time it was written with.
    PassOverFailure([&] {
        const std::optional<QDateTime> time = client.ModificationTimeAt(client.spelling(client.remotePath(name)));
        const std::optional<QDateTime> local =
            time ? platform::storeTime(time->toSecsSinceEpoch() + ClockOffsetSeconds(session.TimeDifference))
                 : std::nullopt;
        if (local)
            platform::setLastWriteTime(target, *local);
    });
}

int get(FtpSession& session, const QString& remote, const QString& target, const QString& key)
{
    // The target is made absolute and its folders are created before the remote side is touched,
    // so a local folder problem is reported before any transfer.
    const QString full = platform::absolutePath(target);
    platform::createFolders(platform::directoryPart(full));
    // The remote path is split at its last slash: "a/b/f.nxz" enters "a/b" and fetches "f.nxz",
    // "/f.nxz" enters the root, and a bare "f.nxz" stays in the base path.
    const qsizetype slash = remote.lastIndexOf(u'/');
    const QString name = remote.mid(slash + 1);
    {
        const FtpClient::StopScope scope(session.client, signalStopToken());
        enter(session.client, slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : remote.left(slash));
        // Without a UTF8 announcement the directory is always considered for a listing; with one,
        // only when SIZE did not find the name as typed. learnSpelling itself lists only for
        // non-ASCII names.
        if (!session.client.announcesUtf8() || !foundAsTyped(session.client, name))
            learnSpelling(session.client, name);
    }
    TerminalProgress progress;
    JsonProgress jsonProgress;
    JsonRun* json = JsonRun::current();
    // Both sinks are built, and shownProgress picks the one that receives the transfer's bytes.
    // The terminal line is cleared after the fetch in every case.
    ProgressSink& shown = shownProgress(progress, jsonProgress);
    const TransferProgress transfer(session, shown);
    const JobContext context{signalStopToken(), RestoreReporter{noStatus(), noLog(), shown}};
    const JobResult result = FetchRemoteFileTo(session, name, key, context, full);
    progress.clearLine();
    // The server time is applied only after a successful fetch.
    if (result.ok())
        stampWithServerTime(session, name, full);
    if (json) {
        // All three counters are seeded with 0, so they appear even for a failure. Afterwards
        // exactly one of restored or errors is incremented.
        json->count(QStringLiteral("restored"), 0);
        json->count(QStringLiteral("errors"), 0);
        json->count(QStringLiteral("bytes_written"), 0);
        QJsonObject file{{QStringLiteral("type"), QStringLiteral("file")},
                         {QStringLiteral("remote"), remote},
                         {QStringLiteral("target"), target},
                         {QStringLiteral("status"), result.ok() ? QStringLiteral("restored") : QStringLiteral("error")}};
        if (result.ok()) {
            file.insert(QStringLiteral("written"), platform::toHostPath(full));
            // Size and time are read back from the written file, so the reported time includes the
            // server stamp when it could be set.
            const qint64 size = QFileInfo(platform::toHostPath(full)).size();
            file.insert(QStringLiteral("size"), size);
            json->count(QStringLiteral("bytes_written"), size);
            file.insert(QStringLiteral("time"), isoTime(platform::lastWriteTime(full).value_or(QDateTime())));
        } else {
            addFailure(file, result);
        }
        json->print(file);
        json->count(result.ok() ? QStringLiteral("restored") : QStringLiteral("errors"));
    }
    if (result.ok())
        return kOk;
    // The three messages differ in where the path comes from. A network error's text already names
    // the remote file, a result with a path names its own file, and otherwise the remote path is
    // added by hand.
    if (result.kind == ErrorKind::Network)
        printError(QCoreApplication::translate("Cli", "FTP-Fehler: %1")
                       .arg(describe(result)));  // the client's error names the remote file
    else if (!result.path.isEmpty())
        printError(QCoreApplication::translate("Cli", "Nicht wiederhergestellt: %1")
                       .arg(describe(result)));  // the remote file, or the target at fault
    else
        printError(QCoreApplication::translate("Cli", "Nicht wiederhergestellt: %1: %2").arg(remote, describe(result)));
    return kFailed;
}

// The mirror opened; a CommandError says why not. The connect's warnings go to stderr.
std::shared_ptr<RemoteStore> openStore(const FtpSettings& settings, const BackupSet& set, bool force)
{
    RemoteStore::Options options;
    // storeRoot is the set's target, so mirror folders map onto the store paths that a local
    // restore would use, as the help text describes.
    options.storeRoot = set.Ziel;
    options.force = force;
    options.stop = signalStopToken();
    // Warnings raised while the store is in use go straight to stderr. Those collected during
    // opening are printed after OpenRemoteStore returns.
    options.warn = [](const QString& warning) {
        warnOf(warning);
    };
    try {
        QStringList warnings;
        auto store = OpenRemoteStore(settings, options, warnings);
        for (const QString& warning : warnings)
            warnOf(warning);
        return store;
    } catch (const FtpError& e) {
        throw CommandError(QCoreApplication::translate("Cli", "Keine FTP-Verbindung: %1").arg(e.text()), kFailed);
    } catch (const IoError& e) {
        throw CommandError(QCoreApplication::translate("Cli", "Keine FTP-Verbindung: %1").arg(e.text()), kFailed);
    }
}

// The store path of REMOTE-DIR; a UsageError where no walk may start. A restore needs a
// drive's folder ("C$") to know where its files go; a check reads any folder. Known before
// the connection, so that a mistyped folder costs no login.
QString startOf(const BackupSet& set, const QString& remoteDirectory, bool restoring)
{
    // An empty result means remoteDirectory does not lie below the base path. For example,
    // Set1/C$/Docs passes both checks, while Set1/Docs passes only for verify.
    QString start = StorePathBelow(set.Ziel, remoteDirectory);
    if (start.isEmpty())
        throw UsageError(
            QCoreApplication::translate("Cli", "Kein Verzeichnis unter dem Basispfad: %1").arg(remoteDirectory));
    if (restoring && !start.contains(u'$'))
        throw UsageError(notAStorePath(remoteDirectory));
    return start;
}

int restoreTree(const FtpSettings& settings, const BackupSet& set, const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const bool force = line.has("force");
    const TreeOptions tree = treeOptions(line);
    DirRestoreJob::Options options = treeJobOptions(tree, startOf(set, arguments.first(), true));
    refuseTargets(options);
    const std::shared_ptr<RemoteStore> store = openStore(settings, set, force);
    // The key is copied into the lambda, so the job's key callback does not depend on how long set
    // lives.
    options.key = [key = set.SCHLUESSEL] { return key; };
    // A --jobs value of 0 or less falls back to kRemoteWorkers parallel connections.
    options.jobs = tree.jobs > 0 ? tree.jobs : kRemoteWorkers;
    options.store = store;
    // After the run, this callback reports how many files the store skipped as already restored,
    // and it prints only when there was at least one.
    return runTreeJob(options, [&store] {
        if (store->skipped() > 0)
            printError(QCoreApplication::translate("Cli", "schon wiederhergestellt, nicht erneut geladen: %1")
                           .arg(store->skipped()));
    });
}

int verifyTree(const FtpSettings& settings, const BackupSet& set, const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const bool allVersions = line.has("all-versions");
    const int jobs = jobsOption(line, kMaxWorkers);
    // Passing false lets verify accept any folder below the base path, with or without a "$".
    const QString start = startOf(set, arguments.first(), false);
    const std::shared_ptr<RemoteStore> store = openStore(settings, set, false);
    // As in dir, a jobs value of 0 or less becomes kRemoteWorkers.
    return verifyStore(VerifyRequest{start, [key = set.SCHLUESSEL] { return key; }, allVersions,
                                     jobs > 0 ? jobs : kRemoteWorkers, store});
}

int mountMirror(const FtpSettings& settings, const BackupSet& set, qint64 cacheMiB, const CommandLine& line)
{
    const QStringList& arguments = line.arguments;
    const bool background = line.has("background");
    // --cache overrides the ini value and must parse as a whole number of at least 1. For example,
    // "512" gives 512 MiB, while "0" or "1.5" is a usage error.
    if (const auto cacheText = line.value("cache")) {
        bool valid = false;
        cacheMiB = cacheText->toLongLong(&valid);
        if (!valid || cacheMiB < 1)
            throw UsageError(
                QCoreApplication::translate("Cli", "--cache braucht eine Zahl von MiB ab 1: %1").arg(*cacheText));
    }
    QString error;
    const QString mountPoint = mountPointArgument(arguments.first());
    // Before the connection: without FUSE it would be made for nothing.
    if (QString missing; !mount::fuseAvailable(missing)) {
        // Missing FUSE is reported as a Refused failure that names the mount point. It returns
        // kFailed instead of throwing.
        printError(describe(JobResult::failure(ErrorKind::Refused, missing, mountPoint)));
        return kFailed;
    }
    const std::shared_ptr<RemoteStore> store = openStore(settings, set, false);
    // The store path of the empty name is the mirror's root. shown puts the host before its name
    // for use in messages.
    const QString root = store->storePathOf(QString());
    const QString shown = settings.host + u':' + store->nameOf(root);
    const std::optional<QString> setFolder = mount::storeSetFolder(root, error, *store, shown);
    if (!setFolder)
        throw CommandError(error, kFailed);
    mount::MountRequest request;
    request.setFolder = *setFolder;
    request.key = set.SCHLUESSEL;
    // The mount name joins the host and the last part of the set folder; for example, host h and
    // set folder .../Set1 give quorbin:h:Set1.
    request.name = QStringLiteral("quorbin:") + settings.host + u':' + platform::namePart(*setFolder);
    request.background = background;
    request.store = store;
    // MiB become bytes by a 20-bit shift, so 2048 becomes 2147483648.
    request.cacheBytes = cacheMiB << 20;
    return serveMountAt(std::move(request), mountPoint, shown);
}

}  // namespace

int runFtp(const CommandLine& line)
{
    const auto setFile = line.value("set");
    const bool noTls = line.has("no-tls");
    const bool requireTls = line.has("require-tls");
    const bool service = line.has("dirservice");
    const bool noService = line.has("no-dirservice");
    const auto trusted = line.value("trust-certificate");
    // An empty normalised result means the text is no SHA-256 fingerprint. Case and colons do not
    // matter here, as the help text says.
    if (trusted && NormalisedFingerprint(*trusted).isEmpty())
        throw UsageError(QCoreApplication::translate("Cli", "Kein SHA-256-Fingerabdruck: %1").arg(*trusted));
    // All switch checks run before the set file is read, so a usage error is reported without
    // reading any file.
    if (!setFile)
        throw UsageError(QCoreApplication::translate("Cli", "Es fehlt: --set SET-DATEI"));
    if (service && noService)
        throw UsageError(QCoreApplication::translate("Cli", "--dirservice und --no-dirservice schließen einander aus"));
    if (noTls && requireTls)
        throw UsageError(QCoreApplication::translate("Cli", "--no-tls und --require-tls schließen einander aus"));
    const QString& action = line.subcommand;
    QString error;
    const std::optional<BackupSet> set = readSetArgument(*setFile, error);
    if (!set)
        throw CommandError(error, kFailed);
    const ProgramSettings program = ReadProgramSettings(QStringLiteral("quorbin.ini"));
    FtpSettings settings = FtpSettingsFromSet(*set, program);
    // The command line's word goes before quorbin.ini's, also before its NURSSL.
    if (noTls) {
        settings.tls = false;
        settings.requireTls = false;
    }
    if (requireTls)
        settings.requireTls = true;
    // With neither switch given, the ini's directory-service choice stays; both switches together
    // were refused above.
    if (service || noService)
        settings.directoryService = service;
    if (trusted)
        settings.trustedCertificate = NormalisedFingerprint(*trusted);

    // dir, verify and mount open their own connections through a RemoteStore, so they return
    // before the single session is made.
    if (action == u"dir")
        return restoreTree(settings, *set, line);
    if (action == u"verify")
        return verifyTree(settings, *set, line);
    if (action == u"mount")
        return mountMirror(settings, *set, MountCacheMiB(program), line);

    // Once ls is ruled out, any other subcommand is handled as get. This session serves this one
    // command only.
    FtpSession session;
    if (!openSession(session, settings, error))
        throw CommandError(error, kFailed);
    try {
        if (action == u"ls")
            return list(session, line.arguments);
        // The local target goes through windowsPathOfArgument, while the remote name is used as
        // typed.
        return get(session, line.arguments.at(0), windowsPathOfArgument(line.arguments.at(1)), set->SCHLUESSEL);
    } catch (const FtpError& e) {
        throw CommandError(QCoreApplication::translate("Cli", "FTP-Fehler: %1").arg(e.text()), kFailed);
    } catch (const IoError& e) {
        throw CommandError(e.text(), kFailed);
    }
}

}  // namespace quorbin::cli
