/*
 * Lays a label over the bottom of the video and fills it when a failure is reported. The video's
 * x() and y() are used unconverted, so it must be a direct child of the same window.
 */
#include "ui/controls/AutosaveNotice.h"

#include "core/Errors.h"

#include <algorithm>

namespace tavo {

AutosaveNotice::AutosaveNotice(QWidget* window, const QWidget* video)
    : QLabel(window), video_(video) {
    setObjectName(QStringLiteral("SicherungLabel"));
    setAutoFillBackground(true);
    setMargin(2);
    setWordWrap(true);
    hide();
}

void AutosaveNotice::showFailure(const QString& why) {
    const QString text = tr("Die Sicherungskopie der Messung lässt sich nicht schreiben: %1 Tavo "
                            "versucht es weiter; \"Messung speichern\" sichert sie.")
                             .arg(errorDisplayText(why));
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
}

// Along the lower edge of the video, below the picture where it leaves room.
void AutosaveNotice::place() {
    // The width comes first: the text wraps, so the height that adjustSize() finds and move()
    // needs depends on it.
    setFixedWidth(std::max(100, video_->width() - 8));
    adjustSize();
    move(video_->x() + 4, video_->y() + video_->height() - height() - 4);
}

} // namespace tavo
