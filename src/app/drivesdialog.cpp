/*
 * Builds a table of where each drive letter and server share of the store lies on this machine,
 * and writes the user's edits back to the drive map's file. The table holds one row per known
 * drive letter, showing the folder `toHostPath` gives it now, then one row per share found in the
 * file. Rows that QUORBIN_DRIVES fixes for this run are read-only, and on save they carry the
 * file's own entry over unchanged. `accept` runs `save`, which checks every row, leaves out
 * letters still at their shown folder unless the file already lists them, and writes the map; the
 * dialog closes only when that succeeds. `editDriveMap` opens the dialog, optionally with the
 * folder editor of one named drive already open.
 */
#include "app/drivesdialog.h"

#include "platform/drivemap.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorbin::app {
namespace {

// Column indices into `table`: the name ("D:" or a share) and its host folder.
enum Column { kName = 0, kFolder = 1 };

// Set on rows that QUORBIN_DRIVES fixes for this run: shown, never written.
constexpr int kFixedRole = Qt::UserRole + 1;
// The folder a row showed when the dialog opened, to tell what the user changed.
constexpr int kShownRole = Qt::UserRole + 2;

// QUORBIN_DRIVES is split on ';'. An item counts when its second character is '=', its first
// matches the letter in any case, and something follows the '=', so "D=" alone fixes nothing. For
// example, "d=/x;E=/y" fixes 'D' and 'E'.
bool fixedByEnvironment(QChar letter)
{
    for (const QString& item : qEnvironmentVariable("QUORBIN_DRIVES").split(u';', Qt::SkipEmptyParts))
        if (item.size() > 2 && item.at(1) == u'=' && item.at(0).toUpper() == letter.toUpper())
            return true;
    return false;
}

}  // namespace

