// The state of one DXF import into a canvas: the file's bytes, the group cursor, the layer
// look-up cache and the count of shapes made by the entity pass. Used by DxfReader.cpp (the passes)
// and DxfEntities.cpp (the entity converters).
#pragma once

#include "canvas/VarnelCanvas.h"
#include "drawing_io/DxfGroups.h"

#include <QByteArray>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace varnel {

class TDxfImport {
  public:
    TDxfImport(TVarnelCanvas& canvas, const QByteArray& bytes);

    // The passes over the file; each searches its section from the start of the data.
    bool HasEntities();
    void ReadLayerTable();
    void ReadBlocks();
    void ReadEntities();

    // Shapes made by the entity pass (every line of an INSERT counts once).
    int Imported() const { return imported_; }

  private:
    struct TLayerRef {
        int Id = -1;
        TVLayer* Record = nullptr;
    };
    // The canvas layer of a DXF layer name (GetOrCreateDXFLayer), cached by the name's bytes.
    TLayerRef Layer(std::string_view dxfName);

    // Gives the shape its type, layer, pen colour and width and a number, and appends it to the
    // drawing, counting it.
    void Finish(std::unique_ptr<TVShape> shape, int type, int layerId, TColor penFg, int penWidth);
    // The pen colour of an entity shape: its colour index when that names a colour, else the layer's.
    static TColor PenOf(bool hasColor, int colorIndex, const TLayerRef& layer);

    // Entity converters: the record's type has been read, its group list not yet.
    void ConvertLine();
    void ConvertCircle();
    void ConvertArc();
    void ConvertEllipse();
    void ConvertSolid();
    void ConvertPoint();
    void ConvertSpline();
    void ConvertText(bool mtext);
    void ConvertLwPolyline();
    // Returns the type of a record that ended the vertices without being a SEQEND (to be handled
    // by the record loop), or an empty view.
    std::string_view ConvertPolyline();
    void ConvertInsert();

    TVarnelCanvas& canvas_;
    std::size_t start_ = 0; // after a UTF-8 byte-order mark
    TDxfCursor cursor_;
    std::unordered_map<std::string, TLayerRef> layers_;
    std::string lastLayerName_;
    TLayerRef lastLayer_;
    bool hasLastLayer_ = false;
    int imported_ = 0;
};

// Shows a message through the canvas's hook, or the program's dialog seam.
void ShowCanvasMessage(TVarnelCanvas& canvas, const QString& text);

} // namespace varnel
