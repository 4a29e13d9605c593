// TVarnelCanvas: the vector drawing control. It keeps a drawing in world coordinates (shapes on
// layers, a font table, DXF blocks) and shows it through a world window. Shapes are addressed by
// number, layers by id. Every operation that changes what is drawn sets Dirty and leaves repainting
// to the caller unless its comment says that it invalidates or repaints. Main thread only.
//
// Sources: VarnelCanvas.cpp (construction, small methods, shared internals), CanvasLayers.cpp
// (lookups, layers, accessors, fonts, blocks), CanvasEditing.cpp (creation, deletion, selection,
// order, transforms, vertices), CanvasSelection.cpp (polygon and layer selection), CadFile.cpp (the
// native drawing file), Shapes.cpp / ShapeDraw.cpp (the shape classes), CanvasView.cpp (world
// window, resize), CanvasPaint.cpp (back buffer, grid, shapes, rubber band), CanvasInteraction.cpp
// (mouse, keyboard, wheel), CanvasOverlays.cpp (measure, labels, depth/speed and status boxes).
#pragma once

#include "canvas/CanvasRecords.h"
#include "canvas/ShapeIndex.h"
#include "canvas/Shapes.h"
#include "platform/Color.h"
#include "platform/WheelSteps.h"

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class TDialogSeam;

// Button codes of the mouse events.
inline constexpr short kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;
// Bits of the events' Shift argument.
inline constexpr short kShiftShift = 1, kShiftCtrl = 2, kShiftAlt = 4;
// The code of a Qt mouse button (0 for any other button) and the Shift bits of Qt modifiers.
short MouseButtonCode(Qt::MouseButton button);
short ShiftStateCode(Qt::KeyboardModifiers modifiers);

// Events. Button: kButton… codes. Shift: kShift… bits. Action: CurrentAction.
using TVShapeSelectedEvent = std::function<void(QObject* Sender, short ShapeType, long ShapeNumber)>;
using TVWorldMouseMoveEvent =
    std::function<void(QObject* Sender, short Shift, double X, double Y, double Magnitude, double Angle)>;
using TVWorldMouseDownEvent =
    std::function<void(QObject* Sender, short Button, short Shift, short Action, double X, double Y)>;
using TVDrawBeginEvent = std::function<void(QObject* Sender, short ShapeType, double X, double Y)>;
using TVDrawCancelEvent = std::function<void(QObject* Sender)>;
// The control's own events, fired before the canvas handles the input. X, Y: client pixels; Key: a
// Qt::Key code that a handler may set to 0 to keep the canvas from acting on it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, short Button, short Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, short Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, short Shift)>;

// Values the status box and the event labels read at paint time from the canvas's owner. The
// defaults are what the canvas shows without an owner: no status box, 24-point red event labels.
class TCanvasOverlaySource {
  public:
    virtual ~TCanvasOverlaySource() = default;
    virtual QString GGAOverlayText() const { return QString(); }
    virtual int GGAFixQuality() const { return 0; }
    virtual int EventLabelFontSize() const { return 24; }
    virtual TColor EventLabelColor() const { return 0x0000FF; }
};

// Grid step of about span / count rounded to 1, 2, 5 or 10 times a power of ten; 1 when span or
// count is not positive.
double NiceGridStep(double span, int count);

// The prefix that the DXF import puts before a DXF layer name to make the canvas layer's name.
inline constexpr char kDxfLayerPrefix[] = "_dxf_";

class TVarnelCanvas : public QWidget {
    Q_OBJECT

  public:
    // One layer "Default" (id 0, current), font entry 0 ("Arial", 10), no shapes, 400 x 300 pixels.
    explicit TVarnelCanvas(QWidget* parent = nullptr);
    ~TVarnelCanvas() override;

