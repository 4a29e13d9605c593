// The shapes of a drawing: the abstract base TVShape and its eight classes. Coordinates are world
// units (doubles, x to the east, y to the north). Each class computes its own hit test, bounding
// box and translate, scale and rotate; Draw paints it through a world-to-pixel transform.
#pragma once

#include "canvas/CanvasTransform.h"
#include "platform/Color.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace varnel {

// Shape type codes (TVShape::Type). The interaction modes use the same numbers.
enum TVShapeTypeCode : int {
    stRectangle = 1,
    stLine = 3,
    stEllipseMode = 4, // interaction mode of the two-point ellipse; an ellipse object carries 20
    stPolyline = 5,
    stPolygon = 6,
    stSpline = 8,
    stArc = 10,
    stText = 11,
    stPoint = 17,
    stCircle = 19,
    stEllipse = 20,
};

// Brush style ordinals of TVShape::BrushStyle.
enum TVBrushStyle : std::uint8_t { bsSolid = 0, bsClear = 1 };

// An object owned through a pointer, copied with its owner: a part of a shape that costs one
// pointer while absent.
template <typename T> class TOwnedCopy {
  public:
    TOwnedCopy() = default;
    TOwnedCopy(const TOwnedCopy& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
    TOwnedCopy(TOwnedCopy&&) noexcept = default;
    TOwnedCopy& operator=(const TOwnedCopy& other) {
        if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
        return *this;
    }
    TOwnedCopy& operator=(TOwnedCopy&&) noexcept = default;

    T* get() const { return p_.get(); }
    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // The object, made with its defaults when absent.
    T& Make() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    void reset() { p_.reset(); }

  private:
    std::unique_ptr<T> p_;
};

// A free text that costs one pointer while empty. Reads and assigns like a QString.
class TShapeText {
  public:
    TShapeText() = default;
    TShapeText(const QString& text) { Assign(text); }
    TShapeText& operator=(const QString& text) {
        Assign(text);
        return *this;
    }

    operator QString() const { return d_ ? *d_ : QString(); }
    QString ToString() const { return d_ ? *d_ : QString(); }
    bool isEmpty() const { return !d_; }

    friend bool operator==(const TShapeText& a, const QString& b) { return a.ToString() == b; }
    friend bool operator==(const TShapeText& a, const char* b) {
        return a.ToString() == QString::fromUtf8(b);
    }

  private:
    void Assign(const QString& text) {
        if (text.isEmpty())
            d_.reset();
        else
            d_.Make() = text;
    }
    TOwnedCopy<QString> d_;
};

// A world bounding box.
struct TShapeBox {
    double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
};

// The fields of a shape that almost every shape leaves at their defaults, held apart from it.
struct TShapeExtras {
    int PenStyle = 0;          // stored only
    TColor BrushBg = 0xFFFFFF; // stored only
    int BrushMode = 0;         // stored only
    int ZOrder = 0;            // stored only: the drawing order is the order of the canvas's shapes
    QString Notes;             // free text of the caller
    QString Text;              // free text of the caller, for a class that does not keep its own

    bool operator==(const TShapeExtras&) const = default;
};

// Base of all shapes. Its creator sets the type, layer, geometry, number and colours and then
// calls UpdateBounds.
//
// A drawing holds millions of shapes, so the base is kept to 24 bytes beside the virtual table
// pointer: the numbers and colours that every shape uses, the type code in a byte, the flags in
// bits. The rarely set fields live in the shape's extras, kept apart in a table keyed by the shape's
// address, which exists only while some field differs from its default; a shape without extras
// pays one bit for them.
class TVShape {
  public:
    TVShape() = default;
    // A copy has copies of the source's extras, never shared ones.
    TVShape(const TVShape& other);
    TVShape& operator=(const TVShape& other);
    virtual ~TVShape();

    // Shapes come from a pool of 2 MB slabs backed by huge pages where the system offers them: a
    // drawing of millions of small shapes then costs one page fault per slab rather than one per
    // 4 kB, and no allocator header per shape. Freed blocks are reused by shapes of the same size.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Paints the shape on `painter` for the world window of `view`; nothing when not Visible.
    virtual void Draw(QPainter& painter, const TCanvasTransform& view) = 0;
    // Whether the world point (x, y) lies within `tolerance` world units of the shape.
    virtual bool HitTest(double x, double y, double tolerance) const = 0;
    // The world bounding box: as of the last UpdateBounds for a boxed shape, always that of the
    // current points for a two-point shape.
    virtual TShapeBox Bounds() const = 0;
    // Recomputes the bounding box from the geometry.
    virtual void UpdateBounds() = 0;
    // Moves by (dx, dy), then UpdateBounds.
    virtual void Translate(double dx, double dy) = 0;
    // Scales by (sx, sy) about (cx, cy), then UpdateBounds.
    virtual void Scale(double sx, double sy, double cx, double cy) = 0;
    // Rotates by `degrees` counter-clockwise about (cx, cy), then UpdateBounds.
    virtual void Rotate(double degrees, double cx, double cy) = 0;

    // The fields kept in the extras; a shape without extras reads their defaults, and a setter
    // creates the extras only for a value other than the default.
    int PenStyle() const { return Extra(&TShapeExtras::PenStyle); }
    TColor BrushBg() const { return Extra(&TShapeExtras::BrushBg); }
    int BrushMode() const { return Extra(&TShapeExtras::BrushMode); }
    int ZOrder() const { return Extra(&TShapeExtras::ZOrder); }
    QString Notes() const { return Extra(&TShapeExtras::Notes); }
    void SetPenStyle(int value) { SetExtra(&TShapeExtras::PenStyle, value); }
    void SetBrushBg(TColor value) { SetExtra(&TShapeExtras::BrushBg, value); }
    void SetBrushMode(int value) { SetExtra(&TShapeExtras::BrushMode, value); }
    void SetZOrder(int value) { SetExtra(&TShapeExtras::ZOrder, value); }
    void SetNotes(const QString& value) { SetExtra(&TShapeExtras::Notes, value); }
    bool HasExtras() const { return hasExtras_; }
    // Free text of the caller; a text shape also keeps its string here (in the shape itself).
    QString Text() const;
    void SetText(const QString& value);

    int Number = 0;            // unique number from the canvas counter
    int Layer = 0;             // id of the layer the shape lies on
    TColor PenFg = 0;          // outline and text colour
    int PenWidth = 1;          // pixels
    TColor BrushFg = 0xFFFFFF; // fill colour
    std::uint8_t Type = 0;     // shape type code
    std::uint8_t BrushStyle = bsClear;
    bool Selected : 1 = false;
    bool Visible : 1 = true; // an invisible shape is neither drawn nor hit

  protected:
    // The free text of a class that keeps it in the shape itself; null for the others.
    virtual TShapeText* OwnText() { return nullptr; }

  private:
    // The shape's extras; null when it has none.
    TShapeExtras* Extras() const;
    // The shape's extras, made with their defaults when absent.
    TShapeExtras& MakeExtras();

    template <typename T> T Extra(T TShapeExtras::*field) const {
        const TShapeExtras* extras = Extras();
        return extras ? extras->*field : TShapeExtras().*field;
    }
    template <typename T> void SetExtra(T TShapeExtras::*field, const T& value) {
        if (!hasExtras_ && value == TShapeExtras().*field) return;
        TShapeExtras& extras = MakeExtras();
        extras.*field = value;
        if (extras == TShapeExtras()) DropExtras(); // every field back at its default
    }
    // Removes the shape's extras from the table.
    void DropExtras();

    bool hasExtras_ : 1 = false;
};

// A shape that keeps its bounding box, computed by UpdateBounds from geometry it does not repeat.
class TVBoxedShape : public TVShape {
  public:
    TShapeBox Bounds() const override { return {MinX, MinY, MaxX, MaxY}; }

    double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0; // world bounding box
};

// The rotation of one point about (cx, cy), with c = cos θ and s = sin θ.
inline void RotatePoint(double& x, double& y, double c, double s, double cx, double cy) {
    double rx = x - cx, ry = y - cy;
    x = cx + c * rx - s * ry;
    y = cy + s * rx + c * ry;
}
inline void ScalePoint(double& x, double& y, double sx, double sy, double cx, double cy) {
    x = cx + (x - cx) * sx;
    y = cy + (y - cy) * sy;
}
// Distance from (x, y) to the segment (x1, y1)-(x2, y2); a segment of zero length is its first point.
double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2);

