// Two balls that collide, each tracked through the real window from one click at t = 0, with
// "Alle Körper pro Bild" ticked: a run follows the selected body only, moving the film on after
// each of its points, from the film's start through the contact to its end, with the tracking's
// accuracy; the table then holds both bodies in their own columns.

#include "data/CsvExport.h"
#include "filmgen/CollisionFilm.h"
#include "support/FilmPlaces.h"
#include "support/TavoWindow.h"
#include "support/TrackingErrors.h"
#include "support/TrackingPupil.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"

#include <QComboBox>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

namespace {

// A body's tracked places against the truth, in film pixels scaled to a 640 pixel wide film.
struct Figures : TrackingErrors {
    int recorded = 0; // pictures after the click with a point of the body
    int asked = 0;
    // errors: of the tracked points, the corrected ones left out
};

// The panel pixel that shows the film place `place` (the film may be shown reduced).
QPoint shownAt(const TavoWindow& window, QPointF place) {
    const QPointF scale = window.session().filmScale();
    return pixelOf(QPointF(place.x() / scale.x(), place.y() / scale.y()));
}

bool waitForEnd(AutoTracking* tracking) {
    QSignalSpy finished(tracking, &AutoTracking::finished);
    return tracking->running() ? finished.wait(60000) : true;
}

} // namespace

class TestCollisionTrackingWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Clicks `body`'s ball on the picture shown, selects that body and tracks it to the film's
    // end with a pupil answering; the body's figures.
    Figures track(TavoWindow& window, const CollisionTruth& truth, int body);

private slots:
    void initTestCase() {
        av_log_set_level(AV_LOG_ERROR);
        QVERIFY(dir_.isValid());
    }
    void eachBallTrackedThroughTheCollision_data();
    void eachBallTrackedThroughTheCollision();
};

Figures TestCollisionTrackingWindow::track(TavoWindow& window, const CollisionTruth& truth,
                                           int body) {
    Figures f;
    const std::vector<QPointF>& balls = truth.balls[body];
    const int clicked = window->VideoMediaPlayer->Position();
    window.clickAt(shownAt(window, balls[size_t(clicked)]));
    // With the tick the press went on to the next body; the pupil chooses this one again.
    window->DatenStringGrid->setFocus();
    QTest::keyClick(window.form.get(), Qt::Key(Qt::Key_1 + body));
    if (window.session().selectedBody() != body) {
        qWarning("body %d not selected", body + 1);
        f.recorded = -1;
        return f;
    }
    auto* tracking = &window.form->document().tracking();
    TrackingPupil pupil(window, [&](int frame) { return balls[size_t(frame)]; });
    QTest::mouseClick(window.control<QPushButton>("TrackSpeedButton"), Qt::LeftButton);
    // Every point the run records is this body's, and the film moves on after each.
    QSignalSpy appended(&window.session(), &MeasurementSession::pointAppended);
    std::vector<int> wrong;
    QObject watching; // ends the watch below with this run
    connect(&window.session(), &MeasurementSession::pointAppended, &watching, [&](int index) {
        const RecordedPoint& p = window.session().points()[size_t(index)];
        if (p.body != body || window.session().selectedBody() != body)
            wrong.push_back(p.frame);
    });
    if (!waitForEnd(tracking)) {
        qWarning("the run of body %d did not end", body + 1);
        tracking->stop(track::StopReason::ByUser);
        wrong.push_back(-1);
    }
    const QString status = window.control<QLabel>("TrackStatusLabel")->text();
    if (status != QStringLiteral("Halt: Ende des Films."))
        qWarning("run of body %d ended: %s", body + 1, qPrintable(status));
    if (!wrong.empty())
        qWarning("body %d: %d points recorded under another body", body + 1, int(wrong.size()));
    f.asked = pupil.asked;

    const double scale = window->VideoMediaPlayer->FilmSize().width() / 640.0;
    int previous = clicked;
    for (const RecordedPoint& p : window.session().points()) {
        if (p.body != body || p.frame <= clicked)
            continue;
        if (p.frame != previous + 1) { // each picture once, in order
            qWarning("body %d: picture %d after %d", body + 1, p.frame, previous);
            wrong.push_back(p.frame);
        }
        previous = p.frame;
        ++f.recorded;
        if (!p.tracked || pupil.corrected.count(p.frame))
            continue;
        const QPointF off = p.place - balls[size_t(p.frame)];
        const double t = truth.times[size_t(p.frame)];
        const double v =
            t <= truth.contactTime ? truth.velocitiesBefore[body] : truth.velocitiesAfter[body];
        f.errors.push_back(std::hypot(off.x(), off.y()) / scale);
        f.alongs.push_back(off.x() * (v < 0 ? -1 : 1) / scale); // the balls move along x
    }
    if (!wrong.empty() || appended.count() != f.recorded)
        f.recorded = -1;
    return f;
}

