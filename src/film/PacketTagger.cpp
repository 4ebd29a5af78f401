/*
 * Fingerprints incoming packets, lets the run locator find their places in decode order and stamps
 * each with its display number from the index. The returned vector is a member that the next
 * take() or finish() refills.
 */
#include "film/PacketTagger.h"

#include "film/PacketIndex.h"

namespace tavo {

// run_ refers to the sequence inside index_, so index_ must be initialised before it and outlive
// it.
PacketTagger::PacketTagger(std::shared_ptr<const PacketIndex> index)
    : index_(std::move(index)), run_(index_->packets()) {
    rewound();
}

void PacketTagger::rewound() {
    run_.startAt(0);
    wantedFrom_ = 0;
}

void PacketTagger::seekedTo(int place) {
    run_.jumpedNear(place);
    wantedFrom_ = place;
}

std::vector<PacketPtr>& PacketTagger::take(AVPacket* packet) {
    placed_.clear();
    uint64_t print = 0;
    if (PacketIndex::fingerprint(*packet, &print)) {
        PacketPtr own = allocatePacket();
        av_packet_move_ref(own.get(), packet);
        run_.offer(print, std::move(own), placed_);
    } else {
        av_packet_unref(packet);
    }
    return markPlaced();
}

std::vector<PacketPtr>& PacketTagger::finish() {
    placed_.clear();
    run_.finish(placed_);
    return markPlaced();
}

std::vector<PacketPtr>& PacketTagger::markPlaced() {
    ready_.clear();
    for (auto& placed : placed_) {
        // After seekedTo(40), a run placed at 38 to 41 yields just 40 and 41.
        if (placed.place < wantedFrom_)
            continue;
        placed.item->pts = index_->pictureOf(placed.place);
        placed.item->dts = AV_NOPTS_VALUE;
        ready_.push_back(std::move(placed.item));
    }
    placed_.clear();
    return ready_;
}

} // namespace tavo
