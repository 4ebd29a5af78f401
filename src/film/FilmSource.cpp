#include "film/FilmSource.h"

#include "core/Errors.h"
#include "film/DecodeAhead.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/FilmPixels.h"
#include "film/OpenControl.h"
#include "film/PictureCache.h"
#include "film/PictureConverter.h"
#include "film/PictureFinder.h"
#include "film/PictureReader.h"
#include "film/RecentFrames.h"

#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <new>

namespace tavo {
namespace {

constexpr std::chrono::seconds kIndexBudget{120}; // reading a whole film once at open

// Pictures decoded ahead: after a step, the next ones in its direction; while playing, about a
// third of a second's worth at 25 pictures per second. Either stays within a quarter of the
// memory for kept pictures.
constexpr int kStepAhead = 2;
constexpr int kPlayAhead = 8;
// Decoded pictures kept for the magnifier's film pixels: the one shown and those decoded ahead
// of it, so that the shown one is still among them while playing.
constexpr int kRecentKept = kPlayAhead + kStepAhead + 1;

// The stream's average rate as FFmpeg reports it, whether the pictures' durations vary (known
// from the presentation times of a timestamp index; the containers of the other kinds, MPEG
// program streams and AVI, give every picture the same duration), and every picture's time.
FilmRate readRate(AVRational average, AVRational base, const FilmIndex& index) {
    FilmRate rate;
    const bool named = average.num > 0 && average.den > 0;
    if (named)
        rate.average = av_q2d(average);
    rate.durationsVary = durationsVary(index.presentationTimes());
    const Fraction averageRate = named ? Fraction{average.num, average.den} : Fraction{};
    FilmClock clock = FilmClock::even(index.pictureCount(), averageRate);
    const std::vector<int64_t>& times = index.clockTimes();
    if (times.size() == size_t(index.pictureCount()) && base.num > 0 && base.den > 0) {
        clock.ticks = times;
        clock.timeBase = {base.num, base.den};
    }
    rate.clock = std::make_shared<const FilmClock>(std::move(clock));
    return rate;
}

void checkFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw EMCIDeviceError(filmmessages::fileNotFound());
    if (!info.isFile())
        throw EMCIDeviceError(filmmessages::notAFile());
    if (!info.isReadable())
        throw EMCIDeviceError(filmmessages::fileNotReadable());
    if (info.size() == 0)
        throw EMCIDeviceError(filmmessages::fileEmpty());
}

} // namespace

struct FilmSource::Impl {
    QString path;
    const std::atomic<bool>* cancelled = nullptr;
    FilmIndex index;
    PictureCache cache{kDefaultCacheBudget};
    std::unique_ptr<PictureFinder> finder;
    QSize displaySize;
    QSize codedSize;
    AVRational sampleAspect{0, 1};
    int rotation = 0;
    double fps = 25;
    // Written by whoever shows pictures (the film view's worker, a playback's clock).
    std::atomic<int> lastShown{-1};
    // The film's own timing; its own size, its last pictures asked for and decoded (kept only
    // while pictures are shown scaled) and the cutter of their own pixels. The last two go with
    // the decoder and its lock.
    FilmRate rate;
    QSize filmSize;
    std::unique_ptr<RecentFrames> recent;
    std::unique_ptr<FilmPixels> pixels;
    // The finder, and through it the decoder, belongs to whoever holds this lock.
    std::mutex decoderLock;
    std::unique_ptr<DecodeAhead> ahead; // last: it ends before what it works on

    std::unique_ptr<PictureReader> openReader() const;
    void startFinder(std::unique_ptr<PictureReader> reader);
    bool readsBothEnds();
    DecodeAhead& worker();
    int aheadCount(int wanted) const;
    // Picture `index` is given out: the next ones in the direction of travel are decoded ahead.
    void shown(int index);
    QImage find(int index, const std::atomic<bool>* stop = nullptr);
};

DecodeAhead& FilmSource::Impl::worker() {
    if (!ahead)
        ahead = std::make_unique<DecodeAhead>(*finder, decoderLock, cache, index.pictureCount());
    return *ahead;
}

