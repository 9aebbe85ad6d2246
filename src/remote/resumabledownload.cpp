/*
 * Runs one download attempt over an FtpClient per tryOn call. received_ persists across calls, so
 * each attempt continues after the bytes the receiver already accepted, whether or not the server
 * supports REST.
 */
#include "remote/resumabledownload.h"

#include "remote/ftperror.h"

#include <QCoreApplication>
#include <utility>

namespace quorbin {

ResumableDownload::ResumableDownload(QByteArray remotePath, FtpReceiver receive, qint64 size)
    : path_(std::move(remotePath)), receive_(std::move(receive)), size_(size)
{
}

void ResumableDownload::tryOn(FtpClient& client)
{
    const qint64 from = client.announcesRest() ? received_ : 0;
    // Without REST the stream restarts at 0 and skip covers what came before. With received_ at
    // 300, the first 300 bytes of the new stream are dropped before the receiver sees any.
    qint64 skip = received_ - from;
    client.GetAt(
        path_,
        [this, &skip](const char* data, qint64 size) {
            const qint64 passed = std::min(skip, size);
            skip -= passed;
            // A chunk that lies wholly inside the skipped part never reaches the receiver.
            if (passed == size)
                return true;
            if (!receive_(data + passed, size - passed)) {
                refused_ = true;
                return false;
            }
            received_ += size - passed;
            return true;
        },
        from);
    // The transfer goes without SIZE before it, so the FTP library does not hold it to a size.
    if (received_ < size_)
        throw FtpError(QCoreApplication::translate("Engine", "Datei ist abgeschnitten"));
}

}  // namespace quorbin
