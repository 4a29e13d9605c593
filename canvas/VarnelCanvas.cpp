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

void TVarnelCanvas::AboutBox() {
    Dialogs().MessageBox(this,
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
    return *FindLayer(LayerOpen(QStringLiteral("Default")));
}

void TVarnelCanvas::MarkSelected(TVShape& shape) {
    shape.Selected = true;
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
            if (!any) ShapesChangedFrom(static_cast<size_t>(it - Shapes.begin()));
            any = true;
            if (dropNumbers) removed.insert((*it)->Number);
            it->reset();
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    Shapes.erase(keep, Shapes.end());
    ShapeCount = static_cast<int>(Shapes.size());
    if (dropNumbers && !removed.empty())
        std::erase_if(SelectedNumbers, [&](long n) { return removed.count(n) != 0; });
}

} // namespace varnel
