#pragma once

// A pupil beside a tracking run in the window: answers each question about a doubtful place as
// a pupil who knows where the body is: Enter when the marked place lies within `tolerance` film
// pixels of the truth, else a press on the true place. Answers come from the event loop after
// the question, as a pupil's would.

#include "support/TavoWindow.h"
#include "ui/document/AutoTracking.h"
#include "ui/document/MeasurementDocument.h"

#include <QObject>
#include <QPointF>
#include <cmath>
#include <functional>
#include <set>

namespace tavo::testing {

class TrackingPupil : public QObject {
public:
    // `truth`: the body's place on a picture in film pixels as the session keeps them (pixel n
    // covers n .. n + 1).
    TrackingPupil(TavoWindow& window, std::function<QPointF(int frame)> truth,
                  double tolerance = 1.0)
        : window_(window), truth_(std::move(truth)), tolerance_(tolerance) {
        tracking_ = &window.form->document().tracking();
        connect(tracking_, &AutoTracking::asked, this, &TrackingPupil::answer,
                Qt::QueuedConnection);
    }

    int asked = 0;
    std::set<int> confirmed; // pictures whose marked place the pupil took
    std::set<int> corrected; // pictures where the pupil pressed the true place instead
    QString lastQuestion;    // the line under the video, as a screen reader reads it

private:
    void answer(int frame, QPointF place) {
        if (!tracking_->asking() || tracking_->lookedAt() != frame)
            return; // the run ended or went on meanwhile
        ++asked;
        lastQuestion = window_.control<QWidget>("TrackFrageLabel")->accessibleName();
        const QPointF truth = truth_(frame);
        if (std::hypot(place.x() - truth.x(), place.y() - truth.y()) <= tolerance_) {
            confirmed.insert(frame);
            QTest::keyClick(window_->DatenStringGrid, Qt::Key_Return);
            return;
        }
        corrected.insert(frame);
        const QPointF scale = window_.session().filmScale();
        window_.clickAt(
            QPoint(int(std::floor(truth.x() / scale.x())), int(std::floor(truth.y() / scale.y()))));
    }

    TavoWindow& window_;
    std::function<QPointF(int)> truth_;
    double tolerance_;
    AutoTracking* tracking_ = nullptr;
};

} // namespace tavo::testing
