/*
 * Shows the stored versions of one file as a flat, single-selection list whose rows run in reverse
 * of the versions' stored order. Each row shows the date, the stored size and the stored name, and
 * keeps the version's full stored path as item data on the date column. selectedPath reads that
 * path back from the selection. selectDate picks a row by its shown date text.
 */
#include "app/versionlist.h"

#include "app/storedfilelist.h"
#include "platform/datetime.h"
#include "platform/files.h"

#include <QHeaderView>

namespace quorbin::app {
namespace {

// The first role Qt leaves for application data; it holds each row's full stored path.
const int kPathRole = Qt::UserRole;

}  // namespace

VersionList::VersionList(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabels({tr("Datum"), tr("Grösse gespeichert"), tr("gespeichert als")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(DateColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(SizeColumn, QHeaderView::ResizeToContents);
}

void VersionList::showFile(const StoredFileVersions* file, const QString& versionPath)
{
    // The list is cleared first, so a null file leaves it empty.
    clear();
    if (!file)
        return;
    QTreeWidgetItem* picked = nullptr;
    // Reverse iteration, so the last stored version becomes the first row.
    for (auto version = file->versions.crbegin(); version != file->versions.crend(); ++version) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(DateColumn, platform::userDateTimeText(version->time));
        item->setText(SizeColumn, sizeText(version->size));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(StoredNameColumn, platform::namePart(version->path));
        // The full path is kept as data because the third column shows only its name part.
        item->setData(DateColumn, kPathRole, version->path);
        // If several versions share the path, the row that comes last in the list is picked.
        if (version->path == versionPath)
            picked = item;
    }
    if (topLevelItemCount() > 0)
        setCurrentItem(picked ? picked : topLevelItem(0));
}

QString VersionList::selectedPath() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(DateColumn, kPathRole).toString();
}

bool VersionList::selectDate(const QString& dateText)
{
    // The text must equal what userDateTimeText wrote; of equal dates, the top row is chosen.
    const QList<QTreeWidgetItem*> matches = findItems(dateText, Qt::MatchExactly, DateColumn);
    if (matches.isEmpty())
        return false;
    setCurrentItem(matches.first());
    return true;
}

}  // namespace quorbin::app
