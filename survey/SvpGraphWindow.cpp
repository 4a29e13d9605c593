/*
 * Builds the sound velocity graph editor: a plot paint box and a three-column table side by side
 * in a splitter, with a bottom bar of buttons and a readout. The paint box forwards its events to
 * the window, which passes pixel positions to TSvpProfile and repaints or refills the table from
 * what the profile reports. The table and the points are kept in step both ways: drags and
 * deletions rewrite the table from the points, while adding or deleting a row edits the table text
 * and rebuilds the points from it. SyncPlotSize runs before every pixel conversion so the profile
 * maps with the paint box's current size.
 */
#include "survey/SvpGraphWindow.h"

#include "platform/NumberText.h"
#include "survey/FormPlacement.h"
#include "survey/SondaraWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace varnel {

// Mouse tracking is on so that moves arrive with no button held, and the hover cursor and readout
// follow the pointer. The paint handler fills the whole box white first, so the opaque attribute
// lets Qt skip erasing the background.
TSvpPaintBox::TSvpPaintBox(TSvpGraphWindow& editor) : editor_(editor) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSvpPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    editor_.GraphPaint(painter);
}

void TSvpPaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    editor_.GraphMouseDown(event->button(), p.x(), p.y());
}

void TSvpPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    editor_.GraphMouseMove(p.x(), p.y());
}

void TSvpPaintBox::wheelEvent(QWheelEvent* event) {
    // Accepted here so the wheel is not passed on to the window's own wheel handler as well, which
    // would zoom a second time.
    event->accept();
    editor_.FormMouseWheel(event->position().toPoint(), event->angleDelta());
}

void TSvpPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    editor_.GraphMouseUp(event->button());
}

// The second press of a double click: the double-click handler, then the press as any other.
void TSvpPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) editor_.GraphDblClick();
    const QPoint p = event->position().toPoint();
    editor_.GraphMouseDown(event->button(), p.x(), p.y());
}

