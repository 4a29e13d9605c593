/*
 * Builds the canvas with a "Default" layer and font entry 0, forwards the small interface methods,
 * and holds the internals that the editing code shares. Changes to shapes already in Shapes go
 * through ShapesChangedFrom or FindShapeToEdit, which emit ShapesEdited from the lowest index
 * touched. ShapesChangedFrom also invalidates ShapeRuns from that index and cuts back any
 * LayerPenMarks reaching past it, so StoreLayerPen can skip shapes it already set.
 */
#include "canvas/VarnelCanvas.h"

#include "platform/Dialogs.h"

#include <algorithm>
#include <unordered_set>

namespace varnel {

TVarnelCanvas::TVarnelCanvas(QWidget* parent) : QWidget(parent) {
    resize(400, 300);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);                // every move reaches the canvas, buttons held or not
    setAttribute(Qt::WA_OpaquePaintEvent); // the back buffer covers the whole control
    // LayerOpen gives this first layer id 0 and makes it current; the font pushed next becomes
    // entry 0 of the font table.
    LayerOpen(QStringLiteral("Default"));
    Fonts.push_back(TVFont{});
}

TVarnelCanvas::~TVarnelCanvas() = default;

void TVarnelCanvas::Update() {
    Dirty = true;
    update();
}

void TVarnelCanvas::Refresh() {
    Update();
}

void TVarnelCanvas::AboutBox(TDialogSeam& dialogs) {
    dialogs.MessageBox(this,
                       QStringLiteral("TVarnelCanvas: vector drawing component of the Varnel suite.\n"
                                      "A native drawing control that replaces an ActiveX drawing control."),
                       QStringLiteral("About TVarnelCanvas"), MB_OK | MB_ICONINFORMATION);
}

bool TVarnelCanvas::MetafileSave(const QString&) {
    return false;
}

bool TVarnelCanvas::MetafileToClipboard() {
    return false;
}

void TVarnelCanvas::PrintView(int, const QString&) {}

int TVarnelCanvas::ViewDialogShow(int, long) {
    return 0;
}

// ---- shared internals

TVLayer& TVarnelCanvas::LayerOrDefault(int layer) {
    if (TVLayer* found = FindLayer(layer)) return *found;
    // LayerOpen returns the id of an existing "Default", so an unknown id never opens a second
    // one, though "Default" becomes current.
    return *FindLayer(LayerOpen(QStringLiteral("Default")));
}

void TVarnelCanvas::MarkSelected(TVShape& shape) {
    shape.Selected = true;
    // No duplicate check: selecting a shape twice lists its number twice.
    SelectedNumbers.push_back(shape.Number);
}

void TVarnelCanvas::DeselectAll() {
    for (auto& shape : Shapes)
        shape->Selected = false;
    SelectedNumbers.clear();
}

void TVarnelCanvas::ShapesChanged() {
    ShapesChangedFrom(0);
    Dirty = true;
}

void TVarnelCanvas::ShapesChangedFrom(size_t index) {
    ShapeRuns.Invalidate(index);
    for (TLayerPenMark& mark : LayerPenMarks)
        if (mark.upTo > index) {
            // A change at index 3 leaves upTo 3 and last Shapes[2]; at index 0 there is no shape
            // to check, so last is null.
            mark.upTo = index;
            mark.last = index > 0 && index <= Shapes.size() ? Shapes[index - 1].get() : nullptr;
        }
    emit ShapesEdited(index);
}

void TVarnelCanvas::ShapePensChanged() {
    LayerPenMarks.clear();
}

void TVarnelCanvas::StoreLayerPen(int layer, bool width, long long value) {
    auto mark = std::find_if(LayerPenMarks.begin(), LayerPenMarks.end(),
                             [&](const TLayerPenMark& m) { return m.layer == layer && m.width == width; });
    if (mark == LayerPenMarks.end()) mark = LayerPenMarks.insert(mark, {layer, width, value, 0, nullptr});
    size_t from = 0;
    // The mark is trusted only for the same value and while the shape at upTo − 1 is still the one
    // recorded, so after appends with upTo 5 and Shapes[4] unchanged, the loop starts at 5;
    // otherwise every shape is visited.
    if (mark->value == value && mark->upTo <= Shapes.size() &&
        (mark->upTo == 0 || Shapes[mark->upTo - 1].get() == mark->last))
        from = mark->upTo;
    // It stays Shapes.size() when no shape differs, and then no signal is emitted.
    size_t changed = Shapes.size(); // the first shape whose pen this changes
    for (size_t i = from; i < Shapes.size(); ++i) {
        TVShape& shape = *Shapes[i];
        if (shape.Layer != layer) continue;
        const long long had =
            width ? static_cast<long long>(shape.PenWidth) : static_cast<long long>(shape.PenFg);
        if (had == value) continue;
        if (changed == Shapes.size()) changed = i;
        if (width)
            shape.PenWidth = static_cast<int>(value);
        else
            shape.PenFg = static_cast<TColor>(value);
    }
    mark->value = value;
    mark->upTo = Shapes.size();
    mark->last = Shapes.empty() ? nullptr : Shapes.back().get();
    if (changed < Shapes.size()) emit ShapesEdited(changed);
}

TVShape* TVarnelCanvas::FindShapeToEdit(long number) {
    for (size_t i = 0; i < Shapes.size(); ++i) {
        if (Shapes[i]->Number == number) {
            emit ShapesEdited(i);
            return Shapes[i].get();
        }
    }
    return nullptr;
}

TVShape* TVarnelCanvas::FindShapeToMove(long number) {
    for (size_t i = 0; i < Shapes.size(); ++i) {
        if (Shapes[i]->Number == number) {
            ShapesChangedFrom(i);
            return Shapes[i].get();
        }
    }
    return nullptr;
}

void TVarnelCanvas::RemoveShapesIf(const std::function<bool(const TVShape&)>& pred, bool dropNumbers) {
    std::unordered_set<long> removed;
    auto keep = Shapes.begin();
    bool any = false;
    for (auto it = Shapes.begin(); it != Shapes.end(); ++it) {
        if (pred(**it)) {
            // Only the first removed index is reported, because every later shape shifts down from
            // there.
            if (!any) ShapesChangedFrom(static_cast<size_t>(it - Shapes.begin()));
            any = true;
            if (dropNumbers) removed.insert((*it)->Number);
            // Removed slots are emptied and kept pointers moved forward in one pass, so the erase
            // only drops the leftover tail and the order of kept shapes stays.
            it->reset();
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    Shapes.erase(keep, Shapes.end());
    // Kept equal to the list after removal.
    ShapeCount = static_cast<int>(Shapes.size());
    if (dropNumbers && !removed.empty())
        std::erase_if(SelectedNumbers, [&](long n) { return removed.count(n) != 0; });
}

} // namespace varnel
