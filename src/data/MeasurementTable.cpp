#include "data/MeasurementTable.h"

#include "core/MeasurementSession.h"
#include "core/NumberText.h"
#include "data/MeasurementTexts.h"

namespace tavo {

MeasurementTable::MeasurementTable(const MeasurementSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
    connect(&session, &MeasurementSession::pointsReset, this, &MeasurementTable::showReset);
    connect(&session, &MeasurementSession::pointAppended, this, &MeasurementTable::showAppended);
    connect(&session, &MeasurementSession::pointRemoved, this, &MeasurementTable::showRemoved);
}

void MeasurementTable::setUp() {
    if (setUp_)
        return;
    beginResetModel();
    setUp_ = true;
    rows_ = 1 + int32_t(session_.points().size());
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, MeasurementColumnCount - 1);
    emit fixedRowsChanged(0);
}

void MeasurementTable::showReset() {
    if (!setUp_) {
        setUp();
    } else if (rows_ > 1) {
        beginRemoveRows(QModelIndex(), 1, rows_ - 1);
        rows_ = 1;
        endRemoveRows();
    }
    emit dataChanged(index(0, 0), index(0, MeasurementColumnCount - 1), {Qt::DisplayRole});
    emit measurementTableReset();
}

void MeasurementTable::showAppended(int index) {
    if (!setUp_) {
        setUp();
        return;
    }
    const int row = 1 + index;
    beginInsertRows(QModelIndex(), row, row);
    rows_ = row + 1;
    endInsertRows();
}

void MeasurementTable::showRemoved(int index) {
    if (!setUp_)
        return;
    const int row = 1 + index;
    if (row >= rows_)
        return;
    beginRemoveRows(QModelIndex(), row, rows_ - 1);
    rows_ = row;
    endRemoveRows();
}

QString MeasurementTable::Cell(int col, int row) const {
    if (!setUp_ || col < 0 || col >= MeasurementColumnCount || row < 0 || row >= rows_)
        return QString();
    if (row == 0)
        return MeasurementHeader(col);
    const RecordedPoint& point = session_.points()[size_t(row - 1)];
    return MeasurementText(point, col, point.decimalSeparator);
}

int MeasurementTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MeasurementTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MeasurementColumnCount;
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

QVariant MeasurementTable::headerData(int, Qt::Orientation orientation, int role) const {
    // The start rows are empty, their fixed row too.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && !setUp_)
        return QString();
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignTop);
    return QVariant();
}

Qt::ItemFlags MeasurementTable::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < FixedRows())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tavo
