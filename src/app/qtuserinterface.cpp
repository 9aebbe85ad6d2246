/*
 * Puts the program's user-interface calls on Qt widgets: message boxes, file and folder dialogs,
 * the busy pointer and hand-over to the desktop. Constructing a QtUserInterface registers it
 * through setUserInterface, and destroying it clears that registration. Paths enter the Qt dialogs
 * as host paths and come back as Windows texts. Every dialog runs under an ArrowWhileAsking, so
 * the wait cursor pushed by setPointer does not cover a question.
 */
#include "app/qtuserinterface.h"

#include "app/errorreport.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QUrl>

namespace quorbin::app {
namespace {

// QApplication::activeWindow returns null when no window of the application has focus, and the
// dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? messageCaption() : caption;
}

// A dialog must not show the hourglass of the command that opened it.
class ArrowWhileAsking {
public:
    // Pushes an arrow onto Qt's override-cursor stack only while the pointer is Busy; the
    // destructor pops only what it pushed, so setPointer's wait cursor shows again afterwards.
    explicit ArrowWhileAsking(Pointer current) : active_(current == Pointer::Busy)
    {
        if (active_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool active_;
};

struct ButtonChoice {
    QMessageBox::StandardButton button;
    Answer answer;
    const char* text;
};

// The order matters: ask makes the first entry the default button, so NoOk and NoYes default to
// No.
QList<ButtonChoice> choicesOf(Buttons buttons)
{
    const ButtonChoice ok{QMessageBox::Ok, Answer::Ok, QT_TRANSLATE_NOOP("App", "OK")};
    const ButtonChoice cancel{QMessageBox::Cancel, Answer::Cancel, QT_TRANSLATE_NOOP("App", "Abbrechen")};
    const ButtonChoice yes{QMessageBox::Yes, Answer::Yes, QT_TRANSLATE_NOOP("App", "Ja")};
    const ButtonChoice no{QMessageBox::No, Answer::No, QT_TRANSLATE_NOOP("App", "Nein")};
    switch (buttons) {
    case Buttons::Ok: return {ok};
    case Buttons::OkCancel: return {ok, cancel};
    case Buttons::YesNo: return {yes, no};
    case Buttons::NoOk: return {no, ok};
    case Buttons::NoYes: return {no, yes};
    case Buttons::OkCancelForAll:
        return {ok, cancel, {QMessageBox::YesToAll, Answer::OkToAll, QT_TRANSLATE_NOOP("App", "alle ersetzen")},
                {QMessageBox::NoToAll, Answer::CancelToAll, QT_TRANSLATE_NOOP("App", "keine ersetzen")}};
    }
    // Reached only for a value outside the listed enumerators.
    return {ok};
}

// What the person picked, as a Windows text.
std::optional<QString> pickedPath(const QString& hostPath)
{
    if (hostPath.isEmpty())
        return {};
    return platform::toWindowsPath(hostPath);
}

// Yields an empty string when the folder is missing on the host, so the dialog keeps its own
// starting folder.
QString hostDirectoryOf(const QString& windowsDirectory)
{
    if (windowsDirectory.isEmpty())
        return {};
    const QString host = platform::toHostPath(windowsDirectory);
    return QDir(host).exists() ? host : QString();
}

}  // namespace

// Turns a filter of label|pattern pairs into Qt name filters. For example, "Sicherung
// (*.nxz)|*.nxz;*.nx0|Alle (*.*)|*.*" gives "Sicherung (*.nxz *.nx0)" and "Alle (*)". A label
// ending in ")" loses its own parenthesised part, so the pattern is not shown twice. A trailing
// label without a pattern is skipped by the i + 1 test.
QStringList qtNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        pattern.replace(u';', u' ');
        // "*.*" means every file there, also those without a dot here.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        const QString& label = parts.at(i);
        filters << (label.endsWith(u')') ? label.left(label.lastIndexOf(u'(')).trimmed() : label) + " (" + pattern +
                           ")";
    }
    return filters;
}

QtUserInterface::QtUserInterface() { setUserInterface(this); }

QtUserInterface::~QtUserInterface() { setUserInterface(nullptr); }

void QtUserInterface::showMessage(const QString& text, const QString& caption)
{
    ask(text, caption, Buttons::Ok);
}

Answer QtUserInterface::ask(const QString& text, const QString& caption, Buttons buttons)
{
    ArrowWhileAsking arrow(pointer_);
    QMessageBox box(buttons == Buttons::Ok ? QMessageBox::NoIcon : QMessageBox::Question, captionOr(caption), text,
                    QMessageBox::NoButton, dialogParent());
    const QList<ButtonChoice> choices = choicesOf(buttons);
    for (const ButtonChoice& c : choices)
        box.addButton(c.button)->setText(QCoreApplication::translate("App", c.text));
    // Esc goes to the only button, or else to Cancel or No; a set with both would keep the last
    // one set by the loop.
    box.setDefaultButton(choices.first().button);
    for (const ButtonChoice& c : choices)
        if (choices.size() == 1 || c.answer == Answer::Cancel || c.answer == Answer::No)
            box.setEscapeButton(c.button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonChoice& c : choices)
        if (c.button == clicked)
            return c.answer;
    // A click that matches no choice counts as No for the sets answersYesOrNo accepts, and as
    // Cancel otherwise.
    return answersYesOrNo(buttons) ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtUserInterface::chooseSaveFile(const FileDialogRequest& request)
{
    return chooseFile(request, true);
}

std::optional<QString> QtUserInterface::chooseOpenFile(const FileDialogRequest& request)
{
    return chooseFile(request, false);
}

std::optional<QString> QtUserInterface::chooseFile(const FileDialogRequest& request, bool save)
{
    ArrowWhileAsking arrow(pointer_);
    QFileDialog dialog(dialogParent(), request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving always takes a name that may not exist yet; opening insists on an existing file only
    // when request.mustExist is set.
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(qtNameFilters(request.filter));
    const QString directory = hostDirectoryOf(request.initialDirectory);
    if (!directory.isEmpty())
        dialog.setDirectory(directory);
    // Only the name part of fileName is preselected; the folder comes from initialDirectory alone.
    if (!request.fileName.isEmpty())
        dialog.selectFile(platform::namePart(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return pickedPath(dialog.selectedFiles().first());
}

std::optional<QString> QtUserInterface::chooseFolder(const QString& text, const QString& start)
{
    ArrowWhileAsking arrow(pointer_);
    return pickedPath(QFileDialog::getExistingDirectory(dialogParent(), text, hostDirectoryOf(start)));
}

// The early return keeps a repeated call with the same value from pushing or popping the
// override-cursor stack again.
void QtUserInterface::setPointer(Pointer pointer)
{
    if (pointer == pointer_)
        return;
    pointer_ = pointer;
    if (pointer == Pointer::Busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtUserInterface::beep() { QApplication::beep(); }

void QtUserInterface::openWithDesktop(const QString& hostPath)
{
    // xdg-open is the fallback when Qt's desktop services cannot open the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(hostPath)))
        QProcess::startDetached(QStringLiteral("xdg-open"), {hostPath});
}

}  // namespace quorbin::app
