// FormatMeasurement on arbitrary long double values: ordinary ones from a 64-bit significand and
// a binary exponent, decimal fractions n / 10^k (where the ties lie), and the special values.

#include "FuzzSupport.h"
#include "MeasurementTextCheck.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using namespace tavo;

namespace {

template <typename T> T take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

long double valueFrom(const uint8_t* data, size_t size, uint8_t kind) {
    switch (kind % 4) {
    case 0: { // any finite value: significand with its top bit set, exponent, sign
        const uint64_t significand = take<uint64_t>(data, size) | (uint64_t(1) << 63);
        const int exponent = take<int16_t>(data, size) % 16500 - 63;
        const long double v = std::ldexp(static_cast<long double>(significand), exponent);
        return take<uint8_t>(data, size) & 1 ? -v : v;
    }
    case 1: { // n / 10^k, e.g. 0.125, 1.005, 99999999.5
        const auto n = take<int64_t>(data, size);
        const int k = take<uint8_t>(data, size) % 20;
        return static_cast<long double>(n) / std::pow(10.0L, k);
    }
    case 2: { // a 32-bit float times a small integer, as in the recording's millimetres
        const auto f = take<float>(data, size);
        const auto factor = take<int16_t>(data, size);
        return static_cast<long double>(f) * factor;
    }
    default: {
        static const long double specials[] = {0.0L,
                                               -0.0L,
                                               std::numeric_limits<long double>::infinity(),
                                               -std::numeric_limits<long double>::infinity(),
                                               std::numeric_limits<long double>::quiet_NaN(),
                                               std::numeric_limits<long double>::denorm_min(),
                                               -LDBL_MIN,
                                               LDBL_MAX,
                                               -LDBL_MAX,
                                               99999999.5L,
                                               -0.005L};
        return specials[take<uint8_t>(data, size) % (sizeof specials / sizeof specials[0])];
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    const long double v = valueFrom(data + 1, size - 1, selector >> 2);
    const QChar separator = (selector & 1) ? QLatin1Char('.') : QLatin1Char(',');
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.21Lg", v);
    fuzz::checkMeasurementText(v, separator, QString::fromLatin1(shown));
    return 0;
}
