#include "ui/controls/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>

namespace tavo {

namespace {

using PixelRows = std::array<const char*, 16>;

// One letter per pixel; '.' is transparent.
QColor colourOf(char letter) {
    switch (letter) {
    case 'K':
        return QColor(0, 0, 0);
    case 'W':
        return QColor(255, 255, 255);
    case 'Y':
        return QColor(255, 255, 0);
    case 'D':
        return QColor(192, 160, 0);
    case 'R':
        return QColor(255, 0, 0);
    case 'G':
        return QColor(192, 192, 192);
    case 'M':
        return QColor(255, 0, 255);
    default:
        return QColor(0, 0, 0, 0);
    }
}

// An open file folder: the back in dark yellow, the front flap in yellow.
constexpr PixelRows folderRows = {
    "................", "................", "................", "..KKKK..........",
    ".KDDDDK.........", ".KDDDDDKKKKKK...", ".KDDDDDDDDDDK...", ".KDDKKKKKKKKKKKK",
    ".KDDKYYYYYYYYYYK", ".KDKYYYYYYYYYYK.", ".KDKYYYYYYYYYYK.", ".KKYYYYYYYYYYK..",
    ".KKYYYYYYYYYYK..", ".KKKKKKKKKKKKK..", "................", "................",
};

// A ball, white where the light falls on it, with a red question mark.
constexpr PixelRows helpRows = {
    "................", ".....DDDDDD.....", "...DDWWWWYYDD...", "..DWWWRRRRYYYD..",
    "..DWWRRYYRRYYD..", ".DWWWRRYYRRYYYD.", ".DWWYYYYYRRYYYD.", ".DWYYYYYRRYYYYD.",
    ".DWYYYYRRYYYYYD.", ".DYYYYYRRYYYYYD.", ".DYYYYYYYYYYYYD.", "..DYYYYRRYYYYD..",
    "..DYYYYRRYYYYD..", "...DDYYYYYYDD...", ".....DDDDDD.....", "................",
};

constexpr PixelRows arrowRightRows = {
    "................", "................", "........K.......", "........KK......",
    "........KRK.....", ".KKKKKKKKRRK....", ".KRRRRRRRRRRK...", ".KRRRRRRRRRRRK..",
    ".KRRRRRRRRRRK...", ".KKKKKKKKRRK....", "........KRK.....", "........KK......",
    "........K.......", "................", "................", "................",
};

// A floppy disk: red strip along the top, white label, grey shutter at the foot.
constexpr PixelRows diskRows = {
    "................", ".KKKKKKKKKKKKKK.", ".KRRRRRRRRRRRRK.", ".KWWWWWWWWWWWWK.",
    ".KWGGGGGGGGGGWK.", ".KWWWWWWWWWWWWK.", ".KWGGGGGGGGGGWK.", ".KWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.", ".KKKKKKKKKKKKKK.", ".KKKGGGGGGGGKKK.", ".KKKGGGKKGGGKKK.",
    ".KKKGGGKKGGGKKK.", ".KKKGGGGGGGGKKK.", "..KKKKKKKKKKKKK.", "................",
};

// A red arrow curving back to the left over a magenta cross, the mark of a recorded point.
constexpr PixelRows undoRows = {
    "................", "................", "...K............", "..KRKKKKKK......",
    ".KRRRRRRRRKK....", "..KRKKKKKKRRK...", "...K......KRRK..", "...........KRK..",
    "...........KRK..", "..........KRRK..", "...M.....KRRK...", "...M...KKRRK....",
    ".MMMMM.KKKK.....", "...M............", "...M............", "................",
};

// Automatic tracking: the dotted path of a thrown ball, the ball at its end.
constexpr PixelRows trackRows = {
    "................", "................", ".....K.K.K......", "...K.......K....",
    "..K.........K...", "................", ".K...........K..", "................",
    ".K..............", "............KKK.", "...........KRWRK", "...........KRRRK",
    "...........KRRRK", "............KKK.", "................", "................",
};

// A small diagram: two black axes and the red arc of a throw, one dot per frame.
constexpr PixelRows diagramRows = {
    "................", ".K..............", ".K......RR......", ".K.....R..R.....",
    ".K....R....R....", ".K...R......R...", ".K...R......R...", ".K..R........R..",
    ".K..R........R..", ".K.R..........R.", ".K.R..........R.", ".KR.............",
    ".KR.............", ".KKKKKKKKKKKKKK.", "................", "................",
};

QImage imageFromRows(const PixelRows& rows, bool mirrored) {
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(mirrored ? 15 - x : x, y, colourOf(rows[y][x]));
    return image;
}

} // namespace

QImage pictureImage(Picture picture) {
    switch (picture) {
    case Picture::Folder:
        return imageFromRows(folderRows, false);
    case Picture::Help:
        return imageFromRows(helpRows, false);
    case Picture::ArrowRight:
        return imageFromRows(arrowRightRows, false);
    case Picture::ArrowLeft:
        return imageFromRows(arrowRightRows, true);
    case Picture::Disk:
        return imageFromRows(diskRows, false);
    case Picture::Undo:
        return imageFromRows(undoRows, false);
    case Picture::Track:
        return imageFromRows(trackRows, false);
    case Picture::Diagram:
        return imageFromRows(diagramRows, false);
    }
    return {};
}

QImage disabledPictureImage(Picture picture) {
    // The dark pixels of the picture make the outline; it is drawn in white one pixel down and
    // to the right, and in grey over that, which gives the embossed look.
    const QImage normal = pictureImage(picture);
    const QColor highlight(255, 255, 255);
    const QColor shadow(128, 128, 128);
    QImage result(16, 16, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const auto dark = [&normal](int x, int y) {
        if (x < 0 || y < 0 || x >= 16 || y >= 16)
            return false;
        const QRgb pixel = normal.pixel(x, y);
        return qAlpha(pixel) > 0 && qGray(pixel) < 128;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (dark(x, y))
                result.setPixelColor(x, y, shadow);
            else if (dark(x - 1, y - 1))
                result.setPixelColor(x, y, highlight);
        }
    return result;
}

QIcon pictureIcon(Picture picture) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(pictureImage(picture)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(disabledPictureImage(picture)), QIcon::Disabled);
    return icon;
}

namespace {

QPixmap programPicture(int size) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A strip of film with its perforation above and below the picture.
    painter.fillRect(QRect(0, 3, 32, 26), QColor(0, 0, 0));
    for (int x = 2; x < 32; x += 5) {
        painter.fillRect(QRect(x, 5, 3, 2), QColor(255, 255, 255));
        painter.fillRect(QRect(x, 25, 3, 2), QColor(255, 255, 255));
    }
    painter.fillRect(QRect(2, 9, 28, 14), QColor(0, 255, 255));
    painter.fillRect(QRect(2, 21, 28, 2), QColor(0, 128, 0));
    // The path of a thrown ball, one dot per frame, and the ball itself.
    for (int step = 0; step <= 6; ++step) {
        const double t = step / 6.0;
        const int x = 4 + static_cast<int>(std::lround(22 * t));
        const int y = 20 - static_cast<int>(std::lround(40 * t * (1 - t)));
        painter.fillRect(QRect(x, y, 2, 2), QColor(255, 0, 0));
    }
    painter.setPen(QColor(128, 0, 0));
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(QRect(24, 15, 5, 5));
    painter.end();
    return QPixmap::fromImage(
        image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(programPicture(32));
    icon.addPixmap(programPicture(16));
    return icon;
}

} // namespace tavo
