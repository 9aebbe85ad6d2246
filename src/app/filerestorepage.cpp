/*
 * Lets the user browse the store and restore single files. On the left, a drive combo drives the
 * directory list; a directory change refills the file list, and choosing a file fills the version
 * list below it. One right-click menu, shared by the file and version lists, offers temporary
 * open, restore to the original place, and restore to another place. Each command first resolves a
 * stored path through `selectedVersionOrTell`, then runs a `FileRestoreJob` through the host with
 * the host's current key. The menu's commands are disabled while that job runs and re-enabled
 * before its result is handled.
 */
#include "app/filerestorepage.h"

#include "app/directorylist.h"
#include "app/drivecombo.h"
#include "app/errorreport.h"
#include "app/jobhost.h"
#include "app/pathtext.h"
#include "app/sharedkey.h"
#include "app/storedfilelist.h"
#include "app/versionlist.h"
#include "engine/restore.h"
#include "engine/storepath.h"
#include "engine/tempfiles.h"
#include "platform/files.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace quorbin::app {
namespace {

// Marked for translation under this page's context and translated where used, through `tr`.
const char* const kNoFileSelected =
    QT_TRANSLATE_NOOP("quorbin::app::FileRestorePage", "Bitte zuerst rechts eine Datei auswählen!");
const char* const kNoStorePath =
    QT_TRANSLATE_NOOP("quorbin::app::FileRestorePage", "Kein Backup-Pfad. Bitte neu wählen!");

// A right click picks the row under the pointer and opens the menu for it.
void openMenuOnRightClick(QTreeWidget* list, QMenu* menu)
{
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on empty space keeps the current item, and the menu still opens, so its
    // commands act on the earlier selection.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu, [list, menu](const QPoint& position) {
        if (QTreeWidgetItem* item = list->itemAt(position))
            list->setCurrentItem(item);
        menu->popup(list->viewport()->mapToGlobal(position));
    });
}

}  // namespace

FileRestorePage::FileRestorePage(JobHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName("TabSheet2");
    auto* pageColumn = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(tr("Inhalt der Datensicherung"), this);
    GroupBox1->setObjectName("GroupBox1");
    pageColumn->addWidget(GroupBox1);
    auto* groupColumn = new QVBoxLayout(GroupBox1);

    Label2 = new QLabel(tr("Links das Verzeichnis wählen, aus dem zurückgesichert werden soll. Rechts die "
                           "Datei mit rechts anklicken und zurücksichern."),
                        GroupBox1);
    Label2->setObjectName("Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setWordWrap(true);
    groupColumn->addWidget(Label2);

    Splitter1 = new QSplitter(Qt::Horizontal, GroupBox1);
    Splitter1->setObjectName("Splitter1");
    auto* leftColumn = new QWidget(Splitter1);
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    JvDriveCombo1 = new DriveComboBox(leftColumn);
    JvDriveCombo1->setObjectName("JvDriveCombo1");
    qdir = new DirectoryListBox(leftColumn);
    qdir->setObjectName("qdir");
    left->addWidget(JvDriveCombo1);
    left->addWidget(qdir, 1);
    // Right: the files, and below them the versions of the selected one.
    Splitter2 = new QSplitter(Qt::Vertical, Splitter1);
    Splitter2->setObjectName("Splitter2");
    qfile = new StoredFileList(Splitter2);
    qfile->setObjectName("qfile");
    auto* versionColumn = new QWidget(Splitter2);
    auto* versionsLayout = new QVBoxLayout(versionColumn);
    versionsLayout->setContentsMargins(0, 0, 0, 0);
    VersionLabel = new QLabel(tr("Versionen der gewählten Datei (neueste zuerst):"), versionColumn);
    VersionLabel->setObjectName("VersionLabel");
    qversions = new VersionList(versionColumn);
    qversions->setObjectName("qversions");
    versionsLayout->addWidget(VersionLabel);
    versionsLayout->addWidget(qversions, 1);
    Splitter2->addWidget(qfile);
    Splitter2->addWidget(versionColumn);
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 1);
    connect(qfile, &StoredFileList::fileChosen, qversions, &VersionList::showFile);
    qdir->setDriveCombo(JvDriveCombo1);
    // The file list is given the starting directory before the change signal is connected, so it
    // is not empty until the first change.
    qfile->setDirectory(qdir->directory());
    connect(qdir, &DirectoryListBox::directoryChanged, qfile, &StoredFileList::setDirectory);
    Splitter1->addWidget(leftColumn);
    Splitter1->addWidget(Splitter2);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({185, 760});
    groupColumn->addWidget(Splitter1, 1);

    // Parented to `qfile`, which owns it; the same menu is also shown for `qversions`.
    PopupMenu2 = new QMenu(qfile);
    PopupMenu2->setObjectName("PopupMenu2");
    tempffnen2 = PopupMenu2->addAction(tr("temp. öffnen"));
    tempffnen2->setObjectName("tempffnen2");
    wiederherstellen2 = PopupMenu2->addAction(tr("wiederherstellen"));
    wiederherstellen2->setObjectName("wiederherstellen2");
    wiederherstellenananderenOrt1 = PopupMenu2->addAction(tr("wiederherstellen an anderen Ort"));
    wiederherstellenananderenOrt1->setObjectName("wiederherstellenananderenOrt1");
    connect(tempffnen2, &QAction::triggered, this, guarded([this] { tempffnen2Click(); }));
    connect(wiederherstellen2, &QAction::triggered, this, guarded([this] { wiederherstellen2Click(); }));
    connect(wiederherstellenananderenOrt1, &QAction::triggered, this,
            guarded([this] { wiederherstellenananderenOrt1Click(); }));

    openMenuOnRightClick(qfile, PopupMenu2);
    openMenuOnRightClick(qversions, PopupMenu2);

    // Filter and overwrite confirmation stay fixed, while `wiederherstellenananderenOrt1Click`
    // sets file name and folder anew for each use.
    BSD.filter = tr("alle Dateien|*.*");
    BSD.initialDirectory = QStringLiteral("c:\\");
    BSD.confirmOverwrite = true;
}

