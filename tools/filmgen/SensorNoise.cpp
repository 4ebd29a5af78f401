#include "SensorNoise.h"

#include <algorithm>

namespace tavo::filmgen {

namespace {

// Uniform values in [0, 1) by xorshift64*: sensor noise for millions of pixels needs speed more
// than the quality of QRandomGenerator, which took most of a 1920 pixel film's making.
class NoiseSource {
public:
    explicit NoiseSource(quint64 seed) : state_(seed * 0x9E3779B97F4A7C15ULL | 1) {}
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return double((state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
    }

private:
    quint64 state_;
};

} // namespace

void addSensorNoise(QImage& picture, quint32 seed, double sigma) {
    NoiseSource random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            auto noisy = [&](int v) {
                // The sum of three uniform values: close enough to a normal distribution.
                const double u = random.next() + random.next() + random.next() - 1.5;
                return std::clamp(int(v + 2 * sigma * u + 0.5), 0, 255);
            };
            line[x] = qRgb(noisy(qRed(line[x])), noisy(qGreen(line[x])), noisy(qBlue(line[x])));
        }
    }
}

} // namespace tavo::filmgen
