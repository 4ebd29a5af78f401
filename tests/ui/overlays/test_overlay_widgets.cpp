// The trail and the magnifier as widgets over a panel that shows a picture, offscreen; what
// they show is read from the window's rendering.
#include "ui/overlays/Magnifier.h"
#include "ui/overlays/MagnifierDrawing.h"
#include "ui/overlays/TrailOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

using namespace tavo;

namespace {

// Every pixel a different colour, for pictures up to 1792 x 1280.
QImage numberedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The blue part tells the 256-pixel blocks apart: the share of y is at most 4 * 7 = 28, less
    // than one x step of 36, and the largest sum is 6 * 36 + 28 = 244. So a colour names its
    // pixel: (300, 10) gives red 44, green 10, blue 36.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 36 + (y / 256) * 7));
    return image;
}

// Blue in numberedPicture stays at 244 or below, so this colour cannot come from the picture;
// where a test finds it, an overlay drew it.
const QRgb kMagenta = qRgb(255, 0, 255);

// Stands for the video panel: shows a picture at its origin and notes every press.
class PicturePanel : public QWidget {
public:
    explicit PicturePanel(QWidget* parent) : QWidget(parent) {
        // With this attribute Qt does not clear the background, so paintEvent has to cover the
        // whole widget itself; it fills it with grey before it draws the picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage picture;
    QList<QPoint> presses;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        painter.drawImage(QPoint(0, 0), picture);
    }
    // Kept in the panel's own coordinates, which equal the window's while the panel lies at the
    // origin.
    void mousePressEvent(QMouseEvent* event) override { presses << event->position().toPoint(); }
};

// The window is declared first because the widgets take it as parent in their initialisers. As
// their parent it also deletes them, so the raw pointers need no cleanup.
struct Scene {
    QWidget window;
    PicturePanel* panel = new PicturePanel(&window);
    TrailOverlay* trail = new TrailOverlay(&window);
    Magnifier* magnifier = new Magnifier(&window);

    Scene() {
        // Wider than the panel, so x from 848 to 959 is free for moving the mouse off it.
        window.resize(960, 560);
        panel->setGeometry(0, 0, 848, 525);
        panel->picture = numberedPicture(848, 525);
        trail->cover(panel);
        magnifier->watch(panel);
        magnifier->setFilmPicture(panel->picture, panel->picture.size());
    }
    bool show() {
        window.show();
        // The mouse helpers go through windowHandle(), which needs the native window, so the tests
        // call this before moveTo and pressAt.
        return QTest::qWaitForWindowExposed(&window);
    }
    QImage rendering() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Sent to the window and not to a widget, so Qt itself picks the receiver under the point;
    // only so can a press show whether an overlay lets it through.
    void moveTo(const QPoint& point) { QTest::mouseMove(window.windowHandle(), point); }
    void pressAt(const QPoint& point) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
    }
};

QList<QPoint> crossAt(const QPoint& at) {
    QList<QPoint> pixels;
    // The centre is listed twice, at d = 0 in both arms, so the 14 entries are 13 different
    // pixels.
    for (int d = -3; d <= 3; ++d)
        pixels << at + QPoint(d, 0) << at + QPoint(0, d);
    return pixels;
}

// Both images are read at the same coordinates, so the panel has to lie at the window's origin and
// the rendering must be at least as large as the picture.
int changedPixelCount(const QImage& picture, const QImage& rendering) {
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            changed += picture.pixel(x, y) != rendering.pixel(x, y);
    return changed;
}

} // namespace

class OverlayWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void trailMarksLieOverThePicture();
    void trailLetsPressesThroughAndFollowsThePanel();
    void magnifierBesideTheCursor_data();
    void magnifierBesideTheCursor();
    void magnifierShowsTheFilmBeforeScaling();
    void magnifierOnlyWhileActiveAndOverThePanel();
};

