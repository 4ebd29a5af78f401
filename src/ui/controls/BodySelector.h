#pragma once

#include "core/Body.h"

#include <QObject>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace tavo {

// The bodies on the recording page: the selector right of the page's heading (the bodies, then
// "Neuer Körper" and, with two or more, "Körper entfernen") and below it the tick "Alle Körper
// pro Bild". Its controls lie on the page itself, at their places; it shows the bodies it is
// given and reports the pupil's choices.
class BodySelector : public QObject {
    Q_OBJECT

public:
    explicit BodySelector(QWidget* page);

    void showBodies(const std::vector<Body>& bodies, int selected);

signals:
    void bodyChosen(int body);
    void newBodyChosen();
    void removeChosen();
    void allPerPictureToggled(bool on);

private:
    void choose(int item);

    QComboBox* selector_ = nullptr;
    QCheckBox* allPerPicture_ = nullptr;
    QLabel* allPerPictureLabel_ = nullptr;
    int bodies_ = 0;
};

} // namespace tavo
