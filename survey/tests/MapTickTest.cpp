// One map tick's arithmetic: status texts, the grid projection against PROJ, the vessel symbol and the
// track rule.
#include "survey/MapTick.h"
#include "platform/testing/ReferenceTool.h"
#include "positioning/testing/SondaraTextSteps.h"
#include "survey/testing/SurveyDay.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

using namespace varnel;
using varnel::testing::ReadNumbers;
using varnel::testing::RunTool;

constexpr TProjectionKind kTm = TProjectionKind::TransverseMercator;
constexpr TProjectionKind kLambert1 = TProjectionKind::LambertOneParallel;
constexpr TProjectionKind kLambert2 = TProjectionKind::LambertTwoParallels;

namespace {

TEST(MapTickStatus, FixTextsStatusAndOverlay) {
    const std::pair<int, const char*> fixes[] = {{0, "No Fix"},  {1, "GPS"},       {2, "DGPS"}, {3, "Fix:3"},
                                                 {4, "RTK Fix"}, {5, "RTK Float"}, {6, "Fix:6"}};
    for (auto [q, text] : fixes)
        EXPECT_EQ(FixText(q), text) << q;

    EXPECT_EQ(StatusText(4, "10.04", 12, 592.345, "590.30"),
              "RTK Fix | Spd: 10.0 kn | SV: 12 | Ant: 592.35 m | Tide: 590.30 m");
    EXPECT_EQ(StatusText(1, "---", 0, 0, "-"), "GPS | Spd: 0.0 kn | SV: 0 | Ant: 0.00 m | Tide: - m");

    const QString s = "GPS | Spd: 0.0 kn";
    EXPECT_EQ(OverlayText(s, true, 12.345), s + " | Depth: 12.35 m");
    EXPECT_EQ(OverlayText(s, false, 12.345), s); // sensor disabled: never the depth
    EXPECT_EQ(OverlayText(s, true, 0.0), s);
}

// The shared test grid on International 1924 (f as typed), scale factor 1.
TGridTexts Texts() {
    TGridTexts t = varnel::testing::TestGridTexts();
    t.SemiMajorAxis = "6378388";
    t.Flattening = "0.0033670033670034";
    t.ScaleFactor = "1";
    return t;
}

// A cache holding both projections.
TGridCache Cache(const TGridTexts& texts = Texts()) {
    TSettingNumbers numbers;
    auto cache = BuildGridCache(texts, numbers);
    EXPECT_TRUE(cache.has_value());
    if (!cache) return TGridCache{};
    EXPECT_TRUE(ReadProjectionTexts(*cache, texts, kTm, numbers));
    EXPECT_TRUE(ReadProjectionTexts(*cache, texts, kLambert2, numbers));
    return *cache;
}

// The datum text the text steps take for these settings: WGS-84, then the local a, f (`flattening`, as
// the datum takes it) and seven parameters as typed, joined.
std::string DatumTextOf(const TGridTexts& t, const QString& flattening) {
    return "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 " +
           QStringList{t.SemiMajorAxis.trimmed(), flattening,         t.Ppm.trimmed(),
                       t.RotX.trimmed(),          t.RotY.trimmed(),   t.RotZ.trimmed(),
                       t.ShiftX.trimmed(),        t.ShiftY.trimmed(), t.ShiftZ.trimmed()}
               .join(' ')
               .toStdString();
}

// The text steps' inputs for these settings: the datum, ellipsoid and projection texts as the text
// steps took them (the typed texts joined, f as the datum takes it), the Lambert numbers as the
// settings read them (degrees to radians for the angles).
varnel::testing::TSondaraGridTexts StepsOf(const TGridTexts& texts, const QString& flattening,
                                           const TGridCache& cache) {
    const std::string ellipsoid =
        "6378137.0 0.0033528106647474 " + texts.SemiMajorAxis.toStdString() + " " + flattening.toStdString();
    const std::string projection = (QStringList{texts.CentralMeridian, texts.ReferenceLatitude,
                                                texts.ScaleFactor, texts.FalseEasting, texts.FalseNorthing})
                                       .join(' ')
                                       .toStdString();
    varnel::testing::TSondaraGridTexts steps{DatumTextOf(texts, flattening),
                                             ellipsoid,
                                             projection,
                                             cache.Grid[0],
                                             cache.Grid[1],
                                             cache.Grid[2],
                                             {}};
    const QString lcc[] = {texts.LccParallel1,      texts.LccParallel2,       texts.LccScaleFactor,
                           texts.LccOriginLatitude, texts.LccCentralMeridian, texts.LccFalseEasting,
                           texts.LccFalseNorthing};
    for (int i = 0; i < 7; ++i) {
        const double x = static_cast<double>(StrToFloat(lcc[i]));
        steps.lcc[i] = i == 2 || i >= 5 ? x : x * M_PI / 180.0;
    }
    return steps;
}

std::vector<long double> Cs2cs(const std::string& target, double lat, double lon,
                               const std::string& towgs84 = "+towgs84=0,0,0") {
    const auto out = RunTool("cs2cs",
                             {"-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+to", target,
                              "+a=6378388", "+rf=297", towgs84},
                             std::to_string(lon) + " " + std::to_string(lat) + " 0\n");
    EXPECT_TRUE(out.has_value());
    return ReadNumbers(out.value_or(""), 2);
}

TEST(MapTickProjection, GridPositionsMatchProj) {
    VARNEL_REQUIRE_TOOL("cs2cs");
    const TGridCache cache = Cache();
    EXPECT_EQ(cache.LocalEllipsoid[0], 6378388);
    EXPECT_EQ(cache.LocalEllipsoid[1], 0.0033670033670034L);
    struct Case {
        TProjectionKind kind;
        std::string proj;
        double lat, lon;
    };
    const std::string lcc2 = "+proj=lcc +lat_1=36 +lat_2=42 +lat_0=39 +lon_0=35 +x_0=1000000 +y_0=500000";
    const std::string lcc1 = "+proj=lcc +lat_1=39 +lat_0=39 +lon_0=35 +k_0=0.9999 +x_0=1000000 +y_0=500000";
    const Case cases[] = {
        {kTm, "+proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=500000 +y_0=0", 40.25, 29.5},
        {kTm, "+proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=500000 +y_0=0", 37.1, 24.6},
        {kLambert2, lcc2, 38.2, 33.1},
        {kLambert2, lcc2, 41.7, 37.9},
        {kLambert1, lcc1, 38.2, 33.1},
        {kLambert1, lcc1, 40.9, 36.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proj + " " + std::to_string(c.lat));
        const TGridPosition p = ProjectToGrid(cache, c.kind, c.lat, c.lon, 0.0);
        ASSERT_TRUE(p.Ok) << p.Error.toStdString();
        const auto expected = Cs2cs(c.proj, c.lat, c.lon);
        EXPECT_NEAR(p.Easting, static_cast<double>(expected[0]), 0.005);
        EXPECT_NEAR(p.Northing, static_cast<double>(expected[1]), 0.005);
    }
}

TEST(MapTickProjection, GridPositionsWithADatumShiftAndRotationsMatchProj) {
    VARNEL_REQUIRE_TOOL("cs2cs");
    // The local datum's seven parameters take it to WGS-84 with coordinate-frame rotations (arc-seconds);
    // PROJ's +towgs84 rotates position vectors, so its rotations carry the opposite sign.
    TGridTexts texts = Texts();
    texts.Ppm = "2.5";
    texts.RotX = "0.8";
    texts.RotY = "-1.6";
    texts.RotZ = "2.4";
    texts.ShiftX = "-87";
    texts.ShiftY = "-98";
    texts.ShiftZ = "-121";
    const TGridCache cache = Cache(texts);
    const std::string towgs84 = "+towgs84=-87,-98,-121,-0.8,1.6,-2.4,2.5";
    struct Case {
        TProjectionKind kind;
        std::string proj;
        double lat, lon;
        const char* what;
    };
    const std::string tm = "+proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=500000 +y_0=0";
    const Case cases[] = {
        {kTm, tm, 40.25, 29.5, "TM 2.5 degrees east of the central meridian"},
        {kTm, tm, 37.1, 24.6, "TM 2.4 degrees west"},
        {kLambert2, "+proj=lcc +lat_1=36 +lat_2=42 +lat_0=39 +lon_0=35 +x_0=1000000 +y_0=500000", 41.7, 37.9,
         "Lambert, two parallels"},
        {kLambert1, "+proj=lcc +lat_1=39 +lat_0=39 +lon_0=35 +k_0=0.9999 +x_0=1000000 +y_0=500000", 38.2,
         33.1, "Lambert, one parallel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TGridPosition p = ProjectToGrid(cache, c.kind, c.lat, c.lon, 0.0);
        ASSERT_TRUE(p.Ok) << p.Error.toStdString();
        const auto expected = Cs2cs(c.proj, c.lat, c.lon, towgs84);
        EXPECT_NEAR(p.Easting, static_cast<double>(expected[0]), 0.005); // metres
        EXPECT_NEAR(p.Northing, static_cast<double>(expected[1]), 0.005);
    }
}

TEST(MapTickProjection, ConvergenceFollowsTheGridNorthOfBothProjections) {
    // atan2(ΔE, ΔN) of a step north along the meridian: negative east of the central meridian.
    const TGridCache cache = Cache();
    const std::pair<TProjectionKind, double> cases[] = {
        {kTm, 29.5}, {kTm, 25.0}, {kLambert2, 37.0}, {kLambert2, 33.5}};
    for (auto [kind, lon] : cases) {
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(lon));
            const double lat = 40.0;
            const TGridPosition a = ProjectToGrid(cache, kind, lat, lon, 0);
            const TGridPosition b = ProjectToGrid(cache, kind, lat + 1e-6, lon, 0);
            ASSERT_TRUE(a.Ok && b.Ok);
            const double measured = std::atan2(b.Easting - a.Easting, b.Northing - a.Northing) * 180 / M_PI;
            EXPECT_NEAR(a.Convergence, measured, 1e-4);
        }
    }
    // on the central meridian of the two-parallel Lambert the convergence is 0
    EXPECT_NEAR(ProjectToGrid(cache, kLambert2, 40, 35, 0).Convergence, 0, 1e-6);
}