    // ======================================================================================
    // Events (called synchronously when assigned)
    // ======================================================================================
    TVShapeSelectedEvent OnShapeNumberSelected;
    TVWorldMouseMoveEvent OnWorldMouseMove;
    TVWorldMouseDownEvent OnWorldMouseDown;
    TVDrawBeginEvent OnDrawBegin;
    TVDrawBeginEvent OnDrawEnd;
    // Escape ended a shape under construction: nothing was stored and OnDrawEnd does not follow.
    TVDrawCancelEvent OnDrawCancel;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnResize;

    // ======================================================================================
    // World window: world x at the left and right edges, world y at the top and bottom edges
    // ======================================================================================
    double WorldLeft = 0.0;
    double WorldRight = 1000.0;
    double WorldTop = 1000.0;
    double WorldBottom = 0.0;

    // The window mapped onto the control's pixels (span 0 counts as 1; pixels truncate toward zero
    // and are clamped to ±1e9, so no window or control size gives an overflow or NaN).
    TCanvasTransform ViewTransform() const;
    void WorldToScreen(double x, double y, int& px, int& py) const;
    // Pixel to world point; a control size of 0 counts as 1.
    void ScreenToWorld(int px, int py, double& x, double& y) const;
    double GetWorldWidth() const;  // WorldRight − WorldLeft
    double GetWorldHeight() const; // WorldTop − WorldBottom
    int WorldToAbsX(double x) const;
    int WorldToAbsY(double y) const;
    // Sets the window; Dirty; invalidates.
    void WorldSet(double left, double top, double right, double bottom);
    // Moves the window by (dx, dy) world units; Dirty; invalidates.
    void WorldPan(double dx, double dy);
    // Scales the window about the world point (x, y), which keeps its place: the width becomes
    // (1 − factor) times as large, limited to 0.1 .. 10; the height follows the control's aspect
    // (the window's own aspect while the control has no area). Dirty; invalidates.
    void WorldZoom(int, double factor, double x, double y);
    // A new background colour: Dirty and an immediate repaint; an equal colour changes nothing.
    void SetBackColor(TColor color);
    // The colour to draw `color` with on BackColor: black or white where the two are too close.
    TColor GetContrastColor(TColor color) const;
    // WorldExtents, the fit to the drawing, is declared with the import methods below.

    // ======================================================================================
    // Drawing model
    // ======================================================================================
    std::vector<std::unique_ptr<TVLayer>> Layers; // in order of creation; id == index in a running canvas
    int CurrentLayer = 0;                         // layer of new interactive shapes; set by LayerOpen
    int NextLayerId = 0;                          // id of the next new layer
    // Drawing order: first drawn first, last on top. Code outside the canvas's operations may append
    // to it; any other change of the list or of a shape's geometry, pen or layer is followed by
    // ShapesChanged. Every change but an append is reported by ShapesEdited.
    std::vector<std::unique_ptr<TVShape>> Shapes;
    int ShapeCount = 0;                           // the number of shapes in Shapes; makers add one
    int NextShapeNumber = 1;                      // number of the next new shape
    std::vector<std::unique_ptr<TVBlock>> Blocks; // DXF blocks, in the order the reader completed them
    std::vector<TVFont> Fonts;                    // font table, addressed by index
    int TextHAlign = 0;                           // alignment given to new texts: 0 left, 1 centre, 2 right
    int TextVAlign = 0;                           // 0 top, 1 middle, 2 bottom
    std::vector<long> SelectedNumbers;            // selected shape numbers in order of selection (may repeat)
    bool Dirty = true;                            // the back buffer must be redrawn at the next paint

