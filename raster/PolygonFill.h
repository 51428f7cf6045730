// SPDX-License-Identifier: MIT
// QPainter's aliased fill of a polygon with whole-pixel corners, redone row
// for row, for canvases that put its pixels down themselves.
#pragma once

#include "base/Export.h"
#include "base/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace rondex {

// Takes the fill's runs of pixels: the pixels Left to Right - 1 of row Y,
// never empty, rows from the top down and runs within a row from left to
// right. Runs may reach past the surface on either side; the sink keeps
// what it can show.
struct TSpan {
    std::int32_t Y, Left, Right;
};

class RONDEX_EXPORT TSpanSink {
public:
    virtual void Span(std::int32_t Y, std::int32_t Left, std::int32_t Right) = 0;
    // Several runs at once, in order, so that a sink can take a needle's
    // rows without a call for each; by default they go to Span one by one.
    virtual void Spans(const TSpan* Runs, std::size_t Count) {
        for (std::size_t i = 0; i < Count; ++i) Span(Runs[i].Y, Runs[i].Left, Runs[i].Right);
    }

protected:
    ~TSpanSink() = default;
};

// Within this distance of the origin no coordinate, width or height of a
// polygon reaches the bound beyond which QPainter cuts the polygon in
// floating point before it scans it, and the fixed-point steps below cannot
// overflow; FillPolygon takes nothing larger.
inline constexpr std::int32_t MaxFillCoordinate = (1 << 14) - 1;

// Fills the polygon through Points with the odd-even rule, pixel for pixel
// as QPainter's raster engine fills it with an aliased brush and no pen, but
// only in the rows Top to Bottom - 1. Returns false, and fills nothing, when
// a corner lies farther than MaxFillCoordinate from the origin.
RONDEX_EXPORT bool FillPolygon(TSpanSink& Sink, const TPoint* Points, std::size_t Count,
                               std::int32_t Top, std::int32_t Bottom);

} // namespace rondex
