// The state of one DXF import into a canvas: the group cursor over the file's bytes, the layer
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
#include <vector>

namespace varnel {

// The object coordinate system (OCS) of an entity whose extrusion direction N is not the world's z
// axis, by the arbitrary-axis rule: the OCS x axis is Wy × N when N lies within 1/64 of the world z
// axis, else Wz × N; the y axis is N × x. Points of LWPOLYLINE, 2-D POLYLINE, CIRCLE, ARC, TEXT,
// INSERT and SOLID are given in it; the direction angles of ELLIPSE and MTEXT (world points) turn
// about N. Without an extrusion direction, or with (0, 0, 0), it is the world's. A direction whose
// length overflows or underflows a double gives no system at all (Usable() false).
class TDxfOcs {
  public:
    TDxfOcs() = default;
    TDxfOcs(double nx, double ny, double nz);

    bool Usable() const { return usable_; }
    bool IsWorld() const { return world_; }
    // World x and y of the OCS point (x, y, z).
    void ToWorld(double x, double y, double z, double& wx, double& wy) const;
    // Angle (degrees, counter-clockwise from world x) of the world x-y projection of the OCS direction
    // at `degrees` from the OCS x axis; the angle itself in the world's system.
    double WorldAngle(double degrees) const;
    // The normalised extrusion direction and the OCS x axis, in world coordinates.
    const double* Normal() const { return n_; }
    const double* XAxis() const { return ax_; }

  private:
    bool usable_ = true;
    bool world_ = true;
    double ax_[3] = {1, 0, 0}, ay_[3] = {0, 1, 0}, n_[3] = {0, 0, 1};
};

// The groups that most entities share: 8 layer name ("0" when absent), 62 colour index, 210 220 230
// extrusion direction (0, 0, 1).
struct TDxfEntityCommon {
    std::string_view LayerName = "0";
    bool HasColor = false;
    int ColorIndex = 0;
    bool HasExtrusion = false;
    double Extrusion[3] = {0, 0, 1};

    // True when the group was one of these.
    bool Take(const TDxfGroup& g) {
        if (g.Code == 8) {
            LayerName = g.Value;
            return true;
        }
        if (g.Code == 62) {
            HasColor = true;
            ColorIndex = DxfAtol(g.Value);
            return true;
        }
        if (g.Code >= 210 && g.Code <= 230 && g.Code % 10 == 0) {
            HasExtrusion = true;
            Extrusion[(g.Code - 210) / 10] = DxfAtof(g.Value);
            return true;
        }
        return false;
    }
    TDxfOcs Ocs() const {
        return HasExtrusion ? TDxfOcs(Extrusion[0], Extrusion[1], Extrusion[2]) : TDxfOcs();
    }
};

class TDxfImport {
  public:
    TDxfImport(TVarnelCanvas& canvas, TDxfFileBytes& bytes);

    // Reads the sections in file order up to the ENTITIES section and stops there: the layer table
    // and the blocks met on the way are kept for the entities, the canvas is not touched yet. False
    // when the file has no ENTITIES section.
    bool HasEntities();
    // Adds the kept layer table and blocks to the canvas and reads the ENTITIES section. Where the
    // first TABLES or BLOCKS section comes after it, the entities made are taken back and read once
    // more after that section, so the drawing is the same whatever the order of the sections.
    void ReadEntities();

    // Shapes made by the entity pass (every line of an INSERT counts once).
    int Imported() const { return imported_; }
    // Why the entity pass stopped before the end of the section: the drawing would have held more
    // shapes than the canvas's DXFShapeLimit or more polyline vertices than its DXFVertexLimit.
    enum class TCut { None, Shapes, Vertices };
    TCut Cut() const { return cut_; }
    // Entities not made because their extrusion direction gives no coordinate system.
    int SkippedExtrusions() const { return skippedExtrusions_; }
    // Bytes of the file's lines the import has read, counted again where it went back.
    std::size_t BytesPassed() const { return cursor_.Passed(); }

