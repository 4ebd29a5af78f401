// The diagram window offscreen: it follows the points it is given, reports clicked points by
// their frame, fits over a dragged range and saves itself as a PNG picture.

#include "support/ScriptedDialogs.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/MotionChart.h"

#include <QAbstractAxis>
#include <QCheckBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;
using testing::ScriptedDialogs;

namespace {

const QString kCaption = QStringLiteral("Tavo");

// A throw filmed at 25 frames per second, t = 0 on frame 10: g = 9.81 m/s², 2 m/s sideways.
std::vector<DiagramPoint> throwPoints(int count, int firstFrame = 10) {
    // The points are exact, without noise, so a fit to any part of the throw gives the same
    // acceleration, 2 * -4905 mm/s² = -9.81 m/s². Time follows from the frame, not from the index:
    // with firstFrame 20 the first point is at t = 0.4 s, further along the same throw.
    std::vector<DiagramPoint> points;
    for (int i = 0; i < count; ++i) {
        const int frame = firstFrame + i;
        const double t = (frame - 10) / 25.0;
        points.push_back({frame, t, 30.0 + 2000.0 * t, 100.0 + 3000.0 * t - 4905.0 * t * t});
    }
    return points;
}

// Returns the first series of that name. A long recording is split into several series with one
// name, so tests on such a recording must walk through them all instead. The cast relies on the
// charts holding nothing but line and scatter series.
QXYSeries* seriesNamed(MotionChart* chart, const QString& name) {
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->name() == name)
            return static_cast<QXYSeries*>(series);
    return nullptr;
}

// A file that cannot be opened reads as a marker text, so that a comparison tells a missing file
// from an empty one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
}

