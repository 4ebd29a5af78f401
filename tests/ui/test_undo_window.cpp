// Undo and redo of recording clicks in the real window: the button "Letzten Punkt löschen" and
// the keys, the rows, the picture shown again, the exports and the close question after an
// undo, and every case where undo must do nothing.

#include "support/TavoWindow.h"

#include <QFile>

using namespace tavo;
using namespace tavo::testing;

namespace {

constexpr int kFrames = 40;

// A window on page 3 with its recording set up and three points recorded on pictures 20, 21
// and 22; the film then shows picture 23. The window is active, so that its keys work.
struct Recording {
    TavoWindow f{kFrames};
    PictureButton* undo = f.control<PictureButton>("LoeschenSpeedButton");

    Recording() {
        f.form->activateWindow();
        if (!QTest::qWaitForWindowActive(f.form.get()))
            QTest::qFail("window not active", __FILE__, __LINE__);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        for (const QPoint& p : {QPoint(300, 200), QPoint(320, 190), QPoint(340, 185)})
            f.clickAt(p);
        f->DatenStringGrid->setFocus();
    }
    void keys(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const {
        QTest::keyClick(f->DatenStringGrid, key, modifiers);
    }
    QStringList rows() const {
        QStringList all;
        for (int r = 1; r < f->Table->RowCount(); ++r)
            all << f.row(r).join(QLatin1Char(' '));
        return all;
    }
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class UndoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theButton() {
        Recording r;
        QVERIFY(r.undo);
        QCOMPARE(r.undo->parentWidget(), static_cast<QWidget*>(r.f->AblaufTabSheet));
        QCOMPARE(r.undo->geometry(), QRect(219, 264, 23, 22));
        QCOMPARE(r.undo->accessibleName(), QStringLiteral("Letzten Punkt löschen"));
        QCOMPARE(r.undo->toolTip(), QStringLiteral("Letzten Punkt löschen"));
        QCOMPARE(r.undo->picture(), Picture::Undo);
        QVERIFY(r.undo->accessibleDescription().contains(QStringLiteral("Strg+Z")));
    }

    // Undo removes the last row and shows its picture again, so the next click records it
    // anew; redo puts it back and moves on as its click did.
    void undoAndRedoThroughButtonAndKeys() {
        Recording r;
        const QStringList all = r.rows();
        QCOMPARE(all.size(), 3);
        QCOMPARE(r.f.shownFrame(), 23);

        r.keys(Qt::Key_Z);
        QCOMPARE(r.rows(), all.mid(0, 2));
        QCOMPARE(r.f.shownFrame(), 22);
        QTest::mouseClick(r.undo, Qt::LeftButton);
        QCOMPARE(r.rows(), all.mid(0, 1));
        QCOMPARE(r.f.shownFrame(), 21);

        r.keys(Qt::Key_Y);
        QCOMPARE(r.rows(), all.mid(0, 2));
        QCOMPARE(r.f.shownFrame(), 22);
        r.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(r.rows(), all);
        QCOMPARE(r.f.shownFrame(), 23);
        r.keys(Qt::Key_Y); // nothing more to redo
        QCOMPARE(r.rows(), all);
        QCOMPARE(r.f.shownFrame(), 23);

        // Undo, then a click elsewhere: the row is recorded anew, and redo has nothing left.
        r.keys(Qt::Key_Z);
        r.f.clickAt({345, 150});
        QCOMPARE(r.f->Table->RowCount(), 4);
        QCOMPARE(r.rows().mid(0, 2), all.mid(0, 2));
        QVERIFY(r.rows().at(2) != all.at(2));
        QCOMPARE(r.rows().at(2).section(' ', 0, 0), all.at(2).section(' ', 0, 0)); // same t
        r.keys(Qt::Key_Y);
        QCOMPARE(r.f->Table->RowCount(), 4);
        QCOMPARE(r.f.shownFrame(), 23);
        QVERIFY(r.f.dialogs.shown().empty());
    }

    // An export after an undo writes the table as it stands; closing after an undo asks, as it
    // does after a click that no export has written.
    void exportAndCloseQuestionAfterUndo() {
        Recording r;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("wurf.csv"));
        r.f.dialogs.expectFile(path);
        r.f->SpeichernGeoSpeedButton->click();
        QCOMPARE(fileBytes(path).count('\n'), 4);
        r.f.form->close(); // everything written: no question
        QVERIFY(!r.f.form->isVisible());
        r.f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.f.form.get()));

