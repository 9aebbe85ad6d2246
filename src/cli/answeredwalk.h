#pragma once
// The end of a walk that asked before replacing, told as the user will want it: how many files
// came back, how many were kept as the answers said, and what failed, with its cause. The
// walk's own result counts a kept file beside the failures.
#include "engine/dirrestore.h"

#include <QString>

namespace quorbin::cli {

class AnsweredWalk {
public:
    // Has the walk tell this of each file and each unread folder.
    void watch(DirRestoreJob::Options& options);
    // One line: the counts, and the first failure with its cause.
    QString summary() const;

private:
    qint64 restored_ = 0;
    qint64 kept_ = 0;
    qint64 failed_ = 0;
    qint64 unreadFolders_ = 0;
    QString firstFailure_;
    QString firstUnreadFolder_;
};

}  // namespace quorbin::cli
