// Automatic tracking through the real window on a throw filmed the way a phone films a
// classroom (640 pixels wide, smear, noise, H.264, a printed box the ball crosses): one click at
// t = 0 and a pupil answering the window's questions record the flight with the tracker's
// accuracy, each point announced once, doubtful ones marked and kept in the measurement file.
// A run ends before anything else moves the film.

#include "support/TavoWindow.h"
#include "support/TrackingPupil.h"

#include "core/Errors.h"
#include "data/MeasurementFile.h"
#include "filmgen/ThrowFilms.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"
#include "ui/overlays/CandidateOverlay.h"
#include "ui/overlays/TrailOverlay.h"

#include <QSignalSpy>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using tavo::AutoTracking;
using tavo::DialogAnswer;
using tavo::RecordedPoint;
using tavo::filmgen::ThrowFilmKind;
using tavo::filmgen::ThrowFilmTruth;
using tavo::testing::TavoWindow;
using tavo::testing::TrackingPupil;

namespace {

// What the window showed when it asked.
struct Question {
    int frame = 0;
    QString text, accessibleName;
    QRect line;                       // the question's label, in window pixels
    bool candidateShown = false;      // the ring over the video
    std::optional<QPointF> candidate; // its place, panel pixels
    QPointF asked;                    // the place asked about, film pixels
};

// Waits until the run ends; gives false when it did not within a minute.
bool waitForEnd(AutoTracking* tracking) {
    QSignalSpy finished(tracking, &AutoTracking::finished);
    return tracking->running() ? finished.wait(60000) : true;
}

// Waits until the session holds `wanted` points.
bool waitForPoints(const TavoWindow& window, int wanted) {
    QSignalSpy appended(&window.session(), &tavo::MeasurementSession::pointAppended);
    while (int(window.session().points().size()) < wanted)
        if (!appended.wait(60000))
            return false;
    return true;
}

} // namespace

class TestThrowTrackingWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void followsAPhoneThrowAsAPupilWould_data();
    void followsAPhoneThrowAsAPupilWould();
    void aRunEndsBeforeAnythingElseMovesTheFilm_data();
    void aRunEndsBeforeAnythingElseMovesTheFilm();

private:
    // Calibrates anywhere, enters the recording page and clicks the ball at t = 0.
    static void calibrateAndClick(TavoWindow& window, const ThrowFilmTruth& truth);
    // The ball's place on `frame` as the session keeps places (pixel n covers n .. n + 1).
    static std::function<QPointF(int)> ballOn(const ThrowFilmTruth& truth) {
        return [&truth](int frame) { return truth.places[size_t(frame)] + QPointF(0.5, 0.5); };
    }
    AutoTracking* tracking(TavoWindow& window) const { return &window.form->document().tracking(); }
    QString status(TavoWindow& window) const {
        return window.control<QLabel>("TrackStatusLabel")->text();
    }

    QTemporaryDir dir_;
    QString filmFolder_;
    ThrowFilmTruth truth_;
};

void TestThrowTrackingWindow::initTestCase() {
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    filmFolder_ = dir_.filePath(QStringLiteral("film"));
    QVERIFY(QDir().mkpath(filmFolder_));
    truth_ = tavo::filmgen::makeThrowFilm(ThrowFilmKind::Pattern, 640,
                                          filmFolder_ + QStringLiteral("/demo.mpeg"));
}

void TestThrowTrackingWindow::calibrateAndClick(TavoWindow& window, const ThrowFilmTruth& truth) {
    window.clickTab(window->SetTabSheet);
    tavo::testing::Calibration c;
    c.t0Frame = truth.launchFrame;
    window.calibrate(c);
    window->ButtonHide->click(); // the markers would lie over the ball
    window.clickTab(window->AblaufTabSheet);
    QVERIFY(window.state().RecordingActive);
    window.seek(truth.launchFrame);
    // The panel pixel that shows the ball's centre (film pixel n covers n .. n + 1).
    const QPointF ball = truth.places[size_t(truth.launchFrame)] + QPointF(0.5, 0.5);
    const QPointF scale = window.session().filmScale();
    window.clickAt(
        QPoint(int(std::floor(ball.x() / scale.x())), int(std::floor(ball.y() / scale.y()))));
    QCOMPARE(int(window.session().points().size()), 1);
}

