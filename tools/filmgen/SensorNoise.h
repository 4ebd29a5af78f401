#pragma once

#include <QImage>

namespace tavo::filmgen {

// Adds a camera sensor's noise to every channel of every pixel of `picture` (Format_RGB32):
// nearly normal, of standard deviation `sigma` levels, the same for the same `seed`.
void addSensorNoise(QImage& picture, quint32 seed, double sigma);

} // namespace tavo::filmgen
