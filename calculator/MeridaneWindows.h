// Meridane's windows: one object that the program's entry creates, holding every window under its
// global name, created in the start-up order. Windows that read each other get this object, and
// through it the environment (settings file, folders, clock and dialogs) and the output precisions of
// its units window. A test builds a fresh set, and two sets can live in one process, each with its own
// precisions, clock and dialogs; what is left process-wide is the Qt application with its style and
// the program's default dialog seam, which an environment without dialogs falls back to.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace varnel {

class TClipboardWindow;
class TDatumWindow;
class TDialogSeam;
class TMeridaneAboutWindow;
class TMeridaneMainWindow;
class TNewDatumWindow;
class TProgressWindow;
class TSoundVelocityWindow;
class TTmParametersWindow;
class TUnitsWindow;
class TReportWindow;

// What the windows take from outside; empty members take the program's defaults.
struct TMeridaneEnvironment {
    QString iniFile;                // the settings file: the executable's path + ".INI"
    QString programFolder;          // the folder of the help documents: the executable's folder
    QString workFolder;             // the datum dialogs start in its "Datum"; an unnamed merged log goes
                                    // here: the current folder
    std::function<QDateTime()> now; // the merged log's "Processed on": the system clock
    TDialogSeam* dialogs = nullptr; // boxes, file dialogs, documents: the program's seam, Dialogs()
};

class TMeridaneWindows {
  public:
    // Creates the eight windows in order; the about window's creation captions the main window.
    explicit TMeridaneWindows(TMeridaneEnvironment environment = {});
    ~TMeridaneWindows();
    TMeridaneWindows(const TMeridaneWindows&) = delete;
    TMeridaneWindows& operator=(const TMeridaneWindows&) = delete;

    // The environment with its defaults filled in. The settings file is addressed anew at every
    // read and write.
    const TMeridaneEnvironment Environment;
    QDateTime Now() const { return Environment.now(); }
    TDialogSeam& Dialogs() const { return *Environment.dialogs; }
    // The output precisions of this set's texts: the units window's edits (the defaults before it
    // exists).
    const OutputPrecisions& Precisions() const;

    TMeridaneMainWindow* GeoForm = nullptr;
    TDatumWindow* fd = nullptr;
    TUnitsWindow* FormUnits = nullptr;
    TClipboardWindow* fc = nullptr;
    TMeridaneAboutWindow* formAbout = nullptr;
    TSoundVelocityWindow* fSV = nullptr;
    TTmParametersWindow* fTMParameters = nullptr;
    TProgressWindow* fProgressBar = nullptr;
    // Created when needed and destroyed after use; null otherwise.
    TNewDatumWindow* FormEnterData = nullptr;
    TReportWindow* FormOutput = nullptr;

    // The global names of the windows in the order they were created.
    QStringList CreationOrder() const { return created_; }

  private:
    template <typename W> W* Create(W*& slot, const char* name);

    std::unique_ptr<TMeridaneMainWindow> main_;
    QStringList created_;
};

} // namespace varnel
