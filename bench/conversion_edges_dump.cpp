// Every result of the geodetic conversions on edge inputs, written as text: the geodetic routines'
// text entry points, Sondara's own steps, the conversion pages' single points and the batch members'
// files, each at several decimals settings. Two builds that write the same files give the same bytes
// for every one of these inputs (bench/outputs_proof.sh hashes the files).
//
//   conversion_edges_dump <folder>
//
// writes into <folder> one file per entry point (routine-*.txt, sondara-*.txt), per page conversion
// (page-*.txt) and per batch member (batch-*.txt). The inputs: points at and next to the poles and
// the polar axis, -0, the origin, many decimals, exponents ("4.1e1"), far eastings and northings,
// longitudes far from the central meridian, points the routines refuse, text that is no number, and
// parameter texts that cannot convert. The decimals settings: 0, 3, 8, 12, 14 and 18 places, mixed
// ones, settings outside 0-18, and settings that are not integers (the routines throw; the line
// says so).
//
// Only the text entry points are called, so the same source builds before and after a change of the
// routines' inner structure.
#include "calculator/BatchConversion.h"
#include "calculator/PageConversions.h"
#include "calculator/testing/ConversionDatums.h"
#include "geodesy/OutputPrecisions.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "platform/Locale.h"
#include "positioning/TextRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <vector>

using namespace varnel;

namespace {

// A decimals setting as the units window holds it: texts, read at every call.
class TDecimals : public OutputPrecisions {
  public:
    TDecimals(std::string degrees, std::string distance)
        : degrees_(std::move(degrees)), distance_(std::move(distance)) {}
    std::string UDist() const override { return distance_; }
    std::string UDeg() const override { return degrees_; }
    std::string Name() const { return "deg=" + degrees_ + " dist=" + distance_; }

  private:
    std::string degrees_, distance_;
};

const std::vector<TDecimals>& DecimalsSettings() {
    static const std::vector<TDecimals> settings{
        {"8", "3"}, {"0", "0"}, {"3", "3"},   {"12", "12"}, {"14", "14"}, {"18", "18"},
        {"8", "0"}, {"0", "8"}, {"2.5", "3"}, {"8", "2.5"}, {"-1", "-1"}, {"19", "20"},
    };
    return settings;
}

// One output file, a line at a time.
class TOut {
  public:
    TOut(const QString& folder, const std::string& name) {
        const QString path = folder + "/" + QString::fromStdString(name);
        file_ = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!file_) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    ~TOut() {
        if (std::fclose(file_) != 0) {
            std::fprintf(stderr, "cannot finish an output file\n");
            std::exit(1);
        }
    }
    TOut(const TOut&) = delete;
    TOut& operator=(const TOut&) = delete;

    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
        std::fputc('\n', file_);
    }
    void Bytes(const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, bytes.size(), file_); }

  private:
    std::FILE* file_ = nullptr;
};

// A text in quotes with its tabs, line ends and other control bytes spelled out.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string Quoted(const QString& text) {
    return Quoted(text.toStdString());
}

