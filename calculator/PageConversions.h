// The conversions of the four conversion pages, one per page and direction, over plain texts: the
// single-point buttons, the grid buttons and the batch members all convert through TPageConverter.
//
// The caller builds the parameter texts from the choosers that DatumChoosers (and, on the TM page,
// EllipsoidChoosers) name, in that order, and passes them in TConversionTexts, with the output
// precisions of the results' texts.
#pragma once

#include "geodesy/Helmert.h"
#include "geodesy/OutputPrecisions.h"
#include "geodesy/Rounding.h"
#include "geodesy/TransverseMercator.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

enum class TPageConversion {
    GeographicToEcef, // ECEF page, left -> right
    EcefToGeographic, // ECEF page, right -> left
    DatumForward,     // datum page, left -> right
    DatumReverse,     // datum page, right -> left
    GeographicToTm,   // TM page, left -> right
    TmToGeographic,   // TM page, right -> left
    EcefDatumForward, // 3-D page, left -> right
    EcefDatumReverse, // 3-D page, right -> left
};

// Chooser numbers (1 for Datum1 ... 8 for Datum8): first, second.
struct TChooserPair {
    int first;
    int second;
};

// The pair passed to BuildDatumParamString. On the 3-D page the target panel's chooser goes first,
// since TransformEcefDatum converts from the second datum to the first.
TChooserPair DatumChoosers(TPageConversion conversion);
// The pair passed to BuildEllipsoidParamString on the TM page (grid, geographic): (6, 5).
TChooserPair EllipsoidChoosers();
bool IsTmConversion(TPageConversion conversion);

struct TConversionTexts {
    std::string datum;     // DatumParamText
    std::string ellipsoid; // EllipsoidParamText (TM page only)
    std::string tm;        // TmParamText (TM page only)
};

// Why no point can be converted with the texts: NoDatum when the choosers named no datum pair (an
// empty datum or, on the TM page, ellipsoid text); BadDatum when a datum text is not 18 finite
// numbers (ellipsoid text: 2) with a > 0 and 0 <= f < 1; BadTm when the TM text is not five finite
// numbers with a scale factor > 0. None when the texts are usable.
enum class TParameterProblem { None, NoDatum, BadDatum, BadTm };
TParameterProblem CheckConversionTexts(TPageConversion conversion, const TConversionTexts& texts);
// What a conversion says when the texts cannot convert a point: "No datum selected for \"Datum
// Trans\": click its datum names to choose the datums." and the like; empty for None.
QString ParameterProblemText(TPageConversion conversion, TParameterProblem problem);
// The page's tab caption ("TM/UTM/GK Trans").
QString PageCaption(TPageConversion conversion);

// Number of values a conversion returns: 2 on the TM page, else 3.
int ResultCount(TPageConversion conversion);
// Whether result value i is an angle (degree decimals) rather than metres (distance decimals).
bool ResultIsAngle(TPageConversion conversion, int i);

// The routine's input text from the source panel's texts: latitude and longitude through ParseDms
// and FloatToStr, then the height text as typed (TM page: no height); ECEF and grid coordinates as
// typed. Empty when an ECEF point's three texts are not exactly three numbers, or a TM grid point's
// two texts not exactly two: such a point fails.
std::string InputText(TPageConversion conversion, const QString& c1, const QString& c2, const QString& c3);

// The operations of a conversion's parameter texts, read once: a grid, the batch and a page's
// button convert each point with them. One converter serves one thread at a time.
class TPageConverter {
  public:
    TPageConverter(TPageConversion conversion, const TConversionTexts& texts);

    TPageConversion Conversion() const { return conversion_; }

    // Runs the routine on an input text: the values its result text reads back as. False (values
    // untouched) when the input text is empty or the result does not read as ResultCount numbers.
    // The decimals of `precisions` are read once a point converted, as the routines read them.
    bool Convert(const std::string& input, const OutputPrecisions& precisions,
                 std::array<long double, 3>& values) const;

    // Convert on the input text of `numbers` in fixed form, one blank between (geographic input: the
    // two angles with the degree decimals, the height with the distance decimals; other input: the
    // distance decimals; TM conversions take the first two), without the text, for results that are
    // only written as ResultTexts writes them: values whose texts with the decimals of `written`
    // (TRounding::FixedWritten) are those of Convert's values. `textDecimals`, where given, holds for
    // each number read from a plain decimal text of its own the places after the point of that
    // text (-1 for the others). False where Convert fails on the text.
    bool ConvertNumbers(const double (&numbers)[3], const TRounding& written,
                        std::array<long double, 3>& values, const int* textDecimals = nullptr) const;

  private:
    TPageConversion conversion_;
    std::optional<TDatumShift> shift_;
    std::optional<TTmProjection> tm_;
    mutable std::string withHeight_; // a geographic TM input's text with " 0", reused from point to point
};

// TPageConverter(conversion, texts).Convert(input, precisions, values).
bool ConvertPoint(TPageConversion conversion, const std::string& input, const TConversionTexts& texts,
                  const OutputPrecisions& precisions, std::array<long double, 3>& values);

// The values as the pages write them: FloatToStrFixed with the degree or distance decimals.
std::array<QString, 3> ResultTexts(TPageConversion conversion, const std::array<long double, 3>& values,
                                   const OutputPrecisions& precisions);

// One point from its three field texts (the TM page's geographic side reads two). False when the
// point cannot be converted: the caller then leaves the target fields as they were, or empties
// them (FailureEmptiesTarget).
bool ConvertFields(TPageConversion conversion, const std::array<QString, 3>& source,
                   const TConversionTexts& texts, const OutputPrecisions& precisions,
                   std::array<QString, 3>& target);

// Whether the page empties its target fields when ConvertFields fails on these source texts, rather
// than leave them as they were: on TM -> geographic, a point of exactly two finite numbers that the
// routine refuses (TmInverse converts no point next to the poles off the central meridian or far
// outside the zone); on geographic -> TM, every point (its texts always read as one) that the
// routine refuses (the projection converts no point about 10° or more from the central meridian).
// So no earlier result stands beside it as if it were its own.
bool FailureEmptiesTarget(TPageConversion conversion, const std::array<QString, 3>& source);

using TGridRow = std::array<QString, 4>; // identifier, three coordinates

// A grid conversion of rows 1 ... n-1 (row 0, the header, is not passed). A failed row is empty,
// identifier included; on the TM page column 3 is copied as text and, geographic -> TM, a row
// whose input text starts "0 0" is skipped. TM -> geographic stops when any row's easting or
// northing is empty: false, and `target` is left empty. `target` gets one row per source row; the
// rows it held are written over (a cell's own buffer takes the new text). `progress` gets the row
// numbers at the progress steps (every n div 100 + 1 rows).
bool ConvertGrid(TPageConversion conversion, const std::vector<TGridRow>& source,
                 const TConversionTexts& texts, const OutputPrecisions& precisions,
                 std::vector<TGridRow>& target, const std::function<void(long long)>& progress = {});

} // namespace varnel
