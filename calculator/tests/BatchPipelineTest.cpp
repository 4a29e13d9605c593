// The eight conversion members' output files against the straightforward computation: every line
// of a file of survey points in four latitude bands converted by the uncached pipeline routines
// (every step's numbers passed on as text), byte for byte.
#include "calculator/BatchConversion.h"

#include "calculator/testing/ConversionDatums.h"

#include "geodesy/OutputPrecisions.h"
#include "geodesy/testing/UncachedPipeline.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Points per band and member: a few thousand under the sanitizers, more in an optimised build.
size_t PointCount() {
    // Any set value wins, also in optimised builds; text without leading digits parses as 0, which
    // gives every band an empty input file and an empty expected output.
    if (const char* n = std::getenv("VARNEL_PIPELINE_POINTS")) return std::strtoul(n, nullptr, 10);
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
    // Unoptimised and AddressSanitizer builds take 500 points for each band of each member.
    return 500;
#else
    return 100000;
#endif
}

// The routine of a conversion as the uncached pipeline computes it, on the input text.
std::string Uncached(TPageConversion c, const std::string& input, const TConversionTexts& t) {
    // Each page conversion maps to one routine. The Forward and Reverse pairs call the same
    // routine with the same arguments, so only the texts from ConversionTextsFor can tell them
    // apart.
    switch (c) {
    case TPageConversion::GeographicToTm:
        return uncached::GeodeticToTm(input, t.datum, t.tm, t.ellipsoid, DefaultOutputPrecisions());
    case TPageConversion::TmToGeographic:
        return uncached::TmToGeodetic(input, t.datum, t.tm, t.ellipsoid, DefaultOutputPrecisions());
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse:
        // The first argument names the output: "BLH" gives geodetic results and "XYZ" gives ECEF
        // results.
        return uncached::TransformGeodeticDatum("BLH", input, t.datum, DefaultOutputPrecisions());
    case TPageConversion::GeographicToEcef:
        return uncached::TransformGeodeticDatum("XYZ", input, t.datum, DefaultOutputPrecisions());
    case TPageConversion::EcefDatumForward:
    case TPageConversion::EcefDatumReverse:
        return uncached::TransformEcefDatum("XYZ", input, t.datum, DefaultOutputPrecisions());
    case TPageConversion::EcefToGeographic:
        return uncached::TransformEcefDatum("BLH", input, t.datum, DefaultOutputPrecisions());
    }
    // This is reached only for a value outside the enumerators. The empty text then yields fewer
    // than n numbers, so the scan assertion in the test fails.
    return {};
}

TEST(BatchPipeline, MembersWriteTheUncachedResultsInEveryBand) {
    // Latitude bands in degrees. Longitudes stay in 13–17.5 and heights in 0–900 m for every band.
    const double bands[][2] = {{0, 15}, {36, 42}, {45, 60}, {60, 75}};
    // The same decimals round both the input text handed to the routine and the expected results.
    const int deg = DegreeDecimals(DefaultOutputPrecisions()),
              dist = DistanceDecimals(DefaultOutputPrecisions());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.txt")), out = dir.filePath(QStringLiteral("out.txt"));
    const size_t count = PointCount();
    // A fixed seed makes every run draw the same points. One generator runs across all members and
    // bands, so each member gets fresh points, and skipping or adding a member changes the points
    // of every later one.
    std::mt19937_64 random(41);
    for (const TBatchMember& member : BatchMembers()) {
        if (member.fitted != TFittedTransform::None) continue;
        const TPageConversion c = member.conversion;
        const TConversionTexts texts = ConversionTextsFor(c);
        for (const auto& band : bands) {
            std::uniform_real_distribution<double> lat(band[0], band[1]), lon(13, 17.5), h(0, 900);
            std::string file, expected;
            for (size_t i = 0; i < count; ++i) {
                const double phi = lat(random), lambda = lon(random), height = h(random);
                double v[3] = {phi, lambda, height};
                // Planar input is a rough easting and northing about central meridian 15. For φ=45
                // and λ=16: E ≈ 500000 + 6377397.155·0.7071·0.01745 ≈ 578706 and N ≈
                // 6366742.5·0.7854 ≈ 5000438. The height stays the third value.
                if (member.input == TBatchInput::Planar) {
                    const double r = phi * M_PI / 180;
                    v[0] = 500000 + 6377397.155 * std::cos(r) * (lambda - 15) * M_PI / 180;
                    v[1] = 6366742.5 * r;
                } else if (member.input == TBatchInput::Ecef) {
                    long double xyz[3];
                    // ECEF input comes from the ellipsoid with a=6378388 and f=1/297, computed in
                    // long double and then narrowed to double.
                    TEllipsoidEcef(6378388, 1 / 297.0L).Forward(phi, lambda, height, xyz);
                    for (int k = 0; k < 3; ++k)
                        v[k] = static_cast<double>(xyz[k]);
                }
                char line[120];
                std::snprintf(line, sizeof line, "P%zu %.8f %.8f %.3f", i, v[0], v[1], v[2]);
                file += line;
                file += "\n";
                // The line's numbers as the member writes them for the routine, then its result.
                double read[3];
                // The scan skips the "P" and the digits of i. This makes the expected result start
                // from the rounded numbers written to the file, not from the drawn doubles.
                ASSERT_EQ(ScanDoubles(line + 1 + std::to_string(i).size(), read, 3), 3);
                const int inputDecimals = member.input == TBatchInput::Geographic ? deg : dist;
                std::string input =
                    FloatToStrFixed(read[0], inputDecimals) + ' ' + FloatToStrFixed(read[1], inputDecimals);
                // TM members hand only two numbers to the routine. Their height passes through
                // unchanged and is appended after the results.
                if (!member.Tm()) input += ' ' + FloatToStrFixed(read[2], dist);
                long double result[3];
                const int n = ResultCount(c);
                // All n results must scan back; on failure the message shows the input line.
                ASSERT_EQ(ScanLongDoubles(Uncached(c, input, texts), result, n, true), n) << line;
                expected += "P" + std::to_string(i);
                for (int k = 0; k < n; ++k)
                    expected += '\t' + FloatToStrFixed(result[k], ResultIsAngle(c, k) ? deg : dist);
                if (member.Tm()) expected += '\t' + FloatToStrFixed(read[2], dist);
                // Expected lines end in CR LF even though the input lines end in LF alone.
                expected += "\r\n";
            }
            QFile f(in);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file.data(), static_cast<qint64>(file.size()));
            f.close();
            TBatchParameters parameters;
            parameters.texts = texts;
            ConvertBatchFile(member, in, out, "\t", parameters, DefaultOutputPrecisions(),
                             static_cast<long long>(count));
            QFile written(out);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            // The comparison is byte for byte; on failure the message names the member's handler
            // and the band.
            ASSERT_TRUE(bytes.toStdString() == expected)
                << member.handler << " latitudes " << band[0] << "-" << band[1];
        }
    }
}

} // namespace
