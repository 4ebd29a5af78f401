#pragma once

#include "film/FingerprintRun.h"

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
class PacketIndex;
class PictureReader;
class VideoDecoder;
struct OpenControl;

// A place to seek to: the picture that a decoder reaches first and intact from there, and how
// to get there (a byte position or a decode timestamp of the container).
struct SeekPoint {
    int picture = 0;
    int64_t bytePosition = -1;
    int64_t timestamp = 0; // AV_NOPTS_VALUE when unknown
    int packet = -1;       // its packet's place in decode order, where the packets are indexed
};

// What is known of every picture of a film, built once when it is opened.
//
// Films whose packets all carry presentation times (MP4, MOV, MKV) are indexed by demuxing
// alone: picture N is the N-th smallest presentation time. MPEG-1 and MPEG-2 video in program
// streams and AVI keep no time for B pictures, but each picture's header tells its place in its
// group: those are indexed from the packets too, and each packet is marked with its picture's
// number on its way to the decoder. Other films are decoded once and every picture's
// fingerprint is kept; after a seek, a run of fingerprints tells which picture the decoder
// stands on.
class FilmIndex {
public:
    enum class Kind { Timestamps, Packets, Fingerprints };
    // More pictures than this (11 hours at 25 per second) are cut off: the film ends there.
    static constexpr int kMaxPictures = 1000000;

    // Builds the index from a freshly opened film, which it reads to the end. `reopen` gives
    // the same film freshly opened when a second pass is needed. `control` (may be null) is
    // told the progress and may cancel.
    static FilmIndex build(PictureReader& film,
                           const std::function<std::unique_ptr<PictureReader>()>& reopen,
                           OpenControl* control);
    // The index by decoding every picture, whatever the container offers.
    static FilmIndex byDecoding(PictureReader& film, OpenControl* control);

    Kind kind() const { return kind_; }
    int pictureCount() const { return count_; }
    bool seeksByBytes() const { return seeksByBytes_; }

    // Seek points in ascending picture order.
    const std::vector<SeekPoint>& seekPoints() const { return seekPoints_; }
    // The last seek point at or before `picture` whose own picture is below `below`; null if none.
    const SeekPoint* seekPointFor(int picture, int below) const;

    // Timestamp and packet index: the picture shown at presentation time `pts`, or -1.
    int pictureAt(int64_t pts) const;
    // Timestamp index: every picture's presentation time, ascending; empty for the other kinds.
    const std::vector<int64_t>& presentationTimes() const { return presentationTimes_; }
    // Every picture's presentation time in display order, in the stream's time base, as the
    // container stamps it (for a timestamp index the same as presentationTimes()); empty when
    // some picture has none, or the container's stamps say nothing of when pictures were taken.
    const std::vector<int64_t>& clockTimes() const {
        return kind_ == Kind::Timestamps ? presentationTimes_ : clockTimes_;
    }
    // Packet index: the film's packets, which the reader marks with their pictures' numbers.
    const std::shared_ptr<const PacketIndex>& packets() const { return packets_; }
    // Fingerprint index: the pictures' fingerprints in order.
    const FingerprintSequence& fingerprints() const { return fingerprints_; }

private:
    static FilmIndex fromTimestamps(Demuxer& demuxer, OpenControl* control, bool* complete);
    static FilmIndex fromPackets(std::shared_ptr<const PacketIndex> packets, bool seeksByBytes,
                                 bool timesStamped);
    void addPicture(const AVFrame* frame, const std::unordered_map<int64_t, int64_t>& keyTimes);

    Kind kind_ = Kind::Fingerprints;
    int count_ = 0;
    bool seeksByBytes_ = false;
    std::vector<SeekPoint> seekPoints_;
    std::vector<int64_t> presentationTimes_;
    std::vector<int64_t> clockTimes_;
    bool clockComplete_ = true; // while decoding: every picture so far had its time
    std::shared_ptr<const PacketIndex> packets_;
    FingerprintSequence fingerprints_;
};

} // namespace tavo