    // ======================================================================================
    // Interaction state (the mouse and keyboard handling works on these)
    // ======================================================================================
    int CurrentAction = 0;         // a shape type code, or 0 and negative codes for select, pan and zoom
    bool KeepAction = false;       // keep CurrentAction after a shape is finished
    bool DeleteKeyEnabled = false; // the Delete key deletes the selected shapes
    bool RubberBandActive = false;
    bool DrawingActive = false;
    bool SkipNextClick = false;
    double StartX = 0.0, StartY = 0.0;     // anchor point of the operation under way (world)
    double CurrentX = 0.0, CurrentY = 0.0; // pointer point of the operation under way (world)
    int MouseX = 0, MouseY = 0;            // client pixel of the last mouse move
    bool Panning = false;
    bool DragZooming = false;
    int LastMouseX = 0, LastMouseY = 0;            // client pixel where the pan or drag zoom was last applied
    std::unique_ptr<TVPolyline> ConstructionShape; // polyline, polygon, spline or arc under construction
    double LastClickX = 0.0, LastClickY = 0.0;     // world point of the last mouse-down

    // ======================================================================================
    // View settings (grid, background, back buffer)
    // ======================================================================================
    bool GridVisible = false;
    bool GridAutoScale = true;
    double GridSpacingX = 100.0;
    double GridSpacingY = 100.0;
    TColor GridColor = 0xC0C0C0;
    int GridOnTop = 0;           // 0 grid under the shapes, 1 over them
    TColor BackColor = 0xFFFFFF; // background of the drawing (the widget's own colour is not)
    QImage BackBuffer;           // off-screen image of background, grid and shapes

    // ======================================================================================
    // Painting (CanvasPaint.cpp)
    // ======================================================================================
    // The shapes of visible layers that meet the window, texts last, into BackBuffer: points closer
    // than 3 pixels to the last drawn one and shapes under half a pixel are passed over; at most
    // 500000 shapes are drawn.
    void DrawAllShapes();
    // The dotted grid with its labels and the red axes through the origin, into BackBuffer. An
    // axis that would need more than 1000 lines is left out.
    void DrawGrid();
    // The preview of the operation under way (XOR), on `painter`.
    void DrawRubberBand(QPainter& painter);
    // The frame that Paint shows, rendered into `image` (sized to the control; null while the
    // control has no area), for tests and for programs without a screen.
    void RenderFrame(QImage& image);

    // ======================================================================================
    // Overlay state (distance measure, depth and event labels, depth/speed box, status box)
    // ======================================================================================
    struct DepthLabel {
        double X = 0.0, Y = 0.0, Depth = 0.0;
    };
    struct EventLabel {
        double X = 0.0, Y = 0.0;
        int Number = 0;
    };
    bool Measuring = false;
    double MeasureStartX = 0.0, MeasureStartY = 0.0, MeasureEndX = 0.0, MeasureEndY = 0.0;
    double MeasureDistance = 0.0, MeasureBearing = 0.0;
    std::vector<DepthLabel> DepthLabels;
    bool DepthLabelShow = true;
    double DepthLabelMinSpacing = 10.0;
    QString DepthLabelFace = QStringLiteral("Arial");
    int DepthLabelSize = 12;
    TColor DepthLabelTextColor = 0;
    std::vector<EventLabel> EventLabels;
    double CurrentHF = 0.0, CurrentLF = 0.0;
    bool ShowCurrentDepth = false;
    double CurrentSpeedKnots = 0.0;
    bool ShowCurrentSpeed = false;
    int DepthSpeedDisplayMode = 0; // corner of the depth/speed box
    int GGAOverlayPosition = 0;    // corner of the status box
    // Source of the status text, fix quality and event-label font size and colour; not owned.
    // Without one the defaults of TCanvasOverlaySource apply.
    const TCanvasOverlaySource* OverlaySource = nullptr;

