// The canvas's layer, font-table and block records.
#pragma once

#include "canvas/Shapes.h"
#include "platform/Color.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

// A layer, addressed by id. New shapes on the layer take its pen and brush settings.
struct TVLayer {
    int Id = 0;
    QString Name;          // compared exactly (case-sensitive)
    bool Visible = true;   // the drawing pass skips shapes of invisible layers
    bool Imported = false; // made by the DXF reader
    int Action = 0;        // kept for the caller, not interpreted
    TColor PenFg = 0;
    int PenWidth = 1;
    int PenStyle = 0;
    TColor BrushFg = 0xFFFFFF;
    TColor BrushBg = 0xFFFFFF; // stored only
    std::uint8_t BrushStyle = bsClear;
    int BrushMode = 0; // stored only
};

// An entry of the font table; Size is the height in world units that a text made from it gets.
struct TVFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
};

// A named group of shapes read from a DXF file's block section, owning its shapes.
struct TVBlock {
    QString Name;
    double BaseX = 0.0;
    double BaseY = 0.0;
    std::vector<std::unique_ptr<TVShape>> Shapes;
};

} // namespace varnel
