/*
 * Computes a 64-bit fingerprint of a frame from its size, pixel format and pixel bytes, so
 * identical pictures get equal values. The planes are folded row by row through mix(), where the
 * order of the words matters.
 */
#include "playback/PictureHash.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>

namespace tavo {
namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

inline uint64_t mix(uint64_t h, uint64_t word) {
    h ^= word;
    h *= kMultiplier;
    return h ^ (h >> 31);
}

} // namespace

uint64_t pictureHash(const AVFrame* frame) {
    uint64_t h =
        mix(uint64_t(frame->width) << 32 | uint32_t(frame->height), uint64_t(frame->format));
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (!desc)
        return h;
    for (int plane = 0; plane < 4 && frame->data[plane]; ++plane) {
        // Leaves out the padding that linesize may include, since its bytes can differ between
        // equal pictures.
        const int rowBytes =
            av_image_get_linesize(AVPixelFormat(frame->format), frame->width, plane);
        if (rowBytes <= 0)
            continue;
        const bool chroma = plane == 1 || plane == 2;
        const int rows =
            chroma ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h) : frame->height;
        for (int y = 0; y < rows; ++y) {
            const uint8_t* row = frame->data[plane] + ptrdiff_t(y) * frame->linesize[plane];
            int x = 0;
            for (; x + 8 <= rowBytes; x += 8) {
                uint64_t word;
                std::memcpy(&word, row + x, 8);
                h = mix(h, word);
            }
            uint64_t tail = 0;
            // In a row of 1924 bytes, 240 words leave four for the tail, whose other bytes stay
            // zero; plane and row are mixed in even when nothing is left.
            std::memcpy(&tail, row + x, size_t(rowBytes - x));
            h = mix(h, tail ^ (uint64_t(plane) << 56) ^ uint64_t(y));
        }
    }
    return h;
}

} // namespace tavo
