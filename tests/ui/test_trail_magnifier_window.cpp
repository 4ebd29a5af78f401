// The trail of recorded points and the magnifier in the real window, offscreen; what they show
// is read from the window's rendering.

#include "film/FilmSource.h"
#include "support/TavoWindow.h"
#include "ui/overlays/Magnifier.h"

using namespace tavo;
using namespace tavo::testing;

namespace {

const QRgb kMagenta = qRgb(255, 0, 255);

QImage rendering(const TavoWindow& f) {
    return f.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void moveTo(const TavoWindow& f, QPoint point) {
    QTest::mouseMove(f.form->windowHandle(), point);
}

// The cursor over the page control, away from the video.
void moveAway(const TavoWindow& f) {
    moveTo(f, QPoint(1000, 400));
}

// All seven pixels of each arm of the mark's cross are magenta.
bool crossAt(const QImage& shown, QPoint at) {
    for (int d = -3; d <= 3; ++d)
        if (shown.pixel(at + QPoint(d, 0)) != kMagenta ||
            shown.pixel(at + QPoint(0, d)) != kMagenta)
            return false;
    return true;
}

bool anyMagentaAround(const QImage& shown, QPoint at) {
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (shown.pixel(at + QPoint(dx, dy)) == kMagenta)
                return true;
    return false;
}

// The frame of 11 x 11 around a mark of the picture now shown.
bool highlighted(const QImage& shown, QPoint at) {
    return shown.pixel(at + QPoint(5, 5)) == kMagenta &&
           shown.pixel(at + QPoint(-5, 2)) == kMagenta;
}

} // namespace

class TrailMagnifierWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir bigFilmFolder_;
    QImage bigFirstPicture_; // the big film's first picture at its own size

private slots:
    void initTestCase() {
        // A film twice the panel's size in each direction: it is shown scaled to a half.
        const QString path = bigFilmFolder_.filePath(QStringLiteral("demo.mpeg"));
        filmgen::makeTestFilm(filmgen::FilmKind::SmallMpeg1, path, 5, QSize(1696, 1050));
        bigFirstPicture_ = FilmSource::open(path)->frame(0);
        QCOMPARE(bigFirstPicture_.size(), QSize(1696, 1050));
    }

    // While a recording is set up every recorded pixel carries a mark, the mark of the picture
    // now shown a frame; before and after, nothing.
    void trailMarksTheRecordedPixels() {
        TavoWindow f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        QVERIFY(f.session().recordingSetUp());
        f.seek(12);
        const QList<QPoint> presses{{300, 200}, {320, 190}, {340, 185}};
        for (const QPoint& p : presses)
            f.clickAt(p);
        QCOMPARE(f->Table->RowCount(), 4);
        moveAway(f);
        QImage shown = rendering(f);
        for (const QPoint& p : presses) {
            QVERIFY(crossAt(shown, p));
            QVERIFY(!highlighted(shown, p)); // the film stands on picture 15 now
        }
        f.seek(13);
        shown = rendering(f);
        QVERIFY(highlighted(shown, presses[1]));
        QVERIFY(!highlighted(shown, presses[0]));
        QVERIFY(crossAt(shown, presses[0]));
        // The picture under the marks is the film's own: the panel keeps it untouched.
        QCOMPARE(f.shownFrame(), 13);

        f.dialogs.expectQuestion(DialogAnswer::Yes); // leave the recording
        f.clickTab(f->SetTabSheet);
        shown = rendering(f);
        for (const QPoint& p : presses)
            QVERIFY(!anyMagentaAround(shown, p));
    }

    // A press exactly on a mark reaches the video and records as any other.
    void aPressOnATrailMarkRecords() {
        TavoWindow f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(12);
        f.clickAt({300, 200});
        QCOMPARE(f.form->childAt(300, 200), static_cast<QWidget*>(f->VideoPanel));
        f.clickAt({300, 200});
        f.clickAt({303, 200}); // on the arm of the mark
        QCOMPARE(f->Table->RowCount(), 4);
        QCOMPARE(f.row(2).mid(1), f.row(1).mid(1));
        QCOMPARE(f.session().points().back().place, QPointF(303.5, 200.5));
        QCOMPARE(f.shownFrame(), 15);
    }

