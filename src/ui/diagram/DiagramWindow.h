#pragma once

#include "core/PolynomialFit.h"
#include "core/fit/FitModel.h"
#include "ui/diagram/DiagramPoint.h"
#include "ui/diagram/SeriesTable.h"
#include "ui/dialogs/DialogSeam.h"

#include <QPointF>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class MotionChart;

// The window "Diagramm": y(t) above x(t) on one time axis, a parabola fitted to y(t) with the
// acceleration it gives, a straight line fitted to x(t), optionally the velocities. With several
// bodies each has its colour and its own fits; once every body has a mass, the centre of mass,
// the total momentum p_x(t) and the momentum of the fitted lines are shown too. Names and masses
// are typed here. Each of x(t) and y(t) can be fitted with another model than the line and the
// parabola; a chart of further quantities (velocities, accelerations, energies, the angle about
// a pivot) can be shown below, with a fit of its first series; Ctrl+C copies the series shown as
// tab-separated text. It shows what it is given through the setters and reports a click on a point
// with that point's frame, and a name or mass typed. Closing it only hides it; it keeps the name
// its picture was last saved under.
class DiagramWindow : public QWidget {
    Q_OBJECT

public:
    // `errorCaption` is the caption of the error display.
    DiagramWindow(DialogSeam& dialogs, QString errorCaption, QWidget* parent = nullptr);

    // The recorded points in the order they were clicked. An empty list also forgets a range
    // chosen for the fit.
    void setPoints(std::vector<DiagramPoint> points);
    // The bodies the points belong to; with one, the diagram shows no names or masses.
    void setBodies(std::vector<DiagramBody> bodies);
    // The frame the film shows now; its point is highlighted.
    void setCurrentFrame(int frame);

    // The pendulum's pivot in mm along the axes; none: no angles.
    void setPivot(std::optional<QPointF> pivot);

    // "Diagramm speichern": asks for a file and writes the diagram as a PNG picture.
    void saveDiagram();

    // The series shown, as Ctrl+C puts them on the clipboard.
    QString shownSeriesText() const;
    void copyShownSeries();

    // The fits in use (of the first body), for whoever wants the numbers.
    const std::optional<PolynomialFit>& xFit() const { return xFits_.front(); }
    const std::optional<PolynomialFit>& yFit() const { return yFits_.front(); }
    // The total momentum in kg * m/s of the bodies' fitted lines x(t), once all have a mass.
    const std::optional<double>& momentumOfLines() const { return momentum_; }

signals:
    void pointClicked(int frame);
    void bodyRenamed(int body, const QString& name);
    void bodyMassTyped(int body, std::optional<double> grams);

private:
    bool severalBodies() const { return bodies_.size() > 1; }
    bool massesKnown() const;
    void rebuildBodyPanel();
    void showBodiesInPanel();
    void nameTyped(int body);
    void massTyped(int body);
    void refresh();
    void showCentreAndMomentum(const std::vector<std::vector<DiagramPoint>>& ofBody);
    void setFitRange(double firstT, double lastT);
    void clearFitRange();
    void showResults();
    QString momentumText(const QLocale& locale) const;
    void buildChoices(QHBoxLayout* row);
    void showExtraChoice();
    void showExtra(const std::vector<std::vector<DiagramPoint>>& ofBody);
    void gravityTyped();
    void energyMassTyped();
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
    MotionChart* pChart_ = nullptr;
    QLabel* momentumLabel_ = nullptr;
    QWidget* bodyPanel_ = nullptr;
    QGridLayout* bodyGrid_ = nullptr;
    std::vector<QLineEdit*> nameEdits_;
    std::vector<QLineEdit*> massEdits_;
    QCheckBox* velocities_ = nullptr;
    QPushButton* wholeRange_ = nullptr;
    QPushButton* save_ = nullptr;

    QComboBox* yModel_ = nullptr;
    QComboBox* xModel_ = nullptr;
    QComboBox* extraChoice_ = nullptr;
    QComboBox* extraModel_ = nullptr;
    MotionChart* extraChart_ = nullptr;
    QLabel* extraText_ = nullptr;
    QWidget* energyPanel_ = nullptr;
    QLineEdit* energyMass_ = nullptr;
    QLineEdit* gravity_ = nullptr;

    std::vector<DiagramPoint> points_;
    std::optional<QPointF> pivot_;
    double gravityValue_ = 9.81; // m/s²
    // The curves of models other than the line for x and the parabola for y, of each body.
    std::vector<std::optional<FittedCurve>> xCurves_, yCurves_;
    std::optional<FittedCurve> extraCurve_;
    std::vector<ShownSeries> shown_;
    std::optional<std::pair<double, double>> fitRange_;
    std::vector<DiagramBody> bodies_{DiagramBody{}};
    std::vector<std::optional<PolynomialFit>> xFits_, yFits_; // of each body
    std::optional<PolynomialFit> centreFit_;
    std::optional<double> momentum_;
};

} // namespace tavo