// A marker: Size is the half-size of its bounding box in world units and its drawing radius in pixels.
class TVPoint : public TVBoxedShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;

    double X = 0.0, Y = 0.0;
    double Z = 0.0; // carried and saved, never drawn
    int Size = 0;
};

// The common part of the shapes given by two points (X1, Y1) and (X2, Y2): line ends, or opposite
// corners of a rectangle or of an ellipse's box. Bounds, translate and scale move both points. The
// bounding box is the two points sorted, worked out when asked for rather than stored: a drawing of
// millions of lines would carry it twice.
class TVTwoPointShape : public TVShape {
  public:
    TShapeBox Bounds() const override;
    // Nothing to do: the box follows the points.
    void UpdateBounds() override {}
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    // Sets both points and updates the bounds.
    void SetPoints(double x1, double y1, double x2, double y2);

    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
};

class TVLine : public TVTwoPointShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    void Rotate(double degrees, double cx, double cy) override;
};

// A circle, hit on its rim only.
class TVCircle : public TVBoxedShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    // The centre is scaled; the radius is multiplied by the mean of |sx| and |sy|, so a mirror keeps it.
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;

    double CX = 0.0, CY = 0.0, Radius = 0.0;
};

// An axis-aligned rectangle given by two opposite corners; it never rotates.
class TVRectangle : public TVTwoPointShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    // Only recomputes the bounds: a rectangle stays axis-aligned.
    void Rotate(double degrees, double cx, double cy) override;

    double Value = 0.0;        // a number carried with the rectangle (the depth of a grid cell); never drawn
    bool Rounded = false;      // drawn with rounded corners of CornerRadius
    double CornerRadius = 0.0; // world units
};

