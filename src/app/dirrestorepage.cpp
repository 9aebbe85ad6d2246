/*
 * Builds the directory-restore page and turns its three steps into a DirRestoreJob. Step 1 is a
 * drive combo, a directory list and a file list; the chosen directory becomes the start directory.
 * Step 2 picks, through the Art group, a restore in place or under a new start directory, and the
 * second choice enables the Zieldir field. Step 3 sets the version rule, an optional date and time
 * limit and whether to ask before overwriting. Button2Click checks the fields in turn and only
 * then clears the log and hands the job to the JobHost, which also supplies the key.
 */
#include "app/dirrestorepage.h"

#include "app/datefield.h"
#include "app/directoryedit.h"
#include "app/directorylist.h"
#include "app/pathtext.h"
#include "app/drivecombo.h"
#include "app/errorreport.h"
#include "app/filelist.h"
#include "app/jobhost.h"
#include "app/radiogroup.h"
#include "app/sharedkey.h"
#include "app/treechoice.h"
#include "app/widgetstyle.h"
#include "engine/dirrestore.h"
#include "engine/storepath.h"
#include "platform/userinterface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quorbin::app {

DirRestorePage::DirRestorePage(JobHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName("TabSheet3");
    auto* pageColumn = new QVBoxLayout(this);
    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName("Splitter2");
    pageColumn->addWidget(Splitter2);

    // Step 1: the store directory.
    GroupBox8 = group(Splitter2, "GroupBox8", tr("Schritt 1: Auswahl der Datensicherung"));
    auto* storeColumn = new QVBoxLayout(GroupBox8);
    Drives = new DriveComboBox(GroupBox8);
    Drives->setObjectName("Drives");
    zdlbdir = new DirectoryListBox(GroupBox8);
    zdlbdir->setObjectName("zdlbdir");
    GroupBox3 = group(GroupBox8, "GroupBox3", tr("Inhalt der Datensicherung"));
    auto* contentColumn = new QVBoxLayout(GroupBox3);
    zdlbGes = new FileListBox(GroupBox3);
    zdlbGes->setObjectName("zdlbGes");
    contentColumn->addWidget(zdlbGes);
    zdlbdir->setDriveCombo(Drives);
    zdlbdir->setFileList(zdlbGes);
    storeColumn->addWidget(Drives);
    storeColumn->addWidget(zdlbdir, 1);
    storeColumn->addWidget(GroupBox3, 1);

    // Step 2: the target.
    GroupBox9 = group(Splitter2, "GroupBox9", tr("2. Schritt: Auswahl des Zielverzeichnisses und der Version"));
    auto* targetColumn = new QVBoxLayout(GroupBox9);
    StartDir = new QLineEdit(QStringLiteral("StartDir"), GroupBox9);
    StartDir->setObjectName("StartDir");
    targetColumn->addWidget(StartDir);
    Art = NewArtGroup(GroupBox9);
    targetColumn->addWidget(Art);
    zdt = new QLabel(tr("Neues Startverzeichnis:"), GroupBox9);
    zdt->setObjectName("zdt");
    targetColumn->addWidget(zdt);
    Zieldir = new DirectoryEdit(GroupBox9);
    Zieldir->setObjectName("Zieldir");
    Zieldir->dialogText = tr("Zielverzeichnis auswählen");
    // Disabled until the Art group's second choice is picked; ArtClick keeps it in step.
    Zieldir->setEnabled(false);
    targetColumn->addWidget(Zieldir);

    // Step 3: the version.
    GroupBox13 = group(GroupBox9, "GroupBox13", tr("3. Schritt: Version die zurückgeladen werden soll"));
    auto* versionGrid = new QGridLayout(GroupBox13);
    Version = NewVersionGroup(GroupBox13);
    Erldat = new DateField(GroupBox13);
    Erldat->setObjectName("Erldat");
    // Hours of one or two digits, a colon, two minute digits; open places show as "_".
    Erltime = new QLineEdit(GroupBox13);
    Erltime->setObjectName("Erltime");
    Erltime->setInputMask(QStringLiteral("90:99;_"));
    Erltime->setFixedWidth(50);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(Erldat);
    limitRow->addWidget(Erltime);
    limitRow->addStretch(1);
    frag = new QCheckBox(tr("vor Überschreiben nachfragen"), GroupBox13);
    frag->setObjectName("frag");
    Button2 = new QPushButton(tr("Zurückladen"), GroupBox13);
    Button2->setObjectName("Button2");
    versionGrid->addWidget(Version, 0, 0);
    versionGrid->addLayout(limitRow, 0, 1, Qt::AlignVCenter);
    versionGrid->addWidget(frag, 1, 0, 1, 2);
    versionGrid->addWidget(Button2, 2, 0, Qt::AlignLeft);
    versionGrid->setColumnStretch(1, 1);
    targetColumn->addWidget(GroupBox13);
    targetColumn->addStretch(1);

    Splitter2->addWidget(GroupBox8);
    Splitter2->addWidget(GroupBox9);
    Splitter2->setStretchFactor(1, 1);
    // Starting pane widths in pixels; the stretch factor gives any extra width to the target pane.
    Splitter2->setSizes({289, 640});

    connect(zdlbdir, &DirectoryListBox::directoryChanged, this, guarded([this] { zdlbdirChange(); }));
    connect(zdlbGes, &QListWidget::itemClicked, this, guarded([this] { zdlbGesClick(); }));
    connect(Art, &RadioGroup::clicked, this, guarded([this] { ArtClick(); }));
    connect(Zieldir, &DirectoryEdit::beforeDialog, this, guarded([this] { ZieldirBeforeDialog(); }));
    // Exceptions here are caught and dropped, with nothing reported.
    connect(Zieldir, &DirectoryEdit::afterDialog, this, [this] {
        try {
            ZieldirAfterDialog();
        } catch (...) {
            // A chosen folder still goes into the field.
        }
    });
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
}

