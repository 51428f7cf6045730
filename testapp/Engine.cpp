// SPDX-License-Identifier: MIT
#include "testapp/Engine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rondex::testapp {

namespace {

std::int32_t Saturate(long double v) {
    if (std::isnan(v)) return 0;
    // Rounded first, so 2147483647.4 still fits.
    const long double r = std::nearbyint(v);
    if (r >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::int32_t FromText(const std::string& Text) {
    std::size_t b = Text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    std::size_t e = Text.find_last_not_of(" \t\r\n") + 1;
    const char* first = Text.data() + b;
    const char* last = Text.data() + e;
    std::int64_t whole = 0;
    if (*first == '+') ++first;  // from_chars refuses a plus sign; people write one
    if (first == last) return 0;
    const auto [end, ec] = std::from_chars(first, last, whole);
    if (end == last) {
        if (ec == std::errc()) return Saturate(static_cast<long double>(whole));
        // Too many digits for 64 bits: saturate in the direction they point.
        if (ec == std::errc::result_out_of_range)
            return *first == '-' ? std::numeric_limits<std::int32_t>::min()
                                 : std::numeric_limits<std::int32_t>::max();
    }
    // A real number as text. strtold, not from_chars: the libc++ this is also
    // built with has no floating-point from_chars, and both standard
    // libraries reach the same C library here. Nothing here sets a locale, so
    // the point is ".".
    const std::string body(first, last);
    char* stop = nullptr;
    const long double v = std::strtold(body.c_str(), &stop);
    if (stop != body.c_str() + body.size()) return 0;
    return Saturate(v);
}

} // namespace

std::int32_t ToInteger(const TData& Data) {
    if (const auto* i = std::get_if<std::int64_t>(&Data)) return Saturate(static_cast<long double>(*i));
    if (const auto* d = std::get_if<double>(&Data)) return Saturate(*d);
    if (const auto* s = std::get_if<std::string>(&Data)) return FromText(*s);
    return 0;
}

} // namespace rondex::testapp
