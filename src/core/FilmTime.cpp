#include "core/FilmTime.h"

#include "core/Errors.h"
#include "core/ExtendedMath.h"

#include <QCoreApplication>
#include <QString>
#include <cstdlib>
#include <numeric>

namespace tavo {

namespace {

using Wide = __int128;
constexpr Wide kWideLimit = Wide(1) << 120;

Wide gcdOf(Wide a, Wide b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Seconds per tick of the clock as an exact ratio, reduced: the time base, times the average
// rate over the typed rate unless the typed rate is the offered one.
struct Ratio {
    Wide num = 0;
    Wide den = 1;
};

Ratio secondsPerTick(const RecordingTiming& timing) {
    const FilmClock& clock = *timing.clock;
    Ratio ratio{clock.timeBase.num, clock.timeBase.den};
    if (!timing.rateAsOffered) {
        ratio.num *= Wide(clock.averageRate.num) * timing.rate.den;
        ratio.den *= Wide(clock.averageRate.den) * timing.rate.num;
    }
    const Wide common = gcdOf(ratio.num, ratio.den);
    if (common > 1) {
        ratio.num /= common;
        ratio.den /= common;
    }
    return ratio;
}

long double toExtended(Wide value) {
    return static_cast<long double>(value);
}

[[noreturn]] void failTime(int picture) {
    throw EMeasureError(
        QCoreApplication::translate("tavo::Measurement",
                                    "Bild %1 hat keine eigene Zeit: Die Uhr des Films läuft "
                                    "dort rückwärts oder nennt zwei Bilder zur selben Zeit. "
                                    "Nichts aufgezeichnet")
            .arg(picture));
}

// Rounds n / d (d > 0) to the nearest integer, half away from zero.
Wide roundedQuotient(Wide n, Wide d) {
    const Wide q = n / d;
    const Wide r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

long double recordingTime(const RecordingTiming& timing, int picture) {
    const FilmClock& clock = *timing.clock;
    if (!clock.isOrderedAt(picture))
        failTime(picture);
    if (!clock.isOrderedAt(timing.t0Picture))
        failTime(timing.t0Picture);
    const Ratio ratio = secondsPerTick(timing);
    const Wide ticks = Wide(clock.tick(picture)) - clock.tick(timing.t0Picture);
    const Wide magnitude = ratio.num < 0 ? -ratio.num : ratio.num;
    // A film naming absurd time bases and rates: beyond exact integers, rounded in two steps.
    if (ticks != 0 && magnitude > kWideLimit / (ticks < 0 ? -ticks : ticks))
        return checkedDivide(toExtended(ticks) * toExtended(ratio.num), toExtended(ratio.den));
    Wide num = ticks * ratio.num;
    Wide den = ratio.den;
    // One division of two exact integers: the correctly rounded time, the same whichever form
    // of the ratio the film's clock states it in.
    const Wide common = gcdOf(num, den);
    if (common > 1) {
        num /= common;
        den /= common;
    }
    return checkedDivide(toExtended(num), toExtended(den));
}

int timeDecimalsFor(const RecordingTiming& timing) {
    constexpr int kFew = 2;
    constexpr int kMost = 6;
    const FilmClock& clock = *timing.clock;
    if (clock.pictureCount < 1 || timing.rate.num == 0 || !clock.isOrderedAt(timing.t0Picture))
        return kFew;
    Ratio ratio = secondsPerTick(timing);
    if (ratio.den < 0) {
        ratio.num = -ratio.num;
        ratio.den = -ratio.den;
    }
    const int64_t t0 = clock.tick(timing.t0Picture);
    Wide span = 0;
    for (int p = 0; p < clock.pictureCount; ++p) {
        const Wide d = Wide(clock.tick(p)) - t0;
        span = std::max(span, d < 0 ? -d : d);
    }
    // Beyond these bounds the exact test below could overflow; so many decimals are then safe.
    const Wide limit = Wide(1) << 60;
    const Wide magnitude = ratio.num < 0 ? -ratio.num : ratio.num;
    if (magnitude > limit || (span > 0 && magnitude > limit / span) || ratio.den > (Wide(1) << 40))
        return kMost;
    const auto fits = [&](int decimals) {
        Wide scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        bool first = true;
        Wide previous = 0;
        for (int p = 0; p < clock.pictureCount; ++p) {
            const Wide scaled = (Wide(clock.tick(p)) - t0) * ratio.num * scale;
            const Wide q = roundedQuotient(scaled, ratio.den);
            const Wide error = q * ratio.den - scaled;
            if (decimals == kFew ? error != 0
                                 : 20000 * (error < 0 ? -error : error) > ratio.den * scale)
                return false;
            if (!first && q == previous)
                return false;
            first = false;
            previous = q;
        }
        return true;
    };
    for (int decimals = kFew; decimals < kMost; ++decimals)
        if (fits(decimals))
            return decimals;
    return kMost;
}

} // namespace tavo
