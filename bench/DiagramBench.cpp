/*
 * Times how long a shown diagram window takes to accept a list that has grown by one point. A
 * synthetic swing supplies the points, and the same measurement runs twice on one window: first as
 * it opens, then with more curves and fits switched on. The event loop runs between updates, so
 * painting stays outside the timed part.
 */
#include "DiagramBench.h"

#include "BenchSupport.h"
#include "ui/diagram/DiagramWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <cstdio>

namespace tavo::bench {

namespace {

// Refuses every dialog: the bench asks nothing.
class NoDialogs : public DialogSeam {
public:
    void showError(QWidget*, const QString&, const QString&) override {}
    void showMessage(QWidget*, const QString&, const QString&) override {}
    DialogAnswer askYesNo(QWidget*, const QString&, const QString&) override {
        return DialogAnswer::Closed;
    }
    bool runFileDialog(QWidget*, FileDialogState&) override { return false; }
};

// A pendulum's bob clicked at 100 pictures per second: 600 mm below the pivot at (0, 700).
DiagramPoint swing(int i) {
    const double t = i * 0.01;
    // The swing starts at 0.35 rad and decays slowly; at i = 0 the angle is 0, which puts the bob
    // at (0, 100).
    const double angle = 0.35 * std::exp(-0.05 * t) * std::sin(2 * M_PI * t / 1.56);
    const double x = 600 * std::sin(angle), y = 700 - 600 * std::cos(angle);
    return DiagramPoint{i, t, x, y, 0, x, y};
}

void measure(const char* what, DiagramWindow& diagram) {
    std::vector<DiagramPoint> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back(swing(i));
    diagram.setPoints(points);
    // Handles the events of the first full update now, so they don't fall into the first timed
    // one.
    QApplication::processEvents();
    std::vector<double> times;
    for (int added = 0; added < 20; ++added) {
        points.push_back(swing(int(points.size())));
        // Copied before the stopwatch starts and then moved in, so the copy is not part of the
        // figure.
        std::vector<DiagramPoint> handed = points; // the window hands over a list of its own
        const Stopwatch watch;
        diagram.setPoints(std::move(handed));
        times.push_back(watch.ms());
        QApplication::processEvents(); // the paint, not timed
    }
    std::printf("  %-46s %9.3f ms  (longest %.3f ms)\n", what, median(times), maximum(times));
}

} // namespace

void measureDiagramUpdate() {
    std::printf("Diagram after one point added to 2 000 (median and longest of 20):\n");
    NoDialogs dialogs;
    DiagramWindow diagram(dialogs, QStringLiteral("Tavo"));
    diagram.show();
    measure("line and parabola", diagram);
    // Empties the diagram so that the choices below are made without the 2 020 points left by the
    // first measurement.
    diagram.setPoints({});
    diagram.findChild<QComboBox*>(QStringLiteral("xModel"))
        ->setCurrentIndex(int(FitModel::DampedOscillation));
    diagram.findChild<QCheckBox*>()->setChecked(true); // the velocities
    // The same pivot that swing() turns about, so the angle shown is its damped sine.
    diagram.setPivot(QPointF(0, 700));
    diagram.findChild<QComboBox*>(QStringLiteral("extraChoice"))->setCurrentIndex(4); // φ(t)
    // The models start at index 1 in this box, but at 0 in xModel.
    diagram.findChild<QComboBox*>(QStringLiteral("extraModel"))
        ->setCurrentIndex(1 + int(FitModel::DampedOscillation));
    measure("damped x(t), velocities, fitted φ(t)", diagram);
}

} // namespace tavo::bench
