/*
 * Makes numbered test films in many containers and codecs. A FilmKind is turned into writer
 * settings by filmKindOptions(), which handles some kinds itself and leaves the rest to a table of
 * camera formats. makeTestFilm() then draws each picture upright with testPicture(), turns it if
 * the film is stored rotated, and hands it to the writer. A new kind needs an entry in filmKinds()
 * as well as a case in the switch or a row in the camera table; without settings it ends in a
 * std::logic_error.
 */
#include "TestFilms.h"

#include "FrameCode.h"

#include <QPainter>
#include <QTransform>
#include <stdexcept>

namespace tavo::filmgen {
namespace {

// The other kinds cameras write, none with B pictures. DV and H.263 know only a few picture
// sizes; at 160 × 120 the frame code's blocks would lie across MS-MPEG-4's macroblocks and blur
// on some pictures.
struct CameraKind {
    FilmKind kind;
    const char* format;
    const char* codec;
    QSize size;
    // The ratio of a pixel's width to its height. At 16 : 15 the 720 stored columns show as wide
    // as 768 square pixels, and 768 : 576 is 4 : 3.
    QSize pixelShape; // PAL DV's pixels make a 4 : 3 picture of 720 × 576
};

const CameraKind kCameraKinds[] = {
    {FilmKind::DvAvi, "avi", "dvvideo", {720, 576}, {16, 15}},
    {FilmKind::MsMpeg4v2Avi, "avi", "msmpeg4v2", {176, 144}, {1, 1}},
    {FilmKind::MsMpeg4v3Avi, "avi", "msmpeg4", {176, 144}, {1, 1}},
    {FilmKind::Wmv1Asf, "asf", "wmv1", {160, 120}, {1, 1}},
    {FilmKind::Wmv2Asf, "asf", "wmv2", {160, 120}, {1, 1}},
    {FilmKind::ProResMov, "mov", "prores_ks", {160, 120}, {1, 1}},
    {FilmKind::CinepakAvi, "avi", "cinepak", {160, 120}, {1, 1}},
    {FilmKind::H263ThreeGp, "3gp", "h263", {176, 144}, {1, 1}},
};

// Overwrites format, codec, size, pixel shape and B pictures from the kind's row. Everything else,
// such as the group size, keeps the value `o` came with.
void setCameraKind(FilmOptions& o, FilmKind kind) {
    for (const CameraKind& camera : kCameraKinds) {
        if (camera.kind != kind)
            continue;
        o.format = QString::fromLatin1(camera.format);
        o.codec = QString::fromLatin1(camera.codec);
        o.width = camera.size.width();
        o.height = camera.size.height();
        o.pixelWidth = camera.pixelShape.width();
        o.pixelHeight = camera.pixelShape.height();
        o.bFrames = 0;
        return;
    }
    // Reached when a kind has neither a case in filmKindOptions() nor a row in the table.
    throw std::logic_error("unknown film kind");
}

} // namespace

// The list is built on the first call and lives until the program ends, so filmKindInfo() can
// return references into it. Names must stay unique, because filmKindByName() takes the first
// match.
const std::vector<FilmKindInfo>& filmKinds() {
    static const std::vector<FilmKindInfo> kinds = {
        {FilmKind::SmallMpeg1, QStringLiteral("small"), QStringLiteral("mpeg")},
        {FilmKind::Mpeg1ProgramStream, QStringLiteral("mpeg-ps"), QStringLiteral("mpeg")},
        {FilmKind::Mpeg1Avi, QStringLiteral("mpeg-avi"), QStringLiteral("avi")},
        {FilmKind::H264LongGop, QStringLiteral("h264-long-gop"), QStringLiteral("mp4")},
        {FilmKind::HevcOpenGop, QStringLiteral("hevc-open-gop"), QStringLiteral("mp4")},
        {FilmKind::VariableRateMp4, QStringLiteral("vfr-mp4"), QStringLiteral("mp4")},
        {FilmKind::OffsetStartMp4, QStringLiteral("offset-mp4"), QStringLiteral("mp4")},
        {FilmKind::PortraitMp4, QStringLiteral("portrait-mp4"), QStringLiteral("mp4")},
        {FilmKind::SchoolCameraMpeg1, QStringLiteral("school-camera"), QStringLiteral("mpeg")},
        {FilmKind::Mpeg4Avi, QStringLiteral("mpeg4-avi"), QStringLiteral("avi")},
        {FilmKind::DvAvi, QStringLiteral("dv-avi"), QStringLiteral("avi")},
        {FilmKind::MsMpeg4v2Avi, QStringLiteral("msmpeg4v2-avi"), QStringLiteral("avi")},
        {FilmKind::MsMpeg4v3Avi, QStringLiteral("msmpeg4v3-avi"), QStringLiteral("avi")},
        {FilmKind::Wmv1Asf, QStringLiteral("wmv1"), QStringLiteral("wmv")},
        {FilmKind::Wmv2Asf, QStringLiteral("wmv2"), QStringLiteral("wmv")},
        {FilmKind::ProResMov, QStringLiteral("prores-mov"), QStringLiteral("mov")},
        {FilmKind::CinepakAvi, QStringLiteral("cinepak-avi"), QStringLiteral("avi")},
        {FilmKind::H263ThreeGp, QStringLiteral("h263-3gp"), QStringLiteral("3gp")},
    };
    return kinds;
}

// A kind missing from the list is a programming error and throws, whereas an unknown name in
// filmKindByName() is an ordinary result.
const FilmKindInfo& filmKindInfo(FilmKind kind) {
    for (const FilmKindInfo& info : filmKinds())
        if (info.kind == kind)
            return info;
    throw std::logic_error("unknown film kind");
}

// The comparison is exact, including upper and lower case.
std::optional<FilmKind> filmKindByName(const QString& name) {
    for (const FilmKindInfo& info : filmKinds())
        if (info.name == name)
            return info.kind;
    return std::nullopt;
}

// Starts from 160 × 120 and the defaults of FilmOptions; each case changes only what its kind
// needs. A case that sets no codec, such as the MPEG-1 ones, relies on the default codec.
FilmOptions filmKindOptions(FilmKind kind, QSize size) {
    FilmOptions o;
    o.width = 160;
    o.height = 120;
    switch (kind) {
    case FilmKind::SmallMpeg1:
        o.format = QStringLiteral("mpeg");
        break;
    case FilmKind::Mpeg1ProgramStream:
        o.format = QStringLiteral("mpeg");
        o.width = 320;
        o.height = 240;
        o.gopSize = 15;
        o.bFrames = 2;
        break;
    case FilmKind::Mpeg1Avi:
        o.format = QStringLiteral("avi");
        o.gopSize = 12;
        o.bFrames = 2;
        break;
    case FilmKind::H264LongGop:
        o.format = QStringLiteral("mp4");
        o.codec = QStringLiteral("libx264");
        o.gopSize = 250;
        o.bFrames = 3;
        o.closedGop = true;
        break;
    case FilmKind::HevcOpenGop:
        o.format = QStringLiteral("mp4");
        o.codec = QStringLiteral("libx265");
        o.gopSize = 24;
        o.bFrames = 4;
        o.preset = QStringLiteral("ultrafast");
        break;
    case FilmKind::VariableRateMp4:
        o.format = QStringLiteral("mp4");
        o.codec = QStringLiteral("libx264");
        o.gopSize = 20;
        o.bFrames = 2;
        o.frameDurationsMs = {40, 40, 80, 20, 60, 33};
        break;
    case FilmKind::OffsetStartMp4:
        o.format = QStringLiteral("mp4");
        o.codec = QStringLiteral("mpeg4");
        o.gopSize = 15;
        o.bFrames = 2;
        o.closedGop = true;
        o.startSeconds = 1.5;
        break;
    case FilmKind::PortraitMp4:
        // Stored 320 × 240 as the phone's sensor delivers it, shown 240 × 320.
        o.format = QStringLiteral("mp4");
        o.codec = QStringLiteral("libx264");
        o.width = 320;
        o.height = 240;
        o.gopSize = 30;
        o.bFrames = 2;
        // The writer gets the pictures already turned back by this angle, see makeTestFilm(), so
        // the two must agree.
        o.rotationDegrees = 90;
        break;
    case FilmKind::SchoolCameraMpeg1:
        o.format = QStringLiteral("mpeg");
        o.width = 640;
        o.height = 480;
        o.gopSize = 15;
        o.bFrames = 2;
        break;
    case FilmKind::Mpeg4Avi:
        o.format = QStringLiteral("avi");
        o.codec = QStringLiteral("mpeg4");
        o.gopSize = 12;
        o.bFrames = 2;
        break;
    // Besides the camera formats, a kind newly added to the enum lands here too, and throws if the
    // table has no row for it.
    default:
        setCameraKind(o, kind);
        break;
    }
    // A default QSize is -1 × -1 and therefore not valid, which keeps the kind's own size. The
    // override comes after the switch so that it wins, and it means the stored size: for the
    // portrait film that is the lying picture, before rotation.
    if (size.isValid()) {
        o.width = size.width();
        o.height = size.height();
    }
    return o;
}

// Asks for the encoder only; the container is not checked.
bool filmKindAvailable(FilmKind kind) {
    return encoderAvailable(filmKindOptions(kind).codec);
}

int defaultFrameCount(FilmKind kind) {
    switch (kind) {
    case FilmKind::SmallMpeg1:
        return 25;
    case FilmKind::H264LongGop:
        // More than the 250 pictures of one group, so the film reaches into a second one.
        return 300;
    case FilmKind::SchoolCameraMpeg1:
        return 7500;           // five minutes at 25 pictures per second
    case FilmKind::DvAvi:      // 140 kB a picture
    case FilmKind::CinepakAvi: // slow to encode
        return 25;
    default:
        return 75;
    }
}

// The result depends on nothing but size and frame number, so a test can draw the expected picture
// again. `frame` must not be negative, as it goes into the hue, the disc's place and the code.
QImage testPicture(QSize size, int frame) {
    QImage picture(size, QImage::Format_RGB32);
    // A slowly changing background, a moving disc and a grid, so neighbouring pictures differ.
    picture.fill(QColor::fromHsv((frame * 7) % 360, 90, 170));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect code = frameCodeArea(size);
    // The disc is sized and centred in the space below the code band. The lower bounds here and on
    // the next lines keep tiny pictures drawable and the divisor of the modulo above zero.
    const int freeHeight = std::max(1, size.height() - code.height());
    const int radius = std::max(4, std::min(size.width(), freeHeight) / 6);
    const int travel = std::max(1, size.width() - 2 * radius);
    // The disc moves 5 pixels per picture and jumps back at the right edge. With a width of 160
    // and a radius of 15, travel is 130: picture 25 has x = 140, picture 26 is back at 15.
    const int x = radius + (frame * 5) % travel;
    const int y = code.height() + freeHeight / 2;
    painter.setPen(QPen(Qt::darkGray, 1));
    // At least 8 pixels apart: a width of 160 gives steps of 10. Without the bound, a width below
    // 16 would give a step of 0 and an endless loop.
    for (int gx = 0; gx < size.width(); gx += std::max(8, size.width() / 16))
        painter.drawLine(gx, code.height(), gx, size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 60, 40));
    painter.drawEllipse(QPoint(x, y), radius, radius);
    painter.end();
    // Drawn last so that nothing covers the blocks, and after end() so that the picture has no
    // other painter.
    drawFrameCode(picture, frame);
    return picture;
}

