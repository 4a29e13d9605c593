/*
 * Allocates shapes from pooled slabs, keeps each shape's rarely used fields in a process-wide
 * table keyed by the shape's address, and implements the geometry of each shape class. TVShape's
 * operator new and delete route every shape through one TShapePool, which sorts blocks into size
 * classes. The extras table and a shape's hasExtras_ bit move together: an entry exists exactly
 * while the bit is set, and the copy, destructor, MakeExtras and DropExtras keep both in step
 * under the table's mutex. Every geometric change recomputes the bounding box at its end, so
 * Bounds stays current for boxed shapes.
 */
#include "canvas/Shapes.h"

#include "platform/LargeBuffer.h"
#include "platform/Pi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sanitizer/asan_interface.h>
#include <unordered_map>

namespace varnel {
namespace {

// Fixed-size blocks in 8-byte classes up to kLargest bytes, cut from 2 MB slabs; larger shapes go
// to the global allocator. Blocks are 8-byte aligned, which is all a shape needs (checked below): a
// line of 64 bytes then takes 64. Slabs live as long as the process. Free and not yet used blocks are
// poisoned for AddressSanitizer.
class TShapePool {
  public:
    // 2u << 20 is 2 MiB, the size and alignment of each slab.
    static constexpr std::size_t kSlab = 2u << 20;
    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kLargest = 512;

    void* Allocate(std::size_t size) {
        if (size > kLargest) return ::operator new(size);
        // Rounds the size up to whole grains, which picks the class: 64 bytes gives class 8 (a
        // 64-byte block), 65 bytes gives class 9 (a 72-byte block).
        const std::size_t c = (size + kGrain - 1) / kGrain;
        std::lock_guard lock(mutex_);
        TClass& k = classes_[c];
        void* block;
        if (k.Free) {
            block = k.Free;
            ASAN_UNPOISON_MEMORY_REGION(block, c * kGrain);
            // Pops the head of the free list: a freed block's first word holds the next free
            // block.
            k.Free = *static_cast<void**>(block);
        } else {
            // Compared as a distance: a null Next plus an offset is undefined behaviour.
            if (!k.Next || static_cast<std::size_t>(k.End - k.Next) < c * kGrain) {
                // The size is a multiple of the alignment, as aligned_alloc requires.
                char* slab = static_cast<char*>(std::aligned_alloc(kSlab, kSlab));
                if (!slab) throw std::bad_alloc();
                AdviseHugePages(slab, kSlab);
                // The whole slab starts poisoned; each block is unpoisoned only as it is cut or
                // reused.
                ASAN_POISON_MEMORY_REGION(slab, kSlab);
                k.Next = slab;
                k.End = slab + kSlab;
            }
            block = k.Next;
            k.Next += c * kGrain;
            ASAN_UNPOISON_MEMORY_REGION(block, c * kGrain);
        }
        return block;
    }

    // `size` must be the size given to Allocate for this block, so that the block returns to the
    // class it came from.
    void Release(void* block, std::size_t size) noexcept {
        if (!block) return;
        if (size > kLargest) {
            ::operator delete(block);
            return;
        }
        const std::size_t c = (size + kGrain - 1) / kGrain;
        std::lock_guard lock(mutex_);
        TClass& k = classes_[c];
        *static_cast<void**>(block) = k.Free;
        k.Free = block;
        // The first word stays readable because it holds the free-list link.
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), c * kGrain - sizeof(void*));
    }

  private:
    struct TClass {
        void* Free = nullptr; // freed blocks, linked through their first word
        char* Next = nullptr; // unused part of the current slab
        char* End = nullptr;
    };
    std::mutex mutex_;
    // 65 classes, indexed 0 to 64, so that the largest pooled size (512 bytes, class 64) is in
    // range.
    TClass classes_[kLargest / kGrain + 1];
};

// Blocks start at offsets that are multiples of kGrain inside a 2 MiB-aligned slab, so no shape
// may need more alignment than that.
static_assert(alignof(TVPoint) <= TShapePool::kGrain && alignof(TVLine) <= TShapePool::kGrain &&
                  alignof(TVCircle) <= TShapePool::kGrain && alignof(TVRectangle) <= TShapePool::kGrain &&
                  alignof(TVEllipse) <= TShapePool::kGrain && alignof(TVArc) <= TShapePool::kGrain &&
                  alignof(TVText) <= TShapePool::kGrain && alignof(TVPolyline) <= TShapePool::kGrain,
              "a pool block is aligned to the grain only");

TShapePool& ShapePool() {
    // Deliberately leaked, so that shapes freed during static destruction still find their pool.
    static TShapePool* pool = new TShapePool; // never destroyed: shapes may outlive static objects
    return *pool;
}

