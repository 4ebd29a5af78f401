/*
 * Joins the demuxer and the decoder into one pull loop: next() asks for a picture first and feeds
 * a packet only when the decoder wants one. At the end of the packets it sends the end mark and
 * goes on receiving until the held pictures are out.
 */
#include "film/PictureReader.h"

namespace tavo {

PictureReader::PictureReader(const QString& absolutePath)
    : demuxer_(absolutePath), decoder_(demuxer_), packet_(allocatePacket()) {}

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
        if (demuxer_.nextPacket(packet_.get())) {
            decoder_.send(packet_.get());
            av_packet_unref(packet_.get());
        } else {
            decoder_.sendEnd();
        }
    }
}

// The decoder is flushed even when the seek is refused, so pictures from before the call are lost
// either way.
bool PictureReader::seekToByte(int64_t position) {
    const bool ok = demuxer_.seekToByte(position);
    decoder_.flush();
    return ok;
}

bool PictureReader::seekToTimestamp(int64_t timestamp) {
    const bool ok = demuxer_.seekToTimestamp(timestamp);
    decoder_.flush();
    return ok;
}

} // namespace tavo
