/*
 * Makes a date's day folders and shows any failure text in an ownerless error box titled with the
 * application's display name.
 */
#include "survey/DayFolderBox.h"

#include "platform/Dialogs.h"
#include "survey/SurveyFiles.h"

#include <QGuiApplication>

namespace varnel {

bool CreateDayFolders(const QDate& date, const QString& root, TDialogSeam& dialogs) {
    const QString failure = MakeDayFolders(date, root);
    // An empty failure text means every folder exists.
    if (failure.isEmpty()) return true;
    dialogs.MessageBox(nullptr, failure, QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace varnel
