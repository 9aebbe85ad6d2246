/*
 * Builds the two radio groups of a tree-restore dialog and checks what a restore walk needs before
 * it starts: a source that is a store path, a usable new start directory when one is chosen, and a
 * readable version limit. TreeTargetRefusal returns the user's message or an empty string.
 * TakesLimitDate reports an unreadable date through the date field's own refusal text and hands
 * the field back to the user. VersionLimitOf combines the date and the time text into a day count
 * and throws IoError when either cannot be read.
 */
#include "app/treechoice.h"

#include "app/datefield.h"
#include "app/radiogroup.h"
#include "engine/dirrestore.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/userinterface.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>

namespace quorbin::app {

RadioGroup* NewArtGroup(QWidget* parent)
{
    auto* group = new RadioGroup(QCoreApplication::translate("App", "Art der Wiederherstellung"),
                                 {QCoreApplication::translate("App", "auf Ursprungspfad zurückkopieren"),
                                  QCoreApplication::translate("App", "auf neues Verzeichnis zurückkopieren")},
                                 parent);
    group->setObjectName("Art");
    // Index 0 is the first item, restoring to the original paths.
    group->setItemIndex(0);
    return group;
}

RadioGroup* NewVersionGroup(QWidget* parent)
{
    auto* group = new RadioGroup(QCoreApplication::translate("App", "Version"),
                                 {QCoreApplication::translate("App", "Ursprungsversion zurückladen "),
                                  QCoreApplication::translate("App", "Version bis einschl. Datum"),
                                  QCoreApplication::translate("App", "neueste Version zurückladen")},
                                 parent);
    group->setObjectName("Version");
    // The item index stands for a version rule, so kNewestVersion picks the "newest" item by its
    // position in the list above.
    group->setItemIndex(kNewestVersion);
    return group;
}

QString TreeTargetRefusal(bool newPlace, const QString& newStartDirectory, const QString& startDirectory)
{
    // A store path is recognised only by a '$' in it, the drive or server level. This is checked
    // before anything else, so a path without one gets this message alone.
    if (!startDirectory.contains(u'$'))
        return QCoreApplication::translate("App", "Kein Backup-Pfad. Bitte neu wählen!");
    // Neither fail nor fall back to the original paths when the new place is missing.
    if (newPlace && newStartDirectory.trimmed().isEmpty())
        return QCoreApplication::translate("App", "Bitte zuerst das neue Startverzeichnis wählen!");
    // For a restore to the original paths an empty string goes in place of the new start
    // directory, so only the original targets are judged.
    switch (RefusedTargets(newPlace ? newStartDirectory : QString(), startDirectory)) {
    case TargetRefusal::InsideStore:
        return QCoreApplication::translate(
            "App", "Das neue Startverzeichnis liegt in der Datensicherung selbst. Bitte neu wählen!");
    case TargetRefusal::WholeHost:
        return QCoreApplication::translate(
            "App",
            "Die Dateien gehören auf Laufwerk Z:, das hier das ganze System ist. Bitte "
            "ein neues Startverzeichnis wählen oder das Laufwerk zuordnen (QUORBIN_DRIVES)!");
    case TargetRefusal::NotAbsolute:
        return QCoreApplication::translate("App", "Das neue Startverzeichnis ist kein vollständiger Pfad: %1")
            .arg(newStartDirectory);
    case TargetRefusal::None:
        break;
    }
    // TargetRefusal::None ends here: the empty string means the walk may start.
    return {};
}

bool TakesLimitDate(DateField* dateField)
{
    if (dateField->checkReadable())
        return true;
    // The message text comes from the field itself, so it can name the text and the forms it
    // accepts.
    ui().showMessage(dateField->refusal(), QString());
    dateField->setFocus(Qt::OtherFocusReason);
    // The field gets the focus and all its text is selected, so the next keystrokes replace the
    // unreadable date.
    dateField->selectAll();
    return false;
}

double VersionLimitOf(const DateField* dateField, const QLineEdit* timeField)
{
    // Static, so the pattern is compiled once. It takes one or two hour digits and exactly two
    // minute digits, with spaces around them: " 9:05 " gives 9 and 5. "25:00" matches too, but
    // QTime(25, 0) is invalid and ends in IoError.
    static const QRegularExpression hoursAndMinutes(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = hoursAndMinutes.match(timeField->text());
    // No match leaves a null QTime, which fails isValid below just as an out-of-range time does.
    const QTime time = match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt()) : QTime();
    const std::optional<QDate> date = dateField->date();
    if (!date || !time.isValid())
        throw IoError(QCoreApplication::translate("App", "'%1 %2' ist kein gültiges Datum mit Uhrzeit")
                          .arg(dateField->text(), timeField->text()));
    return platform::toDayCount(QDateTime(*date, time));
}

}  // namespace quorbin::app
