#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace tavo {

class FilmSource;

// The one picture pipeline of an open film: whoever wants a picture asks the view, which
// decodes on a worker thread of its own and hands each picture over on the thread the view
// lives on, with its number. Requests coalesce: a newer one replaces one not yet begun, and
// stops one being decoded, so the newest wins. The view never decodes on the asking thread; it
// only waits when asked to (waitShown()).
//
// Besides exact pictures it gives previews (a picture near the asked one that is quick to
// have: one kept, or the key picture before it) and the film's own pixels of the picture
// shown, for a close look at a film shown scaled down.
class FilmView : public QObject {
    Q_OBJECT

public:
    explicit FilmView(QObject* parent = nullptr);
    ~FilmView() override;
    FilmView(const FilmView&) = delete;
    FilmView& operator=(const FilmView&) = delete;

    // Takes over an open film and starts the worker; null closes the film (waits for a decode
    // in progress to give up).
    void setSource(std::unique_ptr<FilmSource> source);
    FilmSource* source() const { return source_.get(); }

    // Asks for picture `frame`; shown() follows. Returns the request's number.
    uint64_t request(int frame);
    // Asks for a preview near `frame`; previewShown() follows unless an exact request comes
    // first.
    void requestPreview(int frame);
    // Whether an exact picture asked for has not been handed over yet.
    bool pending() const { return requested_ != delivered_; }
    // The frame asked for last (the one shown when nothing is pending); -1 before any.
    int target() const { return target_; }
    // Waits at most `patience` (negative: as long as it takes) for the newest request's picture
    // and hands it over before returning; true when it was handed over.
    bool waitShown(std::chrono::milliseconds patience);

    // The film's own pixels of `area` of picture `frame` when they are ready; otherwise asks the
    // worker for them, returns a null image and emits filmPixelsReady() once they are.
    QImage filmPixels(int frame, const QRect& area);

    // Test seam: each picture of the open film is decoded this much slower, as on a slow
    // machine (see FilmSource::setDecodeDelay).
    void setDecodeDelay(std::chrono::milliseconds delay);

signals:
    // Picture `frame` asked for is ready (a null image: it cannot be decoded).
    void shown(int frame, const QImage& picture);
    // A preview for a frame asked for: picture `frame`, near it.
    void previewShown(int frame, const QImage& picture);
    void filmPixelsReady();

private:
    void run();
    void decodeExact(std::unique_lock<std::mutex>& lock);
    void decodePreview(std::unique_lock<std::mutex>& lock);
    void cutFilmPixels(std::unique_lock<std::mutex>& lock);
    void post();
    Q_INVOKABLE void deliver();
    void stopWorker();

    std::unique_ptr<FilmSource> source_;
    std::thread worker_;
    // Guards everything the worker and the asking thread share below.
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the worker waits for work
    std::condition_variable finished_; // waitShown() waits for a result
    bool quit_ = false;
    int exactFrame_ = -1;   // the newest exact request not yet taken up by the worker, or -1
    int previewFrame_ = -1; // the same for a preview
    int pixelsFrame_ = -1;  // the same for film pixels
    bool hasResult_ = false;
    bool resultExact_ = false;
    int resultFrame_ = -1;
    QImage result_;
    uint64_t resultRequest_ = 0;
    int pixelsOf_ = -1; // the frame whose film pixels are ready (or could not be had)
    QImage pixels_;
    // Raised to stop the picture being decoded for an older request.
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> newest_{0};

    // On the view's own thread only.
    uint64_t requested_ = 0;
    uint64_t delivered_ = 0;
    int target_ = -1;
};

} // namespace tavo