TEST(MapTickProjection, GridPositionsAreThoseOfTheTextStepsOnTheCachesTexts) {
    // The cache's grid object is built from the numbers its settings read: the text steps on the typed
    // texts joined give the same easting, northing and convergence to the bit, also for texts whose
    // extended value and double differ in their last bits.
    struct Variant {
        const char *a, *f, *ppm, *rx, *ry, *rz, *dx, *dy, *dz;
        const char* inDatum; // f as the datum text takes it
    };
    const Variant variants[] = {
        {"6378388", "0.0033670033670034", "2.5", "0.8", "0", "0", "-87", "0", "-121", "0.0033670033670034"},
        {" 6378388.000000000000000001 ", "297.0000000000001", "+2.5e0", "8E-1", ".1234567890123456789",
         "1e-17", "-87.", " 98 ", "-121.00000000000000000000001", "0.00336700336700337"},
        {"6377397.155", "0.00334277318217481333", "-1.1e-3", "-0.33333333333333333333", "0.7", "-2.4", "582",
         "105", "414", "0.00334277318217481333"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.a + std::string(" ") + v.f + " " + v.ry);
        TGridTexts texts = Texts();
        texts.SemiMajorAxis = v.a;
        texts.Flattening = v.f;
        texts.Ppm = v.ppm;
        texts.RotX = v.rx;
        texts.RotY = v.ry;
        texts.RotZ = v.rz;
        texts.ShiftX = v.dx;
        texts.ShiftY = v.dy;
        texts.ShiftZ = v.dz;
        const TGridCache cache = Cache(texts);
        const varnel::testing::TSondaraGridTexts steps = StepsOf(texts, v.inDatum, cache);
        using varnel::testing::TGridKind;
        const std::pair<TProjectionKind, TGridKind> kinds[] = {
            {kTm, TGridKind::Tm}, {kLambert1, TGridKind::LambertOne}, {kLambert2, TGridKind::LambertTwo}};
        const double positions[][3] = {{41.00205761166667, 28.501131500000002, 41.25},
                                       {-33.8688197, 151.2092955, 58.0},
                                       {37.1, 52.0, 0},
                                       {89.9999999, 12.3, 0}};
        const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
        for (auto [kind, textKind] : kinds)
            for (const auto& p : positions) {
                SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(p[0]));
                const TSondaraGridPoint want =
                    varnel::testing::GridPositionThroughTexts(steps, textKind, p[0], p[1], p[2]);
                const TGridPosition got = ProjectToGrid(cache, kind, p[0], p[1], p[2]);
                ASSERT_EQ(got.Ok, want.Failure == TSondaraGridPoint::TFailure::None)
                    << got.Error.toStdString();
                EXPECT_EQ(bits(got.Easting), bits(want.Easting));
                EXPECT_EQ(bits(got.Northing), bits(want.Northing));
                EXPECT_EQ(bits(got.Convergence), bits(want.Convergence));
            }
    }
}

