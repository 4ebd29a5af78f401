#pragma once

#include "FilmWriter.h"

#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace tavo::filmgen {

// One kind of test film per pitfall of frame-exact stepping.
enum class FilmKind {
    SmallMpeg1,         // tiny MPEG-1 program stream for quick tests
    Mpeg1ProgramStream, // MPEG-1 in .mpeg with B pictures and open groups
    Mpeg1Avi,           // MPEG-1 in AVI with B pictures (AVI keeps no presentation times)
    H264LongGop,        // H.264 in MP4, 250 pictures per group, B pictures
    HevcOpenGop,        // HEVC in MP4 with open groups (leading pictures)
    VariableRateMp4,    // H.264 in MP4 with changing picture durations
    OffsetStartMp4,     // MPEG-4 Visual in MP4 whose first picture is shown at 1.5 s
    PortraitMp4,        // portrait phone film: stored lying, turned by its display matrix
    SchoolCameraMpeg1,  // five minutes of 640 x 480 MPEG-1 in .mpeg, as a school camera writes
    Mpeg4Avi,           // MPEG-4 Visual in AVI: neither packets nor times tell the pictures' order
    // What other cameras, phones and screen recorders write, each a decoder of its own:
    DvAvi,        // DV (PAL, 720 × 576) in AVI, as a school camcorder writes
    MsMpeg4v2Avi, // MS-MPEG-4 v2 in AVI
    MsMpeg4v3Avi, // MS-MPEG-4 v3 in AVI, as older digital cameras write
    Wmv1Asf,      // Windows Media Video 7 in ASF
    Wmv2Asf,      // Windows Media Video 8 in ASF
    ProResMov,    // ProRes 422 in MOV, as phones write in their professional mode
    CinepakAvi,   // Cinepak in AVI
    H263ThreeGp,  // H.263 (176 × 144) in 3GP, as older phones write
};

struct FilmKindInfo {
    FilmKind kind;
    QString name;      // command-line name
    QString extension; // file name ending, without the dot
};

const std::vector<FilmKindInfo>& filmKinds();
const FilmKindInfo& filmKindInfo(FilmKind kind);
std::optional<FilmKind> filmKindByName(const QString& name);

// Whether this FFmpeg build can write the kind (HEVC needs libx265).
bool filmKindAvailable(FilmKind kind);
// The writer settings of a kind; `size` overrides the stored picture size when given.
FilmOptions filmKindOptions(FilmKind kind, QSize size = {});
// The number of pictures a kind gets when none is asked for.
int defaultFrameCount(FilmKind kind);

// The upright picture of frame `frame`: a moving disc on a changing background and the frame code.
QImage testPicture(QSize size, int frame);

// Writes a test film of `frames` pictures (0: the kind's default) to `path`.
void makeTestFilm(FilmKind kind, const QString& path, int frames = 0, QSize size = {});

} // namespace tavo::filmgen
