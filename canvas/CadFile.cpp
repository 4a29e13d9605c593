// The native drawing file (".vqz"): "VQZ1" followed by one zlib stream (deflate at zlib's default
// level) of a Windows-1254 record text with LF line ends, one record per layer and per shape:
//
//   # Varnel Helmara - VQZ
//   # <maker and web address>
//   # Created on: 2024-05-03 14:07:09.45
//   #
//   WORLD left right bottom top
//   LAYER name                                        (the rest of the line)
//   LINE x1 y1 x2 y2 layer colour width
//   CIRCLE cx cy radius layer colour width
//   POINT x y layer colour width z
//   TEXT x y layer fontIndex colour height angle bold italic fontName text
//   RECTANGLE x1 y1 x2 y2 layer colour width brushColour brushStyle value
//   ELLIPSE x1 y1 x2 y2 layer colour width
//   ARC x1 y1 x2 y2 x3 y3 layer colour width
//   POLYLINE|POLYGON|SPLINE|ARC3P layer count colour width, then count lines "x y"
//
// Reals are written as C's "%.6f", integers and colours (signed 32-bit TColor) in decimal. The
// reader takes any run of blanks or tabs as a separator, any decimal or exponent form for reals, LF
// or CR LF line ends, and also the plain record text without the magic.
#include "canvas/VarnelCanvas.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <zlib.h>

namespace varnel {

namespace {

constexpr char kMagic[] = "VQZ1";
constexpr size_t kMagicSize = 4;
// A blank inside a font name is written as a no-break space (0xA0), so the name stays one token.
constexpr char kFontBlank = '\xA0';

// ---- writing

void AppendReal(std::string& out, double value) {
    AppendFixedC(out, value, 6);
}

void AppendInt(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Fields after the keyword, each preceded by one blank.
void Reals(std::string& out, std::initializer_list<double> values) {
    for (double v : values) {
        out += ' ';
        AppendReal(out, v);
    }
}
void Ints(std::string& out, std::initializer_list<long long> values) {
    for (long long v : values) {
        out += ' ';
        AppendInt(out, v);
    }
}

// A line break inside a name or a text would start a new record: it is written as a blank.
std::string AnsiLine(const QString& text) {
    std::string bytes = StringToAnsiStd(text);
    for (char& c : bytes)
        if (c == '\n' || c == '\r') c = ' ';
    return bytes;
}

std::string FontNameToken(const QString& name) {
    if (name.isEmpty()) return "0"; // the reader keeps the font of the font table for "0"
    std::string bytes = AnsiLine(name);
    for (char& c : bytes)
        if (c == ' ' || c == '\t') c = kFontBlank;
    return bytes;
}

void AppendHeader(std::string& out) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    auto two = [&out](int v) {
        out += static_cast<char>('0' + v / 10 % 10);
        out += static_cast<char>('0' + v % 10);
    };
    out += "# Varnel Helmara - VQZ\n";
    out += "# Written by Varnel Sondara - https://www.varnel.example\n";
    out += "# Created on: ";
    AppendInt(out, d.year());
    out += '-';
    two(d.month());
    out += '-';
    two(d.day());
    out += ' ';
    two(t.hour());
    out += ':';
    two(t.minute());
    out += ':';
    two(t.second());
    out += '.';
    two(t.msec() / 10);
    out += "\n#\n";
}

// Appends the record of one shape, chosen by its type code and checked against its class; a shape
// whose class does not fit its code is not written.
void AppendShapeRecord(std::string& out, const TVShape& s) {
    switch (s.Type) {
    case stLine:
        if (auto* l = dynamic_cast<const TVLine*>(&s)) {
            out += "LINE";
            Reals(out, {l->X1, l->Y1, l->X2, l->Y2});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth});
            out += '\n';
        }
        break;
    case stCircle:
        if (auto* c = dynamic_cast<const TVCircle*>(&s)) {
            out += "CIRCLE";
            Reals(out, {c->CX, c->CY, c->Radius});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth});
            out += '\n';
        }
        break;
    case stPoint:
        if (auto* p = dynamic_cast<const TVPoint*>(&s)) {
            out += "POINT";
            Reals(out, {p->X, p->Y});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth});
            Reals(out, {p->Z});
            out += '\n';
        }
        break;
    case stText:
        if (auto* t = dynamic_cast<const TVText*>(&s)) {
            out += "TEXT";
            Reals(out, {t->X, t->Y});
            Ints(out, {s.Layer, t->FontIndex, s.PenFg});
            Reals(out, {t->Height, t->Angle});
            Ints(out, {t->Bold ? 1 : 0, t->Italic ? 1 : 0});
            out += ' ';
            out += FontNameToken(t->FontName);
            out += ' ';
            out += AnsiLine(t->DisplayText);
            out += '\n';
        }
        break;
    case stRectangle:
        if (auto* r = dynamic_cast<const TVRectangle*>(&s)) {
            out += "RECTANGLE";
            Reals(out, {r->X1, r->Y1, r->X2, r->Y2});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth, s.BrushFg, s.BrushStyle});
            Reals(out, {r->Value});
            out += '\n';
        }
        break;
    case stEllipseMode:
    case stEllipse:
        if (auto* e = dynamic_cast<const TVEllipse*>(&s)) {
            out += "ELLIPSE";
            Reals(out, {e->X1, e->Y1, e->X2, e->Y2});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth});
            out += '\n';
        }
        break;
    case stPolyline:
    case stPolygon:
    case stSpline:
    case stArc:
        if (auto* a = dynamic_cast<const TVArc*>(&s)) {
            out += "ARC";
            Reals(out, {a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3});
            Ints(out, {s.Layer, s.PenFg, s.PenWidth});
            out += '\n';
        } else if (auto* p = dynamic_cast<const TVPolyline*>(&s)) {
            out += s.Type == stSpline ? "SPLINE"
                   : s.Type == stArc  ? "ARC3P"
                   : p->Closed        ? "POLYGON"
                                      : "POLYLINE";
            Ints(out, {s.Layer, static_cast<long long>(p->Points.size()), s.PenFg, s.PenWidth});
            out += '\n';
            for (const QPointF& v : p->Points) {
                AppendReal(out, v.x());
                out += ' ';
                AppendReal(out, v.y());
                out += '\n';
            }
        }
        break;
    default:
        break;
    }
}

