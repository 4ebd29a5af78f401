#pragma once

#include "film/DecoderCursor.h"
#include "film/LibavPointers.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace tavo {

class FilmIndex;
class PictureCache;
class PictureConverter;
class PictureReader;
class RecentFrames;
struct SeekPoint;

// Finds pictures by their number with the one decoder of a film: decides whether to decode on
// from where the decoder stands or to seek, knows through its cursor which picture each decoded
// one is, converts the wanted picture and keeps those worth keeping on the way. Calls must not
// overlap; its owner hands it from thread to thread.
class PictureFinder {
public:
    using Reopen = std::function<std::unique_ptr<PictureReader>()>;
    // Decodes from `reader`; `reopen` gives the film freshly opened for a decode from its start.
    // `recent` (may be null) gets every wanted picture as decoded.
    PictureFinder(const FilmIndex& index, std::unique_ptr<PictureReader> reader, Reopen reopen,
                  std::unique_ptr<PictureConverter> converter, PictureCache& kept,
                  RecentFrames* recent = nullptr);
    ~PictureFinder();
    PictureFinder(const PictureFinder&) = delete;
    PictureFinder& operator=(const PictureFinder&) = delete;

    // Raised by another thread, makes the running find() give up after the picture it decodes.
    struct Stopped {};

    // Picture `n`, also kept; a null image when the film does not give it. `lastShown` is the
    // picture shown before: a step back keeps more of the way. Throws EMCIDeviceError when
    // reading fails, Stopped when `stop` (may be null) was raised. After a failure the next
    // find() seeks afresh.
    QImage find(int n, int lastShown, const std::atomic<bool>* stop = nullptr);
    // Test seam: every find() first waits `ms`, as on a slow machine.
    void setDelay(int ms) { delayMs_ = ms; }
    // Reading gives up when `cancelled` is raised (null: never).
    void setCancelFlag(const std::atomic<bool>* cancelled);

private:
    QImage findOrThrow(int n);
    void adopt(std::unique_ptr<PictureReader> reader);
    QImage decodeUntil(int n, int keepFrom);
    bool keep(const DecoderCursor::Placed& placed, int n, int keepFrom, QImage& result);
    bool seekTo(const SeekPoint& point);
    void rewind();
    int keepStart(int n, int from) const;
    QImage convert(const AVFrame* frame);

    const FilmIndex& index_;
    std::unique_ptr<PictureReader> reader_;
    Reopen reopen_;
    std::unique_ptr<PictureConverter> converter_;
    PictureCache& kept_;
    RecentFrames* recent_;
    DecoderCursor cursor_;
    FramePtr frame_;
    const std::atomic<bool>* stop_ = nullptr;
    int lastShown_ = -1;
    std::atomic<int> delayMs_{0};
};

} // namespace tavo
