#include "film/DecoderCursor.h"

#include "core/Errors.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/PictureHash.h"

namespace tavo {

DecoderCursor::DecoderCursor(const FilmIndex& index)
    : index_(index), byFingerprint_(index.kind() == FilmIndex::Kind::Fingerprints),
      run_(index.fingerprints()) {}

bool DecoderCursor::located() const {
    return byFingerprint_ ? run_.located() : located_;
}

int DecoderCursor::lastPicture() const {
    return byFingerprint_ ? run_.last() : last_;
}

void DecoderCursor::lose() {
    located_ = false;
    run_.lose();
}

void DecoderCursor::seekedTo(const SeekPoint& point) {
    located_ = false;
    validFrom_ = point.picture;
    run_.jumpedNear(point.picture);
}

void DecoderCursor::rewound() {
    located_ = true;
    last_ = -1;
    validFrom_ = 0;
    run_.startAt(0);
}

const std::vector<DecoderCursor::Placed>& DecoderCursor::place(const AVFrame* frame) {
    placed_.clear();
    released_.clear();
    if (!byFingerprint_) {
        byTime(frame);
        return placed_;
    }
    FramePtr copy(av_frame_clone(frame));
    if (!copy)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    run_.offer(pictureHash(frame), std::move(copy), released_);
    takeReleased();
    return placed_;
}

const std::vector<DecoderCursor::Placed>& DecoderCursor::finish() {
    placed_.clear();
    released_.clear();
    located_ = false;
    run_.finish(released_);
    takeReleased();
    return placed_;
}

void DecoderCursor::takeReleased() {
    for (const auto& released : released_)
        placed_.push_back({released.place, released.item.get()});
}

void DecoderCursor::byTime(const AVFrame* frame) {
    const int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    const int picture = index_.pictureAt(pts);
    if (picture < 0 || picture < validFrom_)
        return; // a leading picture of an open group, or one the index never saw
    if (located_ && picture <= last_)
        return;
    located_ = true;
    last_ = picture;
    placed_.push_back({picture, frame});
}

} // namespace tavo
