// The page conversions against PROJ's cct and GeographicLib's CartConvert, between two datums that
// both carry non-zero parameters, built through the chooser order of each page and direction.
#include "calculator/PageConversions.h"

#include "calculator/testing/ConversionDatums.h"

#include "calculator/ParameterTexts.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

using namespace varnel;
using namespace varnel::testing;

namespace {

const DatumDefinition& kLeft = kLeftDatum;
const DatumDefinition& kRight = kRightDatum;

TConversionTexts Texts(TPageConversion c) {
    return ConversionTextsFor(c);
}

std::vector<std::string> Ellipsoid(const DatumDefinition& d) {
    return {"+a=" + d.a.toStdString(), "+rf=" + d.inverseFlattening.toStdString()};
}
std::vector<std::string> Cart(const DatumDefinition& d, bool inverse) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    s.push_back("+proj=cart");
    for (auto& e : Ellipsoid(d))
        s.push_back(e);
    return s;
}
std::vector<std::string> Helmert(const DatumDefinition& d, bool inverse) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    for (const char* v : {"+proj=helmert", "+convention=coordinate_frame", "+exact"})
        s.push_back(v);
    const QString* p[] = {&d.ds, &d.rx, &d.ry, &d.rz, &d.dx, &d.dy, &d.dz};
    const char* k[] = {"+s=", "+rx=", "+ry=", "+rz=", "+x=", "+y=", "+z="};
    for (int i = 0; i < 7; ++i)
        s.push_back(k[i] + p[i]->toStdString());
    return s;
}
std::vector<std::string> Tmerc(const DatumDefinition& d, bool inverse) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    for (const char* v : {"+proj=tmerc", "+lon_0=15", "+lat_0=0", "+k=0.9996", "+x_0=500000", "+y_0=0"})
        s.push_back(v);
    for (auto& e : Ellipsoid(d))
        s.push_back(e);
    return s;
}

// cct over one point; its output columns as numbers.
std::vector<long double> Cct(const std::vector<std::vector<std::string>>& steps, const std::string& input,
                             int n) {
    std::vector<std::string> args{"-d", "10", "+proj=pipeline"};
    for (const auto& s : steps)
        args.insert(args.end(), s.begin(), s.end());
    const auto out = RunTool("cct", args, input + "\n");
    EXPECT_TRUE(out.has_value());
    return out ? ReadNumbers(*out, n) : std::vector<long double>(n, 0);
}

struct Case {
    TPageConversion conversion;
    std::array<QString, 3> source;
    std::vector<std::vector<std::string>> steps; // the reference pipeline
    std::string cctInput;
    std::array<int, 3> cctColumn; // the cct column of each result value
};

} // namespace

