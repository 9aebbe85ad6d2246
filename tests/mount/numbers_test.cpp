// The mount's compact bookkeeping: the numbers the kernel holds and the sizes worked out.
#include "mount/inodes.h"
#include "mount/knownsizes.h"

#include <gtest/gtest.h>

using namespace quorbin::mount;

// A folder's number comes from its parent and name and lasts as long as lookups outnumber forgets.
TEST(InodesTest, AFolderKeepsItsNumberWhileTheKernelHoldsItAndItsPathLeadsBackToTheRoot)
{
    Inodes inodes;
    const Inodes::Ino newest = inodes.folder(Inodes::kRoot, "newest");
    const Inodes::Ino c = inodes.folder(newest, "C");
    EXPECT_EQ(inodes.folder(newest, "C"), c);  // looked up twice: held twice
    // known finds the number without taking a hold, since two forgets later release it; for a name
    // never looked up it gives nothing.
    EXPECT_EQ(inodes.known(newest, "C"), c);
    EXPECT_FALSE(inodes.known(newest, "D"));
    EXPECT_EQ(inodes.pathOf(Inodes::kRoot), "/");
    EXPECT_EQ(inodes.pathOf(c), "/newest/C");

    // Two holds need two forgets: after the first the path remains, after the second it is gone.
    inodes.forget(c, 1);
    EXPECT_EQ(inodes.pathOf(c), "/newest/C");
    inodes.forget(c, 1);
    EXPECT_FALSE(inodes.pathOf(c));
    EXPECT_NE(inodes.folder(newest, "C"), c) << "a number once let go is not given again";
    // The root survives a forget and keeps its path.
    inodes.forget(Inodes::kRoot, 1);
    EXPECT_EQ(inodes.pathOf(Inodes::kRoot), "/");
}

// A file's number packs its folder, position and a check of its name; positions up to 16777215 and
// folders below 2^30 fit, while larger or negative values give no number.
TEST(InodesTest, AFilesNumberHoldsItsFolderAndPositionAndTellsAnotherNameAtThatPosition)
{
    struct Case {
        Inodes::Ino folder;
        std::int64_t position;
        bool fits;
    };
    for (const Case& c : {Case{2, 0, true}, Case{2, 16777215, true}, Case{(Inodes::Ino(1) << 30) - 1, 5, true},
                          Case{2, 16777216, false}, Case{Inodes::Ino(1) << 30, 0, false}, Case{2, -1, false}}) {
        const std::optional<Inodes::Ino> ino = Inodes::file(c.folder, c.position, "Brief.txt");
        ASSERT_EQ(ino.has_value(), c.fits) << c.folder << " " << c.position;
        if (!ino)
            continue;
        EXPECT_FALSE(Inodes().pathOf(*ino)) << "a file's number is no folder's";
        EXPECT_LT(*ino, Inodes::Ino(1) << 63) << "a signed 64-bit value holds it";
        const std::optional<Inodes::FileAt> at = Inodes::fileOf(*ino);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->folder, c.folder);
        EXPECT_EQ(at->position, c.position);
        EXPECT_EQ(at->check, Inodes::check("Brief.txt"));
    }
    // The root's number holds no file.
    EXPECT_FALSE(Inodes::fileOf(Inodes::kRoot));
    int told = 0;
    // Of 100 other names, at least 95 must get a check that differs from Brief.txt's.
    for (int i = 0; i < 100; ++i)
        told += Inodes::check(QStringLiteral("Datei%1.txt").arg(i)) != Inodes::check("Brief.txt");
    EXPECT_GE(told, 95) << "names at a position that moved are told apart";
}

TEST(KnownSizesTest, ASizeIsFoundOnlyForTheSamePathStoredSizeAndTimeAndSurvivesGrowth)
{
    KnownSizes sizes;
    EXPECT_FALSE(sizes.find("a", 10, 100));
    for (int i = 0; i < 50000; ++i)
        sizes.insert(QStringLiteral("C$\\d\\f%1.00001.nxz").arg(i), 100 + i, 1700000000 + i, qint64(i) * 3);
    // A value above 32 bits must come back whole.
    sizes.insert("gross", 1, 2, (qint64(1) << 40) + 7);
    for (int i = 0; i < 50000; i += 997)
        EXPECT_EQ(sizes.find(QStringLiteral("C$\\d\\f%1.00001.nxz").arg(i), 100 + i, 1700000000 + i), qint64(i) * 3);
    EXPECT_EQ(sizes.find("gross", 1, 2), (qint64(1) << 40) + 7);
    EXPECT_FALSE(sizes.find("C$\\d\\f7.00001.nxz", 108, 1700000007)) << "another stored size";
    EXPECT_FALSE(sizes.find("C$\\d\\f7.00001.nxz", 107, 1700000008)) << "another time";
    // The path compares with case, so "F7" misses.
    EXPECT_FALSE(sizes.find("C$\\d\\F7.00001.nxz", 107, 1700000007)) << "another path";
    // Inserting an existing key again replaces its value.
    sizes.insert("C$\\d\\f7.00001.nxz", 107, 1700000007, 9);
    EXPECT_EQ(sizes.find("C$\\d\\f7.00001.nxz", 107, 1700000007), 9);
}
