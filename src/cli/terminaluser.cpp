#include "cli/terminaluser.h"

#include "cli/signalstop.h"
#include "cli/terminalprogress.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace quorbin::cli {

void TerminalUser::showMessage(const QString& text, const QString& caption)
{
    TerminalProgress::clearActiveLine();
    QTextStream err(stderr);
    if (!caption.isEmpty())
        err << caption << ": ";
    err << text << Qt::endl;
}

namespace {

// What a typed answer means: agreed, declined, or nothing that can be taken. Both languages'
// answers count in either, so a script's answers hold whatever the locale.
std::optional<Answer> answerOf(const QString& typed, bool forAll)
{
    static const QStringList agreeing{"j", "ja", "y", "yes", "o", "ok"};
    static const QStringList declining{"n", "nein", "no", "a", "abbrechen", "c", "cancel"};
    static const QStringList agreeingToAll{"alle", "all"};
    static const QStringList decliningToAll{"keine", "none"};
    const QString answer = typed.trimmed().toLower();
    if (agreeing.contains(answer))
        return Answer::Ok;
    if (declining.contains(answer))
        return Answer::Cancel;
    if (forAll && agreeingToAll.contains(answer))
        return Answer::OkToAll;
    if (forAll && decliningToAll.contains(answer))
        return Answer::CancelToAll;
    return {};
}

QString choicesText(Buttons buttons)
{
    if (answersYesOrNo(buttons))
        return QCoreApplication::translate("Cli", "[j/n]");
    if (buttons == Buttons::OkCancelForAll)
        return QCoreApplication::translate("Cli", "[o=OK/a=Abbrechen/alle/keine]");
    return QCoreApplication::translate("Cli", "[o=OK/a=Abbrechen]");
}

}  // namespace

Answer TerminalUser::ask(const QString& text, const QString& caption, Buttons buttons)
{
    TerminalProgress::clearActiveLine();
    QTextStream err(stderr);
    std::optional<Answer> answer;
    // Anything else is asked again; the end of the input declines.
    while (!answer) {
        err << caption << ": " << text << ' ' << choicesText(buttons) << ' ' << Qt::flush;
        std::string line;
        const WaitingOnTerminal waiting;
        if (!std::getline(std::cin, line))
            answer = Answer::Cancel;
        else
            answer = answerOf(QString::fromStdString(line), buttons == Buttons::OkCancelForAll);
    }
    if (answersYesOrNo(buttons))
        return *answer == Answer::Ok ? Answer::Yes : Answer::No;
    return *answer;
}

void TerminalUser::beep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

void TerminalUser::openWithDesktop(const QString& hostPath)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {hostPath});
}

}  // namespace quorbin::cli
