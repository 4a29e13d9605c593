// DXFSave: the drawing of a canvas as a DXF R12 ("AC1009") file of group pairs, CR LF line
// ends, reals in fixed notation with six decimals, names and texts in the ANSI code page. The file
// is a whole-file write (TWholeFileWriter), so a failed write leaves an existing file as it was.
#include "drawing_io/DxfWriter.h"

#include "canvas/VarnelCanvas.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QSet>
#include <charconv>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace varnel {
namespace {

// Group pairs collected in memory and written a megabyte at a time; any failed write is kept.
class TDxfPairWriter {
  public:
    explicit TDxfPairWriter(QIODevice& out) : out_(out) { buffer_.reserve(kChunk + 4096); }

    void Pair(int code, std::string_view value) {
        Code(code);
        buffer_.append(value);
        buffer_.append("\r\n");
        if (buffer_.size() >= kChunk) Flush();
    }
    void Pairs(std::initializer_list<std::pair<int, std::string_view>> pairs) {
        for (const auto& [code, value] : pairs)
            Pair(code, value);
    }
    // Fixed notation, six decimals, '.' as the decimal point whatever the locale.
    void Real(int code, double value) {
        std::string text;
        AppendFixedC(text, value, 6);
        Pair(code, text);
    }
    bool Flush() {
        if (!buffer_.empty()) {
            const qint64 size = static_cast<qint64>(buffer_.size());
            if (out_.write(buffer_.data(), size) != size) ok_ = false;
            buffer_.clear();
        }
        return ok_;
    }

  private:
    static constexpr std::size_t kChunk = 1 << 20;

    void Code(int code) {
        char text[16];
        const auto res = std::to_chars(text, text + sizeof text, code);
        buffer_.append(text, res.ptr);
        buffer_.append("\r\n");
    }

