// SPDX-License-Identifier: MIT
// How the lightweight edition puts its image on the screen. Sending it as
// it lies in memory is the direct-present fast path of raster/FastPaths.h:
// it leaves exactly the pixels fl_draw_image leaves, or declines, and then
// fl_draw_image runs.
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"
#include "core/Types.h"

namespace rondex::light {

// Shows the box Part of Image with its top-left corner at (X, Y) of FLTK's
// current drawable, clipped as FLTK clips: directly where the display and
// the switch allow, through fl_draw_image otherwise. Returns whether it went
// directly.
RONDEX_EXPORT bool PresentImage(const TBitmap& Image, const TRect& Part, int X, int Y);

} // namespace rondex::light
