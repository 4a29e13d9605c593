// The cells of a string grid as the fits and appliers read and write them: Cell(column, row), row 0
// the header, RowCount counting it. The windows' grids implement it; TCellTable is a plain table.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace varnel {

class TGridCells {
  public:
    virtual ~TGridCells() = default;
    virtual int RowCount() const = 0;
    virtual int ColCount() const = 0;
    // The empty text outside the grid.
    virtual QString Cell(int col, int row) const = 0;
    // Ignored outside the columns; rows beyond RowCount are not added.
    virtual void SetCell(int col, int row, const QString& text) = 0;
    // New rows are empty; rows beyond the new count are dropped.
    virtual void SetRowCount(int rows) = 0;
};

// A grid held in memory: rows of ColCount texts.
class TCellTable : public TGridCells {
  public:
    explicit TCellTable(int cols, int rows = 1) : cols_(cols) { SetRowCount(rows); }
    // Rows of texts, the first the header; each row is cut or padded to `cols` cells.
    TCellTable(int cols, const std::vector<QStringList>& rows) : cols_(cols) {
        for (const QStringList& r : rows)
            AddRow(r);
    }

    int RowCount() const override { return static_cast<int>(rows_.size()); }
    int ColCount() const override { return cols_; }
    QString Cell(int col, int row) const override {
        if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return {};
        return rows_[row][col];
    }
    void SetCell(int col, int row, const QString& text) override {
        if (row >= 0 && row < RowCount() && col >= 0 && col < cols_) rows_[row][col] = text;
    }
    void SetRowCount(int rows) override {
        rows_.resize(rows > 0 ? rows : 0);
        for (QStringList& r : rows_)
            while (r.size() < cols_)
                r.append(QString());
    }
    void AddRow(QStringList cells) {
        while (cells.size() < cols_)
            cells.append(QString());
        rows_.push_back(cells.mid(0, cols_));
    }
    const QStringList& Row(int row) const { return rows_.at(row); }

  private:
    int cols_;
    std::vector<QStringList> rows_;
};

} // namespace varnel