// One diagram window with its scripted dialogs and its two charts looked up. The order of the
// members matters: the window takes a reference to dialogs, so dialogs must be built first and
// destroyed last, and the charts can be found only once the window exists.
struct Window {
    ScriptedDialogs dialogs;
    DiagramWindow window{dialogs, kCaption};
    MotionChart* y = window.findChild<MotionChart*>(QStringLiteral("yChart"));
    MotionChart* x = window.findChild<MotionChart*>(QStringLiteral("xChart"));
    QString label(const char* name) const {
        return window.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // The text a screen reader gets for the acceleration, which is worded differently from the
    // visible label.
    QString accessibleAcceleration() const {
        return window.findChild<QLabel*>(QStringLiteral("acceleration"))->accessibleName();
    }
    QXYSeries* points(MotionChart* chart) const {
        return seriesNamed(chart, chart == y ? QStringLiteral("y gemessen")
                                             : QStringLiteral("x gemessen"));
    }
    QXYSeries* curve(MotionChart* chart) const {
        return seriesNamed(chart, chart == y ? QStringLiteral("Parabel (Fit)")
                                             : QStringLiteral("Gerade (Fit)"));
    }
    // Tests that click, drag or save a picture call this first and wait until the window is really
    // on screen; the others read series and labels without showing it.
    bool show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

// Each test builds its own window, so no points, fit range or checkbox state passes from one test
// to the next. Mouse tests turn a time and value into a pixel with the chart's viewportPosition,
// so they do not depend on the size of the plot.
class DiagramWindowTest : public QObject {
    Q_OBJECT

private slots:
    void titleAndAxes() {
        Window w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Diagramm"));
        QVERIFY(w.window.isWindow());
        QVERIFY(!w.window.isModal());
        // Both charts carry a second value axis for the velocity beside their own position axis.
        for (MotionChart* chart : {w.y, w.x}) {
            QStringList titles;
            for (QAbstractAxis* axis : chart->chart()->axes())
                titles << axis->titleText();
            QVERIFY(titles.contains(QStringLiteral("t in s")));
            QVERIFY(titles.contains(QStringLiteral("v in mm/s")));
            QVERIFY(titles.contains(chart == w.y ? QStringLiteral("y in mm")
                                                 : QStringLiteral("x in mm")));
            QVERIFY(chart->chart()->localizeNumbers());
            QCOMPARE(chart->chart()->locale().decimalPoint(), QStringLiteral(","));
        }
    }

    // Point by point as they are clicked, one taken back, then a new recording: the plots and
    // the fit follow every change; below three points there is no fit and no curve.
    void followsThePointsItIsGiven() {
        Window w;
        const std::vector<DiagramPoint> all = throwPoints(12);
        for (int n = 0; n <= 12; ++n) {
            // Hands over the whole list each time, not just the new point; the window itself finds
            // out what changed.
            w.window.setPoints(std::vector<DiagramPoint>(all.begin(), all.begin() + n));
            QCOMPARE(w.points(w.y)->count(), n);
            QCOMPARE(w.points(w.x)->count(), n);
            QCOMPARE(w.curve(w.y)->count() > 0, n >= 3);
            QCOMPARE(w.curve(w.x)->count() > 0, n >= 3);
            QCOMPARE(w.window.yFit().has_value(), n >= 3);
            // Compares the start of the text only, as the places after −9,81 and the error part
            // change with the number of points: three points give no standard error, four or more
            // do.
            if (n >= 3)
                QVERIFY2(w.label("acceleration").startsWith(QStringLiteral("a_y = −9,81")),
                         qPrintable(w.label("acceleration")));
            else
                QVERIFY(!w.label("acceleration").contains(QStringLiteral("9,81")));
        }
        QCOMPARE(w.points(w.y)->at(11), QPointF(all[11].t, all[11].y));
        QCOMPARE(w.label("yEquation"),
                 QStringLiteral("y(t) = −4905,00 mm/s² · t² + 3000,00 mm/s · t + 100,00 mm"));
        QCOMPARE(w.label("xEquation"), QStringLiteral("x(t) = 2000,00 mm/s · t + 30,00 mm"));
        // Twelve exact points leave an error of practically zero, so the acceleration is shown
        // with the full four places.
        QCOMPARE(w.accessibleAcceleration(),
                 QStringLiteral("Beschleunigung: a_y = −9,8100 m/s² ± 0,0000 m/s²"));

        // The last point taken back.
        w.window.setPoints(std::vector<DiagramPoint>(all.begin(), all.begin() + 11));
        QCOMPARE(w.points(w.y)->count(), 11);
        QCOMPARE(w.window.yFit()->pointCount, 11);

        // A new recording of a different motion replaces the old one.
        w.window.setPoints({});
        QCOMPARE(w.points(w.y)->count(), 0);
        QCOMPARE(w.curve(w.y)->count(), 0);
        // The new motion has y = -1625 t², so its acceleration is 2 * -1625 / 1000 = -3.25 m/s².
        // It cannot be mistaken for a leftover of the throw, and its frames start at 0 instead of
        // 10.
        std::vector<DiagramPoint> fall;
        for (int i = 0; i < 5; ++i) {
            const double t = i / 50.0;
            fall.push_back({i, t, 0.0, -1625.0 * t * t});
        }
        w.window.setPoints(fall);
        QCOMPARE(w.points(w.x)->count(), 5);
        QVERIFY2(w.label("acceleration").startsWith(QStringLiteral("a_y = −3,25")),
                 qPrintable(w.label("acceleration")));
        QVERIFY(w.accessibleAcceleration().contains(QStringLiteral("a_y = −3,25")));
    }

    // A point recorded appends to the shown series; the series already shown stay as they are.
    // Whatever else changes (a point taken back, a new recording) shows the same as a diagram
    // given those points afresh.
    void aPointAddedIsAppended() {
        Window w;
        w.window.findChild<QCheckBox*>()->setChecked(true); // the velocities
        // Forty points are set before the spies are attached, so that the spies count only what
        // the later calls do.
        w.window.setPoints(throwPoints(40));
        QXYSeries* velocities = seriesNamed(w.y, QStringLiteral("v_y"));
        QVERIFY(velocities);
        // Counts the two ways a series can change: replaced as a whole, or grown by a single
        // point.
        struct Watched {
            QXYSeries* series;
            QSignalSpy replaced, added;
            explicit Watched(QXYSeries* s)
                : series(s), replaced(s, &QXYSeries::pointsReplaced),
                  added(s, &QXYSeries::pointAdded) {}
        };
        Watched yPoints(w.points(w.y)), xPoints(w.points(w.x)), speeds(velocities);
        w.window.setPoints(throwPoints(41));
        // The velocity series also grows by exactly one: the 41st point gives the 40th a neighbour
        // on both sides, and with it a velocity.
        for (Watched* watched : {&yPoints, &xPoints, &speeds}) {
            QCOMPARE(watched->replaced.count(), 0);
            QCOMPARE(watched->added.count(), 1);
        }
        QCOMPARE(yPoints.series->count(), 41);
        // The first and the last point have no velocity, so 41 points give 39.
        QCOMPARE(speeds.series->count(), 39);

        // Each series's points by its name, the pieces of one name joined in order.
        const auto drawnByName = [](MotionChart* chart) {
            // Joining the pieces makes the comparison independent of where a series was split; how
            // the window came to its present state must not show in what it draws.
            std::map<QString, QList<QPointF>> drawn;
            for (QAbstractSeries* series : chart->chart()->series())
                drawn[series->name()] += static_cast<QXYSeries*>(series)->points();
            return drawn;
        };
        // Compares every series of both charts with those of a new window that got the points in
        // one go. The checkbox is set there too, so both windows are in the same state.
        const auto sameAsAfresh = [&](const std::vector<DiagramPoint>& points) {
            Window fresh;
            fresh.window.findChild<QCheckBox*>()->setChecked(true);
            fresh.window.setPoints(points);
            QCOMPARE(drawnByName(w.y), drawnByName(fresh.y));
            QCOMPARE(drawnByName(w.x), drawnByName(fresh.x));
        };
        sameAsAfresh(throwPoints(41));
        // One point fewer cannot be done by appending, so the series is replaced, once.
        w.window.setPoints(throwPoints(40));
        QCOMPARE(yPoints.replaced.count(), 1);
        sameAsAfresh(throwPoints(40));
        // Frames 20 to 49: the new list starts with a different point from the shown one, so
        // nothing of the old series may be kept.
        w.window.setPoints(throwPoints(30, 20));
        sameAsAfresh(throwPoints(30, 20));
        // A long recording is drawn in pieces, every point once, named once in the legend.
        QVERIFY(w.show());
        w.window.setPoints(throwPoints(1201));
        QApplication::processEvents(); // the legend is laid out
        int drawn = 0, named = 0;
        for (QAbstractSeries* series : w.y->chart()->series()) {
            if (series->name() != QStringLiteral("y gemessen"))
                continue;
            // Sums over all pieces, since one series holds only a part of the points. Each piece
            // has its own legend marker, of which just one may be visible.
            drawn += static_cast<QXYSeries*>(series)->count();
            for (QLegendMarker* marker : w.y->chart()->legend()->markers(series))
                named += marker->isVisible();
        }
        QCOMPARE(drawn, 1201);
        QCOMPARE(named, 1);
        // The velocities as well; each piece begins where the one before ends, so the line
        // runs on unbroken.
        QList<QPointF> speedsDrawn;
        int speedsNamed = 0;
        for (QAbstractSeries* series : w.y->chart()->series()) {
            if (series->name() != QStringLiteral("v_y"))
                continue;
            QVERIFY(series->isVisible());
            // Pieces after the first repeat the last point of the piece before. That point is
            // checked and taken off here, so the joined list holds each velocity once: 1201 - 2 =
            // 1199.
            QList<QPointF> piece = static_cast<QXYSeries*>(series)->points();
            if (!speedsDrawn.isEmpty() && !piece.isEmpty())
                QCOMPARE(piece.takeFirst(), speedsDrawn.back());
            speedsDrawn += piece;
            for (QLegendMarker* marker : w.y->chart()->legend()->markers(series))
                speedsNamed += marker->isVisible();
        }
        QCOMPARE(speedsDrawn.size(), 1199);
        QCOMPARE(speedsNamed, 1);
        // Strictly rising times show that the pieces come in order and that no point is left in
        // twice.
        for (qsizetype i = 1; i < speedsDrawn.size(); ++i)
            QVERIFY(speedsDrawn[i].x() > speedsDrawn[i - 1].x());
        sameAsAfresh(throwPoints(1201));
        // The checkbox has to reach all the pieces, not only the first series of that name.
        w.window.findChild<QCheckBox*>()->setChecked(false);
        for (QAbstractSeries* series : w.y->chart()->series())
            if (series->name() == QStringLiteral("v_y"))
                QVERIFY(!series->isVisible());
        w.window.findChild<QCheckBox*>()->setChecked(true);
        // The series found at the start of the test are looked at again here: they must outlive
        // splitting and clearing, and end up empty.
        w.window.setPoints({});
        QCOMPARE(yPoints.series->count(), 0);
        QCOMPARE(speeds.series->count(), 0);
    }

    // A hidden chart lays nothing out for the times it is given, and shows them once it is shown;
    // in the window, the momentum chart appears once every body has a mass.
    void aHiddenChartShowsTheTimesWhenShown() {
        const auto timeAxis = [](MotionChart* chart) {
            auto* axis = static_cast<QValueAxis*>(chart->chart()->axes(Qt::Horizontal).front());
            return std::make_pair(axis->min(), axis->max());
        };
        MotionChart chart(QStringLiteral("x"), QString());
        chart.hide();
        // The range before the call serves as the reference: while the chart is hidden,
        // setTimeRange must leave the axis where it was.
        const auto before = timeAxis(&chart);
        chart.setTimeRange(2.0, 3.16);
        QCOMPARE(timeAxis(&chart), before);
        chart.show();
        // The axis leaves a small margin on both sides of the range, so the first and last points
        // do not sit on the edge of the plot.
        QVERIFY(timeAxis(&chart).first < 2.0 && timeAxis(&chart).first > 1.9);
        QVERIFY(timeAxis(&chart).second > 3.16 && timeAxis(&chart).second < 3.3);

        Window w;
        // The first body has no mass yet, which alone is enough to keep the momentum chart away.
        std::vector<DiagramBody> bodies{{QStringLiteral("Wagen 1"), Qt::red, std::nullopt},
                                        {QStringLiteral("Wagen 2"), Qt::blue, 200.0}};
        w.window.setBodies(bodies);
        std::vector<DiagramPoint> points;
        // Frames 60 to 89 are t = 2.0 s to 3.16 s, the same range the single chart above was
        // given, so that the axes can be compared at the end. Each point is entered twice, the
        // copy belonging to the second body.
        for (const DiagramPoint& p : throwPoints(30, 60)) {
            points.push_back(p);
            points.push_back(p);
            points.back().body = 1;
        }
        w.window.setPoints(points);
        auto* momentum = w.window.findChild<MotionChart*>(QStringLiteral("pChart"));
        // Asks isHidden rather than isVisible: the window itself is never shown here, so isVisible
        // would be false for every chart in it.
        QVERIFY(momentum->isHidden());
        bodies[0].massGrams = 100.0;
        w.window.setBodies(bodies);
        QVERIFY(!momentum->isHidden());
        // The momentum chart was hidden when the points came in, so its axis is right only if the
        // times were kept and applied when it appeared.
        QCOMPARE(timeAxis(momentum), timeAxis(w.x));
        QCOMPARE(timeAxis(momentum), timeAxis(&chart));
    }

    void pointsAtOneTimeGiveNoFit() {
        Window w;
        std::vector<DiagramPoint> points = throwPoints(6);
        points.push_back(points.back()); // clicked twice on the last frame of the film
        w.window.setPoints(points);
        // Both clicks are drawn, though the repeated time rules out a fit. This is no error for
        // the user: the equation label says so and no dialog comes up.
        QCOMPARE(w.points(w.y)->count(), 7);
        QCOMPARE(w.curve(w.y)->count(), 0);
        QCOMPARE(w.curve(w.x)->count(), 0);
        QVERIFY(w.label("yEquation").contains(QStringLiteral("kein Fit")));
        QVERIFY(w.dialogs.shown().empty());
    }

    void highlightsThePointOfTheShownFrame() {
        Window w;
        w.window.setPoints(throwPoints(8));
        for (MotionChart* chart : {w.y, w.x}) {
            // The highlight is the series without a name; it is looked up in each chart, as both
            // must follow the frame.
            QXYSeries* highlight = nullptr;
            for (QAbstractSeries* s : chart->chart()->series())
                if (s->name().isEmpty())
                    highlight = static_cast<QXYSeries*>(s);
            QVERIFY(highlight);
            // The points start at frame 10, so frame 13 is the one with index 3. Frame 99 has no
            // point, and the highlight must then be emptied instead of staying on the last one.
            w.window.setCurrentFrame(13);
            QCOMPARE(highlight->count(), 1);
            QCOMPARE(highlight->at(0), w.points(chart)->at(3));
            w.window.setCurrentFrame(99);
            QCOMPARE(highlight->count(), 0);
        }
    }

    void clickOnAPointReportsItsFrame() {
        Window w;
        const std::vector<DiagramPoint> points = throwPoints(12);
        w.window.setPoints(points);
        QVERIFY(w.show());
        QSignalSpy clicked(&w.window, &DiagramWindow::pointClicked);
        // First, middle and last point, which are frames 10, 15 and 21. The signal carries the
        // frame, not the index.
        for (size_t i : {size_t(0), size_t(5), size_t(11)}) {
            for (MotionChart* chart : {w.y, w.x}) {
                const double value = chart == w.y ? points[i].y : points[i].x;
                QTest::mouseClick(chart->viewport(), Qt::LeftButton, {},
                                  chart->viewportPosition(points[i].t, value));
                QCOMPARE(clicked.count(), 1);
                // takeFirst empties the spy again, so the count of one holds for each click by
                // itself.
                QCOMPARE(clicked.takeFirst().at(0).toInt(), points[i].frame);
            }
        }
        // A click beside the points reports nothing, nor does one outside the plot.
        QTest::mouseClick(w.y->viewport(), Qt::LeftButton, {},
                          w.y->viewportPosition(points[5].t, points[5].y) + QPoint(0, 30));
        // A position left of and above the viewport has no time or value in the plot.
        QTest::mouseClick(w.y->viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(clicked.count(), 0);
    }

    // Dragging across the plot fits only the points in that time range, in both plots.
    void dragChoosesTheFitRange() {
        Window w;
        std::vector<DiagramPoint> points = throwPoints(15);
        // A bounce after frame 20: not part of the throw.
        for (size_t i = 11; i < points.size(); ++i)
            points[i].y = 200.0 + 10.0 * double(i);
        w.window.setPoints(points);
        QVERIFY(w.show());
        // With the bounce among the points the fit over all of them is wrong, so the right value
        // further down can come only from the chosen range.
        QVERIFY(!w.label("acceleration").startsWith(QStringLiteral("a_y = −9,81")));
        // The drag starts on a point: that is no click on it.
        QSignalSpy clicked(&w.window, &DiagramWindow::pointClicked);
        const QPoint from = w.y->viewportPosition(points[0].t, points[0].y);
        // Ends 0.01 s after the point of frame 20. The next point is 0.04 s later, so exactly the
        // points 0 to 10 lie in the range, eleven of them.
        const QPoint to = w.y->viewportPosition(points[10].t + 0.01, 0.0);
        QTest::mousePress(w.y->viewport(), Qt::LeftButton, {}, from);
        // The moves in between make this a drag; a press and release alone would be a click on the
        // point under it.
        QTest::mouseMove(w.y->viewport(), (from + to) / 2);
        QTest::mouseMove(w.y->viewport(), to);
        QTest::mouseRelease(w.y->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(w.window.yFit()->pointCount, 11);
        // The drag was made in the y plot alone, yet the x fit must take over the range as well.
        QCOMPARE(w.window.xFit()->pointCount, 11);
        QVERIFY2(w.label("acceleration").startsWith(QStringLiteral("a_y = −9,81")),
                 qPrintable(w.label("acceleration")));
        QVERIFY(w.label("fitRange").contains(QStringLiteral("11 Punkte")));
        // Any button serves as the starting value, so the pointer is not null if the text is not
        // found; the loop then picks the right one by its text.
        auto* whole = w.window.findChild<QPushButton*>();
        for (QPushButton* b : w.window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Alle Punkte fitten"))
                whole = b;
        QVERIFY(whole->isEnabled());
        whole->click();
        QCOMPARE(w.window.yFit()->pointCount, 15);
        // The button is enabled only while a range is chosen, so using it disables it.
        QVERIFY(!whole->isEnabled());
    }

    void velocitiesOnRequest() {
        Window w;
        w.window.setPoints(throwPoints(10));
        // The series exists and is filled from the start; the checkbox only changes whether it is
        // visible.
        QXYSeries* vy = seriesNamed(w.y, QStringLiteral("v_y"));
        QVERIFY(vy);
        QVERIFY(!vy->isVisible());
        w.window.findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(vy->isVisible());
        QCOMPARE(vy->count(), 8);
        // v_y = 3000 - 9810 t at the second point, t = 0.04 s.
        QCOMPARE(vy->at(0).x(), 0.04);
        // The velocity matches the derivative of the parabola, 3000 - 392.4 = 2607.6 mm/s, apart
        // from rounding in floating point.
        QVERIFY(qAbs(vy->at(0).y() - (3000.0 - 9810.0 * 0.04)) < 1e-9);
    }

    void savesAPngPicture() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The current folder is put back after the save, so that whatever the save does to it
        // cannot reach the tests that follow.
        const QString oldFolder = QDir::currentPath();
        Window w;
        w.window.setPoints(throwPoints(12));
        QVERIFY(w.show());
        const QString path = folder.filePath(QStringLiteral("wurf"));
        w.dialogs.expectFile(path + QStringLiteral(".png"));
        w.window.saveDiagram();
        QDir::setCurrent(oldFolder);
        QVERIFY(w.dialogs.allConsumed());
        const FileDialogState& asked = w.dialogs.fileDialogs().front();
        QCOMPARE(asked.title, QStringLiteral("Diagramm speichern"));
        QCOMPARE(asked.filter, QStringLiteral("PNG-Bild (*.png)"));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("png"));
        QVERIFY(asked.save);
        const QByteArray bytes = readFile(path + QStringLiteral(".png"));
        // These eight bytes open every PNG file, so the format is checked apart from the file
        // name.
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QVERIFY(image.width() > 300 && image.height() > 300);
        // Not a blank picture: the plots' points and lines are in it.
        QSet<QRgb> colours;
        // Every third pixel in both directions is enough to tell a drawn plot from an empty area.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 20);
        // The next save proposes the same file; cancelling it changes nothing.
        w.dialogs.expectFile({});
        w.window.saveDiagram();
        QCOMPARE(w.dialogs.fileDialogs().back().fileName, path + QStringLiteral(".png"));
        // Two file dialogs and nothing else: neither the save nor the cancelling brought up a
        // message.
        QCOMPARE(w.dialogs.shown().size(), size_t(2));
        QCOMPARE(readFile(path + QStringLiteral(".png")), bytes);
        // Hidden files are counted too, so a temporary file left behind by the save would be
        // noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder missing") << "folder missing"
                                        << "Ungültiger Dateiname.";
        QTest::newRow("read-only file") << "read-only file"
                                        << "Dateizugriff verweigert.";
        QTest::newRow("name of a folder") << "name of a folder"
                                          << "Dateizugriff verweigert.";
        QTest::newRow("folder that may not be written") << "read-only folder"
                                                        << "Dateizugriff verweigert.";
    }
    // A failed save shows the cause in the error display and leaves the old file as it was.
    void saveFailures() {
        // The kind, not the row's name, chooses the setup below; in the last row the two differ.
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString path = folder.filePath(QStringLiteral("bild.png"));
        bool mounted = false;
        const QByteArray old = "altes Bild";
        {
            // The old picture is written in every case, also where the save aims elsewhere, so the
            // checks at the end are the same for all rows.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        if (kind == "folder missing") {
            path = folder.filePath(QStringLiteral("fehlt/bild.png"));
        } else if (kind == "read-only file") {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        } else if (kind == "name of a folder") {
            path = folder.path();
        } else if (kind == "read-only folder") {
            // Root may write into any folder; for root the folder is a read-only disk instead.
            const QString disk = folder.filePath(QStringLiteral("disk"));
            QVERIFY(QDir().mkpath(disk));
            // If root cannot mount, the test is skipped here, so from this point on being root
            // means that the disk is mounted.
            if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs",
                                            MS_RDONLY, "size=64k") != 0)
                QSKIP("no read-only disk can be mounted here");
            mounted = ::geteuid() == 0;
            // On the mounted read-only disk chmod itself fails, which is fine, as the mount
            // already forbids writing.
            QVERIFY(::chmod(QFile::encodeName(disk).constData(), 0555) == 0 || mounted);
            path = disk + QStringLiteral("/neu.png");
        }
        const QString oldFolder = QDir::currentPath();
        Window w;
        w.window.setPoints(throwPoints(5));
        w.dialogs.expectFile(path);
        w.dialogs.expectError();
        w.window.saveDiagram();
        QDir::setCurrent(oldFolder);
        const QString diskPath = folder.filePath(QStringLiteral("disk"));
        // Looked up before unmounting, since afterwards the path shows the plain folder
        // underneath. The result is only kept for now.
        const bool diskUntouched = kind != "read-only folder" || QDir(diskPath).isEmpty();
        const QByteArray disk = QFile::encodeName(diskPath);
        // The clean-up comes before the checks, because a failing check leaves the function at
        // once and would leave the mount behind. The mode is put back so that the temporary folder
        // can be removed with whatever is in it; for the other kinds there is no such folder and
        // the call has no effect.
        if (mounted)
            ::umount2(disk.constData(), MNT_DETACH);
        ::chmod(disk.constData(), 0755);
        QVERIFY(w.dialogs.allConsumed());
        QCOMPARE(w.dialogs.last().title, kCaption);
        QCOMPARE(w.dialogs.last().text, message);
        QCOMPARE(readFile(folder.filePath(QStringLiteral("bild.png"))), old);
        // Counts files only, so the disk folder does not matter; the old picture must be the
        // single one, with no half-written file beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QVERIFY(diskUntouched);
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(DiagramWindowTest)
#include "test_diagram_window.moc"
