#include "data/MeasurementTable.h"

#include <algorithm>
#include <limits>

namespace tavo {

MeasurementTable::MeasurementTable(QObject* parent) : QAbstractTableModel(parent) {}

void MeasurementTable::SetRowCount(int32_t count) {
    count = std::max<int32_t>(count, 1);
    if (count <= fixedRows_) {
        fixedRows_ = count - 1;
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        emit fixedRowsChanged(fixedRows_);
    }
    if (count < rowCount_) {
        beginRemoveRows(QModelIndex(), count, rowCount_ - 1);
        rowCount_ = count;
        if (cells_.size() > size_t(count))
            cells_.resize(size_t(count));
        endRemoveRows();
    } else if (count > rowCount_) {
        beginInsertRows(QModelIndex(), rowCount_, count - 1);
        rowCount_ = count;
        endInsertRows();
    }
}

QString MeasurementTable::Cell(int col, int row) const {
    if (col < 0 || col >= ColumnCount || row < 0 || size_t(row) >= cells_.size())
        return QString();
    return cells_[size_t(row)][size_t(col)];
}

void MeasurementTable::SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= ColumnCount || row < 0 || row >= rowCount_)
        return;
    if (cells_.size() <= size_t(row))
        cells_.resize(size_t(row) + 1);
    cells_[size_t(row)][size_t(col)] = text;
    const QModelIndex changed = index(row, col);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (row < fixedRows_)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

void MeasurementTable::ResetMeasurementTable() {
    SetRowCount(1);
    SetCell(0, 0, QStringLiteral("t/s"));
    SetCell(1, 0, QStringLiteral("x/mm"));
    SetCell(2, 0, QStringLiteral("y/mm"));
    emit measurementTableReset();
}

int32_t MeasurementTable::AppendMeasurementRow() {
    const int32_t n = rowCount_;
    if (n < std::numeric_limits<int32_t>::max())
        SetRowCount(n + 1);
    return n;
}

int MeasurementTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_;
}

int MeasurementTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MeasurementTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return Cell(index.column(), index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignTop);
    return QVariant();
}

QVariant MeasurementTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && fixedRows_ > 0)
        return Cell(section, 0);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignTop);
    return QVariant();
}

Qt::ItemFlags MeasurementTable::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < fixedRows_)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tavo
