/*
 * Provides a table view over a TStringGrid model in which row 0 can be frozen as a header. When
 * fixed rows is 1, row 0 is hidden in the table and painted by a TFixedRowStrip in a top viewport
 * margin. The strip is kept aligned on scroll, resize and geometry updates, and repainted when row
 * 0's data changes. A model reset loses column widths and hidden rows, so widths are captured
 * before each reset and restored by AfterReset. A column move precomputes the rotated widths and
 * sets movePending_ so that capture does not overwrite them.
 */
#include "calculator/StringGrid.h"

#include "calculator/ConversionGrids.h"
#include "platform/ColorQt.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace varnel {

// Paints row 0 of the grid above the scrolling rows, aligned with the grid's columns, and turns a
// drag from one of its cells to another into a column move.
class TFixedRowStrip : public QWidget {
  public:
    explicit TFixedRowStrip(TStringGrid* grid) : QWidget(grid), grid_(grid) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        for (int c = 0; c < grid_->ColCount(); ++c) {
            const int x = grid_->columnViewportPosition(c);
            const int w = grid_->columnWidth(c);
            // Skips columns that lie wholly outside the strip. x comes from the table's viewport,
            // so horizontal scrolling shifts the headings along with their columns.
            if (x + w < 0 || x > width()) continue;
            const QRect cell(x, 0, w, height());
            // Three pixels of padding on each side; the elide width is clamped at zero for columns
            // narrower than six pixels.
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(grid_->Cells(c, 0), Qt::ElideRight, std::max(0, w - 6)));
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.setPen(pal.color(QPalette::ButtonText));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Only a left press starts a drag; any other button stores -1, so the release moves
        // nothing.
        dragFrom_ = e->button() == Qt::LeftButton ? ColumnAt(e->position().toPoint().x()) : -1;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int to = ColumnAt(e->position().toPoint().x());
        // A column moves only when the grid allows column moving and the press and release land on
        // different columns.
        if (grid_->ColMoving() && dragFrom_ >= 0 && to >= 0 && to != dragFrom_)
            grid_->MoveColumn(dragFrom_, to);
        dragFrom_ = -1;
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { emit grid_->DblClick(); }

  private:
    // The column under x; beyond the last column the last one.
    int ColumnAt(int x) const {
        const int c = grid_->columnAt(x);
        if (c >= 0 || grid_->ColCount() == 0) return c;
        // With 4 columns, x left of the first column gives 0 and x past the last gives 3. With no
        // columns, -1 is returned.
        return x < 0 ? 0 : grid_->ColCount() - 1;
    }

    TStringGrid* grid_;
    int dragFrom_ = -1;
};

TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : QTableView(parent), model_(colCount, rowCount) {
    setModel(&model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 lets row heights and column widths go down to one pixel without
    // the header raising them.
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    horizontalHeader()->setMinimumSectionSize(1);
    // Read-only until SetEditing(true) is called.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Before each reset the current widths are saved, except when MoveColumn has already stored
    // the rotated widths.
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (movePending_) return;
        widths_.resize(static_cast<size_t>(horizontalHeader()->count()));
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            widths_[static_cast<size_t>(c)] = columnWidth(c);
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, &TStringGrid::AfterReset);
    connect(&model_, &TStringGridModel::ColumnMoved, this, &TStringGrid::ColumnMoved);
    connect(&model_, &TStringGridModel::RowMoved, this, &TStringGrid::RowMoved);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
    // Only changes whose top-left cell is in row 0 repaint the strip, since row 0 is all it shows.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (strip_ && from.row() == 0) strip_->update();
    });
    SetFixedRows(1);
}

TStringGrid::~TStringGrid() = default;

QWidget* TStringGrid::FixedRowStrip() const {
    return strip_;
}