void makeTestFilm(FilmKind kind, const QString& path, int frames, QSize size) {
    const FilmOptions options = filmKindOptions(kind, size);
    if (frames <= 0)
        frames = defaultFrameCount(kind);
    // Numbers start at 0, so 65536 pictures just fit. Checked before the writer is created, so a
    // refused film is never begun.
    if (frames > kMaxFrameCode + 1)
        throw std::runtime_error("Zu viele Bilder für den Bildnummern-Code.");
    // Only a quarter turn swaps the sides: the portrait film is stored as 320 × 240, so its
    // pictures are drawn as 240 × 320. A half turn would keep the size.
    const bool turned = options.rotationDegrees % 180 != 0;
    const QSize upright =
        turned ? QSize(options.height, options.width) : QSize(options.width, options.height);
    // The stored picture is the upright one turned back against the display rotation.
    const QTransform toStored = QTransform().rotate(-options.rotationDegrees);
    FilmWriter writer(path, options);
    for (int i = 0; i < frames; ++i) {
        QImage picture = testPicture(upright, i);
        // Tests against 360, not 180 as above, because a half turn leaves the size alone but still
        // has to turn the pixels. transformed() returns an image fitted to the turned picture, so
        // 240 × 320 becomes the 320 × 240 the writer was set up for.
        if (options.rotationDegrees % 360 != 0)
            picture = picture.transformed(toStored);
        writer.write(picture);
    }
    writer.finish();
}

} // namespace tavo::filmgen
