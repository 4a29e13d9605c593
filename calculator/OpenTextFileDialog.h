// An open-text-file dialog object of a window: its title and filter stay set, and it remembers the
// file chosen last, which other commands of the window read (the merged log is named after it).
#pragma once

#include <QString>

class QWidget;

struct TOpenTextFileDialog {
    QString Title;
    QString Filter;   // Qt's filter text ("Log (*.log);;All (*)")
    QString FileName; // the file chosen last; empty until one is chosen

    // Runs the program's open dialog (through the dialog seam) in the folder of the last file.
    // Returns false when cancelled; FileName then stays as it was.
    bool Execute(QWidget* parent);
};

// The filter of the log dialogs ("GPS LOG FILE"): logs, texts, HydroBox CSV files, all files.
QString GpsLogFilter();
