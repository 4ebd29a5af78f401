// Several bodies through the real window: the grid grows by a row per picture as with one
// body, shows the newest row and keeps a selection; removing a body asks with "Nein" for Enter.

#include "support/TavoWindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QScrollBar>

using namespace tavo;
using namespace tavo::testing;

class TestBodiesWindow : public QObject {
    Q_OBJECT

    static void chooseItem(QComboBox* bodies, const QString& text) {
        const int item = bodies->findText(text);
        QVERIFY2(item >= 0, qPrintable(text));
        // QComboBox emits activated for a user's choice and not when code sets the index, so the
        // signal is sent by hand.
        emit bodies->activated(item);
    }

private slots:
    void gridFollowsTwoBodies() {
        TavoWindow window(60);
        window.calibrate();
        window.clickTab(window->AblaufTabSheet);
        auto* bodies = window.control<QComboBox>("KoerperComboBox");
        chooseItem(bodies, QStringLiteral("Neuer Körper"));
        QCOMPARE(window.session().bodies().size(), size_t(2));
        window.control<QCheckBox>("AlleKoerperCheckBox")->setChecked(true);
        // setCurrentIndex emits no activated, hence the signal after it; the first body is the
        // selected one when the clicks begin.
        bodies->setCurrentIndex(0);
        emit bodies->activated(0);
        window.seek(10);
        StringGrid* grid = window->DatenStringGrid;
        // Two clicks, one for each body, fill one row, so 40 pictures from frame 10 on stay within
        // the 60 given to the window.
        for (int picture = 0; picture < 40; ++picture) {
            window.clickAt({130 + picture, 280});
            window.clickAt({300, 200 + picture});
            // Row 0 is the heading, so row 2 belongs to the second picture. It is selected while
            // the table still grows, and 37 more rows must not drop the selection.
            if (picture == 2)
                grid->selectionModel()->select(window->Table->index(2, 1),
                                               QItemSelectionModel::Select);
        }
        // The heading and 40 pictures; a row for each click would give 81.
        QCOMPARE(window->Table->RowCount(), 41);
        QVERIFY(grid->selectionModel()->isSelected(window->Table->index(2, 1)));
        // Lets pending layout and scrolling happen before the row's place is read.
        QCoreApplication::processEvents();
        const QRect newest = grid->visualRect(window->Table->index(40, 0));
        QVERIFY2(grid->viewport()->rect().contains(newest.center()),
                 "the newest row is out of view");
    }

    // Enter keeps the body; "Ja" removes it and says that it cannot be brought back.
    void removingABodyPrefersNo() {
        TavoWindow window;
        window.calibrate();
        window.clickTab(window->AblaufTabSheet);
        auto* bodies = window.control<QComboBox>("KoerperComboBox");
        chooseItem(bodies, QStringLiteral("Neuer Körper"));
        window.clickAt({150, 250});
        // The answer has to be queued before the choice, because the question comes up while the
        // choice is handled.
        window.dialogs.expectQuestion(DialogAnswer::No);
        chooseItem(bodies, QStringLiteral("Körper entfernen"));
        QCOMPARE(window.dialogs.last().preferred, DialogAnswer::No);
        QVERIFY(window.dialogs.last().text.contains(QStringLiteral("nicht rückgängig")));
        QCOMPARE(window.session().bodies().size(), size_t(2));
        window.dialogs.expectQuestion(DialogAnswer::Yes);
        chooseItem(bodies, QStringLiteral("Körper entfernen"));
        QCOMPARE(window.session().bodies().size(), size_t(1));
        // The one recorded press belonged to the removed body, so the body that is left has no
        // points.
        QVERIFY(window.session().points().empty());
        QVERIFY(window.dialogs.allConsumed());
    }
};

QTEST_MAIN(TestBodiesWindow)
#include "test_bodies_window.moc"
