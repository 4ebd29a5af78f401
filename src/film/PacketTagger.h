#pragma once

#include "film/FingerprintRun.h"
#include "film/LibavPointers.h"

#include <memory>
#include <vector>

namespace tavo {

class PacketIndex;

// Marks the packets a demuxer reads with the numbers of their pictures (as presentation time),
// so that the decoder hands out each picture with its number. After a seek it finds out which
// packet the demuxer stands on from the run of packet fingerprints; packets before the seek's
// aim and packets it cannot place (cut by the seek, damaged) are dropped.
class PacketTagger {
public:
    explicit PacketTagger(std::shared_ptr<const PacketIndex> index);

    // The next packet is the film's first.
    void rewound();
    // The demuxer was moved to somewhere near the packet at `place` in decode order; packets
    // before it are not wanted.
    void seekedTo(int place);

    // Takes over the packet just read. Gives the packets now ready for the decoder, in order:
    // none while the run after a seek is still ambiguous, several when it resolves.
    std::vector<PacketPtr>& take(AVPacket* packet);
    // The demuxer has no more packets: those held back go to their likeliest place.
    std::vector<PacketPtr>& finish();

private:
    std::vector<PacketPtr>& markPlaced();

    std::shared_ptr<const PacketIndex> index_;
    RunLocator<PacketPtr> run_;
    int wantedFrom_ = 0;
    std::vector<RunLocator<PacketPtr>::Placed> placed_;
    std::vector<PacketPtr> ready_;
};

} // namespace tavo
