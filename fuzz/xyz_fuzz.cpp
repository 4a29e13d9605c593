// Drives the XYZ sounding import (XYZLoad) on the input as a file, with the data's own depth range
// and with a fixed one. Asserts that shapes are added only when it reports success, and that every
// shape added lies on the given layer.
#include "FuzzSupport.h"
#include "canvas/VarnelCanvas.h"
#include "drawing_io/XyzImport.h"

#include <cstdint>
#include <utility>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString in = varnel::fuzz::ScratchFile("in.xyz", reinterpret_cast<const char*>(data), size);
    for (const auto& [zMin, zMax] : {std::pair{0.0, 0.0}, std::pair{-5.0, 20.0}}) {
        TVarnelCanvas canvas;
        const int layer = canvas.LayerOpen(QStringLiteral("Soundings"));
        const bool loaded = XYZLoad(canvas, in, layer, zMin, zMax);
        Check(loaded || canvas.Shapes.empty(), "shapes only from a successful import");
        for (const auto& shape : canvas.Shapes)
            Check(shape->Layer == layer, "soundings lie on the given layer");
    }
    return 0;
}