void TestCollisionTrackingWindow::eachBallTrackedThroughTheCollision_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("crf");
    QTest::newRow("640 wide") << 640 << 0.0 << 23;
    // With a sensor's noise and a phone's compression.
    QTest::newRow("640 wide, noise, CRF 27") << 640 << 3.0 << 27;
    // Shown reduced; the large ball, slow and nearly one colour, turns back at the contact.
    QTest::newRow("1280 wide, noise, CRF 27") << 1280 << 3.0 << 27;
}

void TestCollisionTrackingWindow::eachBallTrackedThroughTheCollision() {
    QFETCH(int, width);
    QFETCH(double, noise);
    QFETCH(int, crf);
    const QString path = dir_.filePath(QStringLiteral("stoss-%1.mp4").arg(width));
    const CollisionTruth truth = makeCollisionFilm(path, {width, noise, crf});
    TavoWindow window;
    window.dialogs.expectFile(path);
    window->LadenSpeedButton->click();
    QCOMPARE(window->VideoMediaPlayer->FilmSize().width(), width);
    window.clickTab(window->SetTabSheet);
    window->XButton->click();
    window.clickAt(shownAt(window, truth.origin));
    window->YButton->click();
    window.clickAt(shownAt(window, truth.origin + QPointF(0, -100)));
    window->MinButton->click();
    window.clickAt(shownAt(window, truth.scaleStart));
    window->MaxButton->click();
    window.clickAt(shownAt(window, truth.scaleEnd));
    window->DistanzEdit->setText(QString::number(truth.scaleMm));
    window.seek(0);
    window->T0Button->click();
    window.clickTab(window->AblaufTabSheet);
    window.control<QCheckBox>("AlleKoerperCheckBox")->click();
    QCOMPARE(window->VideoMediaPlayer->Position(), 0);

    const int pictures = int(truth.times.size());
    Figures figures[2];
    figures[0] = track(window, truth, 0);

    // Back to t = 0 through the diagram's first point, then a second body from the selector.
    window.control<QPushButton>("DiagrammSpeedButton")->click();
    auto* diagram = window.form->findChild<DiagramWindow*>();
    emit diagram->pointClicked(0);
    QCOMPARE(window->VideoMediaPlayer->Position(), 0);
    diagram->close();
    window.form->activateWindow();
    auto* bodies = window.control<QComboBox>("KoerperComboBox");
    bodies->setFocus();
    QTest::keyClick(bodies, Qt::Key_Down); // past the bodies to "Neuer Körper"
    QCOMPARE(window.session().bodies().size(), size_t(2));
    QCOMPARE(window.session().selectedBody(), 1);
    figures[1] = track(window, truth, 1);

    // One row per picture with both bodies' x and y, none empty.
    QCOMPARE(window->Table->RowCount(), pictures + 1);
    const QList<QByteArray> lines =
        ExportText(window.session(), ExportForm::GeoGebra).trimmed().split('\n');
    QCOMPARE(lines.size(), pictures + 1);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> cells = line.trimmed().split(',');
        QCOMPARE(cells.size(), 5);
        for (const QByteArray& cell : cells)
            QVERIFY2(!cell.trimmed().isEmpty(), line.constData());
    }

    QStringList shortOf;
    for (int b = 0; b < 2; ++b) {
        const Figures& f = figures[b];
        qInfo("body %d: recorded %d of %d, asked %d, tracked %d: RMS %.3f, within 1 px %.0f %%, "
              "worst %.3f, mean along the motion %+.3f",
              b + 1, f.recorded, pictures - 1, f.asked, int(f.errors.size()),
              f.errors.empty() ? -1 : f.rms(), f.errors.empty() ? 0 : 100 * f.within(1),
              f.errors.empty() ? -1 : f.worst(), f.errors.empty() ? 0 : f.meanAlong());
        const QString body = QStringLiteral("body %1: ").arg(b + 1);
        if (f.recorded < 0.95 * (pictures - 1))
            shortOf << body + QStringLiteral("recorded");
        if (f.asked * 10 > pictures - 1)
            shortOf << body + QStringLiteral("asked");
        if (f.errors.empty() || f.rms() > 0.5)
            shortOf << body + QStringLiteral("RMS");
        if (f.errors.empty() || f.within(1) < 0.95)
            shortOf << body + QStringLiteral("within 1 px");
        if (f.errors.empty() || f.worst() > 2)
            shortOf << body + QStringLiteral("worst");
        if (f.errors.empty() || std::abs(f.meanAlong()) > 0.2)
            shortOf << body + QStringLiteral("mean along the motion");
    }
    QVERIFY2(shortOf.isEmpty(), qPrintable(shortOf.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestCollisionTrackingWindow)
#include "test_collision_tracking_window.moc"
