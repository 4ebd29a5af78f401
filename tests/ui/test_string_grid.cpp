/*
 * Checks a StringGrid as the view of a MeasurementTable that is built on a MeasurementSession. The
 * tests mostly act on the session, starting recordings and appending points, and then read the
 * grid's rows, scroll position and selection, so a change has to travel through the table to be
 * seen. Each test gets a fresh set of the three objects and a grid that is already exposed,
 * because scroll positions and mouse events depend on a laid-out viewport.
 */
#include "core/MeasurementSession.h"
#include "data/MeasurementTable.h"
#include "ui/controls/StringGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

using namespace tavo;

namespace {

// The time restarts at 0 with each call, so points appended one at a time all carry t = 0; the
// tests rely on the number of rows, not on their values.
void appendPoints(MeasurementSession& session, int count) {
    for (int i = 0; i < count; ++i) {
        RecordedPoint point;
        point.t = i;
        session.appendPoint(point);
    }
}

} // namespace

class StringGridTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        session_ = std::make_unique<MeasurementSession>();
        table_ = std::make_unique<MeasurementTable>(*session_);
        grid_ = std::make_unique<StringGrid>();
        grid_->setModel(table_.get());
        grid_->setGeometry(8, 32, 193, 457);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    }
    void cleanup() {
        // The grid points to the table and the table was built on the session, so they are
        // destroyed in the reverse order of their creation.
        grid_.reset();
        table_.reset();
        session_.reset();
    }

    void sizesAndReadOnly() {
        for (int col = 0; col < 3; ++col)
            QCOMPARE(grid_->columnWidth(col), 56);
        QCOMPARE(grid_->rowHeight(1), 24);
        QVERIFY(grid_->showGrid());
        QVERIFY(!grid_->verticalHeader()->isVisible());
        QCOMPARE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers);
        session_->startRecording();
        const QModelIndex cell = table_->index(0, 0);
        // A double click and a typed letter are usual ways to open a cell editor; the heading in
        // row 0 must come through both unchanged.
        QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(cell).center());
        QTest::keyClick(grid_->viewport(), Qt::Key_A);
        QCOMPARE(table_->Cell(0, 0), QStringLiteral("t/s"));
    }

    void fixedRowUntilTheFirstRecording() {
        QHeaderView* header = grid_->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->height(), 24);
        QVERIFY(grid_->isRowHidden(0));
        grid_->selectAll();
        const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
        // Four rows of three columns give 12 cells; the hidden row 0 must not be among them.
        QCOMPARE(selected.size(), 4 * 3);
        for (const QModelIndex& index : selected)
            QVERIFY(index.row() > 0);

        session_->startRecording();
        QVERIFY(!header->isVisible());
        QVERIFY(!grid_->isRowHidden(0));
        // At 24 pixels a row, 60 points need 1440 pixels, far more than the grid's height of 457,
        // so the view has to scroll.
        appendPoints(*session_, 60);
        // The header row scrolls away with the data.
        QVERIFY(grid_->rowViewportPosition(0) < 0);
        grid_->scrollToTop();
        QCOMPARE(grid_->rowViewportPosition(0), 0);
    }

    // Each appended row is scrolled into view; the selection stays where it was.
    void appendShowsTheNewRowAndKeepsTheSelection() {
        session_->startRecording();
        appendPoints(*session_, 5);
        grid_->setCurrentIndex(table_->index(3, 1));
        // Five points fill rows 1 to 5 below the heading, so the next lands in row 6 and the
        // sixtieth in row 65.
        for (int row = 6; row <= 65; ++row) {
            appendPoints(*session_, 1);
            QVERIFY(grid_->viewport()->rect().contains(grid_->visualRect(table_->index(row, 1))));
        }
        QVERIFY(grid_->verticalScrollBar()->value() > 0);
        QCOMPARE(grid_->currentIndex(), table_->index(3, 1));
        QCOMPARE(grid_->selectionModel()->selectedIndexes(), QModelIndexList{table_->index(3, 1)});
    }

    void resetSelectsRowZeroAtTheTop() {
        session_->startRecording();
        appendPoints(*session_, 60);
        grid_->setCurrentIndex(table_->index(50, 2));
        grid_->scrollTo(table_->index(50, 2));
        QVERIFY(grid_->verticalScrollBar()->value() > 0);
        // The second start comes while row 50 is current and scrolled into view, so both the
        // scroll position and the selection have something to lose.
        session_->startRecording();
        QCOMPARE(grid_->verticalScrollBar()->value(), 0);
        QCOMPARE(grid_->currentIndex().row(), 0);
        const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
    }

private:
    std::unique_ptr<MeasurementSession> session_;
    std::unique_ptr<MeasurementTable> table_;
    std::unique_ptr<StringGrid> grid_;
};

QTEST_MAIN(StringGridTest)
#include "test_string_grid.moc"