// An empty result means the user has already been told why, and every caller stops on it. The
// choice is the version picked in `qversions`, falling back to the newest version of the selected
// file. A file with an unreadable version time is refused before any version is chosen.
QString FileRestorePage::selectedVersionOrTell() const
{
    const StoredFileVersions* file = qfile->selectedFile();
    if (!file) {
        ui().showMessage(tr(kNoFileSelected), QString());
        return {};
    }
    if (!file->unreadableVersion.isEmpty()) {
        ui().showMessage(tr("Zeit einer Version nicht lesbar: %1").arg(file->unreadableVersion), QString());
        return {};
    }
    const QString picked = qversions->selectedPath();
    return picked.isEmpty() ? file->newest()->path : picked;
}

void FileRestorePage::tempffnen2Click()
{
    // The busy check comes first here, before any message about the selection.
    if (host_.refuseWhileBusy())
        return;
    const QString selected = selectedVersionOrTell();
    if (selected.isEmpty())
        return;
    // Anything that is not a container is opened as it is stored, with no job and no temporary
    // copy.
    if (!HasContainerExtension(selected)) {
        openOnDesktop(selected);
        return;
    }
    // The user file's extension lets the desktop pick its application.
    const QString target = TempOpenFileName(selected.chopped(qMin(kVersionSuffixLength, selected.size())));
    runRestore(selected, target, [target](const JobResult& result) {
        // After a failure the temporary file holds what an earlier use left there: opening it
        // would show another file as this one.
        if (!result.ok()) {
            tellRestoreFailed(result);
            return;
        }
        // Recorded before it is opened, including when the desktop then refuses to open it.
        TrackTempOpenFile(target);
        openOnDesktop(target);
    });
}

void FileRestorePage::openOnDesktop(const QString& file)
{
    if (!ShellOpenFile(file, QString(), QString(), 1))
        ui().showMessage(ShellOpenRefusal(file), QString());
}

// The key is read when the job is built, so a later key change does not touch a running restore.
// The commands are re-enabled before `done` runs, and they are disabled only when the host
// actually started the job.
void FileRestorePage::runRestore(const QString& selected, const QString& target,
                                 std::function<void(const JobResult&)> done)
{
    const bool started = host_.runJob(std::make_unique<FileRestoreJob>(selected, target, host_.key()->get()),
                                      [this, done = std::move(done)](const JobResult& result) {
                                          enableCommands(true);
                                          done(result);
                                      });
    if (started)
        enableCommands(false);
}

void FileRestorePage::enableCommands(bool enabled)
{
    for (QAction* command : {tempffnen2, wiederherstellen2, wiederherstellenananderenOrt1})
        command->setEnabled(enabled);
}

void FileRestorePage::wiederherstellen2Click()
{
    const QString selected = selectedVersionOrTell();
    if (selected.isEmpty())
        return;
    // The target is the original path decoded from the stored name, with blanks restored; it comes
    // out empty when no store path can be decoded.
    const QString target = RestoreBlanks(DecodeStoreFile(selected));
    if (target.isEmpty()) {
        ui().showMessage(tr(kNoStorePath), QString());
        return;
    }
    // Checked after the selection and target checks, so those messages come first, and before the
    // overwrite question, so the user is not asked about a restore that would be refused.
    if (host_.refuseWhileBusy())
        return;
    // Only a file that is there can be overwritten: a missing one is simply restored.
    if (platform::fileExists(target) &&
        ui().ask(tr("Datei %1 überschreiben?").arg(target), tr("Bestätigen"), Buttons::NoOk) != Answer::Ok)
        return;
    restoreSelected(selected, target);
}

// Shared by both restore commands. Only failures are reported; a success is silent.
void FileRestorePage::restoreSelected(const QString& selected, const QString& target)
{
    // A stored file is restored, any other file copied unchanged; silence would look like success.
    runRestore(selected, target, [](const JobResult& result) {
        if (!result.ok())
            tellRestoreFailed(result);
    });
}

void FileRestorePage::wiederherstellenananderenOrt1Click()
{
    const QString selected = selectedVersionOrTell();
    if (selected.isEmpty())
        return;
    // The save dialog opens at the file's original name and folder.
    const QString original = DecodeStoreFile(selected);
    BSD.fileName = RestoreBlanks(platform::namePart(original));
    BSD.initialDirectory = RestoreBlanks(platform::directoryPart(original));
    if (host_.refuseWhileBusy())
        return;
    const auto chosen = ui().chooseSaveFile(BSD);
    // A cancelled dialog or an empty choice restores nothing. The chosen path is passed on as
    // Windows text.
    if (!chosen || chosen->isEmpty())
        return;
    restoreSelected(selected, windowsTextOf(*chosen));
}

}  // namespace quorbin::app
