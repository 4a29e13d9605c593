// TVarnelCanvas::DXFSave: the drawing as a DXF R12 ("AC1009") file of group pairs, CR LF line
// ends, reals in fixed notation with six decimals, names and texts in the ANSI code page. The file
// goes through QSaveFile, so a failed write leaves an existing file as it was.
#include "canvas/VarnelCanvas.h"

#include "platform/AnsiText.h"

#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace varnel {
namespace {

// Group pairs collected in memory and written a megabyte at a time; any failed write is kept.
class TDxfPairWriter {
  public:
    explicit TDxfPairWriter(QSaveFile& out) : out_(out) { buffer_.reserve(kChunk + 4096); }

    void Pair(int code, std::string_view value) {
        Code(code);
        buffer_.append(value);
        buffer_.append("\r\n");
        if (buffer_.size() >= kChunk) Flush();
    }
    // Fixed notation, six decimals, '.' as the decimal point whatever the locale.
    void Real(int code, double value) {
        char text[400];
        const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
        Pair(code, std::string_view(text, static_cast<std::size_t>(res.ptr - text)));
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

    QSaveFile& out_;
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

void WriteVertex(TDxfPairWriter& w, std::string_view layer, double x, double y) {
    w.Pair(0, "VERTEX");
    w.Pair(8, layer);
    w.Real(10, x);
    w.Real(20, y);
    w.Pair(30, "0.0");
}

void WritePolyline(TDxfPairWriter& w, std::string_view layer, bool closed,
                   const std::vector<QPointF>& points) {
    w.Pair(0, "POLYLINE");
    w.Pair(8, layer);
    w.Pair(66, "1");
    w.Pair(70, closed ? "1" : "0");
    for (const QPointF& p : points)
        WriteVertex(w, layer, p.x(), p.y());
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
            w.Pair(0, "LINE");
            w.Pair(8, layer);
            w.Real(10, s->X1);
            w.Real(20, s->Y1);
            w.Pair(30, "0.0");
            w.Real(11, s->X2);
            w.Real(21, s->Y2);
            w.Pair(31, "0.0");
        }
        break;
    case stCircle:
        if (const auto* s = dynamic_cast<const TVCircle*>(&shape)) {
            w.Pair(0, "CIRCLE");
            w.Pair(8, layer);
            w.Real(10, s->CX);
            w.Real(20, s->CY);
            w.Pair(30, "0.0");
            w.Real(40, s->Radius);
        }
        break;
    case stPoint:
        if (const auto* s = dynamic_cast<const TVPoint*>(&shape)) {
            w.Pair(0, "POINT");
            w.Pair(8, layer);
            w.Real(10, s->X);
            w.Real(20, s->Y);
            w.Pair(30, "0.0");
        }
        break;
    case stText:
        if (const auto* s = dynamic_cast<const TVText*>(&shape)) {
            w.Pair(0, "TEXT");
            w.Pair(8, layer);
            w.Real(10, s->X);
            w.Real(20, s->Y);
            w.Pair(30, "0.0");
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
        if (const auto* s = dynamic_cast<const TVEllipse*>(&shape)) {
            w.Pair(0, "CIRCLE");
            w.Pair(8, layer);
            w.Real(10, (s->X1 + s->X2) / 2);
            w.Real(20, (s->Y1 + s->Y2) / 2);
            w.Pair(30, "0.0");
            w.Real(40, (std::abs(s->X2 - s->X1) / 2 + std::abs(s->Y2 - s->Y1) / 2) / 2);
        }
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

bool TVarnelCanvas::DXFSave(const QString& file) {
    try {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return false;
        TDxfPairWriter w(out);

        w.Pair(0, "SECTION");
        w.Pair(2, "HEADER");
        w.Pair(9, "$ACADVER");
        w.Pair(1, "AC1009");
        w.Pair(9, "$INSBASE");
        w.Pair(10, "0.0");
        w.Pair(20, "0.0");
        w.Pair(30, "0.0");
        w.Pair(9, "$EXTMIN");
        w.Real(10, WorldLeft);
        w.Real(20, WorldBottom);
        w.Pair(30, "0.0");
        w.Pair(9, "$EXTMAX");
        w.Real(10, WorldRight);
        w.Real(20, WorldTop);
        w.Pair(30, "0.0");
        w.Pair(0, "ENDSEC");

        // Layer ids in use, visible shapes or not, in order of first appearance.
        std::vector<int> used;
        std::unordered_set<int> seen;
        for (const auto& shape : Shapes)
            if (seen.insert(shape->Layer).second) used.push_back(shape->Layer);
        std::unordered_map<int, std::string> layerNames; // ids that name a layer
        w.Pair(0, "SECTION");
        w.Pair(2, "TABLES");
        w.Pair(0, "TABLE");
        w.Pair(2, "LAYER");
        w.Pair(70, std::to_string(used.size()));
        for (int id : used) {
            const TVLayer* layer = FindLayer(id);
            if (!layer) continue;
            const std::string& name = layerNames.emplace(id, ValueText(layer->Name)).first->second;
            w.Pair(0, "LAYER");
            w.Pair(2, name);
            w.Pair(70, "0");
            w.Pair(62, "7");
            w.Pair(6, "CONTINUOUS");
        }
        w.Pair(0, "ENDTAB");
        w.Pair(0, "ENDSEC");

        w.Pair(0, "SECTION");
        w.Pair(2, "ENTITIES");
        int lastId = 0;
        std::string_view lastName;
        bool haveLast = false;
        for (const auto& shape : Shapes) {
            if (!shape->Visible) continue;
            if (!haveLast || shape->Layer != lastId) {
                auto it = layerNames.find(shape->Layer);
                lastName = it != layerNames.end() ? std::string_view(it->second) : std::string_view("0");
                lastId = shape->Layer;
                haveLast = true;
            }
            WriteShape(w, *shape, lastName);
        }
        w.Pair(0, "ENDSEC");
        w.Pair(0, "EOF");
        if (!w.Flush()) return false;
        return out.commit();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace varnel
