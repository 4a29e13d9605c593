// The arithmetic of one map tick without a window: the status text, the grid projection of the
// WGS-84 position with the values cached at the first tick, the vessel symbol and the track rule.
#pragma once

#include "positioning/SondaraGrid.h"
#include "survey/SettingNumbers.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// "No Fix", "GPS", "DGPS", "RTK Fix", "RTK Float", else "Fix:" and the number.
QString FixText(int quality);
// "<fix> | Spd: <speed, 1 decimal> kn | SV: <n> | Ant: <antenna height, 2 decimals> m | Tide: <tide> m";
// the speed label's text counts as 0 when it is not a number, no antenna height shows as "-".
QString StatusText(int quality, const QString& speedLabel, int satellites,
                   std::optional<double> rtkAntennaHeight, const QString& tideLabel);
// The same with the speed in knots (0 when not finite) and the tide's text; `missing` (why there is
// no position, and since when) follows the fix text when not empty.
QString StatusText(int quality, double speedKnots, int satellites, std::optional<double> rtkAntennaHeight,
                   const QString& tide, const QString& missing = {});
// The status text with " | Depth: <2 decimals> m" when the sensor is enabled and the depth above 0.
QString OverlayText(const QString& status, bool sensorEnabled, double trueDepthHi);

// 0,0 is no position (no fix yet, a GGA without fix, an idle port).
inline bool HasPosition(double latitude, double longitude) {
    return latitude != 0.0 || longitude != 0.0;
}

// The device settings' geodetic and Lambert edits and the vessel shape edits, as typed.
struct TGridTexts {
    QString SemiMajorAxis, Flattening, Ppm, RotX, RotY, RotZ, ShiftX, ShiftY, ShiftZ;
    QString CentralMeridian, ReferenceLatitude, ScaleFactor, FalseEasting, FalseNorthing;
    QString LccParallel1, LccParallel2, LccScaleFactor, LccOriginLatitude, LccCentralMeridian,
        LccFalseEasting, LccFalseNorthing;
    QString CircleCount, CircleStep, FirstRadius, SideArrow, BowArrow;
};

// The same fields, each with what its text reads as: the circle count as an integer, the others as
// decimals.
struct TGridSettings {
    TSettingText SemiMajorAxis, Flattening, Ppm, RotX, RotY, RotZ, ShiftX, ShiftY, ShiftZ;
    TSettingText CentralMeridian, ReferenceLatitude, ScaleFactor, FalseEasting, FalseNorthing;
    TSettingText LccParallel1, LccParallel2, LccScaleFactor, LccOriginLatitude, LccCentralMeridian,
        LccFalseEasting, LccFalseNorthing;
    TSettingText CircleCount, CircleStep, FirstRadius, SideArrow, BowArrow;
};
TGridSettings GridSettingsOf(const TGridTexts& texts);

struct TVesselShape {
    int CircleCount = 0;
    double CircleStep = 0, FirstRadius = 0, SideArrow = 0, BowArrow = 0;
};

// The values read once for the program run: the datum and the vessel shape at the first tick, each
// projection's parameters at the first tick that projects with it, and the grid built from them.
struct TGridCache {
    double Grid[7] = {}; // a, f, CM, RL, SF, FE, FN
    // The local a and f as extended values, as the Transverse Mercator series takes them: a as typed,
    // f as typed or the general form of its reciprocal.
    long double LocalEllipsoid[2] = {};
    TVesselShape Shape;
    std::optional<TSondaraGrid> Projection; // the datum shift, and each projection once read
    // Whether the parameters of `kind` are read.
    bool Has(TProjectionKind kind) const { return Projection && Projection->Has(kind); }
};

// Reads the datum and vessel-shape texts through `numbers` (labels are the settings' captions); none
// when any does not convert or the flattening is unusable (each such text reported once, `reason`
// given the first failing text's report). The "Flattening" text is an inverse flattening above 1 (its
// reciprocal goes into the datum text) and a flattening between 0 and 1 (kept as
// typed); any other value is refused. The projection texts are not read here.
std::optional<TGridCache> BuildGridCache(const TGridTexts& texts, TSettingNumbers& numbers,
                                         QString* reason = nullptr);
std::optional<TGridCache> BuildGridCache(const TGridSettings& settings, TSettingNumbers& numbers,
                                         QString* reason = nullptr);
// Reads the texts of one projection (Lambert, both forms, or Transverse Mercator) into the cache
// once; the other projection's texts are not read. Returns whether the cache holds that projection;
// when a text does not convert (reported once, `reason` given the report), the cache is unchanged and
// the next call reads the texts again.
bool ReadProjectionTexts(TGridCache& cache, const TGridTexts& texts, TProjectionKind kind,
                         TSettingNumbers& numbers, QString* reason = nullptr);
bool ReadProjectionTexts(TGridCache& cache, const TGridSettings& settings, TProjectionKind kind,
                         TSettingNumbers& numbers, QString* reason = nullptr);
// Reports why a position has no grid position, once under one key until the reports are forgotten.
void ReportNoGridPosition(TSettingNumbers& numbers, const QString& reason);
// Forgets the reports of the grid texts and of the projection, so that a cause that remains is
// reported again (at each start of real-time mode).
void ForgetGridTextReports(TSettingNumbers& numbers);

struct TGridPosition {
    bool Ok = false;
    double Easting = 0, Northing = 0;
    double Convergence = 0; // degrees, negative east of the central meridian in the north
    QString Error;          // why Ok is false, for a report; empty for no position (0,0)
};

// Projects the WGS-84 position onto the grid of `kind` with the cache's TSondaraGrid. A position of
// 0,0, a step that gives no finite number, a projection whose texts the cache does not hold, or a
// rejected Lambert set or forward call gives Ok false.
TGridPosition ProjectToGrid(const TGridCache& cache, TProjectionKind kind, double latitude, double longitude,
                            double altitude);

struct TSegment {
    double E1, N1, E2, N2;
};

// The vessel symbol at (E, N) with heading in degrees: bow line, two side lines, two bow-to-side lines,
// in that order; circle radii first radius + i × step.
struct TVesselSymbol {
    std::vector<TSegment> Lines;
    std::vector<double> Radii;
};
TVesselSymbol VesselSymbol(double easting, double northing, double headingDegrees, const TVesselShape& shape);

// Which track layer a fix quality draws on, and its colour setting.
enum class TTrackColor { Fixed, Float, Grid };
struct TTrackLayer {
    const char* Name;
    TTrackColor Color;
};
TTrackLayer TrackLayerFor(int quality);

// One segment every `interval` ticks, from the previous segment's end (the first projected position of
// the run before the first) to the vessel. Call once per tick that projected a position.
class TTrackRule {
  public:
    struct TStep {
        TTrackLayer Layer;
        TSegment Segment; // from the vessel to the previous end
    };
    std::optional<TStep> Tick(double easting, double northing, int quality, int interval);

    bool Started = false;
    int TickCount = 0;
    double PrevEasting = 0, PrevNorthing = 0;
};

} // namespace varnel
