// The film's own frame rate in the window: "Bildfolge" is filled when a film is opened, at the
// start and from the open dialog, and a film with varying picture durations shows a hint.

#include "core/NumberText.h"
#include "film/FilmSource.h"
#include "support/TavoWindow.h"
#include "ui/controls/FrameRateField.h"

#include <cmath>

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

class FilmRateWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A small MPEG-1 film at `num` / `den` pictures per second, in its own folder as
    // "demo.mpeg"; gives the folder.
    QString filmAtRate(int num, int den) {
        const QString folder = dir_.filePath(QStringLiteral("%1-%2").arg(num).arg(den));
        QDir().mkpath(folder);
        FilmOptions options = filmKindOptions(FilmKind::SmallMpeg1);
        options.fpsNum = num;
        options.fpsDen = den;
        FilmWriter writer(folder + QStringLiteral("/demo.mpeg"), options);
        for (int i = 0; i < 12; ++i)
            writer.write(testPicture(QSize(options.width, options.height), i));
        writer.finish();
        return folder;
    }

    QLabel* hint(const TavoWindow& f) const { return f.control<QLabel>("BildfolgeHinweisLabel"); }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void rateOfTheFilmAtStart_data() {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<QString>("text");
        QTest::newRow("25") << 25 << 1 << "25";
        QTest::newRow("30") << 30 << 1 << "30";
        QTest::newRow("29.97") << 30000 << 1001 << "29" + QString(LocaleDecimalSeparator()) + "97";
        QTest::newRow("50") << 50 << 1 << "50";
    }

    void rateOfTheFilmAtStart() {
        QFETCH(int, num);
        QFETCH(int, den);
        TavoWindow f(filmAtRate(num, den));
        QTEST(f->fpsEdit->text(), "text");
        QTEST(f.session().fpsText(), "text");
        QVERIFY(!hint(f)->isVisible());
        QVERIFY(f.dialogs.shown().empty());
    }

    // Each film opened sets the field anew while it holds the rate offered for the film before
    // (a typed rate stays: test_film_places_window); only the film with varying picture
    // durations shows the hint, beside the field, without a box.
    void rateOfEachFilmOpened() {
        const QString vfr = dir_.filePath(QStringLiteral("wechselnd.mp4"));
        makeTestFilm(FilmKind::VariableRateMp4, vfr, 30);
        const double vfrRate = FilmSource::open(vfr)->rate().average;
        QVERIFY(vfrRate > 1 && vfrRate < 100);
        const QString thirty = filmAtRate(30, 1) + QStringLiteral("/demo.mpeg");

        TavoWindow f; // on a film of 25 pictures per second
        QCOMPARE(f->fpsEdit->text(), QStringLiteral("25"));
        f.dialogs.expectFile(thirty);
        f->LadenSpeedButton->click();
        QCOMPARE(f->fpsEdit->text(), QStringLiteral("30"));
        QVERIFY(!hint(f)->isVisible());

        f.dialogs.expectFile(vfr);
        f->LadenSpeedButton->click();
        QCOMPARE(f->fpsEdit->text(), offeredFrameRateText(vfrRate, *f->fpsEdit));
        QVERIFY(hint(f)->isVisible());
        QVERIFY(hint(f)->text().contains(QStringLiteral("Uhr des Films")));
        QCOMPARE(hint(f)->accessibleName(), hint(f)->text());
        QCOMPARE(hint(f)->parentWidget(), static_cast<QWidget*>(f->LoadTabSheet));
        // Below the field, inside the page, clear of the page's other controls.
        QVERIFY(hint(f)->y() > f->fpsEdit->geometry().bottom());
        QVERIFY(f->LoadTabSheet->rect().contains(hint(f)->geometry()));
        for (QWidget* other : f->LoadTabSheet->findChildren<QWidget*>())
            if (other != hint(f) && other->isVisible() && other->parentWidget() == f->LoadTabSheet)
                QVERIFY2(!other->geometry().intersects(hint(f)->geometry()),
                         qPrintable(other->objectName()));

        f.dialogs.expectFile(smallFilmFolder(TavoWindow::DefaultFrames) +
                             QStringLiteral("/demo.mpeg"));
        f->LadenSpeedButton->click();
        QCOMPARE(f->fpsEdit->text(), QStringLiteral("25"));
        QVERIFY(!hint(f)->isVisible());

        // A film that cannot be opened changes neither.
        f.dialogs.expectFile(dir_.filePath(QStringLiteral("fehlt.mpeg")));
        f.dialogs.expectError();
        f->fpsEdit->setText(QStringLiteral("40"));
        f->LadenSpeedButton->click();
        QCOMPARE(f->fpsEdit->text(), QStringLiteral("40"));
        QVERIFY(f.dialogs.allConsumed());
    }
};

QTEST_MAIN(FilmRateWindowTest)
#include "test_film_rate_window.moc"
