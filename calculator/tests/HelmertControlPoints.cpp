/*
 * Builds the control-point data for the Helmert tests in three steps that callers run in order.
 * LocalPoints turns six fixed geodetic positions into ECEF on the ellipsoid with semi-major axis
 * 6378388 and inverse flattening 297, and keeps them as 6-decimal texts. CctToWgs feeds those
 * texts to PROJ's cct with the seven parameters and reads back three numbers per line. Grid joins
 * both lists into a seven-column table under kHeader, indexing the WGS-84 rows by the local row,
 * so both lists must come from the same LocalPoints call.
 */
#include "HelmertControlPoints.h"

#include "geodesy/TextRoutines.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <random>

namespace varnel::testing {

std::vector<std::array<std::string, 3>> LocalPoints() {
    const double blh[][3] = {{39.90, 32.80, 850},  {39.93, 32.86, 910}, {39.96, 32.79, 1020},
                             {39.88, 32.88, 1105}, {39.95, 32.91, 990}, {39.91, 32.75, 1210}};
    std::vector<std::array<std::string, 3>> points;
    for (const auto& p : blh) {
        // GeodeticToEcef gives text, which ReadNumbers parses into three values; the flattening is
        // taken in long double.
        const auto xyz = ReadNumbers(GeodeticToEcef(p[0], p[1], p[2], 6378388, 1 / 297.0L), 3);
        points.push_back(
            {FloatToStrFixed(xyz[0], 6), FloatToStrFixed(xyz[1], 6), FloatToStrFixed(xyz[2], 6)});
    }
    return points;
}

std::optional<std::vector<std::vector<double>>> CctToWgs(const std::vector<std::array<std::string, 3>>& local,
                                                         const Seven& p) {
    std::string input;
    for (const auto& l : local)
        input += l[0] + " " + l[1] + " " + l[2] + "\n";
    // Each parameter becomes one cct option; for example, the scale 14.25 becomes "+s=" followed
    // by FloatToStr of 14.25.
    auto arg = [](const char* key, double v) { return std::string(key) + FloatToStr(v); };
    const auto out = RunTool("cct",
                             {"-d", "9", "+proj=helmert", "+convention=coordinate_frame", "+exact",
                              arg("+s=", p.ds), arg("+rx=", p.rx), arg("+ry=", p.ry), arg("+rz=", p.rz),
                              arg("+x=", p.dx), arg("+y=", p.dy), arg("+z=", p.dz)},
                             input);
    // When cct cannot run or fails, the caller gets nothing and can stop before any fit.
    if (!out) return std::nullopt;
    return ReadRows(*out, 3);
}

TCellTable Grid(const std::vector<std::array<std::string, 3>>& local,
                const std::vector<std::vector<double>>& wgs, double noise) {
    // The fixed seed makes the noise, and so the fit's residuals and σ0, the same on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> jitter(-noise, noise);
    TCellTable grid(7, {kHeader});
    for (size_t i = 0; i < local.size(); ++i) {
        // Rows are named from 1: index 0 gives P1. Columns 1–3 hold the jittered WGS-84 values,
        // and columns 4–6 hold the local texts unchanged.
        QStringList row{QStringLiteral("P%1").arg(i + 1)};
        for (int k = 0; k < 3; ++k)
            row << QString::fromStdString(FloatToStrFixed(wgs[i][k] + jitter(gen), 6));
        for (int k = 0; k < 3; ++k)
            row << QString::fromStdString(local[i][k]);
        grid.AddRow(row);
    }
    return grid;
}

} // namespace varnel::testing