TEST(MapTickProjection, NoPositionBadCacheAndRejectedLambertProjectNothing) {
    const TGridCache cache = Cache();
    EXPECT_FALSE(ProjectToGrid(cache, kTm, 0, 0, 0).Ok); // 0,0: no fix yet
    EXPECT_FALSE(ProjectToGrid(cache, kLambert1, 0, 0, 0).Ok);

    // a first start without geodetic settings: nothing to cache, each bad text reported once
    QStringList lines;
    TSettingNumbers numbers([&](const QString& l) { lines << l; });
    TGridTexts texts = Texts();
    texts.SemiMajorAxis = "";
    texts.CircleCount = "2.5";
    EXPECT_FALSE(BuildGridCache(texts, numbers));
    EXPECT_FALSE(BuildGridCache(texts, numbers));
    EXPECT_EQ(lines.size(), 2);
    texts.SemiMajorAxis = "6378388";
    texts.CircleCount = "2";
    EXPECT_TRUE(BuildGridCache(texts, numbers));

    // a scale factor out of range: the setter's bits, no position, the start values never used
    texts = Texts();
    texts.LccScaleFactor = "5";
    const TGridPosition p = ProjectToGrid(Cache(texts), kLambert1, 38, 33, 0);
    EXPECT_FALSE(p.Ok);
    EXPECT_EQ(p.Error, "Lambert parameters rejected: bits 0x0040");
    texts = Texts();
    texts.LccParallel1 = "-42"; // opposite parallels
    EXPECT_EQ(ProjectToGrid(Cache(texts), kLambert2, 38, 33, 0).Error,
              "Lambert parameters rejected: bits 0x0400");
}

