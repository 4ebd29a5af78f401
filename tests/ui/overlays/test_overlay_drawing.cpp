// The trail's and the magnifier's drawing and placement, without any widget.
#include "ui/overlays/MagnifierDrawing.h"
#include "ui/overlays/TrailDrawing.h"

#include <QPainter>
#include <QtTest>
#include <set>

using namespace tavo;

namespace {

// Every pixel a different colour: red is x, green is y (pictures up to 256 x 256).
QImage numberedPicture(int width, int height) {
    // The constant blue of 40 keeps every film pixel distinct from the magenta, grey, black and
    // white that the magnifier tests look for.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 40));
    return image;
}

using Pixels = std::set<std::pair<int, int>>;

// Both arms reach 3 pixels from the centre, 13 pixels in all, as the set drops the centre's
// repeats. Coordinates may be negative, so a test near an edge has to clip them itself.
Pixels crossAt(int x, int y) {
    Pixels p;
    for (int d = -3; d <= 3; ++d) {
        p.insert({x + d, y});
        p.insert({x, y + d});
    }
    return p;
}

// The square is 2 * half + 1 pixels wide: half 3 gives 7 x 7, which just encloses a cross, and
// half 5 gives 11 x 11. Corners are inserted twice, which the set absorbs.
Pixels squareOutline(int x, int y, int half) {
    Pixels p;
    for (int d = -half; d <= half; ++d) {
        p.insert({x + d, y - half});
        p.insert({x + d, y + half});
        p.insert({x - half, y + d});
        p.insert({x + half, y + d});
    }
    return p;
}

// Both pictures must have the same size. A pixel painted in the colour it already had does not
// show up, so backgrounds must differ from the mark colours.
Pixels changedPixels(const QImage& before, const QImage& after) {
    Pixels p;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                p.insert({x, y});
    return p;
}

// The colour of trail marks that name none of their own, and of the magnifier's cross hair.
const QRgb kMagenta = qRgb(255, 0, 255);

} // namespace

// Checks placement and coordinate mapping as plain calculations, then paints trail and magnifier
// into images and compares single pixels. Qt Test feeds each slot from the slot of the same name
// with "_data" appended, so renaming one means renaming both. Expected pictures are built from
// pixel sets or from a numbered film, which shows exactly which film pixel landed where.
class OverlayDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void placementBesideTheCursor_data();
    void placementBesideTheCursor();
    void placementNeverCoversTheCursorAndStaysInside();
    void filmPixelUnderAPanelPixel_data();
    void filmPixelUnderAPanelPixel();
    void trailPaintsOnlyItsMarks();
    void trailMarkAtThePictureEdge();
    void magnifierShowsTheFilmPixelsEnlarged();
    void magnifierAtTheFilmCornerShowsGreyBeyondIt();
};

void OverlayDrawingTest::placementBesideTheCursor_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("expected");
    const QSize panel(848, 525);
    // The magnifier begins 24 pixels right of the cursor and is centred on its height: 100 + 24 =
    // 124 and 200 - 64 = 136.
    QTest::newRow("right, centred") << panel << QPoint(100, 200) << QRect(124, 136, 128, 128);
    // On the right it would end at 800 + 24 + 128 = 952, beyond 848. On the left its last column
    // is 776, again 24 from the cursor, so it starts at 649.
    QTest::newRow("no room right: left") << panel << QPoint(800, 200) << QRect(649, 136, 128, 128);
    QTest::newRow("top edge") << panel << QPoint(100, 5) << QRect(124, 0, 128, 128);
    // Centring would give 520 - 64 = 456, but the lowest top edge that fits is 525 - 128 = 397.
    QTest::newRow("bottom edge") << panel << QPoint(100, 520) << QRect(124, 397, 128, 128);
    QTest::newRow("bottom-right corner") << panel << QPoint(847, 524) << QRect(696, 397, 128, 128);
    QTest::newRow("top-left corner") << panel << QPoint(0, 0) << QRect(24, 0, 128, 128);
    // With a width of 200 neither side has room, so it moves below, centred on the cursor's
    // column: 100 - 64 = 36 and 100 + 24 = 124.
    QTest::newRow("narrow panel: below")
        << QSize(200, 525) << QPoint(100, 100) << QRect(36, 124, 128, 128);
    QTest::newRow("narrow panel: above")
        << QSize(200, 525) << QPoint(100, 450) << QRect(36, 299, 128, 128);
    // A null rectangle stands for "no place": all four sides would need 152 pixels from the
    // cursor, and it has about 100 each way.
    QTest::newRow("no room at all") << QSize(200, 200) << QPoint(100, 100) << QRect();
    QTest::newRow("panel thinner than the magnifier") << QSize(100, 500) << QPoint(0, 0) << QRect();
}

void OverlayDrawingTest::placementBesideTheCursor() {
    QFETCH(QSize, panel);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, expected);
    QCOMPARE(placeMagnifier(panel, cursor), expected);
}

