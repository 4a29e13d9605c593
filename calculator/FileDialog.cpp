/*
 * Runs the open or save dialog for a TFileDialog, translating between the library's filter form
 * and Qt's, and gives the log dialogs' filter.
 */
#include "calculator/FileDialog.h"

#include "calculator/FileFilters.h"
#include "platform/Dialogs.h"

QString GpsLogFilter() {
    return QStringLiteral("GPS Log File [*.log]|*.log|GPS Text File [*.txt]|*.txt|HydroBox CSV - ODC "
                          "[*.csv]|*.csv|GPS All Files [*.*]|*.*");
}

bool TFileDialog::Execute(QWidget* parent, bool save) {
    const QString filter = varnel::QtFileFilter(Filter);
    // The preselected Qt filter is the one at the stored 1-based index, so the dialog reopens on
    // the last choice.
    QString selected = varnel::QtFilterAt(Filter, FilterIndex);
    const QString path = save ? varnel::Dialogs().SaveFileName(parent, Title, FileName, filter, &selected)
                              : varnel::Dialogs().OpenFileName(parent, Title, FileName, filter, &selected);
    if (path.isEmpty()) return false;
    FileName = varnel::WithDefaultExtension(path, DefaultExt);
    FilterIndex = varnel::FilterIndexFromQt(Filter, selected);
    return true;
}
