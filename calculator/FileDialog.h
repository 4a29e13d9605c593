// A file dialog of the main window as the class library has it: title, filter in the library's form
// ("Text files [*.txt]|*.txt|All files [*.*]|*.*"), default extension, and the file name and 1-based
// filter index of the last choice. It asks through the platform's dialog seam.
#pragma once

#include <QString>

class QWidget;

struct TFileDialog {
    QString Title;
    QString Filter;
    QString DefaultExt; // added to a chosen name without extension; empty: none
    QString FileName;   // the last file chosen (the dialog starts there)
    int FilterIndex = 1;

    // Shows an open (save = false) or save dialog. True when a file was chosen: FileName and
    // FilterIndex then hold the choice; a cancel changes nothing.
    bool Execute(QWidget* parent, bool save);
};
