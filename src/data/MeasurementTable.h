#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <memory>

namespace tavo {

class MeasurementSession;
class TableLayout;

// The recording of a measurement session as a table of texts: row 0 the header ("t/s", "x/mm",
// "y/mm"), then one row per recorded point (with several bodies, the rows and columns of
// TableLayout), each value written as its measurement text with the
// decimal separator the point was recorded with. Until the session's first recording starts the
// table shows five empty rows, the first of them a fixed header row; from then on there is no
// fixed row, for good. A view shows a fixed row as its horizontal header, which is why
// headerData() gives its texts.
class MeasurementTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MeasurementTable(const MeasurementSession& session, QObject* parent = nullptr);
    ~MeasurementTable() override;

    int32_t RowCount() const { return rows_; }
    int32_t FixedRows() const { return setUp_ ? 0 : 1; }
    // The text of a cell; empty for a cell outside the table or of the start rows.
    QString Cell(int col, int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void fixedRowsChanged(int fixedRows);
    // The table went back to its header row (a new recording started).
    void measurementTableReset();

private:
    void showReset();
    void showAppended(int index);
    void showRemoved(int index);
    // Leaves the five start rows for the header row and the points.
    void setUp();
    void relayout();
    // Moves to `next` by inserting or removing the one row that differs, or by changing cells
    // only, so that views keep their scrolling and selection; false when more has changed.
    bool followRows(std::unique_ptr<TableLayout>& next);
    bool severalBodies() const;
    int32_t dataRows() const;

    const MeasurementSession& session_;
    bool setUp_ = false;
    // The rows the views know of; follows the session's points through its signals.
    int32_t rows_ = 5;
    int columns_ = 3;
    // The rows and columns with several bodies (rebuilt at every change; the views are told
    // the rows that came or went).
    std::unique_ptr<TableLayout> layout_;
};

} // namespace tavo
