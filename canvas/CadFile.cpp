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
// or CR LF line ends, and also the plain record text without the magic. A first pass checks what a
// drawing file may hold (line length, lines, text size, shape records) before the drawing changes,
// so a small file that inflates without end is refused after at most its limits' worth of text.
#include "canvas/VarnelCanvas.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"
#include "platform/SurveyFolders.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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

// Longest name or text written, so that no record line is longer than a reader takes: a TEXT
// record's numbers and font name fit in the rest of the line.
constexpr std::size_t kMaxFontNameBytes = 4096;
constexpr std::size_t kMaxTextBytes = TVarnelCanvas::kCadMaxLineBytes - 8192;

// A line break inside a name or a text would start a new record: it is written as a blank. Cut
// to at most kMaxTextBytes bytes (single-byte text, so any cut is between characters).
std::string AnsiLine(const QString& text, std::size_t maxBytes = kMaxTextBytes) {
    std::string bytes = StringToAnsiStd(text);
    if (bytes.size() > maxBytes) bytes.resize(maxBytes);
    for (char& c : bytes)
        if (c == '\n' || c == '\r') c = ' ';
    return bytes;
}

std::string FontNameToken(const QString& name) {
    if (name.isEmpty()) return "0"; // the reader keeps the font of the font table for "0"
    std::string bytes = AnsiLine(name, kMaxFontNameBytes);
    for (char& c : bytes)
        if (c == ' ' || c == '\t') c = kFontBlank;
    return bytes;
}

void AppendHeader(std::string& out, const QDateTime& now) {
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

// The polyline whose vertices a save writes as vertex lines, or null for any other shape.
const TVPolyline* SavedVertexList(const TVShape& s) {
    if (s.Type != stPolyline && s.Type != stPolygon && s.Type != stSpline && s.Type != stArc) return nullptr;
    return dynamic_cast<const TVPolyline*>(&s);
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
        } else if (auto* p = SavedVertexList(s)) {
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
    static constexpr const char* kCompressionFailed = "The drawing could not be compressed.";

  public:
    explicit TDeflateWriter(QIODevice& out) : out_(out) {
        ok_ = deflateInit(&zs_, Z_DEFAULT_COMPRESSION) == Z_OK;
        initialised_ = ok_;
        if (!ok_) error_ = kCompressionFailed;
    }
    ~TDeflateWriter() {
        if (initialised_) deflateEnd(&zs_);
    }
    TDeflateWriter(const TDeflateWriter&) = delete;
    TDeflateWriter& operator=(const TDeflateWriter&) = delete;

    bool Write(std::string_view data) { return Pump(data, Z_NO_FLUSH); }
    bool Finish() { return Pump({}, Z_FINISH); }
    // Why the last Write or Finish failed.
    const QString& Error() const { return error_; }

  private:
    bool Pump(std::string_view data, int flush) {
        if (!ok_) return false;
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs_.avail_in = static_cast<uInt>(data.size());
        for (;;) {
            zs_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
            zs_.avail_out = static_cast<uInt>(buffer_.size());
            int rc = deflate(&zs_, flush);
            if (rc == Z_STREAM_ERROR) {
                error_ = kCompressionFailed;
                return ok_ = false;
            }
            const qint64 produced = static_cast<qint64>(buffer_.size() - zs_.avail_out);
            if (produced > 0 && !varnel::WriteToDevice(out_, buffer_.data(), produced, &error_))
                return ok_ = false;
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (zs_.avail_in == 0 && zs_.avail_out != 0))
                return true;
        }
    }

    QIODevice& out_;
    z_stream zs_{};
    bool ok_ = false;
    bool initialised_ = false;
    QString error_;
    std::array<char, 1 << 16> buffer_{};
};

// ---- reading

constexpr std::size_t kMaxLineBytes = TVarnelCanvas::kCadMaxLineBytes;