// Each of the eight conversions between two datums with non-zero parameters: a wrong chooser order
// moves the result by hundreds of metres. Tolerances: 1 mm, 1e-8° plus the printed rounding.
TEST(PageConversions, EachDirectionAgreesWithCct) {
    VARNEL_REQUIRE_TOOL("cct");
    TestPrecisions precisions;
    precisions.dist = "4";
    precisions.deg = "9";
    const auto& L = kLeft;
    const auto& R = kRight;
    const std::string ecefR = "4100000.123 1150000.456 4700000.789"; // on the right datum
    const std::string ecefL = "4100100.5 1150200.25 4700300.75";
    const std::vector<Case> cases{
        {TPageConversion::GeographicToEcef,
         {"48 30", "16 15 36", "250.5"},
         {Cart(L, false), Helmert(L, false), Helmert(R, true)},
         "16.26 48.5 250.5",
         {0, 1, 2}},
        {TPageConversion::EcefToGeographic,
         {"4100000.123", "1150000.456", "4700000.789"},
         {Helmert(R, false), Helmert(L, true), Cart(L, true)},
         ecefR,
         {1, 0, 2}},
        {TPageConversion::DatumForward,
         {"48.5", "16.26", "250.5"},
         {Cart(L, false), Helmert(L, false), Helmert(R, true), Cart(R, true)},
         "16.26 48.5 250.5",
         {1, 0, 2}},
        {TPageConversion::DatumReverse,
         {"48.5", "16.26", "250.5"},
         {Cart(R, false), Helmert(R, false), Helmert(L, true), Cart(L, true)},
         "16.26 48.5 250.5",
         {1, 0, 2}},
        {TPageConversion::GeographicToTm,
         {"48.5", "16.26", ""},
         {Cart(L, false), Helmert(L, false), Helmert(R, true), Cart(R, true), Tmerc(R, false)},
         "16.26 48.5 0",
         {0, 1, 0}},
        {TPageConversion::TmToGeographic,
         {"592345.678", "5372345.123", ""},
         {Tmerc(R, true), Cart(R, false), Helmert(R, false), Helmert(L, true), Cart(L, true)},
         "592345.678 5372345.123 0",
         {1, 0, 0}},
        {TPageConversion::EcefDatumForward,
         {"4100100.5", "1150200.25", "4700300.75"},
         {Helmert(L, false), Helmert(R, true)},
         ecefL,
         {0, 1, 2}},
        {TPageConversion::EcefDatumReverse,
         {"4100000.123", "1150000.456", "4700000.789"},
         {Helmert(R, false), Helmert(L, true)},
         ecefR,
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.conversion));
        std::array<QString, 3> out;
        ASSERT_TRUE(ConvertFields(c.conversion, c.source, Texts(c.conversion), precisions, out));
        const auto ref = Cct(c.steps, c.cctInput, 3);
        for (int i = 0; i < ResultCount(c.conversion); ++i) {
            const bool angle = ResultIsAngle(c.conversion, i);
            EXPECT_NEAR(StrToFloat(out[i]), ref[c.cctColumn[i]], angle ? 1e-8 + 5e-10 : 0.001 + 5e-5) << i;
        }
    }
}

// Heights within 12 km of either pole, where p / cos φ − n lost up to 19 mm (0.45 m for points
// next to the axis). Reference values from PROJ's cct 9 (-d 10) through the pipelines of
// EachDirectionAgreesWithCct; the first two rows are the points a comparison of 50,000 polar points
// with cct reported. Heights within half a unit of their 6 decimals and the reference's rounding;
// angles within 1e-8° (a nanometre moves the longitude by 5e-9° 11 m from the axis).
TEST(PageConversions, HeightsNextToThePolesAgreeWithCct) {
    TestPrecisions precisions;
    precisions.dist = "6";
    precisions.deg = "10";
    const struct {
        TPageConversion conversion;
        std::array<QString, 3> source;
        long double latitude, longitude, height; // cct
    } cases[] = {
        {TPageConversion::DatumForward,
         {"89.99381471", "13.99950940", "194.823"},
         89.9998987924L,
         119.0318072560L,
         430.2864445345L},
        {TPageConversion::DatumReverse,
         {"89.995025", "-160.395538", "3839.872143"},
         89.9986135751L,
         -10.8926467397L,
         3604.3746692212L},
        {TPageConversion::DatumForward,
         {"89.9", "45", "100"},
         89.9052043571L,
         46.9853496306L,
         334.4826981490L},
        {TPageConversion::DatumForward,
         {"89.99", "-120", "0"},
         89.9850484364L,
         -137.6638791216L,
         235.6271261191L},
        {TPageConversion::DatumForward,
         {"89.999", "170", "2500"},
         89.9928583796L,
         -170.0513641893L,
         2735.5327001391L},
        {TPageConversion::DatumForward,
         {"89.9999", "0", "50"},
         89.9938840835L,
         -166.6891663928L,
         285.5394382253L},
        {TPageConversion::DatumForward, {"90", "0", "0"}, 89.9937866648L, -166.9014890892L, 235.5410194108L},
        {TPageConversion::DatumForward,
         {"-89.9", "30", "0"},
         -89.9061955299L,
         30.9653394616L,
         1330.1515449295L},
        {TPageConversion::DatumForward,
         {"-89.99", "-75", "1200"},
         -89.9880593105L,
         -107.4186088929L,
         2531.3253538273L},
        {TPageConversion::DatumForward,
         {"-89.9995", "100", "10"},
         -89.9936272012L,
         -168.7603602016L,
         1341.3354209838L},
        {TPageConversion::DatumForward,
         {"-90", "0", "300"},
         -89.9935971324L,
         -164.2829265201L,
         1631.3336307434L},
        {TPageConversion::DatumReverse,
         {"89.95", "60", "-20"},
         89.9455724809L,
         55.2186011454L,
         -255.0366097670L},
        {TPageConversion::DatumReverse,
         {"89.9999", "-10", "0"},
         89.9936951791L,
         12.7417188458L,
         -235.4653653633L},
        {TPageConversion::DatumReverse,
         {"-89.97", "135", "800"},
         -89.9725567955L,
         123.2560233242L,
         -531.4490198586L},
        {TPageConversion::DatumReverse,
         {"-89.99999", "-45", "5"},
         -89.9935904013L,
         15.6384101592L,
         -1326.2675516522L},
        {TPageConversion::EcefToGeographic,
         {"500.25", "300.5", "6356100"},
         89.9887007904L,
         21.2662600395L,
         -214.3409553990L},
        {TPageConversion::EcefToGeographic,
         {"-20.5", "40.75", "6357500.25"},
         89.9938718690L,
         16.8108536743L,
         1185.8308703257L},
        {TPageConversion::EcefToGeographic,
         {"3000", "-1500", "-6356300.5"},
         -89.9649625079L,
         -19.5014857237L,
         -1108.5709558725L},
        {TPageConversion::EcefToGeographic,
         {"-250", "-120", "-6355800"},
         -89.9960180566L,
         9.5461964807L,
         -1610.2565793488L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source[0].toStdString() + " " + c.source[1].toStdString() + " " +
                     c.source[2].toStdString());
        std::array<QString, 3> out;
        ASSERT_TRUE(ConvertFields(c.conversion, c.source, Texts(c.conversion), precisions, out));
        EXPECT_NEAR(StrToFloat(out[0]), c.latitude, 1e-8L);
        EXPECT_NEAR(StrToFloat(out[1]), c.longitude, 1e-8L);
        EXPECT_NEAR(StrToFloat(out[2]), c.height, 0.5e-6L + 1e-7L);
    }
}

