// DXFLoad: one pass over an ASCII DXF file in file order (layer table, blocks, entities) and the
// summary. The layer table and the blocks apply to the entities wherever the sections stand: one
// after the entities makes them read again.
#include "drawing_io/DxfReader.h"
#include "drawing_io/DxfImport.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <utility>

namespace varnel {

int DxfColorIndexToColor(int index) {
    switch (index) {
    case 1:
        return 0x0000FF;
    case 2:
        return 0x00FFFF;
    case 3:
        return 0x00FF00;
    case 4:
        return 0xFFFF00;
    case 5:
        return 0xFF0000;
    case 6:
        return 0xFF00FF;
    case 7:
        return 0xFFFFFF;
    case 8:
        return 0x808080;
    case 9:
        return 0xC0C0C0;
    default:
        break;
    }
    if (index < 10 || index > 255) return -1;
    const int red = (17 * index) % 256;
    const int green = (37 * index) % 256;
    const int blue = (53 * index) % 256;
    return red | (green << 8) | (blue << 16);
}

namespace {

// A binary DXF starts with the sentinel "AutoCAD Binary DXF", CR LF, SUB and a zero byte.
bool IsBinaryDxf(const TDxfFileBytes& bytes) {
    static constexpr std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    return std::string_view(bytes.Data(), bytes.Size()).starts_with(kSentinel);
}

} // namespace

TDxfImport::TDxfImport(TVarnelCanvas& canvas, TDxfFileBytes& bytes) : canvas_(canvas), cursor_(bytes) {
    if (std::string_view(bytes.Data(), bytes.Size()).starts_with("\xEF\xBB\xBF")) start_ = 3;
}

TDxfImport::TLayerRef TDxfImport::Layer(std::string_view dxfName) {
    if (hasLastLayer_ && dxfName == lastLayerName_) return lastLayer_;
    std::string key(dxfName);
    auto it = layers_.find(key);
    TLayerRef ref;
    if (it != layers_.end()) {
        ref = it->second;
    } else {
        ref.Id = canvas_.GetOrCreateDXFLayer(
            DecodeUtf8OrAnsi(QByteArrayView(dxfName.data(), static_cast<qsizetype>(dxfName.size()))));
        ref.Record = canvas_.FindLayer(ref.Id);
        layers_.emplace(key, ref);
    }
    lastLayerName_ = std::move(key);
    lastLayer_ = ref;
    hasLastLayer_ = true;
    return ref;
}

bool TDxfImport::HasEntities() {
    cursor_.Seek(start_);
    std::string_view name;
    while (cursor_.NextSection(name)) {
        if (name == "ENTITIES") {
            entities_ = cursor_.Offset();
            return true;
        }
        if (name == "TABLES" && !tablesRead_) {
            ReadLayerTable();
            tablesRead_ = true;
        } else if (name == "BLOCKS" && !blocksRead_) {
            ReadBlocks();
            blocksRead_ = true;
        }
        if (cursor_.MetSectionStart()) {
            // A section without its end ran on over the start of another, which this scan then did
            // not see: each section is searched for from the start instead.
            searchEach_ = true;
            layerTable_.clear();
            blocks_.clear();
            if (!cursor_.FindSection("ENTITIES", start_)) return false;
            entities_ = cursor_.Offset();
            return true;
        }
    }
    return false;
}

// TABLES section: every LAYER record becomes a "_dxf_" layer coloured from its group 62.
//   0 LAYER  2 name  70 flags  62 colour (negative: switched off)  6 line type
void TDxfImport::ReadLayerTable() {
    std::string_view type;
    while (cursor_.NextRecord(type)) {
        if (type == "ENDSEC") return;
        if (type != "LAYER") continue;
        std::string_view name;
        int colorIndex = 7;
        cursor_.ReadGroupList([&](const TDxfGroup& g) {
            if (g.Code == 2)
                name = g.Value;
            else if (g.Code == 62)
                colorIndex = DxfAtol(g.Value);
        });
        if (!name.empty()) layerTable_.push_back({std::string(name), colorIndex});
    }
}

// BLOCKS section: each BLOCK ... ENDBLK becomes a TVBlock holding its LINE entities only.
//   0 BLOCK  2 name  10 base x  20 base y      0 LINE  10 20 first end  11 21 second end
void TDxfImport::ReadBlocks() {
    std::unique_ptr<TVBlock> open;
    std::string_view type;
    while (cursor_.NextRecord(type)) {
        if (type == "ENDSEC") break;
        if (type == "BLOCK") {
            open = std::make_unique<TVBlock>();
            TVBlock& block = *open;
            cursor_.ReadGroupList({{10, &block.BaseX}, {20, &block.BaseY}}, [&](const TDxfGroup& g) {
                if (g.Code == 2)
                    block.Name = DecodeUtf8OrAnsi(
                        QByteArrayView(g.Value.data(), static_cast<qsizetype>(g.Value.size())));
            });
        } else if (type == "ENDBLK") {
            if (open) blocks_.push_back(std::move(open));
        } else if (type == "LINE" && open) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            cursor_.ReadGroupList({{10, &x1}, {20, &y1}, {11, &x2}, {21, &y2}}, [](const TDxfGroup&) {});
            auto line = std::make_unique<TVLine>();
            line->Type = stLine;
            line->SetPoints(x1, y1, x2, y2);
            open->Shapes.push_back(std::move(line));
        }
    }
    // A block still open here had no ENDBLK: it is dropped.
}

