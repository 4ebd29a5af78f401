/*
 * Keeps decoded frames in a fixed ring of slots, with picture numbers and frames in two vectors
 * that share their indices. keep() fills the slot at next_ or refreshes the one that already has
 * the picture; find() hands out the slot's own frame, which a later keep() may overwrite.
 */
#include "film/RecentFrames.h"

#include <algorithm>

namespace tavo {

namespace {

// Copies `from` into `into`, reusing the memory `into` has when it fits.
bool copyFrame(AVFrame* into, const AVFrame* from) {
    // Memory that is still referenced elsewhere is not writable and must not be overwritten; a new
    // buffer is taken then.
    const bool fits = into->buf[0] && into->width == from->width && into->height == from->height &&
                      into->format == from->format && av_frame_is_writable(into);
    if (!fits) {
        av_frame_unref(into);
        into->width = from->width;
        into->height = from->height;
        into->format = from->format;
        if (av_frame_get_buffer(into, 0) < 0)
            return false;
    }
    return av_frame_copy(into, from) >= 0 && av_frame_copy_props(into, from) >= 0;
}

} // namespace

// At least one slot, since keep() takes a remainder by the count.
RecentFrames::RecentFrames(int kept) : pictures_(size_t(std::max(1, kept)), -1) {
    for (size_t i = 0; i < pictures_.size(); ++i)
        frames_.push_back(allocateFrame());
}

void RecentFrames::keep(int picture, const AVFrame* frame, bool copy) {
    int slot = next_;
    const int count = int(pictures_.size());
    for (int i = 0; i < count; ++i)
        if (pictures_[size_t(i)] == picture)
            slot = i;
    // With 7, 8, 9 kept and next_ at 0, keeping 8 again refills slot 1 and leaves next_ alone;
    // keeping 10 then replaces 7.
    if (slot == next_)
        next_ = (next_ + 1) % count;
    AVFrame* kept = frames_[size_t(slot)].get();
    bool done = false;
    if (copy) {
        done = copyFrame(kept, frame);
    } else {
        av_frame_unref(kept);
        done = av_frame_ref(kept, frame) == 0;
    }
    // After a failure the slot counts as empty, so find() cannot return a half-filled frame.
    pictures_[size_t(slot)] = done ? picture : -1;
}

const AVFrame* RecentFrames::find(int picture) const {
    // Empty slots are marked -1, which a negative number would match.
    if (picture < 0)
        return nullptr;
    for (size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i] == picture)
            return frames_[i].get();
    return nullptr;
}

} // namespace tavo
