/*
 * Presents the session's points to Qt views, with rows_ and columns_ holding the size the views
 * have been told. With one body, the point signals insert and remove rows directly, and cells read
 * the session's points. With several, those row changes are left to relayout(), which builds a new
 * TableLayout and moves the views over to it. Every change of size happens between the matching
 * begin and end calls, and the first recording ends the start state through setUp().
 */
#include "data/MeasurementTable.h"

#include "core/MeasurementSession.h"
#include "core/NumberText.h"
#include "data/MeasurementTexts.h"
#include "data/TableLayout.h"

#include <cstdlib>

namespace tavo {

// The session is kept by reference and read whenever a cell is asked for, so it must outlive the
// table.
MeasurementTable::MeasurementTable(const MeasurementSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
    connect(&session, &MeasurementSession::pointsReset, this, &MeasurementTable::showReset);
    connect(&session, &MeasurementSession::pointAppended, this, &MeasurementTable::showAppended);
    connect(&session, &MeasurementSession::pointRemoved, this, &MeasurementTable::showRemoved);
    connect(&session, &MeasurementSession::pointsChanged, this, &MeasurementTable::relayout);
    connect(&session, &MeasurementSession::bodiesChanged, this, &MeasurementTable::relayout);
}

// Defined here because the header only declares TableLayout, and the unique_ptr needs the full
// type to delete it.
MeasurementTable::~MeasurementTable() = default;

bool MeasurementTable::severalBodies() const {
    return session_.bodies().size() > 1;
}

// With several bodies this reads layout_, so relayout() and setUp() assign the layout before they
// call it.
int32_t MeasurementTable::dataRows() const {
    return severalBodies() ? layout_->rowCount() : int32_t(session_.points().size());
}

// One body: the rows follow the points one by one. Several: a point fills a cell of its
// picture's row or brings a row of its own, wherever its picture stands.
void MeasurementTable::relayout() {
    // One shared column and two for each body: two bodies give 1 + 2 * 2 = 5 columns.
    const int columns =
        severalBodies() ? 1 + 2 * int(session_.bodies().size()) : MeasurementColumnCount;
    // With one body and the same columns, showAppended() and showRemoved() already keep the rows.
    // Going back from several bodies to one changes 5 columns to 3 and so passes on to the reset.
    if (!severalBodies() && columns == columns_)
        return;
    auto next = std::make_unique<TableLayout>(session_);
    // followRows() takes `next` only when it returns true; after false it is still whole and goes
    // into the reset below.
    if (setUp_ && severalBodies() && columns == columns_ && layout_ && followRows(next))
        return;
    beginResetModel();
    columns_ = columns;
    layout_ = std::move(next);
    // Before the first recording the columns may change, but the five start rows stay.
    if (setUp_)
        rows_ = 1 + dataRows();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

bool MeasurementTable::followRows(std::unique_ptr<TableLayout>& next) {
    const int before = layout_->rowCount();
    const int after = next->rowCount();
    if (std::abs(after - before) > 1)
        return false;
    // Both refer to the layouts themselves. Assigning layout_ below destroys the old one, so
    // neither may be used after that.
    const TableLayout& more = after > before ? *next : *layout_;
    const TableLayout& fewer = after > before ? *layout_ : *next;
    // The first row whose picture differs is the one that came or went; the rest must match.
    int differing = 0;
    while (differing < fewer.rowCount() && fewer.frameOf(differing) == more.frameOf(differing))
        ++differing;
    // With pictures 10, 20, 30 before and 10, 15, 20, 30 after, differing is 1, and rows 1 and 2
    // of the shorter layout must equal rows 2 and 3 of the longer. With equal counts, every
    // picture must have matched.
    if (after != before) {
        for (int row = differing; row < fewer.rowCount(); ++row)
            if (fewer.frameOf(row) != more.frameOf(row + 1))
                return false;
    } else if (differing != after) {
        return false;
    }
    // Row 0 is the header, so layout row 1 is table row 2.
    const int row = 1 + differing;
    if (after > before) {
        beginInsertRows(QModelIndex(), row, row);
        layout_ = std::move(next);
        rows_ = 1 + after;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), row, row);
        layout_ = std::move(next);
        rows_ = 1 + after;
        endRemoveRows();
    } else {
        layout_ = std::move(next);
    }
    // A later point of a body on a picture stands for its first: any cell may have changed.
    if (rows_ > 1)
        emit dataChanged(index(1, 0), index(rows_ - 1, columns_ - 1), {Qt::DisplayRole});
    return true;
}

// Runs once, since setUp_ never goes back to false. It counts the points the session already
// holds: seven points of one body give eight rows.
void MeasurementTable::setUp() {
    if (setUp_)
        return;
    beginResetModel();
    setUp_ = true;
    layout_ = std::make_unique<TableLayout>(session_);
    rows_ = 1 + dataRows();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    // Sent after the reset has ended, so a receiver already finds FixedRows() at 0 and the new
    // rows in place.
    emit fixedRowsChanged(0);
}

void MeasurementTable::showReset() {
    if (setUp_ && severalBodies()) {
        emit measurementTableReset();
        return;
    }
    if (!setUp_) {
        setUp();
    } else {
        // The header row stays and only the rows below it go. The check avoids announcing the
        // empty range 1 to 0, which Qt does not allow.
        if (rows_ > 1) {
            beginRemoveRows(QModelIndex(), 1, rows_ - 1);
            rows_ = 1;
            endRemoveRows();
        }
        // A measurement restored comes as one reset with all its points.
        if (const int points = dataRows(); points > 0) {
            beginInsertRows(QModelIndex(), 1, points);
            rows_ = 1 + points;
            endInsertRows();
        }
    }
    emit dataChanged(index(0, 0), index(0, columns_ - 1), {Qt::DisplayRole});
    emit measurementTableReset();
}

void MeasurementTable::showAppended(int index) {
    // setUp() takes its rows from the session's points, so no insertion follows it.
    if (!setUp_) {
        setUp();
        return;
    }
    if (severalBodies())
        return;
    // The new point is taken to be the last: index 4 becomes row 5, and rows_ becomes 6.
    const int row = 1 + index;
    beginInsertRows(QModelIndex(), row, row);
    rows_ = row + 1;
    endInsertRows();
}

void MeasurementTable::showRemoved(int index) {
    if (!setUp_ || severalBodies())
        return;
    // This row and all below it go: with rows_ at 8, index 4 removes rows 5 to 7 and leaves rows_
    // at 5. An index past the known rows changes nothing.
    const int row = 1 + index;
    if (row >= rows_)
        return;
    beginRemoveRows(QModelIndex(), row, rows_ - 1);
    rows_ = row;
    endRemoveRows();
}

// The bounds are checked against rows_, not the session, so with one body rows_ must not exceed
// the number of points plus one.
QString MeasurementTable::Cell(int col, int row) const {
    if (!setUp_ || col < 0 || col >= columns_ || row < 0 || row >= rows_)
        return QString();
    if (severalBodies())
        return row == 0 ? layout_->header(col) : layout_->text(row - 1, col);
    if (row == 0)
        return MeasurementHeader(col);
    const RecordedPoint& point = session_.points()[size_t(row - 1)];
    return MeasurementText(point, col, point.decimalSeparator);
}

// A table has no child rows, so a valid parent gives 0.
int MeasurementTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MeasurementTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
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

// The fixed start row can be neither selected nor enabled. After setUp() the header row 0 is
// selectable like any other.
Qt::ItemFlags MeasurementTable::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < FixedRows())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tavo
