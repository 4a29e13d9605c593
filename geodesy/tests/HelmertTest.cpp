#include "geodesy/Helmert.h"

#include "geodesy/TextRoutines.h"
#include "geodesy/testing/TestDatums.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace varnel {
namespace {

using namespace testing;

// cct pipeline: geographic (or ECEF) on `from`, through WGS-84, to `to`, ending in ECEF or geographic.
std::vector<std::string> Pipeline(const Datum& from, const Datum& to, bool geographicIn, bool geographicOut) {
    std::vector<std::string> args{"-d", "11", "+proj=pipeline"};
    if (geographicIn) Append(args, CartStep(from));
    Append(args, DatumSteps(from, to));
    if (geographicOut) Append(args, CartStep(to, true));
    return args;
}

const char* const kEcefPoints[] = {
    "4208830.512 2334850.023 4171267.389", // Istanbul
    "-4646000.25 2553000.5 -3534000.75",   // Sydney
    "6378137 0 0",                         // equator, Greenwich
    "0 0 6356752.314",                     // north pole
    "-2694040.4 -4297405.2 3854572.1",     // North America
};

TEST(Helmert, MatchesPROJExactCoordinateFrame) {
    VARNEL_REQUIRE_TOOL("cct");
    std::vector<const char*> points(std::begin(kEcefPoints), std::end(kEcefPoints));
    points.push_back("1000 -2000 3000"); // near the centre: the rotation acts on small vectors too
    std::string input;
    for (const char* p : points)
        input += std::string(p) + "\n";
    for (const Datum* d : {&kHayford, &kBessel, &kTwisted}) {
        for (bool forward : {true, false}) {
            std::vector<std::string> args{"-d", "9"};
            if (!forward) args.push_back("-I");
            Append(args, HelmertArgs(*d));
            const auto output = RunTool("cct", args, input);
            ASSERT_TRUE(output.has_value());
            const auto rows = ReadRows(*output, 3);
            ASSERT_EQ(rows.size(), points.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                const std::string ours = Helmert7(forward ? "WGS" : "Local", points[i] + SevenText(*d));
                const auto v = ReadNumbers(ours, 3);
                // Both apply the exact rotation; what differs is PROJ's double rounding (~1e-9 m)
                // and our 15 significant digits (1e-8 m at Earth's radius).
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(v[k], rows[i][k], 1e-7L)
                        << d->name << (forward ? " WGS " : " Local ") << points[i];
            }
        }
    }
}

TEST(Helmert, ForwardThenInverseReturnsThePoint) {
    for (const Datum* d : {&kHayford, &kBessel, &kTwisted})
        for (const char* p : kEcefPoints) {
            const std::string wgs = Helmert7("WGS", p + SevenText(*d));
            const auto back = ReadNumbers(Helmert7("Local", wgs + SevenText(*d)), 3);
            const auto start = ReadNumbers(p, 3);
            // 15 significant digits on the way: 1e-8 m at Earth's radius.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back[k], start[k], 2e-8L) << d->name << " " << p;
        }
}

TEST(Helmert, SmallRotationAndIdentity) {
    EXPECT_EQ(Helmert7("WGS", "4208830.512 2334850.023 4171267.389 0 0 0 0 0 0 0"),
              "4208830.512\t2334850.023\t4171267.389");
    EXPECT_EQ(Helmert7("Local", "4208830.512 2334850.023 4171267.389 0 0 0 0 0 0 0"),
              "4208830.512\t2334850.023\t4171267.389");
    // rz = 1″ turns the axes: a point on the X axis moves to negative Y.
    const long double oneSecond = std::numbers::pi_v<long double> / 180 / 3600;
    const auto v = ReadNumbers(Helmert7("WGS", "6378137 0 0 0 0 0 1 0 0 0"), 3);
    EXPECT_NEAR(v[0], 6378137 * std::cos(oneSecond), 1e-8L);
    EXPECT_NEAR(v[1], -6378137 * std::sin(oneSecond), 1e-8L);
    EXPECT_NEAR(v[1], -30.92L, 0.005L);
    EXPECT_EQ(v[2], 0);
}

TEST(Helmert, UnreadableTextGivesZero) {
    const char* texts[] = {
        "",
        "1 2 3 0 0 0 0 0 0",       // nine numbers
        "1 2 3 0 0 0 0 0 0 x",     // the tenth is not a number
        "nan 2 3 0 0 0 0 0 0 0",   // non-finite coordinate
        "1 2 3 0 0 0 0 0 0 inf",   // non-finite parameter
        "1e999 2 3 0 0 0 0 0 0 0", // overflows to infinity
    };
    for (const char* t : texts) {
        EXPECT_EQ(Helmert7("WGS", t), "0") << t;
        EXPECT_EQ(Helmert7("Local", t), "0") << t;
    }
}

const char* const kGeographicPoints[] = {
    "41.015137 28.979530 38.5",
    "-33.8688 151.2093 0",
    "51.5 -0.1278 1200",
    "-54.8 -68.3 -30",
    "89.9 10 0",
    "0 179.9999 0",
    "-60 -135 2000",
    "10 120 0",
};

// "lon lat h" for cct from our "lat lon h".
std::string SwapLatLon(const char* point) {
    const auto v = ReadNumbers(point, 3);
    return FloatToStr(v[1]) + " " + FloatToStr(v[0]) + " " + FloatToStr(v[2]);
}

// Our pipeline in modes "XYZ" and "BLH" against cct's pipelines ending in ECEF and in geographic
// coordinates (lon lat h), point by point.
void ExpectPipelineMatchesPROJ(const std::string& label, const std::vector<std::string>& points,
                               const std::string& cctInput, const std::vector<std::string>& toEcef,
                               const std::vector<std::string>& toGeographic,
                               std::string (*ours)(const std::string& mode, const std::string& point,
                                                   const OutputPrecisions& precisions)) {
    TestPrecisions precisions;
    precisions.deg = "11";
    precisions.dist = "6";
    const auto xyz = RunTool("cct", toEcef, cctInput);
    const auto blh = RunTool("cct", toGeographic, cctInput);
    ASSERT_TRUE(xyz && blh);
    const auto xyzRows = ReadRows(*xyz, 3);
    const auto blhRows = ReadRows(*blh, 3);
    ASSERT_EQ(xyzRows.size(), points.size());
    ASSERT_EQ(blhRows.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string where = label + " at " + points[i];
        const auto x = ReadNumbers(ours("XYZ", points[i], precisions), 3);
        // Three steps through 15-digit text: a few 1e-8 m.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(x[k], xyzRows[i][k], 1e-7L) << where;
        const auto g = ReadNumbers(ours("BLH", points[i], precisions), 3);
        // 11 printed decimals (5e-12°); the height's iteration error grows with tan φ near the pole.
        EXPECT_NEAR(g[0], blhRows[i][1], 2e-11L) << where;
        EXPECT_NEAR(g[1], blhRows[i][0], 2e-11L) << where;
        EXPECT_NEAR(g[2], blhRows[i][2], 1e-4L) << where;
    }
}

// The datum text of the pipeline under test.
std::string pipelineDatum;

TEST(Helmert, GeodeticPipelineMatchesPROJ) {
    VARNEL_REQUIRE_TOOL("cct");
    const std::vector<std::string> points(std::begin(kGeographicPoints), std::end(kGeographicPoints));
    std::string input;
    for (const char* p : kGeographicPoints)
        input += SwapLatLon(p) + "\n";
    const std::pair<const Datum*, const Datum*> pairs[] = {
        {&kWgs84, &kHayford}, {&kHayford, &kWgs84}, {&kBessel, &kHayford}, {&kTwisted, &kBessel}};
    for (auto [from, to] : pairs) {
        pipelineDatum = DatumText(*from, *to);
        ExpectPipelineMatchesPROJ(
            std::string(from->name) + " to " + to->name, points, input, Pipeline(*from, *to, true, false),
            Pipeline(*from, *to, true, true),
            [](const std::string& mode, const std::string& point, const OutputPrecisions& precisions) {
                return TransformGeodeticDatum(mode, point, pipelineDatum, precisions);
            });
    }
}

TEST(Helmert, EcefPipelineMatchesPROJ) {
    VARNEL_REQUIRE_TOOL("cct");
    const std::vector<std::string> points(std::begin(kEcefPoints), std::end(kEcefPoints));
    std::string input;
    for (const char* p : kEcefPoints)
        input += std::string(p) + "\n";
    // The ECEF pipeline runs from the second datum of the text to the first.
    const std::pair<const Datum*, const Datum*> pairs[] = {{&kWgs84, &kHayford}, {&kBessel, &kTwisted}};
    for (auto [first, second] : pairs) {
        pipelineDatum = DatumText(*first, *second);
        ExpectPipelineMatchesPROJ(
            std::string(second->name) + " to " + first->name, points, input,
            Pipeline(*second, *first, false, false), Pipeline(*second, *first, false, true),
            [](const std::string& mode, const std::string& point, const OutputPrecisions& precisions) {
                return TransformEcefDatum(mode, point, pipelineDatum, precisions);
            });
    }
}

TEST(Helmert, EcefPipelineReversesWithTheDatumTextReversed) {
    for (const auto& [first, second] : {std::pair{&kHayford, &kBessel}, std::pair{&kWgs84, &kTwisted}}) {
        const std::string datum = DatumText(*first, *second);
        const std::string reversed = DatumText(*second, *first);
        for (const char* p : kEcefPoints) {
            const std::string there = TransformEcefDatum("XYZ", p, datum, DefaultOutputPrecisions());
            const auto back =
                ReadNumbers(TransformEcefDatum("XYZ", there, reversed, DefaultOutputPrecisions()), 3);
            const auto start = ReadNumbers(p, 3);
            // Four Helmert steps through 15-digit text.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back[k], start[k], 5e-8L) << first->name << " " << p;
        }
    }
}

TEST(Helmert, GeodeticToEcefAndBackWithOneDatumText) {
    // A tab showing a geographic point on the first datum and ECEF on the second converts both ways.
    const std::string datum = DatumText(kHayford, kBessel);
    for (const char* p : kGeographicPoints) {
        const std::string ecef = TransformGeodeticDatum("XYZ", p, datum, DefaultOutputPrecisions());
        const auto back = ReadNumbers(TransformEcefDatum("BLH", ecef, datum, DefaultOutputPrecisions()), 3);
        const auto start = ReadNumbers(p, 3);
        EXPECT_NEAR(back[0], start[0], 0.5e-8L) << p;
        EXPECT_NEAR(back[1], start[1], 0.5e-8L) << p;
        EXPECT_NEAR(back[2], start[2], 0.5e-3L) << p;
    }
}

TEST(Helmert, IdenticalDatumsReturnThePoint) {
    const std::string datum = DatumText(kBessel, kBessel);
    EXPECT_EQ(TransformGeodeticDatum("BLH", "41.015137 28.97953 38.5", datum, DefaultOutputPrecisions()),
              "41.01513700\t28.97953000\t38.500");
}

TEST(Helmert, PipelinesGiveZeroForUnreadableTexts) {
    const std::string datum = DatumText(kWgs84, kHayford);
    const std::string seventeen = datum.substr(0, datum.rfind(' ', datum.size() - 2));
    struct Case {
        std::string point, datum;
        const char* why;
    } cases[] = {
        {"41 29", datum, "two point numbers"},
        {"", datum, "empty point"},
        {"nan 29 0", datum, "mended: a non-finite point number is unreadable"},
        {"41 29 inf", datum, "mended: infinite height"},
        {"41 29 0", seventeen, "mended: datum text of 17 numbers"},
        {"41 29 0", "", "mended: empty datum text (a chooser that names no datum)"},
        {"41 29 0", "nan" + datum.substr(datum.find(' ')), "mended: non-finite datum number"},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"XYZ", "BLH"}) {
            EXPECT_EQ(TransformGeodeticDatum(mode, c.point, c.datum, DefaultOutputPrecisions()), "0")
                << c.why;
            // The same texts as an ECEF point (three numbers where the geographic one has them).
            EXPECT_EQ(TransformEcefDatum(mode, c.point == "41 29 0" ? "4208830 2334850 4171267" : c.point,
                                         c.datum, DefaultOutputPrecisions()),
                      "0")
                << c.why;
        }
    }
}

// The geodetic pipeline ends with the ECEF-to-geodetic step on the second datum's ellipsoid (its f
// read as a double), on the XYZ result as read back, written with the caller's rounding.
TEST(Helmert, GeodeticPipelineEndsWithTheGeodeticStep) {
    const std::string datum = DatumText(kWgs84, kHayford);
    testing::TestPrecisions precisions;
    precisions.deg = "5";
    precisions.dist = "1";
    const auto xyz = ReadNumbers(TransformGeodeticDatum("XYZ", "41 29 10", datum, precisions), 3);
    const long double a = 6378388, f = static_cast<long double>(0.003367003367003367);
    const std::string step = EcefToGeodetic(xyz[0], xyz[1], xyz[2], a, f, precisions);
    EXPECT_EQ(TransformGeodeticDatum("BLH", "41 29 10", datum, precisions), step);
    EXPECT_EQ(TransformGeodeticDatum("BLH", "41 29 10", datum, TRounding::FixedText(5, 1)), step);
    const TDatumShift shift = *TDatumShift::Read(datum);
    EXPECT_EQ(shift.ForwardEllipsoid().A(), a);
    EXPECT_EQ(shift.ForwardEllipsoid().F(), f);
}

} // namespace
} // namespace varnel
