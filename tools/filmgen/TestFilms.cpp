#include "TestFilms.h"

#include "FrameCode.h"

#include <QPainter>
#include <QTransform>
#include <stdexcept>

namespace tavo::filmgen {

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
        {FilmKind::TheoraOgg, QStringLiteral("theora-ogg"), QStringLiteral("ogv")},
        {FilmKind::CinepakAvi, QStringLiteral("cinepak-avi"), QStringLiteral("avi")},
        {FilmKind::H263ThreeGp, QStringLiteral("h263-3gp"), QStringLiteral("3gp")},
    };
    return kinds;
}

const FilmKindInfo& filmKindInfo(FilmKind kind) {
    for (const FilmKindInfo& info : filmKinds())
        if (info.kind == kind)
            return info;
    throw std::logic_error("unknown film kind");
}

std::optional<FilmKind> filmKindByName(const QString& name) {
    for (const FilmKindInfo& info : filmKinds())
        if (info.name == name)
            return info.kind;
    return std::nullopt;
}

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
    case FilmKind::DvAvi:
        // DV knows only its television sizes and rates.
        o.format = QStringLiteral("avi");
        o.codec = QStringLiteral("dvvideo");
        o.width = 720;
        o.height = 576;
        o.pixelWidth = 16; // a 4 : 3 picture
        o.pixelHeight = 15;
        break;
    case FilmKind::MsMpeg4v2Avi:
    case FilmKind::MsMpeg4v3Avi:
        o.format = QStringLiteral("avi");
        o.codec = kind == FilmKind::MsMpeg4v2Avi ? QStringLiteral("msmpeg4v2")
                                                 : QStringLiteral("msmpeg4");
        o.bFrames = 0; // neither kind has B pictures
        // At 160 × 120 the frame code's blocks lie across macroblocks, and blur on some pictures.
        o.width = 176;
        o.height = 144;
        break;
    case FilmKind::Wmv1Asf:
    case FilmKind::Wmv2Asf:
        o.format = QStringLiteral("asf");
        o.codec = kind == FilmKind::Wmv1Asf ? QStringLiteral("wmv1") : QStringLiteral("wmv2");
        o.bFrames = 0;
        break;
    case FilmKind::ProResMov:
        o.format = QStringLiteral("mov");
        o.codec = QStringLiteral("prores_ks");
        break;
    case FilmKind::TheoraOgg:
        o.format = QStringLiteral("ogg");
        o.codec = QStringLiteral("libtheora");
        break;
    case FilmKind::CinepakAvi:
        o.format = QStringLiteral("avi");
        o.codec = QStringLiteral("cinepak");
        break;
    case FilmKind::H263ThreeGp:
        // H.263 knows only a few picture sizes.
        o.format = QStringLiteral("3gp");
        o.codec = QStringLiteral("h263");
        o.width = 176;
        o.height = 144;
        o.bFrames = 0;
        break;
    }
    if (size.isValid()) {
        o.width = size.width();
        o.height = size.height();
    }
    return o;
}

bool filmKindAvailable(FilmKind kind) {
    return encoderAvailable(filmKindOptions(kind).codec);
}

int defaultFrameCount(FilmKind kind) {
    switch (kind) {
    case FilmKind::SmallMpeg1:
        return 25;
    case FilmKind::H264LongGop:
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

QImage testPicture(QSize size, int frame) {
    QImage picture(size, QImage::Format_RGB32);
    // A slowly changing background, a moving disc and a grid, so neighbouring pictures differ.
    picture.fill(QColor::fromHsv((frame * 7) % 360, 90, 170));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect code = frameCodeArea(size);
    const int freeHeight = std::max(1, size.height() - code.height());
    const int radius = std::max(4, std::min(size.width(), freeHeight) / 6);
    const int travel = std::max(1, size.width() - 2 * radius);
    const int x = radius + (frame * 5) % travel;
    const int y = code.height() + freeHeight / 2;
    painter.setPen(QPen(Qt::darkGray, 1));
    for (int gx = 0; gx < size.width(); gx += std::max(8, size.width() / 16))
        painter.drawLine(gx, code.height(), gx, size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 60, 40));
    painter.drawEllipse(QPoint(x, y), radius, radius);
    painter.end();
    drawFrameCode(picture, frame);
    return picture;
}

void makeTestFilm(FilmKind kind, const QString& path, int frames, QSize size) {
    const FilmOptions options = filmKindOptions(kind, size);
    if (frames <= 0)
        frames = defaultFrameCount(kind);
    if (frames > kMaxFrameCode + 1)
        throw std::runtime_error("Zu viele Bilder für den Bildnummern-Code.");
    const bool turned = options.rotationDegrees % 180 != 0;
    const QSize upright =
        turned ? QSize(options.height, options.width) : QSize(options.width, options.height);
    // The stored picture is the upright one turned back against the display rotation.
    const QTransform toStored = QTransform().rotate(-options.rotationDegrees);
    FilmWriter writer(path, options);
    for (int i = 0; i < frames; ++i) {
        QImage picture = testPicture(upright, i);
        if (options.rotationDegrees % 360 != 0)
            picture = picture.transformed(toStored);
        writer.write(picture);
    }
    writer.finish();
}

} // namespace tavo::filmgen