// Lines of the record text, each without its LF (and a CR before it), within the limits of a
// drawing file: a line longer than kCadMaxLineBytes, more than maxLines lines or more than
// kCadMaxTextBytes bytes stop the text with an error. A line stays valid until the next call.
class TLineSource {
  public:
    explicit TLineSource(long long maxLines) : maxLines_(maxLines) {}
    virtual ~TLineSource() = default;
    // False at the end of the text, or when it cannot be read further (Error() then says why).
    bool NextLine(std::string_view& line) {
        if (!error_.isEmpty() || !Cut(line)) return false;
        ++lines_;
        bytes_ += static_cast<long long>(line.size()) + 1;
        if (line.size() > kMaxLineBytes)
            FailLongLine(lines_);
        else if (lines_ > maxLines_)
            error_ = QStringLiteral("The drawing file has more than %1 lines.").arg(maxLines_);
        else if (bytes_ > TVarnelCanvas::kCadMaxTextBytes)
            error_ = QStringLiteral("The drawing file's text is larger than %1 MiB.")
                         .arg(TVarnelCanvas::kCadMaxTextBytes >> 20);
        return error_.isEmpty();
    }
    // Back to the first line, with the counts cleared.
    void Rewind() {
        lines_ = 0;
        bytes_ = 0;
        error_.clear();
        Restart();
    }
    bool Failed() const { return !error_.isEmpty(); }
    const QString& Error() const { return error_; }

  protected:
    // The next line; false at the end of the text or after Fail.
    virtual bool Cut(std::string_view& line) = 0;
    virtual void Restart() = 0;
    void Fail(const QString& error) { error_ = error; }
    // Line `number` (counted from 1) is longer than a drawing file's line may be.
    void FailLongLine(long long number) {
        error_ = QStringLiteral("The drawing file has a line longer than %1 bytes (line %2).")
                     .arg(kMaxLineBytes)
                     .arg(number);
    }

    // Cuts the next line out of [data + pos, data + size), searching for its LF from data + from
    // (the bytes before were searched already); false when none is left. With needEnd, a line
    // without LF is not cut and `from` moves to the end, so the next search goes on from there.
    static bool CutLine(const char* data, size_t size, size_t& pos, size_t& from, bool needEnd,
                        std::string_view& line) {
        if (pos >= size) return false;
        from = std::max(from, pos);
        const void* nl = std::memchr(data + from, '\n', size - from);
        if (!nl && needEnd) {
            from = size;
            return false;
        }
        const char* start = data + pos;
        const size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : size - pos;
        pos += len + (nl ? 1 : 0);
        from = pos;
        line = std::string_view(start, len);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

    long long lines_ = 0;
    long long bytes_ = 0;

  private:
    const long long maxLines_;
    QString error_;
};

// The record text held whole in memory (a file without the magic).
class TPlainSource : public TLineSource {
  public:
    TPlainSource(std::string_view text, long long maxLines) : TLineSource(maxLines), text_(text) {}

  protected:
    bool Cut(std::string_view& line) override {
        return CutLine(text_.data(), text_.size(), pos_, from_, false, line);
    }
    void Restart() override { pos_ = from_ = 0; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t from_ = 0;
};

// The record text inflated from a zlib stream a chunk at a time, so the whole text is never held:
// at most one line of kCadMaxLineBytes and one chunk. A stream that is damaged or ends early fails.
class TInflatingSource : public TLineSource {
  public:
    TInflatingSource(const char* data, size_t size, long long maxLines)
        : TLineSource(maxLines), data_(data), size_(size) {
        if (size > UINT_MAX || inflateInit(&zs_) != Z_OK)
            Fail(QStringLiteral("The drawing file's compressed data cannot be read."));
        else
            initialised_ = true;
        Start();
    }
    ~TInflatingSource() override {
        if (initialised_) inflateEnd(&zs_);
    }
    TInflatingSource(const TInflatingSource&) = delete;
    TInflatingSource& operator=(const TInflatingSource&) = delete;

