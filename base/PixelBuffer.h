// SPDX-License-Identifier: MIT
// The pixels every layer draws into: the core's images, both plain canvases,
// the anti-aliased renderer and the fast paths all meet on this one type.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sets Count pixels from Row on. In blocks of a fixed length, which both
// compilers turn into wide stores at -O2; a loop of unknown length stays at
// one store and three loop steps a pixel. The short runs of a needle's rows
// take four pixels a store, the last four of the run stored over the ones
// before them.
inline void FillPixelRun(std::uint32_t* Row, std::size_t Count, std::uint32_t Pixel) {
    constexpr std::size_t Block = 16;
#if defined(__SSE2__)
    if (Count >= 4) {
        const __m128i four = _mm_set1_epi32(int(Pixel));
        std::uint32_t* const last = Row + (Count - 4);
        for (; std::size_t(last - Row) >= Block; Row += Block)
            for (std::size_t i = 0; i < Block; ++i) Row[i] = Pixel;
        for (; Row < last; Row += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(Row), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), four);
        return;
    }
#endif
    for (; Count >= Block; Count -= Block, Row += Block)
        for (std::size_t i = 0; i < Block; ++i) Row[i] = Pixel;
    for (; Count > 0; --Count) *Row++ = Pixel;
}

} // namespace rondex
