/*
 * Decodes a container stream piece by piece: each piece is deciphered in place at its offset in
 * the container and fed to the inflater. It is then inflated through a per-thread output buffer
 * into the replacement file, when one is given. The decoder tracks the container bytes taken, the
 * bytes produced and whether the stream's end was reached. finish turns a stream that never ended
 * into an empty or truncated failure. StreamFailure and StreamCutShort map inflater states to
 * error kinds and messages.
 */
#include "engine/containerdecoder.h"

#include "engine/inflater.h"
#include "engine/keycipher.h"
#include "engine/tzip.h"
#include "platform/files.h"

#include <QCoreApplication>

#include <memory>

namespace quorbin {
namespace {

// The output buffer matches TZIP's buffer size.
constexpr qsizetype kOutput = TZIP::kBufferSize;

// Made once per thread: a tree restore expands thousands of small files.
unsigned char* threadOutput()
{
    // The buffer is thread_local and made on a thread's first call, then reused for every later
    // decoder on that thread. It is left uninitialised, since inflate writes each byte before it
    // is read.
    thread_local const std::unique_ptr<unsigned char[]> buffer = std::make_unique_for_overwrite<unsigned char[]>(kOutput);
    return buffer.get();
}

}  // namespace

// The cipher and inflater are the thread's own and bound by reference, so a second decoder on the
// same thread would share their state.
ContainerDecoder::ContainerDecoder(const QString& key, platform::ReplacementFile* out, const QString& source,
                                   const QString& target, bool sourceIsRemote)
    : key_(key),
      cipher_(threadKeyStream(key)),
      inflater_(threadInflater()),
      out_(out),
      source_(source),
      target_(target),
      sourceIsRemote_(sourceIsRemote)
{
}

ContainerDecoder::~ContainerDecoder() = default;

// Remote names are shown as given; local paths are shown through hostPathOf.
QString ContainerDecoder::sourceText() const { return sourceIsRemote_ ? source_ : platform::hostPathOf(source_); }

JobResult ContainerDecoder::feed(unsigned char* data, qint64 size, const JobContext& context)
{
    // After the end, later pieces are passed over without moving position_, and an empty or
    // negative size does nothing.
    if (ended_ || size <= 0)
        return JobResult::success();
    // The key stream is taken at position_, so the pieces must come in container order. For
    // example, pieces of 100 and 50 bytes decipher the second from offset 100.
    cipher_.decipher(data, size, position_);
    position_ += size;
    inflater_.feed(data, std::size_t(size));
    unsigned char* output = threadOutput();
    for (;;) {
        std::size_t made = 0;
        // The loop inflates until the inflater needs input, ends, fails or is stopped. A full
        // output buffer goes round again.
        const Inflater::State state = inflater_.inflate(output, kOutput, made);
        // Counted first: a stream whose checksum alone is wrong did produce its data.
        produced_ += qint64(made);
        if (state == Inflater::State::BadHeader || state == Inflater::State::BadData)
            return StreamFailure(state == Inflater::State::BadHeader, !key_.isEmpty(), produced_, sourceText());
        // With no replacement file the output is dropped, which is what a check-only pass uses.
        if (made > 0 && out_ && !out_->write(reinterpret_cast<char*>(output), qint64(made)))
            return platform::targetNotWritable(out_->errorString(), target_);
        // End means the checksum was read; ended_ makes finish report success.
        if (state == Inflater::State::End) {
            ended_ = true;  // whatever follows the stream is not ours
            return JobResult::success();
        }
        if (state == Inflater::State::NeedsInput)
            return JobResult::success();
        // A small container may hold gigabytes: the output buffers count as well.
        if (context.stopRequested())
            return JobResult::cancelled();
    }
}

// A stream that never reached its end is reported from the container bytes taken, so 0 reads as
// empty.
JobResult ContainerDecoder::finish() const
{
    return ended_ ? JobResult::success() : StreamCutShort(position_, sourceText());
}

JobResult StreamCutShort(qint64 containerBytes, const QString& path)
{
    const QString what = containerBytes == 0 ? QCoreApplication::translate("Engine", "Datei ist leer")
                                             : QCoreApplication::translate("Engine", "Datei ist abgeschnitten");
    return JobResult::failure(ErrorKind::Truncated, what, path);
}

// Damage in the first block cannot be told from a wrong key.
JobResult StreamFailure(bool badHeader, bool keyed, qint64 produced, const QString& path)
{
    // A bad header is put down to the key: with no key it reads as an enciphered or damaged file,
    // with a key as a wrong one.
    if (badHeader) {
        if (!keyed)
            return JobResult::failure(
                ErrorKind::NoKey,
                QCoreApplication::translate("Engine", "kein Schlüssel angegeben (Datei verschlüsselt oder beschädigt)"),
                path);
        return JobResult::failure(ErrorKind::WrongKey, QCoreApplication::translate("Engine", "falscher Schlüssel"),
                                  path);
    }
    // Bad data after 0 produced bytes with a key is reported as either cause; without a key, or
    // after some output, it is damage.
    if (produced == 0 && keyed)
        return JobResult::failure(
            ErrorKind::DamagedOrWrongKey,
            QCoreApplication::translate("Engine", "Datei beschädigt oder falscher Schlüssel (nicht zu unterscheiden)"),
            path);
    return JobResult::failure(ErrorKind::Damaged, QCoreApplication::translate("Engine", "Datei beschädigt"), path);
}

}  // namespace quorbin
