// SPDX-License-Identifier: MIT
// The arithmetic every drawing step shares. The one angle convention of the
// gauge: an angle t in degrees points from the centre to
// (CenterX - r cos t, CenterY - r sin t), so 0 is left, 90 up, 180 right, and
// a growing angle turns clockwise on the screen. Only the canvases convert to
// their library's own convention.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rondex {

// The gauge's extended precision (the same alias as core/Types.h's).
using Extended = long double;

// A pixel position: canvases take whole-pixel corners.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline constexpr Extended Pi = 3.141592653589793238462643383279502884L;

inline Extended DegToRad(Extended Degrees) { return Degrees * Pi / 180; }
inline Extended CosDeg(Extended Degrees) { return std::cos(DegToRad(Degrees)); }
inline Extended SinDeg(Extended Degrees) { return std::sin(DegToRad(Degrees)); }

// Round half to even (the default rounding mode), saturated to 64 bits; NaN
// gives 0. Positions may be anything, so nothing here may trap.
inline std::int64_t Round64(Extended Value) {
    constexpr Extended Lo = Extended(std::numeric_limits<std::int64_t>::min());
    constexpr Extended Hi = Extended(std::numeric_limits<std::int64_t>::max());
    // Well inside the range the value is rounded in the default mode straight
    // to an integer. A cast of rint's result would truncate, which on x87
    // switches the control word there and back on every call, a stall that
    // cost more than the rest of a needle's pose.
    if (Value > Lo + 1 && Value < Hi - 1) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
        // fistp is what llrint does, without the call.
        std::int64_t rounded;
        __asm__("fistpll %0" : "=m"(rounded) : "t"(Value) : "st");
        return rounded;
#else
        return std::llrint(Value);
#endif
    }
    if (std::isnan(Value)) return 0;
    const Extended r = std::rint(Value);
    if (r <= Lo) return std::numeric_limits<std::int64_t>::min();
    if (r >= Hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

constexpr std::int32_t ClampToInt32(std::int64_t Value) {
    if (Value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (Value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(Value);
}

// Round half to even into a pixel coordinate.
inline std::int32_t Round(Extended Value) { return ClampToInt32(Round64(Value)); }

// How the band of a circle around (CX, CY) between radii Inner and Outer lies
// over the box [X0, X1] x [Y0, Y1], with Margin pixels of doubt either way. A
// circle far larger than the drawing area costs a rasteriser its whole
// outline for nothing: one whose band holds the whole box is a box fill, one
// that misses it is nothing, and both draw the same pixels as the circle.
enum class TCircleCover { None, All, Part };

template <class F>
TCircleCover CircleCover(F CX, F CY, F Inner, F Outer, F X0, F Y0, F X1, F Y1, F Margin = 0) {
    const F nearest = std::hypot(std::clamp(CX, X0, X1) - CX, std::clamp(CY, Y0, Y1) - CY);
    const F farthest = std::hypot(std::max(CX - X0, X1 - CX), std::max(CY - Y0, Y1 - CY));
    if (!(nearest < Outer + Margin) || !(farthest > Inner - Margin)) return TCircleCover::None;
    // A band from the centre (a disc) holds the centre without doubt.
    if ((Inner <= 0 || nearest >= Inner + Margin) && farthest <= Outer - Margin)
        return TCircleCover::All;
    return TCircleCover::Part;
}

} // namespace rondex
