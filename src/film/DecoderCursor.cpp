#include "film/DecoderCursor.h"

#include "core/Errors.h"
#include "film/FilmIndex.h"
#include "film/FilmMessages.h"
#include "film/PictureHash.h"

#include <algorithm>
#include <cstdlib>

namespace tavo {
namespace {

// Pictures held back while the run of fingerprints after a seek is still ambiguous.
constexpr int kMaxHeld = 32;

} // namespace

DecoderCursor::DecoderCursor(const FilmIndex& index) : index_(index) {}

void DecoderCursor::lose() {
    located_ = false;
}

void DecoderCursor::seekedTo(const SeekPoint& point) {
    located_ = false;
    forgetHeld();
    validFrom_ = point.picture;
    expected_ = point.picture;
}

void DecoderCursor::rewound() {
    forgetHeld();
    located_ = true;
    last_ = -1;
    validFrom_ = 0;
    expected_ = 0;
}

const std::vector<DecoderCursor::Placed>& DecoderCursor::place(const AVFrame* frame) {
    placed_.clear();
    released_.clear();
    if (index_.kind() == FilmIndex::Kind::Timestamps)
        byTime(frame);
    else
        byFingerprint(frame);
    return placed_;
}

const std::vector<DecoderCursor::Placed>& DecoderCursor::finish() {
    placed_.clear();
    released_.clear();
    if (!held_.empty())
        releaseHeld();
    located_ = false;
    return placed_;
}

void DecoderCursor::accept(int picture, const AVFrame* frame) {
    located_ = true;
    last_ = picture;
    placed_.push_back({picture, frame});
}

void DecoderCursor::byTime(const AVFrame* frame) {
    const int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    const int picture = index_.pictureAt(pts);
    if (picture < 0 || picture < validFrom_)
        return; // a leading picture of an open group, or one the index never saw
    if (located_ && picture <= last_)
        return;
    accept(picture, frame);
}

void DecoderCursor::byFingerprint(const AVFrame* frame) {
    const uint64_t print = pictureHash(frame);
    const int count = index_.pictureCount();
    if (located_) {
        const int next = last_ + 1;
        if (next < count && index_.fingerprint(next) == print) {
            accept(next, frame);
            return;
        }
        located_ = false; // lost the thread: find out anew where we are
    }
    if (!held_.empty()) {
        const int offset = int(held_.size());
        std::vector<int> still;
        for (int c : candidates_)
            if (c + offset < count && index_.fingerprint(c + offset) == print)
                still.push_back(c);
        if (still.empty())
            held_.clear(); // the held pictures were damaged ones that happened to match
        else
            candidates_.swap(still);
    }
    if (held_.empty()) {
        const std::vector<int>* matches = index_.picturesWith(print);
        if (!matches)
            return; // damaged by a missing reference after the seek
        candidates_ = *matches;
    }
    FramePtr copy(av_frame_clone(frame));
    if (!copy)
        throw EMCIDeviceError(filmmessages::outOfMemory());
    held_.push_back(std::move(copy));
    if (candidates_.size() == 1 || int(held_.size()) >= kMaxHeld)
        releaseHeld();
}

// Of several places the held run fits, the one nearest the seek point is the likeliest.
void DecoderCursor::releaseHeld() {
    const int first =
        *std::min_element(candidates_.begin(), candidates_.end(), [this](int a, int b) {
            return std::abs(a - expected_) < std::abs(b - expected_);
        });
    released_.swap(held_);
    for (size_t i = 0; i < released_.size(); ++i)
        accept(first + int(i), released_[i].get());
    candidates_.clear();
}

void DecoderCursor::forgetHeld() {
    held_.clear();
    candidates_.clear();
}

} // namespace tavo