void OverlayWidgetsTest::trailMarksLieOverThePicture() {
    Scene scene;
    QVERIFY(scene.show());
    // The third mark sits on the panel's top right pixel: of its arms x 844 to 847 and y 0 to 3
    // lie inside, 4 + 4 - 1 = 7 pixels.
    scene.trail->setMarks({{QPoint(100, 100), 5}, {QPoint(200, 150), 6}, {QPoint(847, 0), 7}});
    scene.trail->setCurrentFrame(6);
    QImage shown = scene.rendering();
    for (const QPoint& p : crossAt(QPoint(100, 100)) + crossAt(QPoint(200, 150)))
        QCOMPARE(shown.pixel(p), kMagenta);
    // Only the marks change what is seen: two crosses, one frame of 11 x 11 around the current
    // one, and the part of the third mark inside the panel.
    const QImage& picture = scene.panel->picture;
    // A cross has 13 pixels, and the outline of an 11 x 11 square has 11 * 11 - 9 * 9 = 40.
    QCOMPARE(changedPixelCount(picture, shown), 13 + 13 + 40 + 7);
    // The frame's corner lies 5 pixels left of and above its mark. The same corner of the first
    // mark stays bare, because frame 5 is not the current one.
    QCOMPARE(shown.pixel(195, 145), kMagenta);
    QCOMPARE(shown.pixel(95, 95), picture.pixel(95, 95));
    // The panel itself still draws the picture untouched.
    QCOMPARE(scene.panel->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);

    scene.trail->setCurrentFrame(5);
    shown = scene.rendering();
    QCOMPARE(shown.pixel(95, 95), kMagenta);
    QCOMPARE(shown.pixel(195, 145), picture.pixel(195, 145));
    scene.trail->setMarks({});
    QCOMPARE(changedPixelCount(picture, scene.rendering()), 0);
}

void OverlayWidgetsTest::trailLetsPressesThroughAndFollowsThePanel() {
    Scene scene;
    QVERIFY(scene.show());
    scene.trail->setMarks({{QPoint(100, 100), 5}});
    scene.trail->setCurrentFrame(5);
    // One press on the cross itself, one on the right side of the frame around it, at 100 + 5.
    scene.pressAt(QPoint(100, 100));
    scene.pressAt(QPoint(105, 100));
    QCOMPARE(scene.panel->presses, (QList<QPoint>{QPoint(100, 100), QPoint(105, 100)}));

    // The test does not tell the trail of this change. Marks count from the panel's corner, so
    // (100, 100) is now seen at (110, 120).
    scene.panel->setGeometry(10, 20, 500, 300);
    QCOMPARE(scene.trail->geometry(), QRect(10, 20, 500, 300));
    QCOMPARE(scene.rendering().pixel(110, 120), kMagenta);
}

void OverlayWidgetsTest::magnifierBesideTheCursor_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::newRow("middle") << QPoint(300, 200);
    // 847 is the picture's last column, so this row has no right-hand neighbour and takes the grey
    // branch below.
    QTest::newRow("right edge") << QPoint(847, 260);
    QTest::newRow("bottom-right corner") << QPoint(845, 523);
    // (QTest takes the null point (0, 0) for the window's centre.)
    QTest::newRow("top-left corner") << QPoint(1, 0);
    QTest::newRow("bottom edge") << QPoint(400, 524);
}

