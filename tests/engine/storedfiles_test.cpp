/*
 * Tests ReadStoreFolder, which reads one store folder and groups its entries into files by
 * original name, each with its versions in time order, and lists the subfolders it holds. Each
 * test fills a sandboxed store folder through the storewriter fixture and plain writeFile calls,
 * reads it once, and compares a flattened view of the result. summaryOf turns each
 * StoredFileVersions into a Summary of names, kind flags and the unreadable version's name, so a
 * whole listing compares in one EXPECT_EQ and prints through PrintTo when it differs. The cases
 * cover version order by time, names that differ only in case, a directory posing as a version, a
 * link, the sort order of decoded names, and a folder that cannot be read.
 */
#include "engine/storedfiles.h"

#include "fixtures/sandbox.h"
#include "fixtures/storewriter.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quorbin {
namespace {

// Windows-style path of the test folder; the expected originalPath values show that the store part
// up to C$ becomes C:\Docs.
const QString kDocs = "D:\\Store\\Set1\\C$\\Docs";

// Every version gets the same time of day in April 2018, so only the day tells versions apart; for
// example at(10) is older than at(12).
QDateTime at(int day) { return QDateTime(QDate(2018, 4, day), QTime(10, 0, 2)); }

// What a test looks at of one file: its names, its versions' names and its kind.
struct Summary {
    // Decoded name the user knew, e.g. "B c.doc" for the stored "B¯c.doc.00003.nxz".
    QString originalName;
    // Path the file had on the backed-up disk, rebuilt from the store path, e.g. C:\Docs\a.txt.
    QString originalPath;
    QStringList versions;  // names, oldest first
    // True for an entry without a version suffix, which then stands as its own single version
    // (liesmich.txt in the first test).
    bool plain = false;
    // In the first test only B c.doc, kept only as 00003, and kaputt.txt, whose 00001 is a
    // directory, have this false.
    bool hasFirst = false;
    // Name part of the version that could not be read; empty when every version was readable.
    QString unreadable;
    // The defaulted comparison checks every member, so one EXPECT_EQ on whole lists covers names,
    // versions and flags.
    bool operator==(const Summary&) const = default;
};

// Prints a Summary as its members joined by " | ", with empty slots for flags that are false, so a
// failed comparison shows which member differs.
void PrintTo(const Summary& s, std::ostream* os)
{
    *os << QStringList{s.originalName, s.originalPath, s.versions.join(','), s.plain ? "plain" : "",
                       s.hasFirst ? "first" : "", s.unreadable}
               .join(" | ")
               .toStdString();
}

// Only name parts are kept, so the expectations do not depend on where the sandbox lies.
Summary summaryOf(const StoredFileVersions& file)
{
    QStringList names;
    for (const VersionCandidate& v : file.versions)
        names << platform::namePart(v.path);
    // Aggregate initialisation follows the member order of Summary.
    return {file.originalName, file.originalPath, names, file.plain, file.hasFirstVersion(),
            platform::namePart(file.unreadableVersion)};
}

using StoredFilesTest = test::SandboxTest;

// Files come in original-name order, so a.txt precedes a.txt.bak, and each file's versions run
// oldest first even where the numbers say otherwise.
TEST_F(StoredFilesTest, AFolderIsReadAsFilesByOriginalNameWithTheirVersionsByTime)
{
    // The second version is older than the first: versions go by time, as the rules take them.
    test::writeStoredFile(kDocs + "\\a.txt.00001.nxz", "eins", {}, at(12));
    // Day 10 is older than day 12, so 00002 is expected first among a.txt's versions and 00001 is
    // the newest.
    test::writeStoredFile(kDocs + "\\a.txt.00002.nxz", "zwei", {}, at(10));
    // Its name starts with "a.txt", yet it is expected as a file of its own and never among
    // a.txt's versions.
    test::writeStoredFile(kDocs + "\\a.txt.bak.00001.nxz", "bak", {}, at(10));
    // The blank mark in the stored name is decoded to a blank in originalName and originalPath,
    // while the version keeps the stored spelling.
    test::writeStoredFile(kDocs + QString::fromUtf16(u"\\B¯c.doc.00003.nxz"), "spät", {}, at(11));
    // Two spellings are two files on this disk.
    test::writeStoredFile(kDocs + "\\Twin.txt.00001.nxz", "T", {}, at(10));
    // Each spelling is expected as its own entry, with Twin.txt listed ahead of twin.txt.
    test::writeStoredFile(kDocs + "\\twin.txt.00001.nxz", "t", {}, at(10));
    // No version suffix: expected as a plain file whose only version is itself.
    writeFile(kDocs + "\\liesmich.txt", "plain");
    // The directory is still expected as the file kaputt.txt, with no versions and the directory's
    // name as unreadableVersion, and it also appears in folder.folders.
    platform::createFolders(kDocs + "\\kaputt.txt.00001.nxz\\");  // a directory has no time
    platform::createFolders(kDocs + "\\Sub\\");
    // A host-side symbolic link to Sub; the folders expectation shows that it is not listed.
    QFile::link(host("d/Store/Set1/C$/Docs/Sub"), host("d/Store/Set1/C$/Docs/Verweis"));

    const StoreFolder folder = ReadStoreFolder(kDocs);

    // listing carries the outcome of reading the directory, separately from the files found.
    EXPECT_TRUE(folder.listing.ok());
    QList<Summary> files;
    for (const StoredFileVersions& file : folder.files)
        files << summaryOf(file);
    EXPECT_EQ(files, (QList<Summary>{
                         {"a.txt", "C:\\Docs\\a.txt", {"a.txt.00002.nxz", "a.txt.00001.nxz"}, false, true, ""},
                         {"a.txt.bak", "C:\\Docs\\a.txt.bak", {"a.txt.bak.00001.nxz"}, false, true, ""},
                         {"B c.doc", "C:\\Docs\\B c.doc", {QString::fromUtf16(u"B¯c.doc.00003.nxz")}, false, false, ""},
                         {"kaputt.txt", "C:\\Docs\\kaputt.txt", {}, false, false, "kaputt.txt.00001.nxz"},
                         {"liesmich.txt", "C:\\Docs\\liesmich.txt", {"liesmich.txt"}, true, true, ""},
                         {"Twin.txt", "C:\\Docs\\Twin.txt", {"Twin.txt.00001.nxz"}, false, true, ""},
                         {"twin.txt", "C:\\Docs\\twin.txt", {"twin.txt.00001.nxz"}, false, true, ""},
                     }));
    // The directory that looked like a version counts as a folder too, and the link counts as
    // neither.
    EXPECT_EQ(folder.folders, (QStringList{"kaputt.txt.00001.nxz", "Sub"})) << "no linked folder";
    // newest() is the last by time, here 00001 from day 12 and not the higher number 00002; ASSERT
    // stops the test before the size check if it is wrong.
    ASSERT_EQ(folder.files.first().newest()->path, kDocs + "\\a.txt.00001.nxz");
    // The size recorded for the version matches the stored file on disk.
    EXPECT_EQ(folder.files.first().newest()->size, platform::fileSize(kDocs + "\\a.txt.00001.nxz"));
}

// The order is by the names the user knew: a blank mark sorts as the blank it stands for, and
// the "§" that the decoding drops is not there to sort by; case does not count.
TEST_F(StoredFilesTest, FilesComeInTheOrderOfTheirOriginalNames)
{
    // With the decoded, case-blind order, "A¯z.txt" sorts as "A z.txt" ahead of "a_b.txt" because
    // a blank sorts before an underscore, and "§b.txt" sorts as "b.txt", after "ab.txt".
    for (const char16_t* name : {u"a_b.txt", u"§b.txt", u"A¯z.txt", u"C.txt", u"ab.txt"})
        test::writeStoredFile(kDocs + "\\" + QString::fromUtf16(name) + ".00001.nxz", "x", {}, at(10));
    QStringList order;
    for (const StoredFileVersions& file : ReadStoreFolder(kDocs).files)
        order << file.originalName;
    EXPECT_EQ(order, (QStringList{"A z.txt", "a_b.txt", "ab.txt", "b.txt", "C.txt"}));
}

// A big folder's names share long starts and differ in case, in umlauts or only far on; its
// files and folders come in the same order as in a small one.
TEST_F(StoredFilesTest, NamesWithALongSharedStartKeepTheirOrder)
{
    // Each case is one folder: the entries to create, then the expected files as "name: versions"
    // and the expected folders. Every version gets the same time, so one file's versions come out
    // in path order, 00001 before 00002, whatever order they were made in.
    const struct {
        QStringList entries;   // as stored; "\" ends a folder, no suffix a plain file
        QStringList files;     // original name: versions
        QStringList folders;
    } cases[] = {
        {{QString::fromUtf16(u"IMG_20240101_ä.jpg.00002.nxz"), QString::fromUtf16(u"IMG_20240101_ä.jpg.00001.nxz"),
          QString::fromUtf16(u"IMG_20240101_Ä.jpg.00001.nxz"), "IMG_20240101_z.jpg.00001.nxz", "IMG_20240101_m.jpg",
          QString::fromUtf16(u"IMG_20240101_\u212A.jpg.00001.nxz"), "IMG_20240101_k.jpg.00001.nxz",
          "img_20240101_B.jpg.00001.nxz", "IMG_20240101_b.jpg.00001.nxz",
          QString::fromUtf16(u"IMG_20240101_abcdefg😀.jpg.00001.nxz"),
          QString::fromUtf16(u"IMG_20240101_abcdefgÿ.jpg.00001.nxz"), "IMG_20240101_abcdefgh1.jpg.00002.nxz",
          "IMG_20240101_abcdefgh1.jpg.00001.nxz", "IMG_20240101_abcdefgh0.jpg.00001.nxz",
          "IMG_20240101_ABCDEFGH0.jpg.00001.nxz", "IMG_20240101_.jpg.00001.nxz",
          QString::fromUtf16(u"IMG_20240101_¯a.jpg.00001.nxz"), QString::fromUtf16(u"IMG_20240101_\uE000\\"),
          QString::fromUtf16(u"IMG_20240101_😀\\"), QString::fromUtf16(u"IMG_20240101_ä\\"),
          QString::fromUtf16(u"IMG_20240101_Ä\\"), "IMG_20240101_sub\\", "IMG_20240101_Sub\\"},
         {QString::fromUtf16(u"IMG_20240101_ a.jpg: IMG_20240101_¯a.jpg.00001.nxz"),
          "IMG_20240101_.jpg: IMG_20240101_.jpg.00001.nxz",
          "IMG_20240101_ABCDEFGH0.jpg: IMG_20240101_ABCDEFGH0.jpg.00001.nxz",
          "IMG_20240101_abcdefgh0.jpg: IMG_20240101_abcdefgh0.jpg.00001.nxz",
          "IMG_20240101_abcdefgh1.jpg: IMG_20240101_abcdefgh1.jpg.00001.nxz,IMG_20240101_abcdefgh1.jpg.00002.nxz",
          QString::fromUtf16(u"IMG_20240101_abcdefgÿ.jpg: IMG_20240101_abcdefgÿ.jpg.00001.nxz"),
          QString::fromUtf16(u"IMG_20240101_abcdefg😀.jpg: IMG_20240101_abcdefg😀.jpg.00001.nxz"),
          "IMG_20240101_b.jpg: IMG_20240101_b.jpg.00001.nxz", "img_20240101_B.jpg: img_20240101_B.jpg.00001.nxz",
          "IMG_20240101_k.jpg: IMG_20240101_k.jpg.00001.nxz",
          QString::fromUtf16(u"IMG_20240101_\u212A.jpg: IMG_20240101_\u212A.jpg.00001.nxz"),
          "IMG_20240101_m.jpg: IMG_20240101_m.jpg", "IMG_20240101_z.jpg: IMG_20240101_z.jpg.00001.nxz",
          QString::fromUtf16(u"IMG_20240101_Ä.jpg: IMG_20240101_Ä.jpg.00001.nxz"),
          QString::fromUtf16(u"IMG_20240101_ä.jpg: IMG_20240101_ä.jpg.00001.nxz,IMG_20240101_ä.jpg.00002.nxz")},
         // UTF-16 order, as the folder dialogs show them: U+1F600 before U+E000.
         {"IMG_20240101_Sub", "IMG_20240101_sub", QString::fromUtf16(u"IMG_20240101_Ä"),
          QString::fromUtf16(u"IMG_20240101_ä"), QString::fromUtf16(u"IMG_20240101_😀"),
          QString::fromUtf16(u"IMG_20240101_\uE000")}},
        // A name shorter than the others' shared start, and one that shares it only once its
        // "§" is dropped.
        {{QString::fromUtf16(u"§IMG_2024_c.jpg.00001.nxz"), "IMG_20240101_x.jpg.00001.nxz",
          "IMG_20240101_a.jpg.00001.nxz", "img_2024.JPG.00002.nxz", "img_2024.JPG.00001.nxz",
          "IMG_2024.jpg.00001.nxz"},
         {"IMG_2024.jpg: IMG_2024.jpg.00001.nxz", "img_2024.JPG: img_2024.JPG.00001.nxz,img_2024.JPG.00002.nxz",
          "IMG_20240101_a.jpg: IMG_20240101_a.jpg.00001.nxz", "IMG_20240101_x.jpg: IMG_20240101_x.jpg.00001.nxz",
          QString::fromUtf16(u"IMG_2024_c.jpg: §IMG_2024_c.jpg.00001.nxz")},
         {}},
    };
    // Numbers the case folders Fall1, Fall2 and so on, so the cases never share entries.
    int number = 0;
    for (const auto& c : cases) {
        const QString folder = kDocs + QString("\\Fall%1").arg(++number);
        // Tags each failure with its case's folder.
        SCOPED_TRACE(qPrintable(folder));
        for (const QString& entry : c.entries) {
            // The entry's ending picks what to create: a trailing backslash makes a folder, ".nxz"
            // a stored version dated day 10, anything else a plain file.
            if (entry.endsWith(u'\\'))
                platform::createFolders(folder + "\\" + entry);
            else if (entry.endsWith(".nxz"))
                test::writeStoredFile(folder + "\\" + entry, "x", {}, at(10));
            else
                writeFile(folder + "\\" + entry, "plain");
        }
        // In the second case IMG_2024.jpg comes before IMG_20240101_a.jpg because '.' sorts before
        // '0', and the name stored with "§" comes last as IMG_2024_c.jpg because '_' sorts after
        // '0'.
        const StoreFolder read = ReadStoreFolder(folder);
        QStringList files;
        for (const StoredFileVersions& file : read.files)
            files << file.originalName + ": " + summaryOf(file).versions.join(',');
        // The whole lists are compared, so both the order and the grouping of versions are
        // checked.
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(read.folders, c.folders);
    }
}

TEST_F(StoredFilesTest, AMissingFolderIsToldWithItsReason)
{
    // The folder does not exist; the failure comes back in listing instead of stopping the read.
    const StoreFolder folder = ReadStoreFolder(kDocs + "\\fehlt");
    EXPECT_EQ(folder.listing.kind, ErrorKind::SourceUnreadable);
    // The reported path is the host path, not the Windows text that was asked for.
    EXPECT_EQ(folder.listing.path, host("d/Store/Set1/C$/Docs/fehlt"));
    // The message is prefixed with a fixed text; the stream shows the whole message if it does not
    // match.
    EXPECT_TRUE(folder.listing.message.startsWith("Verzeichnis nicht lesbar: ")) << qPrintable(folder.listing.message);
    // A failed read yields no files.
    EXPECT_TRUE(folder.files.isEmpty());
}

}  // namespace
}  // namespace quorbin
