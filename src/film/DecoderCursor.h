#pragma once

#include "film/LibavPointers.h"

#include <vector>

namespace tavo {

class FilmIndex;
struct SeekPoint;

// Where the decoder stands in the film: which picture each decoded picture is. After a seek
// that is not known at once; the cursor finds it out from the index (by presentation time, or
// by a run of fingerprints that fits only one place) and from then on counts along.
class DecoderCursor {
public:
    // A decoded picture whose place in the film is known. `frame` stays valid until the next
    // call of place() or finish().
    struct Placed {
        int picture;
        const AVFrame* frame;
    };

    explicit DecoderCursor(const FilmIndex& index);

    // True while the picture the decoder gave last is known; lastPicture() tells which.
    bool located() const { return located_; }
    int lastPicture() const { return last_; }

    // The decoder's place is unknown (after a failure, or once it has no more pictures).
    void lose();
    // The demuxer was moved to `point`: pictures before it are leftovers, those from it on are
    // found out anew.
    void seekedTo(const SeekPoint& point);
    // The film was opened afresh: the next picture is picture 0.
    void rewound();

    // Places a freshly decoded picture. Gives the pictures whose place this made known, in
    // order: none while a run of fingerprints is still ambiguous or the picture is a damaged
    // leftover of the seek, several when such a run resolves.
    const std::vector<Placed>& place(const AVFrame* frame);
    // The decoder has no more pictures: those held back go to their likeliest place.
    const std::vector<Placed>& finish();

private:
    void byTime(const AVFrame* frame);
    void byFingerprint(const AVFrame* frame);
    void accept(int picture, const AVFrame* frame);
    void releaseHeld();
    void forgetHeld();

    const FilmIndex& index_;
    bool located_ = false;
    int last_ = -1;
    // After a seek, the first picture sure to be intact (leading pictures of an open group
    // before it may be damaged) and the picture the seek aims at.
    int validFrom_ = 0;
    int expected_ = 0;
    // Pictures held back while the run of fingerprints after a seek fits several places.
    std::vector<FramePtr> held_;
    std::vector<int> candidates_;
    // What the last call placed, and the held pictures it handed out.
    std::vector<Placed> placed_;
    std::vector<FramePtr> released_;
};

} // namespace tavo
