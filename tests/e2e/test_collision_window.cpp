// Two balls that collide elastically, clicked through the real window as two bodies with
// "Alle Körper pro Bild": one row per picture with x and y of each, the total momentum from
// straight lines through x(t) the same before and after the contact, the centre of mass on a
// straight line.

#include "core/PolynomialFit.h"
#include "data/CsvExport.h"
#include "filmgen/CollisionFilm.h"
#include "support/TavoWindow.h"

#include <QComboBox>
#include <cmath>

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

namespace {

QPoint pixelOf(QPointF place) {
    return QPoint(int(std::floor(place.x())), int(std::floor(place.y())));
}

// The slope in m/s of a straight line through a body's x (mm) over t, on the pictures whose
// time lies in [from, to].
double velocity(const std::vector<RecordedPoint>& points, int body, double from, double to) {
    std::vector<TimedValue> values;
    for (const RecordedPoint& p : points)
        if (p.body == body && double(p.t) >= from && double(p.t) <= to)
            values.push_back({double(p.t), double(p.x)});
    const auto line = FitLine(values);
    return line && values.size() >= 5 ? (line->valueAt(1) - line->valueAt(0)) / 1000 : std::nan("");
}

} // namespace

class TestCollisionWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void twoBodiesKeepTheirMomentum() {
        const QString path = dir_.filePath(QStringLiteral("stoss.mp4"));
        const CollisionTruth truth = makeCollisionFilm(path);
        TavoWindow window;
        window.dialogs.expectFile(path);
        window->LadenSpeedButton->click();
        window.clickTab(window->SetTabSheet);
        window->XButton->click();
        window.clickAt(pixelOf(truth.origin));
        window->YButton->click();
        window.clickAt(pixelOf(truth.origin + QPointF(0, -100)));
        window->MinButton->click();
        window.clickAt(pixelOf(truth.scaleStart));
        window->MaxButton->click();
        window.clickAt(pixelOf(truth.scaleEnd));
        window->DistanzEdit->setText(QString::number(truth.scaleMm));
        window.seek(0);
        window->T0Button->click();
        window.clickTab(window->AblaufTabSheet);

        // A second body from the selector's keyboard, then every picture: body 1, body 2.
        auto* bodies = window.control<QComboBox>("KoerperComboBox");
        bodies->setFocus();
        QTest::keyClick(bodies, Qt::Key_Down); // past the bodies to "Neuer Körper"
        QCOMPARE(window.session().bodies().size(), size_t(2));
        QCOMPARE(window.session().selectedBody(), 1);
        window.control<QCheckBox>("AlleKoerperCheckBox")->click();
        window->DatenStringGrid->setFocus();
        QTest::keyClick(window.form.get(), Qt::Key_1);
        QCOMPARE(window.session().selectedBody(), 0);
        for (size_t i = 0; i < truth.times.size(); ++i) {
            QCOMPARE(window->VideoMediaPlayer->Position(), int(i));
            window.clickAt(pixelOf(truth.balls[0][i]));
            QCOMPARE(window->VideoMediaPlayer->Position(), int(i)); // body 2 still to come
            window.clickAt(pixelOf(truth.balls[1][i]));
        }
        const std::vector<RecordedPoint>& points = window.session().points();
        QCOMPARE(points.size(), 2 * truth.times.size());

        // One row per picture, x and y of each body, no cell empty and none shifted.
        QCOMPARE(window->Table->RowCount(), int(truth.times.size()) + 1);
        QCOMPARE(window->Table->Cell(3, 0), QStringLiteral("x2/mm"));
        const QList<QByteArray> lines =
            ExportText(window.session(), ExportForm::GeoGebra).trimmed().split('\n');
        QCOMPARE(lines.size(), int(truth.times.size()) + 1);
        for (const QByteArray& line : lines)
            QCOMPARE(line.trimmed().split(',').size(), 5);

        // Momentum in kg·m/s, before and after the contact (a picture's margin either side).
        const double margin = 1.5 / 25;
        const double m[2] = {truth.massesGrams[0] / 1000, truth.massesGrams[1] / 1000};
        double before = 0, after = 0;
        for (int b = 0; b < 2; ++b) {
            before += m[b] * velocity(points, b, 0, truth.contactTime - margin);
            after += m[b] * velocity(points, b, truth.contactTime + margin, 10);
        }
        const double truthP = m[0] * truth.velocitiesBefore[0] + m[1] * truth.velocitiesBefore[1];
        qInfo("momentum before %.5f, after %.5f kg·m/s (true %.5f)", before, after, truthP);
        QVERIFY2(std::abs(after - before) <= 0.02 * std::abs(before),
                 qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));

        // The centre of mass moves on a straight line: at most 1 px RMS away from it.
        std::vector<TimedValue> centre;
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            centre.push_back({double(points[i].t),
                              double(m[0] * points[i].x + m[1] * points[i + 1].x) / (m[0] + m[1])});
        const auto line = FitLine(centre);
        QVERIFY(line);
        double squares = 0;
        for (const TimedValue& v : centre) {
            const double off = v.value - line->valueAt(v.t);
            squares += off * off;
        }
        const double mmPerPixel = truth.scaleMm / (truth.scaleEnd.x() - truth.scaleStart.x());
        const double rmsPixels = std::sqrt(squares / double(centre.size())) / mmPerPixel;
        qInfo("centre of mass off its straight line: %.3f px RMS", rmsPixels);
        QVERIFY2(rmsPixels <= 1, qPrintable(QString::number(rmsPixels)));
    }
};

QTEST_MAIN(TestCollisionWindow)
#include "test_collision_window.moc"