DrivesDialog::DrivesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("DrivesDialog");
    setWindowTitle(tr("Laufwerke"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Wo die Laufwerke und Freigaben der Sicherung auf diesem Rechner liegen. "
                               "Gespeichert in %1.")
                                .arg(platform::driveMapFile()),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    table = new QTableWidget(0, 2, this);
    table->setObjectName("table");
    table->setHorizontalHeaderLabels({tr("Laufwerk"), tr("Ordner auf diesem Rechner")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionResizeMode(kFolder, QHeaderView::Stretch);
    layout->addWidget(table, 1);

    // The file is read before any rows are added, so that shares listed there get rows below the
    // letters.
    const QList<platform::DriveMapping> saved = platform::readDriveMap();
    for (const QChar letter : platform::knownDriveLetters()) {
        const QString name = QString(letter) + u':';
        // Each letter row shows the folder "D:\" maps to right now, which is also stored as the
        // shown folder for the unchanged-value test in `save`.
        appendRow(name, platform::toHostPath(name + u'\\'), fixedByEnvironment(letter));
    }
    // Only share entries from the file get rows here; letters already have a row from the loop
    // above.
    for (const platform::DriveMapping& m : saved)
        if (m.name.startsWith(u'\\'))
            appendRow(m.name, m.hostFolder, false);

    auto* row = new QHBoxLayout;
    chooseButton = new QPushButton(tr("Ordner wählen…"), this);
    addButton = new QPushButton(tr("Hinzufügen"), this);
    removeButton = new QPushButton(tr("Entfernen"), this);
    row->addWidget(chooseButton);
    row->addWidget(addButton);
    row->addWidget(removeButton);
    row->addStretch(1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(chooseButton, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addRow(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeRow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 380);
}

// The name column of any row that has a name is locked, so a letter or share cannot be renamed in
// place. Only the blank row from `addRow` takes a typed name. Fixed rows lock both columns.
void DrivesDialog::appendRow(const QString& name, const QString& folder, bool fixed)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem(name);
    auto* folderItem = new QTableWidgetItem(folder);
    folderItem->setData(kShownRole, folder);
    nameItem->setData(kFixedRole, fixed);
    if (fixed) {
        for (QTableWidgetItem* item : {nameItem, folderItem}) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setToolTip(tr("für diesen Lauf durch QUORBIN_DRIVES festgelegt"));
        }
    } else if (!name.isEmpty()) {
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
    }
    table->setItem(row, kName, nameItem);
    table->setItem(row, kFolder, folderItem);
}

// Does nothing when no row is selected or the row is fixed. The host folder is turned into a
// Windows path to seed the chooser, and the choice is turned back into a host path.
void DrivesDialog::chooseFolder()
{
    const int row = table->currentRow();
    if (row < 0 || table->item(row, kName)->data(kFixedRole).toBool())
        return;
    const QString name = table->item(row, kName)->text();
    const auto chosen =
        ui().chooseFolder(tr("Ordner für %1").arg(name), platform::toWindowsPath(table->item(row, kFolder)->text()));
    if (chosen)
        table->item(row, kFolder)->setText(platform::toHostPath(*chosen));
}

// The new row is last, so rowCount() - 1 addresses it; its name editor opens at once.
void DrivesDialog::addRow()
{
    appendRow(QString(), QString(), false);
    table->setCurrentCell(table->rowCount() - 1, kName);
    table->editItem(table->item(table->rowCount() - 1, kName));
}

// Text that does not normalise to a drive or share name is ignored. The search ignores case, so
// "d:" finds the row "D:".
void DrivesDialog::editFolderOf(const QString& text)
{
    const QString name = platform::normalisedDriveName(text);
    if (name.isEmpty())
        return;
    int row = 0;
    while (row < table->rowCount() && table->item(row, kName)->text().compare(name, Qt::CaseInsensitive) != 0)
        ++row;
    // Shown with the folder it lies in now, so that OK without a change changes nothing.
    if (row == table->rowCount())
        appendRow(name, platform::toHostPath(name + u'\\'), false);
    // When no row matched, `row` equals the old row count, which is exactly the index of the row
    // just appended.
    table->setCurrentCell(row, kFolder);
    table->scrollToItem(table->item(row, kFolder));
    if (table->item(row, kFolder)->flags() & Qt::ItemIsEditable)
        table->editItem(table->item(row, kFolder));
}

// Fixed rows cannot be removed. A removed share simply no longer appears in the list that `save`
// writes, so it leaves the file.
void DrivesDialog::removeRow()
{
    const int row = table->currentRow();
    if (row >= 0 && !table->item(row, kName)->data(kFixedRole).toBool())
        table->removeRow(row);
}

// The file is read again, and the written list is rebuilt from the table in row order, so any row
// that is gone drops out. Fixed rows copy the file's entry with an exact, case-sensitive name
// match. Rows blank in both columns are skipped. The first row with a bad name or a folder not
// starting with '/' stops everything after a message, and nothing is written. For example, "D:"
// left at its shown "/mnt/d" and absent from the file is skipped, while "D:" changed to "/data" is
// written as {"D:", "/data"}.
bool DrivesDialog::save()
{
    QList<platform::DriveMapping> mappings;
    const QList<platform::DriveMapping> saved = platform::readDriveMap();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* nameItem = table->item(row, kName);
        const QTableWidgetItem* folderItem = table->item(row, kFolder);
        if (nameItem->data(kFixedRole).toBool()) {
            // The environment hides the file's own entry for this run only: it stays.
            for (const platform::DriveMapping& m : saved)
                if (m.name == nameItem->text())
                    mappings.append(m);
            continue;
        }
        const QString typed = nameItem->text().trimmed();
        const QString folder = folderItem->text().trimmed();
        if (typed.isEmpty() && folder.isEmpty())
            continue;
        const QString name = platform::normalisedDriveName(typed);
        if (name.isEmpty()) {
            ui().showMessage(tr("Kein Laufwerk (D:) und keine Freigabe (\\\\Server\\Freigabe): %1").arg(typed),
                             QString());
            return false;
        }
        if (!folder.startsWith(u'/')) {
            ui().showMessage(tr("Für %1 bitte einen vollständigen Ordner ab / angeben: %2").arg(name, folder),
                             QString());
            return false;
        }
        // A letter shown with its usual folder stays out of the file unless it was there.
        const bool inFile = std::any_of(saved.cbegin(), saved.cend(), [&](const platform::DriveMapping& m) {
            return m.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (folder == folderItem->data(kShownRole).toString() && !inFile)
            continue;
        mappings.append({name, folder});
    }
    QString error;
    if (!platform::writeDriveMap(mappings, error)) {
        ui().showMessage(tr("Die Laufwerke konnten nicht gespeichert werden: %1").arg(error), QString());
        return false;
    }
    return true;
}

// On a failed save the dialog stays open with the user's entries, since `save` has already said
// why.
void DrivesDialog::accept()
{
    if (save())
        QDialog::accept();
}

// True only when `save` succeeded and the dialog was accepted.
bool editDriveMap(QWidget* parent, const QString& missing)
{
    DrivesDialog dialog(parent);
    if (!missing.isEmpty())
        dialog.editFolderOf(missing);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quorbin::app
