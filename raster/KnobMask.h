// SPDX-License-Identifier: MIT
// The anti-aliased knob put into the pixels without cairo: cairo's fill of
// the disc and stroke of its outline, both in opaque colours, blended from
// the coverage cairo gave each shape once (the core has cairo draw it in
// white on black and proves the result against cairo's own drawing over
// noise before it uses it).
#pragma once

#include "base/Export.h"

#include <cstddef>
#include <cstdint>

namespace rondex::raster {

// For each of the Count pixels, the pixel the knob leaves whatever lay under
// it: the pen where the outline covers it whole, the brush where the disc
// does and the outline not at all, else 0.
RONDEX_EXPORT void SolidKnobPixels(const std::uint8_t* Fill, const std::uint8_t* Outline,
                                   std::size_t Count, std::uint32_t PenArgb,
                                   std::uint32_t BrushArgb, std::uint32_t* Solid);

// Blends the knob into the W x H pixels whose top-left one is at Corner,
// rows Stride pixels apart, as cairo's fill and then stroke blend it: the
// disc's coverage Fill, the outline's Outline and their Solid pixels, W x H
// each, row by row.
RONDEX_EXPORT void CompositeKnob(std::uint32_t* Corner, std::int32_t Stride, std::size_t W,
                                 std::size_t H, const std::uint8_t* Fill,
                                 const std::uint8_t* Outline, const std::uint32_t* Solid,
                                 std::uint32_t PenArgb, std::uint32_t BrushArgb);

} // namespace rondex::raster
