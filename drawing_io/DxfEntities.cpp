// The entity converters of the DXF import: one per record type of the ENTITIES section, each
// reading its record's groups and making zero or more canvas shapes. Points given in an entity's
// object coordinate system are taken into the world's before their z is dropped.
#include "drawing_io/DxfImport.h"
#include "drawing_io/DxfReader.h"

#include "platform/AnsiText.h"
#include "platform/Pi.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace varnel {
namespace {

QString Decode(std::string_view bytes) {
    return DecodeUtf8OrAnsi(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void Cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v to length 1; false, leaving it as it was, when its length is 0, not finite, or so small
// that its square is no longer a normal double.
bool Normalise(double* v) {
    const double squares = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (!(squares >= DBL_MIN) || !std::isfinite(squares)) return false;
    const double length = std::sqrt(squares);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

// Appends 37 vertices of the ellipse centred at (cx, cy) whose major half-axis is the vector
// `major` and whose minor one is `ratio` times the vector `minor` (world x, y, z; z dropped), from
// parameter `start` to `end` (radians) in 36 equal steps: centre + cos t · major + ratio · sin t ·
// minor.
void AddEllipseVertices(TVPolyline& poly, double cx, double cy, const double* major, const double* minor,
                        double ratio, double start, double end) {
    for (int i = 0; i <= 36; ++i) {
        const double t = start + (end - start) * i / 36.0;
        const double c = std::cos(t), s = ratio * std::sin(t);
        poly.AddPoint(cx + c * major[0] + s * minor[0], cy + c * major[1] + s * minor[1]);
    }
}

} // namespace

TDxfOcs::TDxfOcs(double nx, double ny, double nz) {
    if (nx == 0 && ny == 0 && nz == 0) return; // no direction: the world's system
    double n[3] = {nx, ny, nz};
    if (!Normalise(n)) {
        usable_ = false;
        return;
    }
    constexpr double kNearZ = 1.0 / 64.0;
    const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
    double ax[3], ay[3];
    Cross(std::fabs(n[0]) < kNearZ && std::fabs(n[1]) < kNearZ ? wy : wz, n, ax);
    Normalise(ax);
    Cross(n, ax, ay);
    Normalise(ay);
    for (int i = 0; i < 3; ++i) {
        ax_[i] = ax[i];
        ay_[i] = ay[i];
        n_[i] = n[i];
    }
    world_ = false;
}

void TDxfOcs::ToWorld(double x, double y, double z, double& wx, double& wy) const {
    if (world_) {
        wx = x;
        wy = y;
        return;
    }
    const double worldX = x * ax_[0] + y * ay_[0] + z * n_[0];
    const double worldY = x * ax_[1] + y * ay_[1] + z * n_[1];
    wx = worldX; // the outputs may be the inputs
    wy = worldY;
}

double TDxfOcs::WorldAngle(double degrees) const {
    if (world_) return degrees;
    const double a = degrees * kPiDouble / 180.0;
    const double dx = std::cos(a) * ax_[0] + std::sin(a) * ay_[0];
    const double dy = std::cos(a) * ax_[1] + std::sin(a) * ay_[1];
    return std::atan2(dy, dx) * 180.0 / kPiDouble;
}

std::string StripMTextCodes(std::string_view text, bool braceGroups) {
    std::string out;
    out.reserve(text.size());
    bool skip = false; // inside the argument of a code, which runs to the next ';' or blank
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char code = text[i + 1];
            switch (code) {
            case 'P': // paragraph break
                out += ' ';
                i += 2;
                continue;
            case 'L': // underline, overline, strike-through on: no argument
            case 'O':
            case 'K':
                i += 2;
                continue;
            case 'A':
            case 'C':
            case 'F':
            case 'H':
            case 'Q':
            case 'S':
            case 'T':
            case 'W':
            case 'f':
            case 'p':
                skip = true;
                i += 2;
                continue;
            case '{':
            case '}':
                if (!braceGroups) break;
                [[fallthrough]];
            case '\\':
                out += code; // an escaped backslash or brace is the character itself
                i += 2;
                continue;
            default:
                break;
            }
        }
        if (skip) {
            if (c == ';' || c == ' ') skip = false;
            ++i;
            continue;
        }
        if (!braceGroups || (c != '{' && c != '}')) out += c; // a bare brace only groups formatting
        ++i;
    }
    return out;
}

TColor TDxfImport::PenOf(const TDxfEntityCommon& common, const TLayerRef& layer) {
    if (common.HasColor) {
        const int color = DxfColorIndexToColor(common.ColorIndex);
        if (color != -1) return static_cast<TColor>(color);
    }
    return layer.Record ? layer.Record->PenFg : 0;
}

bool TDxfImport::Admit(std::size_t vertices) {
    if (cut_ != TCut::None) return false;
    if (static_cast<long long>(canvas_.Shapes.size()) >= canvas_.DXFShapeLimit) {
        cut_ = TCut::Shapes;
        return false;
    }
    if (vertices_ + static_cast<long long>(vertices) > canvas_.DXFVertexLimit) {
        cut_ = TCut::Vertices;
        return false;
    }
    vertices_ += static_cast<long long>(vertices);
    return true;
}

bool TDxfImport::EntityOcs(const TDxfEntityCommon& common, TDxfOcs& ocs) {
    ocs = common.Ocs();
    if (ocs.Usable()) return true;
    ++skippedExtrusions_;
    return false;
}

void TDxfImport::Finish(std::unique_ptr<TVShape> shape, int type, int layerId, TColor penFg, int penWidth,
                        std::size_t vertices) {
    if (!Admit(vertices)) return;
    shape->Type = type;
    shape->Layer = layerId;
    shape->Number = canvas_.NextShapeNumber++;
    shape->PenFg = penFg;
    shape->PenWidth = penWidth;
    canvas_.Shapes.push_back(std::move(shape));
    ++canvas_.ShapeCount;
    ++imported_;
}

void TDxfImport::FinishPolyline(std::unique_ptr<TVPolyline> poly, bool closed,
                                const TDxfEntityCommon& common) {
    const TLayerRef layer = Layer(common.LayerName);
    poly->Closed = closed;
    const std::size_t vertices = poly->Points.size();
    Finish(std::move(poly), closed ? stPolygon : stPolyline, layer.Id, PenOf(common, layer), 1, vertices);
}

// The groups of an entity: 8 and 62 into `common`, the listed reals, and every other group to `other`.
template <typename F>
static void ReadEntity(TDxfCursor& cursor, TDxfEntityCommon& common, std::initializer_list<TDxfReal> reals,
                       F&& other) {
    cursor.ReadGroupList(reals, [&](const TDxfGroup& g) {
        if (!common.Take(g)) other(g);
    });
}
static void ReadEntity(TDxfCursor& cursor, TDxfEntityCommon& common, std::initializer_list<TDxfReal> reals) {
    ReadEntity(cursor, common, reals, [](const TDxfGroup&) {});
}

// 0 LINE  8 layer  62 colour  10 20 (30) first end  11 21 (31) second end
void TDxfImport::ConvertLine() {
    TDxfEntityCommon common;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadEntity(cursor_, common, {{10, &x1}, {20, &y1}, {11, &x2}, {21, &y2}});
    const TLayerRef layer = Layer(common.LayerName);
    auto line = std::make_unique<TVLine>();
    line->SetPoints(x1, y1, x2, y2);
    Finish(std::move(line), stLine, layer.Id, PenOf(common, layer),
           layer.Record ? layer.Record->PenWidth : 1);
}

// 0 CIRCLE  8 layer  62 colour  10 20 30 centre (OCS)  40 radius  210 220 230 extrusion
// Drawn as seen from above: with the extrusion along z (either way) a circle round the centre taken
// into the world's system; on an oblique plane the ellipse it projects to, a closed polygon of 37
// vertices as an ELLIPSE makes (major axis along the OCS x axis, which lies level); on a vertical
// plane (seen edge-on) the line from the OCS +x end to the -x end. Each keeps the circle's pen.
void TDxfImport::ConvertCircle() {
    TDxfEntityCommon common;
    double cx = 0, cy = 0, cz = 0, r = 0;
    ReadEntity(cursor_, common, {{10, &cx}, {20, &cy}, {30, &cz}, {40, &r}});
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    const TLayerRef layer = Layer(common.LayerName);
    const TColor pen = PenOf(common, layer);
    const int width = layer.Record ? layer.Record->PenWidth : 1;
    const double nz = ocs.Normal()[2];
    if (std::fabs(nz) == 1.0) {
        auto circle = std::make_unique<TVCircle>();
        ocs.ToWorld(cx, cy, cz, circle->CX, circle->CY);
        circle->Radius = r;
        circle->UpdateBounds();
        Finish(std::move(circle), stCircle, layer.Id, pen, width);
        return;
    }
    if (nz == 0.0) {
        double x1, y1, x2, y2;
        ocs.ToWorld(cx + r, cy, cz, x1, y1);
        ocs.ToWorld(cx - r, cy, cz, x2, y2);
        auto line = std::make_unique<TVLine>();
        line->SetPoints(x1, y1, x2, y2);
        Finish(std::move(line), stLine, layer.Id, pen, width);
        return;
    }
    double centreX, centreY, major[3], minor[3];
    ocs.ToWorld(cx, cy, cz, centreX, centreY);
    for (int i = 0; i < 3; ++i)
        major[i] = r * ocs.XAxis()[i];
    Cross(ocs.Normal(), major, minor);
    auto ellipse = std::make_unique<TVPolyline>();
    AddEllipseVertices(*ellipse, centreX, centreY, major, minor, 1.0, 0, 2 * kPiDouble);
    ellipse->Closed = true;
    const std::size_t vertices = ellipse->Points.size();
    Finish(std::move(ellipse), stPolygon, layer.Id, pen, width, vertices);
}

// 0 ARC  8 layer  62 colour  10 20 30 centre (OCS)  40 radius  50 start angle  51 end angle
// (degrees, counter-clockwise about the extrusion)  210 220 230 extrusion
// Made a polyline of 21 vertices counter-clockwise in its OCS from the start angle, each taken into
// the world's system: a mirrored arc is the same set of points, run the other way round.
void TDxfImport::ConvertArc() {
    TDxfEntityCommon common;
    double cx = 0, cy = 0, cz = 0, r = 0, start = 0, end = 0;
    ReadEntity(cursor_, common, {{10, &cx}, {20, &cy}, {30, &cz}, {40, &r}, {50, &start}, {51, &end}});
    double sweep = end - start;
    if (sweep < 0) sweep += 360.0;
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    auto arc = std::make_unique<TVPolyline>();
    for (int i = 0; i <= 20; ++i) {
        const double a = (start + sweep * i / 20.0) * kPiDouble / 180.0;
        double x, y;
        ocs.ToWorld(cx + r * std::cos(a), cy + r * std::sin(a), cz, x, y);
        arc->AddPoint(x, y);
    }
    FinishPolyline(std::move(arc), false, common);
}

// 0 ELLIPSE  8 layer  62 colour  10 20 (30) centre  11 21 31 major axis end relative to the
// centre (both in world coordinates)  40 minor/major ratio  41 start parameter  42 end parameter
// (radians)  210 220 230 extrusion. The minor axis is extrusion × major axis, so the extrusion
// decides which way the parameter runs. 37 vertices.
void TDxfImport::ConvertEllipse() {
    TDxfEntityCommon common;
    double cx = 0, cy = 0, major[3] = {0, 0, 0}, ratio = 1.0, start = 0, end = 2 * kPiDouble;
    ReadEntity(cursor_, common,
               {{10, &cx},
                {20, &cy},
                {11, &major[0]},
                {21, &major[1]},
                {31, &major[2]},
                {40, &ratio},
                {41, &start},
                {42, &end}});
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    const bool closed = std::fabs(end - start) >= 2 * kPiDouble - 0.01;
    double minor[3];
    Cross(ocs.Normal(), major, minor);
    auto ellipse = std::make_unique<TVPolyline>();
    AddEllipseVertices(*ellipse, cx, cy, major, minor, ratio, start, end);
    FinishPolyline(std::move(ellipse), closed, common);
}

// 0 SOLID / TRACE  8 layer  62 colour  10 20 30, 11 21 31, 12 22 32, 13 23 33 corners 1 to 4
// (OCS)  210 220 230 extrusion. A closed polygon through corners 1, 2, 4 and 3 (a triangle when 3
// and 4 coincide in the OCS).
void TDxfImport::ConvertSolid() {
    TDxfEntityCommon common;
    double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0};
    ReadEntity(cursor_, common,
               {{10, &x[0]},
                {20, &y[0]},
                {30, &z[0]},
                {11, &x[1]},
                {21, &y[1]},
                {31, &z[1]},
                {12, &x[2]},
                {22, &y[2]},
                {32, &z[2]},
                {13, &x[3]},
                {23, &y[3]},
                {33, &z[3]}});
    const bool triangle = x[2] == x[3] && y[2] == y[3];
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    for (int i = 0; i < 4; ++i)
        ocs.ToWorld(x[i], y[i], z[i], x[i], y[i]);
    auto solid = std::make_unique<TVPolyline>();
    solid->AddPoint(x[0], y[0]);
    solid->AddPoint(x[1], y[1]);
    solid->AddPoint(x[3], y[3]);
    if (!triangle) solid->AddPoint(x[2], y[2]);
    FinishPolyline(std::move(solid), true, common);
}

