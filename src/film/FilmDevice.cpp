#include "film/FilmDevice.h"

#include "core/Errors.h"
#include "film/FilmMessages.h"
#include "film/FilmOpening.h"
#include "film/FilmPixels.h"
#include "film/FilmSource.h"

#include <QEventLoop>

#include <algorithm>
#include <cmath>

namespace tavo {

FilmDevice::FilmDevice(QObject* parent) : QObject(parent) {
    connect(&view_, &FilmView::shown, this, &FilmDevice::shown);
    connect(&view_, &FilmView::previewShown, this, [this](int frame, const QImage& picture) {
        previewing_ = true;
        emit previewChanged(picture, frame);
    });
    connect(&view_, &FilmView::filmPixelsReady, this, &FilmDevice::filmPixelsReady);
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &FilmDevice::tick);
}

FilmDevice::~FilmDevice() = default;

void FilmDevice::open(const QString& absolutePath, QSize maxDisplaySize) {
    if (opening_)
        throw EMCIDeviceError(filmmessages::alreadyOpening());
    close();
    std::unique_ptr<FilmSource> source;
    QImage first;
    try {
        source = openSource(absolutePath, maxDisplaySize, &first);
    } catch (const EMCIDeviceError& e) {
        error_ = DecodeFailed;
        throw EMCIDeviceError(e.message().isEmpty() ? messages::unknownDeviceError() : e.message());
    } catch (const std::exception&) {
        error_ = DecodeFailed;
        throw EMCIDeviceError(messages::unknownDeviceError());
    }
    source_ = source.get();
    view_.setSource(std::move(source));
    previewing_ = false;
    error_ = NoError;
    mode_ = Mode::Stopped;
    length_ = source_->frameCount();
    const double fps = source_->framesPerSecond();
    fps_ = std::isfinite(fps) && fps > 0 ? fps : 25.0;
    displaySize_ = source_->displaySize();
    display(std::move(first), 0);
}

std::unique_ptr<FilmSource> FilmDevice::openSource(const QString& absolutePath,
                                                   QSize maxDisplaySize, QImage* first) {
    FilmOpening opening(absolutePath, maxDisplaySize);
    opening_ = &opening;
    try {
        const bool quick = quietPeriod_.count() > 0 && opening.waitFor(quietPeriod_);
        if (!quick)
            waitWithEvents(opening);
    } catch (...) {
        opening_ = nullptr;
        throw;
    }
    opening_ = nullptr;
    return opening.take(first);
}

// Lets the event loop run until the open has ended, telling its progress a few times a second.
void FilmDevice::waitWithEvents(FilmOpening& opening) {
    emit openTakesLong();
    emit openProgress(opening.permille());
    QEventLoop loop;
    QTimer poll;
    int polls = 0;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (opening.done())
            loop.quit();
        else if (++polls % 5 == 0)
            emit openProgress(opening.permille());
    });
    poll.start(20);
    loop.exec();
    emit openFinished();
}

void FilmDevice::cancelOpen() {
    if (opening_)
        opening_->cancel();
}

void FilmDevice::close() {
    if (!isOpen())
        return;
    const bool wasPlaying = mode_ == Mode::Playing || mode_ == Mode::Paused;
    playTimer_.stop();
    view_.setSource(nullptr);
    source_ = nullptr;
    previewing_ = false;
    mode_ = Mode::NotOpen;
    error_ = NoError;
    position_ = 0;
    length_ = 0;
    displaySize_ = {};
    picture_ = {};
    emit pictureChanged(picture_);
    if (wasPlaying)
        endPlayback();
}

void FilmDevice::requireFilm() const {
    if (!isOpen())
        throw EMCIDeviceError(messages::noDevice());
}

FilmRate FilmDevice::filmRate() const {
    return isOpen() ? source_->rate() : FilmRate{};
}

QSize FilmDevice::filmSize() const {
    return isOpen() ? source_->filmSize() : QSize();
}

double FilmDevice::pixelAspect() const {
    return isOpen() ? source_->pixelAspect() : 1.0;
}

QSize FilmDevice::shownSizeWithin(QSize limit) const {
    return isOpen() ? source_->shownSizeWithin(limit) : QSize();
}