// Deflates text chunk by chunk into a file.
class TDeflateWriter {
  public:
    explicit TDeflateWriter(QIODevice& out) : out_(out) {
        ok_ = deflateInit(&zs_, Z_DEFAULT_COMPRESSION) == Z_OK;
        initialised_ = ok_;
    }
    ~TDeflateWriter() {
        if (initialised_) deflateEnd(&zs_);
    }
    TDeflateWriter(const TDeflateWriter&) = delete;
    TDeflateWriter& operator=(const TDeflateWriter&) = delete;

    bool Write(std::string_view data) { return Pump(data, Z_NO_FLUSH); }
    bool Finish() { return Pump({}, Z_FINISH); }

  private:
    bool Pump(std::string_view data, int flush) {
        if (!ok_) return false;
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs_.avail_in = static_cast<uInt>(data.size());
        for (;;) {
            zs_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
            zs_.avail_out = static_cast<uInt>(buffer_.size());
            int rc = deflate(&zs_, flush);
            if (rc == Z_STREAM_ERROR) return ok_ = false;
            const qint64 produced = static_cast<qint64>(buffer_.size() - zs_.avail_out);
            if (produced > 0 && out_.write(buffer_.data(), produced) != produced) return ok_ = false;
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (zs_.avail_in == 0 && zs_.avail_out != 0))
                return true;
        }
    }

    QIODevice& out_;
    z_stream zs_{};
    bool ok_ = false;
    bool initialised_ = false;
    std::array<char, 1 << 16> buffer_{};
};

// ---- reading

// Lines of the record text, each without its LF (and a CR before it). A line stays valid until
// the next call.
class TLineSource {
  public:
    virtual ~TLineSource() = default;
    // False at the end of the text (or when the text cannot be read further).
    virtual bool NextLine(std::string_view& line) = 0;
    // Whether the text was damaged; what was read before is not to be trusted either.
    virtual bool Failed() const { return false; }

