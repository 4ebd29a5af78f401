// The tracker on throws filmed the way a phone films a classroom (smear, noise, H.264 at a
// phone's quality, clutter, a turned camera), at 640 and 1920 pixels wide, from one click at
// t = 0. A pupil answers each question: yes when the candidate lies within a pixel of the truth,
// else a click on the true place. The figures are taken over the points the tracker placed
// itself, in film pixels scaled to a 640 pixel wide film.
#include "film/FilmSource.h"
#include "filmgen/ThrowFilms.h"
#include "support/TrackingErrors.h"
#include "track/FilmTracker.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo;
using namespace tavo::track;
using namespace tavo::filmgen;

namespace {

struct Figures : tavo::testing::TrackingErrors {
    int flight = 0;   // pictures after t = 0
    int recorded = 0; // of them, before the run stopped
    int asked = 0;
    std::vector<double> confidence; // of the tracked points
    StopReason stop = StopReason::None;
};

// The unit direction of the motion through picture `i`.
QPointF motionAt(const ThrowFilmTruth& truth, size_t i) {
    const QPointF d = truth.places[std::min(i + 1, truth.places.size() - 1)] - truth.places[i - 1];
    return d / std::hypot(d.x(), d.y());
}

// The click is on picture `clicked`; the pictures before it are handed to the tracker too.
Figures trackAsAPupil(const QString& path, const ThrowFilmTruth& truth, int clicked) {
    const std::unique_ptr<FilmSource> film = FilmSource::open(path);
    const double scale = truth.pictureSize.width() / 640.0;
    Figures f;
    f.flight = int(truth.places.size()) - 1 - clicked;
    FilmTracker tracker;
    const QPointF truthAtClick = truth.places[size_t(clicked)];
    const QPointF click(std::round(truthAtClick.x()), std::round(truthAtClick.y()));
    const std::vector<QImage> before{film->frame(clicked - 1), film->frame(clicked - 2)};
    f.stop = tracker.start(film->frame(clicked), clicked, click, before);
    for (int i = clicked + 1; f.stop == StopReason::None && i < film->frameCount(); ++i) {
        const QImage picture = film->frame(i);
        const FoundPoint found = tracker.find(picture, i);
        if (qEnvironmentVariableIsSet("TAVO_TRACK_POINTS"))
            qInfo("picture %d: verdict %d, stop %d, confidence %.3f", i, int(found.verdict),
                  int(found.stop), found.confidence);
        if (found.verdict == Verdict::Lost) {
            f.stop = found.stop;
            break;
        }
        const QPointF truePlace = truth.places[size_t(i)];
        const QPointF off = found.place - truePlace;
        const double error = std::hypot(off.x(), off.y()) / scale;
        const bool corrected = found.verdict == Verdict::Doubtful && error > 1;
        f.asked += found.verdict == Verdict::Doubtful;
        if (qEnvironmentVariableIsSet("TAVO_TRACK_POINTS"))
            qInfo("picture %d: off (%+.2f, %+.2f), confidence %.3f", i, off.x(), off.y(),
                  found.confidence);
        if (!corrected) {
            const QPointF m = motionAt(truth, size_t(i));
            f.errors.push_back(error);
            f.alongs.push_back((off.x() * m.x() + off.y() * m.y()) / scale);
            f.confidence.push_back(found.confidence);
        }
        tracker.accept(picture, i, corrected ? truePlace : found.place);
        ++f.recorded;
    }
    return f;
}

} // namespace

class TestThrowTracking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(dir_.isValid());
    }
    void followsAThrowFromOneClick_data();
    void followsAThrowFromOneClick();

private:
    QTemporaryDir dir_;
};

void TestThrowTracking::followsAThrowFromOneClick_data() {
    QTest::addColumn<ThrowFilmKind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("inFlight"); // the click this many pictures after t = 0
    for (const int width : {640, 1920})
        for (const ThrowFilmInfo& info : throwFilmKinds())
            QTest::addRow("%s, %d wide", qPrintable(info.name), width) << info.kind << width << 0;
    // A click on the ball in flight: its look comes from its own smeared picture.
    QTest::addRow("throw-blur-120, 640 wide, clicked in flight")
        << ThrowFilmKind::Blur120 << 640 << 3;
}

void TestThrowTracking::followsAThrowFromOneClick() {
    QFETCH(ThrowFilmKind, kind);
    QFETCH(int, width);
    QFETCH(int, inFlight);
    const QString path = dir_.filePath(QStringLiteral("throw-%1-%2.mp4").arg(int(kind)).arg(width));
    const ThrowFilmTruth truth = makeThrowFilm(kind, width, path);
    const Figures f = trackAsAPupil(path, truth, truth.launchFrame + inFlight);
    const double lowest =
        f.confidence.empty() ? -1 : *std::min_element(f.confidence.begin(), f.confidence.end());
    qInfo("recorded %d of %d, asked %d, tracked %d: RMS %.3f, within 1 px %.0f %%, worst %.3f, "
          "mean along the motion %+.3f, lowest confidence %.3f",
          f.recorded, f.flight, f.asked, int(f.errors.size()), f.errors.empty() ? -1 : f.rms(),
          f.errors.empty() ? 0 : 100 * f.within(1), f.errors.empty() ? -1 : f.worst(),
          f.errors.empty() ? 0 : f.meanAlong(), lowest);
    QStringList shortOf;
    if (f.recorded < 0.95 * f.flight)
        shortOf << QStringLiteral("recorded (stop %1)").arg(int(f.stop));
    if (f.asked * 10 > f.flight)
        shortOf << QStringLiteral("asked");
    if (f.errors.empty() || f.rms() > 0.5)
        shortOf << QStringLiteral("RMS");
    if (f.errors.empty() || f.within(1) < 0.95)
        shortOf << QStringLiteral("within 1 px");
    if (f.errors.empty() || f.worst() > 2)
        shortOf << QStringLiteral("worst");
    if (f.errors.empty() || std::abs(f.meanAlong()) > 0.2)
        shortOf << QStringLiteral("mean along the motion");
    QVERIFY2(shortOf.isEmpty(), qPrintable(shortOf.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestThrowTracking)
#include "test_throw_tracking.moc"
