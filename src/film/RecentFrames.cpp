#include "film/RecentFrames.h"

namespace tavo {

RecentFrames::RecentFrames() {
    for (FramePtr& frame : frames_)
        frame = allocateFrame();
    pictures_.fill(-1);
}

void RecentFrames::keep(int picture, const AVFrame* frame) {
    for (int i = 0; i < kKept; ++i)
        if (pictures_[size_t(i)] == picture)
            return;
    AVFrame* slot = frames_[size_t(next_)].get();
    av_frame_unref(slot);
    pictures_[size_t(next_)] = av_frame_ref(slot, frame) == 0 ? picture : -1;
    next_ = (next_ + 1) % kKept;
}

const AVFrame* RecentFrames::find(int picture) const {
    for (int i = 0; i < kKept; ++i)
        if (pictures_[size_t(i)] == picture && picture >= 0)
            return frames_[size_t(i)].get();
    return nullptr;
}

void RecentFrames::clear() {
    for (int i = 0; i < kKept; ++i) {
        av_frame_unref(frames_[size_t(i)].get());
        pictures_[size_t(i)] = -1;
    }
}

} // namespace tavo
