/*
 * Builds the main window, binds its status, log and progress sinks to widgets, runs its long jobs
 * through one JobRunner, and handles the menu commands. The constructor must create the widgets
 * first, then the sinks over them, then the runner that takes the sinks; FormCreate then reads
 * quorbin.ini and the set named at launch. runJob is the single gate for jobs: refuseWhileBusy
 * turns a second one away, and each job's end writes the status before the caller's callback runs.
 * Loading a set runs Readini, then pointDirectoryListsAt, then checkTargetReachable, which may
 * lead into the drive map dialog. The shared tool context points other code at this window's
 * sinks, FTP session and remote widgets until the window goes.
 */
#include "app/tquorbin.h"

#include "app/backupfolder.h"
#include "app/backupsetpage.h"
#include "app/directoryedit.h"
#include "app/dirrestorepage.h"
#include "app/drivesdialog.h"
#include "app/errorreport.h"
#include "app/filerestorepage.h"
#include "app/jobrunner.h"
#include "app/pagecontrol.h"
#include "app/pathtext.h"
#include "app/remotepage.h"
#include "app/sharedkey.h"
#include "app/storecheck.h"
#include "app/toolcontext.h"
#include "app/widgetstyle.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/userinterface.h"
#include "platform/winpath.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quorbin::app {

namespace {

// Success shows "abgeschlossen", or "abgeschlossen; 3 Dateien" when the message is "3 Dateien"; a
// cancel with a message shows the message alone; any other failure is "Fehler: " with the
// described cause.
QString endOfJobText(const JobResult& result)
{
    if (result.ok())
        return result.message.isEmpty() ? QCoreApplication::translate("App", "abgeschlossen")
                                        : QCoreApplication::translate("App", "abgeschlossen; %1").arg(result.message);
    // A cancel may tell what was done before it.
    if (result.kind == ErrorKind::Cancelled)
        return result.message.isEmpty() ? QCoreApplication::translate("App", "abgebrochen") : result.message;
    return QCoreApplication::translate("App", "Fehler: %1").arg(describe(result));
}

// Indexed by the Page enum, so the order must stay that of the tabs added in createControls.
const char* const kPageTitles[] = {
    QT_TRANSLATE_NOOP("quorbin::app::Tquorbin", "Sicherungs-Einstellungen"),
    QT_TRANSLATE_NOOP("quorbin::app::Tquorbin", "einzelne Datei wiederherstellen"),
    QT_TRANSLATE_NOOP("quorbin::app::Tquorbin", "Verzeichnisse wiederherstellen"),
    QT_TRANSLATE_NOOP("quorbin::app::Tquorbin", "Log ansehen"),
    QT_TRANSLATE_NOOP("quorbin::app::Tquorbin", "Verbindung zum FTP-Verzeichnis "),
};

}  // namespace

