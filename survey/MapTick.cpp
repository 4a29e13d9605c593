#include "survey/MapTick.h"

#include "platform/NumberText.h"
#include "positioning/LambertConformalConic.h"
#include "positioning/SondaraProjections.h"

#include <cmath>

namespace varnel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

QString Fixed(double value, int decimals) {
    return QString::fromStdString(FloatToStrF(value, TFloatFormat::ffFixed, 15, decimals));
}

QString LambertRejected(unsigned bits) {
    return QStringLiteral("Lambert parameters rejected: bits 0x") +
           QStringLiteral("%1").arg(bits, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString FixText(int quality) {
    switch (quality) {
    case 0:
        return QStringLiteral("No Fix");
    case 1:
        return QStringLiteral("GPS");
    case 2:
        return QStringLiteral("DGPS");
    case 4:
        return QStringLiteral("RTK Fix");
    case 5:
        return QStringLiteral("RTK Float");
    default:
        return QStringLiteral("Fix:") + QString::number(quality);
    }
}

QString StatusText(int quality, const QString& speedLabel, int satellites, double rtkAntennaHeight,
                   const QString& tideLabel) {
    long double speed = 0;
    if (!TryStrToFloat(speedLabel.toStdString(), speed) || !std::isfinite(speed)) speed = 0;
    return QStringLiteral("%1 | Spd: %2 kn | SV: %3 | Ant: %4 m | Tide: %5 m")
        .arg(FixText(quality), Fixed(static_cast<double>(speed), 1), QString::number(satellites),
             Fixed(rtkAntennaHeight, 2), tideLabel);
}

QString OverlayText(const QString& status, bool sensorEnabled, double trueDepthHi) {
    if (!sensorEnabled || !(trueDepthHi > 0)) return status;
    std::string depth;
    AppendFixedC(depth, trueDepthHi, 2);
    return status + QStringLiteral(" | Depth: ") + QString::fromStdString(depth) + QStringLiteral(" m");
}

std::optional<TGridCache> BuildGridCache(const TGridTexts& t, TSettingNumbers& numbers) {
    bool all = true;
    auto number = [&](const char* label, const QString& text) {
        bool ok = false;
        const double v = numbers.Float(QString::fromLatin1(label), text, 0.0, &ok);
        all = all && ok;
        return v;
    };
    auto joined = [](std::initializer_list<const QString*> texts) {
        QStringList words;
        for (const QString* s : texts)
            words << s->trimmed();
        return words.join(QLatin1Char(' ')).toStdString();
    };
    TGridCache c;
    c.Grid[0] = number("Semi-Major Axis", t.SemiMajorAxis);
    c.Grid[1] = number("Inverse Flattening", t.Flattening);
    for (auto [label, text] : {std::pair{"Scale (ppm)", &t.Ppm},
                               {"X Rotation", &t.RotX},
                               {"Y Rotation", &t.RotY},
                               {"Z Rotation", &t.RotZ},
                               {"X Shift", &t.ShiftX},
                               {"Y Shift", &t.ShiftY},
                               {"Z Shift", &t.ShiftZ}})
        number(label, *text);
    c.Grid[2] = number("Central Meridian", t.CentralMeridian);
    c.Grid[3] = number("Reference Latitude", t.ReferenceLatitude);
    c.Grid[4] = number("Scale Factor", t.ScaleFactor);
    c.Grid[5] = number("False Easting", t.FalseEasting);
    c.Grid[6] = number("False Northing", t.FalseNorthing);
    c.Lcc[0] = Radians(number("Standard Parallel 1", t.LccParallel1));
    c.Lcc[1] = Radians(number("Standard Parallel 2", t.LccParallel2));
    c.Lcc[2] = number("Lambert Scale Factor", t.LccScaleFactor);
    c.Lcc[3] = Radians(number("Central Parallel", t.LccOriginLatitude));
    c.Lcc[4] = Radians(number("Lambert Central Meridian", t.LccCentralMeridian));
    c.Lcc[5] = number("Lambert False Easting", t.LccFalseEasting);
    c.Lcc[6] = number("Lambert False Northing", t.LccFalseNorthing);
    bool countOk = false;
    c.Shape.CircleCount = numbers.Int(QStringLiteral("Circle Amount"), t.CircleCount, 0, &countOk);
    all = all && countOk;
    c.Shape.CircleStep = number("Circle Interval", t.CircleStep);
    c.Shape.FirstRadius = number("Circle Radius", t.FirstRadius);
    c.Shape.SideArrow = number("Side Arrow", t.SideArrow);
    c.Shape.BowArrow = number("Bow Arrow", t.BowArrow);
    if (!all) return std::nullopt;
    c.DatumText = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 " +
                  joined({&t.SemiMajorAxis, &t.Flattening, &t.Ppm, &t.RotX, &t.RotY, &t.RotZ, &t.ShiftX,
                          &t.ShiftY, &t.ShiftZ});
    c.EllipsoidText = "6378137.0 0.0033528106647474 " + joined({&t.SemiMajorAxis, &t.Flattening});
    c.TmText =
        joined({&t.CentralMeridian, &t.ReferenceLatitude, &t.ScaleFactor, &t.FalseEasting, &t.FalseNorthing});
    return c;
}

TGridPosition ProjectToGrid(const TGridCache& c, bool lambert, bool oneParallel, double latitude,
                            double longitude, double altitude) {
    TGridPosition out;
    if (!HasPosition(latitude, longitude)) return out;
    if (lambert) {
        const std::string point =
            FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude);
        double local[3];
        if (ScanDoubles(sondara::TransformGeodeticDatum("BLH", point, c.DatumText), local, 3, true) < 3)
            return out;
        unsigned errors = 0;
        const double n = oneParallel ? Lcc1SetParameters(c.Grid[0], c.Grid[1], c.Lcc[3], c.Lcc[4], c.Lcc[5],
                                                         c.Lcc[6], c.Lcc[2], &errors)
                                     : Lcc2SetParameters(c.Grid[0], c.Grid[1], c.Lcc[3], c.Lcc[4], c.Lcc[0],
                                                         c.Lcc[1], c.Lcc[5], c.Lcc[6], &errors);
        double e = 0, nn = 0;
        if (errors == 0)
            errors = oneParallel ? Lcc1Forward(Radians(local[0]), Radians(local[1]), e, nn)
                                 : Lcc2Forward(Radians(local[0]), Radians(local[1]), e, nn);
        if (errors != 0 || !std::isfinite(e) || !std::isfinite(nn) || !std::isfinite(n)) {
            out.Error = LambertRejected(errors);
            return out;
        }
        out.Easting = e;
        out.Northing = nn;
        out.Convergence = -n * (local[1] - c.Lcc[4] * 180.0 / kPi);
    } else {
        const long double convergence =
            TMScaleAndConvergence("GrdConv", c.Grid[0], c.Grid[1], latitude, longitude, c.Grid[2], c.Grid[3],
                                  c.Grid[4], c.Grid[5], c.Grid[6]);
        double grid[2];
        const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude);
        if (!std::isfinite(convergence) ||
            ScanDoubles(sondara::GeodeticToTm(point, c.DatumText, c.TmText, c.EllipsoidText), grid, 2, true) <
                2)
            return out;
        out.Easting = grid[0];
        out.Northing = grid[1];
        out.Convergence = static_cast<double>(convergence);
    }
    out.Ok = true;
    return out;
}

