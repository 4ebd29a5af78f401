#include "playback/FilmIndex.h"

#include "playback/FilmInput.h"
#include "playback/PictureHash.h"

#include <algorithm>

namespace tavo {
namespace {

// More pictures than this (11 hours at 25 per second) are cut off: the film ends there.
constexpr int kMaxPictures = 1000000;

} // namespace

FilmIndex FilmIndex::build(FilmInput& input,
                           const std::function<std::unique_ptr<FilmInput>()>& reopen) {
    if (input.hasReliableTimestamps()) {
        bool complete = false;
        FilmIndex index = fromTimestamps(input, &complete);
        if (complete)
            return index;
        // Some packet lacks a presentation time: count the pictures by decoding after all.
        std::unique_ptr<FilmInput> fresh = reopen();
        return fromFingerprints(*fresh);
    }
    return fromFingerprints(input);
}

FilmIndex FilmIndex::fromTimestamps(FilmInput& input, bool* complete) {
    struct Key {
        int64_t pts, pos;
    };
    FilmIndex index;
    index.kind_ = Kind::Timestamps;
    index.seeksByBytes_ = false;
    std::vector<Key> keys;
    PacketPtr packet = allocatePacket();
    *complete = false;
    while (input.nextPacket(packet.get()) && int(index.presentationTimes_.size()) < kMaxPictures) {
        if (packet->flags & AV_PKT_FLAG_DISCARD)
            continue; // cut away by the container's edit list: never shown
        if (packet->pts == AV_NOPTS_VALUE)
            return index;
        index.presentationTimes_.push_back(packet->pts);
        if (packet->flags & AV_PKT_FLAG_KEY)
            keys.push_back({packet->pts, packet->pos});
    }
    std::vector<int64_t>& times = index.presentationTimes_;
    std::sort(times.begin(), times.end());
    if (std::adjacent_find(times.begin(), times.end()) != times.end())
        return index; // two pictures at one time: the times do not identify pictures
    for (const Key& key : keys) {
        SeekPoint point;
        point.picture = int(std::lower_bound(times.begin(), times.end(), key.pts) - times.begin());
        point.bytePosition = key.pos;
        // Demuxers look key pictures up by presentation time; a decode time (earlier by the
        // reordering delay) would land on the key picture before.
        point.timestamp = key.pts;
        index.seekPoints_.push_back(point);
    }
    std::sort(index.seekPoints_.begin(), index.seekPoints_.end(),
              [](const SeekPoint& a, const SeekPoint& b) { return a.picture < b.picture; });
    index.count_ = int(times.size());
    *complete = true;
    return index;
}

FilmIndex FilmIndex::fromFingerprints(FilmInput& input) {
    FilmIndex index;
    index.kind_ = Kind::Fingerprints;
    index.seeksByBytes_ = input.seeksByBytes();
    // Decode times of key packets by their byte position, to seek by time where bytes won't do.
    std::unordered_map<int64_t, int64_t> keyTimes;
    input.setPacketObserver([&keyTimes](const AVPacket& packet) {
        if ((packet.flags & AV_PKT_FLAG_KEY) && packet.pos >= 0)
            keyTimes[packet.pos] = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    });
    FramePtr frame = allocateFrame();
    while (input.nextPicture(frame.get()) && int(index.fingerprints_.size()) < kMaxPictures) {
        const int picture = int(index.fingerprints_.size());
        const uint64_t print = pictureHash(frame.get());
        index.fingerprints_.push_back(print);
        index.picturesByFingerprint_[print].push_back(picture);
        const bool key = frame->key_frame || frame->pict_type == AV_PICTURE_TYPE_I;
        if (key && frame->pkt_pos >= 0) {
            SeekPoint point;
            point.picture = picture;
            point.bytePosition = frame->pkt_pos;
            const auto time = keyTimes.find(frame->pkt_pos);
            point.timestamp = time != keyTimes.end() ? time->second : AV_NOPTS_VALUE;
            if (index.seeksByBytes_ || point.timestamp != AV_NOPTS_VALUE)
                index.seekPoints_.push_back(point);
        }
        av_frame_unref(frame.get());
    }
    input.setPacketObserver(nullptr);
    index.count_ = int(index.fingerprints_.size());
    return index;
}

const SeekPoint* FilmIndex::seekPointFor(int picture, int below) const {
    const int limit = std::min(picture, below - 1);
    const auto after =
        std::upper_bound(seekPoints_.begin(), seekPoints_.end(), limit,
                         [](int value, const SeekPoint& point) { return value < point.picture; });
    return after == seekPoints_.begin() ? nullptr : &*(after - 1);
}

int FilmIndex::pictureAt(int64_t pts) const {
    const auto it = std::lower_bound(presentationTimes_.begin(), presentationTimes_.end(), pts);
    if (it == presentationTimes_.end() || *it != pts)
        return -1;
    return int(it - presentationTimes_.begin());
}

const std::vector<int>* FilmIndex::picturesWith(uint64_t fingerprint) const {
    const auto it = picturesByFingerprint_.find(fingerprint);
    return it == picturesByFingerprint_.end() ? nullptr : &it->second;
}

} // namespace tavo
