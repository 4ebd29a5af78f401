#include "film/PictureReader.h"

#include "film/FilmIndex.h"
#include "film/PacketTagger.h"

namespace tavo {

PictureReader::PictureReader(const QString& absolutePath, const std::atomic<bool>* cancelled)
    : demuxer_(absolutePath, cancelled), decoder_(demuxer_), packet_(allocatePacket()) {}

PictureReader::~PictureReader() = default;

void PictureReader::markPackets(std::shared_ptr<const PacketIndex> index) {
    tagger_ = std::make_unique<PacketTagger>(std::move(index));
}

bool PictureReader::next(AVFrame* frame) {
    for (;;) {
        switch (decoder_.receive(frame)) {
        case VideoDecoder::Received::Picture:
            return true;
        case VideoDecoder::Received::Ended:
            return false;
        case VideoDecoder::Received::NeedsPacket:
            break;
        }
        feedDecoder();
    }
}

// Gives the decoder its next packet, or tells it that none follows. The decoder takes one
// packet at a time; marked packets that became ready together wait their turn.
void PictureReader::feedDecoder() {
    if (!ready_.empty()) {
        decoder_.send(ready_.front().get());
        ready_.pop_front();
        return;
    }
    if (!demuxer_.nextPacket(packet_.get())) {
        if (tagger_)
            for (PacketPtr& held : tagger_->finish())
                ready_.push_back(std::move(held));
        if (ready_.empty())
            decoder_.sendEnd();
        return;
    }
    if (!tagger_) {
        decoder_.send(packet_.get());
        av_packet_unref(packet_.get());
        return;
    }
    for (PacketPtr& marked : tagger_->take(packet_.get()))
        ready_.push_back(std::move(marked));
}

void PictureReader::dropPending() {
    ready_.clear();
    decoder_.flush();
}

bool PictureReader::seekTo(const SeekPoint& point, bool byBytes) {
    bool ok = false;
    if (byBytes && point.bytePosition >= 0)
        ok = demuxer_.seekToByte(point.bytePosition);
    else if (point.timestamp != AV_NOPTS_VALUE)
        ok = demuxer_.seekToTimestamp(point.timestamp);
    else
        return false; // no way there
    dropPending();
    if (tagger_)
        tagger_->seekedTo(point.packet);
    return ok;
}

bool PictureReader::seekToTimestamp(int64_t timestamp) {
    const bool ok = demuxer_.seekToTimestamp(timestamp);
    dropPending();
    return ok;
}

} // namespace tavo