TSvpGraphWindow::TSvpGraphWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fSVPGraph"));
    setWindowTitle(QStringLiteral("SVP Profile Graph - Drag Points or Lasso Select"));
    setModal(true);

    PaintBox1 = new TSvpPaintBox(*this);

    PanelGrid = new QWidget;
    PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
    // Three columns: depth, velocity and hit count, in the order TSvpRow uses when GridCells and
    // SetGridCells read and write it.
    StringGrid1 = new QTableWidget(0, 3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({"Depth (m)", "SV (m/s)", "Hits"});
    StringGrid1->verticalHeader()->hide();
    for (int c = 0; c < 3; ++c)
        StringGrid1->setColumnWidth(c, 60);
    // Contiguous cell selection; ProfileGridClick reads only the current row.
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    bAddRow = new QPushButton(QStringLiteral("Add Row"));
    bAddRow->setObjectName(QStringLiteral("bAddRow"));
    bAddRow->setFixedHeight(40);
    bDeleteRow = new QPushButton(QStringLiteral("Delete Row"));
    bDeleteRow->setObjectName(QStringLiteral("bDeleteRow"));
    bDeleteRow->setFixedHeight(40);
    auto* gridLayout = new QVBoxLayout(PanelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(StringGrid1, 1);
    gridLayout->addWidget(bAddRow);
    gridLayout->addWidget(bDeleteRow);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(PaintBox1);
    Splitter1->addWidget(PanelGrid);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // Initial widths follow the 900-pixel window: 195 for the table panel, 5 for the handle and
    // the rest for the plot.
    Splitter1->setSizes({900 - 195 - 5, 195});

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(50);
    Label1 = new QLabel(QStringLiteral("Drag points to edit SV, or draw lasso to select spikes"));
    Label1->setObjectName(QStringLiteral("Label1"));
    bDeleteSelected = new QPushButton(QStringLiteral("Delete Selected (0)"));
    bDeleteSelected->setObjectName(QStringLiteral("bDeleteSelected"));
    // Enabled only after a lasso selects at least one point.
    bDeleteSelected->setEnabled(false);
    bSaveAndClose = new QPushButton(QStringLiteral("Save && Close"));
    bSaveAndClose->setObjectName(QStringLiteral("bSaveAndClose"));
    bCancel = new QPushButton(QStringLiteral("Cancel"));
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // So that a button does not become the dialog's default just by taking the focus, and Enter
    // does not press it.
    for (QPushButton* b : {bAddRow, bDeleteRow, bDeleteSelected, bSaveAndClose, bCancel})
        b->setAutoDefault(false);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->addWidget(Label1, 1);
    bottom->addWidget(bDeleteSelected);
    bottom->addWidget(bSaveAndClose);
    bottom->addWidget(bCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(Panel1);

    resize(900, 550);
    // A free place on the screen when shown.
    PlaceWhenShown(*this, [&windows](const QWidget& window) { return windows.FirstStartPlace(window); });

    // cellClicked also covers a click on the cell that is already current, which
    // currentCellChanged does not report.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this] { ProfileGridClick(); });
    // a click, or a move of the current cell by keys; not the first current cell the table takes
    // when it gets the focus
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int) {
        if (previousRow >= 0) ProfileGridClick();
    });
    connect(bDeleteSelected, &QPushButton::clicked, this, [this] { bDeleteSelectedClick(); });
    connect(bAddRow, &QPushButton::clicked, this, [this] { bAddRowClick(); });
    connect(bDeleteRow, &QPushButton::clicked, this, [this] { bDeleteRowClick(); });
    connect(bSaveAndClose, &QPushButton::clicked, this, [this] { bSaveAndCloseClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

// The lines are converted to std::string for the profile's parser; the table and plot are then
// rebuilt from the parsed points, so lines that were passed over get no row.
void TSvpGraphWindow::LoadFromStrings(const QStringList& lines) {
    std::vector<std::string> text;
    text.reserve(lines.size());
    for (const QString& line : lines)
        text.push_back(line.toStdString());
    Profile.LoadFromStrings(text);
    FillGrid();
    Repaint();
}

void TSvpGraphWindow::SaveToStrings(QStringList& lines) const {
    lines.clear();
    for (const std::string& line : Profile.SaveToStrings())
        lines.append(QString::fromStdString(line));
}

void TSvpGraphWindow::SyncPlotSize() {
    // The profile keeps its own width and height for pixel mapping; they must match the paint box
    // before any conversion, since the box resizes with the splitter and the window.
    Profile.Width = PaintBox1->width();
    Profile.Height = PaintBox1->height();
}

void TSvpGraphWindow::Repaint() {
    PaintBox1->update();
}

void TSvpGraphWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Repaint();
}

// ---- painting ----

void TSvpGraphWindow::GraphPaint(QPainter& painter) {
    // The size is taken first because the axes, points and lasso all convert through it; they are
    // drawn back to front so the lasso lies over the points.
    SyncPlotSize();
    painter.fillRect(PaintBox1->rect(), Qt::white);
    DrawAxes(painter);
    DrawProfile(painter);
    DrawLasso(painter);
}

void TSvpGraphWindow::DrawAxes(QPainter& painter) {
    const TSvpProfile& m = Profile;
    const int w = m.Width, h = m.Height;
    const int ascent = painter.fontMetrics().ascent();
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    // Velocity lines every 10 m/s from the multiple of 10 at or below MinSV; lines that map
    // outside the margins are skipped, as the first value can fall left of the range.
    for (double v : SvpGridValues(m.MinSV, m.MaxSV, 10)) {
        const int x = m.SvToX(v);
        if (x < m.MarginLeft || x > w - m.MarginRight) continue;
        painter.drawLine(x, m.MarginTop, x, h - m.MarginBottom);
        painter.drawText(x - 15, h - m.MarginBottom + 5 + ascent, FixedQText(v, 0));
    }
    // The depth line step widens with the span: e.g. a 0 to 300 m span gives a 50 m step, so seven
    // lines from 0 to 300.
    const double step = SvpDepthGridStep(m.MaxDepth - m.MinDepth);
    for (double d : SvpGridValues(m.MinDepth, m.MaxDepth, step)) {
        const int y = m.DepthToY(d);
        if (y < m.MarginTop || y > h - m.MarginBottom) continue;
        painter.drawLine(m.MarginLeft, y, w - m.MarginRight, y);
        painter.drawText(5, y - 6 + ascent, FixedQText(d, 0) + "m");
    }
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(m.MarginLeft, m.MarginTop, m.MarginLeft, h - m.MarginBottom);
    painter.drawLine(m.MarginLeft, h - m.MarginBottom, w - m.MarginRight, h - m.MarginBottom);
    QFont font = painter.font();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(w / 2 - 30, h - 18 + painter.fontMetrics().ascent(), QStringLiteral("SV (m/s)"));
    painter.setFont(font);
}

void TSvpGraphWindow::DrawProfile(QPainter& painter) {
    const TSvpProfile& m = Profile;
    if (m.Points.empty()) return;
    std::vector<QPoint> pixels;
    pixels.reserve(m.Points.size());
    for (const TSVPPoint& p : m.Points)
        pixels.emplace_back(m.SvToX(p.Velocity), m.DepthToY(p.Depth));
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine));
    painter.drawPolyline(pixels.data(), int(pixels.size()));
    // Each marker is a 9-pixel circle centred on its point; the selection colour wins over the
    // drag colour.
    for (size_t i = 0; i < pixels.size(); ++i) {
        QColor fill(0, 0, 255), outline(0, 0, 128); // blue, navy
        if (m.Points[i].Selected) {
            fill = QColor(255, 0, 0); // red, maroon
            outline = QColor(128, 0, 0);
        } else if (int(i) == m.DragIndex) {
            fill = QColor(0, 255, 0); // lime, green
            outline = QColor(0, 128, 0);
        }
        painter.setPen(QPen(outline, 1));
        painter.setBrush(fill);
        painter.drawEllipse(QRect(pixels[i].x() - 4, pixels[i].y() - 4, 9, 9));
    }
    painter.setBrush(Qt::NoBrush);
}

