#include "config/initexts.h"
#include "fixtures/cli.h"
#include "fixtures/jsonlines.h"
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/winpath.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";

QDateTime at(int day) { return QDateTime(QDate(2018, 4, day), QTime(10, 0, 2)); }

class JsonOutputTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        writeStoredFile(kStart + "\\a.txt.00001.nxz", "eins", "k", at(10));
        writeStoredFile(kStart + "\\a.txt.00002.nxz", "zwei", "k", at(12));
        writeStoredFile(kStart + "\\Sub\\b.txt.00001.nxz", "b", "k", at(11));
        writeStoredFile(kStart + "\\fremd.txt.00001.nxz", "f", "anderer", at(11));
        writeFile("D:\\Buero.set", utf16Ini({"[Ziel]", "Ziel=D:\\Store", QString::fromUtf16(u"[SCHLÜSSEL]"),
                                             QString::fromUtf16(u"SCHLÜSSEL=\"k\"")}));
    }
    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QUORBIN_KEY", "k");
        return e;
    }
    // The run's objects, each checked against the manual's description, and its summary last.
    QList<QJsonObject> run(const QStringList& arguments, int exitCode, const QByteArray& input = {})
    {
        const CliResult r = runCli(arguments, env(), input);
        const QString what = arguments.join(' ');
        EXPECT_EQ(r.exitCode, exitCode) << qPrintable(what + '\n' + r.out + r.err);
        const QList<QJsonObject> objects = parseJsonLines(r.out);
        progress_ = progressOf(r.err);
        for (const QJsonObject& object : objects + progress_)
            EXPECT_EQ(mismatchWithDescription(object), QString()) << qPrintable(what);
        EXPECT_FALSE(objects.isEmpty()) << qPrintable(what);
        if (objects.isEmpty())
            return objects;
        const QJsonObject summary = objects.last();
        EXPECT_EQ(summary["type"].toString(), "summary") << qPrintable(what);
        EXPECT_EQ(summary["exit"].toInt(), exitCode) << qPrintable(what);
        EXPECT_EQ(objectsOfType(objects, "summary").size(), 1) << qPrintable(what);
        return objects;
    }
    // Standard error is no terminal here: what it carries are progress objects, and the lines
    // the command asks with.
    static QList<QJsonObject> progressOf(const QString& err)
    {
        QString objects;
        for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith('{'))
                objects += line + '\n';
        const QList<QJsonObject> progress = parseJsonLines(objects);
        for (const QJsonObject& object : progress)
            EXPECT_EQ(object["type"].toString(), "progress");
        return progress;
    }
    QList<QJsonObject> progress_;  // of the last run

    static QJsonObject fileNamed(const QList<QJsonObject>& objects, const QString& original)
    {
        for (const QJsonObject& file : objectsOfType(objects, "file"))
            if (file["original"].toString() == original)
                return file;
        ADD_FAILURE() << "no file object for " << qPrintable(original);
        return {};
    }
};

TEST_F(JsonOutputTest, DirTellsEachFileWhereItWentAndWhyOneFailed)
{
    const QList<QJsonObject> objects = run({"dir", kStart, "--to", "E:\\Neu", "--json"}, 1);
    EXPECT_EQ(objectsOfType(objects, "file").size(), 3);
    const QJsonObject a = fileNamed(objects, "C:\\Docs\\a.txt");
    EXPECT_EQ(a["stored"].toString(), kStart + "\\a.txt.00002.nxz");
    EXPECT_EQ(a["version"].toInt(), 2);
    EXPECT_EQ(a["target"].toString(), "E:\\Neu\\a.txt");
    EXPECT_EQ(a["written"].toString(), platform::toHostPath("E:\\Neu\\a.txt"));
    EXPECT_EQ(a["size"].toInt(), 4);
    EXPECT_EQ(QDateTime::fromString(a["time"].toString(), Qt::ISODate), at(12));
    EXPECT_EQ(a["status"].toString(), "restored");
    const QJsonObject bad = fileNamed(objects, "C:\\Docs\\fremd.txt");
    EXPECT_EQ(bad["status"].toString(), "error");
    EXPECT_EQ(bad["cause"].toString(), "wrong_key");
    EXPECT_TRUE(bad["message"].toString().contains("falscher Schlüssel")) << qPrintable(bad["message"].toString());
    const QJsonObject summary = objects.last();
    EXPECT_EQ(summary["command"].toString(), "dir");
    EXPECT_EQ(summary["files"].toInt(), 3);
    EXPECT_EQ(summary["restored"].toInt(), 2);
    EXPECT_EQ(summary["errors"].toInt(), 1);
    EXPECT_EQ(summary["bytes_written"].toInt(), 5);
    EXPECT_EQ(summary["written_to"].toString(), platform::toHostPath("E:\\Neu"));
    EXPECT_FALSE(summary["dry_run"].toBool());
    EXPECT_EQ(summary["skipped"], QJsonValue(0)) << "a count is there when it is 0";
    EXPECT_EQ(readFile("E:\\Neu\\a.txt"), "zwei");
    // The first file's end is shown at once, with the totals counted before.
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_EQ(progress_.first()["files_total"].toInt(), 3);
}

