#include "survey/RecoveryText.h"

#include "canvas/VarnelCanvas.h"

#include <utility>

namespace varnel {

TSlicedRecordText::TSlicedRecordText(const TVarnelCanvas& canvas, size_t sliceShapes)
    : canvas_(canvas), sliceShapes_(sliceShapes > 0 ? sliceShapes : 1) {}

void TSlicedRecordText::Begin(std::vector<int> leaveOut) {
    leaveOut_ = std::move(leaveOut);
    Start();
}

void TSlicedRecordText::Start() {
    layers_ = LayerNames();
    text_ = canvas_.CadPreambleText();
    text_.reserve(text_.size() + canvas_.Shapes.size() * 72);
    next_ = 0;
    last_ = nullptr;
    lastNumber_ = 0;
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
    // The shapes written so far must still be where they were.
    if (next_ > 0 && (next_ > shapes.size() || shapes[next_ - 1].get() != last_ ||
                      shapes[next_ - 1]->Number != lastNumber_)) {
        ++restarts_;
        Start();
    }
    const size_t end = std::min(shapes.size(), next_ + sliceShapes_);
    canvas_.CadAppendShapeRecords(text_, next_, end, leaveOut_);
    next_ = end;
    if (next_ > 0) {
        last_ = shapes[next_ - 1].get();
        lastNumber_ = last_->Number;
    }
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
    last_ = nullptr;
    return std::exchange(text_, std::string());
}

} // namespace varnel
