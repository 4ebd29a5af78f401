#include "core/FrameRateText.h"

#include <cmath>

namespace tavo {

QString frameRateFieldText(double averageRate) {
    if (!std::isfinite(averageRate) || averageRate > 1000)
        return QStringLiteral("25");
    const long rounded = std::lround(averageRate);
    return rounded >= 1 ? QString::number(rounded) : QStringLiteral("25");
}

} // namespace tavo
