// SPDX-License-Identifier: MIT
// What a shown FLTK window looks like, for screenshots and tests: its pixels
// as the display draws them, and PNG files of images.
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"

#include <FL/Fl_Window.H>

#include <string>

namespace rondex::light {

// Shows Window if it is not shown yet, waits until it is on the screen, lets
// every pending redraw run, and draws it once more into an off-screen image
// of the display, whose pixels it returns. Empty without a display.
RONDEX_EXPORT TBitmap ReadWindowPixels(Fl_Window& Window);
// An opaque 8-bit RGB PNG of Image, the same bytes for the same pixels.
// False when the file cannot be written.
RONDEX_EXPORT bool WritePng(const TBitmap& Image, const std::string& Path);
// Reads a PNG into opaque pixels; false when it cannot.
RONDEX_EXPORT bool ReadPng(const std::string& Path, TBitmap& Image);

} // namespace rondex::light
