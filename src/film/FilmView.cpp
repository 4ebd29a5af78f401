#include "film/FilmView.h"

#include "film/FilmPixels.h"
#include "film/FilmSource.h"
#include "film/PictureFinder.h"

#include <exception>

namespace tavo {

FilmView::FilmView(QObject* parent) : QObject(parent) {}

FilmView::~FilmView() {
    stopWorker();
}

void FilmView::setSource(std::unique_ptr<FilmSource> source) {
    stopWorker();
    source_ = std::move(source);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = false;
        exactFrame_ = previewFrame_ = pixelsFrame_ = -1;
        hasResult_ = false;
        result_ = {};
        pixelsOf_ = -1;
        pixels_ = {};
    }
    delivered_ = requested_;
    target_ = -1;
    if (source_)
        worker_ = std::thread([this] { run(); });
}

void FilmView::stopWorker() {
    if (!worker_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// A picture decoded ahead is handed over without the worker: a step forward costs no more than
// looking it up.
uint64_t FilmView::request(int frame) {
    target_ = frame;
    newest_ = ++requested_;
    QImage kept = source_ ? source_->keptFrame(frame) : QImage();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previewFrame_ = -1; // an exact picture is coming: a preview would only be in its way
        stop_ = true;       // whatever the worker decodes now is outdated
        if (kept.isNull()) {
            exactFrame_ = frame;
        } else {
            exactFrame_ = -1;
            hasResult_ = true;
            resultExact_ = true;
            resultFrame_ = frame;
            resultRequest_ = requested_;
            result_ = std::move(kept);
            post();
        }
    }
    wake_.notify_all();
    return requested_;
}

void FilmView::requestPreview(int frame) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previewFrame_ = frame;
    }
    wake_.notify_all();
}

void FilmView::setDecodeDelay(std::chrono::milliseconds delay) {
    if (source_)
        source_->setDecodeDelay(delay);
}

bool FilmView::waitShown(std::chrono::milliseconds patience) {
    if (!pending())
        return true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t wanted = requested_;
        const auto ready = [&] { return hasResult_ && resultExact_ && resultRequest_ == wanted; };
        if (patience.count() < 0)
            finished_.wait(lock, ready);
        else if (!finished_.wait_for(lock, patience, ready))
            return false;
    }
    deliver();
    return !pending();
}

QImage FilmView::filmPixels(int frame, const QRect& area) {
    QImage pixels;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pixelsOf_ != frame) {
            if (pixelsFrame_ != frame) {
                pixelsFrame_ = frame;
                wake_.notify_all();
            }
            return {};
        }
        pixels = pixels_;
    }
    return pixels.isNull() ? QImage() : FilmPixels::areaOf(pixels, area);
}

void FilmView::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return quit_ || exactFrame_ >= 0 || previewFrame_ >= 0 || pixelsFrame_ >= 0;
        });
        if (quit_)
            return;
        if (exactFrame_ >= 0)
            decodeExact(lock);
        else if (previewFrame_ >= 0)
            decodePreview(lock);
        else
            cutFilmPixels(lock);
    }
}

// Called and left with `lock` held; decodes without it.
void FilmView::decodeExact(std::unique_lock<std::mutex>& lock) {
    const int frame = exactFrame_;
    exactFrame_ = -1;
    const uint64_t request = newest_;
    stop_ = false;
    lock.unlock();
    QImage picture;
    bool stopped = false;
    try {
        picture = source_->frame(frame, &stop_);
    } catch (const PictureFinder::Stopped&) {
        stopped = true;
    } catch (const std::exception&) {
        picture = {}; // handed over as a picture that cannot be decoded
    }
    lock.lock();
    if (stopped || request != newest_)
        return; // a newer request follows
    hasResult_ = true;
    resultExact_ = true;
    resultFrame_ = frame;
    resultRequest_ = request;
    result_ = std::move(picture);
    finished_.notify_all();
    post();
}

// A preview is a picture that is there at once (one kept between the key picture and the
// asked one), or else the key picture, which decodes by itself.
void FilmView::decodePreview(std::unique_lock<std::mutex>& lock) {
    const int frame = previewFrame_;
    previewFrame_ = -1;
    stop_ = false;
    lock.unlock();
    QImage picture;
    int found = -1;
    try {
        const int key = source_->keyPictureFor(frame);
        picture = source_->keptPictureNear(frame, key, &found);
        if (picture.isNull()) {
            picture = source_->frame(key, &stop_);
            found = key;
        }
    } catch (const PictureFinder::Stopped&) {
        picture = {};
    } catch (const std::exception&) {
        picture = {};
    }
    lock.lock();
    if (picture.isNull() || exactFrame_ >= 0 || (hasResult_ && resultExact_))
        return; // no preview, or an exact picture comes first
    hasResult_ = true;
    resultExact_ = false;
    resultFrame_ = found;
    result_ = std::move(picture);
    post();
}

void FilmView::cutFilmPixels(std::unique_lock<std::mutex>& lock) {
    const int frame = pixelsFrame_;
    pixelsFrame_ = -1;
    lock.unlock();
    QImage pixels;
    try {
        pixels = source_->filmPixels(frame, QRect(QPoint(0, 0), source_->filmSize()));
    } catch (const std::exception&) {
        pixels = {};
    }
    lock.lock();
    pixelsOf_ = frame;
    pixels_ = std::move(pixels);
    // By name: the event is then made and freed inside Qt, with no slot object of ours that
    // the worker and the view's thread would share.
    QMetaObject::invokeMethod(this, "filmPixelsReady", Qt::QueuedConnection);
}

void FilmView::post() {
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

// Hands the result over on the view's own thread; a result already handed over (by
// waitShown()) leaves nothing to do.
void FilmView::deliver() {
    bool exact = false;
    int frame = -1;
    uint64_t request = 0;
    QImage picture;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!hasResult_)
            return;
        hasResult_ = false;
        exact = resultExact_;
        frame = resultFrame_;
        request = resultRequest_;
        picture = std::move(result_);
        result_ = {};
    }
    if (exact) {
        delivered_ = request;
        emit shown(frame, picture);
    } else if (!pending()) {
        emit previewShown(frame, picture);
    }
}

} // namespace tavo