  protected:
    // Cuts the next line out of [data + pos, data + size); false when none is left.
    static bool CutLine(const char* data, size_t size, size_t& pos, bool needEnd, std::string_view& line) {
        if (pos >= size) return false;
        const char* start = data + pos;
        const void* nl = std::memchr(start, '\n', size - pos);
        if (!nl && needEnd) return false;
        const size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : size - pos;
        pos += len + (nl ? 1 : 0);
        line = std::string_view(start, len);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
};

// The record text held whole in memory (a file without the magic).
class TPlainSource : public TLineSource {
  public:
    explicit TPlainSource(std::string_view text) : text_(text) {}
    bool NextLine(std::string_view& line) override {
        return CutLine(text_.data(), text_.size(), pos_, false, line);
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The record text inflated from a zlib stream a chunk at a time, so the whole text is never held.
// A stream that is damaged or ends early fails.
class TInflatingSource : public TLineSource {
  public:
    TInflatingSource(const char* data, size_t size) {
        failed_ = size > UINT_MAX || inflateInit(&zs_) != Z_OK;
        initialised_ = !failed_;
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zs_.avail_in = static_cast<uInt>(size);
    }
    ~TInflatingSource() override {
        if (initialised_) inflateEnd(&zs_);
    }
    TInflatingSource(const TInflatingSource&) = delete;
    TInflatingSource& operator=(const TInflatingSource&) = delete;

    bool NextLine(std::string_view& line) override {
        for (;;) {
            if (CutLine(buffer_.data(), buffer_.size(), pos_, !finished_, line)) return true;
            if (finished_ || failed_ || !Fill()) return false;
        }
    }
    bool Failed() const override { return failed_; }

  private:
    // Drops the lines already read and inflates the next chunk behind the partial line left.
    bool Fill() {
        buffer_.erase(0, pos_);
        pos_ = 0;
        const size_t kept = buffer_.size();
        buffer_.resize(kept + kChunk);
        zs_.next_out = reinterpret_cast<Bytef*>(buffer_.data() + kept);
        zs_.avail_out = static_cast<uInt>(kChunk);
        const int rc = inflate(&zs_, Z_NO_FLUSH);
        buffer_.resize(kept + (kChunk - zs_.avail_out));
        if (rc == Z_STREAM_END)
            finished_ = true;
        else if (rc != Z_OK)
            failed_ = true; // damaged data, or the input ended before the stream
        return !failed_;
    }

    static constexpr size_t kChunk = 1 << 20;
    z_stream zs_{};
    bool initialised_ = false;
    bool failed_ = false;
    bool finished_ = false;
    std::string buffer_;
    size_t pos_ = 0;
};

// The blank- or tab-separated tokens of a line, with where each ends.
struct TFields {
    static constexpr int kMax = 11;
    std::array<std::string_view, kMax> tok;
    std::array<size_t, kMax> end{};
    int count = 0;

    void Split(std::string_view line) {
        count = 0;
        size_t i = 0;
        while (count < kMax) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i >= line.size()) break;
            size_t b = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            tok[count] = line.substr(b, i - b);
            end[count++] = i;
        }
    }

    bool Real(int i, double& v) const { return i < count && ScanDoubles(tok[i], &v, 1, true) == 1; }
    bool Int(int i, int& v) const { return i < count && TryStrToInt(tok[i], v); }
    double RealOr(int i, double def) const {
        double v;
        return Real(i, v) ? v : def;
    }
    int IntOr(int i, int def) const {
        int v;
        return Int(i, v) ? v : def;
    }
    // Reals at positions first..first+n-1, all finite.
    bool Reals(int first, int n, double* out) const {
        for (int k = 0; k < n; ++k)
            if (!Real(first + k, out[k])) return false;
        return true;
    }
};

} // namespace

// Parses the record text into the canvas (see the top of this file).
class TCadFileReader {
  public:
    TCadFileReader(TVarnelCanvas& canvas, int mode) : c_(canvas), adding_(mode != 0) {}

    void Run(TLineSource& source) {
        source_ = &source;
        std::string_view line;
        while (NextLine(line)) {
            if (line.empty() || line[0] == '#') continue;
            f_.Split(line);
            if (f_.count == 0) continue;
            const std::string_view key = f_.tok[0];
            if (key == "WORLD")
                World();
            else if (key == "LAYER")
                Layer(line);
            else if (key == "LINE")
                Line();
            else if (key == "CIRCLE")
                Circle();
            else if (key == "POINT")
                Point();
            else if (key == "TEXT")
                Text(line);
            else if (key == "RECTANGLE")
                Rectangle();
            else if (key == "ELLIPSE")
                Ellipse();
            else if (key == "ARC")
                Arc();
            else if (key == "POLYLINE")
                Polyline(stPolyline);
            else if (key == "POLYGON")
                Polyline(stPolygon);
            else if (key == "SPLINE")
                Polyline(stSpline);
            else if (key == "ARC3P")
                Polyline(stArc);
        }
    }

