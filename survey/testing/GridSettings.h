// Geodetic, Lambert and vessel-shape settings that convert, for the tests and the benchmarks: WGS-84
// with no shift, TM zone at 27° E (k 0.9996, false easting 500 km), Lambert with parallels 36° and
// 42°, a vessel symbol of two circles.
#pragma once

#include "survey/DeviceSettingsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/VesselShapeWindow.h"

#include <QLineEdit>

namespace varnel::testing {

inline void SetGridSettings(TSondaraWindows& w) {
    TDeviceSettingsWindow& g = *w.FGPS;
    g.edSMA->setText("6378137");
    g.edIF->setText("0.0033528106647474");
    for (QLineEdit* e : {g.edPPM, g.edRX, g.edRY, g.edRZ, g.edSX, g.edSY, g.edSZ, g.edRL, g.edFN})
        e->setText("0");
    g.edCM->setText("27");
    g.edSF->setText("0.9996");
    g.edFE->setText("500000");
    g.eLCCSP1->setText("36");
    g.eLCCSP2->setText("42");
    g.eLCCSF->setText("0.9999");
    g.eLCCCP->setText("39");
    g.eLCCM->setText("35");
    g.eLCCFE->setText("1000000");
    g.eLCCFN->setText("500000");
    w.FShape->edAmount->setText("2");
    w.FShape->edInterval->setText("10");
    w.FShape->edRadious->setText("10");
    w.FShape->edLArrow->setText("10");
    w.FShape->edBArrow->setText("100");
}

} // namespace varnel::testing
