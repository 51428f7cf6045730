// SPDX-License-Identifier: MIT
// The switch over the fast paths: the code that puts pixels down itself
// where a QPainter or cairo call would cost more than the pixels. Each path
// stands for one library call and either leaves exactly that call's pixels
// or declines, and then the call draws; with a path switched off it always
// declines, so the same drawing runs through the libraries alone and every
// pixel test can be run both ways.
//
// The environment variable RONDEX_FAST_PATHS, read once when the library
// loads: unset, empty or "on" leaves every path on, "off" switches every
// path off, and anything else is a comma-separated list of the names below
// to switch off ("polygon-fill,thin-line"). An unknown name is ignored.
//
// Each path, what it stands for, and where it is asked for (the one place
// that declines when the path is off):
//   polygon-fill   QPainter's aliased polygon fill, redone row by row into
//                  the Qt canvas's pixels: InPlacePixels.h FillInPlace, over
//                  PolygonFill.h
//   thin-line      QPainter's one-pixel pen, redone step for step, for the
//                  outline of a polygon in its brush's colour: the Qt
//                  canvas's Polygon, then InPlacePixels.h OutlineInPlace over
//                  ThinLine.h
//   direct-shapes  cairo's anti-aliased butt lines and arrowheads in opaque
//                  colours, filled without cairo: the cairo renderer's
//                  DrawLine, over CairoOutline.h and CairoRaster.h
//   knob-mask      the anti-aliased knob blended from the coverage cairo
//                  gave its disc and outline once: the core's
//                  TAntiAliasedKnob::Draw, over KnobMask.h
//   circle-cover   a circle whose band covers the whole surface drawn as a
//                  box fill, and one whose band misses it as nothing
//                  (base/Geometry.h CircleCover): the QPainter canvas's
//                  Ellipse and the cairo renderer's ellipses. The renderer
//                  leaves out a circle that misses its surface even with the
//                  path off, as cairo's fixed point cannot take one far away
//   keyed-copy     the plain knob kept as a keyed image and copied into the
//                  pixels: the core's TKnobImage::Draw, then
//                  InPlacePixels.h CopyKeyedInPlace
//   dirty-rect     a needle move repainting only the boxes it leaves and
//                  covers, in place of a whole repaint: the core's
//                  TRondexBase::NeedleChanged, for both editions
//   direct-present the lightweight edition's image sent to the X drawable
//                  as it lies in memory, in place of fl_draw_image and its
//                  conversion to RGB bytes: light/Present.cpp PresentImage
//   run-fill       the lightweight plain canvas's one-pixel runs written
//                  into its pixels, in place of a cairo fill of their
//                  boxes: cairocanvas/CairoCanvas.cpp
//
// The lightweight edition's plain canvas draws its one-pixel lines with the
// walker of ThinLine.h as its own way of drawing, not in place of a library
// call, so no switch takes that away.
//
// A path that checks itself against its library and finds a difference
// turns itself off for the process (Refuse); switching it on again does not
// undo that.
#pragma once

#include "base/Export.h"

#include <atomic>
#include <cstdint>
#include <string_view>

namespace rondex::raster {

enum class TFastPath : unsigned {
    PolygonFill,
    ThinLine,
    DirectShapes,
    KnobMask,
    CircleCover,
    KeyedCopy,
    DirtyRect,
    DirectPresent,
    RunFill,
};
inline constexpr unsigned FastPathCount = 9;

// The name RONDEX_FAST_PATHS knows the path by.
RONDEX_EXPORT std::string_view FastPathName(TFastPath Path);

namespace fast_path_detail {
// Bit n set: path n may run. Read on every call of a path, once.
RONDEX_EXPORT extern std::atomic<std::uint32_t> Open;
} // namespace fast_path_detail

// Whether the path may run: switched on and not refused by its check.
inline bool FastPathOn(TFastPath Path) {
    return fast_path_detail::Open.load(std::memory_order_relaxed) >> unsigned(Path) & 1u;
}

// Every path at once; a test hook, not a setting.
RONDEX_EXPORT void SetFastPathsEnabled(bool Enabled);
// Whether every path is switched on (refusals aside).
RONDEX_EXPORT bool FastPathsEnabled();
// One path alone.
RONDEX_EXPORT void SetFastPathEnabled(TFastPath Path, bool Enabled);
RONDEX_EXPORT bool FastPathEnabled(TFastPath Path);

// What a path's check calls when the path's pixels are not its library's:
// the path stays off for the rest of the process.
RONDEX_EXPORT void RefuseFastPath(TFastPath Path);
RONDEX_EXPORT bool FastPathRefused(TFastPath Path);

// The switches RONDEX_FAST_PATHS's value gives, bit n for path n (what
// loading the library applies).
RONDEX_EXPORT std::uint32_t SwitchesFromSetting(std::string_view Setting);

} // namespace rondex::raster