// A long double to its last bit: 21 significant digits.
std::string Exact(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

// The routine's result text, or what it threw.
template <typename F> std::string Result(F&& call) {
    try {
        return Quoted(call());
    } catch (const std::exception& e) {
        return std::string("throws ") + Quoted(std::string(e.what()));
    } catch (...) {
        return "throws an unknown exception";
    }
}

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// ---- Inputs ---------------------------------------------------------------------------------------

struct TEllipsoid {
    const char* name;
    long double a, f;
};
const TEllipsoid kEllipsoids[] = {
    {"WGS-84", 6378137.0L, 1 / 298.257223563L},
    {"Hayford", 6378388.0L, 1 / 297.0L},
    {"Bessel", 6377397.155L, 1 / 299.1528128L},
    {"sphere", 6371000.0L, 0.0L},
};

struct TTriple {
    long double v[3];
};

// Geodetic points as numbers: latitude, longitude (degrees), height (metres).
const TTriple kGeodeticNumbers[] = {
    {{41.12345678L, 15.5L, 100.123L}},
    {{41.123456789012345678L, 15.987654321098765432L, 123.456789012345678L}},
    {{90, 15, 0}},
    {{-90, 15, 0}},
    {{89.99999999L, 15, 0}},
    {{-89.999999999999L, -165, 10}},
    {{-0.0L, -0.0L, -0.0L}},
    {{0, 0, 0}},
    {{1e-300L, 1e-300L, 0}},
    {{41, 180, 0}},
    {{41, -180, 0}},
    {{41, 360.5L, 0}},
    {{91, 15, 0}},
    {{41, 15, 1e7L}},
    {{41, 15, -6.4e6L}},
    {{kNaN, 15, 0}},
    {{41, kInf, 0}},
};

// ECEF points as numbers (metres).
const TTriple kEcefNumbers[] = {
    {{4656600.123L, 1247700.456L, 4162700.789L}},
    {{4656600.123456789012L, 1247700.987654321L, 4162700.5555555555L}},
    {{-4656600, -1247700, -4162700}},
    {{0, 0, 6356752.314L}},
    {{0, 0, -6356752.314L}},
    {{1e-9L, 0, 6356752.314L}},
    {{0.001L, 0, 6356752.314L}},
    {{1, 0, 6356752}},
    {{0, 0, 0}},
    {{-0.0L, -0.0L, -0.0L}},
    {{6378137, 0, 0}},
    {{-6378137, 0, 0}},
    {{0, 6378137, 0}},
    {{0, -6378137, 0}},
    {{10, 10, 10}},
    {{1e9L, 1e9L, 1e9L}},
    {{kNaN, 0, 0}},
    {{kInf, 0, 0}},
};

// Point texts of latitude, longitude and height (the datum pipeline's geodetic input).
const char* const kGeodeticTexts[] = {
    "41.12345678 15.5 100.123",
    "41.123456789012345678 15.987654321098765432 123.456789012345678",
    "4.1e1 1.5e1 1e2",
    "4.1E+01 15 1e-3",
    "90 15 0",
    "-90 15 0",
    "89.99999999 15 0",
    "89.999999999999 -15 0",
    "-0 -0 -0",
    "0 0 0",
    "1e-300 1e-300 0",
    "-41.5 -15.5 -100",
    "41 179.99999999 0",
    "41 -180 0",
    "41 75 0",
    "0 105 0",
    "91 15 0",
    "41 15 1e7",
    "41 15 -6.4e6",
    "  41.5\t15.5\t100  ",
    "41.5 15.5 100 7",
    "41.5,15.5,100",
    "41 15",
    "41",
    "",
    "abc 15 0",
    "nan 15 0",
    "inf 15 0",
    "1e400 15 0",
};

// Point texts of X, Y, Z.
const char* const kEcefTexts[] = {
    "4656600.123 1247700.456 4162700.789",
    "4656600.123456789012 1247700.987654321 4162700.5555555555",
    "4.6566e6 1.2477e6 4.1627e6",
    "-4656600 -1247700 -4162700",
    "0 0 6356752.314",
    "0 0 -6356752.314",
    "1e-9 0 6356752.314",
    "0 0 0",
    "-0 -0 -0",
    "6378137 0 0",
    "10 10 10",
    "1e9 1e9 1e9",
    "4656600 1247700",
    "",
    "abc 0 0",
    "nan 0 0",
    "1e400 0 0",
};

// Latitude and longitude texts for the forward projections.
const char* const kLatLonTexts[] = {
    "41 15",
    "41.123456789012345 15.987654321",
    "4.1e1 1.5e1",
    "90 15",
    "-90 15",
    "89.9999999 15",
    "-89.9999999 15.0000001",
    "0 15",
    "-0 -0",
    "0 0",
    "41 25",
    "41 45",
    "0 105",
    "-41.5 -3",
    "41 15 100",
    "41",
    "",
    "abc 15",
    "nan 15",
    "1e400 15",
};

// Easting and northing texts for the inverse projections.
const char* const kGridTexts[] = {
    "500000 4500000",
    "500000.123456789012 4500000.987654321",
    "5e5 4.5e6",
    "500000 0",
    "-0 -0",
    "0 0",
    "500000 9996000",
    "500000 9997000",
    "500000 -9996000",
    "500000 20000000",
    "1500000 4500000",
    "900000 4500000",
    "-1000000 4500000",
    "600000 9900000",
    "500000 4500000 7",
    "500000",
    "",
    "abc 4500000",
    "nan 1",
    "1e400 1",
};

// Seven Helmert parameters: ds rx ry rz dx dy dz.
const char* const kHelmertParameters[] = {
    "-1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7",
    "6.7 -0.202 -0.045 2.455 598.1 73.7 418.2",
    "0 0 0 0 0 0 0",
    "1e3 1e3 -1e3 1e3 1e6 -1e6 1e6",
    "-0 -0 -0 -0 -0 -0 -0",
};

const char* const kHelmertModes[] = {"WGS", "BLH", "wgs", ""};

struct TNamedText {
    std::string name, text;
};

// Datum texts (18 numbers): the pages' two test datums both ways, WGS-84 then a local datum (as
// Sondara builds it), the identity, exponents, and texts that cannot convert.
std::vector<TNamedText> DatumTexts() {
    using varnel::testing::ConversionTextsFor;
    return {
        {"left-right", ConversionTextsFor(TPageConversion::DatumForward).datum},
        {"right-left", ConversionTextsFor(TPageConversion::DatumReverse).datum},
        {"wgs-local", "6378137 0.00335281066474748 0 0 0 0 0 0 0 "
                      "6378388 0.00336700336700337 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7"},
        {"identity", "6378137 0.00335281066474748 0 0 0 0 0 0 0 6378137 0.00335281066474748 0 0 0 0 0 0 0"},
        {"exponents", "6.378388e6 3.36700336700337e-3 -1.1e0 3.9e-1 -2.5e-1 1.13 -8.41e1 -1.018e2 -1.297e2 "
                      "6.377397155e6 3.34277318217481e-3 6.7 -2.02e-1 -4.5e-2 2.455 5.981e2 7.37e1 4.182e2"},
        {"17-numbers", "6378388 0.00336700336700337 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7 "
                       "6377397.155 0.00334277318217481 6.7 -0.202 -0.045 2.455 598.1 73.7"},
        {"nan", "6378388 nan -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7 "
                "6377397.155 0.00334277318217481 6.7 -0.202 -0.045 2.455 598.1 73.7 418.2"},
        {"empty", ""},
    };
}

// TM parameter texts: CM RL SF FE FN.
const char* const kTmTexts[] = {
    "15 0 0.9996 500000 0",
    "27 0 0.9996 500000 0",
    "15 39 0.9999 1000000 500000",
    "1.5e1 0 9.996e-1 5e5 0",
    "15 0 0 500000 0",
    "15 0 0.9996 500000",
    "abc",
};

// Ellipsoid texts: a f (further numbers ignored by the routines, read by Sondara's projection).
const char* const kEllipsoidTexts[] = {
    "6377397.155 0.00334277318217481",
    "6378137 0.00335281066474748",
    "6378137 0.00335281066474748 6378388 0.00336700336700337",
    "6378388 0",
    "6378137",
    "abc def",
};

// Sondara's ellipsoid texts: WGS-84 then the local ellipsoid; long first words shift the numbers read.
const char* const kSondaraEllipsoidTexts[] = {
    "6378137 0.00335281066474748 6378388 0.00336700336700337",
    "6378137 0.0033528106647474 6377397.155 0.00334277318217481",
    "637813700000000000000123 0.0033528106647474 6378388 0.003367",
    "6378137 0.00335281066474748 6378388",
    "6378137 0.00335281066474748",
    "",
};

// ---- The routines ---------------------------------------------------------------------------------

void DumpRoutines(const QString& folder) {
    const auto datums = DatumTexts();
    {
        TOut out(folder, "routine-GeodeticToEcef.txt");
        for (const TEllipsoid& e : kEllipsoids)
            for (const TTriple& p : kGeodeticNumbers)
                out.Line("%s %s %s %s -> %s", e.name, Exact(p.v[0]).c_str(), Exact(p.v[1]).c_str(),
                         Exact(p.v[2]).c_str(),
                         Result([&] { return GeodeticToEcef(p.v[0], p.v[1], p.v[2], e.a, e.f); }).c_str());
    }
    {
        TOut out(folder, "routine-EcefToGeodetic.txt");
        for (const TDecimals& d : DecimalsSettings())
            for (const TEllipsoid& e : kEllipsoids)
                for (const TTriple& p : kEcefNumbers)
                    out.Line(
                        "%s %s %s %s %s -> %s", d.Name().c_str(), e.name, Exact(p.v[0]).c_str(),
                        Exact(p.v[1]).c_str(), Exact(p.v[2]).c_str(),
                        Result([&] { return EcefToGeodetic(p.v[0], p.v[1], p.v[2], e.a, e.f, d); }).c_str());
    }
    {
        TOut out(folder, "routine-Helmert7.txt");
        for (const char* mode : kHelmertModes)
            for (const char* point : kEcefTexts)
                for (const char* parameters : kHelmertParameters) {
                    const std::string text = std::string(point) + " " + parameters;
                    out.Line("%s %s -> %s", Quoted(std::string(mode)).c_str(), Quoted(text).c_str(),
                             Result([&] { return Helmert7(mode, text); }).c_str());
                }
        for (const char* text : {"1 2 3 4 5 6 7 8 9", "1 2 3 4 5 6 7 8 9 nan", "", "abc"})
            out.Line("\"WGS\" %s -> %s", Quoted(std::string(text)).c_str(),
                     Result([&] { return Helmert7("WGS", text); }).c_str());
    }
    {
        TOut out(folder, "routine-TransformGeodeticDatum.txt");
        for (const char* mode : {"XYZ", "BLH"})
            for (const TNamedText& datum : datums)
                for (const TDecimals& d : DecimalsSettings())
                    for (const char* point : kGeodeticTexts)
                        out.Line("%s %s %s %s -> %s", mode, datum.name.c_str(), d.Name().c_str(),
                                 Quoted(std::string(point)).c_str(),
                                 Result([&] {
                                     return TransformGeodeticDatum(mode, point, datum.text, d);
                                 }).c_str());
    }
    {
        TOut out(folder, "routine-TransformEcefDatum.txt");
        for (const char* mode : {"XYZ", "BLH"})
            for (const TNamedText& datum : datums)
                for (const TDecimals& d : DecimalsSettings())
                    for (const char* point : kEcefTexts)
                        out.Line(
                            "%s %s %s %s -> %s", mode, datum.name.c_str(), d.Name().c_str(),
                            Quoted(std::string(point)).c_str(),
                            Result([&] { return TransformEcefDatum(mode, point, datum.text, d); }).c_str());
    }
    {
        TOut forward(folder, "routine-TmForward.txt");
        TOut inverse(folder, "routine-TmInverse.txt");
        for (const char* tm : kTmTexts)
            for (const char* ellipsoid : kEllipsoidTexts) {
                for (const char* point : kLatLonTexts)
                    forward.Line("%s %s %s -> %s", Quoted(std::string(tm)).c_str(),
                                 Quoted(std::string(ellipsoid)).c_str(), Quoted(std::string(point)).c_str(),
                                 Result([&] { return TmForward(point, tm, ellipsoid); }).c_str());
                for (const char* point : kGridTexts)
                    inverse.Line("%s %s %s -> %s", Quoted(std::string(tm)).c_str(),
                                 Quoted(std::string(ellipsoid)).c_str(), Quoted(std::string(point)).c_str(),
                                 Result([&] { return TmInverse(point, tm, ellipsoid); }).c_str());
            }
    }
    {
        TOut forward(folder, "routine-GeodeticToTm.txt");
        TOut inverse(folder, "routine-TmToGeodetic.txt");
        // The grid's ellipsoid first: the second datum's (Bessel on the pages' test datums).
        const char* const ellipsoids[] = {kEllipsoidTexts[0], kEllipsoidTexts[1], kEllipsoidTexts[4]};
        const char* const tms[] = {kTmTexts[0], kTmTexts[2], kTmTexts[4], kTmTexts[5]};
        for (const TNamedText& datum : datums)
            for (const char* tm : tms)
                for (const char* ellipsoid : ellipsoids)
                    for (const TDecimals& d : DecimalsSettings()) {
                        const std::string head = datum.name + " " + Quoted(std::string(tm)) + " " +
                                                 Quoted(std::string(ellipsoid)) + " " + d.Name();
                        for (const char* point : kLatLonTexts)
                            forward.Line("%s %s -> %s", head.c_str(), Quoted(std::string(point)).c_str(),
                                         Result([&] {
                                             return GeodeticToTm(point, datum.text, tm, ellipsoid, d);
                                         }).c_str());
                        for (const char* point : kGridTexts)
                            inverse.Line("%s %s -> %s", head.c_str(), Quoted(std::string(point)).c_str(),
                                         Result([&] {
                                             return TmToGeodetic(point, datum.text, tm, ellipsoid, d);
                                         }).c_str());
                    }
    }
}

// ---- Sondara's steps ------------------------------------------------------------------------------

void DumpSondara(const QString& folder) {
    {
        TOut out(folder, "sondara-EcefToGeodeticFixed.txt");
        for (const TEllipsoid& e : kEllipsoids)
            for (const TTriple& p : kEcefNumbers)
                out.Line(
                    "%s %s %s %s -> %s", e.name, Exact(p.v[0]).c_str(), Exact(p.v[1]).c_str(),
                    Exact(p.v[2]).c_str(),
                    Result([&] { return EcefToGeodeticFixed(p.v[0], p.v[1], p.v[2], e.a, e.f); }).c_str());
    }
    {
        TOut out(folder, "sondara-TMProject.txt");
        for (const char* tm : kTmTexts)
            for (const char* ellipsoid : kSondaraEllipsoidTexts)
                for (const char* point : kLatLonTexts)
                    out.Line("%s %s %s -> %s", Quoted(std::string(tm)).c_str(),
                             Quoted(std::string(ellipsoid)).c_str(), Quoted(std::string(point)).c_str(),
                             Result([&] { return TMProject(point, tm, ellipsoid); }).c_str());
    }
    {
        TOut out(folder, "sondara-TMScaleAndConvergence.txt");
        const double latitudes[] = {0, -0.0, 41, 41.123456789012345, -41.5, 89.9999999, 90, -90};
        const double longitudes[] = {27, 30, 24, 27.000000001, 45, -153};
        for (const char* mode : {"GrdConv", "PtScFac", "grdconv", ""})
            for (const TEllipsoid& e : kEllipsoids)
                for (const double latitude : latitudes)
                    for (const double longitude : longitudes)
                        for (const double sf : {0.9996, 1.0}) {
                            const long double v = TMScaleAndConvergence(mode, static_cast<double>(e.a),
                                                                        static_cast<double>(e.f), latitude,
                                                                        longitude, 27, 0, sf, 500000, 0);
                            out.Line("%s %s %.17g %.17g 27 0 %.17g 500000 0 -> %s",
                                     Quoted(std::string(mode)).c_str(), e.name, latitude, longitude, sf,
                                     Exact(v).c_str());
                        }
    }
}

// ---- The pages ------------------------------------------------------------------------------------

using TFields = std::array<QString, 3>;

const std::vector<TFields>& GeographicFields() {
    static const std::vector<TFields> fields{
        {"41.12345678", "15.5", "100.123"},
        {"41.123456789012345678", "15.987654321098765432", "123.456789012345678"},
        {"41 30 15.5", "15 20 30.25", "100"},
        {"-41 30", "-15 20", "-100"},
        {"-0 30", "-0 0 1", "0"},
        {"-0", "-0", "-0"},
        {"0", "0", "0"},
        {"4.1e1", "1.5e1", "1e2"},
        {"90", "15", "0"},
        {"-90", "15", "0"},
        {"89.99999999", "15", "0"},
        {"41", "75", "0"},
        {"0", "105", "0"},
        {"41", "179.9999999", "1e7"},
        {"91", "15", "0"},
        {"41", "15", ""},
        {"41", "15", "abc"},
        {"41°30'15.5\"", "15°", "1"},
        {"", "", ""},
        {"abc", "15", "0"},
        {"nan", "15", "0"},
        {"1e400", "15", "0"},
    };
    return fields;
}

const std::vector<TFields>& PlanarFields() {
    static const std::vector<TFields> fields{
        {"500000", "4500000", "0"},
        {"500000.123456789012", "4500000.987654321", "12.5"},
        {"5e5", "4.5e6", "0"},
        {"-0", "-0", "-0"},
        {"0", "0", "0"},
        {"500000", "9996000", "0"},
        {"500000", "-9996000", "0"},
        {"500000", "20000000", "0"},
        {"1500000", "4500000", "0"},
        {"900000", "4500000", "0"},
        {"600000", "9900000", "0"},
        {"500000", "4500000", ""},
        {"500000 1", "4500000", "0"},
        {"abc", "1", "2"},
        {"1e400", "4500000", "0"},
    };
    return fields;
}

const std::vector<TFields>& EcefFields() {
    static const std::vector<TFields> fields{
        {"4656600.123", "1247700.456", "4162700.789"},
        {"4656600.123456789012", "1247700.987654321", "4162700.5555555555"},
        {"4.6566e6", "1.2477e6", "4.1627e6"},
        {"0", "0", "6356752.314"},
        {"0", "0", "-6356752.314"},
        {"0", "0", "0"},
        {"-0", "-0", "-0"},
        {"6378137", "0", "0"},
        {"10", "10", "10"},
        {"1e9", "1e9", "1e9"},
        {"1", "2", ""},
        {"1 2", "3", "4"},
        {"abc", "0", "0"},
        {"1e400", "0", "0"},
    };
    return fields;
}

struct TConversion {
    TPageConversion conversion;
    const char* name;
    TBatchInput input;
};
const TConversion kConversions[] = {
    {TPageConversion::GeographicToEcef, "GeographicToEcef", TBatchInput::Geographic},
    {TPageConversion::EcefToGeographic, "EcefToGeographic", TBatchInput::Ecef},
    {TPageConversion::DatumForward, "DatumForward", TBatchInput::Geographic},
    {TPageConversion::DatumReverse, "DatumReverse", TBatchInput::Geographic},
    {TPageConversion::GeographicToTm, "GeographicToTm", TBatchInput::Geographic},
    {TPageConversion::TmToGeographic, "TmToGeographic", TBatchInput::Planar},
    {TPageConversion::EcefDatumForward, "EcefDatumForward", TBatchInput::Ecef},
    {TPageConversion::EcefDatumReverse, "EcefDatumReverse", TBatchInput::Ecef},
};

const std::vector<TFields>& FieldsFor(TBatchInput input) {
    return input == TBatchInput::Geographic ? GeographicFields()
           : input == TBatchInput::Planar   ? PlanarFields()
                                            : EcefFields();
}

// The page's parameter texts: the test datums, the same in exponent form, and unusable ones.
std::vector<std::pair<std::string, TConversionTexts>> PageTexts(TPageConversion c) {
    const TConversionTexts good = varnel::testing::ConversionTextsFor(c);
    TConversionTexts exponents = good;
    exponents.datum = DatumTexts()[4].text;
    exponents.tm = kTmTexts[3];
    TConversionTexts bad = good;
    bad.datum = DatumTexts()[5].text;
    TConversionTexts none;
    return {{"test-datums", good}, {"exponents", exponents}, {"17-numbers", bad}, {"none", none}};
}

void DumpPages(const QString& folder) {
    for (const TConversion& c : kConversions) {
        TOut out(folder, std::string("page-") + c.name + ".txt");
        for (const auto& [textsName, texts] : PageTexts(c.conversion)) {
            out.Line("texts %s: datum %s ellipsoid %s tm %s; check %d", textsName.c_str(),
                     Quoted(texts.datum).c_str(), Quoted(texts.ellipsoid).c_str(), Quoted(texts.tm).c_str(),
                     static_cast<int>(CheckConversionTexts(c.conversion, texts)));
            for (const TDecimals& d : DecimalsSettings())
                for (const TFields& f : FieldsFor(c.input)) {
                    const std::string source = Quoted(f[0]) + " " + Quoted(f[1]) + " " + Quoted(f[2]);
                    std::string line = textsName + " " + d.Name() + " " + source;
                    try {
                        TFields target{"t0", "t1", "t2"};
                        const bool ok = ConvertFields(c.conversion, f, texts, d, target);
                        line += std::string(" -> fields ") + (ok ? "ok " : "failed ") + Quoted(target[0]) +
                                " " + Quoted(target[1]) + " " + Quoted(target[2]);
                    } catch (const std::exception& e) {
                        line += " -> fields throw " + Quoted(std::string(e.what()));
                    }
                    line +=
                        std::string("; empties ") + (FailureEmptiesTarget(c.conversion, f) ? "yes" : "no");
                    try {
                        const std::string input = InputText(c.conversion, f[0], f[1], f[2]);
                        std::array<long double, 3> values{-1, -1, -1};
                        const bool ok = ConvertPoint(c.conversion, input, texts, d, values);
                        line += "; point " + Quoted(input) + (ok ? " ok " : " failed ") + Exact(values[0]) +
                                " " + Exact(values[1]) + " " + Exact(values[2]);
                    } catch (const std::exception& e) {
                        line += "; point throws " + Quoted(std::string(e.what()));
                    }
                    out.Line("%s", line.c_str());
                }
        }
    }
}

// ---- The batch members ----------------------------------------------------------------------------

// A batch file's lines for an input shape, with the line ends and oddities a file may hold.
QByteArray BatchFile(TBatchInput input) {
    std::vector<std::string> lines;
    if (input == TBatchInput::Geographic) {
        lines = {"P1 41.12345678 15.5 100.123",
                 "P2 41.123456789012345678 15.987654321098765432 123.456789012345678",
                 "P3 41.1 15.2 100",
                 "P4 4.1e1 1.5e1 1e2",
                 "P5 4.1E+01 15 1e-3",
                 "P6 41 30 15.5 15 20 30.25 100",
                 "P7 -41 30 -15 20 -100",
                 "P8 -0 30 0 -0 0 1 0",
                 "P9 -0 -0 -0",
                 "P10 0 0 0",
                 "P11 90 15 0",
                 "P12 -90 15 0",
                 "P13 89.99999999 15 0",
                 "P14 89.999999999999 -15 0",
                 "P15 41 75 0",
                 "P16 0 105 0",
                 "P17 41 179.99999999 1e7",
                 "P18 91 15 0",
                 "P19 41 15 -6.4e6",
                 "41.5 15.5 100",
                 "41 30 15 20 100",
                 "P20 41.5 15.5",
                 "P21\t41.5\t15.5\t100",
                 "P22;41.5;15.5;100",
                 "P23,41.5,15.5,100",
                 "P24 abc 15 0",
                 "P25 nan 15 0",
                 "P26 inf 15 0",
                 "P27 1e400 15 0",
                 "P28 41.5 15.5 100 7",
                 "",
                 "   ",
                 "P29 41.5 15.5 100" + std::string(1, '\0') + "garbage",
                 "P30 " + std::string(600, '1'),
                 "P31 41.5 15.5 100\r",
                 "P32 41.5000000000000001 15.4999999999999999 99.9999999999999999"};
    } else if (input == TBatchInput::Planar) {
        lines = {"G1 500000 4500000 0",
                 "G2 500000.123456789012 4500000.987654321 12.5",
                 "G3 5e5 4.5e6 0",
                 "G4 -0 -0 -0",
                 "G5 0 0 0",
                 "G6 500000 9996000 0",
                 "G7 500000 -9996000 0",
                 "G8 500000 20000000 0",
                 "G9 1500000 4500000 0",
                 "G10 900000 4500000 0",
                 "G11 600000 9900000 0",
                 "G12 500000 4500000",
                 "500000 4500000 10",
                 "G13 abc 1 2",
                 "G14 1e400 4500000 0",
                 "G15\t500000.5\t4500000.25\t1e-5",
                 "",
                 "G16 " + std::string(600, '2'),
                 "G17 500000.0000000000001 4499999.9999999999999 0.0000000000001"};
    } else {
        lines = {"E1 4656600.123 1247700.456 4162700.789",
                 "E2 4656600.123456789012 1247700.987654321 4162700.5555555555",
                 "E3 4.6566e6 1.2477e6 4.1627e6",
                 "E4 -4656600 -1247700 -4162700",
                 "E5 0 0 6356752.314",
                 "E6 0 0 -6356752.314",
                 "E7 1e-9 0 6356752.314",
                 "E8 0 0 0",
                 "E9 -0 -0 -0",
                 "E10 6378137 0 0",
                 "E11 10 10 10",
                 "E12 1e9 1e9 1e9",
                 "4656600 1247700 4162700",
                 "E13 4656600 1247700",
                 "E14 abc 0 0",
                 "E15 1e400 0 0",
                 "",
                 "E16 " + std::string(600, '3'),
                 "E17 4656600.0000000000001 1247699.9999999999999 4162700.5"};
    }
    QByteArray bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        bytes += QByteArray::fromStdString(lines[i]);
        bytes += i % 3 == 1 ? "\n" : "\r\n"; // LF and CR LF lines mixed
    }
    bytes += "LAST 1 2 3"; // no line end
    return bytes;
}

