// Bounding boxes of runs of consecutive shapes of a drawing, so that a frame visits only the runs its
// world window can show and still meets the shapes in their drawing order. Survey tracks are drawn
// segment after segment, so a run covers a short stretch of track and most runs lie outside a close
// view.
//
// The index follows the shape list lazily: Update boxes the shapes appended since the last call and
// the runs marked stale. Whoever removes, inserts, reorders or moves shapes marks the runs from the
// first changed place on (Invalidate); appending needs no call.
#pragma once

#include "canvas/Shapes.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace varnel {

class TShapeIndex {
  public:
    // Shapes per run.
    static constexpr std::size_t kRun = 64;

    // The shapes from `index` on are no longer where the index saw them: their runs are dropped and
    // boxed afresh at the next Update. Invalidate(0) drops everything.
    void Invalidate(std::size_t index = 0);
    // Brings the runs up to date with `shapes`. The last run is dropped when its first or last shape
    // is no longer the one the index saw, and every run that reaches past the end of the list.
    void Update(const std::vector<std::unique_ptr<TVShape>>& shapes);

    // Calls visit(begin, end) with the index range of each run, in list order, whose box meets the
    // window left .. right, bottom .. top (a shape outside the run's box fails the same test). Valid
    // after Update while the list is unchanged.
    template <typename Visit>
    void ForEachRunMeeting(double left, double right, double bottom, double top, Visit&& visit) const {
        std::size_t begin = 0;
        for (const TRun& run : runs_) {
            const TShapeBox& b = run.box;
            if (run.unordered || !(b.MaxX < left || b.MinX > right || b.MaxY < bottom || b.MinY > top))
                visit(begin, std::min(begin + kRun, covered_));
            begin += kRun;
        }
    }

    // Number of shapes the runs cover.
    std::size_t Covered() const { return covered_; }
    std::size_t RunCount() const { return runs_.size(); }

  private:
    // Every run but the last holds kRun shapes.
    struct TRun {
        TShapeBox box;
        bool unordered = false; // a bound is NaN: the run meets every window
    };
    void Add(const TVShape& shape);

    std::vector<TRun> runs_;
    std::size_t covered_ = 0;
    const TVShape* lastRunFirst_ = nullptr; // the first and the last shape of the last run
    const TVShape* lastRunLast_ = nullptr;
};

} // namespace varnel
