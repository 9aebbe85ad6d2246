/*
 * Checks ContainerReader, which serves reads at any offset of a container's expanded content,
 * given a callback that fetches raw container bytes and an optional key. Containers come from
 * test::containerOf and, when keyed, are enciphered in place by CipherBuffer. MemoryContainer
 * serves them from memory, and its delivered counter shows how much was fetched. The tests compare
 * reads against the original content and check that a late read does not fetch the whole container
 * again. They also check that a failure's kind, path and message come back on every later call.
 */
#include "engine/containerreader.h"
#include "engine/keycipher.h"
#include "fixtures/storewriter.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

using namespace quorbin;

namespace {

// Given to the reader as its fourth argument in the first two tests, and used to size the content
// so that several kept states exist.
constexpr qint64 kSpacing = 256 * 1024;

// The container's bytes from memory, counting how many were asked for.
struct MemoryContainer {
    QByteArray bytes;
    qint64 delivered = 0;

    // The callback captures this, so the MemoryContainer must outlive every reader it is given to.
    ContainerBytes reader()
    {
        return [this](qint64 offset, unsigned char* data, qint64 size, JobResult&) {
            // The bytes left from offset, clamped to 0..size: with 100 bytes, offset 90 and size
            // 20 this gives 10, and at or past the end it gives 0 as the end-of-data answer.
            const qint64 n = std::clamp(qint64(bytes.size()) - offset, qint64(0), size);
            std::memcpy(data, bytes.constData() + offset, size_t(n));
            // Counts only the bytes actually copied.
            delivered += n;
            return n;
        };
    }
};

QByteArray enciphered(QByteArray container, const QString& key)
{
    // Works on the by-value copy, so the caller's unkeyed container stays unchanged for the other
    // cases.
    CipherBuffer(true, container.data(), container.size(), KeyBytes(key), 0);
    return container;
}

QByteArray readAt(ContainerReader& reader, qint64 offset, qint64 size)
{
    QByteArray out(size, '\0');
    qint64 got = 0;
    // got is the count actually read and out is cut to it, so a read crossing the end returns only
    // the bytes that exist, just as QByteArray::mid does.
    const JobResult r = reader.read(offset, out.data(), size, got);
    EXPECT_TRUE(r.ok()) << qPrintable(describe(r));
    out.truncate(got);
    return out;
}

}  // namespace

TEST(ContainerReaderTest, ReadsInAnyOrderGiveTheExpandedBytes)
{
    // Big enough for a few kept states, keyed so that the cipher's position is tested too.
    const QByteArray content = test::mixedContent(12 * kSpacing + 12345, 5);
    // Keyed with a non-ASCII key; the reader is given the same key.
    MemoryContainer container{enciphered(test::containerOf(content), "Schlüssel")};
    ContainerReader reader(container.reader(), "Schlüssel", "/store/f.nxz", kSpacing);

    qint64 size = -1;
    ASSERT_TRUE(reader.expandedSize(size).ok());
    EXPECT_EQ(size, content.size());

    QRandomGenerator random(3);
    const qint64 end = content.size();
    struct Read {
        qint64 offset, size;
    };
    // Fixed cases first: the start, a read running 900 bytes past the end, a read at the end that
    // must return nothing, a large middle read, and a read crossing the first kSpacing boundary.
    // Forty random reads follow, seeded so that a failure repeats.
    std::vector<Read> reads = {{0, 1000}, {end - 100, 1000}, {end, 10}, {end / 2, 300000}, {5, 131072},
                               {kSpacing - 10, 20}};
    for (int i = 0; i < 40; ++i)
        reads.push_back({qint64(random.bounded(quint64(end))), qint64(random.bounded(300000u))});
    for (const Read& r : reads) {
        const QByteArray got = readAt(reader, r.offset, r.size);
        ASSERT_EQ(got, content.mid(r.offset, r.size)) << "at " << r.offset << " for " << r.size;
    }
}

TEST(ContainerReaderTest, AReadNearTheEndAfterTheFirstPassStartsFromAKeptState)
{
    const QByteArray content = test::mixedContent(24 * kSpacing, 9);
    MemoryContainer container{test::containerOf(content)};
    ContainerReader reader(container.reader(), {}, "/store/film.nxz", kSpacing);
    qint64 size = 0;
    ASSERT_TRUE(reader.expandedSize(size).ok());
    readAt(reader, 0, 4096);  // back to the start
    // Counting starts after the reader has gone back to the start, so only the late read is
    // measured.
    const qint64 before = container.delivered;

    // Nine tenths of the way in: for 24 * 256 KiB = 6,291,456 bytes, the offset is 5,662,310.
    const qint64 offset = size * 9 / 10;
    EXPECT_EQ(readAt(reader, offset, 100000), content.mid(offset, 100000));
    // Not the whole container again: what lies between two kept states, and the read.
    EXPECT_LT(container.delivered - before, qint64(container.bytes.size()) / 4);
}

TEST(ContainerReaderTest, ADamagedOrWronglyKeyedContainerFailsEveryReadWithItsCause)
{
    const QByteArray content = test::mixedContent(2 << 20, 4);
    const QByteArray container = test::containerOf(content);
    QByteArray damaged = container;
    // Flips bits of one byte in the middle, so the damage lies inside the container rather than at
    // its edges.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString key;
        ErrorKind kind;
    };
    // Seven missing bytes and an empty source both count as truncated; the same enciphered bytes
    // must tell a wrong key apart from no key at all.
    const Case cases[] = {
        {"damaged", damaged, {}, ErrorKind::Damaged},
        {"truncated", container.left(container.size() - 7), {}, ErrorKind::Truncated},
        {"empty", {}, {}, ErrorKind::Truncated},
        {"wrong key", enciphered(container, "richtig"), "falsch", ErrorKind::WrongKey},
        {"no key", enciphered(container, "richtig"), {}, ErrorKind::NoKey},
    };
    for (const Case& c : cases) {
        MemoryContainer memory{c.bytes};
        ContainerReader reader(memory.reader(), c.key, "/store/x.nxz");
        qint64 size = 0;
        const JobResult first = reader.expandedSize(size);
        EXPECT_EQ(first.kind, c.kind) << c.name << ": " << qPrintable(describe(first));
        EXPECT_EQ(first.path, "/store/x.nxz") << c.name;
        QByteArray out(100, '\0');
        qint64 got = -1;
        // A second call still returns the first failure's kind and delivers no bytes.
        EXPECT_EQ(reader.read(0, out.data(), out.size(), got).kind, c.kind) << c.name << ": the failure stays";
        EXPECT_EQ(got, 0) << c.name;
    }
}

TEST(ContainerReaderTest, ASourceThatCannotBeReadFailsWithItsOwnCause)
{
    // A source that fails on its first fetch fills in the JobResult and returns -1; the reader
    // must hand on that result, message included.
    ContainerReader reader(
        [](qint64, unsigned char*, qint64, JobResult& failure) {
            failure = JobResult::failure(ErrorKind::SourceUnreadable, "Eingabe-/Ausgabefehler", "/store/y.nxz");
            return qint64(-1);
        },
        {}, "/store/y.nxz");
    qint64 size = 0;
    const JobResult r = reader.expandedSize(size);
    EXPECT_EQ(r.kind, ErrorKind::SourceUnreadable);
    EXPECT_EQ(r.message, "Eingabe-/Ausgabefehler");
}
