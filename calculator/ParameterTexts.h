// The parameter texts that carry the datums, ellipsoids and Transverse Mercator parameters to the
// geodetic routines, the datum choosers' rules, and the angle-form cycle of a latitude/longitude pair.
//
// The builders take the datums as their field texts and the choosers' texts in the order the caller
// gives them; they hold no chooser order of their own.
#pragma once

#include "calculator/DatumFile.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/Color.h"

#include <QString>
#include <string>

namespace varnel {

inline const QString kChooserResetText = QStringLiteral("[CLICK TO SELECT DATUM]");

// The chooser's text after a click: Datum A's name unless it shows that already, then Datum B's.
QString ToggledDatumName(const QString& chooser, const QString& nameA, const QString& nameB);
// The chooser's colour: colorA when it shows A's name, else colorB when it shows B's, else clRed.
// Comparisons are exact and case-sensitive.
TColor DatumChooserColor(const QString& chooser, const QString& nameA, const QString& nameB, TColor colorA,
                         TColor colorB);

// 1 / inverse flattening in general form ("298.257223563" gives "0.00335281066474748"). A text
// that is not a number throws EConvertError; "0" throws std::domain_error (division by zero).
std::string FlatteningText(const QString& inverseFlattening);

// DatumParamText: 18 blank-separated values, the datum that `first` names and then the one that
// `second` names, each as a, f, ds, rx, ry, rz, dx, dy, dz (f computed, the others verbatim).
// Matched in this order: (A, B), (B, A), (A, A), (B, B); none gives "". Only the matched datums'
// inverse flattenings are converted (see FlatteningText for the errors).
std::string BuildDatumParamString(const DatumDefinition& a, const DatumDefinition& b, const QString& first,
                                  const QString& second);
// EllipsoidParamText: a and f of the datum `grid` names, then of the one `geographic` names, with
// the same four matches; none gives "".
std::string BuildEllipsoidParamString(const DatumDefinition& a, const DatumDefinition& b, const QString& grid,
                                      const QString& geographic);

// The five Transverse Mercator parameters as the texts of their fields.
struct TTmParameters {
    QString CM; // central meridian, degrees as D, D M or D M S text
    QString RL; // reference latitude, the same forms
    QString SF; // scale factor
    QString FE; // false easting, metres
    QString FN; // false northing, metres

    bool operator==(const TTmParameters&) const = default;
};

// TmParamText: CM and RL as decimal degrees in general form (ParseDms: "51 30" gives 51.5, no
// number gives 0), then SF, FE and FN verbatim, joined by single blanks.
std::string BuildTmParamString(const TTmParameters& tm);
// The TM page's label: "CM:<cm> RL:<rl> SF:<sf> FE:<fe> FN:<fn> (Click to Edit)", texts as typed.
QString TmParameterCaption(const TTmParameters& tm);

// Cycles a latitude/longitude pair of texts D M S -> D -> D M -> D M S: with three numbers in
// either text both become decimal degrees with the degree decimals; else with two numbers both
// become "D  M  S"; else (one number) both become "D  M", through FormatDms and `precisions`. Returns false
// and changes nothing when neither text starts with a number. A precision text that is not an integer throws
// EConvertError.
bool CycleAngleFormat(QString& latitude, QString& longitude, const OutputPrecisions& precisions);

} // namespace varnel
