// Automatic tracking through the real window on generated films with known truth: one click on
// the ball at t = 0 and the button "Automatisch verfolgen" record the whole throw, each point
// exactly as a click on its pixel would (the exports are byte for byte those of the clicks),
// with the sub-pixel places kept in the session; Esc, A, a press and the button stop and start
// runs; a hidden or leaving ball stops the run with its message and nothing wrong recorded.

#include "support/TavoWindow.h"
#include "support/TrackingPupil.h"

#include <QSignalSpy>

#include "filmgen/DemoScene.h"
#include "filmgen/TrackingFilms.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/MotionChart.h"
#include "ui/document/AutoTracking.h"
#include "ui/overlays/TrailOverlay.h"

#include <QFile>
#include <QLabel>
#include <QXYSeries>
#include <cmath>

using tavo::DialogAnswer;
using tavo::RecordedPoint;
using tavo::filmgen::DemoFrameTruth;
using tavo::filmgen::DemoTruth;
using tavo::filmgen::TrackingFilmKind;
using tavo::testing::TavoWindow;
using tavo::testing::TrackingPupil;

namespace {

// Waits until the session holds `wanted` points, returning right after the step that recorded
// the last of them, before a running tracking takes the next picture.
bool waitForPoints(const TavoWindow& window, int wanted) {
    QSignalSpy appended(&window.session(), &tavo::MeasurementSession::pointAppended);
    while (int(window.session().points().size()) < wanted)
        if (!appended.wait(30000))
            return false;
    return true;
}

// The ball's place on each picture as the session keeps places (pixel n covers n .. n + 1).
std::function<QPointF(int)> ballOn(const DemoTruth& truth) {
    return [&truth](int frame) {
        const DemoFrameTruth& f = truth.frames[size_t(frame)];
        return QPointF(f.xPx + 0.5, f.yPx + 0.5);
    };
}

QPoint press(const DemoFrameTruth& f) {
    return {int(std::lround(f.xPx)), int(std::lround(f.yPx))};
}

// A folder whose "demo.mpeg" is the film of `kind` (the demo film itself when empty).
QString filmFolder(QTemporaryDir& dir, std::optional<TrackingFilmKind> kind) {
    const QString film = dir.filePath(QStringLiteral("demo.mpeg"));
    if (kind)
        tavo::filmgen::makeTrackingFilm(*kind, film);
    else
        tavo::filmgen::makeDemoFilm(film);
    return dir.path();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestTrackingWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tracksTheThrowAsClicksWould();
    void keysPressesAndTheButtonStopAndStart();
    void stopsWhereTheBallIsLost_data();
    void stopsWhereTheBallIsLost();
    void statusTextsFitTheirLabel();

private:
    // Calibrates on the scene's axes and rod, sets t = 0 on the throw, enters the recording
    // page and clicks the ball once on frame `first`.
    void calibrateAndClick(TavoWindow& window, int first) const;
    QLabel* status(TavoWindow& window) const { return window.control<QLabel>("TrackStatusLabel"); }
    QPushButton* trackButton(TavoWindow& window) const {
        return window.control<QPushButton>("TrackSpeedButton");
    }
    // Every recorded point lies within a pixel of the truth and is what a press on its pixel
    // gives; the tracked ones keep a sub-pixel place whose rounding is that pixel.
    void verifyPoints(const TavoWindow& window, const DemoTruth& truth) const;

    QTemporaryDir demoDir_;
    DemoTruth truth_;
};

void TestTrackingWindow::initTestCase() {
    QVERIFY(demoDir_.isValid());
    filmFolder(demoDir_, std::nullopt);
    truth_ = tavo::filmgen::DemoScene().truth();
}

void TestTrackingWindow::calibrateAndClick(TavoWindow& window, int first) const {
    const DemoTruth& t = truth_;
    window.clickTab(window->SetTabSheet);
    window->XButton->click();
    window.clickAt(QPoint(t.throwStartX + 300, t.groundLineY));
    window->YButton->click();
    window.clickAt(press(t.frames[0]));
    window->MinButton->click();
    window.clickAt(t.scaleBarStart);
    window->MaxButton->click();
    window.clickAt(t.scaleBarEnd);
    window->DistanzEdit->setText(QStringLiteral("1000"));
    window.seek(t.launchFrame);
    window->T0Button->click();
    window->ButtonHide->click(); // the Y axis line runs through the resting ball
    window.clickTab(window->AblaufTabSheet);
    QVERIFY(window.state().RecordingActive);
    window.seek(first);
    window.clickAt(press(t.frames[size_t(first)]));
    QCOMPARE(int(window.session().points().size()), 1);
    QCOMPARE(window->VideoMediaPlayer->Position(), first + 1);
}

void TestTrackingWindow::verifyPoints(const TavoWindow& window, const DemoTruth& truth) const {
    const std::vector<RecordedPoint>& points = window.session().points();
    QStringList offTruth;
    for (size_t i = 0; i < points.size(); ++i) {
        const RecordedPoint& p = points[i];
        const QPoint pixel = window.session().panelPixelOf(p.place);
        const DemoFrameTruth& f = truth.frames[size_t(p.frame)];
        const QString where = QStringLiteral("point %1 on frame %2 at (%3, %4), truth (%5, %6)")
                                  .arg(i)
                                  .arg(p.frame)
                                  .arg(pixel.x())
                                  .arg(pixel.y())
                                  .arg(f.xPx)
                                  .arg(f.yPx);
        if (std::abs(pixel.x() - f.xPx) > 1 || std::abs(pixel.y() - f.yPx) > 1)
            offTruth << where;
        // The time of a press on that picture; x and y of the finer place in film pixels (the
        // demo film is shown at its own size: pixel n covers film places n to n + 1).
        const RecordedPoint asPress = window.session().measurePress(p.frame, pixel);
        QVERIFY2(p.t == asPress.t, qPrintable(where));
        if (i > 0 && p.tracked) {
            QCOMPARE(QPoint(int(std::floor(p.place.x())), int(std::floor(p.place.y()))), pixel);
            const RecordedPoint asPlace = window.session().measurePlace(p.frame, p.place);
            QVERIFY2(p.x == asPlace.x && p.y == asPlace.y, qPrintable(where));
        }
        if (i > 0)
            QCOMPARE(p.frame, points[i - 1].frame + 1);
    }
    QVERIFY2(offTruth.isEmpty(), qPrintable(offTruth.join(QStringLiteral("; "))));
}

void TestTrackingWindow::tracksTheThrowAsClicksWould() {
    TavoWindow window(demoDir_.path());
    const DemoTruth& t = truth_;
    calibrateAndClick(window, t.launchFrame);
    TrackingPupil pupil(window, ballOn(t));

    QTest::mouseClick(trackButton(window), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(status(window)->text(), QStringLiteral("Halt: Ende des Films."),
                              60000);
    QVERIFY(status(window)->toolTip().contains(QStringLiteral("Ende des Films")));
    QCOMPARE(status(window)->accessibleDescription(), status(window)->toolTip());

    // Every picture from the click to the film's end, the film on its last picture.
    const std::vector<RecordedPoint> points = window.session().points();
    QCOMPARE(int(points.size()), t.frameCount - t.launchFrame);
    QCOMPARE(window->VideoMediaPlayer->Position(), t.frameCount - 1);
    QCOMPARE(window->Table->RowCount(), 1 + int(points.size()));
    verifyPoints(window, t);
    double squares = 0;
    int flight = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // Every point but those the pupil pressed instead of a doubtful place was tracked.
        QCOMPARE(points[i].tracked, !pupil.corrected.count(points[i].frame));
        if (!points[i].tracked)
            continue;
        const DemoFrameTruth& f = t.frames[size_t(points[i].frame)];
        if (points[i].frame <= t.landingFrame) {
            squares += std::pow(points[i].place.x() - 0.5 - f.xPx, 2) +
                       std::pow(points[i].place.y() - 0.5 - f.yPx, 2);
            ++flight;
        }
        // The finer place in millimetres, in the table and the exports.
        QVERIFY(std::abs(double(points[i].x) - f.xMm) < 0.5 * t.mmPerPixel);
    }
    QVERIFY(!points[0].tracked);
    QCOMPARE(flight + int(pupil.corrected.size()), t.landingFrame - t.launchFrame);
    const double rms = std::sqrt(squares / flight);
    qInfo("sub-pixel RMS error of the tracked flight in the window: %.3f pixels", rms);
    QVERIFY(rms <= 0.3);

    // The diagram draws the tracked points at their finer places.
    QTest::mouseClick(window.control<QPushButton>("DiagrammSpeedButton"), Qt::LeftButton);
    auto* diagram = window.form->findChild<tavo::DiagramWindow*>();
    QVERIFY(diagram && diagram->isVisible());
    QXYSeries* measured = nullptr; // the first of the pieces the points are drawn in
    for (QAbstractSeries* series :
         diagram->findChild<tavo::MotionChart*>(QStringLiteral("yChart"))->chart()->series())
        if (!measured && series->name() == QStringLiteral("y gemessen"))
            measured = static_cast<QXYSeries*>(series);
    QVERIFY(measured);
    QCOMPARE(measured->count(), int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        QCOMPARE(measured->at(int(i)).y(), double(points[i].y));
    QVERIFY(points[5].y !=
            window.session()
                .measurePress(points[5].frame, window.session().panelPixelOf(points[5].place))
                .y);
    diagram->close();

    // The same pixels clicked by hand in a new recording give the same times; the tracked file
    // keeps the finer places.
    const QString tracked = demoDir_.filePath(QStringLiteral("verfolgt.csv"));
    const QString clicked = demoDir_.filePath(QStringLiteral("geklickt.csv"));
    window.dialogs.expectFile(tracked);
    QTest::mouseClick(window->SpeichernSpeedButton, Qt::LeftButton);
    window.dialogs.expectQuestion(DialogAnswer::Yes);
    window.clickTab(window->SetTabSheet);
    window.clickTab(window->AblaufTabSheet);
    QCOMPARE(int(window.session().points().size()), 0);
    window.seek(t.launchFrame);
    for (const RecordedPoint& p : points) {
        QCOMPARE(window->VideoMediaPlayer->Position(), p.frame);
        window.clickAt(window.session().panelPixelOf(p.place));
    }
    window.dialogs.expectFile(clicked);
    QTest::mouseClick(window->SpeichernSpeedButton, Qt::LeftButton);
    QVERIFY(window.dialogs.allConsumed());
    const QList<QByteArray> trackedLines = fileBytes(tracked).split('\n');
    const QList<QByteArray> clickedLines = fileBytes(clicked).split('\n');
    QCOMPARE(trackedLines.size(), 2 + int(points.size()));
    QCOMPARE(clickedLines.size(), trackedLines.size());
    for (qsizetype i = 0; i < trackedLines.size(); ++i)
        QCOMPARE(trackedLines[i].split(';').first(), clickedLines[i].split(';').first());
    QVERIFY(fileBytes(clicked) != fileBytes(tracked));
}

void TestTrackingWindow::keysPressesAndTheButtonStopAndStart() {
    TavoWindow window(demoDir_.path());
    const DemoTruth& t = truth_;
    // Nothing to follow yet: the key only says what is missing.
    QTest::keyClick(window.form.get(), Qt::Key_A);
    QCOMPARE(status(window)->text(), QStringLiteral("Erst den Körper einmal anklicken."));
    QVERIFY(window.session().points().empty());
    calibrateAndClick(window, t.launchFrame);
    const auto count = [&] { return int(window.session().points().size()); };
    TrackingPupil pupil(window, ballOn(t));

    // A starts, Esc stops: no more points after it, nothing else done by the key.
    QTest::keyClick(window->DatenStringGrid, Qt::Key_A);
    QCOMPARE(status(window)->text(), QStringLiteral("Verfolgung läuft … (Esc: Halt)"));
    QVERIFY(waitForPoints(window, 6));
    QTest::keyClick(window->DatenStringGrid, Qt::Key_Escape);
    QCOMPARE(status(window)->text(), QStringLiteral("Verfolgung angehalten."));
    const int afterEsc = count();
    QTest::qWait(100);
    QCOMPARE(count(), afterEsc);
    QCOMPARE(window->VideoMediaPlayer->Position(), window.session().points().back().frame + 1);

    // The button goes on from the last point; pressing it again stops the run and starts none.
    QTest::mouseClick(trackButton(window), Qt::LeftButton);
    QVERIFY(waitForPoints(window, afterEsc + 5));
    QTest::mouseClick(trackButton(window), Qt::LeftButton);
    QCOMPARE(status(window)->text(), QStringLiteral("Verfolgung angehalten."));
    const int afterButton = count();
    QTest::qWait(100);
    QCOMPARE(count(), afterButton);

    // A press anywhere in the window stops a run as well.
    QTest::keyClick(window->DatenStringGrid, Qt::Key_A);
    QVERIFY(waitForPoints(window, afterButton + 3));
    QTest::mouseClick(window->DatenStringGrid->viewport(), Qt::LeftButton);
    QCOMPARE(status(window)->text(), QStringLiteral("Verfolgung angehalten."));
    const int afterPress = count();
    QTest::qWait(100);
    QCOMPARE(count(), afterPress);

    // Undo during a run stops it first, then takes back the last point.
    QTest::keyClick(window->DatenStringGrid, Qt::Key_A);
    QVERIFY(waitForPoints(window, afterPress + 3));
    const int beforeUndo = count();
    QTest::keyClick(window->DatenStringGrid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(status(window)->text(), QStringLiteral("Verfolgung angehalten."));
    QCOMPARE(count(), beforeUndo - 1);
    QTest::qWait(100);
    QCOMPARE(count(), beforeUndo - 1);

    // And A once more to the film's end: one point per picture, every one right.
    QTest::keyClick(window->DatenStringGrid, Qt::Key_A);
    QTRY_COMPARE_WITH_TIMEOUT(status(window)->text(), QStringLiteral("Halt: Ende des Films."),
                              60000);
    QCOMPARE(count(), t.frameCount - t.launchFrame);
    verifyPoints(window, t);
    const auto* trail = window.control<tavo::TrailOverlay>("Spur");
    QCOMPARE(int(trail->marks().size()), count());

    // Undo takes tracked points back one by one, like clicks; A goes on from the last one left.
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(window->DatenStringGrid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(count(), t.frameCount - t.launchFrame - i);
        QCOMPARE(window->VideoMediaPlayer->Position(), t.frameCount - i);
        QCOMPARE(int(trail->marks().size()), count());
    }
    QTest::keyClick(window->DatenStringGrid, Qt::Key_A);
    QTRY_COMPARE_WITH_TIMEOUT(status(window)->text(), QStringLiteral("Halt: Ende des Films."),
                              60000);
    QCOMPARE(count(), t.frameCount - t.launchFrame);
    verifyPoints(window, t);
}

void TestTrackingWindow::stopsWhereTheBallIsLost_data() {
    QTest::addColumn<TrackingFilmKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("hidden behind a post")
        << TrackingFilmKind::Obstacle
        << QStringLiteral("Halt: Körper auf Bild %1 nicht sicher erkannt.");
    QTest::newRow("flying out of the picture")
        << TrackingFilmKind::Leaving
        << QStringLiteral("Halt: Körper verlässt auf Bild %1 das Bild.");
}

void TestTrackingWindow::stopsWhereTheBallIsLost() {
    QFETCH(TrackingFilmKind, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TavoWindow window(filmFolder(dir, kind));
    const tavo::filmgen::TrackingFilmTruth truth = tavo::filmgen::trackingFilmTruth(kind);
    calibrateAndClick(window, truth.demo.launchFrame);
    TrackingPupil pupil(window, ballOn(truth.demo));
    QTest::mouseClick(trackButton(window), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(status(window)->text(), message.arg(truth.firstLostFrame), 60000);
    QCOMPARE(int(window.session().points().size()), truth.firstLostFrame - truth.demo.launchFrame);
    QCOMPARE(window.session().points().back().frame, truth.firstLostFrame - 1);
    QCOMPARE(window->VideoMediaPlayer->Position(), truth.firstLostFrame);
    verifyPoints(window, truth.demo);
}

// Every short text, with a four-digit picture number, fits the label beside the table, each
// word on its own line at worst; the whole text is in the tooltip.
void TestTrackingWindow::statusTextsFitTheirLabel() {
    TavoWindow window(TavoWindow::NoFilm{});
    QLabel* label = status(window);
    QCOMPARE(label->geometry(), QRect(204, 364, 62, 78));
    QCOMPARE(trackButton(window)->geometry(), QRect(219, 336, 23, 22));
    QCOMPARE(trackButton(window)->accessibleName(), QStringLiteral("Automatisch verfolgen"));
    QCOMPARE(trackButton(window)->toolTip(), QStringLiteral("Automatisch verfolgen"));
    QCOMPARE(label->text(), tavo::AutoTracking::keyHint());
    using tavo::track::StopReason;
    QStringList texts = {tavo::AutoTracking::keyHint()};
    for (StopReason reason :
         {StopReason::None, StopReason::WeakMatch, StopReason::LeavesPicture, StopReason::EndOfFilm,
          StopReason::ByUser, StopReason::Failed, StopReason::NoPicture}) {
        texts << tavo::AutoTracking::shortMessage(reason, 9999);
        QVERIFY(tavo::AutoTracking::message(reason, 9999).size() > texts.back().size());
    }
    for (const QString& text : texts) {
        for (const QString& word : text.split(QLatin1Char(' ')))
            QVERIFY2(label->fontMetrics().horizontalAdvance(word) <= label->width(),
                     qPrintable(word));
        label->setText(text);
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(text));
    }
}

QTEST_MAIN(TestTrackingWindow)
#include "test_tracking_window.moc"
