// The parameter texts, the chooser rules and the angle-form cycle, under any process locale.
#include "calculator/ParameterTexts.h"
#include "platform/ConvertError.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using varnel::DatumDefinition;

// name, ds, rx, ry, rz, dx, dy, dz, a, 1/f
const DatumDefinition kA{"WGS84", "0", "0", "0", "0", "0", "0", "0.0", "6378137", "298.257223563"};
const DatumDefinition kB{"ED50", "1.2", "0.1", "0.2", "0.3", "-87", "-98", "-121", "6378388", "297"};
const std::string kWgs = "6378137 0.00335281066474748 0 0 0 0 0 0 0.0";
const std::string kEd50 = "6378388 0.00336700336700337 1.2 0.1 0.2 0.3 -87 -98 -121";

TEST(ParameterTexts, TogglesAndColoursFollowTheNames) {
    struct Case {
        const char* what;
        QString chooser, nameA, nameB;
        QString toggled;
        varnel::TColor color; // of the chooser's text as it is
    };
    const Case cases[] = {
        {"reset chooser goes to A", "[CLICK TO SELECT DATUM]", "WGS84", "ED50", "WGS84", varnel::clRed},
        {"A goes to B", "WGS84", "WGS84", "ED50", "ED50", varnel::clAqua},
        {"B goes to A", "ED50", "WGS84", "ED50", "WGS84", varnel::clLime},
        {"a stale name goes to A", "OLD", "WGS84", "ED50", "WGS84", varnel::clRed},
        {"comparison is case-sensitive", "wgs84", "WGS84", "ED50", "WGS84", varnel::clRed},
        {"A's empty name", "[CLICK TO SELECT DATUM]", "", "ED50", "", varnel::clRed},
        {"empty chooser with A empty goes to B", "", "", "ED50", "ED50", varnel::clAqua},
        {"equal names stay, always A's colour", "SAME", "SAME", "SAME", "SAME", varnel::clAqua},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(varnel::ToggledDatumName(c.chooser, c.nameA, c.nameB), c.toggled);
        EXPECT_EQ(varnel::DatumChooserColor(c.chooser, c.nameA, c.nameB, varnel::clAqua, varnel::clLime),
                  c.color);
    }
}

