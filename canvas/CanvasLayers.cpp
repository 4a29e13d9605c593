// Lookups, layers, property accessors, the font table and blocks of the canvas.
#include "canvas/VarnelCanvas.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>
#include <unordered_set>

namespace varnel {

// ---- lookups

TVLayer* TVarnelCanvas::FindLayer(int id) const {
    // A linear search that returns the first layer with the Id. The method is const but returns a
    // pointer that can modify the layer.
    for (const auto& layer : Layers)
        if (layer->Id == id) return layer.get();
    return nullptr;
}

TVShape* TVarnelCanvas::FindShape(long number) const {
    // Searches from the front, while ShapeDelete searches from the back, so the two can reach
    // different shapes when numbers repeat.
    for (const auto& shape : Shapes)
        if (shape->Number == number) return shape.get();
    return nullptr;
}

long TVarnelCanvas::GetShapeAt(double x, double y) const {
    // A zero width is treated as 1 to avoid dividing by zero.
    const int clientWidth = width() > 0 ? width() : 1;
    // The tolerance is five pixels in world units. For example, a world width of 200 shown in 400
    // pixels gives 0.5 per pixel, so the tolerance is 2.5.
    const double tolerance = (WorldRight - WorldLeft) / clientWidth * 5.0;
    // The scan goes from the end of the list, so the topmost visible shape under the point wins.
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it)
        if ((*it)->Visible && (*it)->HitTest(x, y, tolerance)) return (*it)->Number;
    return -1;
}

// ---- layers

int TVarnelCanvas::LayerOpen(const QString& name) {
    // An existing layer with the same name is reused and made current. New Ids come from
    // NextLayerId, which nothing in this file lowers.
    int id = LayerFindByName(name);
    if (id < 0) {
        auto layer = std::make_unique<TVLayer>();
        layer->Id = NextLayerId++;
        layer->Name = name;
        id = layer->Id;
        Layers.push_back(std::move(layer));
    }
    CurrentLayer = id;
    return id;
}

int TVarnelCanvas::LayerFindByName(const QString& name) const {
    // The comparison is an exact, case-sensitive QString comparison.
    for (const auto& layer : Layers)
        if (layer->Name == name) return layer->Id;
    return -1;
}

void TVarnelCanvas::LayerCopy(int from, int to, int mode) {
    // Only mode 1 moves shapes. Any other mode, and a from equal to to, changes nothing but sets
    // Dirty. ShapesEdited receives the lowest index that was moved.
    if (mode == 1) {
        std::optional<size_t> first;
        for (size_t i = 0; i < Shapes.size(); ++i)
            if (Shapes[i]->Layer == from && from != to) {
                Shapes[i]->Layer = to;
                if (!first) first = i;
            }
        ShapePensChanged();
        if (first) emit ShapesEdited(*first);
    }
    Dirty = true;
}

void TVarnelCanvas::LayerSelectShapes(int layer, bool add) {
    if (!add) DeselectAll();
    // Without add, the whole selection is cleared first.
    for (auto& shape : Shapes)
        if (shape->Layer == layer) MarkSelected(*shape);
    Dirty = true;
}

void TVarnelCanvas::LayerDeselectShapes(int layer) {
    // Numbers of the shapes on the layer; numbers of shapes that no longer exist stay listed.
    std::unordered_set<long> onLayer;
    for (auto& shape : Shapes) {
        if (shape->Layer != layer) continue;
        shape->Selected = false;
        onLayer.insert(shape->Number);
    }
    // Removes every listed number found on the layer, including duplicates.
    std::erase_if(SelectedNumbers, [&](long n) { return onLayer.count(n) != 0; });
    Dirty = true;
}

// ---- layer and shape accessors

namespace {

// std::type_identity_t stops the fallback from taking part in deduction. T then comes only from
// the member pointer, so a literal 0 can serve as a TColor fallback.
template <typename T>
T LayerField(const TVarnelCanvas& c, int id, T TVLayer::*field, std::type_identity_t<T> fallback) {
    const TVLayer* layer = c.FindLayer(id);
    return layer ? layer->*field : fallback;
}

// Stores the value in the layer and sets Dirty; false (nothing done) when there is no such layer.
template <typename T>
bool StoreLayerField(TVarnelCanvas& c, int id, T TVLayer::*field, std::type_identity_t<T> value) {
    TVLayer* layer = c.FindLayer(id);
    if (!layer) return false;
    layer->*field = value;
    c.Dirty = true;
    return true;
}

// Missing shapes yield the fallback, in the same way LayerField handles missing layers.
template <typename T>
T ShapeField(const TVarnelCanvas& c, long number, T TVShape::*field, std::type_identity_t<T> fallback) {
    const TVShape* shape = c.FindShape(number);
    return shape ? shape->*field : fallback;
}

// Stores the value in the shape (FindShapeToEdit's) and sets Dirty; nothing without a shape.
template <typename T>
void StoreShapeField(TVarnelCanvas& c, TVShape* shape, T TVShape::*field, std::type_identity_t<T> value) {
    if (shape) {
        shape->*field = value;
        c.Dirty = true;
    }
}

// The same through a shape's accessor and setter.
template <typename T>
T ShapeField(const TVarnelCanvas& c, long number, T (TVShape::*get)() const,
             std::type_identity_t<T> fallback) {
    // This overload is chosen when a getter is passed instead of a data member.
    const TVShape* shape = c.FindShape(number);
    return shape ? (shape->*get)() : fallback;
}
template <typename T>
void StoreShapeField(TVarnelCanvas& c, TVShape* shape, void (TVShape::*set)(T),
                     std::type_identity_t<T> value) {
    if (shape) {
        (shape->*set)(value);
        c.Dirty = true;
    }
}

} // namespace

