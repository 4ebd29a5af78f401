/*
 * Gives a film's pictures their numbers and collects the places a seek can start from. build()
 * picks one of three ways: sorting the packets' presentation times, taking over a packet scan, or
 * decoding the film and keeping a fingerprint per picture. When either of the first two fails, it
 * goes straight to decoding, on a film newly opened by reopen(), because the failed pass has
 * already read packets from the first one. Afterwards seekPointFor() and pictureAt() answer by
 * binary search, so they rely on the seek points and times being in ascending order.
 */
#include "film/FilmIndex.h"

#include "film/OpenControl.h"
#include "film/PacketIndex.h"
#include "film/PictureHash.h"
#include "film/PictureReader.h"

#include <algorithm>

namespace tavo {
namespace {

void reportRead(OpenControl* control, const Demuxer& demuxer) {
    if (control)
        control->reportRead(demuxer.bytesRead(), demuxer.fileSize());
}

} // namespace

FilmIndex FilmIndex::build(PictureReader& film,
                           const std::function<std::unique_ptr<PictureReader>()>& reopen,
                           OpenControl* control) {
    Demuxer& demuxer = film.demuxer();
    if (demuxer.hasReliableTimestamps()) {
        bool complete = false;
        FilmIndex index = fromTimestamps(demuxer, control, &complete);
        if (complete)
            return index;
        // Some packet lacks a presentation time: count the pictures by decoding after all.
        std::unique_ptr<PictureReader> fresh = reopen();
        // The index keeps copies of what it needs, so the reopened film may be destroyed on
        // return.
        return byDecoding(*fresh, control);
    }
    if (PacketIndex::applies(demuxer)) {
        if (auto packets = PacketIndex::scan(demuxer, control))
            return fromPackets(std::move(packets), demuxer.seeksByBytes(),
                               demuxer.stampsPresentationTimes());
        // The packets leave some picture's place open: decode after all.
        std::unique_ptr<PictureReader> fresh = reopen();
        return byDecoding(*fresh, control);
    }
    // No pass has read from this film yet, so it can be decoded without reopening.
    return byDecoding(film, control);
}

FilmIndex FilmIndex::fromTimestamps(Demuxer& demuxer, OpenControl* control, bool* complete) {
    struct Key {
        int64_t pts, pos;
    };
    FilmIndex index;
    index.kind_ = Kind::Timestamps;
    index.seeksByBytes_ = false;
    std::vector<Key> keys;
    PacketPtr packet = allocatePacket();
    *complete = false;
    while (demuxer.nextPacket(packet.get()) &&
           int(index.presentationTimes_.size()) < FilmIndex::kMaxPictures) {
        if (index.presentationTimes_.size() % 256 == 0)
            reportRead(control, demuxer);
        if (packet->flags & AV_PKT_FLAG_DISCARD)
            continue; // cut away by the container's edit list: never shown
        // Leaves `complete` false, so build() throws away what was gathered up to here.
        if (packet->pts == AV_NOPTS_VALUE)
            return index;
        index.presentationTimes_.push_back(packet->pts);
        if (packet->flags & AV_PKT_FLAG_KEY)
            keys.push_back({packet->pts, packet->pos});
    }
    std::vector<int64_t>& times = index.presentationTimes_;
    reportRead(control, demuxer);
    // Packets arrive in decode order. Sorting turns places into picture numbers, and both the
    // duplicate check, which compares neighbours only, and the lookup of key pictures below depend
    // on it.
    std::sort(times.begin(), times.end());
    if (std::adjacent_find(times.begin(), times.end()) != times.end())
        return index; // two pictures at one time: the times do not identify pictures
    for (const Key& key : keys) {
        SeekPoint point;
        // With times 0, 40, 80 and 120, a key picture at 80 has two times before it and becomes
        // picture 2.
        point.picture = int(std::lower_bound(times.begin(), times.end(), key.pts) - times.begin());
        point.bytePosition = key.pos;
        // Demuxers look key pictures up by presentation time; a decode time (earlier by the
        // reordering delay) would land on the key picture before.
        point.timestamp = key.pts;
        index.seekPoints_.push_back(point);
    }
    // Keys were noted in decode order, which need not be display order, while seekPointFor()
    // searches by picture.
    std::sort(index.seekPoints_.begin(), index.seekPoints_.end(),
              [](const SeekPoint& a, const SeekPoint& b) { return a.picture < b.picture; });
    index.count_ = int(times.size());
    *complete = true;
    return index;
}

// The reader marks each packet with its picture's number as presentation time, so picture N is
// shown at time N.
FilmIndex FilmIndex::fromPackets(std::shared_ptr<const PacketIndex> packets, bool seeksByBytes,
                                 bool timesStamped) {
    FilmIndex index;
    index.kind_ = Kind::Packets;
    index.seeksByBytes_ = seeksByBytes;
    // A film of 1,200,000 pictures is counted as 1,000,000. Clock times and seek points past the
    // cut are dropped as well, so that none refers to a picture the index does not count.
    index.count_ = std::min(packets->pictureCount(), FilmIndex::kMaxPictures);
    if (timesStamped) {
        index.clockTimes_ = packets->presentationTimes();
        if (index.clockTimes_.size() > size_t(index.count_))
            index.clockTimes_.resize(size_t(index.count_));
    }
    for (const SeekPoint& point : packets->seekPoints())
        if (point.picture < index.count_)
            index.seekPoints_.push_back(point);
    index.packets_ = std::move(packets);
    return index;
}

// Decodes the whole film once. The packets it reads tell the decode times of key pictures by
// their byte position, to seek by time where bytes will not do.
FilmIndex FilmIndex::byDecoding(PictureReader& film, OpenControl* control) {
    Demuxer& demuxer = film.demuxer();
    VideoDecoder& decoder = film.decoder();
    FilmIndex index;
    index.kind_ = Kind::Fingerprints;
    index.seeksByBytes_ = demuxer.seeksByBytes();
    std::unordered_map<int64_t, int64_t> keyTimes;
    PacketPtr packet = allocatePacket();
    FramePtr frame = allocateFrame();
    int packets = 0;
    // Pictures are taken out before another packet goes in, since a packet may complete none or
    // several. When the packets run out, sendEnd() makes the decoder release the pictures it still
    // holds, and the loop goes on until it reports Ended.
    while (index.fingerprints_.size() < FilmIndex::kMaxPictures) {
        const VideoDecoder::Received received = decoder.receive(frame.get());
        if (received == VideoDecoder::Received::Ended)
            break;
        if (received == VideoDecoder::Received::Picture) {
            index.addPicture(frame.get(), keyTimes);
            av_frame_unref(frame.get());
            continue;
        }
        if (!demuxer.nextPacket(packet.get())) {
            decoder.sendEnd();
            continue;
        }
        // Noted before the packet is sent, so the time is there when addPicture() looks it up by
        // the position the decoded frame carries.
        if ((packet->flags & AV_PKT_FLAG_KEY) && packet->pos >= 0)
            keyTimes[packet->pos] = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        decoder.send(packet.get());
        av_packet_unref(packet.get());
        if (++packets % 64 == 0)
            reportRead(control, demuxer);
    }
    reportRead(control, demuxer);
    index.count_ = index.fingerprints_.size();
    // Times belong to pictures by their place in the list, so a single gap would shift the later
    // ones; the list is kept whole or not at all.
    if (!index.clockComplete_ || !demuxer.stampsPresentationTimes())
        index.clockTimes_.clear();
    return index;
}

void FilmIndex::addPicture(const AVFrame* frame,
                           const std::unordered_map<int64_t, int64_t>& keyTimes) {
    const int picture = fingerprints_.size();
    fingerprints_.append(pictureHash(frame));
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE)
        clockComplete_ = false;
    else if (clockComplete_)
        clockTimes_.push_back(frame->best_effort_timestamp);
    // Without a packet position there is neither a byte to seek to nor a way to find the key's
    // time.
    const bool key = frame->key_frame || frame->pict_type == AV_PICTURE_TYPE_I;
    if (!key || frame->pkt_pos < 0)
        return;
    SeekPoint point;
    point.picture = picture;
    point.bytePosition = frame->pkt_pos;
    const auto time = keyTimes.find(frame->pkt_pos);
    point.timestamp = time != keyTimes.end() ? time->second : AV_NOPTS_VALUE;
    // A point is kept only if the film can be sought to it, by bytes or by a known time.
    if (seeksByBytes_ || point.timestamp != AV_NOPTS_VALUE)
        seekPoints_.push_back(point);
}

const SeekPoint* FilmIndex::seekPointFor(int picture, int below) const {
    // With seek points at 0, 12, 40 and 60, picture 50 and `below` 41 give a limit of 40, and the
    // point at 40 is returned. With `below` 40 the limit is 39 and the answer is 12.
    const int limit = std::min(picture, below - 1);
    const auto after =
        std::upper_bound(seekPoints_.begin(), seekPoints_.end(), limit,
                         [](int value, const SeekPoint& point) { return value < point.picture; });
    return after == seekPoints_.begin() ? nullptr : &*(after - 1);
}

int FilmIndex::pictureAt(int64_t pts) const {
    // Packet times are picture numbers already, so only the range is checked. Otherwise the time
    // must match exactly; a fingerprint index holds no times and gives -1.
    if (kind_ == Kind::Packets)
        return pts >= 0 && pts < count_ ? int(pts) : -1;
    const auto it = std::lower_bound(presentationTimes_.begin(), presentationTimes_.end(), pts);
    if (it == presentationTimes_.end() || *it != pts)
        return -1;
    return int(it - presentationTimes_.begin());
}

} // namespace tavo