TEST(MapTickProjection, OnlyTheChosenProjectionsTextsAreReadAndAFailureIsReportedAgainAfterForgetting) {
    // Mended: empty Lambert texts (their first-start state) kept the TM map from projecting.
    QStringList lines;
    TSettingNumbers numbers([&](const QString& l) { lines << l; });
    TGridTexts texts = Texts();
    for (QString* lcc :
         {&texts.LccParallel1, &texts.LccParallel2, &texts.LccScaleFactor, &texts.LccOriginLatitude,
          &texts.LccCentralMeridian, &texts.LccFalseEasting, &texts.LccFalseNorthing})
        lcc->clear();
    std::optional<TGridCache> cache = BuildGridCache(texts, numbers);
    ASSERT_TRUE(cache);
    EXPECT_FALSE(ProjectToGrid(*cache, kTm, 40.25, 29.5, 0).Ok) << "TM texts not read yet";
    ASSERT_TRUE(ReadProjectionTexts(*cache, texts, kTm, numbers));
    EXPECT_TRUE(ProjectToGrid(*cache, kTm, 40.25, 29.5, 0).Ok);
    EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();

    // Lambert chosen later: its empty texts fail, reported once each, and the TM part stays.
    EXPECT_FALSE(ReadProjectionTexts(*cache, texts, kLambert2, numbers));
    EXPECT_FALSE(ReadProjectionTexts(*cache, texts, kLambert2, numbers));
    EXPECT_EQ(lines.size(), 7);
    EXPECT_FALSE(ProjectToGrid(*cache, kLambert2, 40.25, 29.5, 0).Ok);
    EXPECT_TRUE(ProjectToGrid(*cache, kTm, 40.25, 29.5, 0).Ok);
    ForgetGridTextReports(numbers); // a new start reports them again
    EXPECT_FALSE(ReadProjectionTexts(*cache, texts, kLambert2, numbers));
    EXPECT_EQ(lines.size(), 14);

    // Once read, the texts are not read again: their later changes do not reach the map.
    const TGridTexts filled = Texts();
    ASSERT_TRUE(ReadProjectionTexts(*cache, filled, kLambert2, numbers));
    EXPECT_TRUE(ProjectToGrid(*cache, kLambert2, 38.2, 33.1, 0).Ok);
    const TGridPosition before = ProjectToGrid(*cache, kTm, 40.25, 29.5, 0);
    TGridTexts moved = filled;
    moved.CentralMeridian = "30";
    EXPECT_TRUE(ReadProjectionTexts(*cache, moved, kTm, numbers));
    EXPECT_EQ(ProjectToGrid(*cache, kTm, 40.25, 29.5, 0).Easting, before.Easting);
}