  protected:
    bool Cut(std::string_view& line) override {
        for (;;) {
            if (CutLine(buffer_.data(), buffer_.size(), pos_, from_, !finished_, line)) return true;
            if (finished_ || Failed()) return false;
            // The partial line left is searched already; it may not grow past a line's limit (and
            // the CR that may end it).
            if (buffer_.size() - pos_ > kMaxLineBytes + 1) {
                FailLongLine(lines_ + 1);
                return false;
            }
            if (!Fill()) return false;
        }
    }
    void Restart() override {
        if (!initialised_ || inflateReset(&zs_) != Z_OK)
            Fail(QStringLiteral("The drawing file's compressed data cannot be read."));
        Start();
    }

  private:
    void Start() {
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_));
        zs_.avail_in = static_cast<uInt>(std::min<size_t>(size_, UINT_MAX));
        buffer_.clear();
        pos_ = from_ = 0;
        finished_ = false;
    }

    // Drops the lines already read and inflates the next chunk behind the partial line left.
    bool Fill() {
        buffer_.erase(0, pos_);
        from_ -= pos_;
        pos_ = 0;
        const size_t kept = buffer_.size();
        buffer_.resize(kept + kChunk);
        zs_.next_out = reinterpret_cast<Bytef*>(buffer_.data() + kept);
        zs_.avail_out = static_cast<uInt>(kChunk);
        const int rc = inflate(&zs_, Z_NO_FLUSH);
        buffer_.resize(kept + (kChunk - zs_.avail_out));
        if (rc == Z_STREAM_END)
            finished_ = true;
        else if (rc != Z_OK) // damaged data, or the input ended before the stream
            Fail(QStringLiteral("The drawing file's compressed data is damaged or cut short."));
        return !Failed();
    }

    static constexpr size_t kChunk = 1 << 20;
    const char* data_;
    size_t size_;
    z_stream zs_{};
    bool initialised_ = false;
    bool finished_ = false;
    std::string buffer_;
    size_t pos_ = 0;
    size_t from_ = 0;
};

// The records of the text by their keyword (compared exactly).
enum class TRecord {
    Other,
    World,
    Layer,
    Line,
    Circle,
    Point,
    Text,
    Rectangle,
    Ellipse,
    Arc,
    Polyline,
    Polygon,
    Spline,
    Arc3p
};

TRecord RecordOf(std::string_view key) {
    static constexpr std::pair<std::string_view, TRecord> kKeywords[] = {
        {"WORLD", TRecord::World},         {"LAYER", TRecord::Layer},     {"LINE", TRecord::Line},
        {"CIRCLE", TRecord::Circle},       {"POINT", TRecord::Point},     {"TEXT", TRecord::Text},
        {"RECTANGLE", TRecord::Rectangle}, {"ELLIPSE", TRecord::Ellipse}, {"ARC", TRecord::Arc},
        {"POLYLINE", TRecord::Polyline},   {"POLYGON", TRecord::Polygon}, {"SPLINE", TRecord::Spline},
        {"ARC3P", TRecord::Arc3p},
    };
    for (const auto& [keyword, record] : kKeywords)
        if (key == keyword) return record;
    return TRecord::Other;
}

bool IsVertexList(TRecord r) {
    return r == TRecord::Polyline || r == TRecord::Polygon || r == TRecord::Spline || r == TRecord::Arc3p;
}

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
            switch (RecordOf(f_.tok[0])) {
            case TRecord::World:
                World();
                break;
            case TRecord::Layer:
                Layer(line);
                break;
            case TRecord::Line:
                Line();
                break;
            case TRecord::Circle:
                Circle();
                break;
            case TRecord::Point:
                Point();
                break;
            case TRecord::Text:
                Text(line);
                break;
            case TRecord::Rectangle:
                Rectangle();
                break;
            case TRecord::Ellipse:
                Ellipse();
                break;
            case TRecord::Arc:
                Arc();
                break;
            case TRecord::Polyline:
                Polyline(stPolyline);
                break;
            case TRecord::Polygon:
                Polyline(stPolygon);
                break;
            case TRecord::Spline:
                Polyline(stSpline);
                break;
            case TRecord::Arc3p:
                Polyline(stArc);
                break;
            case TRecord::Other:
                break;
            }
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

