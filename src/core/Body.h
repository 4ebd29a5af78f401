#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavo {

// One of the bodies recorded on a film.
struct Body {
    QString name;                    // "Körper 1" until renamed
    uint32_t rgb = 0;                // its colour in the trail and the diagram, 0xRRGGBB
    std::optional<double> massGrams; // for momentum and the centre of mass; none until typed
};

// The body a new measurement starts with, and the one added as body number `index` (from 0):
// "Körper <index + 1>" in the next colour of a palette that tells bodies apart at a glance.
Body bodyNumbered(int index);

} // namespace tavo
