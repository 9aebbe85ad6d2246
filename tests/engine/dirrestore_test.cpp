/*
 * Checks the directory restore. It walks a stored tree below D:\Store\Set1\C$\Docs whose version
 * files, named like name.00001.nxz, are restored to C:\Docs or below a new start directory, while
 * plain entries are copied as they are. DirRestoreTest keeps the scripted user answers, the
 * recorded status and log, and the key, which walk() hands to each DirRestore through a lambda.
 * Tests run RestoreDirTree, RestoreDirTreeOn with several workers, RestoreDirectory and
 * DirRestoreJob, then check the files written, the log lines, the questions asked and what was
 * refused. They cover version rules, replace questions, refused targets, name encodings, links and
 * pipes, cancelling and the cleanup afterwards.
 */
#include "engine/dirrestore.h"

#include "fixtures/recordingsinks.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorbin {
namespace {

// The store folder of one set; "C$" below it stands for drive C, so kStart maps back to C:\Docs.
const QString kSet = "D:\\Store\\Set1\\";
const QString kStart = kSet + "C$\\Docs";

// All stored versions share one fixed month and differ only by day and time.
QDateTime at(int day, int hour = 10, int minute = 0) { return QDateTime(QDate(2018, 4, day), QTime(hour, minute)); }
// Log lines show the version time through platform::userDateTimeText, so the expectations use the
// same function.
QString dateText(const QDateTime& t) { return platform::userDateTimeText(t); }

class DirRestoreTest : public test::SandboxTest {
protected:
    test::ScriptedUser user;
    test::RecordingStatus status;
    test::RecordingLog log;
    QString key;

    // Builds a walk with the given rule and new start directory and everything else off or empty;
    // tests then set ask, dryRun, versionLimit, stop or callbacks on the returned copy.
    DirRestore walk(VersionRule rule = kNewestVersion, const QString& newStart = {})
    {
        // The lambda reads the key member when the walk asks for it, not when the walk is built,
        // so a test may change the key between storing and restoring.
        DirRestore w{newStart, kStart, rule, false, 0, RestoreReporter{status, log, noProgress()},
                     [this] { return key; }, false, {}, {}, {}, {}};
        return w;
    }
    void stored(const QString& relative, const QByteArray& content, const QDateTime& time)
    {
        // Stores with the fixture's key as it is at this call.
        test::writeStoredFile(kStart + "\\" + relative, content, key, time);
    }
};

TEST_F(DirRestoreTest, RestoresTheNewestVersionOfEveryFileAndCopiesPlainEntries)
{
    // A key with characters outside Latin-1.
    key = QString::fromUtf16(u"Schl\u00FCssel\u0416");
    // A '¯' in a stored name stands for a blank; both versions map to "Brief an Bank.txt", and
    // only the newer one is written.
    stored("Brief¯an¯Bank.txt.00001.nxz", "alt", at(10));
    stored("Brief¯an¯Bank.txt.00002.nxz", "neu", at(12));
    // A dot-file one folder down.
    stored("Unter\\.versteckt.00001.nxz", "hidden", at(11));
    writeFile(kStart + "\\Unter\\liesmich.txt", "plain");
    // A plain name ending in '_' is copied unchanged.
    writeFile(kStart + "\\Unter\\alt.dat_", "stays packed");
    // A second version with no first: this file is left out.
    stored("nur.txt.00002.nxz", "later version without original", at(12));
    // Taken to prove that the store is only read.
    const auto storeBefore = snapshot("D:\\");

    RestoreDirTree(kStart, walk());

    EXPECT_EQ(readFile(QString::fromUtf16(u"C:\\Docs\\Brief an Bank.txt")), QByteArray("neu"));
    // The restored file gets the version's time as its last write time.
    EXPECT_EQ(platform::lastWriteTime(QString::fromUtf16(u"C:\\Docs\\Brief an Bank.txt")), at(12));
    EXPECT_EQ(readFile("C:\\Docs\\Unter\\.versteckt"), QByteArray("hidden"));
    EXPECT_EQ(readFile("C:\\Docs\\Unter\\liesmich.txt"), QByteArray("plain"));
    EXPECT_EQ(readFile("C:\\Docs\\Unter\\alt.dat_"), QByteArray("stays packed"));
    EXPECT_FALSE(exists("C:\\Docs\\nur.txt"));
    EXPECT_EQ(snapshot("D:\\"), storeBefore);

    // Only versions get log lines, each as "store path--->   time target", and plain copies are
    // not logged; both lists are sorted, so their order does not matter.
    QStringList expected = {
        kStart + "\\Brief¯an¯Bank.txt.00002.nxz--->   " + dateText(at(12)) + " " + QString::fromUtf16(u"C:\\Docs\\Brief an Bank.txt"),
        kStart + "\\Unter\\.versteckt.00002.nxz",
    };
    expected[1] = kStart + "\\Unter\\.versteckt.00001.nxz--->   " + dateText(at(11)) + " C:\\Docs\\Unter\\.versteckt";
    QStringList lines = log.lines;
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
    // The last status text repeats the last log line.
    EXPECT_EQ(status.texts.last(), log.lines.last());
}

TEST_F(DirRestoreTest, NewStartDirectoryRebuildsTheTreeBelowIt)
{
    // Stored at midnight.
    stored("a.txt.00001.nxz", "a", at(10, 0, 0));
    // kOriginalVersion takes 00001, and with a single version the check is on the new start
    // directory: the tree below kStart is rebuilt under E:\Neu.
    RestoreDirTree(kStart, walk(kOriginalVersion, "E:\\Neu\\"));
    EXPECT_EQ(readFile("E:\\Neu\\a.txt"), QByteArray("a"));
    ASSERT_EQ(log.lines.size(), 1);
    // The joint shows two backslashes; the date alone at midnight.
    EXPECT_EQ(log.lines[0], kStart + "\\a.txt.00001.nxz--->   " + dateText(at(10, 0, 0)) + " E:\\Neu\\a.txt");
}

TEST_F(DirRestoreTest, VersionBeforeDateRule)
{
    stored("a.txt.00001.nxz", "eins", at(10));
    stored("a.txt.00002.nxz", "zwei", at(12, 23, 59));
    stored("a.txt.00003.nxz", "drei", at(14));
    DirRestore w = walk(kVersionBeforeDate);
    // The limit is taken from the second version's own time; that version is not chosen, so a
    // version at the limit does not qualify and 00001 is restored.
    w.versionLimit = platform::toDayCount(at(12, 23, 59));
    RestoreDirTree(kStart, w);
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("eins"));
}