// Shape records and vertex lines of a record text.
struct TRecordCounts {
    long long shapes = 0;
    long long vertices = 0;
};

// Goes through the whole text once without making anything: true when it can be read to its end
// within the limits of a drawing file and holds at most `maxShapes` shape records and
// `maxVertices` vertex lines (counted in `counts`); else false with the reason in `error`, found
// at the first record or vertex line beyond a limit. Vertex lines are consumed as the reader
// consumes them.
bool CheckRecordText(TLineSource& source, long long maxShapes, long long maxVertices, TRecordCounts& counts,
                     QString& error) {
    TFields f;
    std::string_view line;
    while (source.NextLine(line)) {
        if (line.empty() || line[0] == '#') continue;
        f.Split(line);
        if (f.count == 0) continue;
        const TRecord record = RecordOf(f.tok[0]);
        if (record == TRecord::Other || record == TRecord::World || record == TRecord::Layer) continue;
        if (IsVertexList(record)) {
            int count;
            if (!f.Int(2, count) || count < 0) continue; // the reader skips this line alone
            for (int read = 0; read < count && source.NextLine(line); ++read)
                if (++counts.vertices > maxVertices) {
                    error = QStringLiteral("The drawing file holds more than %1 polyline vertices.")
                                .arg(maxVertices);
                    return false;
                }
        }
        if (++counts.shapes > maxShapes) {
            error = QStringLiteral("The drawing file holds more than %1 shapes.").arg(maxShapes);
            return false;
        }
    }
    error = source.Error();
    return !source.Failed();
}

// Why an adding load would leave the canvas holding more than a drawing may; empty when it would not.
QString AddingBeyondLimits(const TVarnelCanvas& c, const TRecordCounts& file) {
    if (static_cast<long long>(c.Shapes.size()) + file.shapes > c.DXFShapeLimit)
        return QStringLiteral("With the drawing shown, the file would make more than %1 shapes.")
            .arg(c.DXFShapeLimit);
    if (c.PolylineVertexCount() + file.vertices > c.DXFVertexLimit)
        return QStringLiteral("With the drawing shown, the file would make more than %1 polyline vertices.")
            .arg(c.DXFVertexLimit);
    return {};
}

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

long long TVarnelCanvas::PolylineVertexCount() const {
    long long vertices = 0;
    for (const auto& shape : Shapes)
        if (const TVPolyline* p = SavedVertexList(*shape))
            vertices += static_cast<long long>(p->Points.size());
    return vertices;
}

