// The mount against the programs it stands in for, in one run (alternating, medians):
// - a sequential read of a 384 MiB stored file through the mount against `quorbin-restore
//   file` of the same container (each read from a fresh mount whose size pass is done);
// - 1 MiB read at 90 % of a 1.5 GiB stored file, after the file was read once, against that
//   first full read (the kernel's cache of the file dropped before the small read);
// - `find -type f | wc -l` and `ls -lR` over a store of FILES stored files, warm, against the
//   same over the restored plain tree; `ls -lR` of a day under by-date against newest;
// - with MEMORY-STORE (a store folder holding C$, such as scale_bench's tree of a million
//   files), the mount process's peak memory after `find` and `ls -lR` over it.
// Usage: mount_bench [DIR] [FILES] [ROUNDS] [MEMORY-STORE]  (defaults: /var/tmp, 100000, 5)
#include "support/benchsupport.h"

#include "engine/tzip.h"
#include "fixtures/mountprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace quorbin;
using namespace quorbin::bench;

namespace {

constexpr int kPerFolder = 10;
// Two versions of every small file: by-date/2024-04-01 shows the first, newest the second.
const QDateTime kFirst(QDate(2024, 3, 1), QTime(9, 0, 0));
const QDateTime kSecond(QDate(2024, 6, 1), QTime(9, 0, 0));

void stamp(const QString& path, const QDateTime& time)
{
    const timespec times[2] = {{time_t(time.toSecsSinceEpoch()), 0}, {time_t(time.toSecsSinceEpoch()), 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

void writeSmallStore(const QString& root, int files)
{
    QByteArray container(512, '\0');
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/C$/Baum/d%1").arg(i / kPerFolder, 6, 10, QChar(u'0'));
        if (i % kPerFolder == 0)
            QDir().mkpath(folder);
        for (int version = 1; version <= 2; ++version) {
            const QByteArray content =
                "Datei " + QByteArray::number(i) + ", Version " + QByteArray::number(version) + ", Inhalt.\r\n";
            uLongf size = uLongf(container.size());
            compress2(reinterpret_cast<Bytef*>(container.data()), &size,
                      reinterpret_cast<const Bytef*>(content.constData()), uLong(content.size()), 6);
            const QString path = folder + QStringLiteral("/Datei%1.txt.%2.nxz").arg(i, 7, 10, QChar(u'0')).arg(version, 5, 10, QChar(u'0'));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(container.constData(), qint64(size)) != qint64(size))
                std::exit(1);
            f.close();
            stamp(path, version == 1 ? kFirst : kSecond);
        }
    }
}

// A stored file of `mebibytes` of mixed content, written once.
QString bigStoredFile(const QString& dir, const QString& name, qint64 mebibytes)
{
    const QString folder = dir + "/big/Set1/C$/Film";
    const QString stored = folder + u'/' + name + ".00001.nxz";
    if (QFile::exists(stored))
        return stored;
    QDir().mkpath(folder);
    const QString plain = dir + "/plain.tmp";
    writeMixedFile(plain, mebibytes << 20);
    Zip().Shrink(plain, stored);
    QFile::remove(plain);
    stamp(stored, kFirst);
    return stored;
}

// quorbin-restore mount in the foreground, as a user runs it; the bench ends where it cannot.
class Mount : public quorbin::test::MountProcess {
public:
    Mount(const QString& setFolder, const QString& folder)
        : MountProcess({"mount", setFolder}, (QDir().mkpath(folder), folder), QString())
    {
        if (!up()) {
            std::printf("cannot mount %s: %s\n", qPrintable(setFolder), qPrintable(errors()));
            std::exit(1);
        }
    }
};

Run shell(const QString& command) { return runMeasured(findProgram("sh"), {"-c", command}); }

QString quoted(const QString& path) { return u'\'' + path + u'\''; }

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    while (!f.read(1 << 20).isEmpty()) {
    }
}

// 1 MiB at 90 % of the file, with the kernel's copy of the file dropped first.
void readNearTheEnd(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat st {};
    fstat(fd, &st);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> buffer(1 << 20);
    if (pread(fd, buffer.data(), buffer.size(), st.st_size / 10 * 9) != ssize_t(buffer.size()))
        std::exit(1);
    ::close(fd);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void line(const char* what, double seconds, double reference, const char* referenceName)
{
    std::printf("%-58s %8.3f s  %6.2fx %s (%.3f s)\n", what, seconds, seconds / reference, referenceName, reference);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = (args.size() > 1 ? args.at(1) : QStringLiteral("/var/tmp")) + "/quorbin-mount-bench";
    const int files = args.size() > 2 ? args.at(2).toInt() : 100000;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 5;
    const QString memoryStore = args.size() > 4 ? args.at(4) : QString();
    const QString mountPoint = dir + "/mnt";
    QDir().mkpath(dir);

    std::printf("writing what is missing: a 384 MiB and a 1.5 GiB stored file, %d stored files…\n", files);
    std::fflush(stdout);
    const QString film = bigStoredFile(dir, "film.bin", 384);
    const QString huge = bigStoredFile(dir, "gross.bin", 1536);
    const QString small = dir + QStringLiteral("/small-%1/Set1").arg(files);
    if (!QFile::exists(small + "/../complete")) {
        QDir(small + "/..").removeRecursively();
        writeSmallStore(small, files);
        QFile(small + "/../complete").open(QIODevice::WriteOnly);
    }
    const QString plainTree = dir + QStringLiteral("/plain-%1").arg(files);
    if (!QDir(plainTree).exists() &&
        runMeasured(QStringLiteral(QUORBIN_CLI), {"dir", small + "/C$", "--to", plainTree}, {"QUORBIN_KEY="}, {},
                    "/dev/null").exitCode != 0) {
        std::printf("the plain tree could not be restored\n");
        return 1;
    }
    const QString bigSet = dir + "/big/Set1";

    // 1. Sequential read: each run from a fresh mount whose size pass is done.
    const QString out = "/dev/shm/quorbin-mount-bench.out";
    const QList<Contender> sequential = {
        {"quorbin-restore file, 384 MiB",
         [&] { return runMeasured(QStringLiteral(QUORBIN_CLI), {"file", film, out}, {"QUORBIN_KEY="}); }},
        {"cat through the mount, 384 MiB",
         [&] {
             Mount mount(bigSet, mountPoint);
             QFileInfo(mountPoint + "/newest/C/Film/film.bin").size();
             return shell("cat " + quoted(mountPoint + "/newest/C/Film/film.bin") + " > " + out);
         }},
    };
    const QList<Run> sequentialRuns = alternatingMedians(rounds, sequential, [&] { QFile::remove(out); });
    QFile::remove(out);

    // 2. A read near the end of a large file read once before.
    std::vector<double> firstReads, lateReads;
    for (int round = 0; round < rounds; ++round) {
        Mount mount(bigSet, mountPoint);
        const QString path = mountPoint + "/newest/C/Film/gross.bin";
        firstReads.push_back(seconds([&] { readWhole(path); }));
        lateReads.push_back(seconds([&] { readNearTheEnd(path); }));
    }

    // 3. Listings over the small store, warm, against the plain tree.
    Mount listing(small, mountPoint);
    const QString newest = mountPoint + "/newest";
    const QString day = mountPoint + "/by-date/2024-04-01";
    const double firstLs = seconds([&] { shell("ls -lR " + quoted(newest) + " > /dev/null"); });
    const double firstDay = seconds([&] { shell("ls -lR " + quoted(day) + " > /dev/null"); });
    const QList<Contender> listings = {
        {"find -type f | wc -l, plain tree", [&] { return shell("find " + quoted(plainTree) + " -type f | wc -l > /dev/null"); }},
        {"find -type f | wc -l, mount's newest/", [&] { return shell("find " + quoted(newest) + " -type f | wc -l > /dev/null"); }},
        {"ls -lR, plain tree", [&] { return shell("ls -lR " + quoted(plainTree) + " > /dev/null"); }},
        {"ls -lR, mount's newest/", [&] { return shell("ls -lR " + quoted(newest) + " > /dev/null"); }},
        {"ls -lR, mount's by-date/2024-04-01/", [&] { return shell("ls -lR " + quoted(day) + " > /dev/null"); }},
    };
    const QList<Run> listingRuns = alternatingMedians(rounds, listings);
    const long listingPeak = listing.peakKiB();

    std::printf("\nmedian of %d alternating runs\n", rounds);
    const Run& restore = sequentialRuns[0];
    const Run& cat = sequentialRuns[1];
    std::printf("%-58s %8.3f s  %6.2fx the throughput of quorbin-restore file (%.3f s)\n",
                "cat of a 384 MiB stored file through the mount", cat.seconds, restore.seconds / cat.seconds,
                restore.seconds);
    line("1 MiB at 90 % of a 1.5 GiB file, read once before", median(lateReads), median(firstReads),
         "its first full read");
    line(qPrintable(listings[1].name), listingRuns[1].seconds, listingRuns[0].seconds, "the plain tree");
    line(qPrintable(listings[3].name), listingRuns[3].seconds, listingRuns[2].seconds, "the plain tree");
    line(qPrintable(listings[4].name), listingRuns[4].seconds, listingRuns[3].seconds, "newest/");
    std::printf("first ls -lR of newest/ (every size worked out) %.2f s, of by-date/2024-04-01/ %.2f s; "
                "mount's peak %.1f MiB for %d stored files\n",
                firstLs, firstDay, double(listingPeak) / 1024, files);

    // 4. Memory over a big store.
    if (!memoryStore.isEmpty()) {
        // A folder of its own: the small store stays mounted on the other.
        const QString memoryMount = dir + "/mnt-memory";
        Mount big(memoryStore, memoryMount);
        const double find = seconds([&] { shell("find " + quoted(memoryMount + "/newest") + " -type f | wc -l > /dev/null"); });
        const double ls = seconds([&] { shell("ls -lR " + quoted(memoryMount + "/newest") + " > /dev/null"); });
        std::printf("%s: find %.1f s, ls -lR %.1f s; the mount's peak %.1f MiB\n", qPrintable(memoryStore), find, ls,
                    double(big.peakKiB()) / 1024);
    }
    return 0;
}
