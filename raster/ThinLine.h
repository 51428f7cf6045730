// SPDX-License-Identifier: MIT
// QPainter's aliased one-pixel pen, redone step for step, for canvases that
// put its pixels down themselves.
#pragma once

#include "base/Export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rondex {

struct TPointF {
    double X = 0, Y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

// One straight stretch of a walk: Count pixels (at least one), a step apart
// along the line's longer axis, across rows when Vertical, else along one.
// Pixel k lies at U + k on that axis and at (V + k * Step) >> 16 on the
// other, so it stays within the box of the first and the last pixel.
struct TPixelWalk {
    bool Vertical;
    std::int64_t U, V, Step, Count;

    std::int64_t X(std::int64_t k) const { return Vertical ? (V + k * Step) >> 16 : U + k; }
    std::int64_t Y(std::int64_t k) const { return Vertical ? U + k : (V + k * Step) >> 16; }
};

// Takes the line's pixels in the order they are walked. Pixels may lie up to
// a couple of pixels outside the walker's box, and the same pixel can come
// twice; the sink keeps what it can show.
class RONDEX_EXPORT TPixelSink {
public:
    virtual void Plot(std::int64_t X, std::int64_t Y) = 0;
    // A whole stretch at once, so that a sink can take its pixels without a
    // call for each; by default they go to Plot one by one, in order.
    virtual void Walk(const TPixelWalk& W) {
        for (std::int64_t k = 0; k < W.Count; ++k) Plot(W.X(k), W.Y(k));
    }

protected:
    ~TPixelSink() = default;
};

enum : int { CapNone = 0, CapBegin = 1, CapEnd = 2 };

// QPainter draws a pen of width one with a line walker of its own in 26.6 and
// 16.16 fixed point, not by filling a stroke. Which pixel a step takes, where
// a line ends with or without a cap and how consecutive segments of a path
// meet all come from that walker, so it is redone here step for step and only
// the resulting pixels go to the sink.
class RONDEX_EXPORT TThinStroker {
public:
    // Lines are first cut a pixel outside the box [Left, Right) x [Top,
    // Bottom), which QPainter takes from its clip; where a cut falls moves the
    // pixels the walk takes, so the box must be the one QPainter would use.
    TThinStroker(TPixelSink& Sink, std::int64_t Left, std::int64_t Top, std::int64_t Right,
                 std::int64_t Bottom)
        : FSink(Sink), FXMin(double(Left) - 1), FXMax(double(Right) + 1), FYMin(double(Top) - 1),
          FYMax(double(Bottom) + 1) {}
    // A surface of Width x Height pixels, unclipped.
    TThinStroker(TPixelSink& Sink, std::int32_t Width, std::int32_t Height)
        : TThinStroker(Sink, 0, 0, Width, Height) {}

    // Returns whether the line put down any pixel.
    bool Line(double x1f, double y1f, double x2f, double y2f, int Caps);
    // A polyline; closed when ImplicitClose or when it ends where it starts.
    void Polyline(const TPointF* P, std::size_t Count, bool ImplicitClose, bool SquareCaps);
    void Polyline(const std::vector<TPointF>& P, bool ImplicitClose, bool SquareCaps) {
        Polyline(P.data(), P.size(), ImplicitClose, SquareCaps);
    }
    // Cubic pieces: P[0] the start, then three points per piece.
    void Curves(const std::vector<TPointF>& P, bool SquareCaps);

private:
    struct TPixel {
        std::int64_t X = INT64_MIN, Y = INT64_MIN;
        friend bool operator==(const TPixel&, const TPixel&) = default;
    };

    bool Clip(double& x1, double& y1, double& x2, double& y2);
    // Where the closing segment of a closed path ends, so that its first
    // segment meets it as it would meet a predecessor.
    void LastPoint(double x1f, double y1f, double x2f, double y2f);
    bool Outside(const TPointF& p) const {
        return p.X < FXMin || p.X > FXMax || p.Y < FYMin || p.Y > FYMax;
    }
    void Cubic(TPointF* p, int Level, int Caps);

    TPixelSink& FSink;
    double FXMin, FXMax, FYMin, FYMax;
    TPixel FLast;
    int FLastDir = 0;
    bool FLastAxisAligned = false;
};

} // namespace rondex
