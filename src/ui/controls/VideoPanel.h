#pragma once

#include <QImage>
#include <QWidget>

namespace tavo {

// The main area of the window: shows the film's picture with its top-left corner at the panel's
// origin, at the size it is shown at (the picture's own size unless set), and reports every
// mouse press in panel pixels.
class VideoPanel : public QWidget {
    Q_OBJECT

public:
    explicit VideoPanel(QWidget* parent = nullptr);

    // Shows `picture` (a null image clears the panel).
    void ShowPicture(const QImage& picture);
    // Shows `picture` as a preview, marked "Vorschau", until the next ShowPicture().
    void ShowPreview(const QImage& picture);
    bool ShowsPreview() const { return preview_; }
    // The mark drawn on a preview.
    static QString previewText();
    const QImage& Picture() const { return picture_; }
    // The size pictures are drawn at; a picture of another size (decoded for an earlier size of
    // the window) is scaled to it. Empty: each picture at its own size.
    void setShownSize(QSize size);
    QSize shownSize() const { return shownSize_.isEmpty() ? picture_.size() : shownSize_; }

signals:
    // Every press of any mouse button; the second press of a double click as well.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void reportPress(QMouseEvent* event);

    void paintPreviewBadge(QPainter& painter);

    QImage picture_;
    QSize shownSize_;
    bool preview_ = false;
};

} // namespace tavo
