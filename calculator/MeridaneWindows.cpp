/*
 * Builds the window set: the environment's empty members are filled with the program's defaults,
 * then the main window is created, followed by the seven small windows in a fixed order. Each
 * global name is recorded as its window is made. Precisions falls back to the defaults while the
 * units window is null.
 */
#include "calculator/MeridaneWindows.h"

#include "calculator/AboutWindow.h"
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/ProgressWindow.h"
#include "calculator/SoundVelocityWindow.h"
#include "calculator/TmParametersWindow.h"
#include "calculator/UnitsWindow.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WindowFit.h"

#include <QCoreApplication>
#include <QDir>

namespace varnel {

namespace {

// Takes the environment by value and returns it with only the empty members replaced (settings
// path, executable folder, current folder, system clock, program dialog seam); members already set
// are kept as given.
TMeridaneEnvironment WithDefaults(TMeridaneEnvironment e) {
    if (e.iniFile.isEmpty()) e.iniFile = ApplicationIniPath();
    if (e.programFolder.isEmpty()) e.programFolder = QCoreApplication::applicationDirPath();
    if (e.workFolder.isEmpty()) e.workFolder = QDir::currentPath();
    if (!e.now) e.now = [] { return QDateTime::currentDateTime(); };
    if (e.dialogs == nullptr) e.dialogs = &varnel::Dialogs();
    return e;
}

} // namespace

// The slot is assigned before returning, so each window created later in the constructor can
// already reach this one through the set.
template <typename W> W* TMeridaneWindows::Create(W*& slot, const char* name) {
    // The small windows are owned by the main window (their parent), so they go with it.
    slot = new W(*this, GeoForm);
    slot->setObjectName(QString::fromLatin1(name));
    created_.append(QString::fromLatin1(name));
    return slot;
}

TMeridaneWindows::TMeridaneWindows(TMeridaneEnvironment environment)
    : Environment(WithDefaults(std::move(environment))) {
    // The defaults are filled before any window is built, so every window's constructor sees a
    // complete environment.
    FitWindowsWhenShown();
    main_ = std::make_unique<TMeridaneMainWindow>(*this);
    // GeoForm must be set before any Create call, because each small window gets it as its parent.
    GeoForm = main_.get();
    created_.append(QStringLiteral("GeoForm"));
    Create(fd, "fd");
    Create(FormUnits, "FormUnits");
    Create(fc, "fc");
    Create(formAbout, "formAbout");
    Create(fSV, "fSV");
    Create(fTMParameters, "fTMParameters");
    Create(fProgressBar, "fProgressBar");
}

TMeridaneWindows::~TMeridaneWindows() = default;

// The units window itself is returned as the precisions object, so edits made there show up in
// every later text of this set.
const OutputPrecisions& TMeridaneWindows::Precisions() const {
    if (FormUnits) return *FormUnits;
    return DefaultOutputPrecisions();
}

} // namespace varnel