void TStringGrid::SetFixedRows(int rows) {
    // Only 0 or 1 fixed rows exist, so 3 becomes 1 and -1 becomes 0.
    fixedRows_ = std::clamp(rows, 0, 1);
    if (fixedRows_ == 1 && !strip_) {
        strip_ = new TFixedRowStrip(this);
        strip_->show();
    } else if (fixedRows_ == 0 && strip_) {
        delete strip_;
        strip_ = nullptr;
    }
    // Row 0 is hidden in the table while the strip paints it; with no rows there is nothing to
    // hide.
    if (RowCount() > 0) setRowHidden(0, fixedRows_ == 1);
    PlaceStrip();
}

void TStringGrid::SetEditing(bool on) {
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

int TStringGrid::DefaultColWidth() const {
    return defaultColWidth_;
}

void TStringGrid::SetDefaultColWidth(int width) {
    // Negative widths become 0. Every column, including ones resized earlier, takes the new width,
    // and the saved widths follow so the next reset keeps it.
    defaultColWidth_ = std::max(0, width);
    widths_.assign(static_cast<size_t>(ColCount()), defaultColWidth_);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    for (int c = 0; c < ColCount(); ++c)
        setColumnWidth(c, defaultColWidth_);
    if (strip_) strip_->update();
}

int TStringGrid::DefaultRowHeight() const {
    return defaultRowHeight_;
}

void TStringGrid::SetDefaultRowHeight(int height) {
    // At least one pixel. The strip's height is the default row height, so the strip is placed
    // again.
    defaultRowHeight_ = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    PlaceStrip();
}

void TStringGrid::MoveColumn(int from, int to) {
    const int n = ColCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    std::vector<int> widths(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        widths[static_cast<size_t>(c)] = columnWidth(c);
    // Rotates the widths the way the column moves. With widths 10,20,30,40, moving 0 to 2 gives
    // 20,30,10,40, and moving 2 to 0 gives 30,10,20,40.
    auto first = widths.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    widths_ = widths;
    // Set before the model moves, so if that move resets the model, the pre-reset capture keeps
    // these widths instead of the old order. AfterReset clears the flag.
    movePending_ = true;
    model_.MoveColumn(from, to);
}

void TStringGrid::SetColor(TColor color) {
    color_ = color;
    QPalette pal = palette();
    // The colour is kept in color_ and shown as the cells' background.
    pal.setColor(QPalette::Base, ToQColor(ColorToRGB(color)));
    setPalette(pal);
}

void TStringGrid::AfterReset() {
    // A reset forgets the sections' sizes and hidden rows: restore them.
    movePending_ = false;
    if (RowCount() > 0 && fixedRows_ == 1) setRowHidden(0, true);
    for (int c = 0; c < ColCount(); ++c)
        setColumnWidth(c, c < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(c)]
                                                               : defaultColWidth_);
    if (strip_) strip_->update();
}

void TStringGrid::PlaceStrip() {
    // The top viewport margin makes room for the strip, whose height is the default row height;
    // without a strip the margin is removed.
    const int top = strip_ ? defaultRowHeight_ : 0;
    setViewportMargins(0, top, 0, 0);
    if (!strip_) return;
    const QRect vp = viewport()->geometry();
    // Placed directly above the viewport, inside the margin, at vp.top() - top.
    strip_->setGeometry(vp.left(), vp.top() - top, vp.width(), top);
    strip_->update();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceStrip();
}

void TStringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling changes where the headings sit; vertical scrolling leaves the
    // fixed row in place.
    if (strip_ && dx != 0) strip_->update();
}

void TStringGrid::updateGeometries() {
    // QTableView may move the viewport while recomputing its geometry, so the strip follows it
    // here, without the repaint that PlaceStrip does.
    QTableView::updateGeometries();
    if (strip_) {
        const int top = defaultRowHeight_;
        const QRect vp = viewport()->geometry();
        strip_->setGeometry(vp.left(), vp.top() - top, vp.width(), top);
    }
}

// A null grid is ignored; otherwise clearing goes to the model's overload.
void ClearGrid(TStringGrid* grid) {
    if (grid) varnel::ClearGrid(grid->Model());
}

} // namespace varnel
