// The DXF import into a canvas (DxfReader.cpp, with the entity converters in DxfEntities.cpp) and
// its helpers that do not need a canvas.
#pragma once

#include "platform/Color.h"

#include <QString>
#include <string>
#include <string_view>

namespace varnel {

class TVarnelCanvas;

// Adds an ASCII DXF file's layer table ("_dxf_" layers), blocks and entities to the canvas's
// drawing and fits the view. The text for the caller to show goes to `message` when given: the
// summary, or the failure. False (with a message) when the file is a binary DXF or has no ENTITIES
// section or no usable entity; false with an empty message when it is missing or unreadable. An import stops
// before the drawing would hold more shapes than the canvas's DXFShapeLimit or more polyline vertices than
// its DXFVertexLimit, so that the drawing saves as a file that loads again: what was read stays, and the
// summary says that the import was cut. An entity whose extrusion direction's length overflows or underflows
// is skipped and counted in the summary.
bool DXFLoad(TVarnelCanvas& canvas, const QString& file, QString* message = nullptr);

// A DXF colour index to a colour: 1-9 the standard colours (1 red, 2 yellow, 3 green, 4 cyan,
// 5 blue, 6 magenta, 7 white, 8 grey, 9 light grey), 10-255 computed as red 17·i, green 37·i,
// blue 53·i (each mod 256); -1 for 0 (by block), 256 (by layer) and anything out of range.
int DxfColorIndexToColor(int index);

// Removes MTEXT formatting codes: \P becomes a blank, \L \O \K are dropped, the codes \A \C \F \H
// \Q \S \T \W \f \p are dropped together with their argument up to and including the next ';' or
// blank, and "\\" is one backslash. With braceGroups (MTEXT) a bare brace groups formatting and is
// dropped while "\{" and "\}" are literal braces; without (TEXT) braces are text and pass through.
// Any other backslash passes through.
std::string StripMTextCodes(std::string_view text, bool braceGroups = true);

} // namespace varnel
