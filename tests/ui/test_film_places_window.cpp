// Every mark and point a film place, whatever size the window gives the film: a measurement made
// in a large window and reopened in the default one measures on where it stood, the marks are
// drawn at their places, a film with non-square pixels measures in square units, and a frame
// rate the pupil typed survives opening a film.

#include "core/FrameRateText.h"
#include "core/NumberText.h"
#include "support/TavoWindow.h"
#include "ui/controls/FrameRateField.h"
#include "ui/overlays/Magnifier.h"

#include <QCheckBox>

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

namespace {

// A film of `frames` pictures written with `options` into `folder` as "demo.<ext>".
QString writeFilm(const QString& folder, const QString& name, FilmOptions options, int frames) {
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    FilmWriter writer(path, options);
    for (int i = 0; i < frames; ++i)
        writer.write(testPicture(QSize(options.width, options.height), i));
    writer.finish();
    return path;
}

// Presses on the panel pixels that show these film places, as the window shows the film now.
void pressPlace(const TavoWindow& w, QPointF place) {
    w.clickAt(w.session().panelPixelOf(place));
}

// The worked calibration given as film places of a 1920 × 1080 film: the X axis at v 1000, the
// Y axis at u 100, a scale bar of 1600 mm from (100, 1050) to (1700, 1050), t = 0 on picture 2.
void calibrateOnPlaces(const TavoWindow& w) {
    w->XButton->click();
    pressPlace(w, {1800, 1000});
    w->YButton->click();
    pressPlace(w, {100, 100});
    w->MinButton->click();
    pressPlace(w, {100, 1050});
    w->MaxButton->click();
    pressPlace(w, {1700, 1050});
    w.seek(2);
    w->T0Button->click();
    w->DistanzEdit->setText(QStringLiteral("1600"));
}

// x and y of the session's points from `first` on.
std::vector<QPointF> measured(const TavoWindow& w, size_t first = 0) {
    std::vector<QPointF> xy;
    for (size_t i = first; i < w.session().points().size(); ++i)
        xy.emplace_back(double(w.session().points()[i].x), double(w.session().points()[i].y));
    return xy;
}

// The film places of the marks are drawn where the film shows them now.
void verifyMarkers(const TavoWindow& w) {
    const FilmCalibration& c = w.session().calibration();
    QCOMPARE(w->XPanel->y(), w.session().panelPixelOf(c.xAxis).y());
    QCOMPARE(w->YPanel->x(), w.session().panelPixelOf(c.yAxis).x());
    QCOMPARE(w->MinPanel->pos(), w.session().panelPixelOf(c.scaleMin));
    QCOMPARE(w->MaxPanel->pos(), w.session().panelPixelOf(c.scaleMax));
    QVERIFY(w->VideoPanel->rect().contains(w->MaxPanel->pos()));
}

const QPointF kBody[] = {{400, 700}, {800, 500}, {1200, 450}};

} // namespace

class FilmPlacesWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString bigFolder_; // a 1920 × 1080 film of 20 pictures as "demo.mpeg"

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        bigFolder_ = dir_.filePath(QStringLiteral("gross"));
        writeFilm(bigFolder_, QStringLiteral("demo.mpeg"),
                  filmKindOptions(FilmKind::SmallMpeg1, QSize(1920, 1080)), 20);
    }

    // Recorded in an enlarged window, saved, reopened at the default size and recorded on: the
    // same film places give the same millimetres, and the marks stand at their places.
    void reopenedInASmallerWindow() {
        const QString measurement = dir_.filePath(QStringLiteral("gross.tavo"));
        std::vector<QPointF> before;
        {
            TavoWindow w(bigFolder_);
            w.form->resize(1590, 990);
            QVERIFY(w.session().filmScale().x() < 1.6); // fitted again to the larger panel
            calibrateOnPlaces(w);
            verifyMarkers(w);
            w.clickTab(w->AblaufTabSheet);
            w.seek(5);
            for (const QPointF place : kBody)
                pressPlace(w, place);
            before = measured(w);
            // The window's size changes while recording: the marks follow the film.
            w.form->resize(1300, 700);
            verifyMarkers(w);
            w.dialogs.expectFile(measurement);
            QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
        }
        TavoWindow w; // another start of the program, at the default size
        w.dialogs.expectFile(measurement);
        w.control<QPushButton>("OeffnenMessungButton")->click();
        QVERIFY(w.dialogs.allConsumed());
        QCOMPARE(w->StepPageControl->ActivePage(), w->AblaufTabSheet);
        QVERIFY(std::abs(w.session().filmScale().x() - 1920.0 / 848) < 0.01);
        verifyMarkers(w);
        for (const QPointF place : kBody)
            pressPlace(w, place);
        const std::vector<QPointF> after = measured(w, 3);
        QCOMPARE(after.size(), size_t(3));
        // Two panel pixels of the smaller window: 2 · 2.27 film pixels of 1 mm each.
        for (size_t i = 0; i < 3; ++i)
            QVERIFY2(std::abs(after[i].x() - before[i].x()) < 4.6 &&
                         std::abs(after[i].y() - before[i].y()) < 4.6,
                     qPrintable(QStringLiteral("%1;%2 against %3;%4")
                                    .arg(after[i].x())
                                    .arg(after[i].y())
                                    .arg(before[i].x())
                                    .arg(before[i].y())));
        w.dialogs.expectQuestion(DialogAnswer::Yes); // closing lets the unsaved rows go
        w.form->close();
    }

    void nonSquarePixels_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("aimed");
        QTest::newRow("upright, pressed") << 0.0 << false;
        QTest::newRow("upright, aimed") << 0.0 << true;
        QTest::newRow("turned, pressed") << 0.01 << false;
        QTest::newRow("turned, aimed") << 4.0 << true;
    }
    // An HDV film: 1440 × 1080 pixels, each 4/3 as wide as high. A horizontal scale bar of 1000
    // mm over 1000 columns is 1333.3 square units long; a vertical length of 900 rows measures
    // 675 mm, within 0.2 % (of the places pressed: a plain press measures the centre of the
    // panel pixel, up to 1.6 film rows from the place aimed at).
    void nonSquarePixels() {
        QFETCH(double, angle);
        QFETCH(bool, aimed);
        const QString folder = dir_.filePath(QStringLiteral("hdv"));
        if (!QFile::exists(folder + QStringLiteral("/demo.mp4"))) {
            FilmOptions options = filmKindOptions(FilmKind::H264LongGop, QSize(1440, 1080));
            options.pixelWidth = 4;
            options.pixelHeight = 3;
            options.gopSize = 5;
            writeFilm(folder, QStringLiteral("demo.mp4"), options, 8);
        }
        TavoWindow w;
        w.dialogs.expectFile(folder + QStringLiteral("/demo.mp4"));
        w->LadenSpeedButton->click();
        QCOMPARE(w.session().calibration().pixelAspect, 4.0 / 3.0);
        w.form->resize(1500, 900); // large enough to tell the film's pixels apart
        auto* lupe = w.control<Magnifier>("Lupe");
        // Aimed: the cursor one panel pixel to the right of the place, the magnifier's cross
        // hair moved back onto the place's film pixel by Alt and the arrows.
        const auto press = [&](QPointF place) {
            const QPoint pixel = w.session().panelPixelOf(place);
            if (!aimed) {
                w.clickAt(pixel);
                return;
            }
            const QPoint cursor = pixel + QPoint(1, 0);
            QTest::mouseMove(w.form->windowHandle(), cursor);
            QTRY_VERIFY(lupe->isVisible());
            const QPoint filmPixel(int(place.x()), int(place.y()));
            const QPoint under = lupe->filmCentre();
            QVERIFY(under.x() > filmPixel.x());
            const auto nudge = [&](int steps, Qt::Key more, Qt::Key less) {
                for (int i = 0; i < std::abs(steps); ++i)
                    QTest::keyClick(w.form.get(), steps > 0 ? more : less, Qt::AltModifier);
            };
            nudge(filmPixel.x() - under.x(), Qt::Key_Right, Qt::Key_Left);
            nudge(filmPixel.y() - under.y(), Qt::Key_Down, Qt::Key_Up);
            QCOMPARE(lupe->filmCentre(), filmPixel);
            w.clickAt(cursor);
        };
        // The film place a press on the place measures.
        const auto pressed = [&](QPointF place) {
            return aimed ? place : w.session().filmPlaceOf(w.session().panelPixelOf(place));
        };
        const double barColumns = pressed({1200.5, 1050.5}).x() - pressed({200.5, 1050.5}).x();
        const double rows = pressed({720.5, 960.5}).y() - pressed({720.5, 60.5}).y();
        const double expected = rows * 1000 / (barColumns * 4 / 3);
        QVERIFY(std::abs(expected / 675 - 1) < 0.01);
        w.clickTab(w->SetTabSheet);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w->XButton->click();
        press({700.5, 1000.5});
        w->YButton->click();
        press({100.5, 100.5});
        w->MinButton->click();
        press({200.5, 1050.5});
        w->MaxButton->click();
        press({1200.5, 1050.5});
        w.seek(1);
        w->T0Button->click();
        w->DistanzEdit->setText(QStringLiteral("1000"));
        if (angle != 0) {
            auto* winkel = w.control<QLineEdit>("WinkelEdit");
            winkel->setFocus();
            winkel->selectAll();
            QTest::keyClicks(winkel, FormatMeasurement(angle, LocaleDecimalSeparator()));
            QTest::keyClick(winkel, Qt::Key_Return);
            w->StepPageControl->setFocus(); // the magnifier's keys act outside text fields
        }
        QCOMPARE(double(w.session().axisAngleDegrees()), angle);
        w.clickTab(w->AblaufTabSheet);
        w.seek(2);
        press({720.5, 60.5});
        press({720.5, 960.5});
        QCOMPARE(w.session().points().size(), size_t(2));
        const RecordedPoint& top = w.session().points()[0];
        const RecordedPoint& bottom = w.session().points()[1];
        const double length = std::hypot(double(top.x - bottom.x), double(top.y - bottom.y));
        QVERIFY2(std::abs(length / expected - 1) < 0.002,
                 qPrintable(QStringLiteral("%1 mm, %2 expected").arg(length).arg(expected)));
        w.dialogs.expectQuestion(DialogAnswer::Yes);
        w.form->close();
    }

    // A rate the pupil typed stays when a film is opened, and times follow it: 240 typed for a
    // slow-motion film stored at 30 pictures per second puts every t at an eighth of the film's
    // clock. The rate offered for a film fits the field whole.
    void typedRateSurvivesAFilm() {
        FilmOptions options = filmKindOptions(FilmKind::SmallMpeg1);
        options.fpsNum = 30;
        const QString thirty = writeFilm(dir_.filePath(QStringLiteral("dreissig")),
                                         QStringLiteral("a.mpeg"), options, 12);
        options.fpsNum = 24000;
        options.fpsDen = 1001;
        const QString film24 =
            writeFilm(dir_.filePath(QStringLiteral("kino")), QStringLiteral("b.mpeg"), options, 12);

        TavoWindow w;
        w.dialogs.expectFile(film24);
        w->LadenSpeedButton->click();
        const QString offered = w->fpsEdit->text();
        QVERIFY2(fieldShowsWhole(*w->fpsEdit, offered), qPrintable(offered));
        QVERIFY2(offered.startsWith(QStringLiteral("23")) || offered == QStringLiteral("24"),
                 qPrintable(offered));
        w.calibrate({120, 300, {100, 100}, {400, 500}, 2});
        w.clickTab(w->AblaufTabSheet);
        w.seek(3);
        w.clickAt({200, 200});
        // The offered text stands for the film's exact rate.
        const FilmClock& clock = w.session().filmClock();
        const long double ownTime = static_cast<long double>(clock.tick(3) - clock.tick(2)) *
                                    clock.timeBase.num / clock.timeBase.den;
        QVERIFY(std::abs(double(w.session().points().back().t - ownTime)) < 1e-15);
        w.dialogs.expectQuestion(DialogAnswer::Yes);
        w.clickTab(w->LoadTabSheet);

        w->fpsEdit->setText(QStringLiteral("240"));
        w.dialogs.expectFile(thirty);
        w->LadenSpeedButton->click();
        QCOMPARE(w->fpsEdit->text(), QStringLiteral("240"));
        w.calibrate({120, 300, {100, 100}, {400, 500}, 2});
        w.clickTab(w->AblaufTabSheet);
        w.seek(2);
        for (int i = 0; i < 4; ++i)
            w.clickAt({200 + 10 * i, 200});
        const std::vector<RecordedPoint>& points = w.session().points();
        QCOMPARE(points.size(), size_t(4));
        for (const RecordedPoint& p : points) {
            const long double clock = (p.frame - 2) / 30.0L;
            QVERIFY2(std::abs(double(p.t * 8 - clock)) < 1e-12,
                     qPrintable(QString::number(p.frame)));
        }
        w.dialogs.expectQuestion(DialogAnswer::Yes);
        w.form->close();
    }
};

QTEST_MAIN(FilmPlacesWindowTest)
#include "test_film_places_window.moc"
