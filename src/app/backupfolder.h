#pragma once
// "Sicherung als Ordner öffnen": the loaded set's store mounted read-only in a folder of the
// user's own, served on a thread of its own while the set stays loaded and the window open,
// and shown in the file manager.
#include "platform/reporter.h"

#include <QString>

#include <memory>

namespace quorbin::app {

class BackupFolder {
public:
    explicit BackupFolder(LogSink& log);
    ~BackupFolder();

    // Mounts the set's store under its folder and opens that folder on the desktop; while it is
    // mounted, opens it again. A damaged or wrongly keyed file read through it leaves a line in
    // the log. Says so in a message when there is no set, no FUSE, or no store at its target.
    void open(const QString& setFile, const QString& target, const QString& key);
    // Unmounts and waits until its thread has ended.
    void end();

private:
    struct Serving;

    LogSink& log_;
    std::unique_ptr<Serving> serving_;
};

}  // namespace quorbin::app
