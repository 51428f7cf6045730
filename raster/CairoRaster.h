// SPDX-License-Identifier: MIT
// Internal to the renderer: the few shapes it draws on every paint, put into
// the pixels the way cairo's image backend would put them, pixel for pixel,
// without cairo's general machinery. Callers fall back to cairo wherever a
// function here answers false.
#pragma once

#include "base/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rondex::raster {

// A device position in cairo's own 24.8 fixed point.
struct TFixedPoint {
    std::int32_t X, Y;
};

// cairo's span filler for an opaque colour (cairo-image-compositor.c, 1.16):
// full coverage puts the colour, partial coverage blends it in two channels
// at a time, each product rounded by its own approximation of / 255.
constexpr std::uint32_t Mul8x2(std::uint32_t Channels, std::uint32_t A) {
    const std::uint32_t t = (Channels & 0x00FF00FFu) * A + 0x007F007Fu;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
constexpr std::uint32_t Add8x2(std::uint32_t A, std::uint32_t B) {
    std::uint32_t t = A + B;
    t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
    return t & 0x00FF00FFu;
}
// cairo's own lerp of Color into Under at coverage 0 < A < 255.
constexpr std::uint32_t CairoLerp(std::uint32_t Color, std::uint32_t A, std::uint32_t Under) {
    const std::uint32_t rest = 255 - A;
    return Add8x2(Mul8x2(Color, A), Mul8x2(Under, rest)) |
           Add8x2(Mul8x2(Color >> 8, A), Mul8x2(Under >> 8, rest)) << 8;
}
// The same products four channels at a time, one channel in each 16 bits of
// a 64-bit word. Each channel's two products never add up past 255, so the
// saturation cairo's sum allows for never happens and a plain sum is cairo's
// (a test holds the two to each other for every channel value and coverage).
constexpr std::uint64_t Spread8x4(std::uint32_t Pixel) {
    return (Pixel & 0x00FF00FFu) | std::uint64_t(Pixel & 0xFF00FF00u) << 24;
}
constexpr std::uint64_t Mul8x4(std::uint64_t Spread, std::uint32_t A) {
    const std::uint64_t t = Spread * A + 0x007F007F007F007Fu;
    return ((t + ((t >> 8) & 0x00FF00FF00FF00FFu)) >> 8) & 0x00FF00FF00FF00FFu;
}
constexpr std::uint32_t BlendOpaque(std::uint32_t Color, std::uint32_t Coverage,
                                    std::uint32_t Under) {
    if (Coverage == 0) return Under;
    if (Coverage == 255) return Color;
    const std::uint64_t sum =
        Mul8x4(Spread8x4(Color), Coverage) + Mul8x4(Spread8x4(Under), 255 - Coverage);
    return std::uint32_t(sum | sum >> 24);
}
// A small, fixed stream of backgrounds (xorshift) for the proofs that draw a
// shape both ways, cairo's and the pixels' own, over the same noise.
constexpr std::uint32_t NextPattern(std::uint32_t& State) {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
}

// BlendOpaque for many pixels of one colour, at 0 < Coverage < 255. With
// SSE2 the pixel's channels and the colour's share one multiply of eight
// 16-bit lanes, by weights looked up for the coverage; each lane does what
// Mul8x4 does to it, so the result is cairo's all the same.
class TOpaqueBlend {
public:
    explicit TOpaqueBlend(std::uint32_t Color) : Color(Color) {
#if defined(__SSE2__)
        ColorLanes = _mm_slli_si128(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Color)), _mm_setzero_si128()), 8);
#endif
    }
    std::uint32_t Over(std::uint32_t Coverage, std::uint32_t Under) const {
#if defined(__SSE2__)
        const __m128i lanes = _mm_or_si128(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(Under)), _mm_setzero_si128()), ColorLanes);
        __m128i t = _mm_add_epi16(
            _mm_mullo_epi16(
                lanes, _mm_load_si128(reinterpret_cast<const __m128i*>(Weights[Coverage].data()))),
            _mm_set1_epi16(0x7F));
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        t = _mm_add_epi16(t, _mm_srli_si128(t, 8));
        return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(t, t)));
#else
        return BlendOpaque(Color, Coverage, Under);
#endif
    }

private:
    std::uint32_t Color;
#if defined(__SSE2__)
    __m128i ColorLanes;
    // The pixel's four lanes by 255 - coverage, the colour's by the coverage.
    alignas(16) static constexpr std::array<std::array<std::uint16_t, 8>, 256> Weights = [] {
        std::array<std::array<std::uint16_t, 8>, 256> w{};
        for (std::uint16_t a = 0; a < 256; ++a)
            for (int k = 0; k < 8; ++k)
                w[a][std::size_t(k)] = k < 4 ? std::uint16_t(255 - a) : a;
        return w;
    }();
#endif
};

// White blended over transparent black leaves the coverage itself in every
// channel, which is how masks are read out of cairo's drawing.
static_assert(BlendOpaque(0xFFFFFFFFu, 1, 0) == 0x01010101u &&
              BlendOpaque(0xFFFFFFFFu, 128, 0) == 0x80808080u &&
              BlendOpaque(0xFFFFFFFFu, 254, 0) == 0xFEFEFEFEu);

// Fills the closed polygon Points[0..Count) (device pixels in cairo's 24.8
// fixed point, non-zero winding) with the opaque colour Argb into
// premultiplied ARGB32 pixels, Stride bytes a row: exactly what cairo_fill
// gives for that path on an image surface over the same pixels (identity
// matrix, antialias DEFAULT, operator OVER), its 256 x 15 sample grid and
// all. Answers false and touches nothing where it cannot promise that: a
// colour that is not opaque, fewer than 3 or more than 16 points, a point
// outside the pixels, a polygon wider than 4096 pixels, or one whose every
// side is horizontal or vertical (cairo fills those as boxes, by other rules).
RONDEX_EXPORT bool FillOpaque(const TFixedPoint* Points, std::size_t Count, std::uint32_t Argb,
                              std::uint32_t* Bits, std::int32_t Width, std::int32_t Height,
                              std::int32_t Stride);

} // namespace rondex::raster
