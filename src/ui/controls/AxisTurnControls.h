#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavo {

// Turned axes on the set-up page, between "Set t=0" and "Marker unsichtbar": the button
// "Achsen drehen" (then a second point of the X axis is pressed) and the field of the angle in
// degrees. Its controls lie on the page itself, at their places.
class AxisTurnControls : public QObject {
    Q_OBJECT

public:
    explicit AxisTurnControls(QWidget* page);
    ~AxisTurnControls() override;

    // The angle's text, unless the pupil is typing in the field.
    void showAngle(const QString& text);
    QLineEdit* angleField() const { return angle_; }

signals:
    void turnChosen();
    // The pupil changed the angle's text and left the field or pressed Enter.
    void angleTyped(const QString& text);

private:
    QPushButton* turn_ = nullptr;
    QLabel* angleLabel_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QLabel* degrees_ = nullptr;
};

} // namespace tavo