TVesselSymbol VesselSymbol(double E, double N, double headingDegrees, const TVesselShape& s) {
    const double h = Radians(headingDegrees);
    const double pE = E + std::sin(h) * s.BowArrow, pN = N + std::cos(h) * s.BowArrow;
    const double rE = E + std::sin(h + kHalfPi) * s.SideArrow, rN = N + std::cos(h + kHalfPi) * s.SideArrow;
    const double qE = E + std::sin(h - kHalfPi) * s.SideArrow, qN = N + std::cos(h - kHalfPi) * s.SideArrow;
    TVesselSymbol out;
    out.Lines = {{E, N, pE, pN}, {E, N, rE, rN}, {E, N, qE, qN}, {pE, pN, rE, rN}, {pE, pN, qE, qN}};
    for (int i = 0; i < s.CircleCount; ++i)
        out.Radii.push_back(s.FirstRadius + i * s.CircleStep);
    return out;
}

TTrackLayer TrackLayerFor(int quality) {
    switch (quality) {
    case 4:
        return {"track_fix", TTrackColor::Fixed};
    case 2:
    case 3:
    case 5:
        return {"track_float", TTrackColor::Float};
    default:
        return {"track_nofix", TTrackColor::Grid};
    }
}

std::optional<TTrackRule::TStep> TTrackRule::Tick(double easting, double northing, int quality,
                                                  int interval) {
    std::optional<TStep> step;
    if (!Started) {
        PrevEasting = easting;
        PrevNorthing = northing;
    } else if (TickCount >= interval) {
        step = TStep{TrackLayerFor(quality), {easting, northing, PrevEasting, PrevNorthing}};
        TickCount = 0;
        PrevEasting = easting;
        PrevNorthing = northing;
    }
    ++TickCount;
    Started = true;
    return step;
}

} // namespace varnel
