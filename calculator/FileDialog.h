// A file dialog object of a window, as the class library has it: title, filter in the library's form
// ("Text files [*.txt]|*.txt|All files [*.*]|*.*"), default extension, and the file name and 1-based
// filter index of the last choice. Title and filter stay set between runs, and other commands read
// the last file (the KMZ export and the merged log are named after it). It asks through the
// platform's dialog seam.
#pragma once

#include <QString>

class QWidget;

struct TFileDialog {
    QString Title;
    QString Filter;
    QString DefaultExt; // added to a chosen name without extension; empty: none
    QString FileName;   // the last file chosen (the dialog starts there); empty until one is chosen
    int FilterIndex = 1;

    // Shows an open (save = false) or save dialog. True when a file was chosen: FileName and
    // FilterIndex then hold the choice; a cancel changes nothing.
    bool Execute(QWidget* parent, bool save);
};

// The filter of the log dialogs ("GPS LOG FILE"): logs, texts, HydroBox CSV files, all files.
QString GpsLogFilter();
