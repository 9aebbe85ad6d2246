/*
 * Runs child processes and measures them, repeats those runs, and creates and compares the data
 * files the benchmarks use. runMeasured forks and execs one program, then records its wall time,
 * exit code, peak memory and CPU time. bestOf and alternatingMedians both call runMeasured through
 * callbacks and combine the results. Either of them ends the benchmark as soon as any run fails.
 */
#include "support/benchsupport.h"

#include <algorithm>

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorbin::bench {

Run runMeasured(const QString& program, const QStringList& arguments, const QStringList& environment,
                const QString& stdinFile, const QString& stdoutFile)
{
    // Both argStore and envStore are filled before the fork. They keep the byte arrays alive, so
    // the char pointers in argv, and those given to putenv, stay valid until execv.
    std::vector<QByteArray> argStore{program.toLocal8Bit()};
    for (const QString& a : arguments)
        argStore.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (const QString& e : environment)
        envStore.push_back(e.toLocal8Bit());

    // The timed span includes the fork and the exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (QByteArray& e : envStore)
            putenv(e.data());
        if (!stdinFile.isEmpty()) {
            const int fd = open(stdinFile.toLocal8Bit().constData(), O_RDONLY);
            dup2(fd, 0);
        }
        if (!stdoutFile.isEmpty()) {
            const int fd = open(stdoutFile.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        }
        // execv does no PATH search, so program must already be a full path, as findProgram
        // returns. Exit code 127 marks a failed exec.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal reports exitCode -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // On Linux ru_maxrss is in kilobytes.
    run.peakKiB = usage.ru_maxrss;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

Run bestOf(int n, const QString& what, const std::function<Run()>& run)
{
    // Keeps the shortest time but the largest peak over all runs. With n of zero or less, the
    // default Run with exitCode -1 is returned.
    Run best;
    for (int i = 0; i < n; ++i) {
        const Run r = run();
        if (r.exitCode != 0) {
            std::fprintf(stderr, "%s failed with exit code %d\n", qPrintable(what), r.exitCode);
            std::exit(1);
        }
        if (i == 0 || r.seconds < best.seconds)
            best.seconds = r.seconds;
        best.peakKiB = std::max(best.peakKiB, r.peakKiB);
        best.exitCode = 0;
    }
    return best;
}

QList<Run> alternatingMedians(int rounds, const QList<Contender>& contenders, const std::function<void()>& prepare)
{
    QList<QList<Run>> runs(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < contenders.size(); ++i) {
            if (prepare)
                prepare();
            const Run r = contenders[i].run();
            if (r.exitCode != 0) {
                std::fprintf(stderr, "%s failed with exit code %d\n", qPrintable(contenders[i].name), r.exitCode);
                std::exit(1);
            }
            runs[i] << r;
        }
    }
    QList<Run> medians;
    for (QList<Run>& all : runs) {
        // Each contender's runs are sorted by time and the middle one is taken. For 5 rounds that
        // is index 2, and for 4 rounds index 2, the upper of the two middle runs. Its peak is then
        // raised to the largest peak of all its runs.
        std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
        Run median = all[all.size() / 2];
        for (const Run& r : all)
            median.peakKiB = std::max(median.peakKiB, r.peakKiB);
        medians << median;
    }
    return medians;
}

void writeMixedFile(const QString& path, qint64 size)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    // The fixed seed makes every call write identical bytes for the same size.
    QRandomGenerator random(42);
    static const QByteArray words = "Angebot Rechnung Brief an die Bank, Datum 19.04.2018; Summe 1500 EUR.\r\n";
    std::vector<char> block(1 << 20);
    qint64 written = 0;
    while (written < size) {
        qsizetype at = 0;
        while (at < qsizetype(block.size())) {
            // Each run is 1 to 8192 bytes long and is cut short at the end of the 1 MiB block. A
            // coin toss picks random bytes or the repeating text.
            const qsizetype run = std::min<qsizetype>(qsizetype(random.bounded(8192u)) + 1, block.size() - at);
            if (random.bounded(2u) == 0) {
                // fillRange writes run/4 random 32-bit words; the one to three leftover bytes are
                // filled one at a time.
                random.fillRange(reinterpret_cast<quint32*>(block.data() + at), run / 4);
                for (qsizetype i = run / 4 * 4; i < run; ++i)
                    block[at + i] = char(random.bounded(256u));
            } else {
                for (qsizetype i = 0; i < run; ++i)
                    block[at + i] = words.at((at + i) % words.size());
            }
            at += run;
        }
        // The last block is written only up to size, so the file is exactly size bytes. A size of
        // zero or less leaves an empty file.
        const qint64 n = std::min<qint64>(qint64(block.size()), size - written);
        out.write(block.data(), n);
        written += n;
    }
}

bool sameFiles(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // Files that cannot be opened, or that differ in size, are reported unequal without reading
    // them.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    std::vector<char> ba(1 << 20), bb(1 << 20);
    for (;;) {
        const qint64 na = fa.read(ba.data(), qint64(ba.size()));
        const qint64 nb = fb.read(bb.data(), qint64(bb.size()));
        if (na != nb)
            return false;
        // Both reads returning zero together means both files ended with equal content.
        if (na <= 0)
            return true;
        if (memcmp(ba.data(), bb.data(), size_t(na)) != 0)
            return false;
    }
}

// Divides by 2^20, so 2 MiB in 0.5 s gives 4.
double mebibytesPerSecond(qint64 bytes, double seconds) { return double(bytes) / (1 << 20) / seconds; }

QString findProgram(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    // A missing program ends the benchmark with exit code 1 instead of returning an empty path.
    if (found.isEmpty()) {
        std::fprintf(stderr, "%s is not installed (scripts/install-deps.sh installs it)\n", qPrintable(name));
        std::exit(1);
    }
    return found;
}

}  // namespace quorbin::bench
