#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tavo {

// The table of a recording: three columns of texts (t/s, x/mm, y/mm), row 0 the header once the
// table has been reset. It is the only store of recorded values. The leading FixedRows() rows
// form a fixed header (1 until the first reset, 0 afterwards for good); a view shows them as its
// horizontal header, which is why headerData() gives their texts.
class MeasurementTable : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 3;

    explicit MeasurementTable(QObject* parent = nullptr);

    int32_t RowCount() const { return rowCount_; }
    // Never below 1; when the new count is not above FixedRows(), FixedRows() drops to count - 1
    // first. Rows beyond the new count are discarded with their texts.
    void SetRowCount(int32_t count);
    int32_t FixedRows() const { return fixedRows_; }

    // The stored text, empty for a cell never written or outside the table.
    QString Cell(int col, int row) const;
    // Writes inside the table only; other indexes are ignored.
    void SetCell(int col, int row, const QString& text);

    // One row left, holding the header texts; the view puts its selection into row 0.
    void ResetMeasurementTable();
    // Adds a row of three empty cells and gives its index (the old RowCount()).
    int32_t AppendMeasurementRow();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void fixedRowsChanged(int fixedRows);
    // Emitted at the end of ResetMeasurementTable().
    void measurementTableReset();

private:
    int32_t rowCount_ = 5;
    int32_t fixedRows_ = 1;
    // Texts of the rows up to the last one written; rows behind it are empty.
    std::vector<std::array<QString, ColumnCount>> cells_;
};

} // namespace tavo
