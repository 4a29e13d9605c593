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

#include <cstddef>
#include <cstdint>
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
    // Brings the runs up to date with `shapes`. Runs whose first or last shape is no longer the one
    // the index saw, or that reach past the end of the list, are dropped with every run after them.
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
                visit(begin, begin + run.count);
            begin += run.count;
        }
    }

    // Number of shapes the runs cover.
    std::size_t Covered() const;
    std::size_t RunCount() const { return runs_.size(); }

  private:
    struct TRun {
        TShapeBox box;
        const TVShape* first = nullptr;
        const TVShape* last = nullptr;
        std::uint32_t count = 0;
        bool unordered = false; // a bound is NaN: the run meets every window
    };
    static void Add(TRun& run, const TVShape& shape);

    std::vector<TRun> runs_;
};

} // namespace varnel
