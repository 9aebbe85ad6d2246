/*
 * Tests FolderListing, a compact store of directory entries that are read back by index, and
 * compareCaseBlind, which orders UTF-8 names without regard to case. Entries go in through the
 * constructor or append and come back through at() or name(), both for many long names and for an
 * overlong name that is cut rather than read past. The last test holds compareCaseBlind to the
 * sign of QString's case-insensitive compare.
 */
#include "platform/folderlisting.h"

#include <gtest/gtest.h>

namespace quorbin::platform {
namespace {

// Builds a non-directory entry with only name, size, time and dayOnly set; every other flag keeps
// its default.
DirEntry file(const QString& name, qint64 size, std::optional<qint64> seconds, bool dayOnly = false)
{
    DirEntry e;
    e.name = name;
    e.size = size;
    e.lastWriteSeconds = seconds;
    e.dayOnly = dayOnly;
    return e;
}

TEST(FolderListingTest, GivesBackEveryEntryAsItWasListed)
{
    DirEntry folder;
    folder.name = "Unter Ordner";
    folder.directory = true;
    DirEntry link;
    link.name = ".verweis";
    // All four flags are set on one entry, so the round trip shows that none of them overwrites
    // another.
    link.symlink = link.hidden = link.readOnly = link.ambiguousName = true;
    // Includes a missing time, a negative size and an empty name, all of which must come back
    // unchanged.
    const QList<DirEntry> entries = {
        file("a.txt.00001.nxz", 12, 1700000000),
        file(QString::fromUtf16(u"Brief¯an¯Bank – Größe.doc"), 0, std::nullopt),
        file("Tag.txt", 3, 1700006400, true),
        file("", -1, std::nullopt),  // a server may list anything
        folder,
        link,
    };
    FolderListing listing(entries);
    ASSERT_EQ(listing.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // at() rebuilds a whole DirEntry; comparing it field by field makes a failure name the
        // field.
        const DirEntry back = listing.at(i);
        SCOPED_TRACE(qPrintable(entries[i].name));
        EXPECT_EQ(back.name, entries[i].name);
        EXPECT_EQ(back.size, entries[i].size);
        EXPECT_EQ(back.lastWriteSeconds, entries[i].lastWriteSeconds);
        EXPECT_EQ(back.dayOnly, entries[i].dayOnly);
        EXPECT_EQ(back.directory, entries[i].directory);
        EXPECT_EQ(back.symlink, entries[i].symlink);
        EXPECT_EQ(back.hidden, entries[i].hidden);
        EXPECT_EQ(back.readOnly, entries[i].readOnly);
        EXPECT_EQ(back.ambiguousName, entries[i].ambiguousName);
    }
}

TEST(FolderListingTest, NamesBeyondOnePieceOfTheArenaStayWhole)
{
    FolderListing listing;
    const int count = 20000;  // some 6 MiB of names
    for (int i = 0; i < count; ++i)
        listing.append(file(QString("%1-").arg(i) + QString(300, QChar(u'ä')), i, i));
    ASSERT_EQ(listing.size(), count);
    // Samples every 997th entry and then the last, so the end of the arena is covered too.
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ(listing.name(i), QString("%1-").arg(i) + QString(300, QChar(u'ä')));
    EXPECT_EQ(listing.name(count - 1), QString("%1-").arg(count - 1) + QString(300, QChar(u'ä')));
}

TEST(FolderListingTest, AHostileLengthIsCutNotOverrun)
{
    FolderListing listing;
    listing.append(file(QString(100000, QChar(u'x')), 1, 1));
    listing.append(file("danach", 2, 2));
    // The name is shortened but stays over 255 characters.
    EXPECT_GT(listing.name(0).size(), 255) << "still too long for any walk to take";
    EXPECT_LT(listing.name(0).size(), 100000);
    // The next entry still reads whole, so cutting the long name did not shift later entries.
    EXPECT_EQ(listing.name(1), "danach");
}

TEST(FolderListingTest, CaseBlindOrderIsQStringsByCodePoint)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
    } pairs[] = {
        {u"a", u"B"}, {u"Ärger", u"ärger"}, {u"ab", u"a"}, {u"Z", u"ä"}, {u"brief", u"BRIEF.txt"},
        {u"straße", u"STRASSE"}, {u"ΣΊΣΥΦΟΣ", u"σίσυφος"}, {u"x1", u"X2"},
    };
    // The pairs include ß against SS, Greek sigma forms, a prefix and differing suffixes; only the
    // sign of the result must match QString's.
    for (const auto& p : pairs) {
        const QString a = QString::fromUtf16(p.a), b = QString::fromUtf16(p.b);
        const int expected = a.compare(b, Qt::CaseInsensitive);
        // compareCaseBlind works on UTF-8 bytes, while the expectation comes from QString.
        const int got = compareCaseBlind(a.toUtf8(), b.toUtf8());
        EXPECT_EQ(got < 0, expected < 0) << qPrintable(a) << " " << qPrintable(b);
        EXPECT_EQ(got == 0, expected == 0) << qPrintable(a) << " " << qPrintable(b);
    }
}

}  // namespace
}  // namespace quorbin::platform