TEST_F(DirRestoreTest, AskingBeforeReplacing)
{
    stored("s.txt.00001.nxz", "neu", at(10));
    writeFile(kStart + "\\p.txt", "neu");
    writeFile("C:\\Docs\\s.txt", "alt");
    writeFile("C:\\Docs\\p.txt", "alt");
    DirRestore w = walk();
    w.ask = true;

    RestoreDirTree(kStart, w);  // no answers queued: Cancel to everything
    EXPECT_EQ(readFile("C:\\Docs\\s.txt"), QByteArray("alt"));
    EXPECT_EQ(readFile("C:\\Docs\\p.txt"), QByteArray("alt"));
    // Both the version s.txt and the plain p.txt ask before replacing.
    ASSERT_EQ(user.questions.size(), 2);
    for (const test::Question& q : user.questions) {
        EXPECT_EQ(q.caption, "Datei wiederherstellen, überschreiben?");
        // The question, and below it where the file is on this machine.
        const QStringList lines = q.text.split('\n');
        ASSERT_EQ(lines.size(), 2) << qPrintable(q.text);
        const QString name = lines[0] == "Datei C:\\Docs\\s.txt ersetzen?" ? "s.txt" : "p.txt";
        EXPECT_EQ(lines[0], "Datei C:\\Docs\\" + name + " ersetzen?");
        EXPECT_EQ(lines[1], platform::toHostPath("C:\\Docs\\" + name));
        EXPECT_EQ(q.buttons, Buttons::OkCancelForAll);
    }
    // Only the refused version gets an error line; the plain p.txt that was left alone is not
    // logged.
    EXPECT_EQ(log.lines, QStringList{"ERROR *****" + kStart + "\\s.txt.00001.nxz--->   nicht rückgesichert (nicht ersetzt)"});

    // Two Ok answers, so both files are replaced.
    user.answers = {Answer::Ok, Answer::Ok};
    log.lines.clear();
    RestoreDirTree(kStart, w);
    EXPECT_EQ(readFile("C:\\Docs\\s.txt"), QByteArray("neu"));
    EXPECT_EQ(readFile("C:\\Docs\\p.txt"), QByteArray("neu"));

    // No file at the target: no question.
    user.questions.clear();
    // A new, empty target folder.
    RestoreDirTree(kStart, walk(kNewestVersion, "E:\\leer\\"));
    EXPECT_TRUE(user.questions.isEmpty());
}

TEST_F(DirRestoreTest, AnAnswerForAllHoldsForTheRestOfTheWalk)
{
    struct Case {
        Answer first;
        int questions;
        QByteArray a, b, c;  // the three files after the walk
    };
    // A "ToAll" answer ends the questions after the first file. A plain Ok answers only its own
    // file, so the next two questions meet the empty queue and are answered with Cancel.
    const Case cases[] = {
        {Answer::OkToAll, 1, "neu", "neu", "neu"},
        {Answer::CancelToAll, 1, "alt", "alt", "alt"},
        {Answer::Ok, 3, "neu", "alt", "alt"},  // the rest answered by the empty queue: Cancel
    };
    for (const char* name : {"a", "b", "c"})
        stored(QString("%1.txt.00001.nxz").arg(name), "neu", at(10));
    for (const Case& c : cases) {
        // Each case starts again from the old contents.
        for (const char* name : {"a", "b", "c"})
            writeFile(QString("C:\\Docs\\%1.txt").arg(name), "alt");
        user.questions.clear();
        user.answers = {c.first};
        DirRestore w = walk();
        w.ask = true;
        RestoreDirTree(kStart, w);
        EXPECT_EQ(user.questions.size(), c.questions) << int(c.first);
        EXPECT_EQ(readFile("C:\\Docs\\a.txt"), c.a) << int(c.first);
        EXPECT_EQ(readFile("C:\\Docs\\b.txt"), c.b) << int(c.first);
        EXPECT_EQ(readFile("C:\\Docs\\c.txt"), c.c) << int(c.first);
    }
}

TEST_F(DirRestoreTest, FailuresAreLoggedAndKeepTheExistingFile)
{
    // Stored with one key and read with another.
    key = "richtig";
    stored("a.txt.00001.nxz", "a", at(10));
    stored("b.txt.00001.nxz", "b", at(10));
    writeFile("C:\\Docs\\a.txt", "the user's a");
    key = "falsch";
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("the user's a"));
    EXPECT_FALSE(exists("C:\\Docs\\b.txt"));
    QStringList lines = log.lines;
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"ERROR *****" + kStart + "\\a.txt.00001.nxz--->   nicht rückgesichert (falscher Schlüssel)",
                                  "ERROR *****" + kStart + "\\b.txt.00001.nxz--->   nicht rückgesichert (falscher Schlüssel)"}));
    // A failed decipher must leave no half-written temporary file behind.
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(DirRestoreTest, APlainEntryThatCannotBeCopiedIsLoggedWithItsCause)
{
    writeFile(kStart + "\\p.txt", "p");
    // A folder sits where the plain file would go, so the copy fails and the error names its cause
    // and the host path.
    platform::createFolders("C:\\Docs\\p.txt\\");
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(log.lines, QStringList{"ERROR *****" + kStart + "\\p.txt--->   nicht rückgesichert (Ziel nicht beschreibbar "
                                     "(ist ein Verzeichnis): " + platform::toHostPath("C:\\Docs\\p.txt") + ")"});
}

