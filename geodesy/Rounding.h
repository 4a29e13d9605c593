// How a geodetic operation rounds the numbers it hands on: as computed, or as the text a pipeline
// writes them in reads back (so that numbers passed between steps give the bytes the texts gave).
//
// Angles are decimal degrees, distances metres. A rounding that stands for a text is false where
// that text would not read as a finite number.
#pragma once

#include "geodesy/AngleUnits.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <string>

namespace varnel {

struct GeodeticRadians;

class TRounding {
  public:
    enum class TKind {
        None,         // the numbers as computed
        GeneralText,  // as their general-form text (FloatToStr) reads back
        FixedText,    // as their fixed text with the degree or distance decimals reads back
        FixedWritten, // numbers whose fixed texts are those of FixedText's numbers (FixedWrittenValue),
                      // for results that are only written with those decimals
        SondaraFixed, // Sondara's geodetic step: FixedText with 8 degree and 2 distance decimals, the
                      // degrees taken from radians as ConvertAngleUnit "D" takes them
    };

    static constexpr TRounding None() { return TRounding(TKind::None, 0, 0); }
    static constexpr TRounding GeneralText() { return TRounding(TKind::GeneralText, 0, 0); }
    static constexpr TRounding FixedText(int degrees, int distance) {
        return TRounding(TKind::FixedText, degrees, distance);
    }
    static constexpr TRounding FixedWritten(int degrees, int distance) {
        return TRounding(TKind::FixedWritten, degrees, distance);
    }
    static constexpr TRounding SondaraFixed() { return TRounding(TKind::SondaraFixed, 8, 2); }
    // FixedText (FixedWritten) with the decimals of `precisions`: the degrees read first, then the
    // distance; a text that is not an integer throws EConvertError.
    static TRounding FixedText(const OutputPrecisions& precisions);
    static TRounding FixedWritten(const OutputPrecisions& precisions);

    TKind Kind() const { return kind_; }
    int DegreeDecimals() const { return degrees_; }
    int DistanceDecimals() const { return distance_; }

    // An angle (degrees) or a distance (metres) rounded.
    bool Angle(long double degrees, long double& out) const { return Round(degrees, degrees_, out); }
    bool Distance(long double metres, long double& out) const { return Round(metres, distance_, out); }
    // Degrees of an angle in radians, before rounding: RadiansToDegrees, or for SondaraFixed
    // ConvertAngleUnit "D" (a different last bit).
    long double Degrees(long double radians) const {
        return kind_ == TKind::SondaraFixed ? ConvertAngleUnit(radians, "D") : RadiansToDegrees(radians);
    }
    // A geodetic point rounded: latitude and longitude in degrees, then the height.
    bool Geodetic(const GeodeticRadians& point, long double (&blh)[3]) const;
    bool Geodetic(const GeodeticRadians& point, long double (&angles)[2]) const;

    // The number that the general-form text of `rounded`, an angle this rounding gave, reads back
    // as (ReadBackGeneral; the shortcut of ReadBackGeneralOfFixed after FixedText and SondaraFixed).
    bool AngleAsGeneralText(long double rounded, long double& out) const;

    // The text a value is written as: fixed with the decimals for FixedText, FixedWritten and
    // SondaraFixed, general form (FloatToStr) for the others.
    std::string AngleText(long double degrees) const { return Text(degrees, degrees_); }
    std::string DistanceText(long double metres) const { return Text(metres, distance_); }
    // "latitude\tlongitude\theight": a geodetic point written so, the angles in degrees (Degrees).
    std::string GeodeticText(const GeodeticRadians& point) const;

  private:
    constexpr TRounding(TKind kind, int degrees, int distance)
        : kind_(kind), degrees_(degrees), distance_(distance) {}
    bool Round(long double value, int decimals, long double& out) const {
        switch (kind_) {
        case TKind::None:
            out = value;
            return true;
        case TKind::GeneralText:
            return ReadBackGeneral(value, out);
        case TKind::FixedText:
        case TKind::SondaraFixed:
            return ReadBackFixed(value, decimals, out);
        case TKind::FixedWritten:
            return FixedWrittenValue(value, decimals, out);
        }
        return false;
    }
    std::string Text(long double value, int decimals) const;

    TKind kind_;
    int degrees_;
    int distance_;

  public:
    // Angle and Distance read as doubles: the number ScanDoubles reads from the text (None: the
    // nearest double; FixedWritten: the fixed text's number).
    bool Angle(long double degrees, double& out) const { return RoundToDouble(degrees, degrees_, out); }
    bool Distance(long double metres, double& out) const { return RoundToDouble(metres, distance_, out); }

  private:
    bool RoundToDouble(long double value, int decimals, double& out) const {
        switch (kind_) {
        case TKind::None:
            out = static_cast<double>(value);
            return true;
        case TKind::GeneralText:
            return ReadBackGeneral(value, out);
        case TKind::FixedText:
        case TKind::SondaraFixed:
        case TKind::FixedWritten:
            return ReadBackFixed(value, decimals, out);
        }
        return false;
    }
};

} // namespace varnel