    // None of these sets Dirty: they invalidate, and the next paint draws the overlays afresh.
    void StartDistanceMeasure(double x, double y);
    // Only while Measuring.
    void UpdateDistanceMeasure(double x, double y, double distance, double bearing);
    void EndDistanceMeasure();
    // Adds a depth label unless one lies closer than DepthLabelMinSpacing; past 10000 labels the
    // oldest 1000 go.
    void AddDepthLabel(double x, double y, double depth);
    void ClearDepthLabels();
    void SetDepthLabelSettings(bool show, double minSpacing, const QString& fontName, int fontSize,
                               TColor colour);
    void AddEventLabel(double x, double y, int number);
    void ClearEventLabels();
    void SetCurrentDepth(double hf, double lf, bool show);
    void SetCurrentSpeed(double knots, bool show);
    // Next corner, cycling 0, 1, 2, 3.
    void ToggleDepthSpeedDisplayMode();
    void ToggleGGAOverlayPosition();
    // The depth/speed box's text: "HF: " depth " m" (with "  LF: " depth " m" when both are above
    // 0) and the speed + " kn"; empty when there is nothing to show.
    QString DepthSpeedText() const;
    // Whether the client pixel lies on the status box as drawn (edges included).
    bool IsPointInGGAOverlay(int x, int y) const;
    // The status box as it is drawn for `text` in its current corner (client pixels, edges
    // included); empty for an empty text.
    QRect GGAOverlayBox(const QString& text) const;
    // The lines the status box shows `text` on: one where the control is wide enough, else its
    // fields (parted by " | ") broken onto two lines, the last fields left out whole where two do not
    // hold them (FieldLines).
    QStringList GGAOverlayLines(const QString& text) const;
    // The least size of a control whose status box shows every field of `text` whole, in any corner
    // (FieldLinesWidth); empty for an empty text.
    static QSize GGAOverlayRoom(const QString& text);
    void DrawDistanceOverlay(QPainter& painter);
    void DrawDepthLabelsOverlay(QPainter& painter);
    void DrawEventLabelsOverlay(QPainter& painter);
    void DrawCurrentDepthOverlay(QPainter& painter);
    void DrawCurrentSpeedOverlay(QPainter& painter); // draws nothing: the speed is in the depth box
    void DrawGGAOverlay(QPainter& painter);

    // ======================================================================================
    // Control: small methods
    // ======================================================================================
    // Shapes were removed, inserted, reordered, moved or given other pens or layers other than
    // through the canvas's operations: the next paint and layer pen setting look at every shape
    // afresh. Sets Dirty.
    void ShapesChanged();
    // Sets Dirty and invalidates: the next paint redraws the back buffer.
    void Update();
    void Refresh();
    // A message box describing the component, through the caller's dialog seam.
    void AboutBox(TDialogSeam& dialogs);
    // Kept for a complete interface; they do nothing.
    bool MetafileSave(const QString& file);
    bool MetafileToClipboard();
    void PrintView(int, const QString&);
    int ViewDialogShow(int, long);

    // ======================================================================================
    // Lookups, layers, property accessors, fonts, blocks (CanvasLayers.cpp)
    // ======================================================================================
    TVLayer* FindLayer(int id) const;      // null when no layer has the id
    TVShape* FindShape(long number) const; // null when no shape has the number
    // Number of the topmost visible shape within five pixels (in world units) of (x, y), or −1.
    long GetShapeAt(double x, double y) const;

    // Id of the layer of that name, opened (appended with the next id) when missing; it becomes current.
    int LayerOpen(const QString& name);
    // Id of the first layer of exactly that name, or −1.
    int LayerFindByName(const QString& name) const;
    // Mode 1 moves every shape of layer `from` to layer `to`; other modes change nothing. Dirty.
    void LayerCopy(int from, int to, int mode);
    // Selects every shape of the layer (after clearing the selection unless add). Dirty.
    void LayerSelectShapes(int layer, bool add);
    // Deselects the shapes of the layer and drops their numbers from SelectedNumbers. Dirty.
    void LayerDeselectShapes(int layer);

