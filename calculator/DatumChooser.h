// The datum choosers of the conversion pages as edits: toggling, colouring and resetting them, the
// parameter texts built from the datum window's edits and two choosers, and the angle-form cycle of
// a latitude/longitude pair of edits. The rules themselves live in ParameterTexts.
#pragma once

#include "calculator/DatumWindow.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/Color.h"

#include <string>

class QLineEdit;

namespace varnel {

// An edit's background colour, and setting it.
TColor EditColor(const QLineEdit* edit);
void SetEditColor(QLineEdit* edit, TColor color);

// A click on a chooser: Datum A's name unless it shows that already, then Datum B's.
void ToggleDatumName(QLineEdit* chooser, const QLineEdit* nameA, const QLineEdit* nameB);
// The chooser takes the colour of the name edit whose text it shows (A first), else red.
void ColorDatumEdit(QLineEdit* chooser, const QLineEdit* nameA, const QLineEdit* nameB);
// "[CLICK TO SELECT DATUM]" in red.
void ResetDatumChooser(QLineEdit* chooser);

// DatumParamText and EllipsoidParamText of the two datums for the choosers' texts in the order
// given ("" when they match neither datum pair); see ParameterTexts.h for the errors.
std::string BuildDatumParamString(const TDatumEdits& a, const TDatumEdits& b, const QLineEdit* first,
                                  const QLineEdit* second);
std::string BuildEllipsoidParamString(const TDatumEdits& a, const TDatumEdits& b, const QLineEdit* grid,
                                      const QLineEdit* geographic);

// Cycles the pair between D M S, decimal degrees and D M (CycleAngleFormat); nothing when neither
// edit starts with a number.
void CycleAngleFormatOfEdits(QLineEdit* latitude, QLineEdit* longitude, const OutputPrecisions& precisions);

} // namespace varnel