void OverlayDrawingTest::placementNeverCoversTheCursorAndStaysInside() {
    // Besides roomy panels there are sizes just above or at the magnifier's 128 pixels, where
    // sides fit barely or not at all.
    const QSize panels[] = {{848, 525}, {1920, 1080}, {300, 300}, {177, 600},
                            {600, 177}, {128, 128},   {129, 400}};
    for (const QSize& panel : panels) {
        for (int y = 0; y < panel.height(); y += 3) {
            for (int x = 0; x < panel.width(); x += 5) {
                const QRect place = placeMagnifier(panel, QPoint(x, y));
                if (place.isNull()) {
                    // Smaller panels may refuse a place. At a width of 848 the right side fits up
                    // to x = 696 and the left from x = 151, so together they cover every cursor.
                    QVERIFY2(panel != QSize(848, 525), "the program's panel always has room");
                    continue;
                }
                QCOMPARE(place.size(), QSize(kMagnifierSide, kMagnifierSide));
                QVERIFY2(QRect(QPoint(0, 0), panel).contains(place),
                         qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                        .arg(panel.width())
                                        .arg(panel.height())
                                        .arg(x)
                                        .arg(y)));
                QVERIFY(!place.contains(QPoint(x, y)));
            }
        }
    }
}

void OverlayDrawingTest::filmPixelUnderAPanelPixel_data() {
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("film");
    QTest::addColumn<QPoint>("panelPixel");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("film at its own size")
        << QSize(720, 480) << QSize(720, 480) << QPoint(5, 7) << QPoint(5, 7);
    // Without a shown size the panel pixel counts as the film pixel, unscaled.
    QTest::newRow("no size known") << QSize() << QSize(720, 480) << QPoint(5, 7) << QPoint(5, 7);
    // The middle of the panel pixel is scaled and then cut to a whole number: 100.5 * 2 = 201 and
    // 50.5 * 2 = 101. Scaling the corner instead would give (200, 100).
    QTest::newRow("halved") << QSize(848, 525) << QSize(1696, 1050) << QPoint(100, 50)
                            << QPoint(201, 101);
    QTest::newRow("halved, first pixel")
        << QSize(848, 525) << QSize(1696, 1050) << QPoint(0, 0) << QPoint(1, 1);
    QTest::newRow("1080p, first pixel")
        << QSize(848, 477) << QSize(1920, 1080) << QPoint(0, 0) << QPoint(1, 1);
    // (847 + 1/2) * 1920 / 848 = 1918.9 and (476 + 1/2) * 1080 / 477 = 1078.9
    QTest::newRow("1080p, last pixel")
        << QSize(848, 477) << QSize(1920, 1080) << QPoint(847, 476) << QPoint(1918, 1078);
}

void OverlayDrawingTest::filmPixelUnderAPanelPixel() {
    QFETCH(QSize, shown);
    QFETCH(QSize, film);
    QFETCH(QPoint, panelPixel);
    QFETCH(QPoint, expected);
    QCOMPARE(filmPixelUnder(panelPixel, shown, film), expected);
}

void OverlayDrawingTest::trailPaintsOnlyItsMarks() {
    QImage before(60, 40, QImage::Format_RGB32);
    before.fill(qRgb(100, 100, 100));
    QImage after = before;
    {
        // The block ends the painter before the picture is read.
        QPainter painter(&after);
        // The second value of a mark is compared with the last argument: the mark with 4 is the
        // current one and gets a frame around its cross. The marks lie far enough apart for their
        // pixels not to overlap.
        drawTrail(painter, {{QPoint(10, 10), 3}, {QPoint(30, 20), 4}, {QPoint(48, 10), 3, true}},
                  4);
    }
    // A confirmed doubtful place is the outline of the cross's square instead.
    Pixels expected = crossAt(10, 10);
    const Pixels hollow = squareOutline(48, 10, 3);
    expected.insert(hollow.begin(), hollow.end());
    const Pixels current = crossAt(30, 20);
    expected.insert(current.begin(), current.end());
    const Pixels frame = squareOutline(30, 20, 5);
    expected.insert(frame.begin(), frame.end());
    // Equal sets rule out both missing and extra pixels; smoothed edges would fail here or in the
    // colour check below.
    QCOMPARE(changedPixels(before, after), expected);
    for (const auto& [x, y] : expected)
        QCOMPARE(after.pixel(x, y), kMagenta);

    // Each body's marks in its own colour.
    QImage two = before;
    {
        QPainter painter(&two);
        // Neither mark belongs to frame 4, so no frame is drawn. The first names no colour and
        // falls back to magenta.
        drawTrail(painter, {{QPoint(10, 10), 3}, {QPoint(30, 20), 3, false, qRgb(0, 114, 178)}}, 4);
    }
    for (const auto& [x, y] : crossAt(10, 10))
        QCOMPARE(two.pixel(x, y), kMagenta);
    for (const auto& [x, y] : crossAt(30, 20))
        QCOMPARE(two.pixel(x, y), qRgb(0, 114, 178));
}

