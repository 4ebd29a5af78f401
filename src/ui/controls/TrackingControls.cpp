/*
 * Puts the tracking button and its status label on the page, and later a question label and a
 * candidate mark over the video. The calls have an order: coverVideo() must run before ask() or
 * endQuestion(), because it creates the widgets they use. ask() stores the film place and place()
 * turns it into panel pixels, so place() can be called again whenever the picture's size changes.
 */
#include "ui/controls/TrackingControls.h"

#include "ui/controls/ControlFactory.h"
#include "ui/controls/PictureButton.h"
#include "ui/controls/VideoPanel.h"
#include "ui/overlays/CandidateOverlay.h"

#include <QLabel>
#include <algorithm>

namespace tavo {

TrackingControls::TrackingControls(QWidget* page, const QString& keyHint, QObject* parent)
    : QObject(parent) {
    button_ = makePictureButton(page, "TrackSpeedButton", QRect(219, 336, 23, 22), Picture::Track,
                                tr("Automatisch verfolgen"));
    button_->setAccessibleDescription(tr("Taste A; anhalten mit Esc"));
    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("TrackStatusLabel"));
    status_->setGeometry(204, 364, 62, 78);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setText(keyHint);
}

void TrackingControls::coverVideo(QWidget* window, VideoPanel* video,
                                  std::function<QPointF(QPointF)> panelPointOf) {
    video_ = video;
    panelPointOf_ = std::move(panelPointOf);
    // The question about a doubtful place stands in the free space under the picture.
    question_ = new QLabel(window);
    question_->setObjectName(QStringLiteral("TrackFrageLabel"));
    question_->setAutoFillBackground(true);
    question_->setMargin(2);
    question_->hide();
    candidate_ = new CandidateOverlay(video);
    candidate_->setObjectName(QStringLiteral("Kandidat"));
    candidate_->cover(video);
    candidate_->hide();
}

void TrackingControls::showStatus(const QString& shortText, const QString& message) {
    status_->setText(shortText);
    // The whole text, also for a screen reader; the label's own text may be the short form.
    status_->setToolTip(message);
    status_->setAccessibleName(shortText);
    status_->setAccessibleDescription(message);
}

void TrackingControls::ask(const QString& question, QPointF place) {
    question_->setText(question);
    question_->setAccessibleName(question);
    question_->adjustSize();
    place_ = place;
    // The parameter hides the method's name, hence this->. The text must be sized and place_ set
    // before this call, since place() uses the label's height and returns at once without a place.
    this->place();
    question_->show();
    question_->raise();
    candidate_->show();
    candidate_->raise();
}

void TrackingControls::place() {
    if (!place_)
        return;
    // Under the picture where it leaves room, else over its lower edge.
    const int below = video_->shownSize().height() + 4;
    // With a panel 480 high and a question 20 high, a picture of 300 gives 304, just below it; a
    // picture of 470 gives 474, cut to 460 so the question stays inside the panel.
    const int top = std::max(0, std::min(below, video_->height() - question_->height()));
    question_->move(video_->x() + 4, video_->y() + top);
    candidate_->setCandidate(panelPointOf_(*place_));
}

void TrackingControls::endQuestion() {
    place_.reset();
    question_->hide();
    candidate_->setCandidate(std::nullopt);
    candidate_->hide();
}

} // namespace tavo
