// quorbin-restore piped into a reader that stops early (`| head`), run by a real shell.
#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace quorbin::test {
namespace {

const QString kStart = "D:\\Store\\Set1\\C$\\Docs";
// Far more lines than a pipe holds (with long names), so that head leaves most of them unread.
constexpr int kFiles = 2000;

struct Piped {
    int status = -1;  // as the shell sees it: 128 + the signal that ended the program
    QString head;     // what head passed on
    QString err;
};

// `quorbin-restore ARGUMENTS | head -n 1`.
Piped pipedIntoHead(const QStringList& arguments)
{
    QProcess shell;
    shell.start("bash",
                QStringList{"-c", "\"$0\" \"$@\" | head -n 1; exit \"${PIPESTATUS[0]}\"", QUORBIN_CLI} + arguments);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(120000)) {
        shell.kill();
        shell.waitForFinished();
        return {};
    }
    return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()),
            QString::fromUtf8(shell.readAllStandardError())};
}

class ClosedOutputTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        const QByteArray container = containerOf("Inhalt");
        for (int i = 0; i < kFiles; ++i)
            writeFile(kStart +
                          QString("\\Ordner-mit-einem-langen-Namen-%1\\Datei-mit-einem-langen-Namen-%2.txt.00001.nxz")
                              .arg(i % 10)
                              .arg(i, 4, 10, QChar('0')),
                      container);
    }
};

TEST_F(ClosedOutputTest, TheRunStopsCleanlyAndEndsBySigpipe)
{
    struct Case {
        QStringList arguments;
        QString firstLine;  // how it begins
        QString err;        // the one line on stderr up to its first ";", empty for none
    } cases[] = {
        {{"dir", kStart, "--to", "E:\\Neu"}, "start", "Standardausgabe geschlossen: abgebrochen"},
        {{"dir", kStart, "--to", "E:\\Neu", "--jobs", "1"}, "start", "Standardausgabe geschlossen: abgebrochen"},
        {{"find", "*.txt", kStart}, "C:\\Docs\\Ordner-mit-einem-langen-Namen-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
        QDir(host("e")).removeRecursively();
        const Piped r = pipedIntoHead(c.arguments);
        EXPECT_EQ(r.status, 128 + SIGPIPE) << qPrintable(r.err);
        EXPECT_EQ(r.head.count('\n'), 1) << qPrintable(r.head);
        EXPECT_TRUE(r.head.startsWith(c.firstLine)) << qPrintable(r.head);
        EXPECT_EQ(r.err.count('\n'), c.err.isEmpty() ? 0 : 1) << qPrintable(r.err);
        EXPECT_EQ(r.err.section(';', 0, 0).trimmed().toStdString(), c.err.toStdString());

        // The walk stopped: what was restored is whole, and nothing half-written is left.
        int restored = 0;
        for (QDirIterator it(host("e"), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            ASSERT_TRUE(file.fileName().endsWith(".txt")) << qPrintable(file.fileName());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("Inhalt")) << qPrintable(file.fileName());
            ++restored;
        }
        EXPECT_LT(restored, kFiles / 2);
        EXPECT_EQ(tempFiles(), QStringList());
    }
}

}  // namespace
}  // namespace quorbin::test