TEST_F(DirRestoreTest, VersionThatCannotBeChosenShowsTheTarget)
{
    stored("a.txt.00001.nxz", "a", at(10));
    // A folder named like the newer version makes the choice fail instead of falling back to
    // 00001, and the error line names the target, not a store entry.
    platform::createFolders(kStart + "\\a.txt.00002.nxz\\");
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(log.lines, QStringList{"ERROR *****C:\\Docs\\a.txt--->   nicht rückgesichert (keine passende Version)"});
}

TEST_F(DirRestoreTest, EntriesWhoseNamesAreNoVersionsAreCopiedAsTheyAre)
{
    // ".nxz" elsewhere in the path or name makes no version: nothing else would restore these.
    writeFile(kStart + "\\x.nxz\\plain.txt", "p");
    // Inside the x.nxz folder, a real version is still a version.
    stored("x.nxz\\a.txt.00001.nxz", "a", at(10));
    // "1" is not a five-digit version number, and in the next name ".bak" follows ".nxz", so both
    // are copied as plain files.
    writeFile(kStart + "\\brief.1.nxz", "no number");
    writeFile(kStart + "\\alt.00001.nxz.bak", "bak");
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(readFile("C:\\Docs\\x.nxz\\plain.txt"), QByteArray("p"));
    EXPECT_EQ(readFile("C:\\Docs\\x.nxz\\a.txt"), QByteArray("a"));
    EXPECT_EQ(readFile("C:\\Docs\\brief.1.nxz"), QByteArray("no number"));
    EXPECT_EQ(readFile("C:\\Docs\\alt.00001.nxz.bak"), QByteArray("bak"));
    // Only the version a.txt gets a log line.
    EXPECT_EQ(log.lines.size(), 1) << qPrintable(log.lines.join('\n'));
}

TEST_F(DirRestoreTest, OfTwoStoredNamesThatComeBackAsOneTheUnmarkedOneIsRestored)
{
    // Since '¯' decodes to a blank, both stored names restore to "a b.txt". The one with the real
    // blank wins with one worker and with two, and the other is reported with the name that took
    // its place.
    stored(QString::fromUtf16(u"a¯b.txt.00001.nxz"), "marked", at(12));
    stored("a b.txt.00001.nxz", "blank", at(10));
    for (const int workers : {1, 2}) {
        log.lines.clear();
        RestoreDirTreeOn(kStart, walk(), workers);
        EXPECT_EQ(readFile("C:\\Docs\\a b.txt"), QByteArray("blank"));
        EXPECT_EQ(log.lines.filter("ERROR"),
                  QStringList{"ERROR *****" + kStart + QString::fromUtf16(u"\\a¯b.txt.00001.nxz") +
                              "--->   nicht rückgesichert (a b.txt.00001.nxz wird unter demselben Namen "
                              "wiederhergestellt)"});
    }
}

TEST_F(DirRestoreTest, TargetsThatWouldClimbOutAreNotWritten)
{
    stored("...00001.nxz", "escape", at(10));  // decodes to C:\Docs\..
    writeFile(kStart + QString::fromUtf16(u"\\.§.\\x.txt"), "escape");  // folder decodes to ".."
    stored(QString::fromUtf16(u".§.\\y.txt.00001.nxz"), "escape", at(10));
    const auto before = snapshot("C:\\");
    // Restored both to a new start and to the original paths: three refusals per run make six
    // error lines, and nothing is written on C: or E:.
    RestoreDirTree(kStart, walk(kNewestVersion, "E:\\Neu\\"));
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(snapshot("C:\\"), before);
    EXPECT_TRUE(snapshot("E:\\").isEmpty());
    EXPECT_EQ(log.lines.filter("ERROR *****").size(), log.lines.size());
    EXPECT_EQ(log.lines.size(), 6);
}

TEST_F(DirRestoreTest, LinkedDirectoriesAreNotFollowed)
{
    stored("a.txt.00001.nxz", "a", at(10));
    // A link inside the start directory that points back at it, so following it would loop; only
    // a.txt is logged, and no loop folder appears on C:.
    ASSERT_TRUE(QFile::link(platform::toHostPath(kStart), platform::toHostPath(kStart + "\\loop")));
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_FALSE(exists("C:\\Docs\\loop"));
}