  private:
    bool NextLine(std::string_view& line) { return source_->NextLine(line); }

    // In an adding load, the file's layer k is the layer that its k-th LAYER record opened.
    int MapLayer(int id) const {
        if (adding_ && id >= 0 && static_cast<size_t>(id) < layerMap_.size())
            return layerMap_[static_cast<size_t>(id)];
        return id;
    }

    void ApplyPen(TVShape& s, int colour, int width) {
        if (colour != 0) {
            s.PenFg = colour;
            s.PenWidth = width;
        }
    }

    // WORLD left right bottom top
    void World() {
        double v[4];
        if (!f_.Reals(1, 4, v)) return;
        c_.WorldLeft = v[0];
        c_.WorldRight = v[1];
        c_.WorldBottom = v[2];
        c_.WorldTop = v[3];
    }

    // LAYER name: the rest of the line after one separator, blanks included.
    void Layer(std::string_view line) {
        size_t nameStart = f_.end[0] + 1;
        std::string_view name = nameStart <= line.size() ? line.substr(nameStart) : std::string_view();
        layerMap_.push_back(c_.LayerOpen(AnsiToString(QByteArrayView(name.data(), name.size()))));
    }

    // LINE x1 y1 x2 y2 layer [colour width]
    void Line() {
        double v[4];
        int layer;
        if (!f_.Reals(1, 4, v) || !f_.Int(5, layer)) return;
        TVLine* s = c_.MakeLine(v[0], v[1], v[2], v[3], MapLayer(layer));
        ApplyPen(*s, f_.IntOr(6, 0), f_.IntOr(7, 1));
    }

    // CIRCLE cx cy radius layer [colour width]
    void Circle() {
        double v[3];
        int layer;
        if (!f_.Reals(1, 3, v) || !f_.Int(4, layer)) return;
        TVCircle* s = c_.MakeCircle(v[0], v[1], v[2], MapLayer(layer));
        ApplyPen(*s, f_.IntOr(5, 0), f_.IntOr(6, 1));
    }

    // POINT x y layer [colour width z]
    void Point() {
        double v[2];
        int layer;
        if (!f_.Reals(1, 2, v) || !f_.Int(3, layer)) return;
        auto s = std::make_unique<TVPoint>();
        s->X = v[0];
        s->Y = v[1];
        s->Z = f_.RealOr(6, 0.0);
        s->Size = 3;
        s->Type = stPoint;
        s->Layer = MapLayer(layer);
        s->PenFg = f_.IntOr(4, 0);
        s->PenWidth = f_.IntOr(5, 1);
        s->UpdateBounds();
        c_.AppendShape(std::move(s));
    }

    // TEXT x y layer fontIndex [colour height angle bold italic fontName text...]
    void Text(std::string_view line) {
        double v[2];
        int layer, fontIndex;
        if (!f_.Reals(1, 2, v) || !f_.Int(3, layer) || !f_.Int(4, fontIndex)) return;
        std::string_view text;
        if (f_.count > 10) {
            text = line.substr(f_.end[10]);
            if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        }
        TVText* s = c_.MakeText(MapLayer(layer), AnsiToString(QByteArrayView(text.data(), text.size())), v[0],
                                v[1], fontIndex);
        const int colour = f_.IntOr(5, 0);
        if (colour != 0) s->PenFg = colour;
        s->Height = f_.RealOr(6, 10.0);
        s->Angle = f_.RealOr(7, 0.0);
        s->Bold = f_.IntOr(8, 0) != 0;
        s->Italic = f_.IntOr(9, 0) != 0;
        if (f_.count > 10 && f_.tok[10] != "0") s->FontName = FontName(f_.tok[10]);
    }

