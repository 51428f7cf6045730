// SPDX-License-Identifier: MIT
// How the lightweight edition puts its pixels down where a library call
// would cost more than the pixels: each way leaves exactly the pixels of the
// call it stands for, or declines, and then the call runs.
//
//   direct-present  the gauge's image sent to the X drawable as it lies in
//                   memory (a ZPixmap of its 32-bit rows), in place of
//                   fl_draw_image and its conversion to RGB bytes; only on
//                   a 24-bit TrueColor visual whose masks are the image's
//                   own, and only while FLTK draws through Xlib
//   run-fill        the plain canvas's one-pixel runs (its lines, the
//                   midpoint ellipse, underlines) written into its pixels,
//                   in place of a cairo fill of their boxes
//   keyed-copy      the needle's plain knob drawn once and copied into the
//                   plain canvas's pixels (TCairoCanvas::CanDrawKeyed), in
//                   place of stroking and filling it with cairo every paint
//
// RONDEX_FAST_PATHS, read once: unset, empty or "on" leaves both on, "off"
// switches both off, and a comma-separated list switches off the names it
// holds; names it does not know belong to other parts and are passed over.
#pragma once

#include "core/Export.h"
#include "core/Graphics.h"
#include "core/Types.h"

#include <string_view>

namespace rondex::light {

enum class TLightPath : unsigned { DirectPresent, RunFill, KeyedCopy };

// Whether Path may run.
RONDEX_EXPORT bool LightPathOn(TLightPath Path);
// A test hook: Path on or off, whatever the environment said.
RONDEX_EXPORT void SetLightPathEnabled(TLightPath Path, bool Enabled);
// What RONDEX_FAST_PATHS's value Setting leaves on, bit n for path n.
RONDEX_EXPORT unsigned LightPathsFromSetting(std::string_view Setting);

// Shows the box Part of Image with its top-left corner at (X, Y) of FLTK's
// current drawable, clipped as FLTK clips: directly where the display and
// the switch allow, through fl_draw_image otherwise. Returns whether it went
// directly.
RONDEX_EXPORT bool PresentImage(const TBitmap& Image, const TRect& Part, int X, int Y);

} // namespace rondex::light
