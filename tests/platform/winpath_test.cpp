/*
 * Tests the mapping between Windows path texts and host paths: toHostPath and toWindowsPath
 * through drive letters, UNC shares and the drive map, with the sandbox fixture supplying the host
 * roots and the QUORBIN_DRIVES environment variable. Expectations build sandbox paths with host();
 * tests that change the current directory or the environment restore them at the end. The
 * settings-file test writes a drive map with writeDriveMap and reads it back, and
 * normalisedDriveName is checked on names it accepts and names it refuses.
 */
#include "platform/winpath.h"

#include "platform/drivemap.h"
#include "fixtures/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace quorbin::platform {
namespace {

class WinPathTest : public test::SandboxTest {};

struct ToHostCase {
    const char* windows;
    const char* hostBelowSandbox;  // "@" stands for the sandbox root; absolute otherwise
};

TEST_F(WinPathTest, MapsWindowsTextsThroughTheDriveMap)
{
    // The cases cover the letter's case, both slash kinds, doubled separators, a bare drive, dot
    // segments that stop at the root, an unmapped letter under data/quorbin/drives, a UNC share
    // under unc, and Z as the host root.
    const ToHostCase cases[] = {
        {"C:\\Ziel\\a.txt", "@/c/Ziel/a.txt"},
        {"c:\\Ziel\\a.txt", "@/c/Ziel/a.txt"},
        {"C:/Ziel/a.txt", "@/c/Ziel/a.txt"},
        {"C:\\Ziel\\\\a.txt", "@/c/Ziel/a.txt"},
        {"C:\\", "@/c"},
        {"C:", "@/c"},
        {"C:\\a\\..\\b\\.\\x", "@/c/b/x"},
        {"C:\\..\\..\\etc\\passwd", "@/c/etc/passwd"},
        {"F:\\Daten\\x", "@/data/quorbin/drives/f/Daten/x"},
        {"\\\\nas\\daten\\Projekte\\p.xlsx", "@/data/quorbin/unc/nas/daten/Projekte/p.xlsx"},
        {"\\\\nas\\daten\\..\\..\\x", "@/data/quorbin/unc/nas/daten/x"},
        {"Z:\\mnt\\usb\\Store", "/mnt/usb/Store"},
        {"z:\\", "/"},
    };
    for (const ToHostCase& c : cases) {
        QString expected = QString::fromUtf8(c.hostBelowSandbox);
        // host("") ends in a slash, which is cut before it replaces "@".
        expected.replace("@", host("").chopped(1));
        EXPECT_EQ(toHostPath(QString::fromUtf8(c.windows)), expected) << c.windows;
    }
}

TEST_F(WinPathTest, RelativeTextsCountFromTheCurrentDirectory)
{
    const QString previous = QDir::currentPath();
    QDir().mkpath(host("c/work"));
    QDir::setCurrent(host("c/work"));
    EXPECT_EQ(currentWindowsDirectory(), "C:\\work");
    EXPECT_EQ(toHostPath("sub\\a.txt"), host("c/work/sub/a.txt"));
    // A rooted text goes to the root of the current drive.
    EXPECT_EQ(toHostPath("\\rooted.txt"), host("c/rooted.txt"));
    QDir::setCurrent(previous);
}

TEST_F(WinPathTest, HostPathsTakeTheLongestDriveRootElseZ)
{
    // D's root lies inside C's, so paths under c/deeper must take D as the longer match.
    qputenv("QUORBIN_DRIVES", QStringLiteral("C=%1/c;D=%1/c/deeper").arg(host("").chopped(1)).toLocal8Bit());
    EXPECT_EQ(toWindowsPath(host("c/x/y.txt")), "C:\\x\\y.txt");
    EXPECT_EQ(toWindowsPath(host("c/deeper/y.txt")), "D:\\y.txt");
    EXPECT_EQ(toWindowsPath(host("c")), "C:\\");
    // No letter holds it, so it falls to Z.
    EXPECT_EQ(toWindowsPath("/usr/share/doc"), "Z:\\usr\\share\\doc");
    // Paths under unc and drives read back as a share and a letter.
    EXPECT_EQ(toWindowsPath(host("data/quorbin/unc/nas/daten/a")), "\\\\nas\\daten\\a");
    EXPECT_EQ(toWindowsPath(host("data/quorbin/drives/g/a")), "G:\\a");
}

TEST_F(WinPathTest, RoundTripsWindowsTexts)
{
    for (const char* text : {"C:\\Users\\Anna\\Brief an Bank.docx", "D:\\Store\\Set1\\C$\\x.txt.00001.nxz",
                             "\\\\nas\\daten\\p", "Z:\\tmp\\ä ö ü"})
        EXPECT_EQ(toWindowsPath(toHostPath(QString::fromUtf8(text))), QString::fromUtf8(text));
}

TEST_F(WinPathTest, RecognisesExplicitWindowsPaths)
{
    EXPECT_TRUE(looksLikeWindowsPath("C:\\x"));
    EXPECT_TRUE(looksLikeWindowsPath("d:"));
    EXPECT_TRUE(looksLikeWindowsPath("\\\\srv\\share"));
    EXPECT_FALSE(looksLikeWindowsPath("/tmp/x"));
    EXPECT_FALSE(looksLikeWindowsPath("relative\\x"));
    // A digit is not a drive letter.
    EXPECT_FALSE(looksLikeWindowsPath("1:\\x"));
}

TEST_F(WinPathTest, WindowsDirectoryComesFromTheEnvironment)
{
    EXPECT_EQ(toHostPath(windowsDirectory()), host("windows"));
}

TEST_F(WinPathTest, WithZMappedElsewhereAPathOnNoDriveHasNoWindowsTextAndRelativeTextsStillResolve)
{
    const QByteArray drives = qgetenv("QUORBIN_DRIVES");
    // Z now points into the sandbox, so /outside lies under no drive.
    qputenv("QUORBIN_DRIVES", drives + ";Z=" + host("nirgends").toLocal8Bit());
    QDir().mkpath(host("outside"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(host("outside"));

    // With no drive holding the path, the Windows text is empty.
    EXPECT_EQ(toWindowsPath(host("outside/x.txt")), QString()) << "no drive holds it";
    EXPECT_EQ(toHostPath("x.txt"), host("outside/x.txt")) << "no endless recursion";
    // The rooted text is expected to land in the current directory as well.
    EXPECT_EQ(toHostPath("\\x.txt"), host("outside/x.txt"));
    EXPECT_EQ(toHostPath("C:\\a.txt"), host("c/a.txt"));

    QDir::setCurrent(before);
    // Restores the environment for the tests that follow.
    qputenv("QUORBIN_DRIVES", drives);
}

}  // namespace
}  // namespace quorbin::platform

namespace quorbin::platform {
namespace {

// The user's map in the settings file: letters and shares land where it says, both ways;
// QUORBIN_DRIVES still wins for the letters it names (the sandbox maps C, D and E).
TEST_F(WinPathTest, TheSettingsFileMapsLettersAndShares)
{
    QString error;
    ASSERT_TRUE(writeDriveMap({{"F:", host("media/Sicherung")}, {"\\\\nas\\daten", host("mnt/nas")}, {"C:", "/tmp"}},
                              error))
        << qPrintable(error);
    EXPECT_EQ(readDriveMap().size(), 3);
    EXPECT_EQ(toHostPath("F:\\Store\\a.txt"), host("media/Sicherung/Store/a.txt"));
    // Server and share match whatever their case.
    EXPECT_EQ(toHostPath("\\\\NAS\\Daten\\p.xlsx"), host("mnt/nas/p.xlsx"));
    // Another share on the same server is not mapped and falls under unc.
    EXPECT_EQ(toHostPath("\\\\nas\\andere\\p.xlsx"), host("data/quorbin/unc/nas/andere/p.xlsx"));
    // "." and ".." where the server or share belongs name neither: the share is still the
    // mapped one, not its unmapped place below "unc" (found by the fuzz harness "paths").
    for (const char* text : {"\\\\..\\nas\\daten\\p.xlsx", "\\\\nas\\.\\daten\\p.xlsx", "//nas/../daten/./p.xlsx"})
        EXPECT_EQ(toHostPath(text), host("mnt/nas/p.xlsx")) << text;
    EXPECT_EQ(toHostPath("C:\\x"), host("c/x"));
    EXPECT_EQ(toWindowsPath(host("media/Sicherung/Store")), "F:\\Store");
    EXPECT_EQ(toWindowsPath(host("mnt/nas/p.xlsx")), "\\\\nas\\daten\\p.xlsx");
    EXPECT_TRUE(knownDriveLetters().contains(QChar(u'F')));

    ASSERT_TRUE(writeDriveMap({}, error));
    // With an empty map, F: goes back under data/quorbin/drives.
    EXPECT_EQ(toHostPath("F:\\Store"), host("data/quorbin/drives/f/Store"));

    // A folder whose name ends in a blank reads back as written (found by the fuzz harness
    // "paths").
    const QList<DriveMapping> blank{{"Z:", "/s/Fotos #x "}};
    ASSERT_TRUE(writeDriveMap(blank, error));
    EXPECT_EQ(readDriveMap(), blank);
    // Clears the map so later tests start without it.
    ASSERT_TRUE(writeDriveMap({}, error));
}

TEST(DriveMapTest, NamesAreNormalisedOrRefused)
{
    // Letters are upper-cased with a colon, a trailing separator is dropped and forward slashes
    // become backslashes; a server without a share, a ".." share, two letters, a digit and empty
    // text all give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"d", "D:"}, {"d:", "D:"}, {"D:\\", "D:"}, {"\\\\nas\\daten\\", "\\\\nas\\daten"}, {"//nas/daten", "\\\\nas\\daten"},
        {"\\\\nas", ""}, {"\\\\nas\\..", ""}, {"DD", ""}, {"1:", ""}, {"", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(normalisedDriveName(QString::fromUtf8(text)), QString::fromUtf8(name)) << text;
}

}  // namespace
}  // namespace quorbin::platform