void TestThrowTrackingWindow::followsAPhoneThrowAsAPupilWould_data() {
    QTest::addColumn<ThrowFilmKind>("kind");
    QTest::addColumn<int>("width");
    for (const tavo::filmgen::ThrowFilmInfo& info : tavo::filmgen::throwFilmKinds())
        QTest::newRow(qPrintable(info.name)) << info.kind << 640;
    // Shown reduced to fit the video: tracked on the film's own pictures all the same.
    QTest::newRow("throw-blur-120, 1280 wide") << ThrowFilmKind::Blur120 << 1280;
}

void TestThrowTrackingWindow::followsAPhoneThrowAsAPupilWould() {
    QFETCH(ThrowFilmKind, kind);
    QFETCH(int, width);
    const double scaled = width / 640.0; // lengths are given for a 640 pixel wide film
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const ThrowFilmTruth truth =
        tavo::filmgen::makeThrowFilm(kind, width, folder.filePath(QStringLiteral("demo.mpeg")));
    TavoWindow window(folder.path());
    calibrateAndClick(window, truth);
    QCOMPARE(window.session().filmScale().x() > 1, width > 640);
    TrackingPupil pupil(window, ballOn(truth), scaled);
    // What the window shows while it asks, seen before the pupil answers.
    std::vector<Question> questions;
    connect(tracking(window), &AutoTracking::asked, &pupil, [&](int frame, QPointF place) {
        const auto* line = window.control<QLabel>("TrackFrageLabel");
        const auto* ring = window.control<tavo::CandidateOverlay>("Kandidat");
        questions.push_back({frame, line->isVisible() ? line->text() : QString(),
                             line->accessibleName(), line->geometry(), ring->isVisible(),
                             ring->candidate(), place});
    });
    QSignalSpy changed(&window.session(), &tavo::MeasurementSession::pointsChanged);
    QSignalSpy appended(&window.session(), &tavo::MeasurementSession::pointAppended);

    QTest::mouseClick(window.control<QPushButton>("TrackSpeedButton"), Qt::LeftButton);
    QVERIFY(waitForEnd(tracking(window)));
    QCOMPARE(status(window), QStringLiteral("Halt: Ende des Films."));

    const std::vector<RecordedPoint>& points = window.session().points();
    const int flight = int(truth.places.size()) - 1 - truth.launchFrame;
    qInfo("recorded %d of %d, asked %d (confirmed %d, corrected %d)", int(points.size()) - 1,
          flight, pupil.asked, int(pupil.confirmed.size()), int(pupil.corrected.size()));
    QVERIFY(int(points.size()) - 1 >= 0.95 * flight);
    // Each picture announced once: one row, one rebuild of trail, diagram and fits.
    QCOMPARE(appended.count(), int(points.size()) - 1);
    QCOMPARE(changed.count(), appended.count());

    double squares = 0;
    int tracked = 0;
    const auto& marks = window.control<tavo::TrailOverlay>("Spur")->marks();
    QCOMPARE(marks.size(), points.size());
    for (size_t i = 1; i < points.size(); ++i) {
        const RecordedPoint& p = points[i];
        QCOMPARE(p.frame, points[i - 1].frame + 1);
        const bool corrected = pupil.corrected.count(p.frame) > 0;
        const bool confirmed = pupil.confirmed.count(p.frame) > 0;
        QCOMPARE(p.tracked, !corrected);
        QCOMPARE(p.confirmed, confirmed);
        QCOMPARE(marks[i].hollow, confirmed);
        QCOMPARE(p.confidence.has_value(), !corrected);
        // Recorded as a press on its panel pixel is, with the finer place kept.
        QCOMPARE(p.t,
                 window.session().measurePress(p.frame, window.session().panelPixelOf(p.place)).t);
        if (corrected)
            continue;
        QVERIFY(*p.confidence >=
                (confirmed ? tavo::track::kDoubtConfidence : tavo::track::kSureConfidence));
        const QPointF off = (p.place - ballOn(truth)(p.frame)) / scaled;
        squares += off.x() * off.x() + off.y() * off.y();
        ++tracked;
    }
    QVERIFY(!points[0].tracked && !points[0].confidence && !marks[0].hollow);
    const double rms = std::sqrt(squares / tracked);
    qInfo("RMS error of the %d tracked places in the window: %.3f pixels (of a 640 pixel wide "
          "film)",
          tracked, rms);
    QVERIFY(rms <= 0.5);

    // Every question named its picture under the picture, with the place ringed over the video,
    // and was gone once answered.
    QCOMPARE(int(questions.size()), pupil.asked);
    for (const Question& q : questions) {
        QCOMPARE(q.text, QStringLiteral("Bild %1: Ist das der Körper? Enter = ja, Klick = richtige "
                                        "Stelle, Esc = Halt")
                             .arg(q.frame));
        QCOMPARE(q.accessibleName, q.text);
        QVERIFY(q.line.top() >= window->VideoPanel->Picture().height());
        QVERIFY(window->VideoPanel->geometry().contains(q.line));
        QVERIFY(q.candidateShown);
        const QPointF scale = window.session().filmScale();
        QVERIFY(q.candidate && std::hypot(q.candidate->x() - q.asked.x() / scale.x(),
                                          q.candidate->y() - q.asked.y() / scale.y()) < 1e-9);
    }
    QVERIFY(!window.control<QLabel>("TrackFrageLabel")->isVisible());
    QVERIFY(!window.control<QWidget>("Kandidat")->isVisible());

    // The measurement file keeps each point's confidence and answer.
    const QString path = dir_.filePath(QStringLiteral("wurf.tavo"));
    window.dialogs.expectFile(path);
    window.control<QPushButton>("SpeichernMessungButton")->click();
    QVERIFY(window.dialogs.allConsumed());
    const tavo::MeasurementSnapshot read = tavo::readMeasurementFile(path);
    QCOMPARE(read.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        QCOMPARE(read.points[i].confidence, points[i].confidence);
        QCOMPARE(read.points[i].confirmed, points[i].confirmed);
    }
}