// The extras of the shapes that have any, by shape address. An entry stays where it is while the
// table grows, so a shape may hold on to its extras between calls.
struct TExtrasTable {
    std::mutex Mutex;
    // References to unordered_map elements survive a rehash, which is what allows Extras to return
    // a pointer after the lock is released.
    std::unordered_map<const TVShape*, TShapeExtras> Entries;
};

TExtrasTable& ExtrasTable() {
    static TExtrasTable* table = new TExtrasTable; // never destroyed, like the pool
    return *table;
}

void RotationOf(double degrees, double& c, double& s) {
    // Converts degrees to radians: 90 gives c ≈ 0 and s = 1.
    double theta = degrees * kPiDouble / 180.0;
    c = std::cos(theta);
    s = std::sin(theta);
}

// A box test widened by the tolerance on every side; arcs and texts are hit anywhere within it,
// not only on their strokes.
bool InGrownBox(const TVBoxedShape& shape, double x, double y, double tolerance) {
    return x >= shape.MinX - tolerance && x <= shape.MaxX + tolerance && y >= shape.MinY - tolerance &&
           y <= shape.MaxY + tolerance;
}

} // namespace

double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    double len2 = dx * dx + dy * dy;
    double nx = x1, ny = y1;
    if (len2 != 0.0) {
        // t is the projection of the point onto the segment, clamped to the segment's ends. For
        // (0,0)-(10,0) and the point (15,3), t = 1.5 clamps to 1, the nearest point is (10,0) and
        // the distance is hypot(5,3) ≈ 5.83.
        double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0);
        nx = x1 + t * dx;
        ny = y1 + t * dy;
    }
    return std::hypot(x - nx, y - ny);
}

// ---- TVPoint

bool TVPoint::HitTest(double x, double y, double tolerance) const {
    double dx = x - X, dy = y - Y;
    // Compares squared distances, which avoids a square root.
    return dx * dx + dy * dy <= tolerance * tolerance;
}

void TVPoint::UpdateBounds() {
    // The integer Size is used directly in world units here.
    MinX = X - Size;
    MaxX = X + Size;
    MinY = Y - Size;
    MaxY = Y + Size;
}

void TVPoint::Translate(double dx, double dy) {
    X += dx;
    Y += dy;
    UpdateBounds();
}

void TVPoint::Scale(double sx, double sy, double cx, double cy) {
    ScalePoint(X, Y, sx, sy, cx, cy);
    UpdateBounds();
}

void TVPoint::Rotate(double degrees, double cx, double cy) {
    double c, s;
    RotationOf(degrees, c, s);
    RotatePoint(X, Y, c, s, cx, cy);
    UpdateBounds();
}

// ---- TVTwoPointShape

