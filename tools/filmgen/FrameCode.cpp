/*
 * Draws a frame number into the top of a picture as a grid of black and white blocks and reads it
 * back. The 8 × 3 cells hold, row by row, four start blocks, sixteen data bits and four check
 * bits. `drawFrameCode` and `readFrameCode` share `cellRect` and `checkNibble`, so a change to the
 * layout reaches both sides. The reader takes its light levels from the start blocks and returns
 * -1 when a test fails.
 */
#include "FrameCode.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace tavo::filmgen {
namespace {

constexpr int kColumns = 8;
constexpr int kRows = 3;
constexpr int kCells = kColumns * kRows;
constexpr std::array<int, 4> kStartPattern = {1, 0, 1, 0}; // 1 = white
constexpr int kDataBits = 16;
constexpr int kCheckMask = 0x5; // keeps frame 0's check blocks from being all black

struct CellGeometry {
    double width;
    double height;
};

CellGeometry cellGeometry(QSize size) {
    const double w = size.width() / double(kColumns);
    // Cells are square unless three rows would cover more than half the height: 720 × 480 gives 90
    // × 80.
    return {w, std::min(w, size.height() / double(kRows * 2))};
}

QRectF cellRect(QSize size, int cell) {
    const CellGeometry g = cellGeometry(size);
    const int column = cell % kColumns;
    const int row = cell / kColumns;
    return QRectF(column * g.width, row * g.height, g.width, g.height);
}

int checkNibble(int value) {
    // XORs the four nibbles, so one wrong data bit changes one check bit. For 0x1234 they give 4,
    // and the mask makes it 1.
    return ((value >> 12) ^ (value >> 8) ^ (value >> 4) ^ value ^ kCheckMask) & 0xf;
}

std::array<int, kCells> cellBits(int frame) {
    std::array<int, kCells> bits{};
    for (size_t i = 0; i < kStartPattern.size(); ++i)
        bits[i] = kStartPattern[i];
    for (int b = 0; b < kDataBits; ++b)
        bits[size_t(4 + b)] = (frame >> (kDataBits - 1 - b)) & 1;
    const int check = checkNibble(frame);
    for (int b = 0; b < 4; ++b)
        bits[size_t(4 + kDataBits + b)] = (check >> (3 - b)) & 1;
    return bits;
}

// Mean grey of the middle half of a cell, sampled on a grid of at most 12 × 12 points.
double cellMean(const QImage& picture, int cell) {
    const QRectF r = cellRect(picture.size(), cell);
    // Staying a quarter away from each edge keeps blur from neighbouring blocks out of the mean.
    const QRectF inner = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
    const int x0 = int(std::ceil(inner.left()));
    const int y0 = int(std::ceil(inner.top()));
    // A tiny cell still yields one sample point.
    const int x1 = std::max(x0, int(std::floor(inner.right())) - 1);
    const int y1 = std::max(y0, int(std::floor(inner.bottom())) - 1);
    const int stepX = std::max(1, (x1 - x0) / 12);
    const int stepY = std::max(1, (y1 - y0) / 12);
    double sum = 0;
    int count = 0;
    for (int y = y0; y <= y1 && y < picture.height(); y += stepY)
        for (int x = x0; x <= x1 && x < picture.width(); x += stepX) {
            sum += qGray(picture.pixel(x, y));
            ++count;
        }
    return count ? sum / count : 0;
}

} // namespace

QRect frameCodeArea(QSize pictureSize) {
    const CellGeometry g = cellGeometry(pictureSize);
    return QRect(0, 0, pictureSize.width(), int(std::ceil(g.height * kRows)));
}

void drawFrameCode(QImage& picture, int frame) {
    if (frame < 0 || frame > kMaxFrameCode || picture.isNull())
        return;
    const std::array<int, kCells> bits = cellBits(frame);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    for (int cell = 0; cell < kCells; ++cell) {
        const QRectF r = cellRect(picture.size(), cell);
        // Snap to whole pixels so neighbouring blocks neither overlap nor leave gaps.
        const QRect px(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                       QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1));
        painter.fillRect(px, bits[size_t(cell)] ? Qt::white : Qt::black);
    }
}

int readFrameCode(const QImage& picture) {
    // This minimum makes each cell at least 2 × 2 pixels.
    if (picture.width() < kColumns * 2 || picture.height() < kRows * 4)
        return -1;
    std::array<double, kCells> mean{};
    for (int cell = 0; cell < kCells; ++cell)
        mean[size_t(cell)] = cellMean(picture, cell);

    const double white = (mean[0] + mean[2]) / 2;
    const double black = (mean[1] + mean[3]) / 2;
    const double contrast = white - black;
    // Also rejects inverted start blocks, whose contrast is negative.
    if (contrast < 64)
        return -1;
    const double threshold = (white + black) / 2;
    std::array<int, kCells> bits{};
    for (int cell = 0; cell < kCells; ++cell) {
        const double m = mean[size_t(cell)];
        // With white 220 and black 20, means between 70 and 170 are rejected.
        if (std::abs(m - threshold) < contrast / 4)
            return -1; // neither clearly black nor clearly white
        bits[size_t(cell)] = m > threshold ? 1 : 0;
    }
    // Averaging can hide a wrong start block: means of 255, 0, 30, 0 pass the contrast test, but
    // cell 2 reads black.
    for (size_t i = 0; i < kStartPattern.size(); ++i)
        if (bits[i] != kStartPattern[i])
            return -1;
    int value = 0;
    for (int b = 0; b < kDataBits; ++b)
        value = (value << 1) | bits[size_t(4 + b)];
    int check = 0;
    for (int b = 0; b < 4; ++b)
        check = (check << 1) | bits[size_t(4 + kDataBits + b)];
    return check == checkNibble(value) ? value : -1;
}

} // namespace tavo::filmgen
