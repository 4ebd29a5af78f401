/*
 * Paints a wall texture by laying two enlarged noise fields over one base colour. The generators
 * start from constant seeds, so equal arguments give the same picture again.
 */
#include "ClassroomWall.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace tavo::filmgen {

namespace {

// Uniform noise of `cells` × `cells` pixels, smoothly enlarged to `size`.
QImage smoothNoise(QSize size, int cells, quint32 seed) {
    QRandomGenerator random(seed);
    // Rounds up and adds one spare cell, so the enlarged picture covers `size` before the crop:
    // 640 pixels in cells of 40 give 17 cells, 680 pixels.
    QImage small((size.width() + cells - 1) / cells + 1, (size.height() + cells - 1) / cells + 1,
                 QImage::Format_Grayscale8);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.scanLine(y)[x] = uchar(random.bounded(256));
    return small.scaled(small.size() * cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), size));
}

} // namespace

QImage classroomWall(QSize size, double s) {
    const QImage fine = smoothNoise(size, std::max(2, int(std::lround(2 * s))), 11);
    const QImage broad = smoothNoise(size, int(std::lround(40 * s)), 12);
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Stays between 0.54 and 0.96, so no channel leaves the range of a byte.
            const double v = 0.75 + 0.22 * (fine.constScanLine(y)[x] / 255.0 - 0.5) +
                             0.2 * (broad.constScanLine(y)[x] / 255.0 - 0.5);
            line[x] = qRgb(int(214 * v), int(200 * v), int(172 * v));
        }
    }
    return out;
}

} // namespace tavo::filmgen