void OverlayDrawingTest::trailMarkAtThePictureEdge() {
    QImage before(20, 20, QImage::Format_RGB32);
    before.fill(Qt::white);
    QImage after = before;
    {
        QPainter painter(&after);
        // The corner mark is current, so cross and frame are both clipped at the edge. The second
        // mark lies wholly outside the 20 x 20 picture and must leave no trace.
        drawTrail(painter, {{QPoint(0, 0), 0}, {QPoint(-50, 300), 0}}, 0);
    }
    Pixels expected;
    for (const auto& p : crossAt(0, 0))
        if (p.first >= 0 && p.second >= 0)
            expected.insert(p);
    for (const auto& p : squareOutline(0, 0, 5))
        if (p.first >= 0 && p.second >= 0)
            expected.insert(p);
    QCOMPARE(changedPixels(before, after), expected);
}

void OverlayDrawingTest::magnifierShowsTheFilmPixelsEnlarged() {
    const QImage film = numberedPicture(200, 150);
    QImage view(kMagnifierSide, kMagnifierSide, QImage::Format_RGB32);
    // Blue occurs in no expected result, so a spot the magnifier leaves unpainted fails the
    // comparison.
    view.fill(Qt::blue);
    {
        QPainter painter(&view);
        drawMagnifier(painter, QPoint(0, 0), film, QPoint(100, 70));
    }
    QCOMPARE(kMagnifierSide, 128);
    // The border is a black ring with a white one inside it, which leaves 128 - 2 * 2 = 124 = 31 *
    // 4 pixels for the film.
    QCOMPARE(view.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(view.pixel(127, 64), qRgb(0, 0, 0));
    QCOMPARE(view.pixel(1, 1), qRgb(255, 255, 255));
    // 31 x 31 film pixels, 4 x 4 each, from (2, 2); the centre one is film pixel (100, 70).
    for (int y = 2; y < 126; ++y) {
        for (int x = 2; x < 126; ++x) {
            // Integer division gives the four pixels of a block the same film pixel: x = 62 to 65
            // yield 15 and so column 100, while x = 2 yields column 85.
            const QRgb expected = film.pixel(100 - 15 + (x - 2) / 4, 70 - 15 + (y - 2) / 4);
            const QRgb seen = view.pixel(x, y);
            // Holds for 58 to 69 in both directions, the centre block and its eight neighbours.
            // There the cross hair must not hide the film; elsewhere a magenta pixel is skipped as
            // part of it.
            const bool nearCentre = qAbs(x - 63.5) < 6 && qAbs(y - 63.5) < 6;
            if (nearCentre || seen != kMagenta)
                QCOMPARE(seen, expected);
        }
    }
    // Fifteen blocks lie before the centre one: 2 + 15 * 4 = 62.
    QCOMPARE(magnifierCentreBlock(), QRect(62, 62, 4, 4));
    QCOMPARE(view.pixel(63, 63), film.pixel(100, 70));
    QCOMPARE(view.pixel(66, 63), film.pixel(101, 70));
    // The cross hair's arms run from the frame towards the centre on all four sides.
    for (int d = 2; d < 56; ++d) {
        QCOMPARE(view.pixel(d, 63), kMagenta);
        QCOMPARE(view.pixel(125 - d + 2, 64), kMagenta);
        QCOMPARE(view.pixel(63, d), kMagenta);
        QCOMPARE(view.pixel(64, 125 - d + 2), kMagenta);
    }
}

void OverlayDrawingTest::magnifierAtTheFilmCornerShowsGreyBeyondIt() {
    const QImage film = numberedPicture(40, 30);
    QImage view(kMagnifierSide, kMagnifierSide, QImage::Format_RGB32);
    {
        QPainter painter(&view);
        drawMagnifier(painter, QPoint(0, 0), film, QPoint(0, 0));
    }
    QCOMPARE(view.pixel(63, 63), film.pixel(0, 0));
    // (58 - 2) / 4 = 14, one block before the centre, so it falls outside the film and is filled
    // with grey.
    QCOMPARE(view.pixel(58, 58), qRgb(128, 128, 128)); // film pixel (-1, -1)
    QCOMPARE(view.pixel(10, 10), qRgb(128, 128, 128));
    QCOMPARE(view.pixel(66, 69), film.pixel(1, 1));
    // The last block is 15 film pixels past the centre, still inside the 40 x 30 film.
    QCOMPARE(view.pixel(125, 125), film.pixel(15, 15));
}

// Painting into a QImage needs no window system as long as no text is drawn, so a core application
// is enough.
QTEST_GUILESS_MAIN(OverlayDrawingTest)
#include "test_overlay_drawing.moc"
