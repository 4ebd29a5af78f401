// A pendulum filmed the way a phone films it, measured through the real window: the pivot is
// placed on the set-up page with "Drehpunkt" and a press on the video, the bob is clicked once
// and tracked, and the diagram fits a damped oscillation to x(t) and to the angle φ(t) about the
// pivot. Period and damping are held against the equation the film was made from.

#include "support/TavoWindow.h"
#include "support/TrackingPupil.h"

#include "core/DerivedSeries.h"
#include "core/MotionSamples.h"
#include "filmgen/MotionFilms.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/FitText.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/PivotOverlay.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo;
using tavo::filmgen::MotionFilmKind;
using tavo::filmgen::MotionFilmTruth;
using tavo::testing::TavoWindow;
using tavo::testing::TrackingPupil;

namespace {

double relative(double found, double truth) {
    return std::fabs(found - truth) / std::fabs(truth);
}

// T within 0.2 %, δ within 5 % of the film's truth; the diagram's text shows this very fit.
void checkSwing(const char* what, const FittedCurve& fit, const MotionFilmTruth& truth,
                const QString& shown, const QString& name, const QString& unit) {
    QVERIFY2(fit.converged(), what);
    const double delta = fit.values[1], period = fit.values[2];
    qInfo("%s: T = %.5f s ± %.5f s (truth %.5f s, %+.3f %%), δ = %.4f 1/s ± %.4f 1/s "
          "(truth %.4f 1/s, %+.2f %%)",
          what, period, fit.errors[2], truth.period, 100 * (period / truth.period - 1), delta,
          fit.errors[1], truth.damping, 100 * (delta / truth.damping - 1));
    QVERIFY(relative(period, truth.period) < 0.002);
    QVERIFY(relative(delta, truth.damping) < 0.05);
    for (const QString& line : curveTexts(name, unit, fit, QLocale()))
        QVERIFY2(shown.contains(line), qPrintable(shown + QStringLiteral("\nmisses: ") + line));
}

QComboBox* choice(DiagramWindow* diagram, const char* name) {
    return diagram->findChild<QComboBox*>(QLatin1String(name));
}

} // namespace

class TestPendulumWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(dir_.isValid());
        truth_ = filmgen::makeMotionFilm(MotionFilmKind::Pendulum,
                                         dir_.filePath(QStringLiteral("demo.mpeg")));
    }

    // The pivot's button, the press that places it and its mark over the video, which stays
    // on its film place when the window and with it the shown film change size.
    void placingThePivot() {
        TavoWindow window(dir_.path());
        window.clickTab(window->SetTabSheet);
        auto* button = window.control<QPushButton>("DrehpunktButton");
        auto* tick = window.control<QCheckBox>("DrehpunktCheckBox");
        auto* mark = window.control<PivotOverlay>("DrehpunktMarke");
        QVERIFY(button && tick && mark);
        QVERIFY(button->isVisible() && !tick->isChecked() && !mark->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(window.state().ClickMode, uint8_t(cmPivot));
        window.clickAt({320, 24});
        const QPointF pivot = truth_.pivot + QPointF(0.5, 0.5);
        QCOMPARE(window.session().pivot(), std::optional<QPointF>(pivot));
        QCOMPARE(window.state().ClickMode, uint8_t(cmNone));
        QVERIFY(window.session().points().empty());
        QVERIFY(tick->isChecked() && mark->isVisible());
        QCOMPARE(mark->shownAt(), std::optional<QPointF>(pivot));

        // Smaller: the film is shown reduced, the mark moves with its place.
        window.form->resize(560, 400);
        QTRY_VERIFY(window.session().filmScale().x() > 1);
        const QPointF scale = window.session().filmScale();
        QVERIFY(mark->shownAt());
        QVERIFY(std::fabs(mark->shownAt()->x() * scale.x() - pivot.x()) < 1e-9);
        QVERIFY(std::fabs(mark->shownAt()->y() * scale.y() - pivot.y()) < 1e-9);
    }

    // Calibrated (2 mm per film pixel, axes through the bottom left), the pivot placed, the bob
    // clicked on the first picture and tracked to the film's end with a pupil who answers.
    void trackedSwingFittedInTheDiagram() {
        TavoWindow window(dir_.path());
        window.clickTab(window->SetTabSheet);
        testing::Calibration c;
        c.yAxisX = 10;
        c.xAxisY = 340;
        c.minEnd = {20, 330}; // off the axis lines, whose marks take a press
        c.maxEnd = {320, 330};
        c.distance = QString::number(300 * truth_.mmPerPixel);
        c.t0Frame = truth_.zeroFrame;
        window.calibrate(c);
        QTest::mouseClick(window.control<QPushButton>("DrehpunktButton"), Qt::LeftButton);
        window.clickAt({320, 24});
        window->ButtonHide->click(); // the marks would lie over the bob
        window.clickTab(window->AblaufTabSheet);
        QVERIFY(window.state().RecordingActive);
        window.seek(truth_.zeroFrame);
        const auto bobOn = [this](int frame) {
            return truth_.places[size_t(frame)] + QPointF(0.5, 0.5);
        };
        const QPointF bob = bobOn(truth_.zeroFrame);
        window.clickAt(QPoint(int(std::floor(bob.x())), int(std::floor(bob.y()))));
        QCOMPARE(int(window.session().points().size()), 1);

        TrackingPupil pupil(window, bobOn, 1.0);
        auto* tracking = &window.form->document().tracking();
        QSignalSpy finished(tracking, &AutoTracking::finished);
        QTest::mouseClick(window.control<QPushButton>("TrackSpeedButton"), Qt::LeftButton);
        QVERIFY(finished.wait(120000));
        const std::vector<RecordedPoint>& points = window.session().points();
        double squares = 0;
        int tracked = 0;
        for (const RecordedPoint& p : points) {
            if (!p.tracked)
                continue;
            const QPointF off = p.place - bobOn(p.frame);
            squares += off.x() * off.x() + off.y() * off.y();
            ++tracked;
        }
        qInfo("%d of %d pictures recorded, %d tracked (RMS %.3f px), asked %d, corrected %d",
              int(points.size()), int(truth_.places.size()), tracked,
              std::sqrt(squares / std::max(tracked, 1)), pupil.asked, int(pupil.corrected.size()));
        QCOMPARE(points.size(), truth_.places.size() - size_t(truth_.zeroFrame));
        QVERIFY(tracked >= 0.9 * double(points.size()));

        window.control<QPushButton>("DiagrammSpeedButton")->click();
        auto* diagram = window.form->findChild<DiagramWindow*>(QStringLiteral("Diagram"));
        QVERIFY(diagram && diagram->isVisible());
        choice(diagram, "xModel")->setCurrentIndex(int(FitModel::DampedOscillation));
        const std::vector<BodySample> samples = SamplesOfBody(window.session(), 0);
        std::vector<TimedValue> x;
        for (const BodySample& s : samples)
            x.push_back({s.t, s.x});
        checkSwing("x(t)", FitCurve(x, FitModel::DampedOscillation), truth_,
                   diagram->findChild<QLabel*>(QStringLiteral("xEquation"))->text(),
                   QStringLiteral("x"), QStringLiteral("mm"));

        // φ(t) can be chosen once the pivot is placed; it is the angle about the pivot's x and
        // y in mm.
        QComboBox* extra = choice(diagram, "extraChoice");
        QVERIFY(qobject_cast<QStandardItemModel*>(extra->model())->item(4)->isEnabled());
        extra->setCurrentIndex(4);
        choice(diagram, "extraModel")->setCurrentIndex(1 + int(FitModel::DampedOscillation));
        const std::optional<QPointF> pivot = window.session().pivotLengths();
        QVERIFY(pivot);
        const PivotSeries about = DeriveAngles(samples, pivot->x(), pivot->y());
        checkSwing("φ(t)", FitCurve(about.angle, FitModel::DampedOscillation), truth_,
                   diagram->findChild<QLabel*>(QStringLiteral("extraText"))->text(),
                   QStringLiteral("φ"), QStringLiteral("°"));
    }

private:
    QTemporaryDir dir_;
    MotionFilmTruth truth_;
};

QTEST_MAIN(TestPendulumWindow)
#include "test_pendulum_window.moc"
