#pragma once
// The objects of a tree walk with --json (dir, verify and their ftp forms): one "file" object
// per stored file, one "folder" object per folder that could not be read, and the counts of
// the summary.
#include "cli/jsonlines.h"
#include "engine/dirrestore.h"

namespace quorbin::cli {

class JsonWalk {
public:
    explicit JsonWalk(JsonRun& run) : run_(run) {}
    // Has the walk tell this of each file, folder and the files not reached; what the options'
    // fileDone and folderUnread told before is still told. (Warnings go through warnOf.)
    void watch(DirRestoreJob::Options& options);
    // After the walk: where it wrote, and its failure as a whole, for the summary.
    void finished(const JobResult& result);
    // Whether a file failed or a folder was not read.
    bool sawFailure() const { return failures_ > 0; }

private:
    void fileDone(const FileOutcome& file);

    JsonRun& run_;
    bool writes_ = false;  // a restore: "restored", where a check or a dry run says "ok"
    qint64 failures_ = 0;
    qint64 skipped_ = 0;
    qint64 restored_ = 0;
    bool sawFullDisk_ = false;
    QString writtenTo_;  // Windows path; empty for a check or a dry run
};

}  // namespace quorbin::cli
