// Geodetic, Lambert and vessel-shape settings that convert, for the tests and the benchmarks: WGS-84
// with no shift, TM zone at 27° E (k 0.9996, false easting 500 km), Lambert with parallels 36° and
// 42°, a vessel symbol of two circles.
#pragma once

#include "survey/DeviceSettingsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/SurveyDay.h"

#include <QLineEdit>
#include <utility>

namespace varnel::testing {

// The test grid's texts (TestGridTexts) typed into the device settings and vessel shape windows.
inline void SetGridSettings(TSondaraWindows& w) {
    // Held in a local for the whole function, so every pointer in the table below points at its
    // strings and stays valid through the loop.
    const TGridTexts t = TestGridTexts();
    // FGPS and FShape are dereferenced unchecked, so both windows must already exist in the set.
    TDeviceSettingsWindow& g = *w.FGPS;
    // Pairs each edit with the grid text it takes: the ellipsoid and datum-shift fields, the
    // transverse Mercator fields, the Lambert conformal conic fields and the five vessel-shape
    // edits. The pairing is written out by hand, so a text added to TGridTexts reaches no edit
    // until a row is added here.
    const std::pair<QLineEdit*, const QString*> edits[] = {{g.edSMA, &t.SemiMajorAxis},
                                                           {g.edIF, &t.Flattening},
                                                           {g.edPPM, &t.Ppm},
                                                           {g.edRX, &t.RotX},
                                                           {g.edRY, &t.RotY},
                                                           {g.edRZ, &t.RotZ},
                                                           {g.edSX, &t.ShiftX},
                                                           {g.edSY, &t.ShiftY},
                                                           {g.edSZ, &t.ShiftZ},
                                                           {g.edCM, &t.CentralMeridian},
                                                           {g.edRL, &t.ReferenceLatitude},
                                                           {g.edSF, &t.ScaleFactor},
                                                           {g.edFE, &t.FalseEasting},
                                                           {g.edFN, &t.FalseNorthing},
                                                           {g.eLCCSP1, &t.LccParallel1},
                                                           {g.eLCCSP2, &t.LccParallel2},
                                                           {g.eLCCSF, &t.LccScaleFactor},
                                                           {g.eLCCCP, &t.LccOriginLatitude},
                                                           {g.eLCCM, &t.LccCentralMeridian},
                                                           {g.eLCCFE, &t.LccFalseEasting},
                                                           {g.eLCCFN, &t.LccFalseNorthing},
                                                           {w.FShape->edAmount, &t.CircleCount},
                                                           {w.FShape->edInterval, &t.CircleStep},
                                                           {w.FShape->edRadious, &t.FirstRadius},
                                                           {w.FShape->edLArrow, &t.SideArrow},
                                                           {w.FShape->edBArrow, &t.BowArrow}};
    // A plain setText lets each edit raise its own change signal. For the vessel-shape edits, this
    // rewrites the session's live shape once per changed text, as TVesselShapeWindow connects
    // them.
    for (const auto& [edit, text] : edits)
        edit->setText(*text);
}

} // namespace varnel::testing