    // "Marker unsichtbar" hides the trail with the markers; the next recorded point brings it
    // back.
    void trailHidesWithTheMarkers() {
        TavoWindow f;
        f.calibrate();
        f.clickTab(f->AblaufTabSheet);
        f.seek(12);
        f.clickAt({300, 200});
        f.clickAt({320, 190});
        moveAway(f);
        QVERIFY(crossAt(rendering(f), {300, 200}));
        f->ButtonHide->click();
        QImage shown = rendering(f);
        QVERIFY(!anyMagentaAround(shown, {300, 200}));
        QVERIFY(!anyMagentaAround(shown, {320, 190}));
        QCOMPARE(f.form->childAt(50, 300), static_cast<QWidget*>(f->VideoPanel)); // X axis hidden
        f.clickAt({340, 185});
        moveAway(f);
        shown = rendering(f);
        QVERIFY(crossAt(shown, {300, 200}));
        QVERIFY(crossAt(shown, {340, 185}));
    }

    // While a Set button waits, the magnifier beside the cursor shows the film's own pixels
    // (the film is shown at half its size) with the cross hair on the pixel a press measures;
    // it stays inside the video and never covers the cursor.
    void magnifierWhileASetButtonWaits_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::newRow("middle") << QPoint(400, 260);
        QTest::newRow("right edge") << QPoint(847, 300);
        QTest::newRow("bottom-left corner") << QPoint(1, 524);
        QTest::newRow("top-right corner") << QPoint(847, 1);
    }

    void magnifierWhileASetButtonWaits() {
        QFETCH(QPoint, cursor);
        TavoWindow f(bigFilmFolder_.path());
        auto* lupe = f.control<Magnifier>("Lupe");
        QVERIFY(lupe);
        moveTo(f, cursor);
        QVERIFY(!lupe->isVisible()); // nothing to aim at yet
        f->XButton->click();
        moveTo(f, cursor + QPoint(0, cursor.y() > 1 ? -1 : 1));
        moveTo(f, cursor);
        QVERIFY(lupe->isVisible());
        const QRect place = lupe->geometry();
        QVERIFY(f->VideoPanel->geometry().contains(place));
        QVERIFY(!place.contains(cursor));

        // Panel pixel (x, y) of a film shown at half size covers film pixels 2x, 2x + 1.
        const QPoint filmPixel(2 * cursor.x() + 1, 2 * cursor.y() + 1);
        // The film's own pixels come from the film's worker, a moment after the first move.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !f->VideoMediaPlayer->FilmPixels(QRect(filmPixel, QSize(1, 1))).isNull();
            },
            20000));
        QCoreApplication::processEvents();
        const QImage shown = rendering(f);
        const QPoint centre = place.topLeft() + QPoint(63, 63);
        QCOMPARE(shown.pixel(centre), bigFirstPicture_.pixel(filmPixel));
        QCOMPARE(shown.pixel(centre + QPoint(-2, 2)), bigFirstPicture_.pixel(filmPixel));
        QCOMPARE(shown.pixel(place.left() + 10, centre.y()), kMagenta);
        QCOMPARE(shown.pixel(centre.x(), place.bottom() - 10), kMagenta);
        QCOMPARE(shown.pixel(cursor), f->VideoPanel->Picture().pixel(cursor));

        f.clickAt(cursor); // measured in panel pixels, as ever
        QCOMPARE(f.state().XAxisY, cursor.y());
        QVERIFY(!lupe->isVisible()); // nothing waits for a press now
    }

    // On a film shown at half size, Alt and the arrow keys move the cross hair by film pixels;
    // the press then measures that film pixel. Moving the cursor brings it back.
    void magnifierPlacesToTheFilmPixel() {
        TavoWindow f(bigFilmFolder_.path());
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        auto* lupe = f.control<Magnifier>("Lupe");
        const QPoint cursor(400, 260);
        f->XButton->click();
        moveTo(f, cursor);
        QTRY_COMPARE(lupe->filmCentre(), QPoint(801, 521));
        QTest::keyClick(f.form.get(), Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(f.form.get(), Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(f.form.get(), Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(lupe->filmCentre(), QPoint(803, 520));
        f.clickAt(cursor);
        QCOMPARE(f.session().xAxisPlace(), QPointF(803.5, 520.5));
        QCOMPARE(f.state().XAxisY, cursor.y()); // the panel pixel pressed

        // A plain press measures the panel pixel's centre; a moved cursor forgets the nudge.
        // (Below the X-axis line, which now lies at the cursor's height.)
        const QPoint below = cursor + QPoint(0, 40);
        f->YButton->click();
        moveTo(f, below);
        QTRY_COMPARE(lupe->filmCentre(), QPoint(801, 601));
        QTest::keyClick(f.form.get(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(lupe->filmCentre(), QPoint(800, 601));
        moveTo(f, below + QPoint(1, 0));
        QTRY_COMPARE(lupe->filmCentre(), QPoint(803, 601));
        f.clickAt(below + QPoint(1, 0));
        QCOMPARE(f.session().yAxisPlace(), QPointF(803, 601));
        // Without a magnifier the keys do nothing.
        QTest::keyClick(f.form.get(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(f.session().yAxisPlace(), QPointF(803, 601));
    }

    // M and the tick box switch the magnifier off and on, never from inside a text field; the
    // choice holds until the program ends. It is not shown over the help text's time.
    void magnifierKeyAndTickBox() {
        TavoWindow f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        auto* lupe = f.control<Magnifier>("Lupe");
        auto* tick = f.control<QCheckBox>("LupeCheckBox");
        QVERIFY(lupe && tick);
        QCOMPARE(tick->text(), QStringLiteral("Lupe (Taste M)"));
        QCOMPARE(tick->parentWidget(), static_cast<QWidget*>(f->SetTabSheet));
        QCOMPARE(tick->geometry(), QRect(16, 328, 113, 17));
        QVERIFY(tick->isChecked());
        f->YButton->click();
        f->YButton->setFocus();
        moveTo(f, {300, 200});
        QVERIFY(lupe->isVisible());

        QTest::keyClick(f->YButton, Qt::Key_M);
        QVERIFY(!lupe->isVisible());
        QVERIFY(!tick->isChecked());
        moveTo(f, {310, 200});
        QVERIFY(!lupe->isVisible());
        QTest::keyClick(f->YButton, Qt::Key_M);
        QVERIFY(lupe->isVisible());

        f->fpsEdit->setFocus();
        QTest::keyClick(f->fpsEdit, Qt::Key_M);
        QVERIFY(lupe->isVisible());
        QVERIFY(f->fpsEdit->text().contains(QLatin1Char('m')));

        QTest::mouseClick(tick, Qt::LeftButton);
        QVERIFY(!tick->isChecked());
        QVERIFY(!lupe->isVisible());
        f.dialogs.expectFile(smallFilmFolder(TavoWindow::DefaultFrames) +
                             QStringLiteral("/demo.mpeg"));
        f->LadenSpeedButton->click(); // another film: the choice stays
        QVERIFY(f.dialogs.allConsumed());
        f->YButton->click();
        moveTo(f, {300, 210});
        QVERIFY(!lupe->isVisible());
        QTest::mouseClick(tick, Qt::LeftButton);
        QVERIFY(lupe->isVisible());

        f->HilfeSpeedButton->click();
        moveTo(f, {700, 500}); // beside the help text
        QVERIFY(!lupe->isVisible());
        f->HilfeSpeedButton->click();
        moveTo(f, {700, 490});
        QVERIFY(lupe->isVisible());
    }
};

QTEST_MAIN(TrailMagnifierWindowTest)
#include "test_trail_magnifier_window.moc"
