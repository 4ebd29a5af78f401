/*
 * Shows the grid widget over a measurement table that has no session behind it, and checks cell
 * sizes, the fixed row, selection and scrolling. The tests write rows straight through the table's
 * own calls. A new table has row 0 fixed: the grid hides that row and shows its texts in the
 * horizontal header instead. ResetMeasurementTable ends this and makes row 0 an ordinary row, so
 * tests of ordinary rows reset first and then append.
 */
#include "data/MeasurementTable.h"
#include "ui/StringGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

using namespace tavo;

class StringGridTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        table_ = std::make_unique<MeasurementTable>();
        grid_ = std::make_unique<StringGrid>();
        grid_->setModel(table_.get());
        grid_->setGeometry(8, 32, 193, 457);
        grid_->show();
        // Scroll ranges and cell positions depend on the laid-out viewport, so no test starts
        // before the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    }
    void cleanup() {
        // The grid goes first because it still refers to the table as its model.
        grid_.reset();
        table_.reset();
    }

    void sizesAndReadOnly() {
        for (int col = 0; col < 3; ++col)
            QCOMPARE(grid_->columnWidth(col), 56);
        QCOMPARE(grid_->rowHeight(1), 24);
        QVERIFY(grid_->showGrid());
        QVERIFY(!grid_->verticalHeader()->isVisible());
        QCOMPARE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers);
        table_->ResetMeasurementTable();
        const QModelIndex cell = table_->index(0, 0);
        // A double click and a typed letter are the usual ways to open an editor; the cell must
        // keep its header text through both.
        QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(cell).center());
        QTest::keyClick(grid_->viewport(), Qt::Key_A);
        QCOMPARE(table_->Cell(0, 0), QStringLiteral("t/s"));
    }

    void fixedRowStaysInPlaceUntilTheFirstReset() {
        // Sixty rows of 24 pixels need 1440 pixels, far more than the grid's height of 457, so
        // there is something to scroll.
        table_->SetRowCount(60);
        table_->SetCell(0, 0, QStringLiteral("fixed"));
        QHeaderView* header = grid_->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->height(), 24);
        QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("fixed"));
        QVERIFY(grid_->isRowHidden(0));
        grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
        QVERIFY(header->isVisible());
        // Selecting everything must leave out the fixed row, which is hidden but still row 0 of
        // the model.
        grid_->selectAll();
        const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
        QVERIFY(!selected.isEmpty());
        for (const QModelIndex& index : selected)
            QVERIFY(index.row() > 0);

        table_->ResetMeasurementTable();
        QVERIFY(!header->isVisible());
        QVERIFY(!grid_->isRowHidden(0));
        for (int i = 0; i < 60; ++i)
            table_->AppendMeasurementRow();
        QCOMPARE(grid_->rowViewportPosition(0), 0);
        grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
        // Once it is no longer fixed, row 0 scrolls out of view like its neighbours.
        QVERIFY(grid_->rowViewportPosition(0) < 0);
    }

    void appendKeepsViewAndSelection() {
        table_->ResetMeasurementTable();
        for (int i = 0; i < 5; ++i)
            table_->AppendMeasurementRow();
        grid_->setCurrentIndex(table_->index(3, 1));
        for (int i = 0; i < 60; ++i) {
            const int32_t row = table_->AppendMeasurementRow();
            table_->SetCell(0, row, QString::number(row));
        }
        // Sixty more rows arrive below the selected cell; neither the scroll position nor the
        // current cell may follow them.
        QCOMPARE(grid_->verticalScrollBar()->value(), 0);
        QCOMPARE(grid_->currentIndex(), table_->index(3, 1));
        QCOMPARE(grid_->selectionModel()->selectedIndexes(), QModelIndexList{table_->index(3, 1)});
    }

    void resetSelectsRowZeroAtTheTop() {
        table_->ResetMeasurementTable();
        for (int i = 0; i < 60; ++i)
            table_->AppendMeasurementRow();
        // The view is moved well away from the top first, so that the return to row 0 must come
        // from the reset.
        grid_->setCurrentIndex(table_->index(50, 2));
        grid_->scrollTo(table_->index(50, 2));
        QVERIFY(grid_->verticalScrollBar()->value() > 0);
        table_->ResetMeasurementTable();
        QCOMPARE(grid_->verticalScrollBar()->value(), 0);
        QCOMPARE(grid_->currentIndex().row(), 0);
        const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
    }

private:
    std::unique_ptr<MeasurementTable> table_;
    std::unique_ptr<StringGrid> grid_;
};

QTEST_MAIN(StringGridTest)
#include "test_string_grid.moc"
