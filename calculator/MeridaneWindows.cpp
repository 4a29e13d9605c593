#include "calculator/MeridaneWindows.h"

#include "calculator/CoordinateClipboard.h"
#include "calculator/DatumDefinition.h"
#include "calculator/FormAbout.h"
#include "calculator/FormUnits.h"
#include "calculator/GeoForm.h"
#include "calculator/ProgressBar.h"
#include "calculator/SoundVelocity.h"
#include "calculator/TMParameters.h"
#include "platform/Application.h"
#include "platform/WindowFit.h"

template <typename W> W* TMeridaneWindows::Create(W*& slot, const char* name) {
    // The small windows are owned by the main window (their parent), so they go with it.
    slot = new W(*this, GeoForm);
    slot->setObjectName(QString::fromLatin1(name));
    created_.append(QString::fromLatin1(name));
    return slot;
}

TMeridaneWindows::TMeridaneWindows() : TMeridaneWindows(varnel::ApplicationIniPath()) {}

TMeridaneWindows::TMeridaneWindows(const QString& settingsPath) : SettingsPath(settingsPath) {
    varnel::FitWindowsWhenShown();
    main_ = std::make_unique<TGeoForm>(*this);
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