// 0 POINT  8 layer  10 20 position. Made by DrawPoint, so it takes its layer's pen; 62 is not read.
void TDxfImport::ConvertPoint() {
    TDxfEntityCommon common;
    double x = 0, y = 0;
    ReadEntity(cursor_, common, {{10, &x}, {20, &y}});
    if (!Admit(0)) return;
    canvas_.DrawPoint(x, y, Layer(common.LayerName).Id);
    ++imported_;
}

// 0 SPLINE  8 layer  62 colour  70 flags (bit 0 closed)  10 20 control points (collected).
// A polyline through the control points; nothing with fewer than two or unpaired coordinates.
void TDxfImport::ConvertSpline() {
    TDxfEntityCommon common;
    int flags = 0;
    std::vector<double> xs, ys;
    ReadEntity(cursor_, common, {}, [&](const TDxfGroup& g) {
        if (g.Code == 70)
            flags = DxfAtol(g.Value);
        else if (g.Code == 10)
            xs.push_back(DxfAtof(g.Value));
        else if (g.Code == 20)
            ys.push_back(DxfAtof(g.Value));
    });
    if (xs.size() < 2 || xs.size() != ys.size()) return;
    auto spline = std::make_unique<TVPolyline>();
    spline->Points.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        spline->AddPoint(xs[i], ys[i]);
    FinishPolyline(std::move(spline), (flags & 1) != 0, common);
}