    // Layer accessors: getters return the default in the comment for an unknown id; setters ignore
    // unknown ids and set Dirty.
    int GetLayerAction(int layer) const; // 0
    void SetLayerAction(int layer, int value);
    TColor GetLayerPenFg(int layer) const;       // 0
    void SetLayerPenFg(int layer, TColor value); // also every shape on the layer
    int GetLayerPenWidth(int layer) const;       // 1
    void SetLayerPenWidth(int layer, int value); // also every shape on the layer
    int GetLayerPenStyle(int layer) const;       // 0
    void SetLayerPenStyle(int layer, int value);
    TColor GetLayerBrushFg(int layer) const; // 0xFFFFFF
    void SetLayerBrushFg(int layer, TColor value);
    TColor GetLayerBrushBg(int layer) const; // 0xFFFFFF
    void SetLayerBrushBg(int layer, TColor value);
    std::uint8_t GetLayerBrushStyle(int layer) const; // 1
    void SetLayerBrushStyle(int layer, std::uint8_t value);
    int GetLayerBrushMode(int layer) const; // 0
    void SetLayerBrushMode(int layer, int value);

    // Shape accessors: getters return the default in the comment for an unknown number; setters
    // ignore unknown numbers and set Dirty (SetShapeNotes only stores).
    short GetShapeType(long number) const;   // 0
    int GetShapePenWidth(long number) const; // 1
    void SetShapePenWidth(long number, int value);
    TColor GetShapePenFg(long number) const; // 0
    void SetShapePenFg(long number, TColor value);
    int GetShapePenStyle(long number) const; // 0
    void SetShapePenStyle(long number, int value);
    TColor GetShapeBrushFg(long number) const; // 0xFFFFFF
    void SetShapeBrushFg(long number, TColor value);
    int GetShapeBrushStyle(long number) const;       // 0
    void SetShapeBrushStyle(long number, int value); // stored as a byte
    int GetShapeBrushMode(long number) const;        // 0
    void SetShapeBrushMode(long number, int value);
    int GetShapeOnLayer(long number) const;     // −1
    bool GetShapeIsSelected(long number) const; // false
    QString GetShapeText(long number) const;    // empty; a text shape's drawn string is separate
    void SetShapeText(long number, const QString& value);
    QString GetShapeNotes(long number) const; // empty
    void SetShapeNotes(long number, const QString& value);
    long GetShapeZOrder(long number) const; // 0
    void SetShapeZOrder(long number, long value);

    // Adds a font entry from "name", "name,size" or "name,size,styles" (B bold, I italic) and returns
    // its index. A size that is not a decimal integer counts as 10; the name "TXT" becomes "Arial".
    int FontOpen(const QString& spec, int = 0);
    // TextHAlign and TextVAlign back to 0.
    void CadFontBehaviorReset();
    void LayerFontBehaviorReset(int);
    void ShapeFontBehaviorReset(long);

    // The first block of exactly that name, or null.
    TVBlock* FindBlock(const QString& name) const;
    // Id of the layer kDxfLayerPrefix + name; opened (current, Imported) when missing, else not made current.
    int GetOrCreateDXFLayer(const QString& name);

