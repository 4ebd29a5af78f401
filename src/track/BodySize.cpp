#include "BodySize.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo::track {

namespace {

// How far a pixel's channels may lie from the pressed colour and still belong to the body:
// about a fifth of the range, above the noise and compression of a phone's film, below the step
// from a coloured body to a wall.
constexpr int kColourTolerance = 48;

QRgb meanAround(const QImage& picture, QPoint p) {
    int sum[3] = {0, 0, 0}, n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!picture.rect().contains(q))
                continue;
            const QRgb c = picture.pixel(q);
            sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
            ++n;
        }
    return qRgb(sum[0] / n, sum[1] / n, sum[2] / n);
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

} // namespace

double bodyRadius(const QImage& picture, const QPointF& place, int reach) {
    const QPoint seed(int(std::lround(place.x())), int(std::lround(place.y())));
    if (picture.isNull() || !picture.rect().contains(seed))
        return 0;
    const QRgb colour = meanAround(picture, seed);
    const QRect area = QRect(seed - QPoint(reach, reach), seed + QPoint(reach, reach));
    const int side = 2 * reach + 1;
    std::vector<char> seen(size_t(side * side), 0);
    std::vector<QPoint> todo{seed};
    seen[size_t(reach * side + reach)] = 1;
    int count = 0;
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        ++count;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (!picture.rect().contains(q) || !near(picture.pixel(q), colour))
                continue;
            if (!area.contains(q))
                return 0; // no edge within reach
            const size_t at = size_t((q.y() - area.top()) * side + q.x() - area.left());
            if (seen[at])
                continue;
            seen[at] = 1;
            todo.push_back(q);
        }
    }
    return std::sqrt(count / M_PI);
}

} // namespace tavo::track