// Geographic -> ECEF on one datum is the ellipsoid's own conversion (GeographicLib, to 1 mm).
TEST(PageConversions, GeographicToEcefOnOneDatumAgreesWithCartConvert) {
    VARNEL_REQUIRE_TOOL("CartConvert");
    TestPrecisions precisions;
    TConversionTexts t;
    t.datum = BuildDatumParamString(kLeft, kRight, kRight.name, kRight.name);
    std::array<QString, 3> out;
    ASSERT_TRUE(ConvertFields(TPageConversion::GeographicToEcef, {"-33 52 10.5", "151 12 30", "45"}, t,
                              precisions, out));
    const auto ref = RunTool("CartConvert", {"-e", "6377397.155", "1/299.1528128"},
                             "-33.86958333333 151.20833333333 45\n");
    ASSERT_TRUE(ref.has_value());
    const auto xyz = ReadNumbers(*ref, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(StrToFloat(out[i]), xyz[i], 0.001 + 5e-4) << i;
}

// Every page's pair of buttons returns the point within two units of the last printed decimal.
TEST(PageConversions, EachPageRoundTrips) {
    TestPrecisions precisions;
    const struct {
        TPageConversion there, back;
        std::array<QString, 3> start;
    } pages[] = {
        {TPageConversion::GeographicToEcef, TPageConversion::EcefToGeographic, {"48.5", "16.26", "250.5"}},
        {TPageConversion::DatumForward, TPageConversion::DatumReverse, {"-33.5", "151.25", "45"}},
        {TPageConversion::GeographicToTm, TPageConversion::TmToGeographic, {"48.5", "16.26", ""}},
        {TPageConversion::EcefDatumForward,
         TPageConversion::EcefDatumReverse,
         {"4100100.5", "1150200.25", "4700300.75"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(static_cast<int>(p.there));
        std::array<QString, 3> mid, back;
        ASSERT_TRUE(ConvertFields(p.there, p.start, Texts(p.there), precisions, mid));
        ASSERT_TRUE(ConvertFields(p.back, mid, Texts(p.back), precisions, back));
        for (int i = 0; i < ResultCount(p.back); ++i)
            EXPECT_NEAR(StrToFloat(back[i]), StrToFloat(p.start[i]), ResultIsAngle(p.back, i) ? 2e-8 : 0.002)
                << i;
    }
}

// A point whose texts are not exactly the numbers the routine needs fails and changes nothing:
// "4027894.006 5" would otherwise shift into the datum parameters.
TEST(PageConversions, PointsThatAreNotExactlyTheirNumbersFail) {
    TestPrecisions precisions;
    const struct {
        TPageConversion c;
        std::array<QString, 3> in;
    } bad[] = {
        {TPageConversion::EcefDatumForward, {"4027894.006 5", "1150000", "4700000"}},
        {TPageConversion::EcefToGeographic, {"4027894.006", "", "4700000"}},
        {TPageConversion::EcefDatumReverse, {"4027894.006", "abc", "4700000"}},
        {TPageConversion::EcefDatumReverse, {"4027894.006", "1150000", "inf"}},
        {TPageConversion::TmToGeographic, {"592345 1", "5372345", ""}},
        {TPageConversion::DatumForward, {"48.5", "16.26", "high"}},
    };
    for (const auto& b : bad) {
        std::array<QString, 3> out{"kept", "kept", "kept"};
        EXPECT_FALSE(ConvertFields(b.c, b.in, Texts(b.c), precisions, out)) << b.in[0].toStdString();
        EXPECT_EQ(out[0], "kept");
    }
    std::array<QString, 3> out;
    EXPECT_TRUE(ConvertFields(TPageConversion::EcefDatumForward, {" 4027894.006 ", "1150000", "4.7e6"},
                              Texts(TPageConversion::EcefDatumForward), precisions, out));
    // Angles keep the minus of "-0" degrees; an empty chooser text fails every point.
    EXPECT_EQ(InputText(TPageConversion::DatumForward, "-0 30", "-0 0 36", "5"), "-0.5 -0.01 5");
    TConversionTexts none;
    EXPECT_FALSE(ConvertFields(TPageConversion::DatumForward, {"48", "16", "0"}, none, precisions, out));
}

TEST(PageConversions, GridsConvertRowsAndLeaveFailedRowsEmpty) {
    TestPrecisions precisions;
    std::vector<TGridRow> target;
    const std::vector<TGridRow> geo{{"P1", "48.5", "16.26", "10"},
                                    {"P2", "48.5", "16.26", ""},
                                    {"P3", "", "", "7"},
                                    {"P4", "0", "0", "0"},
                                    {"P5", "48 30", "16.26", "abc"}};
    ASSERT_TRUE(ConvertGrid(TPageConversion::DatumForward, geo, Texts(TPageConversion::DatumForward),
                            precisions, target));
    ASSERT_EQ(target.size(), geo.size());
    EXPECT_EQ(target[0][0], "P1");
    EXPECT_EQ(target[1], TGridRow{}); // no height: the whole row empty, identifier too
    EXPECT_EQ(target[3][0], "P4");    // the origin is a point on the datum page
    // Grid and field conversions write the same texts.
    std::array<QString, 3> fields;
    ConvertFields(TPageConversion::DatumForward, {"48.5", "16.26", "10"},
                  Texts(TPageConversion::DatumForward), precisions, fields);
    EXPECT_EQ(target[0][1], fields[0]);
    EXPECT_EQ(target[0][3], fields[2]);

    // TM: "0 0" rows skipped (empty cells too), column 3 copied as text, a failed row empty.
    ASSERT_TRUE(ConvertGrid(TPageConversion::GeographicToTm, geo, Texts(TPageConversion::GeographicToTm),
                            precisions, target));
    EXPECT_EQ(target[0][3], "10");
    EXPECT_EQ(target[1][0], "P2");
    EXPECT_EQ(target[2], TGridRow{});
    EXPECT_EQ(target[3], TGridRow{});
    EXPECT_EQ(target[4][3], "abc");

    // TM -> geographic stops at an empty easting anywhere: nothing converted.
    const std::vector<TGridRow> grid{{"A", "592345.678", "5372345.123", "1"}, {"B", "", "5372345", "2"}};
    EXPECT_FALSE(ConvertGrid(TPageConversion::TmToGeographic, grid, Texts(TPageConversion::TmToGeographic),
                             precisions, target));
    EXPECT_TRUE(target.empty());
}

// A target that holds rows already (more of them, longer texts, cells shared with other grids) ends
// as an empty one would; the other grids keep their texts.
TEST(PageConversions, GridsWriteOverTheRowsATargetHolds) {
    TestPrecisions precisions;
    const std::vector<TGridRow> geo{{"P1", "48.5", "16.26", "10"},
                                    {"P2", "", "", "7"},
                                    {"P3", "48 30 10.5", "-16 15", "-20.25"},
                                    {"P4", "0", "0", "0"}};
    const std::vector<TGridRow> ecef{{"E1", "4027894.006", "1150000", "4700000.5"}, {"E2", "1", "2", "x"}};
    const TGridRow old{"old", "1234567890.123456789012345", "text", "more text"};
    for (const auto& [c, rows] :
         {std::pair{TPageConversion::DatumForward, geo}, std::pair{TPageConversion::GeographicToTm, geo},
          std::pair{TPageConversion::EcefDatumReverse, ecef}}) {
        std::vector<TGridRow> fresh;
        ASSERT_TRUE(ConvertGrid(c, rows, Texts(c), precisions, fresh));
        std::vector<TGridRow> reused(rows.size() + 3, old);
        for (TGridRow& row : reused)
            for (QString& cell : row)
                cell.detach(); // cells of their own, with room for the results
        const std::vector<TGridRow> copies(reused.begin(), reused.begin() + 1);
        ASSERT_TRUE(ConvertGrid(c, rows, Texts(c), precisions, reused));
        EXPECT_EQ(reused, fresh) << static_cast<int>(c);
        EXPECT_EQ(copies[0], old);
        // Converted again into its own result.
        ASSERT_TRUE(ConvertGrid(c, rows, Texts(c), precisions, reused));
        EXPECT_EQ(reused, fresh) << static_cast<int>(c);
    }
}

TEST(PageConversions, GridProgressMovesAboutAHundredTimes) {
    TestPrecisions precisions;
    std::vector<TGridRow> rows(299, TGridRow{"p", "4100100.5", "1150200.25", "4700300.75"});
    std::vector<TGridRow> target;
    std::vector<long long> steps;
    ConvertGrid(TPageConversion::EcefDatumForward, rows, Texts(TPageConversion::EcefDatumForward), precisions,
                target, [&](long long i) { steps.push_back(i); });
    ASSERT_EQ(steps.size(), 74u); // n = 300 with the header, step 4
    EXPECT_EQ(steps.front(), 4);
}

// Grid and ECEF cells: the cells' words must be exactly the conversion's finite numbers, split at
// white space (tabs and line ends too); the input is the cells joined by blanks as typed.
TEST(PageConversions, NumberCellsGiveTheJoinedTexts) {
    const struct {
        TPageConversion c;
        QString c1, c2, c3;
        const char* expected;
    } cases[] = {
        {TPageConversion::EcefToGeographic, "4208830.512", "2334850.023", "4171267.389",
         "4208830.512 2334850.023 4171267.389"},
        {TPageConversion::EcefDatumForward, " 1\t", "\r\n2\v", "\f3 ", " 1\t \r\n2\v \f3 "},
        {TPageConversion::EcefDatumReverse, "1  2", "3", "", "1  2 3 "},
        {TPageConversion::EcefDatumReverse, "1", "2", "3 4", ""},
        {TPageConversion::EcefToGeographic, "1", "2", "x", ""},
        {TPageConversion::EcefToGeographic, "1", "2", "1e400", "1 2 1e400"}, // extended range
        {TPageConversion::EcefToGeographic, "1", "2", "1e5000", ""},
        {TPageConversion::EcefToGeographic, "1", "2", "0x10", ""},
        {TPageConversion::EcefToGeographic, "1", "2", "", ""},
        {TPageConversion::EcefToGeographic, QString::fromUtf8("1\u20032"), "3", "",
         ""}, // em space: no separator
        {TPageConversion::EcefToGeographic, QString::fromUtf8("1\u00a0"), "2", "3", ""},
        {TPageConversion::TmToGeographic, "500000", "4500000", "ignored", "500000 4500000"},
        {TPageConversion::TmToGeographic, "500000 4500000", "", "", "500000 4500000 "},
        {TPageConversion::TmToGeographic, "500000", "N4500000", "", ""},
    };
    for (const auto& t : cases)
        EXPECT_EQ(InputText(t.c, t.c1, t.c2, t.c3), t.expected)
            << "[" << t.c1.toStdString() << "] [" << t.c2.toStdString() << "] [" << t.c3.toStdString() << "]";
}

// The "BLH" conversions take their values without the routines' result texts: the same values as
// reading those texts, and the same failures, for points at the poles, at height 0 and below, and
// datum texts that fail every point.
TEST(PageConversions, BlhValuesAreTheResultTextsReadBack) {
    TestPrecisions coarse;
    coarse.deg = "5";
    coarse.dist = "1";
    const TestPrecisions usual;
    const char* const geographic[] = {"90 0 0",       "-90 180 0",    "48.5 16.26 0",    "48.5 16.26 -35.125",
                                      "-0 -0 -0",     "0 0 -6000000", "89.99999999 0 1", "48.5 16.26",
                                      "48.5 16.26 x", "1e400 0 0"};
    const char* const ecef[] = {"4027894.006 1150000.000 4700000.000",
                                "0.000 0.000 6356752.314",
                                "0.000 0.000 -6356752.314",
                                "0 0 0",
                                "6378137 0 0",
                                "-4027894.006 -1150000 -4700000",
                                "4027894.006 1150000 4700000 1.5",
                                "4027894.006 1150000 4.7e6",
                                "4027894.006 1150000 4700000x",
                                "4027894.006 1150000"};
    for (const TPageConversion c :
         {TPageConversion::DatumForward, TPageConversion::DatumReverse, TPageConversion::EcefToGeographic}) {
        const bool fromEcef = c == TPageConversion::EcefToGeographic;
        for (const std::string& datum : {Texts(c).datum,
                                         std::string("6378137 0.0033528106647474 0 0 0 0 0 0 0 "
                                                     "6378388 0.003367003367003367 0 0 0 1e400 0 0 0"),
                                         std::string("6378137 0.0033528106647474 0 0 0")}) {
            TConversionTexts texts;
            texts.datum = datum;
            for (const OutputPrecisions* precisions : {static_cast<const OutputPrecisions*>(&usual),
                                                       static_cast<const OutputPrecisions*>(&coarse)}) {
                for (const char* input : fromEcef ? ecef : geographic) {
                    const std::string text = fromEcef
                                                 ? TransformEcefDatum("BLH", input, datum, *precisions)
                                                 : TransformGeodeticDatum("BLH", input, datum, *precisions);
                    long double expected[3];
                    const bool readable = ScanLongDoubles(text, expected, 3, true) == 3;
                    std::array<long double, 3> values{};
                    ASSERT_EQ(ConvertPoint(c, input, texts, *precisions, values), readable)
                        << input << " [" << datum << "]";
                    for (int i = 0; i < 3 && readable; ++i)
                        EXPECT_EQ(std::memcmp(&values[i], &expected[i], 10), 0) << input << " " << text;
                }
            }
        }
    }
    // A decimals setting that is not a number throws from both paths alike.
    TestPrecisions bad;
    bad.dist = "x";
    std::array<long double, 3> values{};
    EXPECT_THROW(
        TransformGeodeticDatum("BLH", "48.5 16.26 0", Texts(TPageConversion::DatumForward).datum, bad),
        EConvertError);
    EXPECT_THROW(ConvertPoint(TPageConversion::DatumForward, "48.5 16.26 0",
                              Texts(TPageConversion::DatumForward), bad, values),
                 EConvertError);
    EXPECT_THROW(ConvertPoint(TPageConversion::EcefToGeographic, "4027894.006 1150000 4700000",
                              Texts(TPageConversion::EcefToGeographic), bad, values),
                 EConvertError);
}

namespace {

// The input text the batch writes for a point's numbers: fixed form with the input decimals.
std::string FixedInputText(TPageConversion c, const double (&v)[3], const OutputPrecisions& precisions) {
    const bool geographic = c == TPageConversion::GeographicToTm || c == TPageConversion::DatumForward ||
                            c == TPageConversion::DatumReverse || c == TPageConversion::GeographicToEcef;
    const int first = geographic ? DegreeDecimals(precisions) : DistanceDecimals(precisions);
    std::string text = FloatToStrFixed(v[0], first) + ' ' + FloatToStrFixed(v[1], first);
    if (!IsTmConversion(c)) text += ' ' + FloatToStrFixed(v[2], DistanceDecimals(precisions));
    return text;
}

} // namespace

// Every conversion on a point's numbers gives values whose result texts are those of ConvertPoint's
// values on their fixed input text, and fails where it fails: survey points of each latitude band,
// ties and near-ties at the last decimal, values that round to a signed zero, the poles and the
// antimeridian, magnitudes where the fixed text takes an exponent, under two decimals settings and
// datum texts that fail; each point as a number alone and as read from texts of 0 to 17 places.
TEST(PageConversions, PointNumbersGiveTheInputTextsValues) {
    TestPrecisions coarse;
    coarse.deg = "5";
    coarse.dist = "1";
    const TestPrecisions usual;
    std::vector<std::array<double, 3>> points = {
        {0, 0, 0},
        {-0.0, -0.0, -0.0},
        {-0.000000004, -0.00000000499, -0.0004},
        {0.000000005, 0.000000015, 0.0005},
        {41.123456785, 15.000000005, 100.0005},
        {-41.123456785, -15.000000005, -100.0005},
        {90, 180, 0},
        {-90, -180, -0.001},
        {45.5, 15, 1e15},
        {4027894.006, 1150000.0, 4700000.0},
        {-4027894.0065, 1150000.0005, 4699999.9995},
        {6378137, 0, 0},
        {1e15, 1e16, 1e17},
        {1e20, -1e20, 1e300},
        {692133.399, 4501507.542, 105.673},
        {500000, 0, 0},
    };
    std::mt19937_64 random(52);
    for (const auto& band : {std::pair{0.0, 15.0}, {36.0, 42.0}, {45.0, 60.0}, {60.0, 75.0}}) {
        std::uniform_real_distribution<double> lat(band.first, band.second), lon(13, 17.5), h(0, 900),
            easting(300000, 700000), northing(0, 8400000), xyz(-6.4e6, 6.4e6);
        for (int i = 0; i < 200; ++i) {
            points.push_back({lat(random), lon(random), h(random)});
            points.push_back({easting(random), northing(random), h(random)});
            points.push_back({xyz(random), xyz(random), xyz(random)});
        }
    }
    const TPageConversion conversions[] = {
        TPageConversion::GeographicToTm,   TPageConversion::TmToGeographic,
        TPageConversion::DatumForward,     TPageConversion::DatumReverse,
        TPageConversion::GeographicToEcef, TPageConversion::EcefDatumForward,
        TPageConversion::EcefDatumReverse, TPageConversion::EcefToGeographic};
    int withoutText = 0;
    for (const TPageConversion c : conversions) {
        // A datum text that does not read, and one whose parameters' general-form text does not
        // read back (its datum transformation fails every point).
        TConversionTexts unread = Texts(c), unreadable = Texts(c);
        unread.datum =
            "6378137 0.0033528106647474 0 0 0 0 0 0 0 6378388 0.003367003367003367 0 0 0 1e400 0 0 0";
        unreadable.datum = "6378388 0.003367003367003367 0 0 0 0 0 0 0 "
                           "6378137 0.0033528106647474 0 0 0 1.7976931348623157e308 0 0 0";
        for (const TConversionTexts& texts : {Texts(c), unread, unreadable}) {
            const TPageConverter converter(c, texts); // built once, as the batch builds it
            for (const OutputPrecisions* precisions : {static_cast<const OutputPrecisions*>(&usual),
                                                       static_cast<const OutputPrecisions*>(&coarse)})
                for (const auto& point : points) {
                    for (const double sign : {1.0, -1.0}) {
                        const double v[3] = {sign * point[0], point[1], point[2]};
                        // The numbers read from texts with a random count of places (zeros with
                        // their sign now and then).
                        std::string line;
                        for (const double x : v)
                            line += (x == 0 && random() % 2 ? "-" : "") +
                                    FloatToStrFixed(x, static_cast<int>(random() % 18)) + ' ';
                        double read[3];
                        int places[3];
                        const bool plain = ScanPlainDoubles(line, 0, read, 3, places) == 3;
                        for (const bool fromText : {false, true}) {
                            if (fromText && !plain) continue;
                            const double(&numbers)[3] = fromText ? read : v;
                            const std::string input = FixedInputText(c, numbers, *precisions);
                            std::array<long double, 3> expected{}, values{};
                            const bool converted = ConvertPoint(c, input, texts, *precisions, expected);
                            const bool found =
                                converter.ConvertNumbers(numbers, TRounding::FixedWritten(*precisions),
                                                         values, fromText ? places : nullptr);
                            ++withoutText;
                            ASSERT_EQ(found, converted) << static_cast<int>(c) << " [" << input << "]";
                            if (converted)
                                ASSERT_EQ(ResultTexts(c, values, *precisions),
                                          ResultTexts(c, expected, *precisions))
                                    << static_cast<int>(c) << " [" << input << "] [" << line << "]";
                        }
                    }
                }
        }
    }
    // The survey points go without their texts.
    EXPECT_GT(withoutText, static_cast<int>(points.size()) * 8 * 3 * 2 * 2);
}

// The numbers' paths where the decimals pass 12 (degrees) and 15 (the fixed texts then carry more
// digits than their general form): each conversion gives the values its fixed input text gives.
TEST(PageConversions, PointNumbersWithManyDecimals) {
    const std::array<double, 3> points[] = {{41.123456785, 29.000000005, 100.0005},
                                            {-0.0, 27.0, -0.0},
                                            {89.9, 27.5, 0},
                                            {692133.399, 4501507.542, 105.673},
                                            {166021.4431, 0, 0},
                                            {4027894.006, 1150000.0005, 4699999.9995},
                                            {500000, 9997964.943, 0},
                                            {1e15, 1e16, 1e17}};
    for (const auto& [deg, dist] : {std::pair{"13", "4"}, {"15", "15"}, {"18", "16"}, {"20", "20"}}) {
        TestPrecisions precisions;
        precisions.deg = deg;
        precisions.dist = dist;
        for (const TPageConversion c :
             {TPageConversion::GeographicToTm, TPageConversion::TmToGeographic, TPageConversion::DatumForward,
              TPageConversion::DatumReverse, TPageConversion::GeographicToEcef,
              TPageConversion::EcefDatumForward, TPageConversion::EcefDatumReverse,
              TPageConversion::EcefToGeographic}) {
            const TPageConverter converter(c, Texts(c));
            for (const auto& point : points) {
                const double v[3] = {point[0], point[1], point[2]};
                const std::string input = FixedInputText(c, v, precisions);
                std::array<long double, 3> expected{}, values{};
                const bool converted = converter.Convert(input, precisions, expected);
                ASSERT_EQ(converter.ConvertNumbers(v, TRounding::FixedWritten(precisions), values), converted)
                    << static_cast<int>(c) << " [" << input << "]";
                if (converted)
                    EXPECT_EQ(ResultTexts(c, values, precisions), ResultTexts(c, expected, precisions))
                        << static_cast<int>(c) << " [" << input << "]";
            }
        }
    }
}
