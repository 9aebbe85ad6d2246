/*
 * Shows the stored files of one store folder as rows of a tree and keeps the parsed files in a
 * list whose index always equals the row, so that a selected row maps back to its data.
 * setDirectory reads the folder through fill; selectedFile and selectName translate between rows
 * and that list. Every selection change, and a name found among a file's versions, is announced
 * through fileChosen.
 */
#include "app/storedfilelist.h"

#include "platform/datetime.h"
#include "platform/files.h"

#include <QHeaderView>
#include <QLocale>
#include <QStyle>

namespace quorbin::app {

// A negative size gives an empty cell; otherwise digits are grouped by the default locale, e.g.
// 48213 becomes "48.213" under German formats.
QString sizeText(qint64 bytes) { return bytes < 0 ? QString() : QLocale().toString(bytes); }

StoredFileList::StoredFileList(QWidget* parent) : QTreeWidget(parent)
{
    // The size is the container's in the store, compressed and perhaps enciphered: not the
    // size the restored file will have.
    setHeaderLabels({tr("Name"), tr("Datum"), tr("Grösse gespeichert"), tr("Versionen")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    // The name takes what the other columns leave; they are as wide as their texts.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column : {DateColumn, SizeColumn, VersionsColumn})
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // An empty version path means the newest version; the setCurrentItem in selectName fires this
    // first, so a version emitted there arrives after it.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit fileChosen(selectedFile(), QString()); });
}

void StoredFileList::setDirectory(const QString& directory)
{
    directory_ = directory;
    fill();
}

void StoredFileList::fill()
{
    clear();
    files_.clear();
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // A hidden entry is skipped before any item is made, so each item and the file appended at the
    // end of the same pass share one index.
    for (StoredFileVersions& file : ReadStoreFolder(directory_).files) {
        if (file.storedName.startsWith(u'.'))
            continue;  // hidden, as the folder's other hidden files
        auto* item = new QTreeWidgetItem(this);
        item->setIcon(NameColumn, fileIcon);
        item->setText(NameColumn, file.originalName);
        // newest() can give nothing; then the date cell says so and the size cell stays empty.
        if (const VersionCandidate* newest = file.newest()) {
            item->setText(DateColumn, platform::userDateTimeText(newest->time));
            item->setText(SizeColumn, sizeText(newest->size));
        } else {
            item->setText(DateColumn, tr("Zeit nicht lesbar"));
        }
        item->setText(VersionsColumn, QString::number(file.versions.size()));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(VersionsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // The stored name tells two spellings of one name apart, and where it differs from
        // the name shown.
        item->setToolTip(NameColumn, file.plain ? file.storedName : file.storedName + QStringLiteral(".NNNNN.nxz"));
        files_ << std::move(file);
    }
}

const StoredFileVersions* StoredFileList::selectedFile() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = indexOfTopLevelItem(selected.first());
    // The bounds check gives nothing for a row outside files_, e.g. -1 for an item that is not top
    // level.
    return row >= 0 && row < files_.size() ? &files_.at(row) : nullptr;
}

bool StoredFileList::selectName(const QString& name)
{
    for (qsizetype row = 0; row < files_.size(); ++row) {
        const StoredFileVersions& file = files_.at(row);
        QString version;
        // When several versions carry the name, the last one in the list wins.
        for (const VersionCandidate& candidate : file.versions)
            if (platform::namePart(candidate.path) == name)
                version = candidate.path;
        // The first row whose original name or any version name matches is taken; an original-name
        // match emits nothing here and leaves the announcing to the selection signal.
        if (file.originalName == name || !version.isEmpty()) {
            setCurrentItem(topLevelItem(int(row)));
            if (!version.isEmpty())
                emit fileChosen(&file, version);
            return true;
        }
    }
    return false;
}

}  // namespace quorbin::app
