#include "ui/controls/StringGrid.h"

#include "data/MeasurementTable.h"

#include <QHeaderView>
#include <algorithm>

namespace tavo {

StringGrid::StringGrid(QWidget* parent) : QTableView(parent) {
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(RowHeight);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setMinimumSectionSize(1);
    columns->setDefaultSectionSize(ColumnWidth);
    columns->setFixedHeight(RowHeight);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->hide();

    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the window's next control instead of walking the cells.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void StringGrid::setModel(QAbstractItemModel* model) {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    QTableView::setModel(model);
    table_ = qobject_cast<MeasurementTable*>(model);
    if (!table_) {
        showFixedRows(0);
        return;
    }
    connect(table_, &MeasurementTable::fixedRowsChanged, this, &StringGrid::showFixedRows);
    connect(table_, &MeasurementTable::measurementTableReset, this,
            &StringGrid::selectTopAfterReset);
    connect(table_, &QAbstractItemModel::rowsInserted, this, &StringGrid::showAppendedRow);
    showFixedRows(table_->FixedRows());
}

void StringGrid::showFixedRows(int fixedRows) {
    // The table has at most one fixed row (the header row before the first reset); the
    // horizontal header stands in for it so that it keeps its place while the rows scroll.
    horizontalHeader()->setVisible(fixedRows > 0);
    if (model() && model()->rowCount() > 0)
        setRowHidden(0, fixedRows > 0);
}

void StringGrid::showAppendedRow(const QModelIndex& parent, int, int last) {
    if (parent.isValid() || last != model()->rowCount() - 1)
        return;
    // The view lays out new rows later; the scroll range must know them now.
    updateGeometries();
    scrollTo(model()->index(last, std::max(currentIndex().column(), 0)));
}

void StringGrid::selectTopAfterReset() {
    const int column = std::max(currentIndex().column(), 0);
    setCurrentIndex(model()->index(0, column));
    scrollToTop();
}

} // namespace tavo
