#pragma once

// Helpers shared by the fuzz targets: turning raw input into text, and failing loudly.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavo::fuzz {

// The first byte picks how the rest becomes text: even as Latin-1 (every byte one character, so
// control characters and NUL are reachable), odd as UTF-8 (any code point, e.g. other scripts'
// digits and blanks).
inline QString textFromBytes(const uint8_t* data, size_t size) {
    if (size == 0) {
        return QString();
    }
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    return (data[0] & 1) ? QString::fromUtf8(rest, length) : QString::fromLatin1(rest, length);
}

// Shows the failed property and the text that broke it (with every non-ASCII or control
// character as \uXXXX), then aborts so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* property, const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            shown += c;
        } else {
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    std::fprintf(stderr, "Eigenschaft verletzt: %s\nText: \"%s\"\n", property,
                 shown.toUtf8().constData());
    std::abort();
}

} // namespace tavo::fuzz

#define FUZZ_CHECK(condition, property, text)                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::tavo::fuzz::fail(property, text);                                                    \
        }                                                                                          \
    } while (false)
