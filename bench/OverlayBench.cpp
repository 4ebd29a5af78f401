#include "OverlayBench.h"

#include "BenchSupport.h"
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

namespace tavo::bench {

namespace {

constexpr int kSteps = 100;
constexpr int kTrailPoints = 500;

// What the window draws for one picture: the picture into the panel.
QImage showPicture(FilmSource& source, int picture, QImage& panel) {
    QImage shown = source.frame(picture);
    QPainter painter(&panel);
    painter.drawImage(QPoint(0, 0), shown);
    return shown;
}

// What it draws over it while a recording is set up: the trail, and the magnifier with the film
// pixels (for a film scaled down: before scaling) that it asks the film for on every new
// picture.
void drawOverlays(FilmSource& source, int picture, const QImage& shown, QImage& panel,
                  const std::vector<TrailMark>& trail) {
    QPainter painter(&panel);
    drawTrail(painter, trail, picture);
    const QPoint cursor(kPanel.width() / 2, kPanel.height() / 2);
    const QPoint centre = filmPixelUnder(cursor, shown.size(), source.filmSize());
    const QImage pixels = source.filmPixels(picture, magnifierArea(centre));
    drawMagnifier(painter, placeMagnifier(kPanel, cursor).topLeft(), pixels, centre);
}

} // namespace

void measureForwardStepWithOverlays(const QString& path, int from, double raw) {
    QRandomGenerator rng(2024);
    std::vector<TrailMark> trail;
    for (int i = 0; i < kTrailPoints; ++i)
        trail.push_back(
            {QPoint(int(rng.bounded(kPanel.width())), int(rng.bounded(kPanel.height()))),
             from + i % kSteps});
    // Each step is timed twice over: showing the picture, then drawing the overlays over it,
    // so that both figures come from the same pictures decoded at the same moment.
    std::unique_ptr<FilmSource> source = FilmSource::open(path, kPanel);
    QImage panel(kPanel, QImage::Format_RGB32);
    panel.fill(Qt::lightGray);
    constexpr int kWarmUp = 5;
    const int steps = std::min(kSteps, source->frameCount() - 1 - from - kWarmUp);
    if (steps < 1)
        return;
    std::vector<double> plain, overlaid;
    for (int i = 0; i <= kWarmUp + steps; ++i) {
        const int picture = from + i;
        const Stopwatch showing;
        const QImage shown = showPicture(*source, picture, panel);
        const double a = showing.ms();
        const Stopwatch drawing;
        drawOverlays(*source, picture, shown, panel, trail);
        const double b = drawing.ms();
        if (i > kWarmUp) {
            plain.push_back(a);
            overlaid.push_back(a + b);
        }
    }
    const double without = median(plain);
    const double with = median(overlaid);
    std::printf("  %-46s %9.2f ms  %7.2f x raw\n", "forward step, picture drawn (median)", without,
                raw > 0 ? without / raw : 0);
    std::printf("  %-46s %9.2f ms  %7.2f x raw  %.3f x without\n",
                "  the same with trail of 500 and magnifier", with, raw > 0 ? with / raw : 0,
                without > 0 ? with / without : 0);
}

} // namespace tavo::bench
