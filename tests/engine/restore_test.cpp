/*
 * Tests the restore engine on the C: and D: drives that the SandboxTest fixture provides.
 * RestoreStoredFile brings a stored .nxz entry back under its target name, with or without a key.
 * CopyOrExpand and ExpandToFile copy or expand single entries under the replace modes, and the
 * temporary-file helpers name, open and clean up files handed to the desktop. Most tests write a
 * store through the fixture helpers and make one engine call. They then check the return code, the
 * restored bytes, an unchanged store snapshot and an empty tempFiles(). The ScriptedUser member
 * records pointer changes, messages, questions and opens, and answers questions from a queued
 * list.
 */
#include "engine/restore.h"

#include "engine/tempfiles.h"
#include "fixtures/recordingsinks.h"
#include "fixtures/sandbox.h"
#include "fixtures/scripteduser.h"
#include "fixtures/storewriter.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quorbin {
namespace {

using test::RecordingStatus;

// The stored name carries ¯ where the target name has spaces, and a trailing generation number and
// .nxz suffix.
const QString kStored = QString::fromUtf16(u"D:\\Store\\Set1\\C$\\Docs\\Brief¯an¯Bank.docx.00002.nxz");
const QString kTarget = QString::fromUtf16(u"C:\\Ziel\\Brief¯an¯Bank.docx");
// The path the restore actually writes: kTarget with each ¯ turned into a space, as the first test
// checks.
const QString kRestored = "C:\\Ziel\\Brief an Bank.docx";

class RestoreTest : public test::SandboxTest {
protected:
    // Set per test before a call: queued answers; read after it: recorded pointer changes,
    // messages, questions and opened paths.
    test::ScriptedUser user;
};

TEST_F(RestoreTest, RestoresWithoutKeyUnderTheBlankedNameAndMakesTheFolder)
{
    const QByteArray content = test::mixedContent(100000);
    test::writeStoredFile(kStored, content);
    // Taken before the restore so the test can prove that restoring never writes to or removes
    // anything in the store.
    const auto storeBefore = snapshot("D:\\");

    EXPECT_EQ(RestoreStoredFile(kStored, kTarget, QString(), noStatus(), QString()), 0);
    EXPECT_EQ(readFile(kRestored), content);
    EXPECT_TRUE(tempFiles().isEmpty()) << "no work file without a key";
    EXPECT_EQ(snapshot("D:\\"), storeBefore);
    // The pointer is set busy for the work and set back to normal afterwards, in that order.
    EXPECT_EQ(user.pointerChanges, (QList<Pointer>{Pointer::Busy, Pointer::Normal}));
}

TEST_F(RestoreTest, RestoresWithKeyDecipheringAsItReadsWithoutATemporaryCopy)
{
    const QByteArray content = test::mixedContent(70000);
    const QString key = QString::fromUtf16(u"Geh€im-Schlüssel");
    test::writeStoredFile(kStored, content, key);
    const auto storeBefore = snapshot("D:\\");
    RecordingStatus status;

    EXPECT_EQ(RestoreStoredFile(kStored, kTarget, key, status, QString()), 0);
    EXPECT_EQ(readFile(kRestored), content);
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(snapshot("D:\\"), storeBefore);
    // With a key, the status gets exactly one text: the deciphering line with the stored path, and
    // no progress texts.
    EXPECT_EQ(status.texts, QStringList{"entschlüsseln: " + kStored});
}

TEST_F(RestoreTest, RestoresByteExactForEveryLengthAroundTheKeyLength)
{
    const QString key = QString::fromUtf16(u"a\u0416c");
    // Lengths 0 to 10 cover empty content and content shorter than, equal to and longer than the
    // key, so any wrap-around of the key over the content is exercised.
    for (int length = 0; length <= 10; ++length) {
        const QByteArray content = test::mixedContent(length, length + 1);
        test::writeStoredFile("D:\\S\\C$\\f.bin.00001.nxz", content, key);
        ASSERT_EQ(RestoreStoredFile("D:\\S\\C$\\f.bin.00001.nxz", "C:\\f.bin", key, noStatus(), QString()), 0) << length;
        EXPECT_EQ(readFile("C:\\f.bin"), content) << length;
    }
}

struct FailingRestore {
    const char* name;
    const char* storedKey;  // the key the store was written with
    const char* givenKey;   // the key the restore is given
    // Turns the correctly written stored bytes into the bytes the restore will read, such as
    // unchanged, cut short by 20 bytes, or emptied.
    QByteArray (*damage)(QByteArray stored);
};

// Lets gtest print a failing case by its name instead of as raw struct bytes.
void PrintTo(const FailingRestore& c, std::ostream* os) { *os << c.name; }

class FailedRestore : public RestoreTest, public ::testing::WithParamInterface<FailingRestore> {};

TEST_P(FailedRestore, ReportsFailureAndLeavesTheOldTargetByteForByte)
{
    const FailingRestore& c = GetParam();
    test::writeStoredFile(kStored, test::mixedContent(50000, 3), QString::fromUtf8(c.storedKey));
    // Damage is applied after writing, so keyed and unkeyed stores are written normally and then
    // spoiled.
    writeFile(kStored, c.damage(readFile(kStored)));
    // An existing target that a failed restore must leave exactly as it was.
    writeFile(kRestored, "the user's file as it was");
    const auto storeBefore = snapshot("D:\\");

    // A valid date text is passed so that a failure cannot stamp the old target's time either.
    EXPECT_EQ(RestoreStoredFile(kStored, kTarget, QString::fromUtf8(c.givenKey), noStatus(), "01.02.2003 04:05:06"), -1);
    EXPECT_EQ(readFile(kRestored), QByteArray("the user's file as it was"));
    // Only the old target remains on C:, so no partial or renamed output is left beside it.
    EXPECT_EQ(snapshot("C:\\").size(), 1) << "nothing beside the target";
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(snapshot("D:\\"), storeBefore);
}

// Seven ways to fail: a wrong, missing or unneeded key, truncation with and without a key, and an
// empty stored file with and without a key. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRestore,
    ::testing::Values(
        FailingRestore{"wrongKey", "richtig", "falsch!", [](QByteArray s) { return s; }},
        FailingRestore{"missingKey", "richtig", "", [](QByteArray s) { return s; }},
        FailingRestore{"keyOnUnkeyedStore", "", "unnötig", [](QByteArray s) { return s; }},
        FailingRestore{"truncatedKeyed", "richtig", "richtig", [](QByteArray s) { return s.left(s.size() - 20); }},
        FailingRestore{"truncated", "", "", [](QByteArray s) { return s.left(s.size() - 20); }},
        FailingRestore{"emptyKeyed", "richtig", "richtig", [](QByteArray) { return QByteArray(); }},
        FailingRestore{"empty", "", "", [](QByteArray) { return QByteArray(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestoreTest, MissingSourceCreatesNoTargetWithOrWithoutKey)
{
    // Runs once with no key and once with the key "k", because the two paths open the source
    // differently.
    for (const QString& key : {QString(), QStringLiteral("k")}) {
        EXPECT_EQ(RestoreStoredFile("D:\\S\\C$\\none.txt.00001.nxz", "C:\\none.txt", key, noStatus(), QString()), -1);
        EXPECT_FALSE(exists("C:\\none.txt"));
        EXPECT_TRUE(tempFiles().isEmpty());
    }
}

TEST_F(RestoreTest, DateTextStampsTheTargetAtTwoSecondResolution)
{
    test::writeStoredFile(kStored, "x");
    const QDateTime odd(QDate(2018, 4, 19), QTime(14, 3, 11));
    // 14:03:11 has an odd second, so the stamp is expected to round down to 14:03:10, one second
    // earlier.
    ASSERT_EQ(RestoreStoredFile(kStored, kTarget, QString(), noStatus(), platform::userDateTimeText(odd)), 0);
    EXPECT_EQ(QFileInfo(platform::toHostPath(kRestored)).lastModified(), odd.addSecs(-1));
}

TEST_F(RestoreTest, DateTextThatIsNoDateLeavesTheExpansionTime)
{
    test::writeStoredFile(kStored, "x");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    // Text that is not a date is ignored without a message, so the file keeps the time it got when
    // written, which is later than five seconds before the call.
    ASSERT_EQ(RestoreStoredFile(kStored, kTarget, QString(), noStatus(), "kein Datum"), 0);
    EXPECT_GT(QFileInfo(platform::toHostPath(kRestored)).lastModified(), before);
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(RestoreTest, CopyOrExpandExpandsUnderscoreEntriesUnlessCopyOnly)
{
    const QByteArray container = test::containerOf("inhalt");
    writeFile("D:\\Store\\Set1\\C$\\Docs\\alt.dat_", container);

    // With the copy-only flag false, a source ending in an underscore is expanded into the target
    // name without the underscore, and no file under the underscore name is left.
    EXPECT_EQ(CopyOrExpand("D:\\Store\\Set1\\C$\\Docs\\alt.dat_", "C:\\Docs\\alt.dat_", false, -1), 0);
    EXPECT_EQ(readFile("C:\\Docs\\alt.dat"), QByteArray("inhalt"));
    EXPECT_FALSE(exists("C:\\Docs\\alt.dat_"));

    // With the copy-only flag true, the same entry is copied byte for byte under its own name.
    EXPECT_EQ(CopyOrExpand("D:\\Store\\Set1\\C$\\Docs\\alt.dat_", "C:\\Docs\\alt.dat_", true, -1), 0);
    EXPECT_EQ(readFile("C:\\Docs\\alt.dat_"), container);
}

TEST_F(RestoreTest, CopyOrExpandReplacesAReadOnlyTargetAndKeepsTheSourceTime)
{
    writeFile("D:\\S\\C$\\plain.txt", "neu");
    // An even second, so the two-second resolution keeps this stamp exactly.
    const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 6));
    platform::setLastWriteTime("D:\\S\\C$\\plain.txt", stamp);
    writeFile("C:\\plain.txt", "alt");
    QFile::setPermissions(platform::toHostPath("C:\\plain.txt"), QFile::ReadOwner);

    // Mode -1 is neither skip nor ask, so the existing read-only target is replaced and loses its
    // read-only attribute.
    EXPECT_EQ(CopyOrExpand("D:\\S\\C$\\plain.txt", "C:\\plain.txt", true, -1), 0);
    EXPECT_EQ(readFile("C:\\plain.txt"), QByteArray("neu"));
    EXPECT_FALSE(platform::attributes("C:\\plain.txt")->readOnly);
    EXPECT_EQ(platform::lastWriteTime("C:\\plain.txt"), stamp);
}

TEST_F(RestoreTest, CopyOrExpandResults)
{
    writeFile("D:\\s.txt", "s");
    writeFile("C:\\exists.txt", "old");
    // Result codes: 2 when the source is missing, 0 when the target is skipped or the user
    // declines, and 1 when the target cannot be created.
    EXPECT_EQ(CopyOrExpand("D:\\missing.txt", "C:\\m.txt", true, -1), 2);
    EXPECT_EQ(CopyOrExpand("D:\\s.txt", "C:\\exists.txt", true, kSkipExisting), 0);
    EXPECT_EQ(readFile("C:\\exists.txt"), QByteArray("old"));
    // The queued No answers the single overwrite question, so the old content stays and the call
    // still counts as success.
    user.answers = {Answer::No};
    EXPECT_EQ(CopyOrExpand("D:\\s.txt", "C:\\exists.txt", true, kAskBeforeReplacing), 0);
    EXPECT_EQ(readFile("C:\\exists.txt"), QByteArray("old"));
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_EQ(user.questions[0].caption, "überschreiben?");
    // A target that is a directory cannot be created.
    platform::createFolders("C:\\adir\\");
    EXPECT_EQ(CopyOrExpand("D:\\s.txt", "C:\\adir", true, -1), 1);
}

TEST_F(RestoreTest, ExpandToFileModes)
{
    writeFile("D:\\s.nxz", test::containerOf("neu"));
    writeFile("C:\\t.txt", "alt");

    // Unlike CopyOrExpand, ExpandToFile reports a skipped or declined replacement as -1.
    EXPECT_EQ(ExpandToFile("D:\\s.nxz", "C:\\t.txt", kSkipExisting), -1);
    user.answers = {Answer::No};
    EXPECT_EQ(ExpandToFile("D:\\s.nxz", "C:\\t.txt", kAskBeforeReplacing), -1);
    EXPECT_EQ(readFile("C:\\t.txt"), QByteArray("alt"));
    ASSERT_EQ(user.questions.size(), 1);
    // The question shows the absolute target path and offers only Yes and No.
    EXPECT_EQ(user.questions[0].text, platform::absolutePath("C:\\t.txt"));
    EXPECT_EQ(user.questions[0].buttons, Buttons::YesNo);

    user.answers = {Answer::Yes};
    EXPECT_EQ(ExpandToFile("D:\\s.nxz", "C:\\t.txt", kAskBeforeReplacing), 0);
    EXPECT_EQ(readFile("C:\\t.txt"), QByteArray("neu"));
    // Missing folders on the way to the target are created.
    EXPECT_EQ(ExpandToFile("D:\\s.nxz", "C:\\new\\deep\\t.txt", kSkipExisting), 0);
    EXPECT_EQ(readFile("C:\\new\\deep\\t.txt"), QByteArray("neu"));
}

TEST_F(RestoreTest, LargeFileRestoresByteExactWithKey)
{
    // 24 << 20 is 25165824 bytes, 24 MiB, large enough that the keyed restore must run over many
    // read blocks.
    const QByteArray content = test::mixedContent(24 << 20, 9);
    test::writeStoredFile(kStored, content, "zwölf Zeichen");
    ASSERT_EQ(RestoreStoredFile(kStored, kTarget, "zwölf Zeichen", noStatus(), QString()), 0);
    EXPECT_EQ(readFile(kRestored), content);
}

TEST_F(RestoreTest, TempDirectoryThatIsALinkIsRefusedWithTheMessage)
{
    const QString linkTarget = host("elsewhere");
    QDir().mkpath(linkTarget);
    // Replaces the temporary directory with a link to another folder.
    ASSERT_TRUE(QFile::link(linkTarget, tempHostDirectory()));
    // A linked temporary directory is refused: the lowercase root "c:\\" is returned and the user
    // gets one message.
    EXPECT_EQ(TempDirectory(), "c:\\");
    EXPECT_EQ(user.messages, QStringList{"Kann Pfad zu den temporären Dateien nicht finden"});
}

TEST_F(RestoreTest, TempOpenFileNameTakesTheExtensionOfTheUserFile)
{
    EXPECT_EQ(TempOpenFileName("C:\\Docs\\Angebot.docx"), TempDirectory() + QString::fromUtf16(u"§tmp.docx"));
    // The dot in the folder "a.b" is not taken as an extension, so a file without one gets the
    // bare temporary name.
    EXPECT_EQ(TempOpenFileName("C:\\a.b\\ohne"), TempDirectory() + QString::fromUtf16(u"§tmp"));
}

TEST_F(RestoreTest, ShellOpenFileHandsTheHostPathToTheDesktop)
{
    ShellOpenFile("C:\\x.docx", QString(), QString(), 1);
    // The desktop is given the host form of the path, not the drive-letter form.
    EXPECT_EQ(user.opened, QStringList{platform::toHostPath("C:\\x.docx")});
}

// A progress sink that remembers the byte counts it was told.
class RecordingProgress : public ProgressSink {
public:
    QList<qint64> totals;
    QList<qint64> done;
    // Only the byte counts are kept; the first argument is ignored.
    void started(qint64, qint64 bytes) override { totals << bytes; }
    void advanced(qint64, qint64 bytes) override { done << bytes; }
};

// A German reader takes "102.3" for a thousands-grouped number.
TEST(MebibyteTextTest, FollowsTheUsersNumberFormat)
{
    // QLocale::setDefault changes the locale for the whole process, so the default is saved here
    // and restored at the end.
    const QLocale saved;
    const struct {
        QLocale locale;
        const char* expected;
    } cases[] = {{QLocale(QLocale::German, QLocale::Germany), "102,3"}, {QLocale(QLocale::English, QLocale::UnitedStates), "102.3"}};
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        // 107315497 bytes divided by 1048576 is about 102.34, shown with one decimal and the
        // locale's decimal sign.
        EXPECT_EQ(MebibyteText(107315497), QString::fromLatin1(c.expected)) << qPrintable(c.locale.name());
    }
    QLocale::setDefault(saved);
}

TEST_F(RestoreTest, ASingleFileJobTellsItsBytesAndPercentInTheStatusAsItGoes)
{
    const QByteArray content = test::mixedContent(6 << 20, 7);
    test::writeStoredFile(kStored, content);
    test::writeStoredFile("D:\\Store\\Set1\\C$\\Docs\\geheim.txt.00001.nxz", content, "Schlüssel");
    // Written raw with an uppercase suffix, so this source is copied as it is rather than
    // expanded.
    writeFile("D:\\Store\\Set1\\C$\\Docs\\plan.00003.NXZ", content);
    struct Case {
        const char* name;
        QString source;
        QString key;
        QString doing;
    };
    const QList<Case> cases = {
        {"container", kStored, QString(), "wiederherstellen: " + kStored},
        {"keyed container", "D:\\Store\\Set1\\C$\\Docs\\geheim.txt.00001.nxz", "Schlüssel",
         "entschlüsseln: D:\\Store\\Set1\\C$\\Docs\\geheim.txt.00001.nxz"},
        {"plain copy", "D:\\Store\\Set1\\C$\\Docs\\plan.00003.NXZ", QString(),
         "wiederherstellen: D:\\Store\\Set1\\C$\\Docs\\plan.00003.NXZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatus status;
        RecordingProgress progress;
        FileRestoreJob job(c.source, "C:\\Ziel\\x", c.key);
        const JobResult result =
            job.run(JobContext{std::stop_token(), RestoreReporter{status, noLog(), progress}});

        ASSERT_TRUE(result.ok()) << qPrintable(describe(result));
        EXPECT_EQ(readFile("C:\\Ziel\\x"), content);
        ASSERT_EQ(progress.totals.size(), 1) << "the bar is fed as before";
        EXPECT_EQ(progress.done.last(), progress.totals.first());
        // The total is the size of the source file, not of the restored content.
        const QString total = MebibyteText(platform::fileSize(c.source));
        ASSERT_GE(status.texts.size(), 3) << "a start, steps between, the end";
        // The first text reports zero bytes at 0 % and the last reports the full total at 100 %.
        EXPECT_EQ(status.texts.first(), c.doing + " – " + MebibyteText(0) + " von " + total + " MB (0 %)");
        EXPECT_EQ(status.texts.last(), c.doing + " – " + total + " von " + total + " MB (100 %)");
        // Every status text must have this form; the captured percent must rise strictly, so no
        // percent is reported twice or out of order.
        const QRegularExpression step("^" + QRegularExpression::escape(c.doing) + " – [0-9]+[.,][0-9] von " +
                                      QRegularExpression::escape(total) + " MB \\(([0-9]+) %\\)$");
        int previous = -1;
        for (const QString& text : std::as_const(status.texts)) {
            const auto match = step.match(text);
            ASSERT_TRUE(match.hasMatch()) << qPrintable(text);
            EXPECT_GT(match.captured(1).toInt(), previous) << "each percent once, in order";
            previous = match.captured(1).toInt();
        }
    }
}

// A person's desktop that opens nothing, or refuses.
class Desktop : public test::ScriptedUser {
public:
    bool refuses = false;
    // Records every path handed over and reports refusal when refuses is set.
    bool tryOpenWithDesktop(const QString& hostPath) override
    {
        opened << hostPath;
        return !refuses;
    }
};

TEST_F(RestoreTest, AtTheEndTheTemporaryOpenFilesGoUnlessTheirApplicationHasNotOpenedThemYet)
{
    Desktop desktop;
    const QString written = TempOpenFileName("a.txt");     // its open refused: nobody will come for it
    const QString handedOver = TempOpenFileName("b.mp4");  // the application is slow to start
    const QString notOurs = TempOpenFileName("c.pdf");     // an earlier run's
    // All three are written, but only the first two are tracked; notOurs stands for a file left by
    // an earlier run.
    for (const QString& file : {written, handedOver, notOurs})
        writeFile(file, "x");
    TrackTempOpenFile(written);
    TrackTempOpenFile(handedOver);
    desktop.refuses = true;
    EXPECT_FALSE(ShellOpenFile(written, QString(), QString(), 1));
    // The refusal message tells the user where the file was written, using its host path.
    EXPECT_EQ(ShellOpenRefusal(written),
              "Kein Programm zum Öffnen gefunden; die Datei liegt hier: " + platform::toHostPath(written));
    desktop.refuses = false;
    EXPECT_TRUE(ShellOpenFile(handedOver, QString(), QString(), 1));

    // A zero wait, so the cleanup decides at once: a file whose open was refused is deleted, a
    // handed-over file is kept, and an untracked file is never touched.
    RemoveTempOpenFiles(std::chrono::milliseconds(0));

    EXPECT_FALSE(exists(written));
    EXPECT_TRUE(exists(handedOver)) << "its application may still come for it";
    EXPECT_TRUE(exists(notOurs));
}

}  // namespace
}  // namespace quorbin