void DumpBatch(const QString& folder) {
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(1);
    }
    const QString outPath = work.filePath("out.txt");
    for (const TBatchMember& member : BatchMembers()) {
        TOut out(folder, std::string("batch-") + member.handler + ".txt");
        const QString inPath = work.filePath("in.txt");
        {
            QFile in(inPath);
            if (!in.open(QIODevice::WriteOnly) || in.write(BatchFile(member.input)) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(inPath));
                std::exit(1);
            }
        }
        const long long lines = CountBatchLines(inPath);
        out.Line("member %s: %lld lines", member.handler, lines);
        std::vector<std::pair<std::string, TBatchParameters>> sets;
        if (member.fitted == TFittedTransform::None) {
            for (const auto& [name, texts] : PageTexts(member.conversion)) {
                TBatchParameters p;
                p.texts = texts;
                sets.push_back({name, p});
            }
        } else {
            const bool affine = member.fitted == TFittedTransform::AffineForward ||
                                member.fitted == TFittedTransform::AffineReverse;
            TBatchParameters p;
            p.captions = affine ? QStringList{"100.5", "0.9999", "0.0001", "-200.25", "-0.0001", "0.9999"}
                                : QStringList{"1.00001", "0.00002", "100", "-50"};
            sets.push_back({"fitted", p});
            TBatchParameters exponents;
            exponents.captions =
                affine ? QStringList{"1.005e2", "9.999e-1", "1e-4", "-2.0025e2", "-1e-4", "9.999e-1"}
                       : QStringList{"1.00001e0", "2e-5", "1e2", "-5e1"};
            sets.push_back({"fitted-exponents", exponents});
            TBatchParameters bad;
            bad.captions =
                affine ? QStringList{"0", "0", "0", "0", "0", "0"} : QStringList{"0", "0", "0", "abc"};
            sets.push_back({"fitted-unusable", bad});
        }
        for (const auto& [setName, parameters] : sets)
            for (const TDecimals& d : DecimalsSettings())
                for (const std::string separator : {"\t", ","}) {
                    if (separator != "\t" && d.Name() != DecimalsSettings().front().Name()) continue;
                    QFile::remove(outPath);
                    out.Line("== %s %s separator %s", setName.c_str(), d.Name().c_str(),
                             Quoted(separator).c_str());
                    try {
                        const TBatchResult r =
                            ConvertBatchFile(member, inPath, outPath, separator, parameters, d, lines);
                        out.Line("status %d count %lld lines %lld expected %lld long %lld nonfinite %lld "
                                 "failed %lld",
                                 static_cast<int>(r.status), r.count, r.lines, r.expected, r.longLines,
                                 r.nonFinite, r.failed);
                        out.Line("text %s", Quoted(BatchResultText(member, r, "out.txt")).c_str());
                        QFile written(outPath);
                        if (written.open(QIODevice::ReadOnly)) {
                            out.Line("output:");
                            out.Bytes(written.readAll());
                            out.Line("(end)");
                        } else {
                            out.Line("no output file");
                        }
                    } catch (const std::exception& e) {
                        out.Line("throws %s; output file %s", Quoted(std::string(e.what())).c_str(),
                                 QFile::exists(outPath) ? "exists" : "absent");
                    }
                    if (separator != "\t") continue;
                    try {
                        for (const TPreviewRow& row : PreviewBatchFile(member, inPath, d)) {
                            std::string line = "preview";
                            for (const std::optional<QString>& cell : row) {
                                line += ' ';
                                line += cell ? Quoted(*cell) : std::string("(none)");
                            }
                            out.Line("%s", line.c_str());
                        }
                    } catch (const std::exception& e) {
                        out.Line("preview throws %s", Quoted(std::string(e.what())).c_str());
                    }
                }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ResetNumericLocale();
    if (argc != 2) {
        std::fprintf(stderr, "usage: conversion_edges_dump <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    DumpRoutines(folder);
    DumpSondara(folder);
    DumpPages(folder);
    DumpBatch(folder);
    return 0;
}
