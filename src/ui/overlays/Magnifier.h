#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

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

    // Gives the film's own pixels of an area (film pixels) of the picture now shown, with
    // offset() at their top-left corner (see FilmDevice::filmPixels).
    using PixelSource = std::function<QImage(const QRect& area)>;
    // The film's pictures are `filmSize` large and shown at `shownSize`; an empty size hides
    // the magnifier. Asks `pixels` only for what it shows, when it shows it.
    void setFilm(PixelSource pixels, const QSize& filmSize, const QSize& shownSize);
    // Another picture is shown: its pixels are asked for anew.
    void pictureChanged();
    // A film of one picture, `film`, shown at `shownSize`.
    void setFilmPicture(const QImage& film, const QSize& shownSize);

    // Only an active magnifier appears; an inactive one hides at once.
    void setActive(bool active);

    // Shows the magnifier for the cursor at `cursor` (panel pixels), as a move of the cursor
    // there does.
    void showFor(const QPoint& cursor);
    // The film pixel at the cross hair.
    QPoint filmCentre() const { return filmCentre_; }
    // Moves the cross hair by whole film pixels from the pixel under the cursor, within a panel
    // pixel's reach, until the cursor moves; false (nothing moved) while the magnifier is hidden.
    bool nudge(const QPoint& filmPixels);
    // The film pixel a press at `press` (panel pixels) aims at: the moved cross hair's; nothing
    // when the cross hair was not moved, or the press is not where the cursor stood.
    std::optional<QPoint> aimedFilmPixel(const QPoint& press) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<QWidget> panel_;
    PixelSource pixelsOf_;
    QSize filmSize_;
    QSize shownSize_;
    // The pixels around the cross hair, for the area they were asked for.
    QImage pixels_;
    QRect pixelsArea_;
    bool active_ = false;
    bool cursorOnPanel_ = false;
    QPoint cursor_;
    QPoint filmCentre_;
    QPoint nudge_;
};

} // namespace tavo
