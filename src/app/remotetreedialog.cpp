/*
 * A dialog for restoring one directory of the FTP mirror. It offers the original place or a new
 * start directory, and a version rule that may carry a date and time limit. The constructor builds
 * the widgets. accept closes the dialog only after takeChoice has checked the entries and stored
 * them in options_. A refusal is shown as a message and leaves the dialog open.
 */
#include "app/remotetreedialog.h"

#include "app/datefield.h"
#include "app/directoryedit.h"
#include "app/pathtext.h"
#include "app/radiogroup.h"
#include "app/treechoice.h"
#include "platform/errors.h"
#include "platform/userinterface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorbin::app {

RemoteTreeDialog::RemoteTreeDialog(const QString& remotePath, QString startDirectory, QWidget* parent)
    : QDialog(parent), startDirectory_(std::move(startDirectory))
{
    setObjectName("RemoteTreeDialog");
    setWindowTitle(tr("Verzeichnis wiederherstellen"));
    auto* column = new QVBoxLayout(this);
    remoteLabel = new QLabel(tr("FTP-Verzeichnis: %1").arg(remotePath), this);
    remoteLabel->setObjectName("remoteLabel");
    remoteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(remoteLabel);

    Art = NewArtGroup(this);
    column->addWidget(Art);
    column->addWidget(new QLabel(tr("Neues Startverzeichnis:"), this));
    Zieldir = new DirectoryEdit(this);
    Zieldir->setObjectName("Zieldir");
    Zieldir->dialogText = tr("Zielverzeichnis auswählen");
    // Stays disabled until the second choice of Art, a new place, is clicked.
    Zieldir->setEnabled(false);
    column->addWidget(Zieldir);

    Version = NewVersionGroup(this);
    // As the page "Verzeichn. wiederh." starts: today, up to its last minute.
    Erldat = new DateField(this);
    Erldat->setObjectName("Erldat");
    Erldat->setDate(QDate::currentDate());
    Erltime = new QLineEdit(this);
    Erltime->setObjectName("Erltime");
    // In a Qt input mask, 9 requires a digit and 0 permits one, so the hour may have one or two
    // digits; "_" marks unfilled positions.
    Erltime->setInputMask(QStringLiteral("90:99;_"));
    Erltime->setText(QStringLiteral("23:59"));
    Erltime->setFixedWidth(50);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(Version);
    versionRow->addWidget(Erldat, 0, Qt::AlignVCenter);
    versionRow->addWidget(Erltime, 0, Qt::AlignVCenter);
    column->addLayout(versionRow);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(Art, &RadioGroup::clicked, this, [this] { Zieldir->setEnabled(Art->itemIndex() == 1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RemoteTreeDialog::accept()
{
    if (takeChoice())
        QDialog::accept();
}

// The checks run in order: the typed new start directory, then TreeTargetRefusal, then the date
// limit. The first refusal is shown, and options_ stays as it was.
bool RemoteTreeDialog::takeChoice()
{
    const bool newPlace = Art->itemIndex() == 1;
    DirRestoreJob::Options chosen;
    chosen.startDirectory = startDirectory_;
    chosen.rule = VersionRule(Version->itemIndex());
    QString refusal;
    if (newPlace) {
        // A typed host path is the place it names, shown as the Windows path it is.
        const auto newStart = fieldPath(Zieldir->text(), refusal);
        // fieldPath fills refusal when it cannot read the typed path.
        if (!newStart) {
            ui().showMessage(refusal, QString());
            return false;
        }
        Zieldir->setText(*newStart);
        // An empty new start leaves newStartDirectory at its default. Any other gets a trailing
        // backslash, so "d:\ziel" becomes "d:\ziel\".
        if (!newStart->isEmpty())
            chosen.newStartDirectory = newStart->endsWith(u'\\') ? *newStart : *newStart + u'\\';
    }
    refusal = TreeTargetRefusal(newPlace, chosen.newStartDirectory, chosen.startDirectory);
    // The date and time are read only when no refusal came before and the rule is
    // kVersionBeforeDate.
    if (refusal.isEmpty() && chosen.rule == kVersionBeforeDate) {
        // This returns false without showing any text of its own here.
        if (!TakesLimitDate(Erldat))
            return false;
        try {
            chosen.versionLimit = VersionLimitOf(Erldat, Erltime);
        } catch (const IoError& error) {
            refusal = error.text();
        }
    }
    if (!refusal.isEmpty()) {
        ui().showMessage(refusal, QString());
        return false;
    }
    // options_ is replaced only by a choice that passed every check.
    options_ = std::move(chosen);
    return true;
}

}  // namespace quorbin::app