TEST(ParameterTexts, DatumAndEllipsoidTextsByTheChooserPair) {
    struct Case {
        const char* what;
        QString first, second;
        std::string datum, ellipsoid;
    };
    const Case cases[] = {
        {"A then B", "WGS84", "ED50", kWgs + " " + kEd50,
         "6378137 0.00335281066474748 6378388 0.00336700336700337"},
        {"B then A", "ED50", "WGS84", kEd50 + " " + kWgs,
         "6378388 0.00336700336700337 6378137 0.00335281066474748"},
        {"A twice (parameters as typed: 0.0 stays)", "WGS84", "WGS84", kWgs + " " + kWgs,
         "6378137 0.00335281066474748 6378137 0.00335281066474748"},
        {"B twice", "ED50", "ED50", kEd50 + " " + kEd50,
         "6378388 0.00336700336700337 6378388 0.00336700336700337"},
        {"A and a reset chooser", "WGS84", "[CLICK TO SELECT DATUM]", "", ""},
        {"names compared exactly", "wgs84", "ED50", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(varnel::BuildDatumParamString(kA, kB, c.first, c.second), c.datum);
        EXPECT_EQ(varnel::BuildEllipsoidParamString(kA, kB, c.first, c.second), c.ellipsoid);
    }
    // Equal names: the first match holds, A's values first whatever the order.
    DatumDefinition sameB = kB;
    sameB.name = "WGS84";
    EXPECT_EQ(varnel::BuildDatumParamString(kA, sameB, "WGS84", "WGS84"), kWgs + " " + kEd50);
    EXPECT_EQ(varnel::BuildEllipsoidParamString(kA, sameB, "WGS84", "WGS84"),
              "6378137 0.00335281066474748 6378388 0.00336700336700337");
}

TEST(ParameterTexts, InverseFlatteningThatIsNoNumberRaisesOnlyWhenItsDatumIsUsed) {
    EXPECT_EQ(varnel::FlatteningText("298.257223563"), "0.00335281066474748");
    EXPECT_EQ(varnel::FlatteningText(" 297 "), "0.00336700336700337");
    DatumDefinition bad = kB;
    bad.inverseFlattening = "abc";
    try {
        varnel::BuildDatumParamString(kA, bad, "WGS84", "ED50");
        ADD_FAILURE() << "no error";
    } catch (const varnel::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW(varnel::BuildEllipsoidParamString(kA, bad, "ED50", "ED50"), varnel::EConvertError);
    // Only the matched datums are converted.
    EXPECT_EQ(varnel::BuildDatumParamString(kA, bad, "WGS84", "WGS84"), kWgs + " " + kWgs);
    // A zero inverse flattening is an error, never an infinite flattening.
    bad.inverseFlattening = "0";
    EXPECT_THROW(varnel::BuildDatumParamString(kA, bad, "ED50", "ED50"), std::domain_error);
}

TEST(ParameterTexts, TmTextReadsTheAnglesAndPassesTheRestAsTyped) {
    struct Case {
        varnel::TTmParameters tm;
        std::string text;
    };
    const Case cases[] = {
        {{"51 30", "0", "1", "9500000", "0"}, "51.5 0 1 9500000 0"},
        {{"-3 30 0", "-0 30", "0.9996", "500000", "0"}, "-3.5 -0.5 0.9996 500000 0"},
        {{"abc", "", "1", "500000", "0"}, "0 0 1 500000 0"}, // no number reads as 0
        {{"", "", "0.9996", "", ""}, "0 0 0.9996  "},        // empty fields leave fewer numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(varnel::BuildTmParamString(c.tm), c.text) << c.text;
    EXPECT_EQ(varnel::TmParameterCaption({"-3 30 0", "0", "1", "9500000", "0"}),
              "CM:-3 30 0 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
    EXPECT_EQ(varnel::TmParameterCaption({}), "CM: RL: SF: FE: FN: (Click to Edit)");
}

TEST(ParameterTexts, AngleFormsCycleThroughDmsDegreesAndDm) {
    // The design precisions: degrees 8, minutes 6, seconds 4.
    struct Step {
        QString lat, lon;
    };
    const auto cycle = [](std::vector<Step> steps) {
        QString lat = steps.front().lat, lon = steps.front().lon;
        for (size_t i = 1; i < steps.size(); ++i) {
            ASSERT_TRUE(varnel::CycleAngleFormat(lat, lon, varnel::DefaultOutputPrecisions())) << i;
            EXPECT_EQ(lat, steps[i].lat) << i;
            EXPECT_EQ(lon, steps[i].lon) << i;
        }
    };
    cycle({{"46 25 30.255", "-30 44 55.876"},
           {"46.42507083", "-30.74885444"},
           {"46  25.504250", "-30  44.931266"},
           {"46  25  30.2550", "-30  44  55.8760"}});
    // Two numbers in one field take both to D M S; a field without numbers reads as 0.
    cycle({{"41 30", "29"}, {"41  30  0.0000", "29  0  0.0000"}});
    cycle({{"41", "E29"}, {"41  0.000000", "0  0.000000"}});
    // The sign of "-0" degrees survives a whole cycle.
    cycle({{"-0 30 15", "0 0 1"},
           {"-0.50416667", "0.00027778"},
           {"-0  30.250000", "0  0.016667"},
           {"-0  30  15.0000", "0  0  1.0000"},
           {"-0.50416667", "0.00027778"}});
    QString lat, lon = "N";
    EXPECT_FALSE(varnel::CycleAngleFormat(lat, lon, varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(lon, "N");
}

} // namespace
