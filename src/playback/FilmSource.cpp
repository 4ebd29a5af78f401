#include "playback/FilmSource.h"

#include "core/Errors.h"
#include "playback/FilmIndex.h"
#include "playback/FilmInput.h"
#include "playback/FilmMessages.h"
#include "playback/PictureCache.h"
#include "playback/PictureConverter.h"
#include "playback/PictureHash.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace tavo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr seconds kIndexBudget{120}; // reading a whole film once at open
constexpr seconds kFrameBudget{20};  // finding one picture

// A seek costs about this many decoded pictures more than going on from where the decoder is.
constexpr int kSeekCost = 2;
// Decoders may hand out a few pictures early right after a seek; beyond this many pictures
// past the wanted one it is missing from this place.
constexpr int kReorderSlack = 4;
// Pictures held back while the run of fingerprints after a seek is still ambiguous.
constexpr int kMaxPending = 32;

int clockwiseRotation(const AVStream* stream) {
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise =
        av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    const int quarter = int(std::lround(-counterClockwise / 90.0));
    return ((quarter % 4) + 4) % 4 * 90;
}

double nominalRate(const AVFormatContext* format, const AVStream* stream, int pictures) {
    for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate})
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) < 1000)
            return av_q2d(rate);
    if (format->duration > 0 && pictures > 1)
        return pictures / (double(format->duration) / AV_TIME_BASE);
    return 25.0;
}

} // namespace

struct FilmSource::Impl {
    QString path;
    std::unique_ptr<FilmInput> input;
    FilmIndex index;
    std::unique_ptr<PictureConverter> converter;
    PictureCache cache{kDefaultCacheBudget};
    FramePtr frame = allocateFrame();
    double fps = 25;
    int lastShown = -1;

    // Where the decoder stands: the picture it gave last, when known.
    bool located = false;
    int last = -1;
    // After a seek, the first picture that is sure to be intact (leading pictures of an open
    // group before it may be damaged).
    int validFrom = 0;
    // Fingerprint runs while finding out where a seek landed.
    int expected = 0;
    std::vector<FramePtr> pending;
    std::vector<int> candidates;

    enum class Step { More, Found, Overshot };

    QImage picture(int n);
    QImage decodeUntil(int n, int fillFrom);
    Step accept(int picture, const AVFrame* f, int n, int fillFrom, QImage& result);
    Step identifyByTime(int n, int fillFrom, QImage& result);
    Step identifyByFingerprint(int n, int fillFrom, QImage& result);
    Step flushPending(int n, int fillFrom, QImage& result);
    bool seekTo(const SeekPoint& point);
    void rewind();
    int fillStart(int n, int from) const;
    QImage convert(const AVFrame* f);
};

QImage FilmSource::Impl::convert(const AVFrame* f) {
    QImage image = converter->convert(f);
    if (image.isNull())
        throw EMCIDeviceError(filmmessages::outOfMemory());
    return image;
}

int FilmSource::Impl::fillStart(int n, int from) const {
    const qint64 pictureBytes =
        qint64(converter->displaySize().width()) * converter->displaySize().height() * 4;
    const int half =
        int(std::max<qint64>(1, cache.budget() / 2 / std::max<qint64>(1, pictureBytes)));
    // A step back that misses keeps every picture before it down to `from`, up to half the
    // budget, so that the next steps back are free. Any other request that decodes its way
    // from `from` keeps the last eighth of that way: a little more work now for the first
    // few steps back.
    const bool steppingBack = lastShown > n && lastShown - n <= 2;
    const int window = steppingBack ? half : std::min(half, (n - from) / 8);
    return n - window;
}

QImage FilmSource::Impl::picture(int n) {
    const int count = index.pictureCount();

    if (located && last < n) {
        const SeekPoint* point = index.seekPointFor(n, count);
        const bool seekIsShorter =
            point && point->picture > last + 1 && (n - point->picture) + kSeekCost < (n - last);
        if (!seekIsShorter) {
            QImage result = decodeUntil(n, fillStart(n, last + 1));
            if (!result.isNull())
                return result;
        }
    }
    int below = n + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const SeekPoint* point = index.seekPointFor(n, below);
        if (!point)
            break;
        below = point->picture;
        if (!seekTo(*point))
            continue;
        QImage result = decodeUntil(n, fillStart(n, point->picture));
        if (!result.isNull())
            return result;
    }
    // Last resort: a plain decode from the start, which is what the picture numbers mean.
    rewind();
    QImage result = decodeUntil(n, fillStart(n, 0));
    if (!result.isNull())
        return result;
    throw EMCIDeviceError(filmmessages::pictureUnreadable(n));
}

bool FilmSource::Impl::seekTo(const SeekPoint& point) {
    located = false;
    pending.clear();
    candidates.clear();
    validFrom = point.picture;
    expected = point.picture;
    if (index.seeksByBytes() && point.bytePosition >= 0)
        return input->seekToByte(point.bytePosition);
    if (point.timestamp == AV_NOPTS_VALUE)
        return false;
    return input->seekToTimestamp(point.timestamp);
}

void FilmSource::Impl::rewind() {
    input = std::make_unique<FilmInput>(path);
    input->setTimeBudget(kFrameBudget);
    pending.clear();
    candidates.clear();
    located = true;
    last = -1;
    validFrom = 0;
    expected = 0;
}

QImage FilmSource::Impl::decodeUntil(int n, int fillFrom) {
    QImage result;
    for (;;) {
        Step step;
        if (!input->nextPicture(frame.get())) {
            // The end: pictures still held back are placed at their likeliest position.
            step = pending.empty() ? Step::Overshot : flushPending(n, fillFrom, result);
            located = false;
            return step == Step::Found ? result : QImage();
        }
        step = index.kind() == FilmIndex::Kind::Timestamps
                   ? identifyByTime(n, fillFrom, result)
                   : identifyByFingerprint(n, fillFrom, result);
        av_frame_unref(frame.get());
        if (step == Step::Found)
            return result;
        if (step == Step::Overshot)
            return {};
    }
}

