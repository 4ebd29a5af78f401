#pragma once

#include "film/LibavPointers.h"

#include <array>

namespace tavo {

// The last few decoded pictures, held by reference (no copy), each with its picture number, so
// that one can be converted once more in another way without decoding it again.
class RecentFrames {
public:
    static constexpr int kKept = 4;

    RecentFrames();

    // Keeps a reference to `frame` as picture `picture`, dropping the oldest one kept.
    void keep(int picture, const AVFrame* frame);
    // The kept picture `picture`; null when it is not among them.
    const AVFrame* find(int picture) const;
    void clear();

private:
    std::array<FramePtr, kKept> frames_;
    std::array<int, kKept> pictures_;
    int next_ = 0;
};

} // namespace tavo
