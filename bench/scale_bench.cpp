// A million stored files in one folder against the same count in a tree of ten per folder:
// `dir`, `verify`, `find` and `versions` on both, alternating runs, medians; peak memory, time
// per file as a ratio to the tree, and cores busy (CPU time over wall time).
// Usage: scale_bench [DIR] [FILES] [ROUNDS]  (defaults: /var/tmp, 1000000, 3)
// The stores are written once below DIR/quorbin-scale-bench and kept for later runs.
#include "support/benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace quorbin::bench;

namespace {

constexpr int kPerFolder = 10;

QString fileName(int i) { return QStringLiteral("Datei%1.txt").arg(i, 7, 10, QChar(u'0')); }

// Small containers, as most files of a mail store or a cache are; written with plain system
// calls, a million of them take a minute rather than ten.
void writeStore(const QString& root, int files, bool flat)
{
    QByteArray container(256, '\0');
    for (int i = 0; i < files; ++i) {
        const QString folder =
            flat ? root + QStringLiteral("/Flach") : root + QStringLiteral("/Baum/d%1").arg(i / kPerFolder, 6, 10, QChar(u'0'));
        if (flat ? i == 0 : i % kPerFolder == 0)
            QDir().mkpath(folder);
        const QByteArray content = "Datei " + QByteArray::number(i) + ", Inhalt wie im Mailordner.\r\n";
        uLongf size = uLongf(container.size());
        compress2(reinterpret_cast<Bytef*>(container.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
                  uLong(content.size()), 6);
        const QByteArray path = QFile::encodeName(folder + u'/' + fileName(i) + QStringLiteral(".00001.nxz"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, container.constData(), size) != ssize_t(size) || ::close(fd) != 0) {
            std::printf("cannot write %s\n", path.constData());
            std::exit(1);
        }
        if (i % 100000 == 99999)
            std::printf("  %d files\n", i + 1);
    }
}

// The store below root/Set1/C$, written unless a complete one is there.
QString store(const QString& dir, int files, bool flat)
{
    const QString root = dir + QStringLiteral("/%1-%2/Set1/C$").arg(flat ? "flat" : "tree").arg(files);
    const QString done = root + "/../../complete";
    if (!QFile::exists(done)) {
        std::printf("writing %d stored files %s…\n", files, flat ? "in one folder" : "ten to a folder");
        QDir(root + "/../..").removeRecursively();
        writeStore(root, files, flat);
        QFile(done).open(QIODevice::WriteOnly);
    }
    return root + (flat ? "/Flach" : "/Baum");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = (args.size() > 1 ? args.at(1) : QStringLiteral("/var/tmp")) + "/quorbin-scale-bench";
    const int files = args.size() > 2 ? args.at(2).toInt() : 1000000;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 3;
    const QString flat = store(dir, files, true);
    const QString tree = store(dir, files, false);
    const QString out = dir + "/out";
    const QString cli = QStringLiteral(QUORBIN_CLI);
    const QStringList env = {"TMPDIR=" + dir, "QUORBIN_KEY="};
    const auto quorbin = [&](const QStringList& arguments) { return runMeasured(cli, arguments, env, {}, "/dev/null"); };
    // The tree's folder of the same file as the flat folder's, for `versions` by original name.
    const QString probe = fileName(files / 2);
    const QString treeProbeFolder = tree + QStringLiteral("/d%1").arg(files / 2 / kPerFolder, 6, 10, QChar(u'0'));

    struct Work {
        QString name;
        std::function<Run(const QString& start, bool isFlat)> run;
    };
    const QList<Work> works = {
        {"dir", [&](const QString& start, bool) { return quorbin({"dir", start, "--to", out}); }},
        {"verify", [&](const QString& start, bool) { return quorbin({"verify", start}); }},
        {"find *.txt", [&](const QString& start, bool) { return quorbin({"find", "*.txt", start}); }},
        {"versions by name",
         [&](const QString& start, bool isFlat) {
             return quorbin({"versions", (isFlat ? start : treeProbeFolder) + u'/' + probe});
         }},
        {"versions by stored name",
         [&](const QString& start, bool isFlat) {
             return quorbin({"versions", (isFlat ? start : treeProbeFolder) + u'/' + probe + ".00001.nxz"});
         }},
        // What one big folder costs other programs over the same files: listed with every
        // entry's details and sorted by name as find does, and every file read as verify does.
        {"ls -l (other program)",
         [&](const QString& start, bool isFlat) {
             return runMeasured("/bin/ls", {isFlat ? "-l" : "-lR", start}, {"LC_ALL=C.UTF-8"}, {}, "/dev/null");
         }},
        {"cat every file (other program)",
         [&](const QString& start, bool) {
             return runMeasured("/bin/sh", {"-c", "find \"$1\" -type f -print0 | xargs -0 cat", "sh", start}, {}, {},
                                "/dev/null");
         }},
    };
    QList<Contender> contenders;
    for (const Work& work : works)
        for (const bool isFlat : {true, false})
            contenders << Contender{work.name + (isFlat ? " (one folder)" : " (tree)"),
                                    [&work, isFlat, &flat, &tree] { return work.run(isFlat ? flat : tree, isFlat); }};
    const QList<Run> runs = alternatingMedians(rounds, contenders, [&] { QDir(out).removeRecursively(); });
    QDir(out).removeRecursively();

    std::printf("%d stored files in one folder and ten to a folder; median of %d alternating runs\n", files, rounds);
    // What any command takes for itself, whatever the folder: the peak of versions by stored
    // name in the tree, the smallest of ours.
    const long baseKiB = runs[2 * 4 + 1].peakKiB;
    std::printf("%-44s %8s %8s %10s %16s %10s\n", "", "seconds", "cores", "peak MiB", "bytes/file > base", "vs tree");
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const bool isFlat = i % 2 == 0;
        const Run& treeRun = runs[isFlat ? i + 1 : i];
        const QString ratio = isFlat ? QString::asprintf("%.2fx", r.seconds / treeRun.seconds) : QString();
        std::printf("%-44s %8.2f %8.2f %10.1f %16.0f %10s\n", qPrintable(contenders[i].name), r.seconds,
                    r.cpuSeconds / r.seconds, double(r.peakKiB) / 1024, double(r.peakKiB - baseKiB) * 1024 / files,
                    qPrintable(ratio));
    }
    return 0;
}