// 0 TEXT / MTEXT  8 layer  10 20 30 insertion point  40 height  50 rotation (degrees)  1 text
// 210 220 230 extrusion (MTEXT: 3 leading chunks of a long text, joined in order before group 1).
// A TEXT's insertion point is in its OCS, an MTEXT's in world coordinates; both turn about the
// extrusion. The text keeps its layer's colour (62 is not read); its insertion point is its
// bottom-left corner.
void TDxfImport::ConvertTextRecord(bool mtext) {
    TDxfEntityCommon common;
    double x = 0, y = 0, z = 0, height = 2.5, angle = 0;
    std::string_view last;
    std::string chunks;
    ReadEntity(cursor_, common, {{10, &x}, {20, &y}, {30, &z}, {40, &height}, {50, &angle}},
               [&](const TDxfGroup& g) {
                   if (g.Code == 1)
                       last = mtext ? g.Raw : g.Value;
                   else if (g.Code == 3 && mtext)
                       chunks.append(g.Raw);
               });
    // The chunks keep their blanks where they meet; only the ends of the whole text are trimmed.
    std::string_view text = last;
    if (!chunks.empty()) {
        chunks.append(last);
        text = chunks;
    }
    text = TrimBlanks(text);
    if (text.empty()) return;
    const std::string cleaned = StripMTextCodes(text, mtext);
    if (cleaned.empty()) return;
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    const TLayerRef layer = Layer(common.LayerName);
    if (!mtext) ocs.ToWorld(x, y, z, x, y);
    auto shape = std::make_unique<TVText>();
    shape->X = x;
    shape->Y = y;
    shape->Caption() = Decode(cleaned);
    shape->SetText(shape->Caption());
    shape->Height = height > 0.1 ? height : 2.5;
    shape->Angle = ocs.WorldAngle(angle);
    shape->FontName = QStringLiteral("Arial");
    shape->FontIndex = -1;
    shape->HAlign = 0;
    shape->VAlign = 2;
    shape->UpdateBounds();
    Finish(std::move(shape), stText, layer.Id, layer.Record ? layer.Record->PenFg : 0, 1);
}

