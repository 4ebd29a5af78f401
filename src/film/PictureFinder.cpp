#include "film/PictureFinder.h"

#include "core/Errors.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/PictureCache.h"
#include "film/PictureConverter.h"
#include "film/PictureReader.h"
#include "film/RecentFrames.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tavo {
namespace {

constexpr std::chrono::seconds kFrameBudget{20}; // finding one picture

// A seek costs about this many decoded pictures more than going on from where the decoder is.
constexpr int kSeekCost = 2;
// Decoders may hand out a few pictures early right after a seek; beyond this many pictures
// past the wanted one it is missing from this place.
constexpr int kReorderSlack = 4;
// A seek point whose pictures cannot be read (damage right after it, a container that refuses
// the seek) is given up for the one before it. Past this many such points the damage is wide,
// and a plain decode from the start is the surer way.
constexpr int kSeekPointsTried = 4;

} // namespace

PictureFinder::PictureFinder(const FilmIndex& index, std::unique_ptr<PictureReader> reader,
                             Reopen reopen, std::unique_ptr<PictureConverter> converter,
                             PictureCache& kept, RecentFrames* recent)
    : index_(index), reopen_(std::move(reopen)), converter_(std::move(converter)), kept_(kept),
      recent_(recent), cursor_(index), frame_(allocateFrame()) {
    // The index pass has read the film to its end; the first request seeks or rewinds.
    adopt(std::move(reader));
}

void PictureFinder::adopt(std::unique_ptr<PictureReader> reader) {
    reader_ = std::move(reader);
    if (index_.packets())
        reader_->markPackets(index_.packets());
}

PictureFinder::~PictureFinder() = default;

void PictureFinder::setCancelFlag(const std::atomic<bool>* cancelled) {
    reader_->demuxer().setCancelFlag(cancelled);
}

QImage PictureFinder::convert(const AVFrame* frame) {
    QImage image = converter_->convert(frame);
    if (image.isNull())
        throw EMCIDeviceError(filmmessages::outOfMemory());
    return image;
}

// The first picture worth keeping on the way from `from` to `n`.
int PictureFinder::keepStart(int n, int from) const {
    const int half = std::max(1, kept_.picturesFitting(converter_->displaySize(), 2));
    // A step back that misses keeps every picture before it down to `from`, up to half the
    // budget, so that the next steps back are free. Any other request that decodes its way
    // from `from` keeps the last eighth of that way: a little more work now for the first
    // few steps back.
    const bool steppingBack = lastShown_ > n && lastShown_ - n <= 2;
    const int window = steppingBack ? half : std::min(half, (n - from) / 8);
    return n - window;
}

QImage PictureFinder::find(int n, int lastShown, const std::atomic<bool>* stop) {
    if (const int delay = delayMs_)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    stop_ = stop;
    lastShown_ = lastShown;
    try {
        return findOrThrow(n);
    } catch (const Stopped&) {
        throw; // stopped between two pictures: the decoder's place is still known
    } catch (...) {
        cursor_.lose();
        throw;
    }
}

QImage PictureFinder::findOrThrow(int n) {
    reader_->demuxer().setTimeBudget(kFrameBudget);
    if (cursor_.located() && cursor_.lastPicture() < n) {
        const int last = cursor_.lastPicture();
        const SeekPoint* point = index_.seekPointFor(n, index_.pictureCount());
        const bool seekIsShorter =
            point && point->picture > last + 1 && (n - point->picture) + kSeekCost < (n - last);
        if (!seekIsShorter) {
            QImage result = decodeUntil(n, keepStart(n, last + 1));
            if (!result.isNull())
                return result;
        }
    }
    int tried = 0;
    for (const SeekPoint* point = index_.seekPointFor(n, n + 1); point && tried < kSeekPointsTried;
         point = index_.seekPointFor(n, point->picture), ++tried) {
        if (!seekTo(*point))
            continue;
        QImage result = decodeUntil(n, keepStart(n, point->picture));
        if (!result.isNull())
            return result;
    }
    // Last resort: a plain decode from the start, which is what the picture numbers mean.
    rewind();
    return decodeUntil(n, keepStart(n, 0));
}

bool PictureFinder::seekTo(const SeekPoint& point) {
    cursor_.seekedTo(point);
    return reader_->seekTo(point, index_.seeksByBytes());
}

void PictureFinder::rewind() {
    adopt(reopen_());
    reader_->demuxer().setTimeBudget(kFrameBudget);
    cursor_.rewound();
}

// Decodes on until picture `n` comes; pictures from `keepFrom` on are kept on the way. A null
// image when the decoder passes `n` or the film ends without it.
QImage PictureFinder::decodeUntil(int n, int keepFrom) {
    const int slack = index_.kind() == FilmIndex::Kind::Fingerprints ? 0 : kReorderSlack;
    QImage result;
    for (;;) {
        if (stop_ && stop_->load(std::memory_order_relaxed))
            throw Stopped();
        const bool decoded = reader_->next(frame_.get());
        const auto& placed = decoded ? cursor_.place(frame_.get()) : cursor_.finish();
        bool found = false;
        bool passed = false;
        for (const DecoderCursor::Placed& p : placed) {
            found = keep(p, n, keepFrom, result) || found;
            passed = passed || p.picture > n + slack;
        }
        av_frame_unref(frame_.get());
        if (found)
            return result;
        if (!decoded || passed)
            return {};
    }
}

// Keeps a placed picture if it is the wanted one or on the way to it; true for the wanted one.
bool PictureFinder::keep(const DecoderCursor::Placed& placed, int n, int keepFrom, QImage& result) {
    if (placed.picture == n) {
        // A fingerprint index tells pictures by their pixels, and a decoder whose buffers are
        // still referenced may give a damaged film's pictures other pixels: copies then.
        if (recent_)
            recent_->keep(n, placed.frame, index_.kind() == FilmIndex::Kind::Fingerprints);
        result = convert(placed.frame);
        kept_.insert(n, result);
        return true;
    }
    if (placed.picture >= keepFrom && placed.picture < n && !kept_.contains(placed.picture))
        kept_.insert(placed.picture, convert(placed.frame));
    return false;
}

} // namespace tavo