    // ======================================================================================
    // Native drawing file (CadFile.cpp)
    // ======================================================================================
    // Writes "VQZ1" and a zlib stream of the drawing's record text; false on any error, in which
    // case an existing file stays as it was and *error (when given) holds the system's reason.
    bool CadSave(const QString& file, int = -1, QString* error = nullptr);
    // The record text that CadSave compresses, without the shapes of the layers in `leaveOut` (their
    // LAYER lines stay): a snapshot of the drawing that CadWriteRecordText may write on another thread.
    std::string CadRecordText(const std::vector<int>& leaveOut = {}) const;
    // Its two parts, for a text built a slice of shapes at a time: the lines before the shape
    // records (header, world window, layers), and the records of Shapes[from, to).
    std::string CadPreambleText() const;
    void CadAppendShapeRecords(std::string& out, size_t from, size_t to,
                               const std::vector<int>& leaveOut = {}) const;
    // Writes a record text as CadSave writes the drawing's, with the same guarantees. Touches no
    // canvas: safe on any thread.
    static bool CadWriteRecordText(const QString& file, std::string_view text, QString* error = nullptr);
    // Reads a drawing file (compressed, or the plain record text). Mode 0 replaces the drawing,
    // any other mode adds to it. False when the file is missing or unreadable, its compressed data
    // is damaged or it holds more than a drawing file may (lines of kCadMaxLineBytes, CadMaxLines
    // lines, kCadMaxTextBytes of text, DXFShapeLimit shape records, DXFVertexLimit polyline
    // vertices), or when an adding load would leave the drawing holding more shapes or vertices
    // than that; the drawing is then unchanged and CadLoadError says why. The limits are checked in
    // a first pass that makes no shape. Sets Dirty and invalidates.
    bool CadLoad(const QString& file, int, int, int mode);
    // Why the last CadLoad returned false; empty after one that succeeded.
    QString CadLoadError;
    // What a drawing file may hold: lines of at most kCadMaxLineBytes bytes (line end not
    // counted), at most CadMaxLines lines and kCadMaxTextBytes bytes of text. CadSave cuts texts
    // and names so that no line it writes is longer.
    static constexpr std::size_t kCadMaxLineBytes = std::size_t{1} << 20;
    static constexpr long long kCadMaxLines = 50000000;
    static constexpr long long kCadMaxTextBytes = 2LL << 30;
    long long CadMaxLines = kCadMaxLines;

