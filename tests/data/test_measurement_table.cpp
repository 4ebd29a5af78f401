#include "data/MeasurementTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace tavo;

namespace {

void appendRow(MeasurementTable& table, const QString& t, const QString& x, const QString& y) {
    const int32_t row = table.AppendMeasurementRow();
    table.SetCell(0, row, t);
    table.SetCell(1, row, x);
    table.SetCell(2, row, y);
}

QStringList rowTexts(const MeasurementTable& table, int row) {
    return {table.Cell(0, row), table.Cell(1, row), table.Cell(2, row)};
}

} // namespace

class MeasurementTableTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithFiveEmptyRowsOneFixed() {
        MeasurementTable table;
        QAbstractItemModelTester tester(&table,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(table.RowCount(), 5);
        QCOMPARE(table.FixedRows(), 1);
        QCOMPARE(table.columnCount(), 3);
        QCOMPARE(table.rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(rowTexts(table, row), QStringList({"", "", ""}));
        QCOMPARE(table.flags(table.index(0, 0)) & Qt::ItemIsSelectable, Qt::NoItemFlags);
        QVERIFY(table.flags(table.index(1, 0)) & Qt::ItemIsSelectable);
        QVERIFY(!(table.flags(table.index(1, 0)) & Qt::ItemIsEditable));
    }

    void resetLeavesTheHeaderRowForGood() {
        MeasurementTable table;
        QAbstractItemModelTester tester(&table,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy fixed(&table, &MeasurementTable::fixedRowsChanged);
        QSignalSpy reset(&table, &MeasurementTable::measurementTableReset);
        table.ResetMeasurementTable();
        QCOMPARE(table.RowCount(), 1);
        QCOMPARE(table.FixedRows(), 0);
        QCOMPARE(fixed.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rowTexts(table, 0), QStringList({"t/s", "x/mm", "y/mm"}));
        QVERIFY(table.flags(table.index(0, 0)) & Qt::ItemIsSelectable);
        QCOMPARE(table.data(table.index(0, 1)).toString(), QStringLiteral("x/mm"));

        // A second reset of a header-only table only writes the header texts again.
        QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        table.ResetMeasurementTable();
        QCOMPARE(table.RowCount(), 1);
        QCOMPARE(table.FixedRows(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(fixed.count(), 1);
        QCOMPARE(rowTexts(table, 0), QStringList({"t/s", "x/mm", "y/mm"}));
    }

    void newRecordingLeavesNothingOfTheOldOne() {
        MeasurementTable table;
        QAbstractItemModelTester tester(&table,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.ResetMeasurementTable();
        for (int i = 1; i <= 10; ++i)
            appendRow(table, QString::number(i), "old", "old");
        QCOMPARE(table.RowCount(), 11);
        table.ResetMeasurementTable();
        QCOMPARE(table.RowCount(), 1);
        QCOMPARE(table.AppendMeasurementRow(), 1);
        // The appended row starts empty even though row 1 held texts before the reset.
        QCOMPARE(rowTexts(table, 1), QStringList({"", "", ""}));
        table.SetCell(0, 1, "a");
        table.SetCell(1, 1, "b");
        table.SetCell(2, 1, "c");
        appendRow(table, "d", "e", "f");
        appendRow(table, "g", "h", "i");
        QCOMPARE(table.RowCount(), 4);
        QCOMPARE(rowTexts(table, 1), QStringList({"a", "b", "c"}));
        QCOMPARE(rowTexts(table, 3), QStringList({"g", "h", "i"}));
        for (int row = 4; row <= 10; ++row)
            QCOMPARE(rowTexts(table, row), QStringList({"", "", ""}));
        table.SetRowCount(11);
        QCOMPARE(rowTexts(table, 10), QStringList({"", "", ""}));
    }

    void appendedRowStaysPartlyEmpty() {
        MeasurementTable table;
        table.ResetMeasurementTable();
        QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
        const int32_t row = table.AppendMeasurementRow();
        QCOMPARE(row, 1);
        table.SetCell(0, row, "0,04");
        QCOMPARE(rowTexts(table, 1), QStringList({"0,04", "", ""}));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
    }

    void rowCountRules_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("fixedRows");
        QTest::newRow("more rows") << 9 << 9 << 1;
        QTest::newRow("fewer rows above fixed") << 2 << 2 << 1;
        QTest::newRow("one row lowers fixed") << 1 << 1 << 0;
        QTest::newRow("zero gives one") << 0 << 1 << 0;
        QTest::newRow("negative gives one") << -7 << 1 << 0;
    }
    void rowCountRules() {
        QFETCH(int, requested);
        QFETCH(int, rowCount);
        QFETCH(int, fixedRows);
        MeasurementTable table;
        QAbstractItemModelTester tester(&table,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.SetRowCount(requested);
        QCOMPARE(table.RowCount(), rowCount);
        QCOMPARE(table.FixedRows(), fixedRows);
        // Once lowered, FixedRows does not come back when rows are added.
        table.SetRowCount(20);
        QCOMPARE(table.FixedRows(), fixedRows);
    }

    void writesOutsideTheTableAreIgnored() {
        MeasurementTable table;
        table.ResetMeasurementTable();
        table.SetCell(0, 1, "below");
        table.SetCell(3, 0, "right");
        table.SetCell(-1, 0, "left");
        table.AppendMeasurementRow();
        QCOMPARE(rowTexts(table, 0), QStringList({"t/s", "x/mm", "y/mm"}));
        QCOMPARE(rowTexts(table, 1), QStringList({"", "", ""}));
        QCOMPARE(table.Cell(3, 0), QString());
        QCOMPARE(table.Cell(0, -1), QString());
    }

    void fixedRowIsTheHorizontalHeader() {
        MeasurementTable table;
        QSignalSpy header(&table, &QAbstractItemModel::headerDataChanged);
        table.SetCell(1, 0, "fixed");
        QCOMPARE(header.count(), 1);
        QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("fixed"));
        table.ResetMeasurementTable();
        QVERIFY(!table.headerData(1, Qt::Horizontal).isValid());
    }
};

QTEST_GUILESS_MAIN(MeasurementTableTest)
#include "test_measurement_table.moc"