// An ellipse in the box of two opposite corners; it never rotates.
class TVEllipse : public TVTwoPointShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    // On the outline: |u² + v² − 1| ≤ tolerance / min(a, b); never hit when a box side is 0.
    bool HitTest(double x, double y, double tolerance) const override;
    // Only recomputes the bounds: an ellipse stays axis-aligned.
    void Rotate(double degrees, double cx, double cy) override;
};

// A three-point arc held as its three points (drawn as two segments).
class TVArc : public TVBoxedShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;

    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0, X3 = 0.0, Y3 = 0.0;
};

// A text at an anchor point. DisplayText is what is drawn; the DXF code calls the same field Caption.
class TVText : public TVBoxedShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    bool HitTest(double x, double y, double tolerance) const override;
    // X .. X + 10·length, Y − 10 .. Y + 10 (world units, whatever the height).
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    // Adds to Angle; the anchor stays.
    void Rotate(double degrees, double cx, double cy) override;

    QString& Caption() { return DisplayText; }
    const QString& Caption() const { return DisplayText; }

    double X = 0.0, Y = 0.0;
    QString DisplayText;
    int FontIndex = 0;      // font table index it was made with (−1 for DXF texts), kept even when invalid
    double Angle = 0.0;     // degrees, counter-clockwise
    int HAlign = 0;         // 0 left, 1 centre, 2 right
    int VAlign = 0;         // 0 top, 1 middle, 2 bottom
    float TextScale = 0.0f; // carried for the DXF code
    double Height = 10.0;   // world units
    QString FontName = QStringLiteral("Arial");
    bool Bold = false;
    bool Italic = false;

  protected:
    // A text shape almost always has a free text (its string): kept here, not in the extras.
    TShapeText* OwnText() override { return &text_; }

  private:
    TShapeText text_;
};

// A polyline, polygon (Closed), spline (type 8) or interactively drawn three-point arc (type 10).
class TVPolyline : public TVBoxedShape {
  public:
    void Draw(QPainter& painter, const TCanvasTransform& view) override;
    // The segment test on each pair of neighbouring vertices (zero-length segments skipped); the
    // closing edge and the interior of a polygon are not tested.
    bool HitTest(double x, double y, double tolerance) const override;
    // Unchanged when there are no vertices.
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;

    // Appends a vertex and updates the bounds.
    void AddPoint(double x, double y);
    // The coordinate of vertex i; 0.0 when i is out of range.
    double GetPointX(int i) const;
    double GetPointY(int i) const;
    // Replaces vertex i and updates the bounds; out-of-range i changes nothing.
    void SetPoint(int i, double x, double y);
    int PointCount() const { return static_cast<int>(Points.size()); }

    std::vector<QPointF> Points;
    bool Closed = false;
};

} // namespace varnel
