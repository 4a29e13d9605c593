#include "canvas/ShapeIndex.h"

#include <cmath>

namespace varnel {

void TShapeIndex::Invalidate(std::size_t index) {
    if (index >= covered_) return;
    runs_.resize(index / kRun);
    covered_ = runs_.size() * kRun;
    lastRunFirst_ = lastRunLast_ = nullptr; // the last run kept is full: its pointers are not looked at
}

void TShapeIndex::Add(const TVShape& shape) {
    const TShapeBox b = shape.Bounds();
    if (covered_ % kRun == 0) {
        runs_.push_back({b, false});
        lastRunFirst_ = &shape;
    } else {
        TShapeBox& r = runs_.back().box;
        r.MinX = std::min(r.MinX, b.MinX);
        r.MinY = std::min(r.MinY, b.MinY);
        r.MaxX = std::max(r.MaxX, b.MaxX);
        r.MaxY = std::max(r.MaxY, b.MaxY);
    }
    if (std::isnan(b.MinX) || std::isnan(b.MinY) || std::isnan(b.MaxX) || std::isnan(b.MaxY))
        runs_.back().unordered = true;
    lastRunLast_ = &shape;
    ++covered_;
}

void TShapeIndex::Update(const std::vector<std::unique_ptr<TVShape>>& shapes) {
    const std::size_t n = shapes.size();
    if (covered_ > n) Invalidate(n);
    // A partly filled last run is checked: shapes may have been appended to it since.
    if (covered_ % kRun != 0) {
        const std::size_t begin = covered_ - covered_ % kRun;
        if (shapes[begin].get() != lastRunFirst_ || shapes[covered_ - 1].get() != lastRunLast_)
            Invalidate(begin);
    }
    for (std::size_t i = covered_; i < n; ++i)
        Add(*shapes[i]);
}

} // namespace varnel
