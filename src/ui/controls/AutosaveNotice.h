#pragma once

#include <QLabel>

namespace tavo {

// The line along the lower edge of the video that tells an autosave cannot be written (once,
// not a box per second) until autosave works again.
class AutosaveNotice : public QLabel {
    Q_OBJECT

public:
    // Lies in `window` along the lower edge of `video`; hidden until a failure.
    AutosaveNotice(QWidget* window, const QWidget* video);

    void showFailure(const QString& why);
    // The video's size or place changed.
    void place();

private:
    const QWidget* video_;
};

} // namespace tavo