// 0 LWPOLYLINE  8 layer  62 colour  70 flags (bit 0 closed)  38 elevation  10 x, 20 y per vertex
// (OCS)  210 220 230 extrusion. Bulges are not read: arc segments become straight.
void TDxfImport::ConvertLwPolyline() {
    TDxfEntityCommon common;
    int flags = 0;
    double x = 0, elevation = 0;
    bool xWaiting = false;
    auto poly = std::make_unique<TVPolyline>();
    ReadEntity(cursor_, common, {}, [&](const TDxfGroup& g) {
        if (g.Code == 70) {
            flags = DxfAtol(g.Value);
        } else if (g.Code == 38) {
            elevation = DxfAtof(g.Value);
        } else if (g.Code == 10) {
            x = DxfAtof(g.Value);
            xWaiting = true;
        } else if (g.Code == 20) {
            const double y = DxfAtof(g.Value);
            if (xWaiting) poly->AddPoint(x, y);
            xWaiting = false;
        }
    });
    if (poly->PointCount() < 2) return;
    // The extrusion and the elevation may follow the vertices: the points move once all are read.
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    if (!ocs.IsWorld()) {
        for (QPointF& p : poly->Points) {
            double wx, wy;
            ocs.ToWorld(p.x(), p.y(), elevation, wx, wy);
            p = QPointF(wx, wy);
        }
        poly->UpdateBounds();
    }
    FinishPolyline(std::move(poly), (flags & 1) != 0, common);
}

