#pragma once

#include <cstdint>

namespace tavo::filmlimits {

// Video decoders for what cameras and phones write; FFmpeg refuses any other codec a film names.
constexpr const char* kDecoders = "mpeg1video,mpeg2video,mpeg4,h264,hevc,vp8,vp9,libdav1d,mjpeg";

// Pictures beyond these bounds are refused: no camera writes them, and they would only serve
// to exhaust memory.
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(8192) * 4352;

} // namespace tavo::filmlimits
