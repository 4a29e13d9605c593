#include "canvas/ShapeIndex.h"

#include <algorithm>
#include <cmath>

namespace varnel {

void TShapeIndex::Invalidate(std::size_t index) {
    const std::size_t keep = index / kRun;
    if (keep < runs_.size()) runs_.resize(keep);
}

std::size_t TShapeIndex::Covered() const {
    return runs_.empty() ? 0 : (runs_.size() - 1) * kRun + runs_.back().count;
}

void TShapeIndex::Add(TRun& run, const TVShape& shape) {
    const TShapeBox b = shape.Bounds();
    if (std::isnan(b.MinX) || std::isnan(b.MinY) || std::isnan(b.MaxX) || std::isnan(b.MaxY))
        run.unordered = true;
    if (run.count == 0) {
        run.box = b;
        run.first = &shape;
    } else {
        run.box.MinX = std::min(run.box.MinX, b.MinX);
        run.box.MinY = std::min(run.box.MinY, b.MinY);
        run.box.MaxX = std::max(run.box.MaxX, b.MaxX);
        run.box.MaxY = std::max(run.box.MaxY, b.MaxY);
    }
    run.last = &shape;
    ++run.count;
}

void TShapeIndex::Update(const std::vector<std::unique_ptr<TVShape>>& shapes) {
    const std::size_t n = shapes.size();
    // Runs still holding the shapes they were built from.
    std::size_t keep = 0, begin = 0;
    for (; keep < runs_.size(); ++keep) {
        const TRun& run = runs_[keep];
        const std::size_t end = begin + run.count;
        if (end > n || shapes[begin].get() != run.first || shapes[end - 1].get() != run.last) break;
        begin = end;
    }
    runs_.resize(keep);
    // The shapes after them, appended to the last run until it is full.
    for (std::size_t i = Covered(); i < n; ++i) {
        if (runs_.empty() || runs_.back().count == kRun) runs_.emplace_back();
        Add(runs_.back(), *shapes[i]);
    }
}

} // namespace varnel