    // RECTANGLE x1 y1 x2 y2 layer [colour width brushColour brushStyle value]
    void Rectangle() {
        double v[4];
        int layer;
        if (!f_.Reals(1, 4, v) || !f_.Int(5, layer)) return;
        auto s = std::make_unique<TVRectangle>();
        s->SetPoints(v[0], v[1], v[2], v[3]);
        s->Value = f_.RealOr(10, 0.0);
        s->Type = stRectangle;
        s->Layer = MapLayer(layer);
        s->PenFg = f_.IntOr(6, 0);
        s->PenWidth = f_.IntOr(7, 1);
        s->BrushFg = f_.IntOr(8, 0);
        s->BrushStyle = static_cast<std::uint8_t>(f_.IntOr(9, 0));
        c_.AppendShape(std::move(s));
    }

    // ELLIPSE x1 y1 x2 y2 layer [colour width]
    void Ellipse() {
        double v[4];
        int layer;
        if (!f_.Reals(1, 4, v) || !f_.Int(5, layer)) return;
        auto s = std::make_unique<TVEllipse>();
        s->SetPoints(v[0], v[1], v[2], v[3]);
        s->Type = stEllipse;
        s->Layer = MapLayer(layer);
        ApplyPen(*s, f_.IntOr(6, 0), f_.IntOr(7, 1));
        c_.AppendShape(std::move(s));
    }

    // ARC x1 y1 x2 y2 x3 y3 layer [colour width]
    void Arc() {
        double v[6];
        int layer;
        if (!f_.Reals(1, 6, v) || !f_.Int(7, layer)) return;
        auto s = std::make_unique<TVArc>();
        s->X1 = v[0];
        s->Y1 = v[1];
        s->X2 = v[2];
        s->Y2 = v[3];
        s->X3 = v[4];
        s->Y3 = v[5];
        s->Type = stArc;
        s->Layer = MapLayer(layer);
        s->UpdateBounds();
        ApplyPen(*s, f_.IntOr(8, 0), f_.IntOr(9, 1));
        c_.AppendShape(std::move(s));
    }

    // POLYLINE|POLYGON|SPLINE|ARC3P layer count [colour width], then count vertex lines "x y".
    // A count that is not a non-negative integer skips this line alone; otherwise the count lines
    // are consumed (up to the end of the text), and the record is skipped when the layer or any
    // vertex is unreadable or lines are missing.
    void Polyline(int type) {
        int count;
        if (!f_.Int(2, count) || count < 0) return;
        int layer;
        bool ok = f_.Int(1, layer);
        const int colour = f_.IntOr(3, 0), width = f_.IntOr(4, 1);
        auto s = std::make_unique<TVPolyline>();
        s->Points.reserve(static_cast<size_t>(std::min(count, 1 << 16)));
        TFields vertex;
        std::string_view line;
        int read = 0;
        for (; read < count && NextLine(line); ++read) {
            if (!ok) continue;
            vertex.Split(line);
            double xy[2];
            if (vertex.Reals(0, 2, xy))
                s->AddPoint(xy[0], xy[1]);
            else
                ok = false;
        }
        if (!ok || read < count) return;
        s->Type = type;
        s->Closed = type == stPolygon;
        s->Layer = MapLayer(layer);
        ApplyPen(*s, colour, width);
        c_.AppendShape(std::move(s));
    }

    // Font names repeat from text to text: the last one is kept to share its string.
    const QString& FontName(std::string_view token) {
        if (token != lastFontToken_) {
            lastFontToken_.assign(token);
            lastFontName_ = AnsiToString(QByteArrayView(token.data(), token.size()));
            lastFontName_.replace(QChar(0x00A0), QChar(u' '));
        }
        return lastFontName_;
    }

    TVarnelCanvas& c_;
    const bool adding_;
    TLineSource* source_ = nullptr;
    TFields f_;
    std::vector<int> layerMap_;
    std::string lastFontToken_;
    QString lastFontName_;
};

namespace {

// What a load changes, kept so that a load that fails half way (damaged compressed data found
// late, memory exhausted) leaves the drawing as it was. A replacing load sets the old drawing
// aside; an adding load remembers how far the lists went.
class TLoadCheckpoint {
  public:
    TLoadCheckpoint(TVarnelCanvas& c, bool replacing)
        : c_(c), replacing_(replacing), worldLeft_(c.WorldLeft), worldRight_(c.WorldRight),
          worldBottom_(c.WorldBottom), worldTop_(c.WorldTop), currentLayer_(c.CurrentLayer),
          nextLayerId_(c.NextLayerId), nextShapeNumber_(c.NextShapeNumber), shapeCount_(c.ShapeCount),
          dirty_(c.Dirty), shapes_(c.Shapes.size()), layers_(c.Layers.size()) {
        if (replacing_) {
            oldShapes_.swap(c.Shapes);
            oldLayers_.swap(c.Layers);
            oldSelection_.swap(c.SelectedNumbers);
        }
    }