// Every command that takes --json, each run's lines checked against the description.
TEST_F(JsonOutputTest, EveryCommandPrintsDescribedObjects)
{
    writeFile("C:\\Docs\\a.txt", "alt");
    struct Case {
        QStringList arguments;
        int exitCode;
        QString objectType;  // of the objects before the summary
        int objects;
        QByteArray input;
    } cases[] = {
        {{"dir", kStart, "--to", "E:\\Neu", "--dry-run", "--json", "-j", "1"}, 1, "file", 3, {}},
        {{"dir", kStart, "--ask", "--json"}, 1, "file", 3, "keine\n"},
        {{"verify", kStart, "--json"}, 1, "file", 3, {}},
        {{"verify", kStart, "--all-versions", "--json"}, 1, "file", 4, {}},
        {{"find", "*.txt", kStart, "--versions", "--json"}, 0, "file", 3, {}},
        {{"versions", "C:\\Docs\\a.txt", kStart, "--json"}, 0, "version", 2, {}},
        {{"versions", kStart + "\\a.txt.00002.nxz", "--json"}, 0, "version", 2, {}},
        {{"decode", kStart + "\\a.txt.00002.nxz", "--json"}, 0, "path", 1, {}},
        {{"dir", kStart + "\\Fehlt", "--json"}, 1, "", 0, {}},
        {{"find", "*.doc", kStart, "--json"}, 1, "", 0, {}},
    };
    for (const Case& c : cases) {
        const QList<QJsonObject> objects = run(c.arguments, c.exitCode, c.input);
        EXPECT_EQ(objects.size(), c.objects + 1) << qPrintable(c.arguments.join(' '));
        if (!c.objectType.isEmpty()) {
            EXPECT_EQ(objectsOfType(objects, c.objectType).size(), c.objects) << qPrintable(c.arguments.join(' '));
        }
        if (c.objects == 0 && !objects.isEmpty()) {
            EXPECT_FALSE(objects.last()["message"].toString().isEmpty()) << "a failed run says why";
        }
    }
    EXPECT_EQ(readFile("C:\\Docs\\a.txt"), "alt") << "the dry run and the answer kept it";
    EXPECT_FALSE(exists("E:\\Neu"));
}

TEST_F(JsonOutputTest, StatusesOfADryRunAKeptFileAndACheck)
{
    writeFile("C:\\Docs\\a.txt", "alt");
    const auto statusOf = [this](const QList<QJsonObject>& objects) {
        return fileNamed(objects, "C:\\Docs\\a.txt")["status"].toString();
    };
    const QList<QJsonObject> dry = run({"dir", kStart, "--dry-run", "--json"}, 1);
    EXPECT_EQ(statusOf(dry), "ok");
    EXPECT_FALSE(dry.last().contains("written_to")) << "nothing was written";
    EXPECT_EQ(dry.last()["bytes_written"], QJsonValue(0));
    // Only a.txt is there to be asked about.
    const QList<QJsonObject> kept = run({"dir", kStart, "--ask", "--json"}, 1, "a\n");
    EXPECT_EQ(statusOf(kept), "skipped");
    EXPECT_EQ(fileNamed(kept, "C:\\Docs\\a.txt")["cause"].toString(), "kept");
    EXPECT_EQ(kept.last()["skipped"].toInt(), 1);
    EXPECT_EQ(kept.last()["restored"].toInt(), 1);
    const QList<QJsonObject> checked = run({"verify", kStart, "--json"}, 1);
    EXPECT_EQ(statusOf(checked), "ok");
    EXPECT_EQ(checked.last()["ok"].toInt(), 2);
    EXPECT_EQ(checked.last()["errors"].toInt(), 1);
    EXPECT_GT(checked.last()["bytes_read"].toInt(), 0);
}