// For a missing layer, the getters return 0, except pen width 1, the two brush colours 0xFFFFFF
// and the brush style bsClear.
int TVarnelCanvas::GetLayerAction(int layer) const {
    return LayerField(*this, layer, &TVLayer::Action, 0);
}
TColor TVarnelCanvas::GetLayerPenFg(int layer) const {
    return LayerField(*this, layer, &TVLayer::PenFg, 0);
}
int TVarnelCanvas::GetLayerPenWidth(int layer) const {
    return LayerField(*this, layer, &TVLayer::PenWidth, 1);
}
int TVarnelCanvas::GetLayerPenStyle(int layer) const {
    return LayerField(*this, layer, &TVLayer::PenStyle, 0);
}
TColor TVarnelCanvas::GetLayerBrushFg(int layer) const {
    return LayerField(*this, layer, &TVLayer::BrushFg, 0xFFFFFF);
}
TColor TVarnelCanvas::GetLayerBrushBg(int layer) const {
    return LayerField(*this, layer, &TVLayer::BrushBg, 0xFFFFFF);
}
std::uint8_t TVarnelCanvas::GetLayerBrushStyle(int layer) const {
    return LayerField(*this, layer, &TVLayer::BrushStyle, bsClear);
}
int TVarnelCanvas::GetLayerBrushMode(int layer) const {
    return LayerField(*this, layer, &TVLayer::BrushMode, 0);
}

void TVarnelCanvas::SetLayerAction(int layer, int value) {
    StoreLayerField(*this, layer, &TVLayer::Action, value);
}
void TVarnelCanvas::SetLayerPenFg(int layer, TColor value) {
    // StoreLayerPen is called only when the layer exists. Only pen colour and width use it.
    if (StoreLayerField(*this, layer, &TVLayer::PenFg, value)) StoreLayerPen(layer, false, value);
}
void TVarnelCanvas::SetLayerPenWidth(int layer, int value) {
    if (StoreLayerField(*this, layer, &TVLayer::PenWidth, value)) StoreLayerPen(layer, true, value);
}
void TVarnelCanvas::SetLayerPenStyle(int layer, int value) {
    StoreLayerField(*this, layer, &TVLayer::PenStyle, value);
}
void TVarnelCanvas::SetLayerBrushFg(int layer, TColor value) {
    StoreLayerField(*this, layer, &TVLayer::BrushFg, value);
}
void TVarnelCanvas::SetLayerBrushBg(int layer, TColor value) {
    StoreLayerField(*this, layer, &TVLayer::BrushBg, value);
}
void TVarnelCanvas::SetLayerBrushStyle(int layer, std::uint8_t value) {
    StoreLayerField(*this, layer, &TVLayer::BrushStyle, value);
}
void TVarnelCanvas::SetLayerBrushMode(int layer, int value) {
    StoreLayerField(*this, layer, &TVLayer::BrushMode, value);
}

// For a missing shape, the layer is -1, the same not-found value LayerFindByName uses.
short TVarnelCanvas::GetShapeType(long number) const {
    return static_cast<short>(ShapeField(*this, number, &TVShape::Type, 0));
}
int TVarnelCanvas::GetShapePenWidth(long number) const {
    return ShapeField(*this, number, &TVShape::PenWidth, 1);
}
TColor TVarnelCanvas::GetShapePenFg(long number) const {
    return ShapeField(*this, number, &TVShape::PenFg, 0);
}
int TVarnelCanvas::GetShapePenStyle(long number) const {
    return ShapeField(*this, number, &TVShape::PenStyle, 0);
}
TColor TVarnelCanvas::GetShapeBrushFg(long number) const {
    return ShapeField(*this, number, &TVShape::BrushFg, 0xFFFFFF);
}
int TVarnelCanvas::GetShapeBrushStyle(long number) const {
    return ShapeField(*this, number, &TVShape::BrushStyle, 0);
}
int TVarnelCanvas::GetShapeBrushMode(long number) const {
    return ShapeField(*this, number, &TVShape::BrushMode, 0);
}
int TVarnelCanvas::GetShapeOnLayer(long number) const {
    return ShapeField(*this, number, &TVShape::Layer, -1);
}
bool TVarnelCanvas::GetShapeIsSelected(long number) const {
    const TVShape* shape = FindShape(number);
    return shape && shape->Selected;
}
QString TVarnelCanvas::GetShapeText(long number) const {
    return ShapeField(*this, number, &TVShape::Text, QString());
}
QString TVarnelCanvas::GetShapeNotes(long number) const {
    return ShapeField(*this, number, &TVShape::Notes, QString());
}
long TVarnelCanvas::GetShapeZOrder(long number) const {
    return ShapeField(*this, number, &TVShape::ZOrder, 0);
}