void TSvpGraphWindow::DrawLasso(QPainter& painter) {
    const TSvpProfile& m = Profile;
    // Fewer than two pixels make no line.
    if (m.LassoPath.size() < 2) return;
    std::vector<QPoint> path;
    path.reserve(m.LassoPath.size() + 1);
    for (const TSvpPixel& p : m.LassoPath)
        path.emplace_back(p.X, p.Y);
    // While the lasso is being drawn it is shown closed back to its start, the area a release
    // would select; after release the open path stays drawn.
    if (m.Lassoing) path.push_back(path.front());
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(path.data(), int(path.size()));
    painter.setBrush(Qt::SolidPattern);
}

// ---- mouse and wheel ----

void TSvpGraphWindow::GraphMouseDown(Qt::MouseButton button, int x, int y) {
    // Only the left button drags or lassos; a hit on a point shows the move cursor, otherwise the
    // profile has started a lasso.
    if (button != Qt::LeftButton) return;
    SyncPlotSize();
    if (Profile.MouseDown(x, y)) PaintBox1->setCursor(Qt::SizeAllCursor);
}

void TSvpGraphWindow::GraphMouseMove(int x, int y) {
    SyncPlotSize();
    // Each outcome picks the refresh: a drag changes a velocity, so the table is refilled too; a
    // growing lasso only needs a repaint; a hover only changes the cursor.
    switch (Profile.MouseMove(x, y)) {
    case TSvpProfile::TMove::Dragged:
        FillGrid();
        Repaint();
        break;
    case TSvpProfile::TMove::LassoGrew:
        Repaint();
        break;
    case TSvpProfile::TMove::Hover:
        PaintBox1->setCursor(Profile.PointAt(x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    case TSvpProfile::TMove::DragHeld:
    case TSvpProfile::TMove::LassoHeld:
        break;
    }
    // The readout follows every move, even outside the plot, where the values extrapolate the
    // ranges.
    Label1->setText("SV: " + FixedQText(Profile.XToSv(x), 1) +
                    " m/s  Depth: " + FixedQText(Profile.YToDepth(y), 1) + " m  (Drag point to edit SV)");
}

void TSvpGraphWindow::GraphMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    // The flags are read before MouseUp, which clears them.
    const bool dragging = Profile.Dragging;
    const bool lassoing = Profile.Lassoing;
    const int selected = Profile.MouseUp();
    // MouseUp refits the ranges after a drag, so the repaint below shows the new scale.
    if (dragging) {
        PaintBox1->setCursor(Qt::ArrowCursor);
    } else if (lassoing && selected >= 0) {
        bDeleteSelected->setText(QStringLiteral("Delete Selected (%1)").arg(selected));
        bDeleteSelected->setEnabled(selected > 0);
    }
    if (dragging || lassoing) Repaint();
}

void TSvpGraphWindow::GraphDblClick() {
    // Fits the ranges back to all points, undoing any wheel zoom.
    Profile.FitRanges();
    Repaint();
}

// The wheel over the plot, or over any control of the window that leaves it unused.
void TSvpGraphWindow::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Converted to paint box pixels so the zoom centres on the velocity and depth under the
    // pointer, wherever the event arrived.
    FormMouseWheel(PaintBox1->mapFrom(this, event->position().toPoint()), event->angleDelta());
}

