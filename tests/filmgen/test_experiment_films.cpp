// The fits on generated films of a pendulum, a spring and a drop with drag: a pupil clicks the
// body's true centre on every picture, the session measures those places, and the fitted
// parameters are held against the equations the films were made from.
#include "core/DerivedSeries.h"
#include "core/MeasurementSession.h"
#include "core/MotionSamples.h"
#include "core/fit/FitModel.h"
#include "film/FilmSource.h"
#include "filmgen/MotionFilms.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo;
using namespace tavo::filmgen;

namespace {

// The film's pictures are there and show the body where the truth says: its red disk covers
// the true centre on a picture in the middle.
void checkFilm(const QString& path, const MotionFilmTruth& truth) {
    const std::unique_ptr<FilmSource> film = FilmSource::open(path);
    QCOMPARE(film->frameCount(), int(truth.places.size()));
    const int middle = int(truth.places.size()) / 2;
    const QImage picture = film->frame(middle);
    const QPointF c = truth.places[size_t(middle)];
    const QColor at = picture.pixelColor(int(std::lround(c.x())), int(std::lround(c.y())));
    QVERIFY2(at.red() > at.green() + 60,
             qPrintable(QStringLiteral("%1 %2 %3").arg(at.red()).arg(at.green()).arg(at.blue())));
}

// A session calibrated on the film (upright axes through the bottom left, a scale of 300 film
// pixels, t = 0 on the truth's picture) with the true centre clicked on every picture.
void clickTrueCentres(MeasurementSession& session, const MotionFilmTruth& truth) {
    const int bottom = truth.pictureSize.height() - 20;
    const std::pair<ClickModeValue, QPoint> presses[] = {
        {cmXAxis, {0, bottom}}, {cmYAxis, {10, 0}}, {cmMin, {10, bottom}}, {cmMax, {310, bottom}}};
    for (const auto& [mode, pixel] : presses) {
        session.armClick(mode);
        session.placeCalibrationPoint(pixel);
    }
    session.setT0Frame(truth.zeroFrame);
    session.setFpsText(QString::number(truth.fps));
    session.setDistanceText(QString::number(300 * truth.mmPerPixel));
    session.ComputeScale();
    session.startRecording();
    for (size_t i = 0; i < truth.places.size(); ++i)
        session.appendPoint(session.measurePlace(int32_t(i), truth.places[i]));
}

std::vector<TimedValue> series(const std::vector<BodySample>& samples, bool y) {
    std::vector<TimedValue> values;
    for (const BodySample& s : samples)
        values.push_back({s.t, y ? s.y : s.x});
    return values;
}

double relative(double found, double truth) {
    return std::fabs(found - truth) / std::fabs(truth);
}

// T within 0.2 %, δ within 5 % of the truth.
void checkOscillation(const char* what, const std::vector<TimedValue>& values,
                      const MotionFilmTruth& truth) {
    const FittedCurve fit = FitCurve(values, FitModel::DampedOscillation);
    QVERIFY2(fit.converged(), what);
    const double delta = fit.values[1], period = fit.values[2];
    qInfo("%s: T = %.5f s ± %.5f s (truth %.5f s, %+.3f %%), δ = %.4f 1/s ± %.4f 1/s "
          "(truth %.4f 1/s, %+.2f %%)",
          what, period, fit.errors[2], truth.period, 100 * (period / truth.period - 1), delta,
          fit.errors[1], truth.damping, 100 * (delta / truth.damping - 1));
    QVERIFY(relative(period, truth.period) < 0.002);
    QVERIFY(relative(delta, truth.damping) < 0.05);
}

} // namespace

class TestExperimentFilms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(dir_.isValid());
    }

    void pendulum() {
        const QString path = dir_.filePath(QStringLiteral("pendulum.mp4"));
        const MotionFilmTruth truth = makeMotionFilm(MotionFilmKind::Pendulum, path);
        checkFilm(path, truth);
        // 600 mm long: 1.554 s for small swings, longer for 20°.
        QVERIFY(truth.period > 1.556 && truth.period < 1.575);
        MeasurementSession session;
        clickTrueCentres(session, truth);
        const std::vector<BodySample> samples = SamplesOfBody(session, 0);
        QCOMPARE(samples.size(), truth.places.size());
        checkOscillation("x(t)", series(samples, false), truth);

        const QPointF pivot = session.lengthsAt(truth.pivot);
        const PivotSeries about = DeriveAngles(samples, pivot.x(), pivot.y());
        QCOMPARE(about.angle.size(), samples.size());
        for (const TimedValue& r : about.radius)
            QVERIFY(std::fabs(r.value - 600.0) < 0.01);
        const auto [low, high] = std::minmax_element(
            about.angle.begin(), about.angle.end(),
            [](const TimedValue& a, const TimedValue& b) { return a.value < b.value; });
        QVERIFY(high->value < 20.0 && high->value > 18.5);
        QVERIFY(low->value > -20.0 && low->value < -18.5);
        checkOscillation("φ(t)", about.angle, truth);
    }

    void spring() {
        const QString path = dir_.filePath(QStringLiteral("spring.mp4"));
        const MotionFilmTruth truth = makeMotionFilm(MotionFilmKind::Spring, path);
        checkFilm(path, truth);
        MeasurementSession session;
        clickTrueCentres(session, truth);
        checkOscillation("y(t)", series(SamplesOfBody(session, 0), true), truth);
    }

    // The speed by central differences, fitted from the first picture after the drop.
    void drag() {
        const QString path = dir_.filePath(QStringLiteral("drag.mp4"));
        const MotionFilmTruth truth = makeMotionFilm(MotionFilmKind::Drag, path);
        checkFilm(path, truth);
        MeasurementSession session;
        clickTrueCentres(session, truth);
        const MotionSeries motion = DeriveMotion(SamplesOfBody(session, 0));
        std::vector<TimedValue> falling;
        for (const TimedValue& v : motion.vy)
            if (v.t > 0)
                falling.push_back(v);
        const FittedCurve fit = FitCurve(falling, FitModel::ExponentialApproach);
        QVERIFY(fit.converged());
        qInfo("v∞ = %.1f mm/s ± %.1f mm/s (truth %.1f), τ = %.4f s ± %.4f s (truth %.4f), "
              "v₀ = %.1f mm/s ± %.1f mm/s",
              fit.values[0], fit.errors[0], -truth.terminalSpeed, fit.values[1], fit.errors[1],
              truth.timeConstant, fit.values[2], fit.errors[2]);
        QVERIFY(relative(fit.values[0], -truth.terminalSpeed) < 0.005);
        QVERIFY(relative(fit.values[1], truth.timeConstant) < 0.01);
        QVERIFY(std::fabs(fit.values[2]) < 0.01 * truth.terminalSpeed);
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestExperimentFilms)
#include "test_experiment_films.moc"
