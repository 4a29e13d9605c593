/*
 * Runs the program's open dialog through the dialog seam and builds the log dialogs' filter.
 */
#include "calculator/OpenTextFileDialog.h"

#include "platform/Dialogs.h"

#include <QFileInfo>

QString GpsLogFilter() {
    // The '|'-separated caption and pattern pairs are turned into Qt's filter text by
    // QtFileFilter.
    return varnel::QtFileFilter(QStringLiteral(
        "GPS Log File [*.log]|*.log|GPS Text File [*.txt]|*.txt|HydroBox CSV - ODC [*.csv]|*.csv|"
        "GPS All Files [*.*]|*.*"));
}

bool TOpenTextFileDialog::Execute(QWidget* parent) {
    // With no file chosen yet, an empty folder is passed to the dialog.
    const QString folder = FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
    const QString chosen = varnel::Dialogs().OpenFileName(parent, Title, folder, Filter);
    if (chosen.isEmpty()) return false;
    FileName = chosen;
    return true;
}
