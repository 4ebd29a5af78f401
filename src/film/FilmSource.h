#pragma once

#include "film/FilmRate.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>

namespace tavo {

// The pictures of one local film file, each reachable by its frame index in any order.
// Frame N is always exactly the N-th picture a plain decode from the start gives, also for
// films with B pictures, open groups of pictures, a first time other than 0 and changing
// picture durations. Recently shown pictures are kept, so stepping back is cheap. One thread
// at a time calls a source; it decodes ahead on a thread of its own.
struct OpenControl;

class FilmSource {
public:
    // Kept pictures get 384 MiB, so that with the decoder's own buffers a film stays within
    // 512 MiB.
    static constexpr qint64 kDefaultCacheBudget = qint64(384) << 20;

    // Opens a local film. Throws EMCIDeviceError with a German text on failure.
    // A film larger than `maxDisplaySize` is scaled down once (aspect kept); empty: no limit.
    // `control` (may be null) learns how far the opening has read, and may cancel it.
    static std::unique_ptr<FilmSource> open(const QString& path, QSize maxDisplaySize = {},
                                            OpenControl* control = nullptr);
    ~FilmSource();
    FilmSource(const FilmSource&) = delete;
    FilmSource& operator=(const FilmSource&) = delete;

    int frameCount() const;         // the true number of pictures
    double framesPerSecond() const; // nominal or average rate
    QSize displaySize() const;      // upright, after the one-time scaling

    // Picture `index` (0 = first), Format_RGB32 at displaySize().
    // Throws EMCIDeviceError when the index lies outside the film or decoding fails.
    // Afterwards the next pictures in the direction of travel are decoded ahead on a worker
    // thread, so that the next step finds its picture ready.
    QImage frame(int index);
    // The same, giving up after the picture being decoded once `stop` is raised (by another
    // thread): then it throws PictureFinder::Stopped.
    QImage frame(int index, const std::atomic<bool>* stop);
    // Picture `index` when it is kept, as frame() gives it, without decoding; a null image
    // otherwise. Safe beside a frame() running on another thread.
    QImage keptFrame(int index);
    // The picture a decoder reaches first when it seeks for `index`: the nearest key picture at
    // or before it (0 when the film names none).
    int keyPictureFor(int index) const;
    // The kept picture nearest to `index` between `from` and `index`, without decoding; a null
    // image when none is kept. `*found` gets its number.
    QImage keptPictureNear(int index, int from, int* found);

    // While playing: decodes ahead forward from picture `shown` on the worker thread; pictures
    // before `due` are passed over.
    void playAhead(int shown, int due);
    // The newest picture after `after` up to `upTo` that is ready, without decoding; a null
    // image when none is. `*index` gets its number.
    QImage readyPicture(int after, int upTo, int* index);
    // Whether working ahead failed to decode picture `index`.
    bool failedAhead(int index) const;

    // How the film times its pictures, read once at open.
    FilmRate rate() const;
    // The upright size of the film's own pictures, before any scaling (film pixels).
    QSize filmSize() const;
    // Width over height of one upright film pixel (its sample aspect ratio; 1 when the film
    // names none).
    double pixelAspect() const;
    // The size the pictures are shown at within `limit`: the film's own size with its pixel
    // aspect applied, reduced to fit when larger (aspect kept); empty `limit`: no limit.
    QSize shownSizeWithin(QSize limit) const;
    // The film's own pixels of `area` (film pixels) of picture `index`, for a close look at a
    // film shown scaled down, or cut from the picture itself for a film shown at its own size:
    // an RGB32 image of the part of the area inside the picture, its offset() the part's
    // top-left corner; null when the area misses the picture. Cheap for one of the last few
    // pictures decoded; otherwise the picture is decoded again. Throws like frame().
    QImage filmPixels(int index, const QRect& area);

    // Test seam: each picture this source decodes (also ahead) takes `delay` longer.
    void setDecodeDelay(std::chrono::milliseconds delay);
    // Memory the kept pictures may take (default kDefaultCacheBudget).
    void setCacheBudget(qint64 bytes);

private:
    FilmSource();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace tavo
