// SPDX-License-Identifier: MIT
// Internal to the renderer: the device geometry cairo (1.16) derives for the
// needle's shapes, point for point, so that they can be filled without cairo
// and still leave cairo's pixels. Everything here assumes the context the
// renderer makes: scale(ScaleX, ScaleY) when either differs from 1, then
// translate(0.5, 0.5), with positive scales.
#pragma once

#include "base/Export.h"
#include "raster/CairoRaster.h"

namespace rondex::raster {

// The largest device coordinate, in pixels, answered for. Well inside the
// range cairo's fixed point holds (and clamps near), and far past any
// surface cairo makes.
inline constexpr double MaxDeviceCoordinate = 1 << 20;

// The device point cairo keeps for a path point (x, y) in user units, as
// cairo_move_to and cairo_line_to convert it. Meaningful while the device
// point lies within MaxDeviceCoordinate.
RONDEX_EXPORT TFixedPoint DevicePoint(double x, double y, double ScaleX, double ScaleY);

// The closed polygon (its corners, in order) whose non-zero fill is exactly
// what cairo_stroke draws for move_to(x1, y1) line_to(x2, y2) with line width
// Width, butt caps and the default join and tolerance. A line whose device
// ends share a row or a column gives a rectangle, which cairo strokes as a
// box and fills as one too, by its exact area rather than by scan conversion:
// a filler standing in for cairo_fill must treat it the same way. False where
// nothing can be promised: ends that fall on one fixed point (cairo draws
// nothing), a width or scale that is not positive, anything not finite or
// beyond MaxDeviceCoordinate.
RONDEX_EXPORT bool ButtLineOutline(double x1, double y1, double x2, double y2, double Width,
                                   double ScaleX, double ScaleY, TFixedPoint (&Corners)[4]);

} // namespace rondex::raster