TEST_F(DirRestoreTest, PipesAndDevicesInTheStoreAreNeverRead)
{
    stored("a.txt.00001.nxz", "a", at(10));
    const QByteArray dir = platform::toHostPath(kStart).toLocal8Bit();
    // A FIFO named like a version, a plain FIFO and a link to /dev/zero; reading any of them would
    // block or never end. Only a.txt is written, and the FIFO version gets an error line.
    ASSERT_EQ(mkfifo(dir + "/pipe.txt.00001.nxz", 0600), 0);
    ASSERT_EQ(mkfifo(dir + "/plainpipe", 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", platform::toHostPath(kStart + "\\zero.bin")));
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("a"));
    EXPECT_EQ(log.lines.filter("ERROR *****" + kStart + "\\pipe.txt.00001.nxz").size(), 1);
    EXPECT_EQ(snapshot("C:\\").size(), 1);
}

TEST_F(DirRestoreTest, ReplacedFilesKeepTheirPermissionsAndOwner)
{
    stored("a.txt.00001.nxz", "neu", at(10));
    writeFile("C:\\Docs\\a.txt", "alt");
    const QByteArray host = platform::toHostPath("C:\\Docs\\a.txt").toLocal8Bit();
    ASSERT_EQ(chmod(host.constData(), 0600), 0);
    // Another user's file, where this process may give files away (as root).
    const bool mayChown = chown(host.constData(), 4321, 4322) == 0;
    RestoreDirTree(kStart, walk());
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("neu"));
    struct stat st {};
    ASSERT_EQ(stat(host.constData(), &st), 0);
    // Replacing keeps the old file's mode, and its owner when that was set, instead of the
    // defaults of a newly made file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (mayChown) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

TEST_F(DirRestoreTest, CancelDuringAKeyedRestoreFinishesThatFileAndStops)
{
    key = "k";
    for (const char* dir : {"A", "B", "C"})
        for (const char* name : {"1", "2", "3"})
            stored(QStringLiteral("%1\\%2.txt.00001.nxz").arg(dir, name), "x", at(10));
    // The stop is requested from inside the status sink the first time a deciphering status
    // appears, that is, during the first keyed file.
    std::stop_source cancel;
    class CancelOnDeciphering : public StatusSink {
    public:
        std::stop_source& cancel;
        explicit CancelOnDeciphering(std::stop_source& c) : cancel(c) {}
        void setStatus(const QString& text) override
        {
            if (text.startsWith("entschlüsseln: "))
                cancel.request_stop();
        }
    } cancelling(cancel);
    // Status goes to the cancelling sink and the log to the fixture's, and the walk gets the stop
    // token from cancel.
    DirRestore w{QString(), kStart, kNewestVersion, false, 0, RestoreReporter{cancelling, log, noProgress()},
                 [this] { return key; }, false, {}, cancel.get_token(), {}, {}};
    RestoreDirTree(kStart, w);
    // That file still completes with a normal line, and no other file is begun, so C: holds
    // exactly one file.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_FALSE(log.lines[0].startsWith("ERROR"));
    EXPECT_EQ(snapshot("C:\\").size(), 1);
}

TEST_F(DirRestoreTest, DryRunLogsWhatItWouldDoAndWritesNothing)
{
    stored("a.txt.00001.nxz", "a", at(10));
    writeFile(kStart + "\\p.txt", "p");
    DirRestore w = walk();
    w.dryRun = true;
    RestoreDirTree(kStart, w);
    // The dry run logs the version line just as a real restore would, leaves the plain copy
    // unlogged as real runs do, and writes nothing to C:.
    EXPECT_EQ(log.lines, QStringList{kStart + "\\a.txt.00001.nxz--->   " + dateText(at(10)) + " C:\\Docs\\a.txt"});
    EXPECT_TRUE(snapshot("C:\\").isEmpty());
}

TEST_F(DirRestoreTest, NoNewStartDirectoryLetsTheWalkWriteIntoTheStore)
{
    // A store path with a blank, so that its '¯' spelling can be tried.
    const QString start = "D:\\Mein Store\\Set1\\C$\\Docs";
    test::writeStoredFile(start + "\\a.txt.00001.nxz", "a", QString(), at(10));
    platform::createFolders("E:\\");
    // E:\link points at the set folder, so paths through it lie in the store.
    ASSERT_TRUE(QFile::link(host("d/Mein Store/Set1"), host("e/link")));
    const auto storeBefore = snapshot("D:\\Mein Store\\Set1");
    const struct {
        const char* name;
        QString newStart;
        TargetRefusal refusal;
    } cases[] = {
        {"inside the start directory", start + "\\Neu\\", TargetRefusal::InsideStore},
        {"a blank mark for the store's blank", QString::fromUtf16(u"D:\\Mein\u00AFStore\\Set1\\Neu\\"),
         TargetRefusal::InsideStore},
        {"through a link, to a folder not made yet", "E:\\link\\R\\", TargetRefusal::InsideStore},
        {"the set folder above the start directory", "D:\\Mein Store\\Set1\\", TargetRefusal::InsideStore},
        {"beside the set folder", "D:\\Mein Store\\Anderes\\", TargetRefusal::None},
        {"elsewhere", "E:\\Neu\\", TargetRefusal::None},
        {"a server share", "\\\\server\\share\\Neu\\", TargetRefusal::None},
        {"relative", "Neu\\", TargetRefusal::NotAbsolute},
        {"relative to a drive", "E:Neu\\", TargetRefusal::NotAbsolute},
        {"a host path", "/home/anna/Neu/", TargetRefusal::NotAbsolute},
    };
    // Every target at or below the set folder, in any spelling, is InsideStore, while neighbours,
    // other drives and shares are allowed. A path without a drive and root, and not a server
    // share, is NotAbsolute.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusedTargets(c.newStart, start), c.refusal);
        DirRestore w{c.newStart, start, kNewestVersion, false, 0, RestoreReporter{status, log, noProgress()},
                     [] { return QString(); }, false, {}, {}, {}, {}};
        // RestoreDirectory returns true only when the target was accepted, and the store's
        // snapshot stays the same either way.
        EXPECT_EQ(RestoreDirectory(w), c.refusal == TargetRefusal::None);
        EXPECT_EQ(snapshot("D:\\Mein Store\\Set1"), storeBefore) << "nothing written into the store";
    }
}

TEST_F(DirRestoreTest, AnOriginalPathInsideTheStoreIsNotWritten)
{
    // The store on C: also holds a backup of a file that lay in the store's own folder.
    const QString start = "C:\\Store\\Set1\\C$\\Store";
    test::writeStoredFile(start + "\\Set1\\x.txt.00001.nxz", "x", QString(), at(10));
    writeFile(start + "\\Set1\\p.txt", "p");
    const auto before = snapshot("C:\\");
    DirRestore w{QString(), start, kNewestVersion, false, 0, RestoreReporter{status, log, noProgress()},
                 [] { return QString(); }, false, {}, {}, {}, {}};
    // The start directory maps back to C:\Store\Set1, which lies inside the store itself, so the
    // version and the plain file are both refused, with a line each.
    RestoreDirTree(start, w);
    EXPECT_EQ(snapshot("C:\\"), before);
    QStringList lines = log.lines;
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"ERROR *****" + start + "\\Set1\\p.txt--->   nicht rückgesichert (Ziel liegt in der Datensicherung)",
                                  "ERROR *****" + start + "\\Set1\\x.txt.00001.nxz--->   nicht rückgesichert (Ziel liegt in der Datensicherung)"}));
}

