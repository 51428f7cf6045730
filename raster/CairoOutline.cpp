// SPDX-License-Identifier: MIT
// Every product and sum below is the one cairo computes, in its order, so that
// each double rounds as it does there: a different grouping moves a corner by
// one 1/256 step now and then, and that changes pixels. The file is built
// without floating-point contraction for the same reason.
#include "raster/CairoOutline.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace rondex::raster {

namespace {

// 24.8 fixed point the way cairo converts to it: adding 1.5 * 2^44 leaves the
// value, rounded to the nearest 1/256 with ties to even, in the low word of
// the double.
std::int32_t FixedFromDouble(double d) {
    constexpr double Magic = 26388279066624.0; // 1.5 * 2^(52 - 8)
    return std::int32_t(std::uint32_t(std::bit_cast<std::uint64_t>(d + Magic)));
}

// The context's matrix applied to a point: scale first, then the half-pixel
// translation scaled with it, as cairo_translate after cairo_scale leaves the
// offset. Unscaled, it is the same sum with a factor of one.
double ToDevice(double v, double Scale) {
    return Scale * v + 0.5 * Scale;
}

// The stroker's normalisation. cairo's sets an axis-aligned direction apart,
// to the same effect: hypot(a, 0) is |a| exactly.
void Normalize(double& dx, double& dy) {
    const double length = std::hypot(dx, dy);
    dx /= length;
    dy /= length;
}

bool WithinRange(double v) {
    return std::fabs(v) <= MaxDeviceCoordinate; // false for NaN too
}

} // namespace

TFixedPoint DevicePoint(double x, double y, double ScaleX, double ScaleY) {
    return {FixedFromDouble(ToDevice(x, ScaleX)), FixedFromDouble(ToDevice(y, ScaleY))};
}

bool ButtLineOutline(double x1, double y1, double x2, double y2, double Width, double ScaleX,
                     double ScaleY, TFixedPoint (&Corners)[4]) {
    if (!(Width > 0 && ScaleX > 0 && ScaleY > 0)) return false;
    const double halfWidth = Width / 2;
    if (!WithinRange(ToDevice(x1, ScaleX)) || !WithinRange(ToDevice(y1, ScaleY)) ||
        !WithinRange(ToDevice(x2, ScaleX)) || !WithinRange(ToDevice(y2, ScaleY)) ||
        !WithinRange(halfWidth * ScaleX) || !WithinRange(halfWidth * ScaleY))
        return false;
    const TFixedPoint p1 = DevicePoint(x1, y1, ScaleX, ScaleY);
    const TFixedPoint p2 = DevicePoint(x2, y2, ScaleX, ScaleY);
    if (p1.X == p2.X && p1.Y == p2.Y) return false;

    // The segment's direction in device space, taken back into user space
    // through the inverse matrix and normalised again there, turned a quarter
    // turn, lengthened to half the width and brought to device space.
    double dx = (p2.X - p1.X) / 256.0, dy = (p2.Y - p1.Y) / 256.0;
    Normalize(dx, dy);
    dx *= 1 / ScaleX;
    dy *= 1 / ScaleY;
    Normalize(dx, dy);
    const TFixedPoint offset{FixedFromDouble(ScaleX * (-dy * halfWidth)),
                             FixedFromDouble(ScaleY * (dx * halfWidth))};

    // The stroker offsets the first end and carries those corners along the
    // segment in fixed point, which leaves them offset from the second end by
    // the same amount.
    Corners[0] = {p1.X + offset.X, p1.Y + offset.Y};
    Corners[1] = {p2.X + offset.X, p2.Y + offset.Y};
    Corners[2] = {p2.X - offset.X, p2.Y - offset.Y};
    Corners[3] = {p1.X - offset.X, p1.Y - offset.Y};
    return true;
}

} // namespace rondex::raster
