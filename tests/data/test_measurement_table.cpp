// The table of a measurement session: the texts a view shows of its recording.

#include "core/MeasurementSession.h"
#include "core/MeasurementSnapshot.h"
#include "core/NumberText.h"
#include "data/MeasurementTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace tavo;

namespace {

// Builds a point with only the fields these tests read. The separator travels with the point and
// defaults to a comma, which is why tests that name none expect texts such as "6,50".
RecordedPoint point(long double t, long double x, long double y, QChar separator = ',') {
    RecordedPoint p;
    p.t = t;
    p.x = x;
    p.y = y;
    p.decimalSeparator = separator;
    return p;
}

// Cell takes the column first and the row second, the reverse of the model's index(row, column). A
// row past the end gives three empty texts, which the tests use to show that a row is gone.
QStringList rowTexts(const MeasurementTable& table, int row) {
    return {table.Cell(0, row), table.Cell(1, row), table.Cell(2, row)};
}

const QStringList kHeader = {"t/s", "x/mm", "y/mm"};

} // namespace

// Each test runs on its own session and table, with Qt's model tester attached, so a signal that
// does not match the model's state fails a test even where the test makes no such check itself.
class MeasurementTableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MeasurementSession> session_;
    std::unique_ptr<MeasurementTable> table_;
    std::unique_ptr<QAbstractItemModelTester> tester_;

