// A tracking run over a player lent through its hooks, on a generated phone throw: where the
// player cannot show the next picture, or gives no pixels of it, the run stops with its own
// reason naming that picture, not the film's end; at the real end it says the end. The document
// starts and stops runs from the selected body's last point and records through its rules.

#include "core/Errors.h"
#include "core/MeasurementSnapshot.h"
#include "data/RecoveryStore.h"
#include "film/FilmSource.h"
#include "filmgen/ThrowFilms.h"
#include "support/ScriptedDialogs.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using tavo::AutoTracking;
using tavo::track::StopReason;

Q_DECLARE_METATYPE(StopReason)

class TestAutoTracking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stopsWhereNoPictureComes_data();
    void stopsWhereNoPictureComes();
    void unreadablePictureBeforeTheClick();
    void documentStartsAndStopsRuns();

private:
    QTemporaryDir dir_;
    QString film_;
    tavo::filmgen::ThrowFilmTruth truth_;
};

void TestAutoTracking::initTestCase() {
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    film_ = dir_.filePath(QStringLiteral("wurf.mp4"));
    truth_ = tavo::filmgen::makeThrowFilm(tavo::filmgen::ThrowFilmKind::Blur120, 640, film_);
}

void TestAutoTracking::stopsWhereNoPictureComes_data() {
    QTest::addColumn<int>("failing"); // pictures after t = 0 up to the failing one; 0: none
    QTest::addColumn<bool>("stays");  // the player stays on the last picture (else no pixels)
    QTest::addColumn<StopReason>("reason");
    QTest::addColumn<bool>("raises"); // the player raises its error instead
    QTest::newRow("the player cannot show it") << 5 << true << StopReason::NoPicture << false;
    QTest::newRow("no pixels of the picture shown") << 5 << false << StopReason::NoPicture << false;
    QTest::newRow("the film's end") << 0 << true << StopReason::EndOfFilm << false;
    QTest::newRow("showing it raises") << 5 << true << StopReason::NoPicture << true;
    QTest::newRow("reading its pixels raises") << 5 << false << StopReason::NoPicture << true;
}

void TestAutoTracking::stopsWhereNoPictureComes() {
    QFETCH(int, failing);
    QFETCH(bool, stays);
    QFETCH(StopReason, reason);
    QFETCH(bool, raises);
    const std::unique_ptr<tavo::FilmSource> source = tavo::FilmSource::open(film_);
    const int length = source->frameCount();
    const int bad = failing ? truth_.launchFrame + failing : length;
    int position = 0;
    std::vector<int> recorded;
    AutoTracking::Hooks hooks;
    hooks.position = [&] { return position; };
    hooks.length = [&] { return length; };
    hooks.show = [&](int frame) {
        if (raises && stays && frame == bad)
            throw tavo::EMCIDeviceError(QStringLiteral("Das Bild lässt sich nicht lesen"));
        if (frame < length && !(stays && frame == bad))
            position = frame;
    };
    hooks.filmPicture = [&] {
        if (raises && position == bad)
            throw tavo::EMCIDeviceError(QStringLiteral("Das Bild lässt sich nicht lesen"));
        return position == bad ? QImage() : source->frame(position);
    };
    hooks.record = [&](QPointF, double, bool) {
        recorded.push_back(position);
        hooks.show(position + 1);
        return true;
    };
    hooks.onVideo = [](const QWidget*) { return false; };
    // What the run opened goes with its end, once.
    int released = 0;
    hooks.release = [&] { ++released; };
    AutoTracking tracking(hooks);
    QSignalSpy finished(&tracking, &AutoTracking::finished);
    const QPointF ball = truth_.places[size_t(truth_.launchFrame)];
    const QPointF click(std::round(ball.x()) + 0.5, std::round(ball.y()) + 0.5);
    QCOMPARE(tracking.start(truth_.launchFrame, click), StopReason::None);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().at(0).value<StopReason>(), reason);
    QCOMPARE(finished.first().at(1).toInt(), bad);
    QCOMPARE(int(recorded.size()), bad - truth_.launchFrame - 1);
    QCOMPARE(released, 1);
    QVERIFY(AutoTracking::shortMessage(reason, bad).contains(QString::number(bad)) ||
            reason == StopReason::EndOfFilm);
}