  private:
    struct TLayerRef {
        int Id = -1;
        TVLayer* Record = nullptr;
    };
    // The canvas layer of a DXF layer name (GetOrCreateDXFLayer), cached by the name's bytes.
    TLayerRef Layer(std::string_view dxfName);

    // The section readers: each reads the records of its section from the cursor, after the name.
    // TABLES: the LAYER records, kept in layerTable_.
    void ReadLayerTable();
    // BLOCKS: the blocks, kept in blocks_.
    void ReadBlocks();
    // Makes the kept layers and colours and hands the kept blocks to the canvas.
    void AddTablesAndBlocks();
    // ENTITIES: the shapes.
    void ReadEntityRecords();

    // What the entity reader changes in the canvas, as it stood before, to take its shapes and
    // layers back.
    struct TCanvasMark {
        std::size_t Layers = 0, Shapes = 0;
        int NextLayerId = 0, CurrentLayer = 0, ShapeCount = 0, NextShapeNumber = 0;
        bool Dirty = false;
    };
    TCanvasMark Mark() const;
    void Restore(const TCanvasMark& mark);

    // Whether the drawing may take one more shape of `vertices` polyline vertices: true, counting
    // the vertices, when it stays within the canvas's limits; else false with cut_ set.
    bool Admit(std::size_t vertices);
    // Gives the shape its type, layer, pen colour and width and a number, and appends it to the
    // drawing, counting it; drops it when Admit refuses it (`vertices`: a polyline's vertex count).
    void Finish(std::unique_ptr<TVShape> shape, int type, int layerId, TColor penFg, int penWidth,
                std::size_t vertices = 0);
    // The coordinate system of an entity's points: false, counting the entity as skipped, when its
    // extrusion direction gives none.
    bool EntityOcs(const TDxfEntityCommon& common, TDxfOcs& ocs);
    // The pen colour of an entity shape: its colour index when that names a colour, else the layer's.
    static TColor PenOf(const TDxfEntityCommon& common, const TLayerRef& layer);
    // Finishes a polyline made from an entity: open (type 5) or closed (type 6), pen width 1.
    void FinishPolyline(std::unique_ptr<TVPolyline> poly, bool closed, const TDxfEntityCommon& common);

    // Entity converters: the record's type has been read, its group list not yet.
    void ConvertLine();
    void ConvertCircle();
    void ConvertArc();
    void ConvertEllipse();
    void ConvertSolid();
    void ConvertPoint();
    void ConvertSpline();
    void ConvertText() { ConvertTextRecord(false); }
    void ConvertMText() { ConvertTextRecord(true); }
    void ConvertTextRecord(bool mtext);
    void ConvertLwPolyline();
    // A record that ends the vertices without being a SEQEND is left in handedBack_.
    void ConvertPolyline();
    void ConvertInsert();

    TVarnelCanvas& canvas_;
    std::size_t start_ = 0; // after a UTF-8 byte-order mark
    TDxfCursor cursor_;
    struct TTableLayer {
        std::string Name;
        int ColorIndex = 7;
    };
    std::vector<TTableLayer> layerTable_;          // the LAYER records of the first TABLES section
    std::vector<std::unique_ptr<TVBlock>> blocks_; // the blocks of the first BLOCKS section
    bool tablesRead_ = false, blocksRead_ = false;
    std::size_t entities_ = 0; // after the name of the first ENTITIES section
    // A section reader ran over a section start: each section is then searched from the start.
    bool searchEach_ = false;
    std::unordered_map<std::string, TLayerRef> layers_;
    std::string lastLayerName_;
    TLayerRef lastLayer_;
    bool hasLastLayer_ = false;
    int imported_ = 0;
    long long vertices_ = 0; // polyline vertices of the drawing, counted from the entity pass's start
    TCut cut_ = TCut::None;
    int skippedExtrusions_ = 0;
    std::string_view handedBack_; // a record type for the entity loop to handle next
};

} // namespace varnel
