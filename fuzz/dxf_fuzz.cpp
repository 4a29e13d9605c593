// Drives the DXF import (DXFLoad) on the input as a file, then the R12 export of what was read.
// Asserts that the import never makes more shapes or polyline vertices than its limits (here small
// ones, so that INSERT expansion is exercised without gigabytes), that it adds shapes only when it
// reports success, that what it read exports, and that it saves as a drawing file that loads again
// under the same limits.
#include "FuzzSupport.h"
#include "canvas/VarnelCanvas.h"
#include "drawing_io/DxfReader.h"
#include "drawing_io/DxfWriter.h"

#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString in = varnel::fuzz::ScratchFile("in.dxf", reinterpret_cast<const char*>(data), size);
    TVarnelCanvas canvas;
    canvas.DXFShapeLimit = 20000;
    canvas.DXFVertexLimit = 100000;
    const bool loaded = DXFLoad(canvas, in);
    Check(canvas.Shapes.size() <= 20000, "the import stops at its shape limit");
    Check(canvas.PolylineVertexCount() <= 100000, "the import stops at its vertex limit");
    Check(loaded || canvas.Shapes.empty(), "shapes only from a successful import");
    if (!loaded) return 0;
    Check(DXFSave(canvas, varnel::fuzz::ScratchPath("out.dxf")), "what was read exports");
    const QString drawing = varnel::fuzz::ScratchPath("out.vqz");
    Check(canvas.CadSave(drawing), "what was read saves as a drawing");
    TVarnelCanvas back;
    back.DXFShapeLimit = canvas.DXFShapeLimit;
    back.DXFVertexLimit = canvas.DXFVertexLimit;
    Check(back.CadLoad(drawing, 0, 0, 0), "a saved import loads again");
    return 0;
}