QImage FilmDevice::filmPixels(const QRect& area) {
    if (!isOpen() || picture_.isNull())
        return {};
    if (source_->filmSize() == displaySize_)
        return FilmPixels::areaOf(picture_, area);
    return view_.filmPixels(position_, area);
}

int32_t FilmDevice::length() const {
    requireFilm();
    return length_;
}

// Asks the view for one frame and waits for it as long as the patience allows; true when it is
// on screen by then.
bool FilmDevice::show(int32_t index) {
    view_.request(index);
    return view_.waitShown(patience_);
}

// On a decoding failure of any kind the film stands on that frame with no picture on screen, so
// that the next step goes past it, and the failure is stored.
void FilmDevice::shown(int frame, const QImage& picture) {
    previewing_ = false;
    if (picture.isNull())
        error_ = DecodeFailed;
    display(picture, frame);
}

void FilmDevice::display(QImage image, int32_t index) {
    if (!image.isNull() && image.size() != displaySize_ && displaySize_.isValid())
        image = image.scaled(displaySize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture_ = std::move(image);
    position_ = index;
    emit pictureChanged(picture_);
}

// A running or held playback is over: the device stops and tells its owner later, through the
// event loop, as a device notification would.
void FilmDevice::endPlayback() {
    playTimer_.stop();
    if (isOpen())
        mode_ = Mode::Stopped;
    QMetaObject::invokeMethod(this, &FilmDevice::playbackEnded, Qt::QueuedConnection);
}

bool FilmDevice::prepareMove() {
    requireFilm();
    error_ = NoError;
    if (mode_ == Mode::Playing || mode_ == Mode::Paused)
        endPlayback();
    return canPlay();
}

// A step while a picture is pending goes on from that picture.
void FilmDevice::step(int32_t frames) {
    if (!prepareMove())
        return;
    const int32_t from = destination();
    const int64_t target = std::clamp<int64_t>(int64_t(from) + frames, 0, length_ - 1);
    if (target != from || previewing_)
        show(int32_t(target));
}

void FilmDevice::seek(int32_t position) {
    if (!prepareMove())
        return;
    const int32_t target = std::clamp<int32_t>(position, 0, length_ - 1);
    if (target != position)
        error_ = OutOfRange;
    if (target != destination() || (!pending() && picture_.isNull()) || previewing_)
        show(target);
}

void FilmDevice::preview(int32_t position) {
    if (!prepareMove())
        return;
    view_.requestPreview(std::clamp<int32_t>(position, 0, length_ - 1));
}

void FilmDevice::startClock() {
    clockStart_ = position_;
    clock_.start();
    source_->playAhead(position_, position_ + 1);
    playTimer_.start(std::max(1, int(std::lround(1000.0 / fps_))));
}

void FilmDevice::play() {
    requireFilm();
    error_ = NoError;
    mode_ = Mode::Playing;
    if (!canPlay() || position_ >= length_ - 1) {
        endPlayback();
        return;
    }
    startClock();
}

void FilmDevice::pause() {
    requireFilm();
    error_ = NoError;
    if (mode_ != Mode::Playing)
        return;
    playTimer_.stop();
    mode_ = Mode::Paused;
}

void FilmDevice::resume() {
    requireFilm();
    error_ = NoError;
    if (mode_ != Mode::Paused)
        return;
    mode_ = Mode::Playing;
    startClock();
}

void FilmDevice::stop() {
    requireFilm();
    error_ = NoError;
    if (mode_ == Mode::Playing || mode_ == Mode::Paused)
        endPlayback();
}

// Shows the newest picture that is due by the film's rate and already decoded ahead; pictures
// the decoder could not keep up with are passed over rather than slowing the film down. The
// timer itself never decodes.
void FilmDevice::tick() {
    if (mode_ != Mode::Playing)
        return;
    const int64_t due = clockStart_ + int64_t(std::floor(double(clock_.elapsed()) * fps_ / 1000.0));
    const int32_t target = int32_t(std::min<int64_t>(due, length_ - 1));
    int ready = -1;
    const QImage picture = source_->readyPicture(position_, target, &ready);
    if (!picture.isNull()) {
        display(picture, ready);
    } else if (source_->failedAhead(position_ + 1)) {
        error_ = DecodeFailed;
        endPlayback();
        return;
    }
    if (position_ >= length_ - 1) {
        endPlayback();
        return;
    }
    source_->playAhead(position_, target);
}

} // namespace tavo