void DirRestorePage::Button2Click()
{
    // A second walk beside the running one would mix their logs and share their cancel.
    if (host_.refuseWhileBusy())
        return;
    // Paths the user typed in the host's form are taken, and shown, as the Windows paths they name.
    // Any other start directory meets the store's own checks below.
    QString refusal;
    // Only a start directory beginning with / is converted; the result is written back, so the
    // field shows the path the job gets.
    if (StartDir->text().startsWith(u'/')) {
        const auto start = fieldPath(StartDir->text(), refusal);
        if (!start) {
            ui().showMessage(refusal, QString());
            return;
        }
        StartDir->setText(*start);
    }
    if (Art->itemIndex() == 1) {
        // With a new start directory, its field must convert even when the start directory needed
        // nothing; it is rewritten only when conversion changed more than the surrounding spaces.
        const auto newStart = fieldPath(Zieldir->text(), refusal);
        if (!newStart) {
            ui().showMessage(refusal, QString());
            return;
        }
        if (*newStart != Zieldir->text().trimmed())
            Zieldir->setText(*newStart);
    }
    // A date limit that TakesLimitDate refuses stops the click here, before the log is touched,
    // with no message from this method.
    if (VersionRule(Version->itemIndex()) == kVersionBeforeDate && !TakesLimitDate(Erldat))
        return;
    // Cleared only after the fields have passed, so a refused click keeps the last run's log.
    host_.clearLog();
    DirRestoreJob::Options options;
    options.startDirectory = StartDir->text();
    options.rule = VersionRule(Version->itemIndex());
    options.ask = frag->isChecked();
    // The key holder is taken now and read only when the job calls for the key.
    options.key = [key = host_.key()] { return key->get(); };
    // An empty new start directory means a restore in place even under the second choice; a set
    // one gets a trailing backslash, so D:\Neu becomes D:\Neu\.
    if (Art->itemIndex() == 1 && !Zieldir->text().trimmed().isEmpty()) {
        options.newStartDirectory = Zieldir->text();
        if (!options.newStartDirectory.endsWith(u'\\'))
            options.newStartDirectory += u'\\';
    }
    // The check sees the final directories, trailing backslash included, and a refusal stops the
    // run before the log is shown.
    refusal = TreeTargetRefusal(Art->itemIndex() == 1, options.newStartDirectory, options.startDirectory);
    if (!refusal.isEmpty()) {
        ui().showMessage(refusal, QString());
        return;
    }
    host_.showLog();
    // The log is already on screen here, so the two lines frame an empty run before the exception
    // goes on.
    if (options.rule == kVersionBeforeDate) {
        try {
            options.versionLimit = VersionLimitOf(Erldat, Erltime);
        } catch (...) {
            // The log tells that nothing ran; the error itself goes to the general report.
            host_.logSink().appendLine(QStringLiteral("start"));
            host_.logSink().appendLine(QStringLiteral("fertig"));
            throw;
        }
    }
    // The host takes ownership of the job; the options were moved into it.
    host_.runJob(std::make_unique<DirRestoreJob>(std::move(options)));
}

// Zieldir is usable only under the second choice.
void DirRestorePage::ArtClick() { Zieldir->setEnabled(Art->itemIndex() == 1); }

// The start directory follows the directory list; a typed edit holds until the list changes again.
void DirRestorePage::zdlbdirChange() { StartDir->setText(zdlbdir->directory()); }

void DirRestorePage::zdlbGesClick() {}

// The dialog opens on the text as RestoreBlanks returns it.
void DirRestorePage::ZieldirBeforeDialog() { Zieldir->setText(RestoreBlanks(Zieldir->text())); }

void DirRestorePage::ZieldirAfterDialog()
{
    // A chosen folder gets the same trailing backslash Button2Click adds; an empty field stays
    // empty.
    const QString text = Zieldir->text();
    if (!text.isEmpty() && !text.endsWith(u'\\'))
        Zieldir->setText(text + u'\\');
}

}  // namespace quorbin::app
