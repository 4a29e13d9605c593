// Meridane's windows: one object that the program's entry creates, holding every window under its
// global name, created in the start-up order. Windows that read each other get this object. A test
// builds a fresh set; two sets can live in one process.
#pragma once

#include <QStringList>
#include <memory>

class TGeoForm;
class Tfd;
class TFormUnits;
class Tfc;
class TformAbout;
class TfSV;
class TfTMParameters;
class TfProgressBar;
namespace varnel {
class TFormEnterData;
class TFormOutput;
} // namespace varnel

class TMeridaneWindows {
  public:
    // Creates the eight windows in order; the about window's creation captions the main window.
    // The settings file is the executable's INI file (ApplicationIniPath).
    TMeridaneWindows();
    // The same with the settings file at `settingsPath` (tests keep theirs in a folder of their own).
    explicit TMeridaneWindows(const QString& settingsPath);
    ~TMeridaneWindows();
    TMeridaneWindows(const TMeridaneWindows&) = delete;
    TMeridaneWindows& operator=(const TMeridaneWindows&) = delete;

    // The settings file the windows read and write, addressed anew at every read and write.
    const QString SettingsPath;

    TGeoForm* GeoForm = nullptr;
    Tfd* fd = nullptr;
    TFormUnits* FormUnits = nullptr;
    Tfc* fc = nullptr;
    TformAbout* formAbout = nullptr;
    TfSV* fSV = nullptr;
    TfTMParameters* fTMParameters = nullptr;
    TfProgressBar* fProgressBar = nullptr;
    // Created when needed and destroyed after use; null otherwise.
    varnel::TFormEnterData* FormEnterData = nullptr;
    varnel::TFormOutput* FormOutput = nullptr;

    // The global names of the windows in the order they were created.
    QStringList CreationOrder() const { return created_; }

  private:
    template <typename W> W* Create(W*& slot, const char* name);

    std::unique_ptr<TGeoForm> main_;
    QStringList created_;
};
