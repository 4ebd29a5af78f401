#pragma once

#include "core/PolynomialFit.h"
#include "ui/DialogSeam.h"
#include "ui/diagram/DiagramPoint.h"

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavo {

class MotionChart;

// The window "Diagramm": y(t) above x(t) on one time axis, a parabola fitted to y(t) with the
// acceleration it gives, a straight line fitted to x(t), optionally the velocities. It shows what
// it is given through the setters and reports a click on a point with that point's frame.
// Closing it only hides it; it keeps the name its picture was last saved under.
class DiagramWindow : public QWidget {
    Q_OBJECT

public:
    // `errorCaption` is the caption of the error display.
    DiagramWindow(DialogSeam& dialogs, QString errorCaption, QWidget* parent = nullptr);

    // The recorded points in the order they were clicked. An empty list also forgets a range
    // chosen for the fit.
    void setPoints(std::vector<DiagramPoint> points);
    // The frame the film shows now; its point is highlighted.
    void setCurrentFrame(int frame);

    // "Diagramm speichern": asks for a file and writes the diagram as a PNG picture.
    void saveDiagram();

    // The fits in use, for whoever wants the numbers.
    const std::optional<PolynomialFit>& xFit() const { return xFit_; }
    const std::optional<PolynomialFit>& yFit() const { return yFit_; }

signals:
    void pointClicked(int frame);

private:
    void refresh();
    void setFitRange(double firstT, double lastT);
    void clearFitRange();
    void showResults();
    QImage picture();

    DialogSeam& dialogs_;
    QString errorCaption_;
    FileDialogState saveDialog_;

    QWidget* content_ = nullptr;
    MotionChart* yChart_ = nullptr;
    MotionChart* xChart_ = nullptr;
    QLabel* yEquation_ = nullptr;
    QLabel* xEquation_ = nullptr;
    QLabel* acceleration_ = nullptr;
    QLabel* range_ = nullptr;
    QCheckBox* velocities_ = nullptr;
    QPushButton* wholeRange_ = nullptr;
    QPushButton* save_ = nullptr;

    std::vector<DiagramPoint> points_;
    std::optional<std::pair<double, double>> fitRange_;
    std::optional<PolynomialFit> xFit_;
    std::optional<PolynomialFit> yFit_;
};

} // namespace tavo
