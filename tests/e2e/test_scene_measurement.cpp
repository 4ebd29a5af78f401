// Measuring the scene a phone films, through the real window: a throw whose clock jitters and
// skips pictures, clicked on the ball's true centre, gives the film's g; the same throw filmed
// with the camera turned gives it too once the axes are turned along the floor.

#include "core/FrameRateText.h"
#include "core/NumberText.h"
#include "core/PolynomialFit.h"
#include "filmgen/ClockThrow.h"
#include "support/TavoWindow.h"

#include <cmath>

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

namespace {

QPoint pixelOf(QPointF place) {
    return QPoint(int(std::floor(place.x())), int(std::floor(place.y())));
}

// The acceleration in m/s² of the parabola through x (column 1) or y (column 2) over t.
double acceleration(const std::vector<RecordedPoint>& points, int column,
                    const std::vector<double>& times = {}) {
    std::vector<TimedValue> values;
    for (size_t i = 0; i < points.size(); ++i) {
        const double t = times.empty() ? double(points[i].t) : times[i];
        values.push_back({t, double(column == 1 ? points[i].x : points[i].y)});
    }
    const auto fit = FitParabola(values);
    return fit ? 2 * fit->coefficients[2] / 1000 : std::nan("");
}

} // namespace

class TestSceneMeasurement : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Opens the throw, calibrates it as a pupil does (axes through the floor mark, turned along
    // the floor when `turnAxes`), records every picture on the ball's true centre.
    std::vector<RecordedPoint> measure(TavoWindow& window, const ClockThrowTruth& truth,
                                       const QString& path, bool turnAxes) {
        window.dialogs.expectFile(path);
        window->LadenSpeedButton->click();
        window.clickTab(window->SetTabSheet);
        window->XButton->click();
        window.clickAt(pixelOf(truth.origin));
        // The Y axis through a point of the world's vertical above the mark.
        const double c = std::cos(truth.degrees * M_PI / 180),
                     s = std::sin(truth.degrees * M_PI / 180);
        window->YButton->click();
        window.clickAt(pixelOf(truth.origin + QPointF(-100 * s, -100 * c)));
        if (turnAxes) {
            window.control<QPushButton>("DrehenButton")->click();
            window.clickAt(pixelOf(truth.floorPoint));
        }
        window->MinButton->click();
        window.clickAt(pixelOf(truth.scaleStart));
        window->MaxButton->click();
        window.clickAt(pixelOf(truth.scaleEnd));
        window->DistanzEdit->setText(QString::number(truth.scaleMm));
        window.seek(0);
        window->T0Button->click();
        window.clickTab(window->AblaufTabSheet);
        for (size_t i = 0; i < truth.ball.size(); ++i) {
            if (window->VideoMediaPlayer->Position() != int(i))
                return {};
            window.clickAt(pixelOf(truth.ball[i]));
        }
        return window.session().points();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void anUnevenClockGivesTheTrueTimes() {
        const QString path = dir_.filePath(QStringLiteral("wurf.mp4"));
        const ClockThrowTruth truth = makeClockThrowFilm(path, 0);
        QCOMPARE(truth.skipped, 3);
        TavoWindow window;
        const std::vector<RecordedPoint> points = measure(window, truth, path, false);
        QCOMPARE(points.size(), truth.ball.size());
        // Page 1 says what the program does with the uneven clock.
        const QLabel* note = window.control<QLabel>("BildfolgeHinweisLabel");
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("3 von %1").arg(points.size() - 1)),
                 qPrintable(note->text()));

        for (size_t i = 0; i < points.size(); ++i) {
            QVERIFY(std::abs(double(points[i].t) - truth.times[i]) < 1e-9);
            // The clock counts whole milliseconds: three decimals write it exactly.
            const QString text = window->Table->Cell(0, int(i) + 1);
            QCOMPARE(
                text,
                QString::number(truth.times[i], 'f', 3).replace('.', points[i].decimalSeparator));
        }
        const double ay = acceleration(points, 2);
        // What the picture numbers over the offered rate would have given.
        std::vector<double> byNumber;
        const tavo::Fraction rate =
            tavo::ParseFrameRateText(window->fpsEdit->text(), tavo::LocaleDecimalSeparator());
        const double offered = rate.num / double(rate.den);
        for (const RecordedPoint& p : points)
            byNumber.push_back(p.frame / offered);
        qInfo("a_y by the film's clock %.4f m/s², by picture number / %.3f: %.4f m/s²", ay, offered,
              acceleration(points, 2, byNumber));
        QVERIFY2(std::abs(ay + truth.g) <= 0.005 * truth.g, qPrintable(QString::number(ay)));
    }

    void turnedAxesMeasureAlongTheFloor() {
        const QString path = dir_.filePath(QStringLiteral("schief.mp4"));
        const ClockThrowTruth truth = makeClockThrowFilm(path, 4);
        {
            TavoWindow upright;
            const std::vector<RecordedPoint> points = measure(upright, truth, path, false);
            QCOMPARE(points.size(), truth.ball.size());
            qInfo("upright axes on the turned film: a_x %.3f m/s², a_y %.4f m/s²",
                  acceleration(points, 1), acceleration(points, 2));
        }
        TavoWindow window;
        const std::vector<RecordedPoint> points = measure(window, truth, path, true);
        QCOMPARE(points.size(), truth.ball.size());
        QVERIFY(std::abs(double(window.session().axisAngleDegrees()) - truth.degrees) < 0.2);
        // Passing through the angle's field leaves the clicked angle as it is.
        const long double clicked = window.session().axisAngleDegrees();
        auto* angle = window.control<QLineEdit>("WinkelEdit");
        angle->setFocus();
        emit angle->editingFinished();
        QCOMPARE(window.session().axisAngleDegrees(), clicked);
        QTest::keyClicks(angle, QStringLiteral("5"));
        emit angle->editingFinished();
        QVERIFY(window.session().axisAngleDegrees() != clicked);
        QVERIFY(window.control<QWidget>("Achsen")->isVisible());
        QVERIFY(!window->XPanel->isVisible());
        const double ax = acceleration(points, 1), ay = acceleration(points, 2);
        qInfo("turned axes: a_x %.4f m/s², a_y %.4f m/s²", ax, ay);
        QVERIFY2(std::abs(ax) <= 0.05, qPrintable(QString::number(ax)));
        QVERIFY2(std::abs(ay + truth.g) <= 0.005 * truth.g, qPrintable(QString::number(ay)));
    }
};

QTEST_MAIN(TestSceneMeasurement)
#include "test_scene_measurement.moc"