    QIODevice& out_;
    std::string buffer_;
    bool ok_ = true;
};

// A name or text as one value line: control characters (a line break would split the pair)
// become blanks, and the text is converted to the ANSI code page.
std::string ValueText(const QString& text) {
    QString clean = text;
    for (QChar& c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return StringToAnsiStd(clean);
}

// An entity's type and layer, then a point: 10 x, 20 y, 30 "0.0".
void BeginEntity(TDxfPairWriter& w, std::string_view type, std::string_view layer, double x, double y) {
    w.Pair(0, type);
    w.Pair(8, layer);
    w.Real(10, x);
    w.Real(20, y);
    w.Pair(30, "0.0");
}

void WriteCircle(TDxfPairWriter& w, std::string_view layer, double cx, double cy, double r) {
    BeginEntity(w, "CIRCLE", layer, cx, cy);
    w.Real(40, r);
}

// POLYLINE (66 "1", 70 closed), one VERTEX per point, SEQEND.
void WritePolyline(TDxfPairWriter& w, std::string_view layer, bool closed,
                   const std::vector<QPointF>& points) {
    w.Pair(0, "POLYLINE");
    w.Pair(8, layer);
    w.Pair(66, "1");
    w.Pair(70, closed ? "1" : "0");
    for (const QPointF& p : points)
        BeginEntity(w, "VERTEX", layer, p.x(), p.y());
    w.Pair(0, "SEQEND");
    w.Pair(8, layer);
}

// One entity per shape type: LINE, CIRCLE (also for a two-point ellipse), POINT, TEXT, and POLYLINE
// for rectangles, polylines and polygons. Other types, and objects of another class than their
// type names, are not written.
void WriteShape(TDxfPairWriter& w, const TVShape& shape, std::string_view layer) {
    switch (shape.Type) {
    case stLine:
        if (const auto* s = dynamic_cast<const TVLine*>(&shape)) {
            BeginEntity(w, "LINE", layer, s->X1, s->Y1);
            w.Real(11, s->X2);
            w.Real(21, s->Y2);
            w.Pair(31, "0.0");
        }
        break;
    case stCircle:
        if (const auto* s = dynamic_cast<const TVCircle*>(&shape))
            WriteCircle(w, layer, s->CX, s->CY, s->Radius);
        break;
    case stPoint:
        if (const auto* s = dynamic_cast<const TVPoint*>(&shape)) BeginEntity(w, "POINT", layer, s->X, s->Y);
        break;
    case stText:
        if (const auto* s = dynamic_cast<const TVText*>(&shape)) {
            BeginEntity(w, "TEXT", layer, s->X, s->Y);
            w.Real(40, s->Height > 0 ? s->Height : 2.5);
            w.Pair(1, ValueText(s->Caption()));
            if (s->Angle != 0) w.Real(50, s->Angle);
        }
        break;
    case stRectangle:
        if (const auto* s = dynamic_cast<const TVRectangle*>(&shape))
            WritePolyline(
                w, layer, true,
                {QPointF(s->X1, s->Y1), QPointF(s->X2, s->Y1), QPointF(s->X2, s->Y2), QPointF(s->X1, s->Y2)});
        break;
    case stEllipse:
        // A circle at the box's centre whose radius is the mean of the half-width and half-height.
        if (const auto* s = dynamic_cast<const TVEllipse*>(&shape))
            WriteCircle(w, layer, (s->X1 + s->X2) / 2, (s->Y1 + s->Y2) / 2,
                        (std::abs(s->X2 - s->X1) / 2 + std::abs(s->Y2 - s->Y1) / 2) / 2);
        break;
    case stPolyline:
    case stPolygon:
        if (const auto* s = dynamic_cast<const TVPolyline*>(&shape))
            if (!s->Points.empty()) WritePolyline(w, layer, s->Closed, s->Points);
        break;
    default:
        break;
    }
}

} // namespace

bool DXFSave(const TVarnelCanvas& canvas, const QString& file) {
    try {
        TWholeFileWriter out(file);
        if (!out.Open()) return false;
        TDxfPairWriter w(out.Device());

        w.Pairs({{0, "SECTION"},
                 {2, "HEADER"},
                 {9, "$ACADVER"},
                 {1, "AC1009"},
                 {9, "$INSBASE"},
                 {10, "0.0"},
                 {20, "0.0"},
                 {30, "0.0"},
                 {9, "$EXTMIN"}});
        w.Real(10, canvas.WorldLeft);
        w.Real(20, canvas.WorldBottom);
        w.Pairs({{30, "0.0"}, {9, "$EXTMAX"}});
        w.Real(10, canvas.WorldRight);
        w.Real(20, canvas.WorldTop);
        w.Pairs({{30, "0.0"}, {0, "ENDSEC"}});

        // Layer ids in use, visible shapes or not, in order of first appearance.
        std::vector<int> used;
        std::unordered_set<int> seen;
        for (const auto& shape : canvas.Shapes)
            if (seen.insert(shape->Layer).second) used.push_back(shape->Layer);
        std::unordered_map<int, std::string> layerNames; // ids that name a layer
        w.Pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}});
        w.Pair(70, std::to_string(used.size()));
        // A layer named by the import writes the DXF name it came from, so that import -> export ->
        // import keeps the names; it keeps its full name where that would merge it with another layer.
        const QString prefix = QString::fromLatin1(kDxfLayerPrefix);
        QSet<QString> usedNames;
        for (int id : used)
            if (const TVLayer* layer = canvas.FindLayer(id)) usedNames.insert(layer->Name);
        for (int id : used) {
            const TVLayer* layer = canvas.FindLayer(id);
            if (!layer) continue;
            QString dxfName = layer->Name;
            if (dxfName.size() > prefix.size() && dxfName.startsWith(prefix) &&
                !usedNames.contains(dxfName.mid(prefix.size())))
                dxfName.remove(0, prefix.size());
            const std::string& name = layerNames.emplace(id, ValueText(dxfName)).first->second;
            w.Pairs({{0, "LAYER"}, {2, name}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
        }
        w.Pairs({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
        int lastId = 0;
        std::string_view lastName;
        bool haveLast = false;
        for (const auto& shape : canvas.Shapes) {
            if (!shape->Visible) continue;
            if (!haveLast || shape->Layer != lastId) {
                auto it = layerNames.find(shape->Layer);
                lastName = it != layerNames.end() ? std::string_view(it->second) : std::string_view("0");
                lastId = shape->Layer;
                haveLast = true;
            }
            WriteShape(w, *shape, lastName);
        }
        w.Pairs({{0, "ENDSEC"}, {0, "EOF"}});
        if (!w.Flush()) return false;
        return out.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace varnel
