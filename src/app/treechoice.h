#pragma once
// What a tree restore checks before it starts, for "Zurückladen" and for the FTP mirror's
// "Verzeichnis wiederherstellen…" alike.
#include <QString>

class QLineEdit;
class QWidget;

namespace quorbin::app {

class DateField;
class RadioGroup;

// The radio groups "Art der Wiederherstellung" (original paths, else a new start directory;
// the first chosen) and "Version" (item index = VersionRule; the newest chosen).
RadioGroup* NewArtGroup(QWidget* parent);
RadioGroup* NewVersionGroup(QWidget* parent);

// Why no walk from `startDirectory` may start towards the new start directory (with
// `newPlace`) or the original paths, as the user is told; empty when it may start.
QString TreeTargetRefusal(bool newPlace, const QString& newStartDirectory, const QString& startDirectory);

// Whether the date field's text can be read as a date. If not, the field is marked and takes
// the focus, and the user is told the text and the forms it takes: a restore never runs to a
// date the user did not type.
bool TakesLimitDate(DateField* dateField);

// The version limit as a day count: the date field's date at the time field's "H:mm"; for a
// text that is no date or time, IoError.
double VersionLimitOf(const DateField* dateField, const QLineEdit* timeField);

}  // namespace quorbin::app
