#include "engine/versions.h"

#include "engine/storepath.h"
#include "platform/datetime.h"
#include "platform/dirsearch.h"
#include "platform/files.h"
#include "platform/sortkeys.h"

#include <algorithm>
#include <cmath>

namespace quorbin {
namespace {

constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;

// Times are compared at six decimals of a day, as the store's platform did.
double roundedDays(const QDateTime& t) { return std::round(platform::toDayCount(t) * 1e6) / 1e6; }


// The versions that match the base case-blind are one file, as on the store's platform, where
// a name's case can change between two backups ("Brief.txt.00001.nxz", "brief.txt.00002.nxz").
// Only where two spellings each have a first version did a case-sensitive disk hold two files
// ("Twin.txt" and "twin.txt"): then each spelling is its own file, and one's versions must not
// stand in for the other's.
bool spellingsAreFiles(const QList<ListedVersion>& versions)
{
    QString firstSpelling;
    for (const ListedVersion& version : versions) {
        if (!version.name.endsWith(kFirstVersionSuffix))
            continue;
        const QString spelling = version.name.chopped(kVersionSuffixLength);
        if (!firstSpelling.isNull() && spelling != firstSpelling)
            return true;
        firstSpelling = spelling;
    }
    return false;
}

QList<ListedVersion> ownVersions(const QList<ListedVersion>& versions, const QString& baseName)
{
    if (!spellingsAreFiles(versions))
        return versions;
    QList<ListedVersion> exact;
    for (const ListedVersion& version : versions)
        if (version.name.chopped(kVersionSuffixLength) == baseName)
            exact << version;
    // A name typed in a case that no file has finds them all, as on the store's platform.
    return exact.isEmpty() ? versions : exact;
}

// Only base + "." + five digits + ".nxz" is a version of this file: the search pattern also
// finds the versions of "base.bak" and the like, whose content must not stand in for it.
QList<ListedVersion> ownVersionsBySearch(const QString& base, const QString& baseName)
{
    QList<ListedVersion> versions;
    for (const platform::DirEntry& entry : platform::findEntries(base + ".*.*"))
        if (HasVersionSuffix(entry.name) && entry.name.size() == baseName.size() + kVersionSuffixLength &&
            entry.name.startsWith(baseName, Qt::CaseInsensitive))
            versions << ListedVersion{entry.name, entry.lastWriteSeconds, entry.size};
    return ownVersions(versions, baseName);
}

// The listing's time where it had one, else the disk's (through a link).
std::optional<QDateTime> timeOf(const QString& path, const std::optional<qint64>& listedSeconds)
{
    return listedSeconds ? platform::storeTime(*listedSeconds) : platform::lastWriteTime(path);
}

VersionChoice choiceAt(const QString& path, const QDateTime& time)
{
    return VersionChoice{path, platform::userDateTimeText(time), time};
}

// A day-only time is the local midnight of the day the server listed; the version may lie
// anywhere in that day.
bool within(double moment, const VersionCandidate& day)
{
    const double start = roundedDays(day.time);
    return start <= moment && moment < start + 1;
}

bool mayLieEitherWay(const VersionCandidate& a, const VersionCandidate& b)
{
    if (a.dayOnly && b.dayOnly)
        return roundedDays(a.time) == roundedDays(b.time);
    return (a.dayOnly && within(roundedDays(b.time), a)) || (b.dayOnly && within(roundedDays(a.time), b));
}

// Whether the days of day-only versions leave the choice open: two versions that may lie
// either way round, or (before a date) the limit within such a version's day. One version
// alone is chosen whatever its time.
bool daysLeaveItOpen(const QList<VersionCandidate>& candidates, VersionRule rule, double limit)
{
    if (candidates.size() < 2 || std::none_of(candidates.cbegin(), candidates.cend(), [](const VersionCandidate& c) {
            return c.dayOnly;
        }))
        return false;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        for (qsizetype j = i + 1; j < candidates.size(); ++j)
            if (mayLieEitherWay(candidates[i], candidates[j]))
                return true;
        if (rule == kVersionBeforeDate && candidates[i].dayOnly && within(std::round(limit * 1e6) / 1e6, candidates[i]))
            return true;
    }
    return false;
}

void sortByTime(QList<VersionCandidate>& candidates)
{
    std::sort(candidates.begin(), candidates.end(), [](const VersionCandidate& a, const VersionCandidate& b) {
        const double ta = roundedDays(a.time), tb = roundedDays(b.time);
        if (ta != tb)
            return ta < tb;
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace

// The listing's names are UTF-8, and ".00001.nxz" is as many bytes as characters.
bool VersionIndex::isVersionName(QByteArrayView name)
{
    if (name.size() < kVersionSuffixLength || !name.endsWith(".nxz"))
        return false;
    const QByteArrayView digits = name.sliced(name.size() - kVersionSuffixLength, 6);
    return digits[0] == '.' && std::all_of(digits.begin() + 1, digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

VersionIndex::VersionIndex(platform::FolderListing listing, ExactTime exactTime)
    : listing_(std::move(listing)), exactTime_(std::move(exactTime))
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < listing_.size(); ++i)
        count += isVersionName(listing_.nameBytes(i)) ? 1 : 0;
    versions_.reserve(std::size_t(count));
    for (qsizetype i = 0; i < listing_.size(); ++i)
        if (isVersionName(listing_.nameBytes(i)))
            versions_.push_back(std::uint32_t(i));
    platform::sortByFoldedKeys(
        versions_, [this](std::uint32_t position) { return platform::FoldedCodePoints(baseOf(position)); },
        [this](std::uint32_t a, std::uint32_t b) {
            const QByteArrayView baseA = baseOf(a), baseB = baseOf(b);
            if (const int blind = platform::compareCaseBlind(baseA, baseB); blind != 0)
                return blind < 0;
            if (const int spelt = baseA.compare(baseB); spelt != 0)
                return spelt < 0;
            return listing_.nameBytes(a).compare(listing_.nameBytes(b)) < 0;
        });
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i < versions_.size(); ++i)
        if (i == 0 || platform::compareCaseBlind(baseOf(versions_[i - 1]), baseOf(versions_[i])) != 0)
            starts.push_back(std::uint32_t(i));
    std::size_t size = 8;
    while (size < starts.size() + starts.size() / 2)
        size *= 2;
    groups_.assign(size, kNoGroup);
    for (const std::uint32_t start : starts) {
        std::size_t at = hashCaseBlind(baseOf(versions_[start])) & (size - 1);
        while (groups_[at] != kNoGroup)
            at = (at + 1) & (size - 1);
        groups_[at] = start;
    }
}

std::size_t VersionIndex::hashCaseBlind(QByteArrayView base)
{
    // FNV-1a over the folded code points, so that bases equal case-blind hash alike.
    std::size_t hash = 14695981039346656037ULL;
    for (platform::FoldedCodePoints points(base); !points.atEnd();) {
        hash ^= points.next();
        hash *= 1099511628211ULL;
    }
    return hash;
}

qsizetype VersionIndex::groupOf(QByteArrayView base) const
{
    const std::size_t mask = groups_.size() - 1;
    for (std::size_t at = hashCaseBlind(base) & mask; groups_[at] != kNoGroup; at = (at + 1) & mask)
        if (platform::compareCaseBlind(baseOf(versions_[groups_[at]]), base) == 0)
            return groups_[at];
    return -1;
}

VersionIndex::VersionIndex(const QList<platform::DirEntry>& entries, ExactTime exactTime)
    : VersionIndex(platform::FolderListing(entries), std::move(exactTime))
{
}

QByteArrayView VersionIndex::baseOf(std::uint32_t position) const
{
    return listing_.nameBytes(position).chopped(kVersionSuffixLength);
}

ListedVersion VersionIndex::listed(std::uint32_t position) const
{
    const platform::DirEntry entry = listing_.at(position);
    return ListedVersion{entry.name, entry.lastWriteSeconds, entry.size, entry.dayOnly};
}

bool VersionIndex::refine(VersionCandidate& candidate) const
{
    if (!candidate.dayOnly || !exactTime_)
        return false;
    const std::optional<qint64> seconds = exactTime_(platform::namePart(candidate.path));
    const std::optional<QDateTime> time = seconds ? platform::storeTime(*seconds) : std::nullopt;
    if (!time)
        return false;
    candidate.time = *time;
    candidate.dayOnly = false;
    return true;
}

QList<ListedVersion> VersionIndex::versionsOf(const QString& baseName) const
{
    const QByteArray base = baseName.toUtf8();
    QList<ListedVersion> versions;
    const qsizetype from = groupOf(base);
    if (from < 0)
        return versions;
    const QByteArrayView first = baseOf(versions_[std::size_t(from)]);
    for (auto at = std::size_t(from); at < versions_.size(); ++at) {
        const QByteArrayView next = baseOf(versions_[at]);
        if (next != first && platform::compareCaseBlind(first, next) != 0)
            break;
        versions << listed(versions_[at]);
    }
    return ownVersions(versions, baseName);
}

template <typename Visit>
void VersionIndex::forEachFile(const Visit& visit) const
{
    for (std::size_t from = 0; from < versions_.size();) {
        std::size_t to = from + 1;
        while (to < versions_.size() && platform::compareCaseBlind(baseOf(versions_[to]), baseOf(versions_[from])) == 0)
            ++to;
        // The same rule as ownVersions, on the listing's bytes.
        std::optional<QByteArrayView> firstSpelling;
        bool spellingsAreFiles = false;
        for (std::size_t i = from; i < to; ++i)
            if (listing_.nameBytes(versions_[i]).endsWith(".00001.nxz")) {
                spellingsAreFiles = spellingsAreFiles || (firstSpelling && *firstSpelling != baseOf(versions_[i]));
                firstSpelling = baseOf(versions_[i]);
            }
        if (!spellingsAreFiles) {
            visit(from, to);
        } else {
            for (std::size_t i = from; i < to;) {
                std::size_t end = i + 1;
                while (end < to && baseOf(versions_[end]) == baseOf(versions_[i]))
                    ++end;
                visit(i, end);
                i = end;
            }
        }
        from = to;
    }
}

void VersionIndex::forEachBase(const std::function<void(QByteArrayView base, qsizetype someVersion)>& visit) const
{
    forEachFile([&](std::size_t from, std::size_t to) {
        // Named as its first version is, where it has one.
        std::size_t named = from;
        for (std::size_t i = from; i < to; ++i)
            if (listing_.nameBytes(versions_[i]).endsWith(".00001.nxz")) {
                named = i;
                break;
            }
        visit(baseOf(versions_[named]), versions_[named]);
    });
}

QList<std::pair<QString, QStringList>> VersionIndex::withoutFirstVersion() const
{
    QList<std::pair<QString, QStringList>> missing;
    forEachFile([&](std::size_t from, std::size_t to) {
        QStringList names;
        for (std::size_t i = from; i < to; ++i) {
            if (listing_.nameBytes(versions_[i]).endsWith(".00001.nxz"))
                return;
            names << listing_.name(versions_[i]);
        }
        names.sort();
        missing.append({QString::fromUtf8(baseOf(versions_[from])), names});
    });
    std::sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return missing;
}

std::optional<QList<VersionCandidate>> VersionCandidates(const QString& originalPath, const VersionIndex* index,
                                                         QString* unreadable)
{
    const QString base = originalPath.chopped(std::min<qsizetype>(kVersionSuffixLength, originalPath.size()));
    const QString directory = platform::directoryPart(originalPath);
    const QString baseName = platform::namePart(base);

    const QList<ListedVersion> versions = index ? index->versionsOf(baseName) : ownVersionsBySearch(base, baseName);
    QList<VersionCandidate> candidates;
    for (const ListedVersion& version : versions) {
        const QString path = directory + version.name;
        const auto time = timeOf(path, version.lastWriteSeconds);
        if (!time) {
            if (unreadable)
                *unreadable = path;
            return {};
        }
        candidates << VersionCandidate{*time, path, version.size >= 0 ? version.size : platform::fileSize(path),
                                       version.dayOnly};
    }
    sortByTime(candidates);
    return candidates;
}

std::optional<VersionChoice> SelectVersion(VersionRule rule, const QString& originalPath, double limit,
                                           const VersionIndex* index, bool* onlyDays)
{
    // The stamp and the log's date: the exact time where the store tells it, else the listed
    // day alone (its local midnight, which shows as the date without a time).
    const auto exactWherePossible = [index](VersionCandidate candidate) {
        if (index)
            index->refine(candidate);
        return choiceAt(candidate.path, candidate.time);
    };
    if (rule == kOriginalVersion) {
        // The first version itself, whatever the others' times.
        std::optional<qint64> listed;
        bool dayOnly = false;
        if (index)
            for (const ListedVersion& version : index->versionsOf(platform::namePart(originalPath).chopped(kVersionSuffixLength)))
                if (version.name == platform::namePart(originalPath)) {
                    listed = version.lastWriteSeconds;
                    dayOnly = version.dayOnly;
                }
        const auto time = timeOf(originalPath, listed);
        if (!time)
            return {};
        return exactWherePossible(VersionCandidate{*time, originalPath, -1, dayOnly});
    }
    auto candidates = VersionCandidates(originalPath, index);
    if (!candidates || candidates->isEmpty())
        return {};
    if (daysLeaveItOpen(*candidates, rule, limit)) {
        for (VersionCandidate& candidate : *candidates)
            if (index)
                index->refine(candidate);
        sortByTime(*candidates);
        if (daysLeaveItOpen(*candidates, rule, limit)) {
            if (onlyDays)
                *onlyDays = true;
            return {};
        }
    }
    qsizetype chosen = candidates->size() - 1;
    if (rule == kVersionBeforeDate) {
        // The newest version before the limit; one dated exactly at the limit lies after it.
        // Both sides are rounded alike, or a limit whose fraction rounds down would let the
        // version stamped at the limit count as before it.
        const double roundedLimit = std::round(limit * 1e6) / 1e6;
        for (qsizetype i = 0; i + 1 < candidates->size(); ++i) {
            if (roundedDays(candidates->at(i + 1).time) >= roundedLimit) {
                chosen = i;
                break;
            }
        }
    }
    VersionChoice choice = exactWherePossible(candidates->at(chosen));
    if (rule == kVersionBeforeDate)
        choice.afterLimit = roundedDays(candidates->at(chosen).time) >= std::round(limit * 1e6) / 1e6;
    return choice;
}

}  // namespace quorbin
