// Control points of a local datum and their WGS-84 ECEF coordinates made by PROJ's cct, for the
// tests of the 3-D Helmert estimation and of "Set As New Datum".
#pragma once

#include "calculator/GridCells.h"

#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

// The header of a Helmert control-point grid.
inline const QStringList kHeader{"No", "Xwgs", "Ywgs", "Zwgs", "Xloc", "Yloc", "Zloc"};

// Seven parameters of a local datum's transformation to WGS-84: ppm, arc-seconds, metres.
struct Seven {
    double ds, rx, ry, rz, dx, dy, dz;
};
// Rotations of 1–2″, shifts of 2–3 km, a scale of 10–20 ppm: small enough for the linearisation
// about zero rotation, large enough that a wrong sign shows.
inline const Seven kLocal{14.25, 1.35, -1.8, 1.15, 2480.125, -2215.5, 2790.75};

// Local ECEF points over about 10 km near Ankara (International 1924 ellipsoid), in 6-decimal
// texts as a control-point file holds them.
std::vector<std::array<std::string, 3>> LocalPoints();

// WGS-84 points from local ones through PROJ's exact coordinate-frame Helmert; nothing when cct
// cannot be run.
std::optional<std::vector<std::vector<double>>> CctToWgs(const std::vector<std::array<std::string, 3>>& local,
                                                         const Seven& p);

// The control-point grid: header, then P1, P2, … with the WGS-84 coordinates (each moved by a
// seeded uniform noise within ±noise metres) and the local ones, 6 decimals.
TCellTable Grid(const std::vector<std::array<std::string, 3>>& local,
                const std::vector<std::vector<double>>& wgs, double noise = 0);

} // namespace varnel::testing
