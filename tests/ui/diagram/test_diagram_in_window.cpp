// The diagram window as the main window uses it: opened by its button or the key D, fed with
// the recording's points as they are clicked, linked to the film both ways, closed with the
// main window.

#include "support/TavoWindow.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/MotionChart.h"

#include <QLabel>
#include <QScatterSeries>
#include <QScreen>

using tavo::DiagramWindow;
using tavo::DialogAnswer;
using tavo::MotionChart;
using tavo::testing::TavoWindow;

namespace {

constexpr int FilmFrames = 40;

QXYSeries* seriesNamed(MotionChart* chart, const QString& name) {
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->name() == name)
            return static_cast<QXYSeries*>(series);
    return nullptr;
}

struct Diagram {
    DiagramWindow* window = nullptr;
    MotionChart* y = nullptr;
    explicit Diagram(const TavoWindow& f) {
        window = f.form->findChild<DiagramWindow*>();
        if (window)
            y = window->findChild<MotionChart*>(QStringLiteral("yChart"));
    }
    bool shown() const { return window && window->isVisible(); }
    QXYSeries* points() const { return seriesNamed(y, QStringLiteral("y gemessen")); }
    QXYSeries* highlight() const { return seriesNamed(y, QString()); }
};

tavo::PictureButton* diagramButton(const TavoWindow& f) {
    return f.control<tavo::PictureButton>("DiagrammSpeedButton");
}

// Calibrated, on the recording page, with `clicks` points of a throw recorded from frame 0 on.
void recordThrow(TavoWindow& f, int clicks) {
    f.calibrate();
    f.clickTab(f->AblaufTabSheet);
    for (int i = 0; i < clicks; ++i)
        f.clickAt({130 + 12 * i, 280 - 30 * i + 3 * i * i});
}

} // namespace

class DiagramInWindowTest : public QObject {
    Q_OBJECT

private slots:
    void buttonOpensTheDiagramBesideTheWindow() {
        TavoWindow f(FilmFrames);
        tavo::PictureButton* button = diagramButton(f);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), static_cast<QWidget*>(f->AblaufTabSheet));
        QCOMPARE(button->accessibleName(), QStringLiteral("Diagramm anzeigen"));
        QVERIFY(button->toolTip().contains(QStringLiteral("Diagramm anzeigen")));
        QVERIFY(button->toolTip().contains(QStringLiteral("D")));
        QVERIFY(!Diagram(f).window);

        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        QTest::mouseClick(button, Qt::LeftButton);
        const Diagram d(f);
        QVERIFY(d.shown());
        QCOMPARE(d.window->windowTitle(), QStringLiteral("Diagramm"));
        QVERIFY(d.window->isWindow());
        QVERIFY(!d.window->isModal());
        // Right of the main window, or at the screen's right edge where there is no room.
        const QRect room = f.form->screen()->availableGeometry();
        const QRect placed = d.window->frameGeometry();
        QVERIFY(placed.left() > f.form->frameGeometry().right() ||
                placed.left() == std::max(room.left(), room.right() + 1 - d.window->width()));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f.dialogs.allConsumed());
    }

    // D opens the diagram wherever it types nothing: not in an edit, not in the help text.
    void keyD() {
        TavoWindow f(FilmFrames);
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));

        f->fpsEdit->setFocus();
        f->fpsEdit->end(false);
        QTest::keyClick(f->fpsEdit, Qt::Key_D, Qt::NoModifier);
        QCOMPARE(f->fpsEdit->text(), QStringLiteral("25d"));
        f->fpsEdit->setText(QStringLiteral("25"));
        f->SpeedButton2->click(); // the help text in front
        f->HilfeMemo->setFocus();
        QCOMPARE(f.form->focusWidget(), static_cast<QWidget*>(f->HilfeMemo));
        QTest::keyClick(f->HilfeMemo, Qt::Key_D);
        QVERIFY(!Diagram(f).window);
        f->SpeedButton2->click(); // the help text away again

        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f->DatenStringGrid->setFocus();
        QTest::keyClick(f->DatenStringGrid, Qt::Key_D);
        QVERIFY(Diagram(f).shown());
    }

    // Every recording click shows at once, and a new recording starts an empty diagram.
    void followsTheRecording() {
        TavoWindow f(FilmFrames);
        recordThrow(f, 2);
        diagramButton(f)->click();
        const Diagram d(f);
        QCOMPARE(d.points()->count(), 2);
        for (int n = 3; n <= 6; ++n) {
            f.clickAt({130 + 12 * n, 280 - 30 * n + 3 * n * n});
            QCOMPARE(d.points()->count(), int(f.session().points().size()));
        }
        QCOMPARE(d.points()->count(), 6);
        const tavo::RecordedPoint& last = f.session().points().back();
        QCOMPARE(d.points()->at(5), QPointF(double(last.t), double(last.y)));
        QVERIFY(d.window->yFit().has_value());
        QCOMPARE(d.window->yFit()->pointCount, 6);

        // The last click taken back.
        f.control<tavo::PictureButton>("LoeschenSpeedButton")->click();
        QCOMPARE(f.session().points().size(), size_t(5));
        QCOMPARE(d.points()->count(), 5);
        QCOMPARE(d.window->yFit()->pointCount, 5);

        // Leaving the recording page and coming back starts a new recording.
        f.dialogs.expectQuestion(DialogAnswer::Yes);
        f.clickTab(f->SetTabSheet);
        f.clickTab(f->AblaufTabSheet);
        QVERIFY(f.dialogs.allConsumed());
        QCOMPARE(d.points()->count(), 0);
        QVERIFY(!d.window->yFit());
        f.clickAt({200, 200});
        QCOMPARE(d.points()->count(), 1);
    }

    // A click on a point shows that point's picture, as the slider would; the point of the
    // picture on screen is the highlighted one.
    void linkedToTheFilm() {
        TavoWindow f(FilmFrames);
        recordThrow(f, 6);
        QCOMPARE(f->VideoMediaPlayer->Position(), 6);
        diagramButton(f)->click();
        const Diagram d(f);
        QVERIFY(QTest::qWaitForWindowExposed(d.window));
        QCOMPARE(d.highlight()->count(), 0); // frame 6 has no point yet

        const tavo::RecordedPoint& second = f.session().points()[1];
        QTest::mouseClick(d.y->viewport(), Qt::LeftButton, {},
                          d.y->viewportPosition(double(second.t), double(second.y)));
        QCOMPARE(f->VideoMediaPlayer->Position(), second.frame);
        QCOMPARE(f.shownFrame(), second.frame);
        QVERIFY(f->ShowTimer->isActive());
        QCOMPARE(d.highlight()->count(), 1);
        QCOMPARE(d.highlight()->at(0), QPointF(double(second.t), double(second.y)));

        // A step with the player's buttons moves the highlight within a timer tick.
        f->Plus1SpeedButton->click();
        const tavo::RecordedPoint& third = f.session().points()[2];
        QTRY_COMPARE(d.highlight()->count() == 1 ? d.highlight()->at(0) : QPointF(),
                     QPointF(double(third.t), double(third.y)));
        QVERIFY(f.dialogs.allConsumed());
    }

    void closesWithTheMainWindow() {
        TavoWindow f(FilmFrames);
        diagramButton(f)->click();
        QVERIFY(Diagram(f).shown());
        QVERIFY(f.form->close());
        QVERIFY(!Diagram(f).shown());
    }
};

QTEST_MAIN(DiagramInWindowTest)
#include "test_diagram_in_window.moc"