using Action = std::function<void(TavoWindow&)>;
Q_DECLARE_METATYPE(Action)

void TestThrowTrackingWindow::aRunEndsBeforeAnythingElseMovesTheFilm_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("removed"); // points the action itself takes back
    QTest::newRow("a point of the diagram clicked") << Action([](TavoWindow& w) {
        emit w.form->findChild<tavo::DiagramWindow*>()->pointClicked(2);
    }) << 0;
    QTest::newRow("the slider moved")
        << Action([](TavoWindow& w) { w->PosTrackBar->SetPosition(3); }) << 0;
    QTest::newRow("another page chosen, the recording kept") << Action([](TavoWindow& w) {
        w.dialogs.expectQuestion(DialogAnswer::No);
        w.clickTab(w->SetTabSheet);
    }) << 0;
    QTest::newRow("the window closed") << Action([](TavoWindow& w) {
        w.dialogs.expectQuestion(DialogAnswer::Yes); // the unexported rows may go
        w.form->close();
    }) << 0;
    QTest::newRow("an error box") << Action([](TavoWindow& w) {
        w.dialogs.expectError();
        w.form->guarded([] { throw tavo::EConvertError(QStringLiteral("Test")); });
    }) << 0;
    QTest::newRow("an export") << Action([](TavoWindow& w) {
        w.dialogs.expectFile(QString()); // cancelled
        w->SpeichernSpeedButton->click();
    }) << 0;
    QTest::newRow("undo") << Action([](TavoWindow& w) {
        w.control<QPushButton>("LoeschenSpeedButton")->click();
    }) << 1;
}

// Each action is done by the program's own signals and calls where it can be, not by a key or
// a press in the window, which end a run anyway.
void TestThrowTrackingWindow::aRunEndsBeforeAnythingElseMovesTheFilm() {
    QFETCH(Action, action);
    QFETCH(int, removed);
    TavoWindow window(filmFolder_);
    calibrateAndClick(window, truth_);
    window.control<QPushButton>("DiagrammSpeedButton")->click();
    TrackingPupil pupil(window, ballOn(truth_));
    window.control<QPushButton>("TrackSpeedButton")->click();
    QVERIFY(tracking(window)->running());
    QVERIFY(waitForPoints(window, 4));

    QSignalSpy finished(tracking(window), &AutoTracking::finished);
    action(window);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tracking(window)->running());
    QCOMPARE(status(window), QStringLiteral("Verfolgung angehalten."));
    const int count = int(window.session().points().size());
    QCOMPARE(count, 4 - removed);
    const int position = window->VideoMediaPlayer->Position();
    // Nothing more is recorded, and the film stays where the action left it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(int(window.session().points().size()), count);
    QCOMPARE(window->VideoMediaPlayer->Position(), position);
    QVERIFY(window.dialogs.allConsumed());
}

QTEST_MAIN(TestThrowTrackingWindow)
#include "test_throw_tracking_window.moc"
