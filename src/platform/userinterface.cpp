/*
 * Gives the process one user interface that any thread may call. ui() returns a
 * UserThreadInterface, which passes each call through onTheUserThread to person(): the interface
 * installed by setUserInterface, or a SilentUser while none is. onTheUserThread runs the call at
 * once on the application's thread, or when there is no application yet. From any other thread it
 * queues the call there and waits for it to finish.
 */
#include "platform/userinterface.h"

#include <QCoreApplication>
#include <QThread>

namespace quorbin {
namespace {

// Stands in while nothing is installed: it shows nothing and chooses nothing. It keeps the pointer
// it is given, so that BusyPointer puts the previous one back.
class SilentUser : public UserInterface {
public:
    void showMessage(const QString&, const QString&) override {}
    Answer ask(const QString&, const QString&, Buttons buttons) override
    {
        // YesNo or NoYes gets No; Ok, OkCancel, NoOk and OkCancelForAll get Cancel.
        return answersYesOrNo(buttons) ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    Pointer pointer() const override { return current_; }
    void setPointer(Pointer pointer) override { current_ = pointer; }
    void beep() override {}
    void openWithDesktop(const QString&) override {}

private:
    Pointer current_ = Pointer::Normal;
};

// Not owned here; person() reads it at each call, so a change shows at the next call.
UserInterface* installed = nullptr;

UserInterface& person()
{
    static SilentUser silent;
    return installed ? *installed : silent;
}

// Dialogs and the person's answers belong to the thread of the application's windows; a job on
// a worker thread waits there while the question is put.
bool onUserThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

template <typename Call>
auto onTheUserThread(Call call) -> decltype(call())
{
    // A blocking queued call from the application's own thread would wait for itself, so the call
    // runs directly here.
    if (onUserThread())
        return call();
    if constexpr (std::is_void_v<decltype(call())>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
    } else {
        // The result is built empty first and then assigned inside the queued lambda. The lambda
        // may capture by reference because this thread waits until the call is done.
        decltype(call()) result{};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

class UserThreadInterface : public UserInterface {
public:
    void showMessage(const QString& text, const QString& caption) override
    {
        onTheUserThread([&] { person().showMessage(text, caption); });
    }
    Answer ask(const QString& text, const QString& caption, Buttons buttons) override
    {
        return onTheUserThread([&] { return person().ask(text, caption, buttons); });
    }
    std::optional<QString> chooseSaveFile(const FileDialogRequest& request) override
    {
        return onTheUserThread([&] { return person().chooseSaveFile(request); });
    }
    std::optional<QString> chooseOpenFile(const FileDialogRequest& request) override
    {
        return onTheUserThread([&] { return person().chooseOpenFile(request); });
    }
    std::optional<QString> chooseFolder(const QString& text, const QString& start) override
    {
        return onTheUserThread([&] { return person().chooseFolder(text, start); });
    }
    Pointer pointer() const override
    {
        return onTheUserThread([&] { return person().pointer(); });
    }
    void setPointer(Pointer pointer) override
    {
        onTheUserThread([&] { person().setPointer(pointer); });
    }
    void beep() override
    {
        onTheUserThread([&] { person().beep(); });
    }
    void openWithDesktop(const QString& hostPath) override
    {
        onTheUserThread([&] { person().openWithDesktop(hostPath); });
    }
    // Forwarded rather than inherited, so the installed interface's own answer is the one
    // returned.
    bool tryOpenWithDesktop(const QString& hostPath) override
    {
        return onTheUserThread([&] { return person().tryOpenWithDesktop(hostPath); });
    }
};

}  // namespace

UserInterface& ui()
{
    static UserThreadInterface userThread;
    return userThread;
}

void setUserInterface(UserInterface* userInterface) { installed = userInterface; }

}  // namespace quorbin