void FilmSource::Impl::shown(int index) {
    const int direction = index < lastShown ? -1 : 1;
    lastShown = index;
    worker().schedule(index, direction, aheadCount(kStepAhead), 0);
}

int FilmSource::Impl::aheadCount(int wanted) const {
    return std::min(wanted, cache.picturesFitting(displaySize, 4));
}

// Finds a picture that is not kept, with the decoder taken over from the worker.
QImage FilmSource::Impl::find(int index, const std::atomic<bool>* stop) {
    std::unique_lock<std::mutex> decoder = worker().takeDecoder();
    QImage picture = cache.take(index); // the worker may have got it meanwhile
    if (!picture.isNull())
        return picture;
    try {
        picture = finder->find(index, lastShown, stop);
    } catch (const std::bad_alloc&) {
        throw EMCIDeviceError(filmmessages::outOfMemory());
    }
    if (picture.isNull())
        throw EMCIDeviceError(filmmessages::pictureUnreadable(index));
    return picture;
}

std::unique_ptr<PictureReader> FilmSource::Impl::openReader() const {
    auto reader = std::make_unique<PictureReader>(path, cancelled);
    reader->demuxer().setTimeBudget(kIndexBudget);
    return reader;
}

void FilmSource::Impl::startFinder(std::unique_ptr<PictureReader> reader) {
    finder = std::make_unique<PictureFinder>(
        index, std::move(reader), [this] { return openReader(); },
        std::make_unique<PictureConverter>(displaySize, rotation), cache, recent.get());
    finder->setCancelFlag(cancelled);
}

// An index from the packets alone counts on the decoder giving every picture the packets
// promise; the first and the last picture show whether it does.
bool FilmSource::Impl::readsBothEnds() {
    const int last = index.pictureCount() - 1;
    return !finder->find(last, -1).isNull() && !finder->find(0, last).isNull();
}

FilmSource::FilmSource() : d_(std::make_unique<Impl>()) {}
FilmSource::~FilmSource() = default;

std::unique_ptr<FilmSource> FilmSource::open(const QString& path, QSize maxDisplaySize,
                                             OpenControl* control) {
    checkFile(path);
    try {
        std::unique_ptr<FilmSource> source(new FilmSource());
        Impl& d = *source->d_;
        d.path = QFileInfo(path).absoluteFilePath();
        d.cancelled = control ? &control->cancelled : nullptr;
        std::unique_ptr<PictureReader> reader = d.openReader();
        d.index = FilmIndex::build(
            *reader, [&d] { return d.openReader(); }, control);
        if (d.index.pictureCount() == 0)
            throw EMCIDeviceError(filmmessages::noPictures());

        const Demuxer& demuxer = reader->demuxer();
        d.rotation = demuxer.clockwiseRotation();
        d.codedSize = demuxer.codedSize();
        d.sampleAspect = demuxer.sampleAspectRatio();
        d.displaySize = source->shownSizeWithin(maxDisplaySize);
        d.fps = demuxer.nominalRate(d.index.pictureCount());
        const AVRational averageRate = demuxer.stream()->avg_frame_rate;
        const AVRational timeBase = demuxer.stream()->time_base;
        d.pixels = std::make_unique<FilmPixels>(d.rotation);
        d.filmSize = d.pixels->uprightSize(demuxer.codedSize());
        if (d.filmSize != d.displaySize)
            d.recent = std::make_unique<RecentFrames>(kRecentKept);
        d.startFinder(std::move(reader));
        if (d.index.kind() == FilmIndex::Kind::Packets && !d.readsBothEnds()) {
            // The packets promise a picture the decoder does not give: decode to index. What
            // was decoded so far was numbered by the packets.
            d.cache.clear();
            if (d.recent)
                d.recent = std::make_unique<RecentFrames>(kRecentKept);
            d.finder.reset();
            std::unique_ptr<PictureReader> fresh = d.openReader();
            d.index = FilmIndex::byDecoding(*fresh, control);
            if (d.index.pictureCount() == 0)
                throw EMCIDeviceError(filmmessages::noPictures());
            d.startFinder(std::move(fresh));
        }
        d.rate = readRate(averageRate, timeBase, d.index);
        d.worker(); // made here, so that any thread may ask it for work from now on
        // The control belongs to this open alone.
        d.cancelled = nullptr;
        d.finder->setCancelFlag(nullptr);
        return source;
    } catch (const std::bad_alloc&) {
        throw EMCIDeviceError(filmmessages::outOfMemory());
    }
}

