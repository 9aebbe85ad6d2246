#include "cli/terminaluser.h"

#include "cli/arguments.h"
#include "cli/signalstop.h"
#include "cli/terminalprogress.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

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
    // The only question with answers for all is whether to replace a file; a = "Abbrechen"
    // keeps that file and goes on, so the choices say what they do rather than name buttons.
    if (buttons == Buttons::OkCancelForAll)
        return QCoreApplication::translate("Cli", "[o=ersetzen/a=behalten/alle/keine]");
    return QCoreApplication::translate("Cli", "[o=OK/a=Abbrechen]");
}

// Where no answer can come any more: declined, for every later question too where the
// question allows that, so that one note says it instead of a question per file.
Answer answerAtEndOfInput(Buttons buttons, QTextStream& err)
{
    if (buttons == Buttons::OkCancelForAll) {
        err << QCoreApplication::translate("Cli", "keine (Eingabe zu Ende)") << Qt::endl;
        return Answer::CancelToAll;
    }
    err << QCoreApplication::translate("Cli", "nein (Eingabe zu Ende)") << Qt::endl;
    return Answer::Cancel;
}

}  // namespace

Answer TerminalUser::ask(const QString& text, const QString& caption, Buttons buttons)
{
    TerminalProgress::clearActiveLine();
    QTextStream err(stderr);
    // Answers from a file or a pipe are not echoed by a terminal: shown here, each ends its line.
    const bool echo = isatty(STDIN_FILENO) == 0;
    std::optional<Answer> answer;
    // Anything else is asked again.
    while (!answer) {
        err << caption << ": " << text << ' ' << choicesText(buttons) << ' ' << Qt::flush;
        std::string line;
        const WaitingOnTerminal waiting;
        if (!std::getline(std::cin, line)) {
            answer = answerAtEndOfInput(buttons, err);
        } else {
            const QString typed = QString::fromStdString(line);
            if (echo)
                err << terminalSafe(typed) << Qt::endl;
            answer = answerOf(typed, buttons == Buttons::OkCancelForAll);
        }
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
