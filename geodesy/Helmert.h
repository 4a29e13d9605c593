// Seven-parameter Helmert transformation between a datum and WGS-84, and the datum pipelines built
// on it.
//
// The seven parameters of a datum, in this order in every text: ds (scale difference, ppm), rx, ry,
// rz (rotations, arc-seconds, coordinate-frame convention, exact rotation matrix R3(rz)·R2(ry)·R1(rx))
// and dx, dy, dz (translations, metres), describing the transformation from the datum to WGS-84.
// A datum text holds 18 numbers: the first datum's a, f, ds, rx, ry, rz, dx, dy, dz, then the
// second datum's nine. Every intermediate point passes through general-form text (15 significant
// digits).
#pragma once

#include "geodesy/GeodeticEcef.h"

#include <string>

namespace varnel {

// text: X Y Z ds rx ry rz dx dy dz, read as doubles. Mode "WGS": datum to WGS-84,
// s·R·(X, Y, Z) + (dx, dy, dz); any other mode: WGS-84 to datum, (s·R)⁻¹·((X, Y, Z) − (dx, dy, dz)).
// Result "X\tY\tZ" in general form; "0" when the text does not begin with ten finite numbers.
std::string Helmert7(const std::string& mode, const std::string& text);

// point: latitude, longitude (degrees), height (metres) on the first datum of `datum`, read as doubles;
// the datum text is read as 18 doubles. Converts to the second datum: mode "XYZ" gives "X\tY\tZ" in
// general form, any other mode (callers pass "BLH") the toGeodetic step's text on the second datum's
// ellipsoid, with `precisions`. "0" when the point text holds fewer than three or the datum text fewer than
// 18 finite numbers, or when a step yields no point.
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions,
                                   EcefToGeodeticFn toGeodetic = EcefToGeodetic);

// TransformGeodeticDatum on a point already read: latitude, longitude and height as its text reads.
std::string TransformGeodeticDatumValues(const std::string& mode, const double (&point)[3],
                                         const std::string& datum, const OutputPrecisions& precisions,
                                         EcefToGeodeticFn toGeodetic = EcefToGeodetic);

// The latitude and longitude that TransformGeodeticDatumValues("BLH", point, datum, precisions)'s text
// reads back as, found without the text: false where it does not begin with two finite numbers.
bool TransformGeodeticDatumAngles(const double (&point)[3], const std::string& datum,
                                  const OutputPrecisions& precisions, long double (&angles)[2]);

// The latitude, longitude and height that TransformGeodeticDatumValues("BLH", point, datum, precisions)'s
// text reads back as (ScanLongDoubles), found without the text: false where it does not read as three
// finite numbers.
bool TransformGeodeticDatumBlh(const double (&point)[3], const std::string& datum,
                               const OutputPrecisions& precisions, long double (&blh)[3]);

// TransformGeodeticDatumAngles with the decimals read once by the caller.
bool TransformGeodeticDatumAngles(const double (&point)[3], const std::string& datum,
                                  const ResultDecimals& decimals, long double (&angles)[2]);

// For results that are only written with the decimals read once by the caller: numbers whose fixed
// texts are those of TransformGeodeticDatumBlh's (TransformGeodeticDatumAngles's) numbers.
bool TransformGeodeticDatumWritten(const double (&point)[3], const std::string& datum,
                                   const ResultDecimals& decimals, long double (&blh)[3]);
bool TransformGeodeticDatumAnglesWritten(const double (&point)[3], const std::string& datum,
                                         const ResultDecimals& decimals, long double (&angles)[2]);

// The X, Y and Z that TransformGeodeticDatumValues("XYZ", point, datum, precisions)'s text reads
// back as (ScanLongDoubles), found without the text: false where it does not read as three finite
// numbers.
bool TransformGeodeticDatumXyz(const double (&point)[3], const std::string& datum, long double (&xyz)[3]);

// point: X Y Z (metres) on the second datum of `datum`; the datum text is read as 18 extended values.
// Converts to the first datum (the reverse of TransformGeodeticDatum for the same text): mode "XYZ"
// gives "X\tY\tZ" in general form, any other mode EcefToGeodetic on the first datum's ellipsoid with
// `precisions`.
// "0" when the point text holds fewer than three or the datum text fewer than 18 finite numbers.
std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions);

// The latitude, longitude and height that TransformEcefDatum("BLH", point, datum, precisions)'s text
// reads back as (ScanLongDoubles), found without the text: false where it does not read as three
// finite numbers.
bool TransformEcefDatumBlh(const std::string& point, const std::string& datum,
                           const OutputPrecisions& precisions, long double (&blh)[3]);

// On a point of three plain decimals already read (ScanDoubles), for results that are only written
// with the decimals read once by the caller: numbers whose fixed texts are those of
// TransformEcefDatumBlh's numbers. TransformEcefDatumXyz: the X, Y and Z that TransformEcefDatum("XYZ",
// ...)'s text reads back as, for such a point.
bool TransformEcefDatumWritten(const double (&point)[3], const std::string& datum,
                               const ResultDecimals& decimals, long double (&blh)[3]);
bool TransformEcefDatumXyz(const double (&point)[3], const std::string& datum, long double (&xyz)[3]);

} // namespace varnel
