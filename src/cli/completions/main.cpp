// Writes the shell completions of quorbin-restore into a folder: quorbin-restore (bash),
// _quorbin-restore (zsh) and quorbin-restore.fish. Run by the build.
#include "cli/completions/completionscripts.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace quorbin::cli;

namespace {

// Truncate makes a rewrite leave no tail of an older, longer script. A failed open, write or flush
// all end in the same stderr line with Qt's error text.
bool write(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

}  // namespace

// Exit codes are 2 for a wrong argument count, 1 when the folder cannot be made or any write
// fails, and 0 otherwise.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorbin-completions FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    // The && chain stops at the first failing write, so a bash failure leaves the zsh and fish
    // files unwritten.
    const bool written = write(folder.filePath(QStringLiteral("quorbin-restore")), bashCompletion()) &&
                         write(folder.filePath(QStringLiteral("_quorbin-restore")), zshCompletion()) &&
                         write(folder.filePath(QStringLiteral("quorbin-restore.fish")), fishCompletion());
    return written ? 0 : 1;
}