// A picture before the clicked one that cannot be read leaves the run to start from the click.
void TestAutoTracking::unreadablePictureBeforeTheClick() {
    const std::unique_ptr<tavo::FilmSource> source = tavo::FilmSource::open(film_);
    const int length = source->frameCount();
    const int bad = truth_.launchFrame - 1;
    int position = 0;
    AutoTracking::Hooks hooks;
    hooks.position = [&] { return position; };
    hooks.length = [&] { return length; };
    hooks.show = [&](int frame) { position = frame; };
    hooks.filmPicture = [&] {
        if (position == bad)
            throw tavo::EMCIDeviceError(QStringLiteral("Das Bild lässt sich nicht lesen"));
        return source->frame(position);
    };
    int recorded = 0;
    hooks.record = [&](QPointF, double, bool) {
        ++recorded;
        hooks.show(position + 1);
        return true;
    };
    hooks.onVideo = [](const QWidget*) { return false; };
    AutoTracking tracking(hooks);
    const QPointF ball = truth_.places[size_t(truth_.launchFrame)];
    QCOMPARE(tracking.start(truth_.launchFrame, ball), StopReason::None);
    QVERIFY(tracking.running());
    QTRY_VERIFY(recorded >= 3);
    tracking.stop(StopReason::ByUser);
}

// The document's runs without a window: the film is the generated throw, shown by a fake.
void TestAutoTracking::documentStartsAndStopsRuns() {
    const std::unique_ptr<tavo::FilmSource> source = tavo::FilmSource::open(film_);
    const int length = source->frameCount();
    int position = 0;
    tavo::MeasurementDocument::Window window;
    window.filmOpen = [] { return true; };
    window.filmPath = [this] { return film_; };
    window.position = [&] { return position; };
    window.shownPosition = window.position;
    // The player stays on its last picture when asked for one beyond.
    window.seek = [&](int32_t frame) { position = std::clamp(frame, 0, length - 1); };
    window.showNow = window.seek;
    window.step = [&] { position = std::min(position + 1, length - 1); };
    window.page = [] { return int(tavo::MeasurementDocument::RecordingPage); };
    window.showPage = [](int) {};
    window.length = [&] { return length; };
    window.filmSize = [&] { return source->displaySize(); };
    window.displaySize = window.filmSize;
    window.filmPixels = [&] { return source->frame(position); };
    tavo::testing::ScriptedDialogs dialogs;
    tavo::MeasurementDocument document(
        dialogs, std::make_unique<tavo::RecoveryStore>(dir_.filePath(QStringLiteral("state"))));
    document.setWindow(window);
    QSignalSpy status(&document, &tavo::MeasurementDocument::trackingStatus);
    tavo::MeasurementSession& session = document.session();

    // A recording set up at 120 pictures a second, 1 mm a film pixel.
    tavo::MeasurementSnapshot setUp;
    setUp.fps = 120;
    setUp.rate = tavo::Fraction{120, 1};
    setUp.mmPerUnit = 1;
    setUp.recordingActive = true;
    setUp.clickMode = tavo::cmRecord;
    session.restore(setUp);

    // Nothing to start from before the body was clicked.
    QVERIFY(!document.startOrStopTracking());
    QVERIFY(!document.tracking().running());
    QCOMPARE(status.count(), 0);

    // From the click at the launch, the run records each picture after it until the film ends.
    const QPointF ball = truth_.places[size_t(truth_.launchFrame)];
    position = truth_.launchFrame;
    tavo::RecordedPoint click;
    click.frame = truth_.launchFrame;
    click.place = QPointF(std::round(ball.x()) + 0.5, std::round(ball.y()) + 0.5);
    session.appendPoint(click);
    QVERIFY(document.startOrStopTracking());
    QVERIFY(document.tracking().running());
    QCOMPARE(status.first().at(0).value<StopReason>(), StopReason::None);
    QTRY_VERIFY_WITH_TIMEOUT(!document.tracking().running(), 60000);
    QCOMPARE(status.last().at(0).value<StopReason>(), StopReason::EndOfFilm);
    QCOMPARE(status.last().at(1).toInt(), length);
    const std::vector<tavo::RecordedPoint>& points = session.points();
    QCOMPARE(int(points.size()), length - truth_.launchFrame);
    for (size_t i = 1; i < points.size(); ++i) {
        QCOMPARE(points[i].frame, points[i - 1].frame + 1);
        const QPointF truth = truth_.places[size_t(points[i].frame)];
        QVERIFY2(std::hypot(points[i].place.x() - truth.x(), points[i].place.y() - truth.y()) < 3,
                 qPrintable(QString::number(points[i].frame)));
    }

    // A second press stops a run that goes on.
    while (session.points().size() > 3)
        session.removeLastPoint();
    position = session.points().back().frame;
    QVERIFY(document.startOrStopTracking());
    QVERIFY(document.tracking().running());
    QVERIFY(document.startOrStopTracking());
    QVERIFY(!document.tracking().running());
    QCOMPARE(status.last().at(0).value<StopReason>(), StopReason::ByUser);
}

QTEST_MAIN(TestAutoTracking)
#include "test_auto_tracking.moc"
