// Open and save dialogs as the class library has them, over the platform's dialog seam
// (platform/Dialogs.h): filters in the library's form ("Text files [*.txt]|*.txt|All files [*.*]|*.*"),
// the chosen filter's index, and the default extension given to a name typed without one.
#pragma once

#include "platform/FileNames.h"

#include <QString>

class QWidget;

namespace varnel {

class TDialogSeam;

// A file dialog object of a window: title, filter, default extension, and the file name and 1-based
// filter index of the last choice. Title and filter stay set between runs, and other commands read
// the last file (Meridane names the KMZ export and the merged log after it).
struct TFileDialog {
    QString Title;
    QString Filter;
    QString DefaultExt; // added to a chosen name without extension; empty: none
    QString FileName;   // the last file chosen, or the folder to start in; the dialog starts there
    int FilterIndex = 1;

    // Shows an open (save = false) or save dialog through `dialogs`. True when a file was chosen:
    // FileName (with the default extension where the name had none) and FilterIndex then hold the
    // choice; a cancel changes nothing.
    bool Execute(QWidget* parent, bool save, TDialogSeam& dialogs);
};

// The 1-based index, in `vclFilter`, of the Qt filter text `selected` that a dialog returned; 1
// when it is none of them (the dialog's default is its first filter).
int FilterIndexFromQt(const QString& vclFilter, const QString& selected);

// The Qt filter text of the 1-based index (the first for an index outside the list).
QString QtFilterAt(const QString& vclFilter, int index);

} // namespace varnel
