#include "core/Body.h"

#include <QCoreApplication>
#include <array>

namespace tavo {

Body bodyNumbered(int index) {
    // The first is the trail's own colour of a single body; then colours far from it and from
    // each other, also for the colour-blind.
    static constexpr std::array<uint32_t, 8> palette = {0xff00ff, 0x0072b2, 0xe69f00, 0x009e73,
                                                        0xd55e00, 0x56b4e9, 0xf0e442, 0x000000};
    Body body;
    //: Default name of a measured object (a body in the physics sense), %1 is its number.
    body.name = QCoreApplication::translate("tavo::Body", "Körper %1").arg(index + 1);
    body.rgb = palette[size_t(index) % palette.size()];
    return body;
}

} // namespace tavo
