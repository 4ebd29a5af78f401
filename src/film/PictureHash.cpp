/*
 * Folds the size, pixel format and visible bytes of a decoded frame into one 64-bit value. Each
 * row starts from the hash of everything before it and is folded back into it, so the order of
 * rows and planes counts. FilmIndex::fromFingerprints() numbers pictures by this value.
 */
#include "film/PictureHash.h"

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
        // The length comes from the visible width, not from linesize, whose padding may differ
        // between two decodes of one picture.
        const int rowBytes =
            av_image_get_linesize(AVPixelFormat(frame->format), frame->width, plane);
        if (rowBytes <= 0)
            continue;
        // Rounds up: 1081 rows with a shift of 1 give 541 chroma rows.
        const bool chroma = plane == 1 || plane == 2;
        const int rows =
            chroma ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h) : frame->height;
        for (int y = 0; y < rows; ++y) {
            const uint8_t* row = frame->data[plane] + ptrdiff_t(y) * frame->linesize[plane];
            // Four independent lanes keep the multiplier busy.
            uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
            int x = 0;
            for (; x + 32 <= rowBytes; x += 32) {
                uint64_t words[4];
                std::memcpy(words, row + x, 32);
                for (int i = 0; i < 4; ++i)
                    lane[i] = mix(lane[i], words[i]);
            }
            for (; x + 8 <= rowBytes; x += 8) {
                uint64_t word;
                std::memcpy(&word, row + x, 8);
                lane[0] = mix(lane[0], word);
            }
            // At most 7 bytes are left, as 45 = 32 + 8 + 5; the unset bytes stay zero.
            uint64_t tail = 0;
            std::memcpy(&tail, row + x, size_t(rowBytes - x));
            h = mix(mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]),
                    tail ^ (uint64_t(plane) << 56) ^ uint64_t(y));
        }
    }
    return h;
}

} // namespace tavo
