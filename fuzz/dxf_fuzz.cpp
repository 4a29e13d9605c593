// Drives the DXF import (DXFLoad) on the input as a file, then the R12 export of what was read.
// Asserts that the import never makes more shapes than its limit (here a small one, so that INSERT
// expansion is exercised without gigabytes), that it adds shapes only when it reports success, and
// that what it read exports.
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
    canvas.MessageBoxHook = [](const QString&) {};
    canvas.DXFShapeLimit = 20000;
    const bool loaded = DXFLoad(canvas, in);
    Check(canvas.Shapes.size() <= 20000, "the import stops at its shape limit");
    Check(loaded || canvas.Shapes.empty(), "shapes only from a successful import");
    if (loaded) Check(DXFSave(canvas, varnel::fuzz::ScratchPath("out.dxf")), "what was read exports");
    return 0;
}