TEST(MapTickProjection, TheFlatteningEditTakesAFlatteningOrItsInverse) {
    // Mended: an inverse flattening (the settings key's name) went into the datum text as f, and
    // every position silently had no grid position.
    VARNEL_REQUIRE_TOOL("cs2cs");
    struct Case {
        const char* typed;
        const char* inDatum; // the fourth number of the ellipsoid text
        const char* what;
    };
    const Case cases[] = {
        {"297", "0.00336700336700337", "inverse flattening: its reciprocal"},
        {" 297.0 ", "0.00336700336700337", "blanks and a decimal point"},
        {"0.0033670033670034", "0.0033670033670034", "a flattening, as typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGridTexts texts = Texts();
        texts.Flattening = c.typed;
        const TGridCache cache = Cache(texts);
        EXPECT_EQ(cache.LocalEllipsoid[1], StrToFloat(std::string(c.inDatum))); // as the text step read it
        // The datum takes f as the text that holds it: the text steps on that datum text, to the bit.
        const TSondaraGridPoint viaText = varnel::testing::GridPositionThroughTexts(
            StepsOf(texts, c.inDatum, cache), varnel::testing::TGridKind::Tm, 40.25, 29.5, 0.0);
        EXPECT_EQ(viaText.Easting, ProjectToGrid(cache, kTm, 40.25, 29.5, 0.0).Easting);
        EXPECT_EQ(viaText.Northing, ProjectToGrid(cache, kTm, 40.25, 29.5, 0.0).Northing);
        EXPECT_NEAR(cache.Grid[1], 1 / 297.0, 1e-16);
        const std::string tm = "+proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=500000 +y_0=0";
        const TGridPosition p = ProjectToGrid(cache, kTm, 40.25, 29.5, 0.0);
        ASSERT_TRUE(p.Ok) << p.Error.toStdString();
        const auto expected = Cs2cs(tm, 40.25, 29.5);                    // +a=6378388 +rf=297
        EXPECT_NEAR(p.Easting, static_cast<double>(expected[0]), 0.005); // metres
        EXPECT_NEAR(p.Northing, static_cast<double>(expected[1]), 0.005);
    }

    // Neither: refused with a message that names the field, reported once, no cache.
    for (const char* typed : {"0", "1", "-297", "-0.003", "inf", "1e400"}) {
        SCOPED_TRACE(typed);
        QStringList lines;
        TSettingNumbers numbers([&](const QString& l) { lines << l; });
        TGridTexts texts = Texts();
        texts.Flattening = typed;
        QString reason;
        EXPECT_FALSE(BuildGridCache(texts, numbers, &reason));
        EXPECT_FALSE(BuildGridCache(texts, numbers));
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines[0].startsWith("Flattening: ")) << lines[0].toStdString();
        EXPECT_EQ(reason, lines[0]);
    }
    QStringList lines;
    TSettingNumbers numbers([&](const QString& l) { lines << l; });
    TGridTexts texts = Texts();
    texts.Flattening = "0";
    QString reason;
    EXPECT_FALSE(BuildGridCache(texts, numbers, &reason));
    EXPECT_EQ(reason, "Flattening: 0 is neither a flattening (between 0 and 1) nor an inverse flattening "
                      "(above 1)");
    ForgetGridTextReports(numbers); // reported again at the next start
    EXPECT_FALSE(BuildGridCache(texts, numbers));
    EXPECT_EQ(lines.size(), 2);
}

