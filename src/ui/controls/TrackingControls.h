#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace tavo {

class CandidateOverlay;
class PictureButton;
class VideoPanel;

// Automatic tracking's controls: on the recording page the button "Automatisch verfolgen" and
// the label telling how the last run ended; over the window the question about a doubtful place
// under the picture and the mark of that place on the video. Texts come in through the setters;
// where a film place lies on the video comes in through `panelPointOf`.
class TrackingControls : public QObject {
    Q_OBJECT

public:
    // The button and the label on `page`, showing `keyHint` before any run.
    TrackingControls(QWidget* page, const QString& keyHint, QObject* parent = nullptr);

    // Made once the video exists: the question stands in `window` under `video`'s picture.
    void coverVideo(QWidget* window, VideoPanel* video,
                    std::function<QPointF(QPointF)> panelPointOf);

    PictureButton* button() const { return button_; }
    // The label's short text and the whole one (tooltip, screen reader).
    void showStatus(const QString& shortText, const QString& message);
    // Asks `question` about `place` (film pixels), or ends the question.
    void ask(const QString& question, QPointF place);
    void endQuestion();
    // The film's size on the video changed: the question and its mark move with the picture.
    void place();

private:
    PictureButton* button_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* question_ = nullptr;
    CandidateOverlay* candidate_ = nullptr;
    VideoPanel* video_ = nullptr;
    std::function<QPointF(QPointF)> panelPointOf_;
    std::optional<QPointF> place_; // film pixels, while the question is asked
};

} // namespace tavo
