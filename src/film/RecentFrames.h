#pragma once

#include "film/LibavPointers.h"

#include <array>

namespace tavo {

// Copies of the last few decoded pictures, each with its picture number, so that one can be
// converted once more in another way without decoding it again. Copies, not references: a
// decoder whose buffers are still referenced decodes into fresh ones, and a damaged film may
// then give other pixels than it gave while it was indexed.
class RecentFrames {
public:
    static constexpr int kKept = 4;

    RecentFrames();

    // Keeps a copy of `frame` as picture `picture`, in place of the oldest one kept.
    void keep(int picture, const AVFrame* frame);
    // The kept picture `picture`; null when it is not among them.
    const AVFrame* find(int picture) const;

private:
    std::array<FramePtr, kKept> frames_;
    std::array<int, kKept> pictures_;
    int next_ = 0;
};

} // namespace tavo
