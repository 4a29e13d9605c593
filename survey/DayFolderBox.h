// The day folders made where a window waits for them: a folder that cannot be made shows its box.
#pragma once

#include <QDate>
#include <QString>

namespace varnel {

class TDialogSeam;

// MakeDayFolders for a date (the clock's); a folder still missing afterwards is reported in an error
// box captioned with the program's name, and ends the work: returns false then.
bool CreateDayFolders(const QDate& date, const QString& root, TDialogSeam& dialogs);

} // namespace varnel
