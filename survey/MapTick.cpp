/*
 * Turns receiver and grid-setting values into what the map tick shows: fix and status texts, grid
 * positions, the vessel symbol's lines and circles, and track segments. The grid texts are
 * converted once into a TGridCache by BuildGridCache (datum, flattening and symbol shape).
 * ReadProjectionTexts then adds the Transverse Mercator or both Lambert projections to that cache
 * on first use of a kind. ProjectToGrid reads the cache and turns each projection failure into a
 * readable error. Every failed conversion is reported through TSettingNumbers under its label, and
 * ForgetGridTextReports clears all of those labels so the next read reports afresh.
 */
#include "survey/MapTick.h"

#include "geodesy/Rounding.h"
#include "geodesy/TransverseMercator.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "positioning/LambertConformalConic.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varnel {

namespace {

constexpr double kHalfPi = kPiDouble / 2;

double Radians(double degrees) {
    return degrees * kPiDouble / 180.0;
}

// Shows the bits as four upper-case hex digits; for example 10 gives "Lambert parameters rejected:
// bits 0x000A".
QString LambertRejected(unsigned bits) {
    return QStringLiteral("Lambert parameters rejected: bits 0x") +
           QStringLiteral("%1").arg(bits, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Names the fix qualities 0, 1, 2, 4 and 5; any other value is shown as a number, for example 3 as
// "Fix:3".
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

QString StatusText(int quality, const QString& speedLabel, int satellites,
                   std::optional<double> rtkAntennaHeight, const QString& tideLabel) {
    long double speed = 0;
    // A speed label that does not parse counts as 0 knots.
    if (!TryStrToFloat(speedLabel.toStdString(), speed)) speed = 0;
    return StatusText(quality, static_cast<double>(speed), satellites, rtkAntennaHeight, tideLabel);
}

QString StatusText(int quality, double speedKnots, int satellites, std::optional<double> rtkAntennaHeight,
                   const QString& tide, const QString& missing) {
    // A NaN or infinite speed is shown as 0 rather than as text that is not a number.
    if (!std::isfinite(speedKnots)) speedKnots = 0;
    const QString fix =
        missing.isEmpty() ? FixText(quality) : FixText(quality) + QStringLiteral(" | ") + missing;
    // For example, quality 4, 3.2 kn, 12 satellites, no antenna height and tide "0.10" give "RTK
    // Fix | Spd: 3.2 kn | SV: 12 | Ant: - m | Tide: 0.10 m".
    return QStringLiteral("%1 | Spd: %2 kn | SV: %3 | Ant: %4 m | Tide: %5 m")
        .arg(fix, FixedQText(speedKnots, 1, 15), QString::number(satellites),
             rtkAntennaHeight ? FixedQText(*rtkAntennaHeight, 2, 15) : QStringLiteral("-"), tide);
}

QString OverlayText(const QString& status, bool sensorEnabled, double trueDepthHi) {
    // A NaN depth fails the "> 0" test as well, so it returns the status without a depth.
    if (!sensorEnabled || !(trueDepthHi > 0)) return status;
    std::string depth;
    AppendFixedC(depth, trueDepthHi, 2);
    return status + QStringLiteral(" | Depth: ") + QString::fromStdString(depth) + QStringLiteral(" m");
}

namespace {

// The labels under which the grid texts are read and reported.
const char* const kDatumLabels[] = {"Semi-Major Axis", "Flattening", "Scale (ppm)",
                                    "X Rotation",      "Y Rotation", "Z Rotation",
                                    "X Shift",         "Y Shift",    "Z Shift"};
const char* const kCircleCountLabel = "Circle Amount";
const char* const kShapeLabels[] = {"Circle Interval", "Circle Radius", "Side Arrow", "Bow Arrow"};
const char* const kTmLabels[] = {"Central Meridian", "Reference Latitude", "Scale Factor", "False Easting",
                                 "False Northing"};
const char* const kLambertLabels[] = {
    "Standard Parallel 1",      "Standard Parallel 2",   "Lambert Scale Factor",  "Central Parallel",
    "Lambert Central Meridian", "Lambert False Easting", "Lambert False Northing"};

// The report keys of a failed projection and of a flattening out of range.
const QString kGridPositionKey = QStringLiteral("Grid position");
const QString kFlatteningKey = QStringLiteral("Flattening range");

// Reads `texts` under `labels` in order into `values`; false when any does not convert, and then
// `reason` (when still empty) gets the first failing text's report.
template <size_t N>
bool ReadNumbers(TSettingNumbers& numbers, const char* const (&labels)[N],
                 std::initializer_list<const TSettingText*> settings, double* values, QString* reason) {
    bool all = true;
    size_t i = 0;
    for (const TSettingText* setting : settings) {
        bool ok = false;
        const QString label = QString::fromLatin1(labels[i]);
        values[i] = numbers.Float(label, *setting, 0.0, &ok);
        // Only the first failure's report is kept, and a reason already set by an earlier read is
        // never overwritten.
        if (!ok && reason && reason->isEmpty()) *reason = numbers.Reported(label);
        all = all && ok;
        ++i;
    }
    return all;
}

// The flattening of the "Flattening" edit's value: an inverse flattening above 1 becomes its
// reciprocal, as its general-form text reads back, a flattening between 0 and 1 stays as typed; none
// for any other value. The text goes into the datum text, the number as a double and as an extended
// value into the projections.
struct TFlattening {
    double value;
    long double extended;
    std::string text;
};
// For example, 0.0033 stays as typed, while 298.257223563 becomes about 0.0033528. A value of 0 or
// 1, a negative value or an infinite one gives none.
std::optional<TFlattening> Flattening(double value, const QString& typed) {
    if (value > 0 && value < 1) return TFlattening{value, StrToFloat(typed), typed.trimmed().toStdString()};
    constexpr TRounding general = TRounding::GeneralText();
    double f = 0;
    long double extended = 0;
    // Both the double and the extended reciprocal must pass the general-text rounding; either
    // failing gives no flattening.
    if (value > 1 && std::isfinite(value) && general.Angle(1.0L / value, f) &&
        general.Angle(1.0L / value, extended))
        return TFlattening{f, extended, FloatToStr(1.0L / value)};
    return std::nullopt;
}

// The datum shift from WGS-84 to the local datum of the settings: WGS-84's numbers, then the local
// a, f and seven parameters, each text read once as an extended value and as a double (the numbers a
// datum text joined of these texts reads as). No forward direction where one is no finite double.
std::optional<TDatumShift> DatumShiftOf(const TGridSettings& t, const TFlattening& flattening) {
    // The first nine entries are WGS-84's a and f followed by seven zeros for its scale, rotations
    // and shifts. The local values fill entries 9 to 17.
    long double extended[18] = {6378137.0L, 0.0033528106647474L};
    double doubles[18] = {6378137.0, 0.0033528106647474};
    const std::string texts[9] = {
        t.SemiMajorAxis.Text.trimmed().toStdString(), flattening.text,
        t.Ppm.Text.trimmed().toStdString(),           t.RotX.Text.trimmed().toStdString(),
        t.RotY.Text.trimmed().toStdString(),          t.RotZ.Text.trimmed().toStdString(),
        t.ShiftX.Text.trimmed().toStdString(),        t.ShiftY.Text.trimmed().toStdString(),
        t.ShiftZ.Text.trimmed().toStdString()};
    bool finite = true;
    for (int i = 0; i < 9; ++i) {
        // An unreadable or non-finite extended value drops the whole shift, whereas a failing
        // double only withholds the double set.
        if (!TryStrToFloat(texts[i], extended[9 + i]) || !std::isfinite(extended[9 + i])) return std::nullopt;
        // When any text does not read as a double, a null pointer is passed instead of the
        // doubles.
        finite = TryStrToDouble(texts[i], doubles[9 + i]) && finite;
    }
    return TDatumShift::Of(extended, finite ? doubles : nullptr);
}

} // namespace

TGridSettings GridSettingsOf(const TGridTexts& t) {
    TGridSettings s;
    s.SemiMajorAxis = FloatSetting(t.SemiMajorAxis);
    s.Flattening = FloatSetting(t.Flattening);
    s.Ppm = FloatSetting(t.Ppm);
    s.RotX = FloatSetting(t.RotX);
    s.RotY = FloatSetting(t.RotY);
    s.RotZ = FloatSetting(t.RotZ);
    s.ShiftX = FloatSetting(t.ShiftX);
    s.ShiftY = FloatSetting(t.ShiftY);
    s.ShiftZ = FloatSetting(t.ShiftZ);
    s.CentralMeridian = FloatSetting(t.CentralMeridian);
    s.ReferenceLatitude = FloatSetting(t.ReferenceLatitude);
    s.ScaleFactor = FloatSetting(t.ScaleFactor);
    s.FalseEasting = FloatSetting(t.FalseEasting);
    s.FalseNorthing = FloatSetting(t.FalseNorthing);
    s.LccParallel1 = FloatSetting(t.LccParallel1);
    s.LccParallel2 = FloatSetting(t.LccParallel2);
    s.LccScaleFactor = FloatSetting(t.LccScaleFactor);
    s.LccOriginLatitude = FloatSetting(t.LccOriginLatitude);
    s.LccCentralMeridian = FloatSetting(t.LccCentralMeridian);
    s.LccFalseEasting = FloatSetting(t.LccFalseEasting);
    s.LccFalseNorthing = FloatSetting(t.LccFalseNorthing);
    s.CircleCount = IntSetting(t.CircleCount);
    s.CircleStep = FloatSetting(t.CircleStep);
    s.FirstRadius = FloatSetting(t.FirstRadius);
    s.SideArrow = FloatSetting(t.SideArrow);
    s.BowArrow = FloatSetting(t.BowArrow);
    return s;
}

std::optional<TGridCache> BuildGridCache(const TGridTexts& texts, TSettingNumbers& numbers, QString* reason) {
    return BuildGridCache(GridSettingsOf(texts), numbers, reason);
}

bool ReadProjectionTexts(TGridCache& cache, const TGridTexts& texts, TProjectionKind kind,
                         TSettingNumbers& numbers, QString* reason) {
    return ReadProjectionTexts(cache, GridSettingsOf(texts), kind, numbers, reason);
}

// Reads the datum, the flattening, the circle count and the symbol shape, reporting every failure.
// Only the first failure becomes the reason. With all read, it fills the ellipsoid numbers and the
// datum shift; the projections come later from ReadProjectionTexts.
std::optional<TGridCache> BuildGridCache(const TGridSettings& t, TSettingNumbers& numbers, QString* reason) {
    QString firstFailure;
    double datum[9];
    bool all = ReadNumbers(
        numbers, kDatumLabels,
        {&t.SemiMajorAxis, &t.Flattening, &t.Ppm, &t.RotX, &t.RotY, &t.RotZ, &t.ShiftX, &t.ShiftY, &t.ShiftZ},
        datum, &firstFailure);
    // A flattening that converts but is unusable, reported under a key of its own: the label's report
    // is cleared by every conversion that succeeds.
    const bool flatteningConverts = numbers.Reported(QString::fromLatin1(kDatumLabels[1])).isEmpty();
    const auto flattening = Flattening(datum[1], t.Flattening.Text);
    if (flatteningConverts && !flattening) {
        const QString refused = QStringLiteral("Flattening: ") + t.Flattening.Text.trimmed() +
                                QStringLiteral(" is neither a flattening (between 0 and 1) nor an inverse "
                                               "flattening (above 1)");
        numbers.ReportOnce(kFlatteningKey, refused);
        if (firstFailure.isEmpty()) firstFailure = refused;
        all = false;
    }
    TGridCache c;
    c.Grid[0] = datum[0];
    bool countOk = false;
    const QString countLabel = QString::fromLatin1(kCircleCountLabel);
    c.Shape.CircleCount = numbers.Int(countLabel, t.CircleCount, 0, &countOk);
    if (!countOk && firstFailure.isEmpty()) firstFailure = numbers.Reported(countLabel);
    double shape[4];
    // ReadNumbers runs before the other terms are checked, so the shape texts are read and
    // reported even when the datum has already failed.
    all = ReadNumbers(numbers, kShapeLabels, {&t.CircleStep, &t.FirstRadius, &t.SideArrow, &t.BowArrow},
                      shape, &firstFailure) &&
          countOk && all;
    c.Shape.CircleStep = shape[0];
    c.Shape.FirstRadius = shape[1];
    c.Shape.SideArrow = shape[2];
    c.Shape.BowArrow = shape[3];
    // Returning here also covers a failed flattening, so the flattening is always present below.
    if (!all) {
        if (reason) *reason = firstFailure;
        return std::nullopt;
    }
    c.Grid[1] = flattening->value;
    // The local a is read again from its text as an extended value, while Grid keeps the double.
    c.LocalEllipsoid[0] = StrToFloat(t.SemiMajorAxis.Text);
    c.LocalEllipsoid[1] = flattening->extended;
    // The projection holder is built from the shift even when DatumShiftOf gave none; in that case
    // projecting reports a datum-shift failure.
    c.Projection.emplace(DatumShiftOf(t, *flattening));
    return c;
}

bool ReadProjectionTexts(TGridCache& c, const TGridSettings& t, TProjectionKind kind,
                         TSettingNumbers& numbers, QString* reason) {
    // Returns true when the kind is already built, and false when there is no projection holder to
    // add it to.
    if (c.Has(kind) || !c.Projection) return c.Has(kind);
    if (kind == TProjectionKind::TransverseMercator) {
        double v[5];
        if (!ReadNumbers(
                numbers, kTmLabels,
                {&t.CentralMeridian, &t.ReferenceLatitude, &t.ScaleFactor, &t.FalseEasting, &t.FalseNorthing},
                v, reason))
            return false;
        // The five Transverse Mercator numbers go into Grid[2] to Grid[6], after a and f.
        std::copy(v, v + 5, c.Grid + 2);
        // The series takes its numbers as extended values, the convergence a and f as the settings read
        // them (an inverse flattening's reciprocal read back as a double).
        c.Projection->Set(
            kind, std::make_shared<TTmProjection>(
                      TTmNumbers{c.LocalEllipsoid[0], c.LocalEllipsoid[1], StrToFloat(t.CentralMeridian.Text),
                                 StrToFloat(t.ReferenceLatitude.Text), StrToFloat(t.ScaleFactor.Text),
                                 StrToFloat(t.FalseEasting.Text), StrToFloat(t.FalseNorthing.Text)},
                      c.Grid[0], c.Grid[1]));
        return true;
    }
    // Both Lambert forms: parallel 1, parallel 2, scale factor, origin latitude, central meridian,
    // false easting and northing.
    double v[7];
    if (!ReadNumbers(numbers, kLambertLabels,
                     {&t.LccParallel1, &t.LccParallel2, &t.LccScaleFactor, &t.LccOriginLatitude,
                      &t.LccCentralMeridian, &t.LccFalseEasting, &t.LccFalseNorthing},
                     v, reason))
        return false;
    // The Lambert projections take a and f as doubles, unlike the Transverse Mercator series.
    const double a = c.Grid[0], f = c.Grid[1];
    // One read builds both Lambert kinds, so either kind marks the other as present too. Only the
    // two-parallel form takes the parallels, and only the one-parallel form takes the scale
    // factor.
    c.Projection->Set(TProjectionKind::LambertOneParallel,
                      std::make_shared<TLcc1Projection>(a, f, v[3], v[4], v[5], v[6], v[2]));
    c.Projection->Set(TProjectionKind::LambertTwoParallels,
                      std::make_shared<TLcc2Projection>(a, f, v[3], v[4], v[0], v[1], v[5], v[6]));
    return true;
}

void ReportNoGridPosition(TSettingNumbers& numbers, const QString& reason) {
    numbers.ReportOnce(kGridPositionKey, reason);
}

void ForgetGridTextReports(TSettingNumbers& numbers) {
    const auto forget = [&](const auto& labels) {
        for (const char* label : labels)
            numbers.Clear(QString::fromLatin1(label));
    };
    forget(kDatumLabels);
    numbers.Clear(QString::fromLatin1(kCircleCountLabel));
    forget(kShapeLabels);
    forget(kTmLabels);
    forget(kLambertLabels);
    // The flattening and grid-position keys are cleared along with the labels, so those reports
    // can be made again.
    numbers.Clear(kFlatteningKey);
    numbers.Clear(kGridPositionKey);
}

TGridPosition ProjectToGrid(const TGridCache& c, TProjectionKind kind, double latitude, double longitude,
                            double altitude) {
    TGridPosition out;
    // A position that HasPosition rejects returns the default result, with no error text.
    if (!HasPosition(latitude, longitude)) return out;
    // A cache without a projection holder is treated like a projection that is not yet read.
    const TSondaraGridPoint p = c.Projection ? c.Projection->Project(kind, latitude, longitude, altitude)
                                             : TSondaraGridPoint{TSondaraGridPoint::TFailure::NotSet};
    switch (p.Failure) {
    case TSondaraGridPoint::TFailure::None:
        break;
    case TSondaraGridPoint::TFailure::NotSet:
        out.Error = QStringLiteral("The %1 parameters are not read").arg(QLatin1String(ProjectionName(kind)));
        return out;
    case TSondaraGridPoint::TFailure::DatumShift:
        out.Error = QStringLiteral("The datum shift gives no position on the local ellipsoid");
        return out;
    case TSondaraGridPoint::TFailure::TmNumber:
        out.Error = QStringLiteral("The Transverse Mercator projection gives no number for the position");
        return out;
    case TSondaraGridPoint::TFailure::TmOutside:
        out.Error = QStringLiteral("The Transverse Mercator projection cannot project the position: it lies "
                                   "about 10° or more from the central meridian");
        return out;
    case TSondaraGridPoint::TFailure::LambertRejected:
        out.Error = LambertRejected(p.LambertErrors);
        return out;
    }
    out.Easting = p.Easting;
    out.Northing = p.Northing;
    out.Convergence = p.Convergence;
    out.Ok = true;
    return out;
}

// Draws three spokes from the centre, to the bow point and to the two side points, and two lines
// from the bow to the sides. For example, at heading 90° the bow lies at E + BowArrow, and the
// side points at N − SideArrow and N + SideArrow. Circle count 3, first radius 10 and step 5 give
// radii 10, 15 and 20; a count of 0 or less gives none.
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

// Quality 4 goes to the fix layer, 2, 3 and 5 to the float layer, and everything else to the
// no-fix layer drawn in the grid colour.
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

// The first call only records the point. After that a segment from the new point back to the
// previous one comes every interval calls. With interval 3, steps come on calls 4, 7, 10, …; with
// an interval of 1 or less, every call after the first gives a step.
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