// 0 POLYLINE  8 layer  62 colour  70 flags (bit 0 closed; 8, 16, 64: 3-D polyline or mesh)
// 30 elevation  210 220 230 extrusion, then 0 VERTEX  10 20 position ... and 0 SEQEND. The vertices
// of a 2-D polyline are in its OCS at its elevation, those of a 3-D one in world coordinates. A
// record other than VERTEX or SEQEND that follows the vertices (a file without SEQEND) is handed
// back to the record loop rather than stepped over.
void TDxfImport::ConvertPolyline() {
    TDxfEntityCommon common;
    int flags = 0;
    double elevation = 0;
    ReadEntity(cursor_, common, {{30, &elevation}}, [&](const TDxfGroup& g) {
        if (g.Code == 70) flags = DxfAtol(g.Value);
    });
    const TDxfOcs ocs = (flags & (8 | 16 | 64)) != 0 ? TDxfOcs() : common.Ocs();
    auto poly = std::make_unique<TVPolyline>();
    for (;;) {
        std::string_view line;
        if (!cursor_.Pending()) {
            bool found = false;
            while (!found && cursor_.NextLine(line))
                found = line == "0";
            if (!found) break;
        }
        cursor_.SetPending(false);
        std::string_view type;
        if (!cursor_.NextLine(type)) break;
        if (type != "VERTEX") {
            if (type != "SEQEND") handedBack_ = type;
            break;
        }
        double x = 0, y = 0;
        cursor_.ReadGroupList({{10, &x}, {20, &y}}, [](const TDxfGroup&) {});
        ocs.ToWorld(x, y, elevation, x, y);
        poly->AddPoint(x, y);
    }
    if (poly->PointCount() < 2) return;
    if (!ocs.Usable()) { // the vertices were read into no coordinate system
        ++skippedExtrusions_;
        return;
    }
    FinishPolyline(std::move(poly), (flags & 1) != 0, common);
}

// 0 INSERT  2 block name  8 layer  62 colour  10 20 30 insertion point (OCS)  41 42 x and y scale
// 50 rotation (degrees)  210 220 230 extrusion. Copies the block's lines, scaled about its base
// point, rotated and moved in the INSERT's OCS, then taken into the world's system.
void TDxfImport::ConvertInsert() {
    TDxfEntityCommon common;
    std::string_view blockName;
    double ix = 0, iy = 0, iz = 0, sx = 1.0, sy = 1.0, rotation = 0;
    ReadEntity(cursor_, common, {{10, &ix}, {20, &iy}, {30, &iz}, {41, &sx}, {42, &sy}, {50, &rotation}},
               [&](const TDxfGroup& g) {
                   if (g.Code == 2) blockName = g.Value;
               });
    const TVBlock* block = canvas_.FindBlock(Decode(blockName));
    if (!block) return;
    TDxfOcs ocs;
    if (!EntityOcs(common, ocs)) return;
    const TLayerRef layer = Layer(common.LayerName);
    const double c = std::cos(rotation * kPiDouble / 180.0), s = std::sin(rotation * kPiDouble / 180.0);
    const int color = common.HasColor ? DxfColorIndexToColor(common.ColorIndex) : -1;
    auto place = [&](double X, double Y, double& outX, double& outY) {
        const double lx = (X - block->BaseX) * sx, ly = (Y - block->BaseY) * sy;
        ocs.ToWorld(lx * c - ly * s + ix, lx * s + ly * c + iy, iz, outX, outY);
    };
    for (const auto& shape : block->Shapes) {
        if (cut_ != TCut::None) return;
        if (shape->Type != stLine) continue;
        const auto* source = dynamic_cast<const TVLine*>(shape.get());
        if (!source) continue;
        double x1, y1, x2, y2;
        place(source->X1, source->Y1, x1, y1);
        place(source->X2, source->Y2, x2, y2);
        auto line = std::make_unique<TVLine>();
        line->SetPoints(x1, y1, x2, y2);
        Finish(std::move(line), stLine, layer.Id, color != -1 ? static_cast<TColor>(color) : source->PenFg,
               1);
    }
}

} // namespace varnel
