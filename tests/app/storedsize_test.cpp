/*
 * Checks the size column of the stored-file list and of the version list on the file restore page
 * against the default locale. Each case sets the process-wide default locale, fills a list from a
 * folder that holds two versions written as raw bytes, and compares the column texts. The
 * fixture's teardown resets the default to the system locale, so later tests do not inherit the
 * last case's locale.
 */
#include "app/storedfilelist.h"
#include "app/versionlist.h"

#include "fixtures/sandbox.h"

#include <QLocale>
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace quorbin::app {
namespace {

const QString kFolder = "D:\\Store\\Set1\\C$\\Docs";

// The size columns of both lists of "Datei wiederh.", under the locale the program runs in.
class StoredSizeTest : public test::SandboxTest {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        SandboxTest::TearDown();
    }
};

TEST_F(StoredSizeTest, TheSizeColumnsShowTheStoredSizeWithDigitsGroupedByTheLocale)
{
    // Two versions as the store keeps them: the list shows the newest's size, the version
    // list each one's.
    writeFile(kFolder + "\\bericht.pdf.00001.nxz", QByteArray(999, 'a'));
    // 1234567 bytes group as 1.234.567 under German and 1,234,567 under US English; 999 bytes need
    // no separator under either.
    writeFile(kFolder + "\\bericht.pdf.00002.nxz", QByteArray(1234567, 'b'));
    struct Case {
        QLocale locale;
        QString newest;
        QString first;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "1.234.567", "999"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,234,567", "999"},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        StoredFileList files;
        files.setDirectory(kFolder);
        // Both versions of the one file collapse into a single row that shows the newest version's
        // size.
        ASSERT_EQ(files.topLevelItemCount(), 1);
        EXPECT_EQ(files.headerItem()->text(StoredFileList::SizeColumn), "Grösse gespeichert");
        EXPECT_EQ(files.topLevelItem(0)->text(StoredFileList::SizeColumn), c.newest) << qPrintable(c.locale.name());

        VersionList versions;
        files.setCurrentItem(files.topLevelItem(0));
        versions.showFile(files.selectedFile());
        EXPECT_EQ(versions.headerItem()->text(VersionList::SizeColumn), "Grösse gespeichert");
        // The version list puts the newest version first, the first version second.
        ASSERT_EQ(versions.topLevelItemCount(), 2);
        EXPECT_EQ(versions.topLevelItem(0)->text(VersionList::SizeColumn), c.newest) << qPrintable(c.locale.name());
        EXPECT_EQ(versions.topLevelItem(1)->text(VersionList::SizeColumn), c.first) << qPrintable(c.locale.name());
    }
}

}  // namespace
}  // namespace quorbin::app
