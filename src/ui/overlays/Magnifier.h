#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace tavo {

// A loupe that follows the cursor over the video panel and shows the film's own pixels around
// it, enlarged four times, with a cross hair on the pixel a press there would measure. For a
// film shown scaled down it shows the pixels before scaling. It never covers the cursor's
// pixel, stays inside the panel and lets every mouse press through.
class Magnifier : public QWidget {
    Q_OBJECT

public:
    explicit Magnifier(QWidget* parent);

    // Follows the cursor over `panel` (switches the panel's mouse tracking on).
    void watch(QWidget* panel);

    // `film`: the picture now shown, at the film's own size; `shownSize`: the size the panel
    // shows it at. A null picture hides the magnifier.
    void setFilmPicture(const QImage& film, const QSize& shownSize);

    // Only an active magnifier appears; an inactive one hides at once.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // Shows the magnifier for the cursor at `cursor` (panel pixels), as a move of the cursor
    // there does.
    void showFor(const QPoint& cursor);
    // The film pixel at the cross hair.
    QPoint filmCentre() const { return filmCentre_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<QWidget> panel_;
    QImage film_;
    QSize shownSize_;
    bool active_ = false;
    bool cursorOnPanel_ = false;
    QPoint cursor_;
    QPoint filmCentre_;
};

} // namespace tavo