void TDxfImport::AddTablesAndBlocks() {
    for (const TTableLayer& entry : layerTable_) {
        const TLayerRef layer = Layer(entry.Name);
        const int color = DxfColorIndexToColor(entry.ColorIndex);
        if (color >= 0 && layer.Id >= 0 && layer.Record) layer.Record->PenFg = static_cast<TColor>(color);
    }
    layerTable_.clear();
    for (auto& block : blocks_)
        canvas_.Blocks.push_back(std::move(block));
    blocks_.clear();
}

TDxfImport::TCanvasMark TDxfImport::Mark() const {
    return {canvas_.Layers.size(), canvas_.Shapes.size(),   canvas_.NextLayerId, canvas_.CurrentLayer,
            canvas_.ShapeCount,    canvas_.NextShapeNumber, canvas_.Dirty};
}

void TDxfImport::Restore(const TCanvasMark& mark) {
    canvas_.Shapes.erase(canvas_.Shapes.begin() + static_cast<std::ptrdiff_t>(mark.Shapes),
                         canvas_.Shapes.end());
    canvas_.ShapesChanged();
    canvas_.Layers.erase(canvas_.Layers.begin() + static_cast<std::ptrdiff_t>(mark.Layers),
                         canvas_.Layers.end());
    canvas_.NextLayerId = mark.NextLayerId;
    canvas_.CurrentLayer = mark.CurrentLayer;
    canvas_.ShapeCount = mark.ShapeCount;
    canvas_.NextShapeNumber = mark.NextShapeNumber;
    canvas_.Dirty = mark.Dirty;
    layers_.clear(); // it may name layers just taken back
    hasLastLayer_ = false;
    imported_ = 0;
    cut_ = TCut::None;
    skippedExtrusions_ = 0;
    handedBack_ = {};
}

void TDxfImport::ReadEntities() {
    if (searchEach_) {
        if (cursor_.FindSection("TABLES", start_)) ReadLayerTable();
        if (cursor_.FindSection("BLOCKS", start_)) ReadBlocks();
        AddTablesAndBlocks();
        cursor_.Seek(entities_);
        ReadEntityRecords();
        return;
    }
    AddTablesAndBlocks();
    cursor_.Seek(entities_);
    if (tablesRead_ && blocksRead_) { // nothing after the entities changes them
        ReadEntityRecords();
        return;
    }
    const TCanvasMark mark = Mark();
    ReadEntityRecords();
    // The first TABLES or BLOCKS section may still come, after the entities or inside a section
    // without its end.
    bool again = cursor_.MetSectionStart();
    std::string_view name;
    while (!again && cursor_.NextSection(name))
        again = (name == "TABLES" && !tablesRead_) || (name == "BLOCKS" && !blocksRead_);
    if (!again) return;
    Restore(mark);
    if (!tablesRead_ && cursor_.FindSection("TABLES", start_)) ReadLayerTable();
    if (!blocksRead_ && cursor_.FindSection("BLOCKS", start_)) ReadBlocks();
    AddTablesAndBlocks();
    cursor_.Seek(entities_);
    ReadEntityRecords();
}

