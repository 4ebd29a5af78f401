// The diagram's choice of fit models, the further charts (velocities, accelerations, energies,
// the angle about a pivot) and the copy of the shown series, offscreen.

#include "core/PolynomialFit.h"
#include "support/ScriptedDialogs.h"
#include "ui/diagram/DiagramText.h"
#include "ui/diagram/DiagramWindow.h"
#include "ui/diagram/MotionChart.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>
#include <cmath>

using namespace tavo;
using testing::ScriptedDialogs;

namespace {

const QString kCaption = QStringLiteral("Tavo");

// A pendulum's bob 600 mm below its pivot at (0, 600), swinging with T = 1.56 s, δ = 0.05 1/s,
// filmed at 25 pictures per second for 8 s.
constexpr double kPeriod = 1.56, kDamping = 0.05;
std::vector<DiagramPoint> pendulumPoints() {
    std::vector<DiagramPoint> points;
    for (int frame = 0; frame <= 200; ++frame) {
        const double t = frame / 25.0;
        const double phi = 0.3 * std::exp(-kDamping * t) * std::sin(2 * M_PI * t / kPeriod);
        const double x = 600 * std::sin(phi), y = 600 - 600 * std::cos(phi);
        points.push_back({frame, t, x, y, 0, x, y});
    }
    return points;
}

// A body dropped from rest at y = 0: y = −g t² / 2.
std::vector<DiagramPoint> dropPoints() {
    std::vector<DiagramPoint> points;
    for (int frame = 0; frame <= 10; ++frame) {
        const double t = frame / 25.0;
        const double y = -9810.0 * t * t / 2;
        points.push_back({frame, t, 50.0, y, 0, 50.0, y});
    }
    return points;
}

QXYSeries* seriesNamed(MotionChart* chart, const QString& name) {
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->name() == name)
            return static_cast<QXYSeries*>(series);
    return nullptr;
}

struct Window {
    ScriptedDialogs dialogs;
    DiagramWindow window{dialogs, kCaption};
    MotionChart* y = window.findChild<MotionChart*>(QStringLiteral("yChart"));
    MotionChart* x = window.findChild<MotionChart*>(QStringLiteral("xChart"));
    QString label(const char* name) const {
        return window.findChild<QLabel*>(QLatin1String(name))->text();
    }
    QComboBox* box(const char* name) const {
        return window.findChild<QComboBox*>(QLatin1String(name));
    }
    MotionChart* extra() const {
        return window.findChild<MotionChart*>(QStringLiteral("extraChart"));
    }
    void choose(const char* name, const QString& text) {
        QComboBox* b = box(name);
        const int index = b->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        b->setCurrentIndex(index);
    }
    // What the body panel's owner does with a typed mass: it comes back with the bodies.
    void keepMasses() {
        QObject::connect(&window, &DiagramWindow::bodyMassTyped, &window,
                         [this](int, std::optional<double> grams) {
                             window.setBodies({{QStringLiteral("Körper 1"), Qt::blue, grams}});
                         });
    }
};

} // namespace

class DiagramFitsTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing chosen: the line and the parabola with the texts of old.
    void defaultsAreTheFitsOfOld() {
        Window w;
        const std::vector<DiagramPoint> points = pendulumPoints();
        w.window.setPoints(points);
        QCOMPARE(w.box("yModel")->currentText(), QStringLiteral("Parabel"));
        QCOMPARE(w.box("xModel")->currentText(), QStringLiteral("Gerade"));
        QCOMPARE(w.box("extraChoice")->currentText(), QStringLiteral("Keine weitere Größe"));
        std::vector<TimedValue> xs, ys;
        for (const DiagramPoint& p : points) {
            xs.push_back({p.t, p.x});
            ys.push_back({p.t, p.y});
        }
        const QLocale locale;
        QCOMPARE(w.label("xEquation"), lineEquation(QStringLiteral("x"), *FitLine(xs), locale));
        QCOMPARE(w.label("yEquation"),
                 parabolaEquation(QStringLiteral("y"), *FitParabola(ys), locale));
        QCOMPARE(w.label("acceleration"),
                 accelerationText(QStringLiteral("y"), *FitParabola(ys), locale));
        QVERIFY(seriesNamed(w.x, QStringLiteral("Gerade (Fit)")));
        QVERIFY(!w.extra()->isVisibleTo(&w.window));
    }

    // A damped oscillation chosen for x(t): its parameters, its curve; back to the line.
    void choosingAModel() {
        Window w;
        w.window.setPoints(pendulumPoints());
        const QString line = w.label("xEquation");
        w.choose("xModel", QStringLiteral("Gedämpfte Schwingung"));
        const QString text = w.label("xEquation");
        QVERIFY2(text.startsWith(QStringLiteral("x(t) = A · e^(−δ·t) · sin(2π·t/T + φ₀) + c\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nT = 1,5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nδ = 0,0")), qPrintable(text));
        QXYSeries* curve = seriesNamed(w.x, QStringLiteral("Gedämpfte Schwingung (Fit)"));
        QVERIFY(curve);
        QVERIFY(curve->count() > 100);
        // The parabola of y(t) is left alone.
        QVERIFY(w.label("acceleration").startsWith(QStringLiteral("a_y = ")));
        w.choose("xModel", QStringLiteral("Gerade"));
        QCOMPARE(w.label("xEquation"), line);
        QCOMPARE(seriesNamed(w.x, QStringLiteral("Gerade (Fit)"))->count(), 2);
    }

    // Points a model cannot describe: the German line and no curve.
    void notConvergedShowsNoCurve() {
        Window w;
        std::vector<DiagramPoint> points = pendulumPoints();
        for (DiagramPoint& p : points)
            p.y = 40.0;
        w.window.setPoints(points);
        w.choose("yModel", QStringLiteral("Harmonische Schwingung"));
        QVERIFY2(w.label("yEquation").startsWith(QStringLiteral("y(t): Fit nicht konvergiert, ")),
                 qPrintable(w.label("yEquation")));
        QCOMPARE(w.label("acceleration"), QStringLiteral("a_y: nur mit dem Fit Parabel"));
        QCOMPARE(seriesNamed(w.y, QStringLiteral("Harmonische Schwingung (Fit)"))->count(), 0);
    }

    // A range dragged across the chart: the chosen model is fitted over it alone.
    void draggedRangeIsFitted() {
        Window w;
        w.window.setPoints(pendulumPoints());
        w.choose("xModel", QStringLiteral("Harmonische Schwingung"));
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QXYSeries* curve = seriesNamed(w.x, QStringLiteral("Harmonische Schwingung (Fit)"));
        QCOMPARE(curve->at(curve->count() - 1).x(), 8.0);
        const QPoint from = w.x->viewportPosition(0.0, -250.0);
        const QPoint to = w.x->viewportPosition(4.01, -250.0);
        QTest::mousePress(w.x->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(w.x->viewport(), (from + to) / 2);
        QTest::mouseMove(w.x->viewport(), to);
        QTest::mouseRelease(w.x->viewport(), Qt::LeftButton, {}, to);
        QVERIFY2(w.label("fitRange").contains(QStringLiteral("101 Punkte")),
                 qPrintable(w.label("fitRange")));
        QVERIFY(std::fabs(curve->at(curve->count() - 1).x() - 4.0) < 0.05);
        QVERIFY(w.label("xEquation").contains(QStringLiteral("\nT = 1,5")));
    }

    // Energies need a mass; the typed mass and a typed g give E_kin + E_pot = 0 for a drop.
    void energiesWithATypedMass() {
        Window w;
        w.keepMasses();
        w.window.setBodies({{QStringLiteral("Körper 1"), Qt::blue, std::nullopt}});
        w.window.setPoints(dropPoints());
        w.choose("extraChoice", QStringLiteral("Energien"));
        QVERIFY(w.extra()->isVisibleTo(&w.window));
        QCOMPARE(w.label("extraText"), QStringLiteral("Energien: erst die Masse eingeben (in g)"));
        auto* mass = w.window.findChild<QLineEdit*>(QStringLiteral("energyMass"));
        QVERIFY(mass->isVisibleTo(&w.window));
        mass->setText(QStringLiteral("200"));
        emit mass->editingFinished();
        QXYSeries* total = seriesNamed(w.extra(), QStringLiteral("E_ges"));
        QXYSeries* potential = seriesNamed(w.extra(), QStringLiteral("E_pot"));
        QVERIFY(total && potential);
        QCOMPARE(total->count(), 9);
        for (const QPointF& p : total->points())
            QVERIFY(std::fabs(p.y()) < 1e-12);
        // At t = 0.4 s, 0.7848 m below the X axis: E_pot = 0.2 kg · g · (−0.7848 m).
        QVERIFY(std::fabs(potential->points().last().y() - 0.2 * 9.81 * -0.7848) < 1e-12);
        auto* gravity = w.window.findChild<QLineEdit*>(QStringLiteral("gravity"));
        QCOMPARE(gravity->text(), QStringLiteral("9,81"));
        gravity->setText(QStringLiteral("1,62"));
        emit gravity->editingFinished();
        potential = seriesNamed(w.extra(), QStringLiteral("E_pot"));
        QVERIFY(std::fabs(potential->points().last().y() - 0.2 * 1.62 * -0.7848) < 1e-12);
        // No number: the old g stays, with a German message.
        w.dialogs.expectError();
        gravity->setText(QStringLiteral("schwer"));
        emit gravity->editingFinished();
        QCOMPARE(gravity->text(), QStringLiteral("1,62"));
        QVERIFY(w.dialogs.allConsumed());
        QVERIFY(w.dialogs.last().text.contains(QStringLiteral("Fallbeschleunigung")));
    }

    // The angle about the pivot, fitted with a damped oscillation.
    void angleAboutThePivot() {
        Window w;
        w.window.setPoints(pendulumPoints());
        auto* items = qobject_cast<QStandardItemModel*>(w.box("extraChoice")->model());
        QVERIFY(!items->item(4)->isEnabled()); // no pivot, no angle
        w.window.setPivot(QPointF(0, 600));
        QVERIFY(items->item(4)->isEnabled());
        w.choose("extraChoice", QStringLiteral("Winkel φ(t)"));
        w.choose("extraModel", QStringLiteral("Gedämpfte Schwingung"));
        QXYSeries* angle = seriesNamed(w.extra(), QStringLiteral("φ gemessen"));
        QVERIFY(angle);
        QCOMPARE(angle->count(), 201);
        const QString text = w.label("extraText");
        QVERIFY2(text.startsWith(QStringLiteral("φ(t) = A · e^(−δ·t)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nT = 1,560")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nδ = 0,050")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nA = 17,1887")), qPrintable(text)); // 0.3 rad
    }

    // Ctrl+C: one column per shown series, the locale's decimal comma, tab-separated.
    void copiesTheShownSeries() {
        Window w;
        w.window.setPoints(dropPoints());
        w.choose("extraChoice", QStringLiteral("Geschwindigkeiten"));
        w.window.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&w.window, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 13); // header, 11 times, and the empty rest after the last line
        QCOMPARE(lines[0], QStringLiteral("t / s\ty / mm\tx / mm\tv_x / mm/s\tv_y / mm/s\t"
                                          "|v| / mm/s"));
        QCOMPARE(lines[1], QStringLiteral("0,0000\t0,00\t50,00\t\t\t"));
        QCOMPARE(lines[2], QStringLiteral("0,0400\t-7,85\t50,00\t0,0\t-392,4\t392,4"));
        QCOMPARE(lines[12], QString());
    }
};

QTEST_MAIN(DiagramFitsTest)
#include "test_diagram_fits.moc"