int FilmSource::frameCount() const {
    return d_->index.pictureCount();
}

double FilmSource::framesPerSecond() const {
    return d_->fps;
}

QSize FilmSource::displaySize() const {
    return d_->displaySize;
}

QImage FilmSource::frame(int index) {
    return frame(index, nullptr);
}

QImage FilmSource::frame(int index, const std::atomic<bool>* stop) {
    Impl& d = *d_;
    if (index < 0 || index >= d.index.pictureCount())
        throw EMCIDeviceError(filmmessages::pictureOutOfRange(index));
    QImage picture = d.cache.take(index);
    if (picture.isNull())
        picture = d.find(index, stop);
    d.shown(index);
    return picture;
}

QImage FilmSource::keptFrame(int index) {
    Impl& d = *d_;
    if (index < 0 || index >= d.index.pictureCount())
        return {};
    QImage picture = d.cache.take(index);
    if (!picture.isNull())
        d.shown(index);
    return picture;
}

int FilmSource::keyPictureFor(int index) const {
    const SeekPoint* point = d_->index.seekPointFor(index, index + 1);
    return point ? point->picture : 0;
}

QImage FilmSource::keptPictureNear(int index, int from, int* found) {
    for (int i = index; i >= std::max(0, from); --i) {
        if (!d_->cache.contains(i))
            continue;
        QImage picture = d_->cache.take(i);
        if (!picture.isNull()) {
            *found = i;
            return picture;
        }
    }
    return {};
}

void FilmSource::playAhead(int shown, int due) {
    d_->worker().schedule(shown, 1, std::max(0, due - shown) + d_->aheadCount(kPlayAhead), due);
}

QImage FilmSource::readyPicture(int after, int upTo, int* index) {
    for (int i = std::min(upTo, d_->index.pictureCount() - 1); i > after; --i) {
        QImage picture = d_->cache.take(i);
        if (!picture.isNull()) {
            *index = i;
            d_->lastShown = i;
            return picture;
        }
    }
    return {};
}

bool FilmSource::failedAhead(int index) const {
    return d_->ahead && d_->ahead->failedPicture() == index;
}

FilmRate FilmSource::rate() const {
    return d_->rate;
}

QSize FilmSource::filmSize() const {
    return d_->filmSize;
}

double FilmSource::pixelAspect() const {
    const AVRational sar = d_->sampleAspect;
    if (sar.num <= 0 || sar.den <= 0)
        return 1;
    // Turned a quarter, the pixel's width becomes its height.
    return d_->rotation % 180 ? double(sar.den) / sar.num : double(sar.num) / sar.den;
}

QSize FilmSource::shownSizeWithin(QSize limit) const {
    return PictureConverter::fittedSize(d_->codedSize, d_->sampleAspect, d_->rotation, limit);
}

QImage FilmSource::filmPixels(int index, const QRect& area) {
    Impl& d = *d_;
    if (index < 0 || index >= d.index.pictureCount())
        throw EMCIDeviceError(filmmessages::pictureOutOfRange(index));
    if (!d.recent) {
        // Shown at its own size: the converted picture holds the film's own pixels.
        QImage picture = d.cache.take(index);
        if (picture.isNull())
            picture = d.find(index);
        return FilmPixels::areaOf(picture, area);
    }
    std::unique_lock<std::mutex> decoder = d.worker().borrowDecoder();
    if (!d.recent->find(index))
        d.finder->find(index, d.lastShown);
    const AVFrame* decoded = d.recent->find(index);
    if (!decoded)
        throw EMCIDeviceError(filmmessages::pictureUnreadable(index));
    return d.pixels->cut(decoded, area);
}

void FilmSource::setDecodeDelay(std::chrono::milliseconds delay) {
    d_->finder->setDelay(int(delay.count()));
}

void FilmSource::setCacheBudget(qint64 bytes) {
    d_->cache.setBudget(bytes);
}

} // namespace tavo