TEST_F(JsonOutputTest, FindAndVersionsGiveTimesAndStoredSizes)
{
    // The original path has its blanks back wherever it is given.
    writeStoredFile(kStart + "\\Brief¯an¯Bank.txt.00001.nxz", "b", "k", at(11));
    fileNamed(run({"find", "Brief*", kStart, "--json"}, 0), "C:\\Docs\\Brief an Bank.txt");
    fileNamed(run({"verify", kStart, "--json"}, 1), "C:\\Docs\\Brief an Bank.txt");
    const QList<QJsonObject> brief = run({"versions", kStart + "\\Brief¯an¯Bank.txt.00001.nxz", "--json"}, 0);
    ASSERT_FALSE(objectsOfType(brief, "version").isEmpty());
    EXPECT_EQ(objectsOfType(brief, "version").first()["original"].toString(), "C:\\Docs\\Brief an Bank.txt");

    const QList<QJsonObject> found = run({"find", "a.txt", kStart, "--versions", "--json"}, 0);
    const QJsonObject a = fileNamed(found, "C:\\Docs\\a.txt");
    EXPECT_EQ(a["version_count"].toInt(), 2);
    EXPECT_EQ(QDateTime::fromString(a["time"].toString(), Qt::ISODate), at(12));
    const QJsonArray versions = a["versions"].toArray();
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions[0].toObject()["version"].toInt(), 1);
    EXPECT_EQ(versions[0].toObject()["stored"].toString(), kStart + "\\a.txt.00001.nxz");
    EXPECT_GT(versions[0].toObject()["stored_size"].toInt(), 0);

    // A version that is not stored: the others are listed, and the run fails saying so.
    const QList<QJsonObject> missing = run({"versions", kStart + "\\a.txt.00007.nxz", "--json"}, 1);
    EXPECT_EQ(objectsOfType(missing, "version").size(), 2);
    EXPECT_TRUE(missing.last()["message"].toString().contains("a.txt.00007.nxz"));
}

TEST_F(JsonOutputTest, SetHidesTheKeyUnlessAsked)
{
    for (const bool shown : {false, true}) {
        QStringList arguments{"set", "D:\\Buero.set", "--json"};
        if (shown)
            arguments << "--show-secrets";
        const QList<QJsonObject> objects = run(arguments, 0);
        EXPECT_EQ(objectsOfType(objects, "source").size(), 2);
        bool sawKey = false;
        for (const QJsonObject& setting : objectsOfType(objects, "setting")) {
            if (setting["name"].toString() != QString::fromUtf8("SCHLÜSSEL/SCHLÜSSEL"))
                continue;
            sawKey = true;
            EXPECT_EQ(setting["value"], shown ? QJsonValue("k") : QJsonValue());
            EXPECT_EQ(setting["hidden"].toBool(), !shown);
        }
        EXPECT_TRUE(sawKey);
    }
}

// A usage error gives its two lines on standard error and no object at all.
TEST_F(JsonOutputTest, AUsageErrorPrintsNoObject)
{
    for (const QStringList& arguments : {QStringList{"verify", kStart, "--json", "--jobs", "0"},
                                         QStringList{"dir", kStart, "--json", "--rule", "bogus"},
                                         QStringList{"dir", kStart, "--json", "--bogus"}}) {
        const CliResult r = runCli(arguments, env());
        EXPECT_EQ(r.exitCode, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
        EXPECT_EQ(r.err.count('\n'), 2) << qPrintable(r.err);
    }
}

// The manual page names every type, field, status and cause that the objects may carry.
TEST(JsonDescription, TheManualPageNamesEveryDescribedName)
{
    QFile page(QStringLiteral(QUORBIN_SOURCE_DIR "/man/quorbin-restore.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(page.readAll());
    const qsizetype from = text.indexOf("\n.SH JSON OUTPUT");
    ASSERT_GE(from, 0);
    // Without the font changes: "\fBversion_count\fR" names version_count.
    text = text.mid(from, text.indexOf("\n.SH ", from + 1) - from).remove(QRegularExpression(R"(\\f[BIRP])"));
    for (const QString& name : describedNames())
        EXPECT_TRUE(text.contains(QRegularExpression("\\b" + name + "\\b"))) << qPrintable(name);
}

}  // namespace
}  // namespace quorbin::test
