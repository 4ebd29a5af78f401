#pragma once

#include <cstdint>

namespace tavo::filmlimits {

// Video decoders for what cameras, phones and screen recorders write: MPEG and its successors,
// the web's VP8, VP9 and AV1, Motion JPEG, DV of camcorders, MS-MPEG-4 (v1 to v3), WMV (7 to 9
// and VC-1), ProRes, Cinepak and H.263. FFmpeg refuses any other codec a film names.
constexpr const char* kDecoders = "mpeg1video,mpeg2video,mpeg4,h264,hevc,vp8,vp9,libdav1d,mjpeg,"
                                  "dvvideo,msmpeg4v1,msmpeg4v2,msmpeg4,wmv1,wmv2,wmv3,vc1,prores,"
                                  "cinepak,h263";

// Pictures beyond these bounds are refused: no camera writes them, and they would only serve
// to exhaust memory.
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(8192) * 4352;

} // namespace tavo::filmlimits