TShapeBox TVTwoPointShape::Bounds() const {
    // Sorted on every call, so the box is right even when X2 < X1.
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

void TVTwoPointShape::Translate(double dx, double dy) {
    X1 += dx;
    Y1 += dy;
    X2 += dx;
    Y2 += dy;
    UpdateBounds();
}

void TVTwoPointShape::Scale(double sx, double sy, double cx, double cy) {
    ScalePoint(X1, Y1, sx, sy, cx, cy);
    ScalePoint(X2, Y2, sx, sy, cx, cy);
    UpdateBounds();
}

void TVTwoPointShape::SetPoints(double x1, double y1, double x2, double y2) {
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    UpdateBounds();
}

// ---- TVLine

bool TVLine::HitTest(double x, double y, double tolerance) const {
    return tolerance >= DistanceToSegment(x, y, X1, Y1, X2, Y2);
}

void TVLine::Rotate(double degrees, double cx, double cy) {
    double c, s;
    RotationOf(degrees, c, s);
    RotatePoint(X1, Y1, c, s, cx, cy);
    RotatePoint(X2, Y2, c, s, cx, cy);
    UpdateBounds();
}

// ---- TVCircle

bool TVCircle::HitTest(double x, double y, double tolerance) const {
    // Only the rim hits: with Radius 5 and tolerance 1, the centre is 5 away from the rim and
    // misses.
    return std::fabs(std::hypot(x - CX, y - CY) - Radius) <= tolerance;
}

void TVCircle::UpdateBounds() {
    MinX = CX - Radius;
    MaxX = CX + Radius;
    MinY = CY - Radius;
    MaxY = CY + Radius;
}

void TVCircle::Translate(double dx, double dy) {
    CX += dx;
    CY += dy;
    UpdateBounds();
}

void TVCircle::Scale(double sx, double sy, double cx, double cy) {
    ScalePoint(CX, CY, sx, sy, cx, cy);
    // For example, sx = 2 and sy = −1 multiply the radius by 1.5.
    Radius *= (std::fabs(sx) + std::fabs(sy)) / 2.0;
    UpdateBounds();
}

void TVCircle::Rotate(double degrees, double cx, double cy) {
    double c, s;
    RotationOf(degrees, c, s);
    RotatePoint(CX, CY, c, s, cx, cy);
    UpdateBounds();
}

// ---- TVRectangle

bool TVRectangle::HitTest(double x, double y, double tolerance) const {
    // Unlike the circle, the whole filled box counts as a hit, interior included.
    return x >= std::min(X1, X2) - tolerance && x <= std::max(X1, X2) + tolerance &&
           y >= std::min(Y1, Y2) - tolerance && y <= std::max(Y1, Y2) + tolerance;
}

// The angle and centre are ignored; the corners stay where they are.
void TVRectangle::Rotate(double, double, double) {
    UpdateBounds();
}

// ---- TVEllipse

bool TVEllipse::HitTest(double x, double y, double tolerance) const {
    double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
    double a = std::fabs(X2 - X1) / 2.0, b = std::fabs(Y2 - Y1) / 2.0;
    // A flat box would divide by zero below.
    if (a == 0.0 || b == 0.0) return false;
    double u = (x - cx) / a, v = (y - cy) / b;
    // u² + v² is 1 on the outline; dividing the tolerance by the shorter half-axis keeps the band
    // in normalised units. With a = 10, b = 5 and tolerance 1, the band is ±0.2.
    return std::fabs(u * u + v * v - 1.0) <= tolerance / std::min(a, b);
}

void TVEllipse::Rotate(double, double, double) {
    UpdateBounds();
}

// ---- TVArc

bool TVArc::HitTest(double x, double y, double tolerance) const {
    return InGrownBox(*this, x, y, tolerance);
}

void TVArc::UpdateBounds() {
    MinX = std::min({X1, X2, X3});
    MaxX = std::max({X1, X2, X3});
    MinY = std::min({Y1, Y2, Y3});
    MaxY = std::max({Y1, Y2, Y3});
}

void TVArc::Translate(double dx, double dy) {
    X1 += dx;
    Y1 += dy;
    X2 += dx;
    Y2 += dy;
    X3 += dx;
    Y3 += dy;
    UpdateBounds();
}

void TVArc::Scale(double sx, double sy, double cx, double cy) {
    ScalePoint(X1, Y1, sx, sy, cx, cy);
    ScalePoint(X2, Y2, sx, sy, cx, cy);
    ScalePoint(X3, Y3, sx, sy, cx, cy);
    UpdateBounds();
}

void TVArc::Rotate(double degrees, double cx, double cy) {
    double c, s;
    RotationOf(degrees, c, s);
    RotatePoint(X1, Y1, c, s, cx, cy);
    RotatePoint(X2, Y2, c, s, cx, cy);
    RotatePoint(X3, Y3, c, s, cx, cy);
    UpdateBounds();
}

// ---- TVText

bool TVText::HitTest(double x, double y, double tolerance) const {
    return InGrownBox(*this, x, y, tolerance);
}

void TVText::UpdateBounds() {
    MinX = X;
    // Ten world units per character: "abc" spans X to X + 30.
    MaxX = X + 10.0 * DisplayText.length();
    MinY = Y - 10.0;
    MaxY = Y + 10.0;
}

void TVText::Translate(double dx, double dy) {
    X += dx;
    Y += dy;
    UpdateBounds();
}

void TVText::Scale(double sx, double sy, double cx, double cy) {
    ScalePoint(X, Y, sx, sy, cx, cy);
    UpdateBounds();
}

// Only the angle changes; the centre arguments are unused, because the text turns about its own
// anchor.
void TVText::Rotate(double degrees, double, double) {
    Angle += degrees;
    UpdateBounds();
}

// ---- TVPolyline

bool TVPolyline::HitTest(double x, double y, double tolerance) const {
    for (size_t i = 1; i < Points.size(); ++i) {
        const QPointF& a = Points[i - 1];
        const QPointF& b = Points[i];
        // Skips repeated vertices, which would give zero-length segments.
        if (a.x() == b.x() && a.y() == b.y()) continue;
        if (tolerance >= DistanceToSegment(x, y, a.x(), a.y(), b.x(), b.y())) return true;
    }
    return false;
}

void TVPolyline::UpdateBounds() {
    // With no vertices, the previous bounds are kept as they were.
    if (Points.empty()) return;
    MinX = MaxX = Points.front().x();
    MinY = MaxY = Points.front().y();
    for (const QPointF& p : Points) {
        MinX = std::min(MinX, p.x());
        MaxX = std::max(MaxX, p.x());
        MinY = std::min(MinY, p.y());
        MaxY = std::max(MaxY, p.y());
    }
}

void TVPolyline::Translate(double dx, double dy) {
    for (QPointF& p : Points)
        p += QPointF(dx, dy);
    UpdateBounds();
}

void TVPolyline::Scale(double sx, double sy, double cx, double cy) {
    for (QPointF& p : Points)
        ScalePoint(p.rx(), p.ry(), sx, sy, cx, cy);
    UpdateBounds();
}

void TVPolyline::Rotate(double degrees, double cx, double cy) {
    double c, s;
    RotationOf(degrees, c, s);
    for (QPointF& p : Points)
        RotatePoint(p.rx(), p.ry(), c, s, cx, cy);
    UpdateBounds();
}

void TVPolyline::AddPoint(double x, double y) {
    Points.emplace_back(x, y);
    // The bounds of the earlier vertices widened by the new one: a full pass per vertex would make
    // building a long polyline quadratic.
    if (Points.size() == 1) {
        // The first vertex sets the box outright, because the earlier bounds belong to no vertex.
        MinX = MaxX = x;
        MinY = MaxY = y;
    } else {
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
    }
}

double TVPolyline::GetPointX(int i) const {
    // An out-of-range index reads as 0.0, not as an error.
    return i >= 0 && i < PointCount() ? Points[static_cast<size_t>(i)].x() : 0.0;
}

double TVPolyline::GetPointY(int i) const {
    return i >= 0 && i < PointCount() ? Points[static_cast<size_t>(i)].y() : 0.0;
}

void TVPolyline::SetPoint(int i, double x, double y) {
    if (i < 0 || i >= PointCount()) return;
    Points[static_cast<size_t>(i)] = QPointF(x, y);
    // Recomputes from every vertex, because the replaced vertex may have been the one that set an
    // edge of the box.
    UpdateBounds();
}

// ---- TVShape

TVShape::TVShape(const TVShape& other) {
    *this = other;
}

TVShape& TVShape::operator=(const TVShape& other) {
    if (this == &other) return *this;
    // Copies only the base fields; a derived class's implicit copy then copies its own geometry.
    Number = other.Number;
    Layer = other.Layer;
    PenFg = other.PenFg;
    PenWidth = other.PenWidth;
    BrushFg = other.BrushFg;
    Type = other.Type;
    BrushStyle = other.BrushStyle;
    Selected = other.Selected;
    Visible = other.Visible;
    TExtrasTable& table = ExtrasTable();
    std::lock_guard lock(table.Mutex);
    if (other.hasExtras_) {
        // at() finds the entry that other's set bit guarantees; this shape then gets its own copy
        // of the values.
        const TShapeExtras copy = table.Entries.at(&other);
        table.Entries.insert_or_assign(this, copy);
    } else if (hasExtras_) {
        table.Entries.erase(this);
    }
    hasExtras_ = other.hasExtras_;
    return *this;
}

TVShape::~TVShape() {
    // Avoids taking the table lock for the shapes that have no extras.
    if (!hasExtras_) return;
    TExtrasTable& table = ExtrasTable();
    std::lock_guard lock(table.Mutex);
    table.Entries.erase(this);
}

TShapeExtras* TVShape::Extras() const {
    if (!hasExtras_) return nullptr;
    TExtrasTable& table = ExtrasTable();
    std::lock_guard lock(table.Mutex);
    // The pointer stays valid until DropExtras or the destructor erases this shape's entry.
    return &table.Entries.at(this);
}

TShapeExtras& TVShape::MakeExtras() {
    TExtrasTable& table = ExtrasTable();
    std::lock_guard lock(table.Mutex);
    hasExtras_ = true;
    // operator[] creates an entry with default values when there is none.
    return table.Entries[this];
}

void TVShape::DropExtras() {
    TExtrasTable& table = ExtrasTable();
    std::lock_guard lock(table.Mutex);
    table.Entries.erase(this);
    hasExtras_ = false;
}

QString TVShape::Text() const {
    // OwnText is a non-const virtual, hence the cast; a class that keeps its own text answers from
    // that text, the others from the extras.
    if (const TShapeText* own = const_cast<TVShape*>(this)->OwnText()) return own->ToString();
    return Extra(&TShapeExtras::Text);
}

void TVShape::SetText(const QString& value) {
    if (TShapeText* own = OwnText())
        *own = value;
    else
        SetExtra(&TShapeExtras::Text, value);
}

void* TVShape::operator new(std::size_t size) {
    // Every shape, whatever its class, is allocated through the one shared pool.
    return ShapePool().Allocate(size);
}

void TVShape::operator delete(void* p, std::size_t size) noexcept {
    // The sized delete passes the size of the object's dynamic type, which picks the same class
    // that Allocate used.
    ShapePool().Release(p, size);
}

} // namespace varnel