TEST_F(DirRestoreTest, OriginalPathsOnTheWholeHostAreRefusedUnlessTheDriveIsMapped)
{
    // Z$ in the store maps back to Z:, and original paths there are refused as WholeHost.
    const QString start = "D:\\Store\\Set1\\Z$\\etc";
    EXPECT_EQ(RefusedTargets(QString(), start), TargetRefusal::WholeHost);
    EXPECT_EQ(RefusedTargets("E:\\Neu\\", start), TargetRefusal::None) << "a new start directory is the user's choice";
    EXPECT_EQ(RefusedTargets(QString(), kStart), TargetRefusal::None);
    const QByteArray drives = qgetenv("QUORBIN_DRIVES");
    // Entries are "letter=host folder" joined by ';'. Mapping Z to a sandbox folder lifts the
    // refusal, and the old value is put back afterwards.
    qputenv("QUORBIN_DRIVES", drives + ";Z=" + host("z").toLocal8Bit());
    EXPECT_EQ(RefusedTargets(QString(), start), TargetRefusal::None) << "mapped by the user";
    qputenv("QUORBIN_DRIVES", drives);
}

TEST_F(DirRestoreTest, ALoneSurrogateDoesNotSwitchOffTheParentFolderCheck)
{
    // A ".." before or after a name holding a lone surrogate must still give an empty target.
    for (const QString& newStart : {"E:\\..\\" + QString(QChar(0xDADA)) + "\\",
                                    "E:\\" + QString(QChar(0xDADA)) + "\\..\\..\\x\\"}) {
        DirRestore w = walk(kNewestVersion, newStart);
        EXPECT_EQ(DirEntryTarget(kStart + "\\a.txt.00001.nxz", w), QString()) << "refused, like any \"..\"";
    }
}

// Renames a host entry to a name of raw bytes, as a store copied from a Windows disk has.
void renameToBytes(const QString& hostPath, const QByteArray& rawName)
{
    const QByteArray from = hostPath.toUtf8();
    // Keeps the folder part up to the last '/' and appends the raw name, which need not be UTF-8.
    const QByteArray to = from.left(from.lastIndexOf('/') + 1) + rawName;
    ASSERT_EQ(::rename(from.constData(), to.constData()), 0) << to.constData();
}

TEST_F(DirRestoreTest, NamesThatAreNoUtf8AreRestoredUnderTheirWindows1252Reading)
{
    // Stored under ASCII names, then renamed to single bytes that Windows-1252 reads as ä, ü and
    // €.
    stored("Buero\\Plaene.txt.00001.nxz", "plans", at(10));
    stored("Buero\\Plaene.txt.00002.nxz", "newer plans", at(12));
    writeFile(kStart + "\\Buero\\Notiz.txt", "note");
    const QString folder = host("d/Store/Set1/C$/Docs/Buero");
    renameToBytes(folder + "/Plaene.txt.00001.nxz", "Pl\xE4ne.txt.00001.nxz");
    renameToBytes(folder + "/Plaene.txt.00002.nxz", "Pl\xE4ne.txt.00002.nxz");
    renameToBytes(folder + "/Notiz.txt", "Notiz\x80.txt");
    renameToBytes(folder, "B\xFCro");

    // The newest version is taken, its target and log line use the Windows-1252 reading, and the
    // plain file is copied without a line.
    RestoreDirTree(kStart, walk());

    const QString shownFolder = QString::fromUtf16(u"\\B\u00FCro\\");
    EXPECT_EQ(readFile("C:\\Docs" + shownFolder + QString::fromUtf16(u"Pl\u00E4ne.txt")), QByteArray("newer plans"));
    EXPECT_EQ(readFile("C:\\Docs" + shownFolder + QString::fromUtf16(u"Notiz\u20AC.txt")), QByteArray("note"));
    EXPECT_EQ(log.lines, QStringList{kStart + shownFolder + QString::fromUtf16(u"Pl\u00E4ne.txt.00002.nxz--->   ") +
                                     dateText(at(12)) + " C:\\Docs" + shownFolder + QString::fromUtf16(u"Pl\u00E4ne.txt")});
}

TEST_F(DirRestoreTest, ANewStartDirectoryInAFolderNamedInAnotherCodePageIsThatFolder)
{
    stored("Sub\\a.txt.00001.nxz", "a", at(10));
    platform::createFolders("E:\\Fotos\\");
    // The target's parent folder gets a name in another code page.
    renameToBytes(host("e/Fotos"), "Fotos\xE4");
    ASSERT_EQ(platform::findEntries("E:\\*.*").size(), 1);  // as the window's folder list reads it

    RestoreDirTree(kStart, walk(kNewestVersion, QString::fromUtf16(u"E:\\Fotos\u00E4\\Neu\\")));

    // The file lands inside the raw-byte folder itself.
    const QByteArray raw = host("e").toUtf8() + "/Fotos\xE4/Neu/Sub/a.txt";
    EXPECT_EQ(::access(raw.constData(), F_OK), 0) << qPrintable(log.lines.join('\n'));
    EXPECT_EQ(::access((host("e").toUtf8() + "/Fotos\xC3\xA4").constData(), F_OK), -1) << "no second folder under the reading";
}

