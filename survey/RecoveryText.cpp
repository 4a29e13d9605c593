/*
 * Builds the snapshot text in slices. Begin records the layers to leave out and resets the text to
 * the canvas preamble, each Step appends up to sliceShapes_ shape records, and Take hands the
 * string over and leaves the builder idle. Edits the canvas reports below the shapes already
 * written make the next Step start over.
 */
#include "survey/RecoveryText.h"

#include "canvas/VarnelCanvas.h"

#include <utility>

namespace varnel {

TSlicedRecordText::TSlicedRecordText(const TVarnelCanvas& canvas, size_t sliceShapes)
    : canvas_(canvas), sliceShapes_(sliceShapes > 0 ? sliceShapes : 1) {
    edits_ = QObject::connect(&canvas_, &TVarnelCanvas::ShapesEdited, [this](size_t from) {
        if (from < next_) edited_ = true;
    });
}

TSlicedRecordText::~TSlicedRecordText() {
    // The lambda captures this, so the connection must end with the builder.
    QObject::disconnect(edits_);
}

void TSlicedRecordText::Begin(std::vector<int> leaveOut) {
    leaveOut_ = std::move(leaveOut);
    Start();
}

void TSlicedRecordText::Start() {
    layers_ = LayerNames();
    text_ = canvas_.CadPreambleText();
    // An estimate of 72 bytes per shape: 100000 shapes reserve about 7.2 MB beyond the preamble.
    text_.reserve(text_.size() + canvas_.Shapes.size() * 72);
    next_ = 0;
    edited_ = false;
    active_ = true;
}

QStringList TSlicedRecordText::LayerNames() const {
    QStringList names;
    for (const auto& layer : canvas_.Layers)
        names << layer->Name;
    return names;
}

bool TSlicedRecordText::Step() {
    if (!active_) return false;
    const auto& shapes = canvas_.Shapes;
    // The shapes written so far must still be as they were written.
    if (edited_ || next_ > shapes.size()) {
        ++restarts_;
        Start();
    }
    // Example: 10000 shapes, next_ 8192, slice 4096 gives end 10000, and the text is whole unless
    // the layers changed.
    const size_t end = std::min(shapes.size(), next_ + sliceShapes_);
    canvas_.CadAppendShapeRecords(text_, next_, end, leaveOut_);
    next_ = end;
    if (next_ < shapes.size()) return false;
    if (LayerNames() != layers_) { // a shape may lie on a layer the text does not have
        ++restarts_;
        Start();
        return false;
    }
    return true;
}

std::string TSlicedRecordText::Take() {
    active_ = false;
    next_ = 0;
    return std::exchange(text_, std::string());
}

} // namespace varnel
