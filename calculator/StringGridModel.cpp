/*
 * Keeps the grid's texts as one list per column, each list always rowCount_ long, and tells
 * attached views what changed. Resizes, clears and moves are announced as a whole-model reset, and
 * a single cell write as dataChanged for that cell. While an update bracket is open, each of these
 * only sets resetPending_. The EndUpdate that closes the outermost bracket then sends one reset.
 * Resizes begin their reset before touching the storage, so an attached view drops its old indexes
 * before the size changes.
 */
#include "calculator/StringGridModel.h"

#include <algorithm>

namespace varnel {

TStringGridModel::TStringGridModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent) {
    // Negative counts become 0; every column then gets rowCount_ empty texts, the equal length
    // that Cells and data rely on when they index a column by row.
    rowCount_ = std::max(0, rowCount);
    columns_.resize(static_cast<size_t>(std::max(0, colCount)));
    for (auto& column : columns_)
        column.resize(rowCount_);
}

// Called after the data has already changed: outside a bracket it sends an empty begin/end reset
// pair, inside one it only marks the reset for EndUpdate.
void TStringGridModel::Announce() {
    if (updateDepth_ > 0) {
        resetPending_ = true;
        return;
    }
    beginResetModel();
    endResetModel();
}

void TStringGridModel::SetColCount(int count) {
    count = std::max(0, count);
    if (count == ColCount()) return;
    // With no bracket open, beginResetModel runs before the resize so views let go of the old
    // shape first; inside a bracket the change is only marked, which is why data() checks the size
    // again.
    const bool direct = updateDepth_ == 0;
    if (direct) beginResetModel();
    columns_.resize(static_cast<size_t>(count));
    // Columns added by the resize start as empty lists, so every column is brought to rowCount_:
    // for example, going from 3 to 5 columns with 4 rows adds two columns of 4 empty texts.
    for (auto& column : columns_)
        column.resize(rowCount_);
    if (direct)
        endResetModel();
    else
        resetPending_ = true;
}

void TStringGridModel::SetRowCount(int count) {
    count = std::max(0, count);
    if (count == rowCount_) return;
    const bool direct = updateDepth_ == 0;
    if (direct) beginResetModel();
    // Shrinking drops the tail rows of every column, and growing appends empty texts; row 0 is
    // never treated apart.
    rowCount_ = count;
    for (auto& column : columns_)
        column.resize(rowCount_);
    if (direct)
        endResetModel();
    else
        resetPending_ = true;
}

QString TStringGridModel::Cells(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return QString();
    return columns_[static_cast<size_t>(col)][row];
}

void TStringGridModel::SetCells(int col, int row, const QString& text) {
    // Out-of-range writes are dropped before anything is stored or announced.
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return;
    columns_[static_cast<size_t>(col)][row] = text;
    // Inside a bracket, a cell write marks one pending reset instead of a dataChanged per cell, so
    // any number of writes costs one repaint.
    if (updateDepth_ > 0) {
        resetPending_ = true;
        return;
    }
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void TStringGridModel::Clear() {
    for (auto& column : columns_) {
        column.clear();
        // clear() followed by resize keeps the grid's size and gives every cell an empty text.
        column.resize(rowCount_);
    }
    Announce();
}

void TStringGridModel::MoveColumn(int from, int to) {
    const int n = ColCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    auto first = columns_.begin();
    // Rotating the range between the two indexes shifts the columns between by one: in
    // [a,b,c,d,e], from 1 to 3 gives [a,c,d,b,e], and from 3 to 1 gives [a,d,b,c,e].
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    // Outside a bracket, the reset goes out before ColumnMoved, so a listener on ColumnMoved reads
    // the moved data.
    Announce();
    emit ColumnMoved(from, to);
}

void TStringGridModel::MoveRow(int from, int to) {
    if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_ || from == to) return;
    for (auto& column : columns_)
        column.move(from, to);
    Announce();
    emit RowMoved(from, to);
}

void TStringGridModel::BeginUpdate() {
    ++updateDepth_;
}

void TStringGridModel::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth never goes below 0.
    if (updateDepth_ == 0) return;
    // Only the closing outermost EndUpdate sends the reset, and only when some write inside the
    // bracket marked one.
    if (--updateDepth_ == 0 && resetPending_) {
        resetPending_ = false;
        beginResetModel();
        endResetModel();
    }
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : rowCount_;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColCount();
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
    // A view may ask for a cell of the old size while an update bracket is open.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    if (index.column() >= ColCount() || index.row() >= rowCount_) return QVariant();
    return columns_[static_cast<size_t>(index.column())][index.row()];
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Editor writes go through SetCells, so they keep its bounds check and bracket rule; the
    // result is true for any valid index with EditRole.
    SetCells(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every valid cell reports itself editable, row 0 included.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace varnel
