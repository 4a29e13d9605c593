// The cells of a string grid: ColCount × RowCount texts, row 0 an ordinary row (the grid shows it
// frozen at the top as its header, and it moves and is saved with the data).
//
// Stored column by column, so a column move shifts one list and a row move touches each column
// once. Between BeginUpdate and EndUpdate the model announces nothing; the closing EndUpdate
// announces one reset, so an attached view repaints once for any number of writes.
// The model is the grid's TGridCells: the fits and appliers read and write it directly.
// Main thread only.
#pragma once

#include "calculator/GridCells.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <vector>

namespace varnel {

class TStringGridModel : public QAbstractTableModel, public TGridCells {
    Q_OBJECT
  public:
    explicit TStringGridModel(int colCount = 5, int rowCount = 5, QObject* parent = nullptr);

    int ColCount() const override { return static_cast<int>(columns_.size()); }
    int RowCount() const override { return rowCount_; }
    // Resizes the grid; new cells are empty, cells outside the new size are dropped. Negative
    // counts are taken as 0.
    void SetColCount(int count);
    void SetRowCount(int count) override;

    // The text of a cell; a cell outside the grid reads as the empty text.
    QString Cells(int col, int row) const;
    // Sets a cell's text; a cell outside the grid is ignored.
    void SetCells(int col, int row, const QString& text);
    // TGridCells.
    QString Cell(int col, int row) const override { return Cells(col, row); }
    void SetCell(int col, int row, const QString& text) override { SetCells(col, row, text); }
    // Empties every cell, keeping the size.
    void Clear();

    // Moves column `from` to index `to` with its data (row 0 included); the columns between shift
    // by one. Raises ColumnMoved. Indices outside the grid or equal indices change nothing.
    void MoveColumn(int from, int to);
    // Moves row `from` to index `to` with its data; raises RowMoved.
    void MoveRow(int from, int to);

    // Update bracket: writes inside it are announced once, by the closing EndUpdate. Brackets nest.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void ColumnMoved(int fromIndex, int toIndex);
    void RowMoved(int fromIndex, int toIndex);

  private:
    void Announce();

    std::vector<QList<QString>> columns_;
    int rowCount_ = 0;
    int updateDepth_ = 0;
    bool resetPending_ = false;
};

} // namespace varnel