TEST(MapTickProjection, EveryFailureToProjectSaysWhy) {
    QString reason;
    TSettingNumbers numbers;
    TGridTexts texts = Texts();
    texts.ShiftY = "1,5";
    EXPECT_FALSE(BuildGridCache(texts, numbers, &reason));
    EXPECT_EQ(reason, "Y Shift: '1,5' is not a valid floating point value");
    reason.clear();
    texts = Texts();
    texts.CentralMeridian = "";
    std::optional<TGridCache> cache = BuildGridCache(texts, numbers, &reason);
    ASSERT_TRUE(cache);
    EXPECT_FALSE(ReadProjectionTexts(*cache, texts, kTm, numbers, &reason));
    EXPECT_EQ(reason, "Central Meridian: '' is not a valid floating point value");
    EXPECT_EQ(ProjectToGrid(*cache, kTm, 40, 29, 0).Error, "The Transverse Mercator parameters are not read");

    // 0,0 is no position: no grid position and nothing to report.
    const TGridCache full = Cache();
    EXPECT_TRUE(ProjectToGrid(full, kTm, 0, 0, 0).Error.isEmpty());
    // A semi-major axis that gives no ellipsoid.
    texts = Texts();
    texts.SemiMajorAxis = "0";
    const TGridPosition tm = ProjectToGrid(Cache(texts), kTm, 40, 29, 0);
    EXPECT_FALSE(tm.Ok);
    EXPECT_EQ(tm.Error, "The Transverse Mercator projection gives no number for the position");
    const TGridPosition lcc = ProjectToGrid(Cache(texts), kLambert2, 40, 29, 0);
    EXPECT_FALSE(lcc.Ok);
    EXPECT_FALSE(lcc.Error.isEmpty());
}

TEST(MapTickVessel, SymbolPointsAndCircles) {
    const TVesselShape shape{2, 10, 10, 10, 100};
    const TVesselSymbol north = VesselSymbol(1000, 2000, 0, shape);
    ASSERT_EQ(north.Lines.size(), 5u);
    auto near = [](const TSegment& s, double e1, double n1, double e2, double n2) {
        EXPECT_NEAR(s.E1, e1, 1e-9);
        EXPECT_NEAR(s.N1, n1, 1e-9);
        EXPECT_NEAR(s.E2, e2, 1e-9);
        EXPECT_NEAR(s.N2, n2, 1e-9);
    };
    near(north.Lines[0], 1000, 2000, 1000, 2100); // bow 100 m north
    near(north.Lines[1], 1000, 2000, 1010, 2000); // right side 10 m east
    near(north.Lines[2], 1000, 2000, 990, 2000);
    near(north.Lines[3], 1000, 2100, 1010, 2000);
    near(north.Lines[4], 1000, 2100, 990, 2000);
    EXPECT_EQ(north.Radii, (std::vector<double>{10, 20}));

    const TVesselSymbol east = VesselSymbol(0, 0, 90, TVesselShape{0, 10, 10, 10, 100});
    near(east.Lines[0], 0, 0, 100, 0);
    near(east.Lines[1], 0, 0, 0, -10);
    EXPECT_TRUE(east.Radii.empty());
}

TEST(MapTickTrack, OneSegmentPerIntervalFromThePreviousEndOnTheQualitysLayer) {
    const std::tuple<int, const char*, TTrackColor> layers[] = {
        {4, "track_fix", TTrackColor::Fixed},   {5, "track_float", TTrackColor::Float},
        {2, "track_float", TTrackColor::Float}, {3, "track_float", TTrackColor::Float},
        {1, "track_nofix", TTrackColor::Grid},  {6, "track_nofix", TTrackColor::Grid},
        {0, "track_nofix", TTrackColor::Grid}};
    for (auto [q, name, colour] : layers) {
        EXPECT_STREQ(TrackLayerFor(q).Name, name);
        EXPECT_EQ(TrackLayerFor(q).Color, colour);
    }

    TTrackRule track;
    std::vector<TSegment> segments;
    for (int i = 0; i < 7; ++i)
        if (auto step = track.Tick(100 + i, 200, 4, 3)) segments.push_back(step->Segment);
    // ticks 0..6: the first keeps its position, a segment after three ticks each
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].E1, 103);
    EXPECT_EQ(segments[0].E2, 100);
    EXPECT_EQ(segments[1].E1, 106);
    EXPECT_EQ(segments[1].E2, 103);
}

} // namespace