// One zoom step per notch (120 units gathered from the pieces a fine wheel or a touchpad sends);
// horizontal scrolling does not zoom.
void TSvpGraphWindow::FormMouseWheel(QPoint at, QPoint angleDelta) {
    if (angleDelta.y() == 0) return;
    // Partial deltas are held in wheel_ until they add up to whole steps; e.g. four 30-unit pieces
    // give one step.
    const int steps = wheel_.Add(angleDelta.y());
    if (steps == 0) return;
    SyncPlotSize();
    Profile.Zoom(steps, at.x(), at.y());
    Repaint();
}

// ---- table ----

std::vector<TSvpRow> TSvpGraphWindow::GridCells() const {
    std::vector<TSvpRow> rows(StringGrid1->rowCount());
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* item = StringGrid1->item(r, c))
                rows[r][c] = item->text().toStdString();
    return rows;
}

void TSvpGraphWindow::SetGridCells(const std::vector<TSvpRow>& rows) {
    // Signals are blocked so that rewriting the cells does not fire currentCellChanged and select
    // a point mid-rebuild.
    const QSignalBlocker block(StringGrid1);
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c) {
            const QString text = QString::fromStdString(rows[r][c]);
            if (QTableWidgetItem* item = StringGrid1->item(r, c))
                item->setText(text);
            else
                StringGrid1->setItem(r, c, new QTableWidgetItem(text));
        }
    StringGrid1->viewport()->update();
}

void TSvpGraphWindow::FillGrid() {
    SetGridCells(Profile.GridRows());
}

void TSvpGraphWindow::ApplyGrid() {
    Profile.ApplyGrid(GridCells());
}

void TSvpGraphWindow::ProfileGridClick() {
    // Selects just the point of the current row and deselects all others; no current row leaves
    // the selection as it was.
    if (Profile.SelectOnly(StringGrid1->currentRow())) Repaint();
}

void TSvpGraphWindow::bAddRowClick() {
    // The new row is added to the table text, not to the points; the points are then rebuilt from
    // the whole table, so cell edits typed earlier take effect too.
    std::vector<TSvpRow> rows = GridCells();
    rows.push_back(Profile.NewRow());
    SetGridCells(rows);
    ApplyGrid();
    Repaint();
}

void TSvpGraphWindow::bDeleteRowClick() {
    std::vector<TSvpRow> rows = GridCells();
    // An out-of-range row is ignored, and the only remaining row is never removed.
    DeleteSvpRow(rows, StringGrid1->currentRow());
    SetGridCells(rows);
    ApplyGrid();
    Repaint();
}

void TSvpGraphWindow::bDeleteSelectedClick() {
    // Removes the selected points and rewrites the table from what is left; the button's count
    // returns to zero.
    Profile.DeleteSelected();
    bDeleteSelected->setText(QStringLiteral("Delete Selected (0)"));
    bDeleteSelected->setEnabled(false);
    FillGrid();
    Repaint();
}

void TSvpGraphWindow::bSaveAndCloseClick() {
    // Table edits are applied before closing so that the caller's SaveToStrings sees them;
    // applying marks the profile modified even when nothing changed.
    ApplyGrid();
    accept();
}

void TSvpGraphWindow::bCancelClick() {
    reject();
}

} // namespace varnel