private slots:
    void init() {
        session_ = std::make_unique<MeasurementSession>();
        table_ = std::make_unique<MeasurementTable>(*session_);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            table_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        // Released in reverse order of construction: the tester was given a pointer to the table,
        // and the table was built on a reference to the session.
        tester_.reset();
        table_.reset();
        session_.reset();
    }

    void startsWithFiveEmptyRowsOneFixed() {
        MeasurementTable& table = *table_;
        QCOMPARE(table.RowCount(), 5);
        QCOMPARE(table.FixedRows(), 1);
        QCOMPARE(table.columnCount(), 3);
        QCOMPARE(table.rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(rowTexts(table, row), QStringList({"", "", ""}));
        // Row 0 is the fixed one and cannot be selected. Row 1 can be, yet it is no more editable
        // than the rest of the view.
        QCOMPARE(table.flags(table.index(0, 0)) & Qt::ItemIsSelectable, Qt::NoItemFlags);
        QVERIFY(table.flags(table.index(1, 0)) & Qt::ItemIsSelectable);
        QVERIFY(!(table.flags(table.index(1, 0)) & Qt::ItemIsEditable));
        QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QString());
    }

    // Recording turns the five empty rows into a single row of header texts and ends the fixed
    // row, so that row becomes selectable and the horizontal header loses its data.
    void firstRecordingLeavesTheHeaderRowForGood() {
        MeasurementTable& table = *table_;
        QSignalSpy fixed(&table, &MeasurementTable::fixedRowsChanged);
        QSignalSpy reset(&table, &MeasurementTable::measurementTableReset);
        session_->startRecording();
        QCOMPARE(table.RowCount(), 1);
        QCOMPARE(table.FixedRows(), 0);
        QCOMPARE(fixed.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rowTexts(table, 0), kHeader);
        QVERIFY(table.flags(table.index(0, 0)) & Qt::ItemIsSelectable);
        QCOMPARE(table.data(table.index(0, 1)).toString(), QStringLiteral("x/mm"));
        QVERIFY(!table.headerData(1, Qt::Horizontal).isValid());

        // A second reset of a header-only table only shows the header texts again.
        QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        session_->startRecording();
        QCOMPARE(table.RowCount(), 1);
        QCOMPARE(table.FixedRows(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(changed.count(), 1);
        // The spies still hold the first start's signals: the fixed row ended once and stays
        // ended, while the reset signal has now come twice.
        QCOMPARE(fixed.count(), 1);
        QCOMPARE(reset.count(), 2);
    }

    // Each point is a row of its three measurement texts, written with the separator it was
    // recorded with, so a change of the regional settings mixes separators in one table.
    void pointsAreRowsOfTexts() {
        MeasurementTable& table = *table_;
        session_->startRecording();
        // Created after the recording starts, so it counts the insertions made by the points
        // alone.
        QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
        session_->appendPoint(point(0.04L, 6.5L, 4.5L));
        session_->appendPoint(point(0.08L, -5.0L, -0.004L, '.'));
        session_->appendPoint(point(1.23456789e8L, 1.0L / 0.0L, 0.125L));
        QCOMPARE(table.RowCount(), 4);
        QCOMPARE(inserted.count(), 3);
        // The arguments of rowsInserted are parent, first row and last row. Row 0 holds the
        // header, so the first point goes into row 1 and the third into row 3.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(2).at(2).toInt(), 3);
        QCOMPARE(rowTexts(table, 0), kHeader);
        QCOMPARE(rowTexts(table, 1), QStringList({"0,04", "6,50", "4,50"}));
        // Rounding -0.004 to two decimals leaves zero, and the minus sign must go with it.
        QCOMPARE(rowTexts(table, 2), QStringList({"0.08", "-5.00", "0.00"}));
        // A large value changes to exponent form with eight significant digits, infinity becomes
        // "INF", and the exact half 0.125 is rounded up to 0,13.
        QCOMPARE(rowTexts(table, 3), QStringList({"1,2345679E08", "INF", "0,13"}));
        // Column 3, row 4 and row -1 lie outside the three columns and four rows; Cell answers
        // each with an empty text.
        QCOMPARE(table.Cell(3, 1), QString());
        QCOMPARE(table.Cell(0, 4), QString());
        QCOMPARE(table.Cell(0, -1), QString());
    }

    // Taking back the last point removes its row; a new recording leaves nothing of the old.
    void rowsFollowRemovalAndReset() {
        MeasurementTable& table = *table_;
        session_->startRecording();
        for (int i = 1; i <= 10; ++i)
            session_->appendPoint(point(i, 1, 1));
        // The header and ten points make eleven rows, so point i stands in row i.
        QCOMPARE(table.RowCount(), 11);
        QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
        session_->removeLastPoint();
        QCOMPARE(table.RowCount(), 10);
        QCOMPARE(removed.count(), 1);
        // The second argument of rowsRemoved is the first row removed: row 10, which held the
        // tenth point.
        QCOMPARE(removed.at(0).at(1).toInt(), 10);
        QCOMPARE(rowTexts(table, 9), QStringList({"9,00", "1,00", "1,00"}));

        session_->startRecording();
        QCOMPARE(table.RowCount(), 1);
        session_->appendPoint(point(0.5L, 2, 3));
        QCOMPARE(table.RowCount(), 2);
        QCOMPARE(rowTexts(table, 1), QStringList({"0,50", "2,00", "3,00"}));
        // Row 2 belonged to the earlier recording and must read as empty now that only one point
        // follows the header.
        QCOMPARE(rowTexts(table, 2), QStringList({"", "", ""}));
    }

    // A measurement taken back from its file replaces the rows shown, whether the table had
    // rows before or was never set up.
    void restoredMeasurementShowsEveryRow() {
        // A separate session makes the snapshot, which leaves the table under test untouched with
        // its five starting rows until the first restore.
        MeasurementSession recorded;
        recorded.startRecording();
        for (int i = 1; i <= 3; ++i)
            recorded.appendPoint(point(i, 10 * i, -i));
        MeasurementSnapshot snapshot;
        recorded.fillSnapshot(snapshot);

        session_->restore(snapshot);
        QCOMPARE(table_->RowCount(), 4);
        QCOMPARE(rowTexts(*table_, 3), QStringList({"3,00", "30,00", "-3,00"}));

        session_->startRecording();
        for (int i = 1; i <= 5; ++i)
            session_->appendPoint(point(i, 1, 1));
        // Here the table shrinks from six rows to four, so row 4, which held the fourth point, has
        // to be empty afterwards.
        session_->restore(snapshot);
        QCOMPARE(table_->RowCount(), 4);
        QCOMPARE(rowTexts(*table_, 0), kHeader);
        QCOMPARE(rowTexts(*table_, 1), QStringList({"1,00", "10,00", "-1,00"}));
        QCOMPARE(rowTexts(*table_, 4), QStringList({"", "", ""}));
    }
};

// The model needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MeasurementTableTest)
#include "test_measurement_table.moc"