TEST_F(DirRestoreTest, ANameThatReadsLikeItsNeighbourIsReportedNotMixedUp)
{
    // Two folders that both read as Büro, one named in UTF-8 and one as a raw byte. The UTF-8 one
    // is restored, and the other gets a single error line naming the folder.
    stored(QString::fromUtf16(u"B\u00FCro\\a.txt.00001.nxz"), "utf-8 folder", at(10));
    stored("Buero\\a.txt.00001.nxz", "other folder", at(10));
    renameToBytes(host("d/Store/Set1/C$/Docs/Buero"), "B\xFCro");

    RestoreDirTree(kStart, walk());

    EXPECT_EQ(readFile(QString::fromUtf16(u"C:\\Docs\\B\u00FCro\\a.txt")), QByteArray("utf-8 folder"));
    ASSERT_EQ(log.lines.size(), 2);
    QStringList errors = log.lines.filter("ERROR");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ERROR *****" + kStart + QString::fromUtf16(u"\\B\u00FCro--->   nicht rückgesichert (Name ist kein UTF-8")))
        << errors[0].toStdString();
}

// A chain of folders deeper than a host path may be long: no one, root included, can list
// its lowest levels by their paths. Made and removed level by level, relative to each other.
class TooDeepFolders {
public:
    // Each level is made and opened relative to the one above, so no full path is ever needed; the
    // chain stops at the first level that fails.
    TooDeepFolders(const QString& hostParent, int levels) : parent_(hostParent.toUtf8()), levels_(levels)
    {
        int fd = ::open(parent_.constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < levels_ && fd >= 0; ++i) {
            const int next = ::mkdirat(fd, name(i).constData(), 0755) == 0
                                 ? ::openat(fd, name(i).constData(), O_RDONLY | O_DIRECTORY)
                                 : -1;
            ::close(fd);
            fd = next;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~TooDeepFolders() { removeBelow(::open(parent_.constData(), O_RDONLY | O_DIRECTORY), 0); }

private:
    // 200 bytes per name stays under the usual 255-byte name limit, while 22 levels of 201 bytes
    // come to 4422 bytes, more than Linux's 4096-byte path limit.
    static QByteArray name(int level) { return QByteArray(200, char('a' + level)); }
    // Recurses down to the deepest level first and removes each folder on the way back, because a
    // folder must be empty before it can be removed.
    void removeBelow(int fd, int level)
    {
        if (fd < 0 || level >= levels_) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        // openat fails on a level that was never made, which ends the recursion.
        removeBelow(::openat(fd, name(level).constData(), O_RDONLY | O_DIRECTORY), level + 1);
        ::unlinkat(fd, name(level).constData(), AT_REMOVEDIR);
        ::close(fd);
    }
    QByteArray parent_;
    int levels_;
};

TEST_F(DirRestoreTest, AFolderThatCannotBeReadGetsAnErrorLineAndCountsApartFromFiles)
{
    stored("a.txt.00001.nxz", "a", at(10));
    const TooDeepFolders deep(platform::toHostPath(kStart), 22);
    QStringList failed;
    QStringList unread;
    DirRestore w = walk();
    w.fileDone = [&failed](const FileOutcome& file) {
        if (!file.result.ok())
            failed << file.shownPath;
    };
    w.folderUnread = [&unread](const QString& folder, const JobResult&) { unread << folder; };

    RestoreDirTree(kStart, w);

    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), QByteArray("a"));
    EXPECT_EQ(failed, QStringList());  // its files are unknown, not failed
    ASSERT_EQ(unread.size(), 1);
    failed = unread;
    const QStringList errors = log.lines.filter("ERROR");
    ASSERT_EQ(errors.size(), 1);
    // The error line begins with the folder as it was given to folderUnread.
    EXPECT_TRUE(errors[0].startsWith("ERROR *****" + failed[0] + "--->   nicht rückgesichert (Verzeichnis nicht lesbar: "))
        << errors[0].toStdString();
}

TEST_F(DirRestoreTest, FilesWithLaterVersionsOnlyAreNamedButNotLogged)
{
    // plan.txt has only versions 2 and 3.
    stored("plan.txt.00002.nxz", "2", at(11));
    stored("plan.txt.00003.nxz", "3", at(12));
    stored("ganz.txt.00001.nxz", "whole", at(10));
    // Renamed in case only between two backups: one file, its newest version restored.
    stored("Brief.txt.00002.nxz", "other spelling", at(12));
    stored("brief.txt.00001.nxz", "first", at(10));
    QStringList warnings;
    // Positional options, with a warning callback that collects what the job warns of.
    DirRestoreJob job({QString(), kStart, kNewestVersion, false, 0, [] { return QString(); }, false, false,
                       [&warnings](const QString& warning) { warnings << warning; }, 1, false, false, nullptr, {}});

    const JobResult result = job.run(JobContext{{}, RestoreReporter{status, log, noProgress()}});

    EXPECT_TRUE(result.ok());
    // Two files count as restored, ganz.txt and brief.txt, while plan.txt is counted apart.
    EXPECT_EQ(result.message, "2 Dateien wiederhergestellt nach " + platform::toHostPath("C:\\Docs") +
                                  "; 1 Datei nur mit späteren Versionen, ohne erste Version übergangen");
    EXPECT_EQ(warnings, (QStringList{
                            "nur spätere Versionen, die erste fehlt, nicht wiederhergestellt: " + kStart +
                                "\\plan.txt (plan.txt.00002.nxz, plan.txt.00003.nxz)",
                        }));
    // The newer version wins across the two spellings.
    EXPECT_EQ(readFile("C:\\Docs\\brief.txt"), "other spelling");
    EXPECT_EQ(log.lines.filter("plan.txt"), QStringList()) << "the log stays as it was";
    EXPECT_FALSE(exists("C:\\Docs\\plan.txt"));
}

TEST_F(DirRestoreTest, SeveralWorkersTellEverythingInTheOrderOfOneAndRestoreTheSame)
{
    // Per folder: 25 files, every third with a second version, and sizes of i * 700 bytes (0 for
    // the first). Each folder also gets one damaged entry and one file with only a later version.
    for (int folder = 0; folder < 3; ++folder) {
        for (int i = 0; i < 25; ++i) {
            const QString name = QString("F%1\\Datei%2.txt").arg(folder).arg(i, 2, 10, QChar('0'));
            stored(name + ".00001.nxz", QByteArray(i * 700, char('a' + i)), at(10));
            if (i % 3 == 0)
                stored(name + ".00002.nxz", "newer " + name.toUtf8(), at(12));
        }
        writeFile(kStart + QString("\\F%1\\damaged.txt.00001.nxz").arg(folder), "no container");
        stored(QString("F%1\\only-later.txt.00002.nxz").arg(folder), "later", at(12));
    }
    struct Told {
        QStringList lines, statuses, done, warnings;
        QMap<QString, QByteArray> files;
    };
    // Each run writes under a freshly emptied E:\W and records everything it is told. The last
    // callback's base names go into the same list as the warnings, so the order between the two
    // kinds is compared too.
    const auto runWith = [&](int workers) {
        Told told;
        test::RecordingStatus statuses;
        test::RecordingLog lines;
        QDir(host("e/W")).removeRecursively();
        DirRestore w{"E:\\W\\", kStart, kNewestVersion, false, 0,
                     RestoreReporter{statuses, lines, noProgress()}, [] { return QString(); }, false,
                     [&told](const FileOutcome& file) { told.done << file.shownPath + (file.result.ok() ? "" : " !"); },
                     {}, [&told](const QString& warning) { told.warnings << warning; },
                     [&told](const QString& base, const QStringList&) { told.warnings << base; }};
        RestoreDirTreeOn(kStart, w, workers);
        told.lines = lines.lines;
        told.statuses = statuses.texts;
        told.files = snapshot("E:\\W");
        return told;
    };

    const Told one = runWith(1);
    const Told four = runWith(4);

    // 26 lines per folder: 25 restores and the damaged entry's error; the file with only a later
    // version is not logged.
    ASSERT_EQ(one.lines.size(), 3 * 26);
    EXPECT_EQ(one.lines.filter("ERROR").size(), 3);
    // Joined into std::string so that a mismatch prints as text.
    EXPECT_EQ(four.lines.join('\n').toStdString(), one.lines.join('\n').toStdString());
    EXPECT_EQ(four.statuses, one.statuses);
    EXPECT_EQ(four.done, one.done);
    EXPECT_EQ(four.warnings.join('\n').toStdString(), one.warnings.join('\n').toStdString());
    EXPECT_EQ(four.files.size(), 3 * 25);
    EXPECT_EQ(four.files, one.files);
}

// Every file and folder below the directory, relative, sorted.
QStringList entriesBelow(const QString& windowsDirectory)
{
    const QString base = platform::toHostPath(windowsDirectory);
    QStringList entries;
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(base.size() + 1);
    entries.sort();
    return entries;
}

DirRestoreJob::Options jobOptions(const QString& newStartDirectory)
{
    DirRestoreJob::Options options;
    options.newStartDirectory = newStartDirectory;
    options.startDirectory = kStart;
    return options;
}

// The job as the window and `dir` run it, on one worker so that a stop falls at a known file.
JobResult runJob(DirRestoreJob::Options options, LogSink& log, std::stop_token stop = {},
                 ProgressSink& progress = noProgress())
{
    // One worker, so that a stop falls at a predictable file.
    options.jobs = 1;
    DirRestoreJob job(std::move(options));
    test::RecordingStatus status;
    return job.run(JobContext{stop, RestoreReporter{status, log, progress}});
}

TEST_F(DirRestoreTest, ACancelledWalkSaysAfterItsRecordHowManyStoredFilesItDidNotReach)
{
    // Ten files over five folders, two in each.
    for (int i = 0; i < 10; ++i)
        stored(QString("F%1\\Datei%2.txt.00001.nxz").arg(i / 2).arg(i), "x", at(10));
    stored("F4\\Datei9.txt.00002.nxz", "y", at(11));  // a later version is no file of its own
    for (const bool counted : {true, false}) {  // the window counts first; `dir` into a pipe does not
        SCOPED_TRACE(counted);
        std::stop_source stop;
        DirRestoreJob::Options options = jobOptions("E:\\Neu\\");
        options.countTotals = counted;
        int done = 0;
        options.fileDone = [&](const FileOutcome&) {
            // Stops after the third file is finished.
            if (++done == 3)
                stop.request_stop();
        };
        log.lines.clear();
        const JobResult result = runJob(options, log, stop.get_token());
        EXPECT_EQ(result.kind, ErrorKind::Cancelled);
        // Seven lines, with "fertig" as the fifth, followed by the count not reached and the
        // target.
        ASSERT_EQ(log.lines.size(), 7) << qPrintable(log.lines.join('\n'));
        EXPECT_EQ(log.lines[4], "fertig");
        // 10 files less 3 finished gives 7; Datei9's second version is not counted.
        EXPECT_EQ(log.lines[5], "abgebrochen: 7 gespeicherte Dateien nicht erreicht");
        EXPECT_EQ(log.lines[6], "wiederhergestellt nach: " + platform::toHostPath("E:\\Neu"));
    }
}

TEST_F(DirRestoreTest, ACancelBeforeTheFirstFileRestoresNothingAndStillCountsTheStoredFilesNotReached)
{
    for (int i = 0; i < 10; ++i)
        stored(QString("F%1\\Datei%2.txt.00001.nxz").arg(i / 2).arg(i), "x", at(10));
    // Counted by their names after the cancel: a later version is no file of its own, and
    // neither is a folder whose name reads like a version.
    stored("F4\\Datei9.txt.00002.nxz", "y", at(11));
    // A folder whose name reads like a version.
    QDir().mkpath(platform::toHostPath(kStart + "\\F3\\Ordner.00001.nxz"));
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted);
        std::stop_source stop;
        stop.request_stop();  // as a Ctrl-C while the first folder is being listed
        DirRestoreJob::Options options = jobOptions("E:\\Neu\\");
        options.countTotals = counted;
        log.lines.clear();
        EXPECT_EQ(runJob(options, log, stop.get_token()).kind, ErrorKind::Cancelled);
        ASSERT_FALSE(log.lines.isEmpty());
        // No file was finished, so all 10 are counted as not reached; the version-named folder and
        // Datei9's second version are not counted.
        EXPECT_EQ(log.lines.last(), "abgebrochen: 10 gespeicherte Dateien nicht erreicht")
            << qPrintable(log.lines.join('\n'));
        // The new start directory is not even made.
        EXPECT_FALSE(exists("E:\\Neu"));
    }
}

