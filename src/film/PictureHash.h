#pragma once

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>

namespace tavo {

// A 64-bit fingerprint of every visible sample of a decoded picture. Two decodes of the same
// picture give the same value; a picture damaged by a missing reference gives another.
uint64_t pictureHash(const AVFrame* frame);

} // namespace tavo