Tquorbin::Tquorbin(const QString& launchArgument, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      status_(nullptr), log_(nullptr), progress_(nullptr), key_(std::make_shared<SharedKey>()),
      storeCheck_(std::make_unique<StoreCheck>(*this, this)), backupFolder_(std::make_unique<BackupFolder>(log_))
{
    // The sinks and the runner below need sbPanel0, Memo2, pb, pro and total, which exist only
    // after this.
    createControls();
    status_ = StatusPanelSink(sbPanel0);
    log_ = MemoLogSink(Memo2);
    progress_ = ProgressBarSink(pb, pro, total);
    // The runner takes the sinks, so it is made after they are bound to their widgets.
    jobs_ = std::make_unique<JobRunner>(status_, log_, progress_);
    remotePage->showTransferOn(pb, pro, total);
    // Every edit of the key field, including the one Readini makes, updates the shared key that
    // jobs and the store folder read.
    connect(setPage->eschlussel, &QLineEdit::textChanged, this, [this](const QString& text) { key_->set(text); });
    // A desktop session ending asks the window to close through WMQueryEndSession.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { WMQueryEndSession(); });
    // An error while starting is reported, and the window opens all the same.
    guarded([&] { FormCreate(launchArgument); })();
}

Tquorbin::~Tquorbin()
{
    // Reset only when the context still names this window; a later window may have filled it
    // since.
    if (toolContext().mainWindow == this)
        toolContext() = ToolContext();
}

void Tquorbin::closeEvent(QCloseEvent* event)
{
    // A job still running would hold the program open until its end: cut it at its next check.
    jobs_->closeDown();
    // Ends the store opened as a folder, as loading another set does too.
    backupFolder_->end();
    QWidget::closeEvent(event);
}

bool Tquorbin::refuseWhileBusy()
{
    if (!jobs_->busy())
        return false;
    // Callers return at once on true; the user only learns of the refusal from this status line.
    status_.setStatus(tr("Es läuft bereits eine Aktion. Bitte warten oder \"Aktion abbrechen\" wählen."));
    return true;
}

FtpSession& Tquorbin::IdFTP1() { return remotePage->IdFTP1; }

void Tquorbin::clearLog() { Memo2->clear(); }

void Tquorbin::showLog()
{
    ftp->setCurrentIndex(LogPage);
    ftpChange();
}

bool Tquorbin::runJob(std::unique_ptr<Job> job, std::function<void(const JobResult&)> done, EndStatus endStatus)
{
    if (refuseWhileBusy())
        return false;
    // With EndStatus other than Always, a success leaves the status untouched and only failures
    // are written; an exception from done is caught by guarded instead of leaving the callback.
    return jobs_->start(std::move(job), [this, done = std::move(done), endStatus](const JobResult& result) {
        if (endStatus == EndStatus::Always || !result.ok())
            status_.setStatus(endOfJobText(result));
        if (done)
            guarded([&] { done(result); })();
    });
}

QString Tquorbin::pageTitle(int index)
{
    // Out of range, e.g. -1 when no tab is current, gives an empty title.
    if (index < 0 || index >= int(std::size(kPageTitles)))
        return {};
    return tr(kPageTitles[index]);
}

void Tquorbin::createControls()
{
    setObjectName("quorbin");
    setWindowTitle(tr("quorbin Wiederherstellen"));
    useProductFont(this);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Label5 = placeLabel(client, "Label5", QString());
    QFont titleFont = Label5->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    Label5->setFont(titleFont);
    Label5->setFixedHeight(20);
    Label5->setIndent(4);
    column->addWidget(Label5);

    // The tabs are added in the order of the Page enum; index constants and kPageTitles rely on
    // it.
    ftp = new PageControl(client);
    ftp->setObjectName("ftp");
    ftp->addTab(setPage = new BackupSetPage, tr("Sichern"));
    ftp->addTab(filePage = new FileRestorePage(*this), tr("Datei wiederh."));
    ftp->addTab(dirPage = new DirRestorePage(*this), tr("Verzeichn. wiederh."));
    ftp->addTab(TabSheet4 = createLogPage(), tr("Log"));
    ftp->addTab(remotePage = new RemotePage(*this, *setPage, status_), tr("FTP-Ütra"));
    connect(ftp, &QTabWidget::currentChanged, this, guarded([this] { ftpChange(); }));
    column->addWidget(ftp, 1);

    column->addWidget(Panel2 = createBottomPanel());
    setCentralWidget(client);
    createMenu();

    // Last, because the design height includes the menu bar just created.
    placeOnScreen();
}

void Tquorbin::placeOnScreen()
{
    // The window manager's frame is not known before the window shows; title bar and borders
    // take about this much, and the window must fit the screen with them.
    const QSize frame(16, 48);
    // The design is the client size plus the menu bar's height.
    const QSize design(1061, 652 + menuBar()->sizeHint().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Without a screen to measure, the design size is taken, grown to what the controls need.
        resize(design.expandedTo(minimumSizeHint()));
        return;
    }
    // The layouts let the window shrink to what its controls need: a laptop screen at 120 dpi
    // still holds it. Where the design's size has no room the window opens maximised, which the
    // window manager fits to the screen, frame and panels included.
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - frame;
    // Example: with 1366×728 available and a 25-pixel menu bar, room is 1350×680 and the design
    // 1061×677 fits, so the window takes 1061×677 and moves to x 144, y 1 within the available
    // area.
    resize(design.boundedTo(room).expandedTo(minimumSizeHint()));
    const QSize framed = size() + frame;
    move(available.x() + std::max(0, (available.width() - framed.width()) / 2),
         available.y() + std::max(0, (available.height() - framed.height()) / 2));
    // With 1280×720 available, room is 1264×672; the design's 677 is taller, so the window opens
    // maximised.
    if (design.width() > room.width() || design.height() > room.height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

QWidget* Tquorbin::createLogPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet4");
    auto* layout = new QVBoxLayout(page);
    Memo2 = new QPlainTextEdit(page);
    Memo2->setObjectName("Memo2");
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo2);
    return page;
}

void Tquorbin::createMenu()
{
    Datei1 = menuBar()->addMenu(tr("&Datei"));
    Datei1->setObjectName("Datei1");
    ffnen1 = Datei1->addAction(tr("ö&ffnen"));
    ffnen1->setShortcut(QKeySequence::Open);
    ffnen1->setObjectName("ffnen1");
    Sicherungprfen1 = Datei1->addAction(tr("Sicherung &prüfen"));
    Sicherungprfen1->setObjectName("Sicherungprfen1");
    SicherungalsOrdnerffnen1 = Datei1->addAction(tr("Sicherung als &Ordner öffnen"));
    SicherungalsOrdnerffnen1->setObjectName("SicherungalsOrdnerffnen1");
    Laufwerke1 = Datei1->addAction(tr("&Laufwerke…"));
    Laufwerke1->setObjectName("Laufwerke1");
    Shutdownundbeenden1 = Datei1->addAction(tr("Shutdown und &beenden"));
    Shutdownundbeenden1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Shutdownundbeenden1->setObjectName("Shutdownundbeenden1");
    // Sits on the menu bar itself, outside the Datei menu, so one click reaches it.
    Aktionabbrechen1 = menuBar()->addAction(tr("&Aktion abbrechen"));
    // Escape stops the running job; with none running it does nothing.
    Aktionabbrechen1->setShortcut(QKeySequence(Qt::Key_Escape));
    Aktionabbrechen1->setObjectName("Aktionabbrechen1");
    // Each handler is wrapped by guarded, so an error in it is reported instead of escaping the
    // event loop.
    connect(ffnen1, &QAction::triggered, this, guarded([this] { ffnen1Click(); }));
    connect(Laufwerke1, &QAction::triggered, this, guarded([this] { Laufwerke1Click(); }));
    connect(Sicherungprfen1, &QAction::triggered, this, guarded([this] { Sicherungprfen1Click(); }));
    connect(SicherungalsOrdnerffnen1, &QAction::triggered, this, guarded([this] { SicherungalsOrdnerffnen1Click(); }));
    connect(Shutdownundbeenden1, &QAction::triggered, this, guarded([this] { Shutdownundbeenden1Click(); }));
    connect(Aktionabbrechen1, &QAction::triggered, this, guarded([this] { Aktionabbrechen1Click(); }));
}

void Tquorbin::FormCreate(const QString& launchArgument)
{
    // Edit1 first gets the set name from quorbin.ini; a launch argument then replaces it.
    ReadQuorbinIni(QStringLiteral("quorbin.ini"));
    if (!launchArgument.isEmpty()) {
        setPage->Edit1->setText(launchArgument);
        Readini(launchArgument);
        pointDirectoryListsAt(setPage->edZiel->text());
    }
    // After the pages exist, since it takes the FTP session and widgets of remotePage.
    fillToolContext();
    FormatSettings = QLocale(QLocale::German, QLocale::Germany);
    prepareRestorePages();
    ftp->setCurrentIndex(SichernPage);
    // Called by hand: setCurrentIndex emits no change when the index is already 0, and the title
    // would stay empty.
    ftpChange();
    // Once the window shows, so that the question has it to stand on.
    if (!launchArgument.isEmpty())
        QTimer::singleShot(0, this, guarded([this] { checkTargetReachable(); }));
}

void Tquorbin::fillToolContext()
{
    ToolContext& context = toolContext();
    context.status = &status_;
    context.log = &log_;
    context.ftp = &IdFTP1();
    context.remoteTree = remotePage->dl;
    context.remoteGrid = remotePage->Vvzo;
    context.mainWindow = this;
}

void Tquorbin::ReadQuorbinIni(const QString& fileName)
{
    mini = ReadProgramSettings(fileName);
    setPage->Edit1->setText(mini.SetName);
}

void Tquorbin::Readini(const QString& path)
{
    // The folder shows the store of the set it was opened for.
    backupFolder_->end();
    ini = ReadBackupSet(path);
    loadedSetFile_ = path;
    // MITSSL and MITVZ come from quorbin.ini, read anew, not from the set.
    const ProgramSettings settings = ReadProgramSettings(QStringLiteral("quorbin.ini"));
    setPage->edZiel->setText(ini.Ziel);
    setPage->CBPassive->setChecked(ini.Passive);
    setPage->EFTPHost->setText(ini.ftphost);
    setPage->EFTPUsername->setText(ini.ftpusername);
    setPage->EFTPPort->setText(ini.PORT);
    setPage->EProxy->setText(ini.PROXY);
    setPage->EproxyPort->setText(ini.PROXYPORT);
    setPage->EFTPpassw->setText(ini.ftppassw);
    setPage->eVerzeichnis->setText(ini.verzeichnis);
    setPage->EBasis->setText(ini.Basis);
    setPage->eschlussel->setText(ini.SCHLUESSEL);
    setPage->MitSSL->setChecked(settings.MITSSL);
    setPage->MitVZ->setChecked(settings.MITVZ);
    offerFtpPage(ini.ftp);
}

void Tquorbin::offerFtpPage(bool offered)
{
    // A set without FTP takes its page away; the user then sees the set just loaded.
    if (!offered && ftp->currentIndex() == FtpPage)
        ftp->setCurrentIndex(SichernPage);
    ftp->setTabVisible(FtpPage, offered);
}

void Tquorbin::Sicherungprfen1Click() { storeCheck_->start(dirPage->StartDir->text()); }

void Tquorbin::SicherungalsOrdnerffnen1Click()
{
    // On the FTP page the user looks at the mirror: that is what opens.
    if (ftp->currentIndex() == FtpPage && ftp->isTabVisible(FtpPage)) {
        // The mirror gets the FTP settings, the target and the mount cache; the shift turns MiB
        // into bytes, e.g. 64 into 67108864.
        backupFolder_->openMirror(loadedSetFile_,
                                  BackupFolder::Mirror{remotePage->ftpSettings(), setPage->edZiel->text(),
                                                       MountCacheMiB(ReadProgramSettings(QStringLiteral("quorbin.ini")))
                                                           << 20},
                                  key_->get());
        return;
    }
    // Otherwise the local store at the target field's directory opens.
    backupFolder_->open(loadedSetFile_, setPage->edZiel->text(), key_->get());
}

void Tquorbin::Laufwerke1Click(const QString& missing)
{
    // The walk in hand converts its paths with the map it started with.
    if (refuseWhileBusy())
        return;
    // The lists are moved only when the dialog reports a changed map.
    if (editDriveMap(this, missing))
        pointDirectoryListsAt(setPage->edZiel->text());
}

void Tquorbin::checkTargetReachable()
{
    const QString target = setPage->edZiel->text().trimmed();
    // Nothing is asked for an empty target, one that exists here, or one that is not an absolute
    // Windows path.
    if (target.isEmpty() || platform::directoryExists(target) || !platform::isAbsoluteWindowsPath(target))
        return;
    // A share's root ends before the third backslash: "\\srv\share\Backup" gives "\\srv\share"; a
    // drive path gives its letter and colon, e.g. "D:"; a share path with no further backslash is
    // taken whole, since left of -1 returns the entire string.
    const QString root = target.startsWith(u"\\\\")
                             ? target.left(target.indexOf(u'\\', target.indexOf(u'\\', 2) + 1))
                             : target.left(2);
    const QString text =
        root.startsWith(u"\\\\")
            ? tr("Das Ziel der Sicherung ist hier nicht erreichbar: %1\nFreigabe %2 liegt auf diesem Rechner in "
                 "%3, dort fehlt %4.\n\nLaufwerke jetzt zuordnen?")
            : tr("Das Ziel der Sicherung ist hier nicht erreichbar: %1\nLaufwerk %2 liegt auf diesem Rechner in "
                 "%3, dort fehlt %4.\n\nLaufwerke jetzt zuordnen?");
    const QString question = text.arg(target, root, platform::toHostPath(root + u'\\'), platform::toHostPath(target));
    // Yes opens the drive map at the unreachable root's row.
    if (ui().ask(question, tr("Ziel nicht erreichbar"), Buttons::YesNo) == Answer::Yes)
        Laufwerke1Click(root);
}

void Tquorbin::ffnen1Click()
{
    // A running walk reads the key and the target of the set it was started with.
    if (refuseWhileBusy())
        return;
    FileDialogRequest od;
    od.filter = tr("Datensicherungs-Sets (*.set)|*.set");
    od.mustExist = true;
    // Sets lie together, rarely where files are restored to: start at the set loaded last, else
    // at the one the program settings name.
    od.fileName = loadedSetFile_;
    // Without a set loaded, the set name from quorbin.ini is the start; only an absolute Windows
    // path yields a start folder.
    const QString start = loadedSetFile_.isEmpty() ? mini.SetName.trimmed() : loadedSetFile_;
    if (platform::isAbsoluteWindowsPath(start))
        od.initialDirectory = platform::directoryPart(start);
    const auto chosen = ui().chooseOpenFile(od);
    // Nothing chosen, e.g. the dialog cancelled, leaves the loaded set as it is.
    if (!chosen)
        return;
    const QString path = windowsTextOf(*chosen);
    setPage->Edit1->setText(path);
    Readini(path);
    pointDirectoryListsAt(setPage->edZiel->text());
    // Asked right away, as the window already shows.
    checkTargetReachable();
}

// Goes through closeEvent, so a running job is cut and the store folder ends.
void Tquorbin::Shutdownundbeenden1Click() { close(); }

void Tquorbin::Aktionabbrechen1Click()
{
    // Ends the running job, if any; with none the runner is left as it is.
    jobs_->cancel();
}

void Tquorbin::ftpChange() { Label5->setText(pageTitle(ftp->currentIndex())); }

bool Tquorbin::WMQueryEndSession()
{
    // Beeps, closes through closeEvent and always agrees to the session end.
    ui().beep();
    close();
    return true;
}

}  // namespace quorbin::app