void TDxfImport::ReadEntityRecords() {
    using TConverter = void (TDxfImport::*)();
    static constexpr std::pair<std::string_view, TConverter> kConverters[] = {
        {"LINE", &TDxfImport::ConvertLine},
        {"CIRCLE", &TDxfImport::ConvertCircle},
        {"ARC", &TDxfImport::ConvertArc},
        {"ELLIPSE", &TDxfImport::ConvertEllipse},
        {"SOLID", &TDxfImport::ConvertSolid},
        {"TRACE", &TDxfImport::ConvertSolid},
        {"POINT", &TDxfImport::ConvertPoint},
        {"SPLINE", &TDxfImport::ConvertSpline},
        {"TEXT", &TDxfImport::ConvertText},
        {"MTEXT", &TDxfImport::ConvertMText},
        {"LWPOLYLINE", &TDxfImport::ConvertLwPolyline},
        {"POLYLINE", &TDxfImport::ConvertPolyline},
        {"INSERT", &TDxfImport::ConvertInsert},
    };
    vertices_ = canvas_.PolylineVertexCount();
    // The list's room for the shapes the section can make, taken at once: at most the limit, and an
    // entity takes at least 7 bytes (more shapes, from INSERTs, grow it as usual). Grown by doubling
    // instead, a list of millions leaves its earlier buffers in the heap, free but resident.
    const std::size_t room =
        std::min(static_cast<std::size_t>(std::max(canvas_.DXFShapeLimit, 0)), cursor_.Remaining() / 7);
    canvas_.Shapes.reserve(canvas_.Shapes.size() + room);
    std::string_view type;
    for (;;) {
        if (!handedBack_.empty()) {
            type = handedBack_;
            handedBack_ = {};
            cursor_.NoteRecordType(type);
        } else if (!cursor_.NextRecord(type)) {
            return;
        }
        if (type == "ENDSEC" || cut_ != TCut::None) return;
        for (const auto& [name, convert] : kConverters)
            if (type == name) {
                (this->*convert)();
                break;
            }
    }
}

bool DXFLoad(TVarnelCanvas& canvas, const QString& file, QString* message) {
    auto report = [message](const QString& text) {
        if (message) *message = text;
    };
    if (message) message->clear();
    const QFileInfo info(file);
    if (!info.exists() || info.isDir()) return false;
    try {
        TDxfFileBytes bytes;
        if (!bytes.Open(QFile::encodeName(file).toStdString())) return false;
        if (IsBinaryDxf(bytes)) {
            report(QStringLiteral("DXF load failed: Binary DXF files are not supported"));
            return false;
        }
        TDxfImport import(canvas, bytes);
        if (!import.HasEntities()) {
            report(QStringLiteral("DXF load failed: ENTITIES section not found"));
            return false;
        }
        import.ReadEntities();

        // Notes after the summary: entities left out, and where the import stopped.
        QString notes;
        if (import.SkippedExtrusions() > 0)
            notes += QStringLiteral("\nEntities skipped, extrusion direction out of range: %1")
                         .arg(import.SkippedExtrusions());
        if (import.Cut() == TDxfImport::TCut::Shapes)
            notes += QStringLiteral("\nDXF load stopped: more than %1 shapes").arg(canvas.DXFShapeLimit);
        else if (import.Cut() == TDxfImport::TCut::Vertices)
            notes += QStringLiteral("\nDXF load stopped: more than %1 polyline vertices")
                         .arg(canvas.DXFVertexLimit);

        if (import.Imported() == 0) {
            report(QStringLiteral("DXF load failed: No entities found") + notes);
            canvas.WorldExtents();
            canvas.Dirty = true;
            canvas.update();
            return false;
        }

        canvas.WorldExtents();
        int lines = 0, circles = 0, texts = 0, polylines = 0;
        const TVText* firstText = nullptr;
        for (const auto& shape : canvas.Shapes) {
            switch (shape->Type) {
            case stLine:
                ++lines;
                break;
            case stCircle:
                ++circles;
                break;
            case stPolyline:
            case stPolygon:
                ++polylines;
                break;
            case stText:
                ++texts;
                if (!firstText) firstText = dynamic_cast<const TVText*>(shape.get());
                break;
            default:
                break;
            }
        }
        QString textPart;
        if (firstText)
            textPart = QStringLiteral("\nFirst text: '") + firstText->Caption() +
                       QStringLiteral("' FontSize=") + QString::fromStdString(FloatToStr(firstText->Height));
        report(QStringLiteral("DXF loaded: %1 entities\nLines: %2, Circles: %3, Texts: %4, "
                              "Polylines: %5\nBlocks: %6")
                   .arg(import.Imported())
                   .arg(lines)
                   .arg(circles)
                   .arg(texts)
                   .arg(polylines)
                   .arg(static_cast<qsizetype>(canvas.Blocks.size())) +
               textPart + notes);
        canvas.WorldExtents();
        canvas.Dirty = true;
        canvas.update();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace varnel
