/*
 * Holds the process-wide inflater kind and hands out inflaters of it: one per thread, kept and
 * reset for each new stream, or a new one per call. The starting kind is ISA-L only where the
 * build has it.
 */
#include "engine/inflater.h"

#include <atomic>

namespace quorbin {
namespace {

#ifdef QUORBIN_HAVE_ISAL
std::atomic<InflaterKind> chosen{InflaterKind::Isal};
#else
std::atomic<InflaterKind> chosen{InflaterKind::Zlib};
#endif

}  // namespace

bool useInflater(InflaterKind kind)
{
#ifndef QUORBIN_HAVE_ISAL
    // A refused kind leaves the choice as it was.
    if (kind == InflaterKind::Isal)
        return false;
#endif
    chosen = kind;
    return true;
}

Inflater& threadInflater()
{
    thread_local std::unique_ptr<Inflater> isal;
    thread_local std::unique_ptr<Inflater> zlib;
    std::unique_ptr<Inflater>& mine = chosen == InflaterKind::Isal ? isal : zlib;
    if (!mine)
        mine = chosen == InflaterKind::Isal ? makeIsalInflater() : makeZlibInflater();
    mine->reset();
    return *mine;
}

std::unique_ptr<Inflater> makeInflater()
{
    std::unique_ptr<Inflater> made = chosen == InflaterKind::Isal ? makeIsalInflater() : makeZlibInflater();
    made->reset();
    return made;
}

}  // namespace quorbin