TEST_F(DirRestoreTest, FoldersMadeForFilesThatFailedOrWereCutAreTakenAwayAgain)
{
    key = "richtig";
    stored("A\\B\\a.txt.00001.nxz", "x", at(10));
    // 8 MiB, so that the cut falls inside this file.
    stored("A\\C\\b.txt.00001.nxz", QByteArray(8 << 20, 'x'), at(10));
    writeFile("E:\\Da\\alt.txt", "alt");

    // A wrong key: every file fails, so nothing but the folder that was there before is left.
    DirRestoreJob::Options wrongKey = jobOptions("E:\\Da\\Neu\\");
    wrongKey.key = [] { return QString("falsch"); };
    EXPECT_FALSE(runJob(wrongKey, log).ok());
    // Only E:\Da and its old file remain; E:\Da\Neu and the folders made below it for the failed
    // files are gone.
    EXPECT_EQ(entriesBelow("E:\\"), (QStringList{"Da", "Da/alt.txt"}));

    // A cancel in the middle of the big file, to the original paths: the small file stays with
    // its folder, the big one's folder goes.
    struct StopOnBytes : ProgressSink {
        std::stop_source stop;
        void advanced(qint64, qint64 bytes) override
        {
            if (bytes > 0 && bytes < (8 << 20))
                stop.request_stop();
        }
    } progress;
    DirRestoreJob::Options cut = jobOptions(QString());
    cut.key = [this] { return key; };
    const JobResult result = runJob(cut, log, progress.stop.get_token(), progress);
    EXPECT_EQ(result.kind, ErrorKind::Cancelled);
    // a.txt and the folders leading to it stay, while A\C, made for the cut file, is taken away.
    EXPECT_EQ(entriesBelow("C:\\"), (QStringList{"Docs", "Docs/A", "Docs/A/B", "Docs/A/B/a.txt"}));
}

