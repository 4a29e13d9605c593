// The DXF export of a canvas's drawing (DxfWriter.cpp).
#pragma once

#include <QString>

namespace varnel {

class TVarnelCanvas;

// Writes the canvas's visible shapes as a DXF R12 file through a temporary file; false when the
// file cannot be written to its end, in which case an existing file stays as it was.
bool DXFSave(const TVarnelCanvas& canvas, const QString& file);

} // namespace varnel
