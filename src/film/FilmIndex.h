#pragma once

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tavo {

class Demuxer;
class PictureReader;
class VideoDecoder;

// A place to seek to: the picture that a decoder reaches first and intact from there, and how
// to get there (a byte position or a decode timestamp of the container).
struct SeekPoint {
    int picture = 0;
    int64_t bytePosition = -1;
    int64_t timestamp = 0; // AV_NOPTS_VALUE when unknown
};

// What is known of every picture of a film, built once when it is opened.
//
// Films whose packets all carry presentation times (MP4, MOV, MKV) are indexed by demuxing
// alone: picture N is the N-th smallest presentation time. Other films (MPEG program streams,
// AVI, which keep no time for B pictures) are decoded once and every picture's fingerprint is
// kept; after a seek, a run of fingerprints tells which picture the decoder stands on.
class FilmIndex {
public:
    enum class Kind { Timestamps, Fingerprints };

    // Builds the index from a freshly opened film, which it reads to the end. `reopen` gives
    // the same film freshly opened when a second pass is needed.
    static FilmIndex build(PictureReader& film,
                           const std::function<std::unique_ptr<PictureReader>()>& reopen);

    Kind kind() const { return kind_; }
    int pictureCount() const { return count_; }
    bool seeksByBytes() const { return seeksByBytes_; }

    // Seek points in ascending picture order.
    const std::vector<SeekPoint>& seekPoints() const { return seekPoints_; }
    // The last seek point at or before `picture` whose own picture is below `below`; null if none.
    const SeekPoint* seekPointFor(int picture, int below) const;

    // Timestamp index: the picture shown at presentation time `pts`, or -1.
    int pictureAt(int64_t pts) const;
    // Timestamp index: every picture's presentation time, ascending; empty for the other kind.
    const std::vector<int64_t>& presentationTimes() const { return presentationTimes_; }
    // Fingerprint index.
    uint64_t fingerprint(int picture) const { return fingerprints_[size_t(picture)]; }
    const std::vector<int>* picturesWith(uint64_t fingerprint) const;

private:
    static FilmIndex fromTimestamps(Demuxer& demuxer, bool* complete);
    static FilmIndex fromFingerprints(Demuxer& demuxer, VideoDecoder& decoder);
    void addPicture(const AVFrame* frame, const std::unordered_map<int64_t, int64_t>& keyTimes);

    Kind kind_ = Kind::Fingerprints;
    int count_ = 0;
    bool seeksByBytes_ = false;
    std::vector<SeekPoint> seekPoints_;
    std::vector<int64_t> presentationTimes_;
    std::vector<uint64_t> fingerprints_;
    std::unordered_map<uint64_t, std::vector<int>> picturesByFingerprint_;
};

} // namespace tavo
