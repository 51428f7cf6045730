// SPDX-License-Identifier: MIT
// The circle shortcut both canvases take: a circle whose band holds the
// whole surface is a box fill, one whose band misses it is nothing, either
// way the circle's own pixels at a fraction of the cost of its outline. The
// answer Part declines, and the library draws the circle.
#pragma once

#include "base/Geometry.h"
#include "raster/FastPaths.h"

namespace rondex::raster {

template <class F>
TCircleCover CircleShortcut(F CX, F CY, F Inner, F Outer, F X0, F Y0, F X1, F Y1, F Margin = 0) {
    if (!FastPathOn(TFastPath::CircleCover)) return TCircleCover::Part;
    return CircleCover(CX, CY, Inner, Outer, X0, Y0, X1, Y1, Margin);
}

} // namespace rondex::raster