TEST_F(DirRestoreTest, VersionsTakenFromAfterTheDateAreCountedAndListedBelowTheRecord)
{
    stored("a.txt.00001.nxz", "alt", at(10));
    stored("a.txt.00002.nxz", "neu", at(12));
    stored("b.txt.00001.nxz", "b", at(12));
    stored("c.txt.00001.nxz", "c", at(13));
    DirRestoreJob::Options options = jobOptions("E:\\Neu\\");
    options.rule = kVersionBeforeDate;
    // With the limit at day 11, a has a version before it, while b and c have only later ones;
    // their oldest versions are taken, and each gets a line after "fertig".
    options.versionLimit = platform::toDayCount(at(11));
    const JobResult result = runJob(options, log);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.message, "3 Dateien wiederhergestellt nach " + platform::toHostPath("E:\\Neu") +
                                  "; 2 Dateien ohne Version vor dem Datum, die älteste genommen");
    ASSERT_EQ(log.lines.size(), 8) << qPrintable(log.lines.join('\n'));
    EXPECT_EQ(log.lines[4], "fertig");
    EXPECT_EQ(log.lines[5], "keine Version vor dem Datum, die älteste genommen: " + kStart + "\\b.txt.00001.nxz (" +
                                dateText(at(12)) + ")");
    EXPECT_TRUE(log.lines[6].startsWith("keine Version vor dem Datum, die älteste genommen: " + kStart + "\\c.txt"));
    EXPECT_TRUE(log.lines[7].startsWith("wiederhergestellt nach: "));
}

// "keine ersetzen" must not hide a damaged file behind "nicht ersetzt", nor warn of a version
// taken for a file it left alone.
TEST_F(DirRestoreTest, FilesLeftAsTheUserChoseAreCountedApartFromFailures)
{
    // a and b would be replaced; c's "container" is plain text.
    stored("a.txt.00001.nxz", "neu", at(12));
    stored("b.txt.00001.nxz", "neu", at(12));
    writeFile(kStart + "\\c.txt.00001.nxz", "kein Container");
    writeFile("E:\\Neu\\a.txt", "alt");
    writeFile("E:\\Neu\\b.txt", "alt");
    // CancelToAll at the first question leaves both a and b as they were.
    user.answers = {Answer::CancelToAll};
    DirRestoreJob::Options options = jobOptions("E:\\Neu\\");
    options.ask = true;
    options.rule = kVersionBeforeDate;
    options.versionLimit = platform::toDayCount(at(11));
    const JobResult result = runJob(options, log);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message.contains("1 Datei nicht wiederhergestellt, zuerst: kein Schlüssel")) << qPrintable(result.message);
    // The two files left alone are counted apart from c's failure.
    EXPECT_TRUE(result.message.endsWith("; 2 Dateien nicht ersetzt")) << qPrintable(result.message);
    const QString lines = log.lines.join('\n');
    EXPECT_TRUE(lines.contains("die älteste genommen: " + kStart + "\\c.txt")) << qPrintable(lines);
    // a's only version also lies after the limit, but a was left alone, so no such line appears
    // for it.
    EXPECT_FALSE(lines.contains("die älteste genommen: " + kStart + "\\a.txt")) << qPrintable(lines);
    EXPECT_EQ(readFile("E:\\Neu\\a.txt"), QByteArray("alt"));
}

TEST_F(DirRestoreTest, AStopEndsAWalkOnSeveralWorkersWithTheFilesInHand)
{
    // Enough files that the workers cannot be through them all before the stop is seen.
    for (int i = 0; i < 1000; ++i)
        stored(QString("F%1\\Datei%2.txt.00001.nxz").arg(i % 10).arg(i, 4, 10, QChar('0')), QByteArray(2000, 'x'), at(10));
    // Requested from fileDone once 20 files are done.
    std::stop_source stop;
    QStringList done;
    DirRestore w = walk(kNewestVersion, "E:\\Neu\\");
    w.stop = stop.get_token();
    w.fileDone = [&](const FileOutcome& file) {
        done << file.shownPath;
        if (done.size() == 20)
            stop.request_stop();
    };
    RestoreDirTreeOn(kStart, w, 4);
    EXPECT_GE(done.size(), 20);
    EXPECT_LT(done.size(), 1000) << "no new files after the stop";
    // Files already begun by other workers are finished, each with a log line and a written file,
    // so the three counts agree.
    EXPECT_EQ(log.lines.size(), done.size()) << "every file begun has its line";
    EXPECT_EQ(snapshot("E:\\Neu").size(), done.size());
}

}  // namespace
}  // namespace quorbin