namespace {

// The lines before the shape records: header, world window, layers.
void AppendPreamble(std::string& out, const TVarnelCanvas& c) {
    AppendHeader(out, c.Clock ? c.Clock() : ClockNow());
    out += "WORLD";
    Reals(out, {c.WorldLeft, c.WorldRight, c.WorldBottom, c.WorldTop});
    out += '\n';
    for (const auto& layer : c.Layers) {
        out += "LAYER ";
        out += AnsiLine(layer->Name);
        out += '\n';
    }
}

// Writes "VQZ1" and the zlib stream of what `body` hands the writer as one whole-file write: a
// regular file is replaced only when all of it was written; a pipe or a device is written in place.
bool WriteDrawingFile(const QString& file, const std::function<bool(TDeflateWriter&)>& body, QString* error) {
    QString reason;
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    try {
        varnel::TWholeFileWriter out(file);
        if (!out.Open(&reason)) return fail(reason);
        if (!varnel::WriteToDevice(out.Device(), kMagic, kMagicSize, &reason)) return fail(reason);
        TDeflateWriter zip(out.Device());
        if (!body(zip) || !zip.Finish()) return fail(zip.Error());
        return out.Commit(&reason) || fail(reason);
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

bool TVarnelCanvas::CadSave(const QString& file, int, QString* error) {
    return WriteDrawingFile(
        file,
        [this](TDeflateWriter& zip) {
            constexpr size_t kChunk = 1 << 20;
            std::string text;
            text.reserve(kChunk + 4096);
            AppendPreamble(text, *this);
            for (const auto& shape : Shapes) {
                AppendShapeRecord(text, *shape);
                if (text.size() >= kChunk) {
                    if (!zip.Write(text)) return false;
                    text.clear();
                }
            }
            return zip.Write(text);
        },
        error);
}

std::string TVarnelCanvas::CadPreambleText() const {
    std::string text;
    AppendPreamble(text, *this);
    return text;
}

void TVarnelCanvas::CadAppendShapeRecords(std::string& out, size_t from, size_t to,
                                          const std::vector<int>& leaveOut) const {
    to = std::min(to, Shapes.size());
    for (size_t i = from; i < to; ++i)
        if (std::find(leaveOut.begin(), leaveOut.end(), Shapes[i]->Layer) == leaveOut.end())
            AppendShapeRecord(out, *Shapes[i]);
}

std::string TVarnelCanvas::CadRecordText(const std::vector<int>& leaveOut) const {
    std::string text = CadPreambleText();
    text.reserve(text.size() + Shapes.size() * 72);
    CadAppendShapeRecords(text, 0, Shapes.size(), leaveOut);
    return text;
}

bool TVarnelCanvas::CadWriteRecordText(const QString& file, std::string_view text, QString* error) {
    return WriteDrawingFile(
        file,
        [text](TDeflateWriter& zip) {
            constexpr size_t kChunk = 1 << 20; // zlib counts its input in 32 bits
            for (size_t at = 0; at < text.size(); at += kChunk)
                if (!zip.Write(text.substr(at, kChunk))) return false;
            return true;
        },
        error);
}

bool TVarnelCanvas::CadLoad(const QString& file, int, int, int mode) {
    CadLoadError.clear();
    QByteArray raw;
    try {
        QFile in(file);
        if (!in.exists()) {
            CadLoadError = QStringLiteral("The file does not exist.");
            return false;
        }
        if (!in.open(QIODevice::ReadOnly)) {
            CadLoadError = in.errorString();
            return false;
        }
        raw = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            CadLoadError = in.errorString();
            return false;
        }
    } catch (const std::exception&) {
        CadLoadError = QStringLiteral("Not enough memory to read the drawing file.");
        return false;
    }

    const std::string_view bytes(raw.constData(), static_cast<size_t>(raw.size()));
    std::unique_ptr<TLineSource> source;
    try {
        if (bytes.substr(0, kMagicSize) == std::string_view(kMagic, kMagicSize))
            source = std::make_unique<TInflatingSource>(bytes.data() + kMagicSize, bytes.size() - kMagicSize,
                                                        CadMaxLines);
        else
            source = std::make_unique<TPlainSource>(bytes, CadMaxLines);
        // Damage and what a drawing file may not hold are found before the drawing changes.
        TRecordCounts counts;
        if (!CheckRecordText(*source, DXFShapeLimit, DXFVertexLimit, counts, CadLoadError)) return false;
        if (mode != 0) {
            CadLoadError = AddingBeyondLimits(*this, counts);
            if (!CadLoadError.isEmpty()) return false;
        }
        source->Rewind();
    } catch (const std::exception&) {
        CadLoadError = QStringLiteral("Not enough memory to read the drawing file.");
        return false;
    }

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
            CadLoadError = source->Error();
            checkpoint.Restore();
            return false;
        }
    } catch (const std::exception&) {
        checkpoint.Restore();
        CadLoadError = QStringLiteral("Not enough memory to load the drawing.");
        return false;
    }
    Dirty = true;
    update();
    return true;
}

} // namespace varnel
