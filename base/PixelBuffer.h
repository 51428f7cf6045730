// SPDX-License-Identifier: MIT
// The pixels every layer draws into: the core's images, both plain canvases,
// the anti-aliased renderer and the fast paths all meet on this one type.
#pragma once

#include <cstdint>

namespace rondex {

// 32-bit native-endian 0xAARRGGBB premultiplied pixels (QImage's
// ARGB32_Premultiplied and RGB32, cairo's ARGB32). Stride is the distance
// between rows in bytes, at least Width * 4 and a multiple of 4; it is always
// taken from here, never assumed.
struct TPixelBuffer {
    std::uint32_t* Bits;
    std::int32_t Width, Height, Stride;
    // Pixels per unit of the coordinates drawn in, across and down: above 1
    // on a high-density screen, whose drawing keeps the layout of 1 and only
    // gains detail.
    double ScaleX = 1, ScaleY = 1;
};

} // namespace rondex