void OverlayWidgetsTest::magnifierBesideTheCursor() {
    QFETCH(QPoint, cursor);
    Scene scene;
    QVERIFY(scene.show());
    scene.magnifier->setActive(true);
    scene.moveTo(cursor);
    QVERIFY(scene.magnifier->isVisible());
    const QRect place = scene.magnifier->geometry();
    QVERIFY(QRect(0, 0, 848, 525).contains(place));
    QVERIFY(!place.contains(cursor));
    QVERIFY2(qAbs(place.center().x() - cursor.x()) < 200, "it stays near the cursor");

    const QImage shown = scene.rendering();
    const QImage& picture = scene.panel->picture;
    QCOMPARE(shown.pixel(cursor), picture.pixel(cursor));
    // The centre of the magnifier shows the cursor's pixel four times enlarged; the next block
    // to the right its right-hand neighbour (or grey beyond the picture).
    const QPoint centre = place.topLeft() + QPoint(kMagnifierSide / 2, kMagnifierSide / 2);
    // The enlarged block covers the offsets -2 to 1, so an offset of 2 is the first pixel of the
    // block beside it.
    for (int dy = -2; dy < 2; ++dy)
        for (int dx = -2; dx < 2; ++dx)
            QCOMPARE(shown.pixel(centre + QPoint(dx, dy)), picture.pixel(cursor));
    const QRgb right = cursor.x() + 1 < picture.width() ? picture.pixel(cursor + QPoint(1, 0))
                                                        : qRgb(128, 128, 128);
    QCOMPARE(shown.pixel(centre + QPoint(2, 0)), right);
    // The cross hair points at it from the left and from above.
    QCOMPARE(shown.pixel(place.left() + 10, centre.y()), kMagenta);
    QCOMPARE(shown.pixel(centre.x(), place.top() + 10), kMagenta);

    scene.pressAt(cursor);
    QCOMPARE(scene.panel->presses, QList<QPoint>{cursor});
    // This point lies under the magnifier, so the press arrives only if the magnifier lets it
    // through.
    scene.pressAt(centre);
    QCOMPARE(scene.panel->presses.size(), 2);
    QCOMPARE(scene.panel->presses.last(), centre);
}

void OverlayWidgetsTest::magnifierShowsTheFilmBeforeScaling() {
    Scene scene;
    const QImage film = numberedPicture(1696, 1050);
    scene.panel->picture = film.scaled(848, 525);
    scene.magnifier->setFilmPicture(film, QSize(848, 525));
    QVERIFY(scene.show());
    scene.magnifier->setActive(true);
    scene.moveTo(QPoint(100, 50));
    // The film is twice the shown size, and the result fits the middle of the pointed pixel: (100
    // + 0.5) * 2 = 201 and (50 + 0.5) * 2 = 101.
    QCOMPARE(scene.magnifier->filmCentre(), QPoint(201, 101));
    const QImage shown = scene.rendering();
    // QRect::center() rounds down on an even side, one short of the top left plus half the side;
    // the added point makes up for that.
    const QPoint centre = scene.magnifier->geometry().center() + QPoint(1, 1);
    QCOMPARE(shown.pixel(centre), film.pixel(201, 101));
    // One block further is the next film pixel. The panel's picture holds a quarter of the film's
    // pixels, so direct film neighbours show that the film itself is read.
    QCOMPARE(shown.pixel(centre + QPoint(4, 0)), film.pixel(202, 101));
    QCOMPARE(shown.pixel(centre + QPoint(0, -4)), film.pixel(201, 100));
}

void OverlayWidgetsTest::magnifierOnlyWhileActiveAndOverThePanel() {
    Scene scene;
    QVERIFY(scene.show());
    scene.moveTo(QPoint(300, 200));
    QVERIFY(!scene.magnifier->isVisible());
    // The mouse already rests over the panel, so switching on has to show the magnifier without a
    // further move.
    scene.magnifier->setActive(true);
    QVERIFY(scene.magnifier->isVisible());
    QCOMPARE(scene.magnifier->filmCentre(), QPoint(300, 200));
    scene.moveTo(QPoint(900, 200)); // off the panel
    QVERIFY(!scene.magnifier->isVisible());
    scene.moveTo(QPoint(310, 210));
    QVERIFY(scene.magnifier->isVisible());
    // An empty film picture hides the magnifier although it is active and the mouse is over the
    // panel; giving the picture back shows it again, also without a move.
    scene.magnifier->setFilmPicture({}, {});
    QVERIFY(!scene.magnifier->isVisible());
    scene.magnifier->setFilmPicture(scene.panel->picture, scene.panel->picture.size());
    QVERIFY(scene.magnifier->isVisible());
    scene.magnifier->setActive(false);
    QVERIFY(!scene.magnifier->isVisible());
    QCOMPARE(changedPixelCount(scene.panel->picture, scene.rendering()), 0);
}

QTEST_MAIN(OverlayWidgetsTest)
#include "test_overlay_widgets.moc"