    void Restore() {
        if (replacing_) {
            c_.Shapes.swap(oldShapes_);
            c_.Layers.swap(oldLayers_);
            c_.SelectedNumbers.swap(oldSelection_);
        } else {
            c_.Shapes.erase(c_.Shapes.begin() + static_cast<std::ptrdiff_t>(shapes_), c_.Shapes.end());
            c_.Layers.erase(c_.Layers.begin() + static_cast<std::ptrdiff_t>(layers_), c_.Layers.end());
        }
        c_.WorldLeft = worldLeft_;
        c_.WorldRight = worldRight_;
        c_.WorldBottom = worldBottom_;
        c_.WorldTop = worldTop_;
        c_.CurrentLayer = currentLayer_;
        c_.NextLayerId = nextLayerId_;
        c_.NextShapeNumber = nextShapeNumber_;
        c_.ShapeCount = shapeCount_;
        c_.Dirty = dirty_;
    }

  private:
    TVarnelCanvas& c_;
    const bool replacing_;
    const double worldLeft_, worldRight_, worldBottom_, worldTop_;
    const int currentLayer_, nextLayerId_, nextShapeNumber_, shapeCount_;
    const bool dirty_;
    const size_t shapes_, layers_;
    std::vector<std::unique_ptr<TVShape>> oldShapes_;
    std::vector<std::unique_ptr<TVLayer>> oldLayers_;
    std::vector<long> oldSelection_;
};

} // namespace

bool TVarnelCanvas::CadSave(const QString& file, int) {
    try {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return false;
        if (out.write(kMagic, kMagicSize) != static_cast<qint64>(kMagicSize)) return false;
        TDeflateWriter zip(out);
        constexpr size_t kChunk = 1 << 20;
        std::string text;
        text.reserve(kChunk + 4096);
        AppendHeader(text);
        text += "WORLD";
        Reals(text, {WorldLeft, WorldRight, WorldBottom, WorldTop});
        text += '\n';
        for (const auto& layer : Layers) {
            text += "LAYER ";
            text += AnsiLine(layer->Name);
            text += '\n';
        }
        for (const auto& shape : Shapes) {
            AppendShapeRecord(text, *shape);
            if (text.size() >= kChunk) {
                if (!zip.Write(text)) return false;
                text.clear();
            }
        }
        if (!zip.Write(text) || !zip.Finish()) return false;
        return varnel::CommitSaveFile(out);
    } catch (const std::exception&) {
        return false;
    }
}

bool TVarnelCanvas::CadLoad(const QString& file, int, int, int mode) {
    QByteArray raw;
    try {
        QFile in(file);
        if (!in.exists() || !in.open(QIODevice::ReadOnly)) return false;
        raw = in.readAll();
        if (in.error() != QFileDevice::NoError) return false;
    } catch (const std::exception&) {
        return false;
    }

    const std::string_view bytes(raw.constData(), static_cast<size_t>(raw.size()));
    std::unique_ptr<TLineSource> source;
    if (bytes.substr(0, kMagicSize) == std::string_view(kMagic, kMagicSize))
        source = std::make_unique<TInflatingSource>(bytes.data() + kMagicSize, bytes.size() - kMagicSize);
    else
        source = std::make_unique<TPlainSource>(bytes);

    TLoadCheckpoint checkpoint(*this, mode == 0);
    ShapesChangedFrom(0); // a failed load may put back other shapes where these were
    try {
        if (mode == 0) {
            ShapeCount = 0;
            NextLayerId = 0;
            NextShapeNumber = 1;
            LayerOpen(QStringLiteral("Default"));
        }
        TCadFileReader reader(*this, mode);
        reader.Run(*source);
        if (source->Failed()) {
            checkpoint.Restore();
            return false;
        }
    } catch (const std::exception&) {
        checkpoint.Restore();
        return false;
    }
    Dirty = true;
    update();
    return true;
}

} // namespace varnel
