/*
 * Allocates libav frames and packets straight into their owning pointers, turning a null result
 * into std::bad_alloc.
 */
#include "film/LibavPointers.h"

#include <new>

namespace tavo {

FramePtr allocateFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame)
        throw std::bad_alloc();
    return frame;
}

PacketPtr allocatePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        throw std::bad_alloc();
    return packet;
}

} // namespace tavo