// ShapePensChanged runs even when no shape has the number.
void TVarnelCanvas::SetShapePenWidth(long number, int value) {
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::PenWidth, value);
    ShapePensChanged();
}
void TVarnelCanvas::SetShapePenFg(long number, TColor value) {
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::PenFg, value);
    ShapePensChanged();
}
void TVarnelCanvas::SetShapePenStyle(long number, int value) {
    // Pen style, brush mode, text and z-order go through the shape's setters rather than being
    // written as fields.
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::SetPenStyle, value);
}
void TVarnelCanvas::SetShapeBrushFg(long number, TColor value) {
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::BrushFg, value);
}
void TVarnelCanvas::SetShapeBrushStyle(long number, int value) {
    // The value is narrowed to 8 bits, so 300 becomes 44.
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::BrushStyle, static_cast<std::uint8_t>(value));
}
void TVarnelCanvas::SetShapeBrushMode(long number, int value) {
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::SetBrushMode, value);
}
void TVarnelCanvas::SetShapeText(long number, const QString& value) {
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::SetText, value);
}
void TVarnelCanvas::SetShapeNotes(long number, const QString& value) {
    if (TVShape* s = FindShapeToEdit(number)) s->SetNotes(value); // the notes are not drawn: no Dirty
}
void TVarnelCanvas::SetShapeZOrder(long number, long value) {
    // ZOrder is narrowed from long to int.
    StoreShapeField(*this, FindShapeToEdit(number), &TVShape::SetZOrder, static_cast<int>(value));
}

// ---- fonts

namespace {

// An optionally signed run of decimal digits within the int range, nothing else.
bool ParseDecimalInt(const QString& text, int& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // An empty string or a lone sign is rejected.
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        // The bound is INT_MAX + 1 so that "-2147483648" fits. Checking after every digit keeps v
        // far from overflowing long long.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

// The spec is "name,size,styles": "Courier,12,BI" gives Courier, 12, bold and italic. A size that
// does not parse, such as " 12" with its leading space, becomes 10. The second argument is
// ignored, and each call appends a new entry, even for a repeated spec.
int TVarnelCanvas::FontOpen(const QString& spec, int) {
    TVFont font; // "Arial", 10, plain
    qsizetype comma = spec.indexOf(u',');
    if (comma < 0) {
        font.Name = spec;
    } else {
        font.Name = spec.left(comma);
        QString rest = spec.mid(comma + 1);
        QString sizeText = rest;
        qsizetype second = rest.indexOf(u',');
        if (second >= 0) {
            sizeText = rest.left(second);
            QString styles = rest.mid(second + 1);
            // The letters are searched anywhere in the style text, so "Bold" sets Bold, and
            // "Italic" sets Italic.
            font.Bold = styles.contains(u'B', Qt::CaseInsensitive);
            font.Italic = styles.contains(u'I', Qt::CaseInsensitive);
        }
        if (!ParseDecimalInt(sizeText, font.Size)) font.Size = 10;
    }
    // A name that SameTextAscii matches to TXT is replaced by Arial.
    if (SameTextAscii(font.Name, u"TXT")) font.Name = QStringLiteral("Arial");
    Fonts.push_back(font);
    return static_cast<int>(Fonts.size()) - 1;
}

void TVarnelCanvas::CadFontBehaviorReset() {
    // Only texts created later use the reset alignment.
    TextHAlign = 0;
    TextVAlign = 0;
}

void TVarnelCanvas::LayerFontBehaviorReset(int) {}

void TVarnelCanvas::ShapeFontBehaviorReset(long) {}

// ---- blocks

TVBlock* TVarnelCanvas::FindBlock(const QString& name) const {
    // Returns the first block with an exactly equal name.
    for (const auto& block : Blocks)
        if (block->Name == name) return block.get();
    return nullptr;
}

int TVarnelCanvas::GetOrCreateDXFLayer(const QString& name) {
    // For example, "WALLS" becomes kDxfLayerPrefix followed by "WALLS".
    const QString layerName = QString::fromLatin1(kDxfLayerPrefix) + name;
    int id = LayerFindByName(layerName);
    if (id >= 0) return id;
    // LayerOpen also makes the new layer current. Imported is set only when the layer is created
    // here, never on reuse.
    id = LayerOpen(layerName);
    FindLayer(id)->Imported = true;
    return id;
}

} // namespace varnel
