#include "OverlayBench.h"

#include "film/FilmSource.h"
#include "ui/overlays/MagnifierDrawing.h"
#include "ui/overlays/TrailDrawing.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace tavo {

namespace {

const QSize kPanel(848, 525);
constexpr int kSteps = 100;
constexpr int kTrailPoints = 500;

// What the window draws for one picture: the picture into the panel, and with the overlays the
// trail and the magnifier, whose film pixels (for a film scaled down: before scaling) the
// window asks the film for on every new picture while the magnifier is shown.
void step(FilmSource& source, int picture, QImage& panel, const std::vector<TrailMark>* trail) {
    const QImage shown = source.frame(picture);
    QPainter painter(&panel);
    painter.drawImage(QPoint(0, 0), shown);
    if (trail) {
        drawTrail(painter, *trail, picture);
        const QPoint cursor(kPanel.width() / 2, kPanel.height() / 2);
        const QPoint centre = filmPixelUnder(cursor, shown.size(), source.filmSize());
        const QImage pixels = source.filmPixels(picture, magnifierArea(centre));
        drawMagnifier(painter, placeMagnifier(kPanel, cursor).topLeft(), pixels, centre);
    }
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

void measureForwardStepWithOverlays(const QString& path, int from, double raw,
                                    const TimeMs& timeMs) {
    QRandomGenerator rng(2024);
    std::vector<TrailMark> trail;
    for (int i = 0; i < kTrailPoints; ++i)
        trail.push_back(
            {QPoint(int(rng.bounded(kPanel.width())), int(rng.bounded(kPanel.height()))),
             from + i % kSteps});
    // Two films stepped in turns, so that both meet the same machine; each first warms up over
    // a few steps (memory for its pictures, the decoder's buffers).
    struct Run {
        std::unique_ptr<FilmSource> source;
        QImage panel{kPanel, QImage::Format_RGB32};
        std::vector<double> steps;
    } plain, overlaid;
    for (Run* run : {&plain, &overlaid}) {
        run->source = FilmSource::open(path, kPanel);
        run->panel.fill(Qt::lightGray);
    }
    constexpr int kWarmUp = 5;
    const int steps = std::min(kSteps, plain.source->frameCount() - 1 - from - kWarmUp);
    if (steps < 1)
        return;
    for (int i = 0; i <= kWarmUp + steps; ++i) {
        const int picture = from + i;
        const double a = timeMs([&] { step(*plain.source, picture, plain.panel, nullptr); });
        const double b = timeMs([&] { step(*overlaid.source, picture, overlaid.panel, &trail); });
        if (i > kWarmUp) {
            plain.steps.push_back(a);
            overlaid.steps.push_back(b);
        }
    }
    const double without = median(plain.steps);
    const double with = median(overlaid.steps);
    std::printf("  %-46s %9.2f ms  %7.2f x raw\n", "forward step, picture drawn (median)", without,
                raw > 0 ? without / raw : 0);
    std::printf("  %-46s %9.2f ms  %7.2f x raw  %.3f x without\n",
                "  the same with trail of 500 and magnifier", with, raw > 0 ? with / raw : 0,
                without > 0 ? with / without : 0);
}

} // namespace tavo
