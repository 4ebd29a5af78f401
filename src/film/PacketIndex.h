#pragma once

#include "film/FilmIndex.h"
#include "film/FingerprintRun.h"

#include "film/LibavPointers.h"

#include <memory>
#include <vector>

namespace tavo {

class Demuxer;
struct OpenControl;

// Every picture's place in an MPEG-1 or MPEG-2 video stream, told by its packets alone.
//
// Each packet holds one picture, in decode order. The picture header's temporal reference
// counts the pictures of a group in display order, so within a group the pictures are shown
// by rising temporal reference. A packet is known again after a seek by the fingerprint of its
// picture's compressed data.
class PacketIndex {
public:
    // Whether the film's container and video format allow this index at all.
    static bool applies(const Demuxer& demuxer);
    // Reads every packet of the film. Null when the packets leave some picture's place open (a
    // packet with no picture or two, a group whose temporal references repeat, a film starting
    // with pictures that depend on others before them): then only decoding tells.
    static std::shared_ptr<const PacketIndex> scan(Demuxer& demuxer, OpenControl* control);

    // The fingerprint of a packet's picture, from its picture start code on (whatever comes
    // before it may differ after a seek); false for a packet without exactly one picture.
    static bool fingerprint(const AVPacket& packet, uint64_t* print);

    int pictureCount() const { return int(pictureOfPacket_.size()); }
    // The packets' fingerprints in decode order.
    const FingerprintSequence& packets() const { return prints_; }
    // The picture (in display order) that the packet at `place` in decode order holds.
    int pictureOf(int place) const { return pictureOfPacket_[size_t(place)]; }
    // The intra pictures to seek to, in ascending order.
    const std::vector<SeekPoint>& seekPoints() const { return seekPoints_; }
    // Every picture's presentation time in display order, where every packet carries one;
    // empty otherwise.
    std::vector<int64_t> presentationTimes() const;

private:
    struct Group;
    bool closeGroup(Group& group, int firstPicture);

    FingerprintSequence prints_;
    std::vector<int> pictureOfPacket_;
    std::vector<SeekPoint> seekPoints_;
    std::vector<int64_t> packetTimes_; // in decode order, AV_NOPTS_VALUE where a packet has none
};

} // namespace tavo