    // ======================================================================================
    // Creating and editing shapes (CanvasEditing.cpp)
    // ======================================================================================
    // Creators return the new shape's number. An unknown layer id puts the shape on "Default"
    // (opened through LayerOpen). The shape takes the layer's pen (and brush) settings. Dirty.
    long DrawLine(double x1, double y1, double x2, double y2, int layer);
    long DrawRectangle(double x1, double y1, double x2, double y2, int layer);
    long DrawCircle(double cx, double cy, double r, int layer);
    long DrawPoint(double x, double y, int layer);
    long DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int layer);
    long DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3, int layer);
    // The font comes from entry fontIndex when it exists, else "Arial", height 10; the alignment from
    // TextHAlign/TextVAlign.
    long TextAdd(int layer, const QString& text, double x, double y, int fontIndex);
    // −1 and nothing made with fewer than 2 points.
    long DrawPolyline(const std::vector<QPointF>& points, int layer, bool closed);
    long ShapeAdd(int, int);

    // Layer −1: every shape, numbering restarts at 1; else the shapes of that layer. Repaints.
    void CadClearShapes(int layer);
    // Destroys the selected shapes (linear in the number of shapes). Repaints.
    void CadClearSelectedShapes();
    // The same, but invalidates; nothing at all without shapes (the Delete key).
    void ShapeSelectDelete();
    void ShapeDelete(long number);
    // Ends any interactive construction; CurrentAction stays.
    void ClearDrawingState();

    void ShapeSelect(long number, bool add);
    void ShapeDeselect(long number);
    void CadSelectShapes();
    void CadDeselectShapes();
    // SelectedNumbers in order, or nothing (not an empty list) when it is empty.
    std::optional<std::vector<long>> GetShapeSelectNumbers() const;
    long ShapeHitTest(double x, double y) const;
    void ShapeSelectMoveDelta(double dx, double dy);

    void ShapeToLayer(long number, int layer);
    void ShapeToFront(long number);
    void ShapeToBack(long number);
    void ShapeZOrderJump(long number, long delta);

    void ShapeTranslate(long number, double dx, double dy);
    void ShapeScale(long number, double cx, double cy, double sx, double sy);
    void ShapeRotate(long number, double degrees, double cx, double cy);
    // Axis 0 mirrors across the vertical line through x, axis 1 across the horizontal line through y.
    void ShapeReflect(long number, int axis, double x, double y);

    // Vertex editing of TVPolyline shapes; other shapes and unknown numbers give 0 and change nothing.
    int ShapePointCount(long number) const;
    double ShapePointGetX(long number, int index) const;
    double ShapePointGetY(long number, int index) const;
    void ShapePointSet(long number, int index, double x, double y);
    void ShapePointInsert(long number, int index, double x, double y);
    void ShapePointDelete(long number, int index);

    // ======================================================================================
    // Selection by polygon and by layer (CanvasSelection.cpp)
    // ======================================================================================
    // Vertices of the newest polyline of at least 2 vertices on "Varnel_Route" or "Varnel_SelectPoly"
    // (on any layer when neither exists), or empty.
    std::vector<QPointF> GetLastPolylinePoints() const;
    // Even-odd test; an empty polygon gives false.
    static bool PointInPolygon(double x, double y, const std::vector<QPointF>& polygon);
    // Selects the shapes of the listed layers inside the polygon (at least 3 vertices). Invalidates.
    void SelectShapesInPolygon(const std::vector<QPointF>& polygon, const std::vector<long>& layers);
    // Selects the shapes of every layer but "Varnel_SelectPoly" inside the polygon. Invalidates.
    void SelectAllShapesInPolygon(const std::vector<QPointF>& polygon);
    // Selects every shape of the listed layers. Invalidates.
    void SelectShapesOnLayers(const std::vector<long>& layers);
    // Deselects everything; Dirty, so no shape stays highlighted.
    void ClearSelection();
    // Destroys the selected shapes (linear). Invalidates.
    void DeleteSelectedShapes();
    // Number of shapes whose Selected flag is set.
    int SelectedShapeCount() const;

    // ======================================================================================
    // Drawing files of other programs: DXF import and export and the XYZ sounding import are
    // functions of drawing_io/ that take the canvas (DXFLoad, DXFSave, XYZLoad).
    // ======================================================================================
    // What a drawing may hold: DXFShapeLimit shapes and DXFVertexLimit polyline vertices (block
    // INSERTs multiply a small file's lines, a vertex list is one short line per vertex). A native
    // drawing file beyond either is refused, and a DXF import stops before the drawing would exceed
    // either, so a drawing that was saved loads again.
    static constexpr int kDXFShapeLimit = 5000000;
    static constexpr long long kDXFVertexLimit = 10000000;
    int DXFShapeLimit = kDXFShapeLimit;
    long long DXFVertexLimit = kDXFVertexLimit;
    // The vertices that a save writes as vertex lines: those of the polylines, polygons, splines
    // and three-point arcs held as TVPolyline. Defined in canvas/CadFile.cpp.
    long long PolylineVertexCount() const;
    // The clock that dates a saved drawing's header ("Created on"); empty: ClockNow().
    std::function<QDateTime()> Clock;
    // Fits the world window to the visible shapes (5 % margin, the control's aspect); Dirty and
    // invalidates. Defined in canvas/CanvasWorldExtents.cpp.
    void WorldExtents();

  signals:
    // Shapes already in the list changed from Shapes[from] on: removed, inserted, reordered, moved, or
    // given another pen, brush, text or layer (a layer's pen reports the first shape it changed).
    // Appending a shape reports nothing. Whoever keeps what it read of the shapes up to an index
    // reads them again when `from` lies below it.
    void ShapesEdited(std::size_t from);

  protected:
    // Input handlers (CanvasInteraction.cpp). Each fires the control's own event first, then acts
    // by CurrentAction. Button: kButton… codes; Shift: kShift… bits.
    void MouseDown(short Button, short Shift, int X, int Y);
    void MouseMove(short Shift, int X, int Y);
    void MouseUp(short Button, short Shift, int X, int Y);
    // Between the two mouse-downs of a left double click.
    void DblClick();
    void KeyDown(int& Key, short Shift);
    // One zoom step of 10 % about the pointer per wheel notch (120 units of angle, accumulated).
    void WMMouseWheel(int angleDelta, int X, int Y);
    // Fits the window to the control's new aspect about its centre; Dirty.
    void Resize();
    // The paint handler: redraws BackBuffer when Dirty or resized, then shows it with the rubber
    // band and the overlays.
    void Paint();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Width / height of the control; false while it has no area.
    bool ControlAspect(double& aspect) const;
    // Sets the window to the box, widened about its centre to the control's aspect (as it is
    // while the control has no area).
    void SetFittedWindow(double left, double right, double bottom, double top);
    // Paint's work on any surface: BackBuffer brought up to date, copied, then the overlays.
    void PaintFrame(QPainter& painter);
    void DrawAllShapes(QPainter& painter);
    void DrawGrid(QPainter& painter);
    // Stores ConstructionShape when it has at least 2 vertices, else discards it.
    void StoreConstruction();
    // Ends the operation under way after a right click or a double click at (wx, wy).
    void FinishByClick(double wx, double wy);
    // DrawingActive and RubberBandActive set, anchor and pointer at (wx, wy), cross cursor.
    void StartOperation(double wx, double wy);
    // The shapes of a two-click mode (1, 4, 19) and the zoom box: second click at (wx, wy).
    void SecondCorner(double wx, double wy);
    // A drag pan grabbing the world point (wx, wy) at client pixel (X, Y).
    void StartPan(int X, int Y, double wx, double wy);
    TWheelSteps WheelSteps; // wheel angle not yet turned into a zoom step

    // The layer of that id, or "Default" (opened through LayerOpen) when there is none.
    TVLayer& LayerOrDefault(int layer);
    // Numbers the shape from NextShapeNumber, appends it to Shapes, counts it and sets Dirty.
    template <typename T> T* AppendShape(std::unique_ptr<T> shape) {
        T* raw = shape.get();
        raw->Number = NextShapeNumber++;
        Shapes.push_back(std::move(shape));
        ++ShapeCount;
        Dirty = true;
        return raw;
    }
    TVText* MakeText(int layer, const QString& text, double x, double y, int fontIndex);
    TVLine* MakeLine(double x1, double y1, double x2, double y2, int layer);
    TVCircle* MakeCircle(double cx, double cy, double r, int layer);
    // Boxes of runs of consecutive shapes: a paint visits the runs that meet the window.
    TShapeIndex ShapeRuns;
    // The shapes from Shapes[index] on changed place or geometry.
    void ShapesChangedFrom(size_t index);
    // How far a layer's pen colour (or width) is known to be on all of its shapes: every shape on
    // the layer before `upTo` carries `value`, as long as Shapes[upTo - 1] is still `last`. Setting
    // the layer's pen to the same value again then visits only the shapes after it.
    struct TLayerPenMark {
        int layer = 0;
        bool width = false; // PenWidth, else PenFg
        long long value = 0;
        size_t upTo = 0;
        const TVShape* last = nullptr;
    };
    std::vector<TLayerPenMark> LayerPenMarks;
    // Sets the pen colour (or width) of every shape on the layer.
    void StoreLayerPen(int layer, bool width, long long value);
    // A shape's pen or layer changed: the next layer pen setting visits every shape.
    void ShapePensChanged();
    // The shape of that number (null when none), marked as about to change its geometry.
    TVShape* FindShapeToMove(long number);
    // The shape of that number (null when none), reported as about to change in place (pen, brush,
    // text, layer): ShapesEdited from its index.
    TVShape* FindShapeToEdit(long number);
    // Destroys every shape for which pred is true, keeping the order of the others, and drops their
    // numbers from SelectedNumbers when dropNumbers; linear in the number of shapes.
    void RemoveShapesIf(const std::function<bool(const TVShape&)>& pred, bool dropNumbers);
    // Selects the shape and appends its number.
    void MarkSelected(TVShape& shape);
    // Clears every shape's Selected flag and SelectedNumbers.
    void DeselectAll();

    friend class TCadFileReader;
};

} // namespace varnel
