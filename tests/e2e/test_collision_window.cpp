// Two balls that collide elastically, clicked through the real window as two bodies with
// "Alle Körper pro Bild": one row per picture with x and y of each, the total momentum from
// straight lines through x(t) the same before and after the contact, the centre of mass on a
// straight line; the diagram gives the same momentum once the masses are typed there.

#include "core/PolynomialFit.h"
#include "data/CsvExport.h"
#include "filmgen/CollisionFilm.h"
#include "support/FilmPlaces.h"
#include "support/TavoWindow.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/MotionChart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QXYSeries>
#include <cmath>

using namespace tavo;
using namespace tavo::testing;
using namespace tavo::filmgen;

namespace {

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

// Types `text` into a field of the diagram window and ends the editing with Enter.
void type(DiagramWindow* diagram, const char* field, const QString& text) {
    auto* edit = diagram->findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY2(edit, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

int pointCount(MotionChart* chart, const QString& series) {
    for (QAbstractSeries* s : chart->chart()->series())
        if (s->name() == series && s->isVisible())
            return int(static_cast<QXYSeries*>(s)->count());
    return -1;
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

        // The diagram: each body's series by its name; momentum and centre once both masses
        // are typed; a fit range before and after the contact gives the momentum above.
        window.control<QPushButton>("DiagrammSpeedButton")->click();
        auto* diagram = window.form->findChild<DiagramWindow*>();
        auto* xChart = diagram->findChild<MotionChart*>(QStringLiteral("xChart"));
        auto* pChart = diagram->findChild<MotionChart*>(QStringLiteral("pChart"));
        const int pictures = int(truth.times.size());
        QCOMPARE(pointCount(xChart, QStringLiteral("Körper 2")), pictures);
        QCOMPARE(pointCount(xChart, QStringLiteral("Schwerpunkt")), -1);
        QVERIFY(!pChart->isVisible());
        QVERIFY(!diagram->momentumOfLines());
        type(diagram, "bodyName2", QStringLiteral("Blaue Kugel"));
        QCOMPARE(window.session().bodies()[1].name, QStringLiteral("Blaue Kugel"));
        QCOMPARE(bodies->itemText(1), QStringLiteral("Blaue Kugel"));
        QCOMPARE(pointCount(xChart, QStringLiteral("Blaue Kugel")), pictures);
        type(diagram, "bodyMass1", QStringLiteral("200"));
        QVERIFY(!pChart->isVisible()); // the second mass is still unknown
        type(diagram, "bodyMass2", QStringLiteral("300,0"));
        QCOMPARE(window.session().bodies()[1].massGrams, std::optional<double>(300));
        QVERIFY(pChart->isVisible());
        QCOMPARE(pointCount(xChart, QStringLiteral("Schwerpunkt")), pictures);
        QCOMPARE(pointCount(pChart, QStringLiteral("p_x gesamt")), pictures - 2);

        // A mistyped mass is refused with an error, and the mass stays.
        window.dialogs.expectError();
        type(diagram, "bodyMass2", QStringLiteral("dreihundert"));
        QVERIFY(window.dialogs.allConsumed());
        QVERIFY(window.dialogs.last().text.contains(QStringLiteral("dreihundert")));
        QCOMPARE(window.session().bodies()[1].massGrams, std::optional<double>(300));
        QCOMPARE(diagram->findChild<QLineEdit*>(QStringLiteral("bodyMass2"))->text(),
                 QStringLiteral("300"));

        emit xChart->rangeDragged(0, truth.contactTime - margin);
        QVERIFY(diagram->momentumOfLines());
        QVERIFY2(std::abs(*diagram->momentumOfLines() - before) < 1e-9,
                 qPrintable(QString::number(*diagram->momentumOfLines())));
        emit xChart->rangeDragged(truth.contactTime + margin, 10);
        QVERIFY2(std::abs(*diagram->momentumOfLines() - after) < 1e-9,
                 qPrintable(QString::number(*diagram->momentumOfLines())));
    }
};

QTEST_MAIN(TestCollisionWindow)
#include "test_collision_window.moc"
