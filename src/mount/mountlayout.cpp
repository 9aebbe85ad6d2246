/*
 * Maps mount paths onto the store tree through three top views: newest shows the last of each
 * file's versions, by-date/DAY shows what had been written by that day's end, and versions turns
 * each file into a folder of all its versions. place() splits a path into its view, its time limit
 * and the names below. resolve() and list() then look folders up before files under the same
 * rules, and entryAt() picks one entry out of list().
 */
#include "mount/mountlayout.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace quorbin::mount {
namespace {

const QString kNewest = QStringLiteral("newest");
const QString kByDate = QStringLiteral("by-date");
const QString kVersions = QStringLiteral("versions");

MountNode folderAt(qint64 time)
{
    MountNode node;
    node.kind = MountNode::Folder;
    node.time = time;
    return node;
}

MountNode fileAt(const MountFolder& folder, const MountFile& file, const MountVersion& version, qint64 position)
{
    MountNode node;
    node.position = position;
    node.kind = MountNode::File;
    node.time = version.time;
    node.version = version;
    node.path = folder.pathOf(file, version);
    node.plain = file.plain;
    return node;
}

QString timeText(qint64 time)
{
    // Seconds are read as local time, like the day limits built from QDateTime(day, ...).
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

}  // namespace

QString MountLayout::dayName(const QDate& day) { return day.toString(Qt::ISODate); }

std::optional<QDate> MountLayout::dayOf(const QString& name)
{
    const QDate day = QDate::fromString(name, Qt::ISODate);
    // The round trip rejects a name that parses to a day but is spelled otherwise, so each day has
    // exactly one folder name.
    return day.isValid() && dayName(day) == name ? std::optional<QDate>(day) : std::nullopt;
}

QString MountLayout::versionEntryName(const MountFolder& folder, const MountFile& file, const MountVersion& version)
{
    const QString time = timeText(tree_.exactTime(folder.pathOf(file, version), version));
    // Only versions sharing one stored time carry their number, as "TIME (3) name" against "TIME
    // name", so that their entries stay apart.
    const bool shared = std::count_if(file.versions.begin(), file.versions.end(),
                                      [&version](const MountVersion& v) { return v.time == version.time; }) > 1;
    return shared ? QStringLiteral("%1 (%2) %3").arg(time).arg(version.number).arg(file.name)
                  : time + u' ' + file.name;
}

// The view and the names below it; the root and by-date's list of days are answered in
// `special` instead.
std::optional<MountLayout::Place> MountLayout::place(const QStringList& parts, MountNode& special)
{
    const qint64 newest = tree_.timesBelow({}).value_or(StoreTree::Span{}).newest;
    if (parts.isEmpty()) {
        special = folderAt(newest);
        return std::nullopt;
    }
    Place at;
    at.below = parts.mid(1);
    at.limit = std::numeric_limits<qint64>::max();
    if (parts.first() == kNewest) {
        at.view = View::Newest;
    } else if (parts.first() == kVersions) {
        at.view = View::Versions;
    } else if (parts.first() == kByDate) {
        if (parts.size() == 1) {
            special = folderAt(newest);
            return std::nullopt;
        }
        const std::optional<QDate> day = dayOf(parts.at(1));
        if (!day)
            return std::nullopt;
        at.view = View::ByDate;
        // The limit is the day's last second in local time; later versions are hidden in this
        // view.
        at.limit = QDateTime(*day, QTime(23, 59, 59)).toSecsSinceEpoch();
        at.below = parts.mid(2);
    } else {
        return std::nullopt;
    }
    return at;
}

MountNode MountLayout::folderNode(const QString& directory, const Place& at)
{
    const std::optional<StoreTree::Span> span = tree_.timesBelow(directory);
    if (at.view == View::ByDate && span && span->oldest > at.limit)
        return {};  // nothing in it had been written by then
    // The folder is dated by the newest version below it, capped at the view's limit, or 0 when
    // nothing below has a time.
    MountNode node = folderAt(span ? std::min(span->newest, at.limit) : 0);
    return node;
}

// A day before any version has no newest version, so its folder is dated at the day's end.
MountNode MountLayout::dayFolder(qint64 end) { return folderAt(tree_.newestUntil(end).value_or(end)); }

const MountVersion* MountLayout::shownVersion(const MountFile& file, const Place& at) const
{
    if (file.versions.empty())
        return nullptr;
    // Callers skip the file where this is null.
    return at.view == View::ByDate ? file.newestUntil(at.limit) : &file.versions.back();
}

MountNode MountLayout::resolve(const QString& path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    MountNode special;
    const std::optional<Place> at = place(parts, special);
    if (!at)
        return special;
    MountNode node;
    if (const auto folder = tree_.folder(at->below, node.why)) {
        // A day's own folder has the time of the last version written by its end; a day before
        // the first version is there, empty, as the store then was.
        if (at->view == View::ByDate && at->below.isEmpty())
            return dayFolder(at->limit);
        return folderNode(folder->directory, *at);
    }
    // The view's own top was not found; node carries the lookup's failure in why.
    if (at->below.isEmpty())
        return node;
    // A file of the folder above, or (in the versions view) a file's folder or one of its versions.
    const auto parent = tree_.folder(at->below.mid(0, at->below.size() - 1), node.why);
    if (parent) {
        // Folders were tried first, so a file sharing a folder's name is not reached here.
        if (const MountFile* file = parent->file(at->below.last())) {
            if (at->view == View::Versions)
                return folderAt(file->versions.empty() ? 0 : file->versions.back().time);
            if (const MountVersion* version = shownVersion(*file, *at))
                return fileAt(*parent, *file, *version, qint64(parent->folders.size()) + (file - parent->files.data()));
        }
        return node;
    }
    // In the versions view, a version lies two names below its folder: the file's name, then the
    // version's entry name.
    if (at->view != View::Versions || at->below.size() < 2)
        return node;
    const auto grandparent = tree_.folder(at->below.mid(0, at->below.size() - 2), node.why);
    const MountFile* file = grandparent ? grandparent->file(at->below.at(at->below.size() - 2)) : nullptr;
    if (!file)
        return node;
    // Each entry name is built again and compared; the position is the version's index.
    for (std::size_t i = 0; i < file->versions.size(); ++i)
        if (versionEntryName(*grandparent, *file, file->versions[i]) == at->below.last())
            return fileAt(*grandparent, *file, file->versions[i], qint64(i));
    return node;
}

bool MountLayout::list(const QString& path, qint64 from, const Entry& entry)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    MountNode special;
    const std::optional<Place> at = place(parts, special);
    // Each entry's position is the offset of the next listing call that goes on after it, so
    // that a folder of a million files is not walked from its start for every buffer.
    qint64 position = 0;
    // Entries up to `from` are counted but not handed on, and a false from `entry` stops the walk.
    const auto offer = [&](const QString& name, const MountNode& node) {
        return ++position <= from || entry(name, node, position);
    };
    if (!at) {
        if (special.kind != MountNode::Folder)
            return false;
        if (parts.isEmpty()) {
            for (const QString& view : {kNewest, kByDate, kVersions})
                if (!offer(view, special))
                    break;
        } else {
            // Days are walked from the start each time, and offer() skips the first `from` of
            // them.
            for (const QDate& day : tree_.days())
                if (!offer(dayName(day), dayFolder(QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch())))
                    break;
        }
        return true;
    }
    JobResult why;
    if (const auto folder = tree_.folder(at->below, why)) {
        const qint64 folders = qint64(folder->folders.size());
        // A folder listing starts at `from` directly, since an entry's index is its position here.
        for (qint64 i = std::max<qint64>(from, 0); i < folders + qint64(folder->files.size()); ++i) {
            // offer() adds one, so the entry is handed i + 1, the offset to go on from: with
            // `from` 0, the first subfolder gets 1.
            position = i;  // offer() counts it
            if (i < folders) {
                const MountFolder::Folder& sub = folder->folders[size_t(i)];
                const MountNode node = folderNode(folder->pathOf(sub), *at);
                // A subfolder hidden for this day still takes its index, so offsets stay the same
                // between calls.
                if (node.kind == MountNode::Folder && !offer(sub.name, node))
                    break;
                continue;
            }
            const MountFile& file = folder->files[size_t(i - folders)];
            if (folder->folder(file.name))
                continue;  // a folder of the same name wins, as it does in resolve()
            if (at->view == View::Versions) {
                if (!offer(file.name, folderAt(file.versions.empty() ? 0 : file.versions.back().time)))
                    break;
            } else if (const MountVersion* version = shownVersion(file, *at)) {
                if (!offer(file.name, fileAt(*folder, file, *version, i)))
                    break;
            }
        }
        return true;
    }
    // A file's versions folder.
    if (at->view != View::Versions || at->below.isEmpty())
        return false;
    const auto parent = tree_.folder(at->below.mid(0, at->below.size() - 1), why);
    const MountFile* file = parent ? parent->file(at->below.last()) : nullptr;
    if (!file)
        return false;
    for (std::size_t i = 0; i < file->versions.size(); ++i)
        if (!offer(versionEntryName(*parent, *file, file->versions[i]), fileAt(*parent, *file, file->versions[i], qint64(i))))
            break;
    return true;
}

MountNode MountLayout::entryAt(const QString& path, qint64 position, QString& name)
{
    MountNode found;
    list(path, position, [&](const QString& shown, const MountNode& node, qint64 next) {
        // The walk stops after the first entry offered, which is the one wanted only when its next
        // offset is position + 1; a hidden entry at that place leaves `found` as a default node
        // and `name` unchanged.
        if (next - 1 == position) {
            found = node;
            name = shown;
        }
        return false;
    });
    return found;
}

}  // namespace quorbin::mount
