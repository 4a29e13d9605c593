// The class library's string grid as a model and one view: no widget per cell.
//
// Cells, ColCount and RowCount (row 0 counted) live in a TStringGridModel. With one fixed row
// (the default) row 0 is shown frozen above the scrolling rows in a strip the grid paints itself;
// it stays an ordinary row of the model, so it moves with a column drag and is saved with the data.
// A drag in the strip moves a column with its data when column moving is on, and raises
// ColumnMoved. BeginUpdate/EndUpdate bracket many writes into one repaint.
#pragma once

#include "calculator/StringGridModel.h"
#include "platform/Color.h"

#include <QTableView>

namespace varnel {

class TFixedRowStrip;

class TStringGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TStringGrid(QWidget* parent = nullptr, int colCount = 5, int rowCount = 5);
    ~TStringGrid() override;

    TStringGridModel& Model() { return model_; }
    const TStringGridModel& Model() const { return model_; }

    QString Cells(int col, int row) const { return model_.Cells(col, row); }
    void SetCells(int col, int row, const QString& text) { model_.SetCells(col, row, text); }
    int ColCount() const { return model_.ColCount(); }
    void SetColCount(int count) { model_.SetColCount(count); }
    int RowCount() const { return model_.RowCount(); }
    void SetRowCount(int count) { model_.SetRowCount(count); }

    // Fixed rows at the top: 0 or 1 (row 0 frozen).
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    // Column moving by a drag in the fixed row.
    bool ColMoving() const { return colMoving_; }
    void SetColMoving(bool on) { colMoving_ = on; }
    // Cell editing by the user.
    void SetEditing(bool on);

    int DefaultColWidth() const;
    // Sets every column to `width` pixels, as the class library's DefaultColWidth does.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // Moves a column or a row with its data (column widths move with their columns).
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to) { model_.MoveRow(from, to); }

    void BeginUpdate() { model_.BeginUpdate(); }
    void EndUpdate() { model_.EndUpdate(); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // The fixed row's strip (null without a fixed row): where the header is painted and dragged.
    QWidget* FixedRowStrip() const;

  signals:
    void ColumnMoved(int fromIndex, int toIndex);
    void RowMoved(int fromIndex, int toIndex);
    void DblClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

  private:
    friend class TFixedRowStrip;
    void AfterReset();
    void PlaceStrip();

    TStringGridModel model_;
    TFixedRowStrip* strip_ = nullptr;
    int fixedRows_ = 0;
    bool colMoving_ = false;
    TColor color_ = clWindow;
    int helpContext_ = 0;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> widths_;  // column widths kept across the model's resets
    bool movePending_ = false; // widths_ already holds the widths after a column move
};

// varnel::ClearGrid on a grid's cells (the header and eight empty rows); nothing for a grid not yet
// created.
void ClearGrid(TStringGrid* grid);

} // namespace varnel
