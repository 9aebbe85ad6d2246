#pragma once
// The stored files of a store reached over the network (the FTP mirror), each downloaded once
// into a folder of the user's private temporary directory and read from there, also while
// its download still runs: a read waits only until the bytes it asks for came. The folder
// holds up to a bound; past it, the files used least recently go first, never one that is
// still downloading or in use. The folder goes with the cache.
#include "engine/storeaccess.h"
#include "mount/storedbytes.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorbin::mount {

class DownloadCache : public StoredFiles {
public:
    static constexpr qint64 kDefaultLimit = qint64(2) << 30;
    static constexpr int kDownloads = 4;  // at once; the network, not the processor, sets the pace

    // `stop` ends every download, and every read that waits for one.
    DownloadCache(StoreAccess& store, qint64 limitBytes, std::stop_token stop);
    ~DownloadCache() override;
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    // Whether the folder could be made; the reason otherwise.
    bool ready(QString& why) const;

    std::shared_ptr<StoredBytes> open(const QString& path) override;
    bool atHand(const QString& path) override;
    std::shared_ptr<void> hold(const QString& path) override;

private:
    class File;
    std::shared_ptr<File> file(const QString& path);  // downloaded when new
    std::shared_ptr<File> kept(const QString& path);
    void download();
    void makeRoom();  // lock held

    StoreAccess& store_;
    const qint64 limit_;
    std::optional<QTemporaryDir> folder_;  // none without a private temporary directory
    std::stop_source stop_;
    std::stop_callback<std::function<void()>> forwardStop_;
    std::mutex lock_;
    std::condition_variable_any queued_;
    // The files by store path, the most recently used first.
    std::list<std::shared_ptr<File>> files_;
    QHash<QString, std::list<std::shared_ptr<File>>::iterator> byPath_;
    std::deque<std::shared_ptr<File>> waiting_;  // to download, in the order asked for
    qint64 serial_ = 0;  // names the files in the folder
    // Started with the first download, not before: a mount that goes to the background forks,
    // and threads do not survive that.
    std::vector<std::jthread> workers_;
};

}  // namespace quorbin::mount
