#include "film/FilmSource.h"

#include "core/Errors.h"
#include "film/DecoderCursor.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/FilmPixels.h"
#include "film/PictureCache.h"
#include "film/PictureConverter.h"
#include "film/PictureReader.h"
#include "film/RecentFrames.h"

#include <QFileInfo>
#include <algorithm>
#include <new>

namespace tavo {
namespace {

using std::chrono::seconds;

constexpr seconds kIndexBudget{120}; // reading a whole film once at open
constexpr seconds kFrameBudget{20};  // finding one picture

// A seek costs about this many decoded pictures more than going on from where the decoder is.
constexpr int kSeekCost = 2;
// Decoders may hand out a few pictures early right after a seek; beyond this many pictures
// past the wanted one it is missing from this place.
constexpr int kReorderSlack = 4;
// A seek point whose pictures cannot be read (damage right after it, a container that refuses
// the seek) is given up for the one before it. Past this many such points the damage is wide,
// and a plain decode from the start is the surer way.
constexpr int kSeekPointsTried = 4;

// The stream's average rate as FFmpeg reports it, and whether the pictures' durations vary
// (known from the presentation times of a timestamp index; the containers of the other kind,
// MPEG program streams and AVI, give every picture the same duration).
FilmRate readRate(const Demuxer& demuxer, const FilmIndex& index) {
    FilmRate rate;
    const AVRational average = demuxer.stream()->avg_frame_rate;
    if (average.num > 0 && average.den > 0)
        rate.average = av_q2d(average);
    rate.durationsVary = durationsVary(index.presentationTimes());
    return rate;
}

} // namespace

struct FilmSource::Impl {
    QString path;
    std::unique_ptr<PictureReader> reader;
    FilmIndex index;
    std::unique_ptr<DecoderCursor> cursor;
    std::unique_ptr<PictureConverter> converter;
    PictureCache cache{kDefaultCacheBudget};
    FramePtr frame = allocateFrame();
    double fps = 25;
    int lastShown = -1;
    // The film's own timing; its own size, its last pictures asked for and decoded (kept only
    // while pictures are shown scaled) and the cutter of their own pixels.
    FilmRate rate;
    QSize filmSize;
    RecentFrames recent;
    std::unique_ptr<FilmPixels> pixels;

    bool scaled() const { return filmSize != converter->displaySize(); }

