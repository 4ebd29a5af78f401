#pragma once

#include <QTableView>

namespace tavo {

class MeasurementTable;

// Shows a MeasurementTable as a grid of text cells: 56 px columns, 24 px rows, grid lines,
// read-only, a block of cells can be selected; Tab leaves it. A row appended at the end is
// scrolled into view.
// While the table has a fixed row, that row is shown as the grid's header (button face, stays in
// place, not selectable); otherwise there is no header and the header texts scroll with the data in
// row 0.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 56;
    static constexpr int RowHeight = 24;

    explicit StringGrid(QWidget* parent = nullptr);

    // Any model can be shown; a MeasurementTable also gets its fixed row and the reset behaviour.
    void setModel(QAbstractItemModel* model) override;
    MeasurementTable* table() const { return table_; }

private:
    void showFixedRows(int fixedRows);
    void selectTopAfterReset();
    void showAppendedRow(const QModelIndex& parent, int first, int last);

    MeasurementTable* table_ = nullptr;
};

} // namespace tavo
