#pragma once

#include "film/LibavPointers.h"

#include <vector>

namespace tavo {

// The last few decoded pictures, each with its picture number, so that one can be converted
// once more in another way without decoding it again; kept by reference or as a copy.
class RecentFrames {
public:
    explicit RecentFrames(int kept);

    // Keeps `frame` as picture `picture`, in place of the oldest one kept. A reference costs
    // nothing but makes the decoder take fresh buffers; a copy leaves its buffers alone.
    void keep(int picture, const AVFrame* frame, bool copy);
    // The kept picture `picture`; null when it is not among them.
    const AVFrame* find(int picture) const;

private:
    std::vector<FramePtr> frames_;
    std::vector<int> pictures_;
    int next_ = 0;
};

} // namespace tavo