        QTest::mouseClick(r.undo, Qt::LeftButton);
        r.f.dialogs.expectQuestion(DialogAnswer::No);
        r.f.form->close();
        QVERIFY(r.f.form->isVisible());
        QVERIFY(r.f.dialogs.last().text.contains(QStringLiteral("Beim Beenden")));

        r.f.dialogs.expectFile(path);
        r.f->SpeichernGeoSpeedButton->click();
        const QByteArray written = fileBytes(path);
        QCOMPARE(written.count('\n'), 3);
        QVERIFY(written.startsWith("t/s,x/mm,y/mm\r\n"));
        QVERIFY(r.f.dialogs.allConsumed());
    }

    // Undo and redo do nothing, and show nothing, in each of these cases.
    void undoDoesNothing_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("a Set button waits") << "set";
        QTest::newRow("the help text is shown") << "help";
        QTest::newRow("no film is open") << "nofilm";
        QTest::newRow("another film was opened") << "film";
        QTest::newRow("the focus is in a text field") << "edit";
        QTest::newRow("the recording was left") << "left";
    }

    void undoDoesNothing() {
        QFETCH(QString, case_);
        Recording r;
        r.keys(Qt::Key_Z); // something to redo, too
        const QStringList rows = r.rows();
        QWidget* keysTo = r.f->DatenStringGrid;
        if (case_ == "set") {
            r.f->XButton->click();
        } else if (case_ == "help") {
            r.f->HilfeSpeedButton->click();
            QVERIFY(r.f.form->helpVisible());
        } else if (case_ == "nofilm") {
            r.f.dialogs.expectFile(smallFilmFolder(kFrames) + QStringLiteral("/fehlt.mpeg"));
            r.f.dialogs.expectError();
            r.f->LadenSpeedButton->click();
            QVERIFY(!r.f->VideoMediaPlayer->IsOpen());
        } else if (case_ == "film") {
            r.f.dialogs.expectFile(smallFilmFolder(kFrames) + QStringLiteral("/demo.mpeg"));
            r.f->LadenSpeedButton->click();
        } else if (case_ == "edit") {
            keysTo = r.f->DistanzEdit;
        } else if (case_ == "left") {
            r.f.dialogs.expectQuestion(DialogAnswer::Yes);
            r.f.clickTab(r.f->SetTabSheet);
        }
        QVERIFY(r.f.dialogs.allConsumed());
        r.f.dialogs.clear();
        keysTo->setFocus();
        const int frame = r.f->VideoMediaPlayer->Position();
        QTest::keyClick(keysTo, Qt::Key_Z, Qt::ControlModifier);
        if (case_ != "edit") // the button works whatever has the focus
            QTest::mouseClick(r.undo, Qt::LeftButton);
        QTest::keyClick(keysTo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(r.rows(), rows);
        QCOMPARE(r.f->VideoMediaPlayer->Position(), frame);
        QVERIFY(r.f.dialogs.shown().empty());
    }

    // With no row to undo, nothing happens.
    void undoWithNoRows() {
        TavoWindow f(kFrames);
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(20);
        QTest::mouseClick(f.control<PictureButton>("LoeschenSpeedButton"), Qt::LeftButton);
        QCOMPARE(f->Table->RowCount(), 1);
        QCOMPARE(f.shownFrame(), 20);
        QVERIFY(f.dialogs.shown().empty());
    }
};

QTEST_MAIN(UndoWindowTest)
#include "test_undo_window.moc"
