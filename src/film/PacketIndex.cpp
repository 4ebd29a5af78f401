#include "film/PacketIndex.h"

#include "film/Demuxer.h"
#include "film/OpenControl.h"
#include "film/PictureHash.h"

extern "C" {
#include <libavutil/avstring.h>
}

#include <algorithm>
#include <cstring>

namespace tavo {
namespace {

// Start code values of MPEG-1 and MPEG-2 video (each follows the bytes 00 00 01).
constexpr uint8_t kPictureStart = 0x00;
constexpr uint8_t kGroupStart = 0xB8;
enum CodingType { kIntra = 1, kPredicted = 2, kBidirectional = 3 };
// Temporal references count modulo 1024: a longer group could not be told apart.
constexpr size_t kMaxGroup = 1024;

struct PictureHeader {
    bool opensGroup = false; // a group of pictures header comes before the picture
    int temporalReference = 0;
    int codingType = 0;
    int offset = -1; // of the picture start code in the packet
};

// The packet's one picture header; false when it holds none or more than one.
bool readPictureHeader(const uint8_t* data, int size, PictureHeader& header) {
    const uint8_t* const end = data + size;
    for (const uint8_t* p = data + 2; p + 1 < end; ++p) {
        p = static_cast<const uint8_t*>(std::memchr(p, 1, size_t(end - 1 - p)));
        if (!p)
            break;
        if (p[-1] != 0 || p[-2] != 0)
            continue;
        const uint8_t code = p[1];
        if (code == kGroupStart && header.offset < 0) {
            header.opensGroup = true;
        } else if (code == kPictureStart) {
            if (header.offset >= 0 || end - p < 4)
                return false;
            header.offset = int(p - 2 - data);
            header.temporalReference = p[2] << 2 | p[3] >> 6;
            header.codingType = (p[3] >> 3) & 7;
        }
    }
    return header.offset >= 0;
}

} // namespace

// The pictures of one group as they come in decode order: each one's temporal reference and
// its packet's place.
struct PacketIndex::Group {
    std::vector<std::pair<int, int>> pictures;
};

bool PacketIndex::fingerprint(const AVPacket& packet, uint64_t* print) {
    PictureHeader header;
    if (!readPictureHeader(packet.data, packet.size, header))
        return false;
    *print = bytesHash(packet.data + header.offset, size_t(packet.size - header.offset));
    return true;
}

bool PacketIndex::applies(const Demuxer& demuxer) {
    const AVCodecID codec = demuxer.stream()->codecpar->codec_id;
    if (codec != AV_CODEC_ID_MPEG1VIDEO && codec != AV_CODEC_ID_MPEG2VIDEO)
        return false;
    const char* format = demuxer.format()->iformat->name;
    return av_match_list(format, "mpeg", ',') > 0 || av_match_list(format, "avi", ',') > 0;
}

// Gives the group's pictures their numbers in display order, from `firstPicture` on.
bool PacketIndex::closeGroup(Group& group, int firstPicture) {
    auto& pictures = group.pictures;
    if (pictures.size() > kMaxGroup)
        return false;
    std::sort(pictures.begin(), pictures.end());
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (i > 0 && pictures[i].first == pictures[i - 1].first)
            return false; // two pictures claim one place
        pictureOfPacket_[size_t(pictures[i].second)] = firstPicture + int(i);
    }
    pictures.clear();
    return true;
}

std::shared_ptr<const PacketIndex> PacketIndex::scan(Demuxer& demuxer, OpenControl* control) {
    auto index = std::make_shared<PacketIndex>();
    PacketPtr packet = allocatePacket();
    Group group;
    int groupStart = 0;
    while (demuxer.nextPacket(packet.get()) && index->pictureCount() < FilmIndex::kMaxPictures) {
        const int place = index->pictureCount();
        if (control && place % 256 == 0)
            control->reportRead(demuxer.bytesRead(), demuxer.fileSize());
        PictureHeader header;
        if ((packet->flags & AV_PKT_FLAG_CORRUPT) ||
            !readPictureHeader(packet->data, packet->size, header))
            return nullptr;
        const int type = header.codingType;
        if (type != kIntra && type != kPredicted && type != kBidirectional)
            return nullptr;
        if (place == 0 && type != kIntra)
            return nullptr;
        if (header.opensGroup && place > 0) {
            if (!index->closeGroup(group, groupStart))
                return nullptr;
            groupStart = place;
        }
        group.pictures.emplace_back(header.temporalReference, place);
        index->prints_.append(
            bytesHash(packet->data + header.offset, size_t(packet->size - header.offset)));
        index->pictureOfPacket_.push_back(-1);
        index->packetTimes_.push_back(packet->pts);
        if (type == kIntra) {
            SeekPoint point;
            point.packet = place;
            point.bytePosition = packet->pos;
            point.timestamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            if (demuxer.seeksByBytes() ? point.bytePosition >= 0
                                       : point.timestamp != AV_NOPTS_VALUE)
                index->seekPoints_.push_back(point);
        }
    }
    if (control)
        control->reportRead(demuxer.bytesRead(), demuxer.fileSize());
    if (index->pictureCount() == 0 || !index->closeGroup(group, groupStart))
        return nullptr;
    // Pictures shown before the first one decoded depend on pictures the film does not hold.
    if (index->pictureOf(0) != 0)
        return nullptr;
    for (SeekPoint& point : index->seekPoints_)
        point.picture = index->pictureOf(point.packet);
    return index;
}

std::vector<int64_t> PacketIndex::presentationTimes() const {
    std::vector<int64_t> times(packetTimes_.size());
    for (size_t place = 0; place < packetTimes_.size(); ++place) {
        if (packetTimes_[place] == AV_NOPTS_VALUE)
            return {};
        times[size_t(pictureOfPacket_[place])] = packetTimes_[place];
    }
    return times;
}

} // namespace tavo