FilmSource::Impl::Step FilmSource::Impl::accept(int picture, const AVFrame* f, int n, int fillFrom,
                                                QImage& result) {
    located = true;
    last = picture;
    if (picture == n) {
        result = convert(f);
        cache.insert(n, result);
        return Step::Found;
    }
    if (picture >= fillFrom && picture < n && !cache.contains(picture))
        cache.insert(picture, convert(f));
    return picture > n ? Step::Overshot : Step::More;
}

FilmSource::Impl::Step FilmSource::Impl::identifyByTime(int n, int fillFrom, QImage& result) {
    const int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    const int picture = index.pictureAt(pts);
    if (picture < 0 || picture < validFrom)
        return Step::More; // a leading picture of an open group, or one the index never saw
    if (located && picture <= last)
        return Step::More;
    const Step step = accept(picture, frame.get(), n, fillFrom, result);
    if (step == Step::Overshot && picture <= n + kReorderSlack)
        return Step::More;
    return step;
}

FilmSource::Impl::Step FilmSource::Impl::identifyByFingerprint(int n, int fillFrom,
                                                               QImage& result) {
    const uint64_t print = pictureHash(frame.get());
    const int count = index.pictureCount();
    if (located) {
        const int next = last + 1;
        if (next < count && index.fingerprint(next) == print)
            return accept(next, frame.get(), n, fillFrom, result);
        located = false; // lost the thread: find out anew where we are
    }
    if (!pending.empty()) {
        const int offset = int(pending.size());
        std::vector<int> still;
        for (int c : candidates)
            if (c + offset < count && index.fingerprint(c + offset) == print)
                still.push_back(c);
        if (still.empty()) {
            pending.clear(); // the held pictures were damaged ones that happened to match
        } else {
            candidates.swap(still);
        }
    }
    if (pending.empty()) {
        const std::vector<int>* matches = index.picturesWith(print);
        if (!matches)
            return Step::More; // damaged by a missing reference after the seek
        candidates = *matches;
    }
    FramePtr held(av_frame_clone(frame.get()));
    if (!held)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    pending.push_back(std::move(held));
    if (candidates.size() == 1 || int(pending.size()) >= kMaxPending)
        return flushPending(n, fillFrom, result);
    return Step::More;
}

FilmSource::Impl::Step FilmSource::Impl::flushPending(int n, int fillFrom, QImage& result) {
    // Of several places the run fits, the one nearest the seek point is the likeliest.
    const int first = *std::min_element(candidates.begin(), candidates.end(), [this](int a, int b) {
        return std::abs(a - expected) < std::abs(b - expected);
    });
    Step outcome = first > n ? Step::Overshot : Step::More;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Step step = accept(first + int(i), pending[i].get(), n, fillFrom, result);
        if (step == Step::Found)
            outcome = Step::Found;
    }
    pending.clear();
    candidates.clear();
    return outcome;
}

FilmSource::FilmSource() : d_(std::make_unique<Impl>()) {}
FilmSource::~FilmSource() = default;

std::unique_ptr<FilmSource> FilmSource::open(const QString& path, QSize maxDisplaySize) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw EMCIDeviceError(filmmessages::fileNotFound());
    if (!info.isFile())
        throw EMCIDeviceError(filmmessages::notAFile());
    if (!info.isReadable())
        throw EMCIDeviceError(filmmessages::fileNotReadable());
    if (info.size() == 0)
        throw EMCIDeviceError(filmmessages::fileEmpty());

    try {
        std::unique_ptr<FilmSource> source(new FilmSource());
        Impl& d = *source->d_;
        d.path = info.absoluteFilePath();
        d.input = std::make_unique<FilmInput>(d.path);
        d.input->setTimeBudget(kIndexBudget);
        d.index = FilmIndex::build(*d.input, [&d] {
            auto fresh = std::make_unique<FilmInput>(d.path);
            fresh->setTimeBudget(kIndexBudget);
            return fresh;
        });
        if (d.index.pictureCount() == 0)
            throw EMCIDeviceError(filmmessages::noPictures());

        const AVStream* stream = d.input->stream();
        const QSize coded(stream->codecpar->width, stream->codecpar->height);
        const AVRational sar =
            av_guess_sample_aspect_ratio(d.input->format(), const_cast<AVStream*>(stream), nullptr);
        const int rotation = clockwiseRotation(stream);
        d.converter = std::make_unique<PictureConverter>(
            PictureConverter::fittedSize(coded, sar, rotation, maxDisplaySize), rotation);
        d.fps = nominalRate(d.input->format(), stream, d.index.pictureCount());
        // The index pass has read the input to its end; the first request seeks or rewinds.
        d.located = false;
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
    return d_->converter->displaySize();
}

QImage FilmSource::frame(int index) {
    Impl& d = *d_;
    if (index < 0 || index >= d.index.pictureCount())
        throw EMCIDeviceError(filmmessages::pictureOutOfRange(index));
    QImage cached = d.cache.take(index);
    if (cached.isNull()) {
        try {
            d.input->setTimeBudget(kFrameBudget);
            cached = d.picture(index);
        } catch (const std::bad_alloc&) {
            d.located = false;
            throw EMCIDeviceError(filmmessages::outOfMemory());
        } catch (...) {
            d.located = false;
            throw;
        }
    }
    d.lastShown = index;
    return cached;
}

void FilmSource::setCacheBudget(qint64 bytes) {
    d_->cache.setBudget(bytes);
}

} // namespace tavo