    QImage find(int n);
    QImage decodeUntil(int n, int keepFrom);
    bool keep(const DecoderCursor::Placed& placed, int n, int keepFrom, QImage& result);
    bool seekTo(const SeekPoint& point);
    void rewind();
    int keepStart(int n, int from) const;
    QImage convert(const AVFrame* f);
};

QImage FilmSource::Impl::convert(const AVFrame* f) {
    QImage image = converter->convert(f);
    if (image.isNull())
        throw EMCIDeviceError(filmmessages::outOfMemory());
    return image;
}

// The first picture worth keeping on the way from `from` to `n`.
int FilmSource::Impl::keepStart(int n, int from) const {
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

QImage FilmSource::Impl::find(int n) {
    if (cursor->located() && cursor->lastPicture() < n) {
        const int last = cursor->lastPicture();
        const SeekPoint* point = index.seekPointFor(n, index.pictureCount());
        const bool seekIsShorter =
            point && point->picture > last + 1 && (n - point->picture) + kSeekCost < (n - last);
        if (!seekIsShorter) {
            QImage result = decodeUntil(n, keepStart(n, last + 1));
            if (!result.isNull())
                return result;
        }
    }
    int tried = 0;
    for (const SeekPoint* point = index.seekPointFor(n, n + 1); point && tried < kSeekPointsTried;
         point = index.seekPointFor(n, point->picture), ++tried) {
        if (!seekTo(*point))
            continue;
        QImage result = decodeUntil(n, keepStart(n, point->picture));
        if (!result.isNull())
            return result;
    }
    // Last resort: a plain decode from the start, which is what the picture numbers mean.
    rewind();
    QImage result = decodeUntil(n, keepStart(n, 0));
    if (!result.isNull())
        return result;
    throw EMCIDeviceError(filmmessages::pictureUnreadable(n));
}

bool FilmSource::Impl::seekTo(const SeekPoint& point) {
    cursor->seekedTo(point);
    if (index.seeksByBytes() && point.bytePosition >= 0)
        return reader->seekToByte(point.bytePosition);
    if (point.timestamp == AV_NOPTS_VALUE)
        return false;
    return reader->seekToTimestamp(point.timestamp);
}

void FilmSource::Impl::rewind() {
    reader = std::make_unique<PictureReader>(path);
    reader->demuxer().setTimeBudget(kFrameBudget);
    cursor->rewound();
}

// Decodes on until picture `n` comes; pictures from `keepFrom` on are kept on the way. A null
// image when the decoder passes `n` or the film ends without it.
QImage FilmSource::Impl::decodeUntil(int n, int keepFrom) {
    const int slack = index.kind() == FilmIndex::Kind::Timestamps ? kReorderSlack : 0;
    QImage result;
    for (;;) {
        const bool decoded = reader->next(frame.get());
        const auto& placed = decoded ? cursor->place(frame.get()) : cursor->finish();
        bool found = false;
        bool passed = false;
        for (const DecoderCursor::Placed& p : placed) {
            found = keep(p, n, keepFrom, result) || found;
            passed = passed || p.picture > n + slack;
        }
        av_frame_unref(frame.get());
        if (found)
            return result;
        if (!decoded || passed)
            return {};
    }
}

// Keeps a placed picture if it is the wanted one or on the way to it; true for the wanted one.
bool FilmSource::Impl::keep(const DecoderCursor::Placed& placed, int n, int keepFrom,
                            QImage& result) {
    if (placed.picture == n) {
        // A fingerprint index tells pictures by their pixels, and a decoder whose buffers are
        // still referenced may give a damaged film's pictures other pixels: copies then.
        if (scaled())
            recent.keep(n, placed.frame, index.kind() == FilmIndex::Kind::Fingerprints);
        result = convert(placed.frame);
        cache.insert(n, result);
        return true;
    }
    if (placed.picture >= keepFrom && placed.picture < n && !cache.contains(placed.picture))
        cache.insert(placed.picture, convert(placed.frame));
    return false;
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
        d.reader = std::make_unique<PictureReader>(d.path);
        d.reader->demuxer().setTimeBudget(kIndexBudget);
        d.index = FilmIndex::build(*d.reader, [&d] {
            auto fresh = std::make_unique<PictureReader>(d.path);
            fresh->demuxer().setTimeBudget(kIndexBudget);
            return fresh;
        });
        if (d.index.pictureCount() == 0)
            throw EMCIDeviceError(filmmessages::noPictures());

        const Demuxer& demuxer = d.reader->demuxer();
        const int rotation = demuxer.clockwiseRotation();
        d.converter = std::make_unique<PictureConverter>(
            PictureConverter::fittedSize(demuxer.codedSize(), demuxer.sampleAspectRatio(), rotation,
                                         maxDisplaySize),
            rotation);
        d.fps = demuxer.nominalRate(d.index.pictureCount());
        d.rate = readRate(demuxer, d.index);
        d.pixels = std::make_unique<FilmPixels>(rotation);
        d.filmSize = d.pixels->uprightSize(demuxer.codedSize());
        // The index pass has read the film to its end; the first request seeks or rewinds.
        d.cursor = std::make_unique<DecoderCursor>(d.index);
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
            d.reader->demuxer().setTimeBudget(kFrameBudget);
            cached = d.find(index);
        } catch (const std::bad_alloc&) {
            d.cursor->lose();
            throw EMCIDeviceError(filmmessages::outOfMemory());
        } catch (...) {
            d.cursor->lose();
            throw;
        }
    }
    d.lastShown = index;
    return cached;
}

FilmRate FilmSource::rate() const {
    return d_->rate;
}

QSize FilmSource::filmSize() const {
    return d_->filmSize;
}

QImage FilmSource::filmPixels(int index, const QRect& area) {
    Impl& d = *d_;
    if (!d.scaled()) {
        const QRect inside = area & QRect(QPoint(0, 0), d.filmSize);
        QImage piece = frame(index).copy(inside);
        piece.setOffset(inside.topLeft());
        return inside.isEmpty() ? QImage() : piece;
    }
    if (index < 0 || index >= d.index.pictureCount())
        throw EMCIDeviceError(filmmessages::pictureOutOfRange(index));
    if (!d.recent.find(index)) {
        try {
            d.reader->demuxer().setTimeBudget(kFrameBudget);
            d.find(index);
        } catch (...) {
            d.cursor->lose();
            throw;
        }
    }
    const AVFrame* decoded = d.recent.find(index);
    if (!decoded)
        throw EMCIDeviceError(filmmessages::pictureUnreadable(index));
    return d.pixels->cut(decoded, area);
}

void FilmSource::setCacheBudget(qint64 bytes) {
    d_->cache.setBudget(bytes);
}

} // namespace tavo
