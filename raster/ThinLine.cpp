// SPDX-License-Identifier: MIT
#include "raster/ThinLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace rondex {

namespace {

enum : int {
    NoDirection = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    LeftToRight = 4,
    RightToLeft = 8,
    VerticalMask = 3,
    HorizontalMask = 12
};

int SwapCaps(int Caps) { return (Caps & CapBegin ? CapEnd : 0) | (Caps & CapEnd ? CapBegin : 0); }

// 16.16 quotient truncated towards zero, as the Qt line walker takes it.
std::int64_t FixedDiv(std::int64_t a, std::int64_t b) { return a * 65536 / b; }

} // namespace

bool TThinStroker::Clip(double& x1, double& y1, double& x2, double& y2) {
    // Only a coarse cut, in floating point so no coordinate can overflow; the
    // pixels outside the box are dropped by the sink.
    if (x1 < FXMin) {
        if (x2 <= FXMin) goto clipped;
        y1 += (y2 - y1) / (x2 - x1) * (FXMin - x1);
        x1 = FXMin;
    } else if (x1 > FXMax) {
        if (x2 >= FXMax) goto clipped;
        y1 += (y2 - y1) / (x2 - x1) * (FXMax - x1);
        x1 = FXMax;
    }
    if (x2 < FXMin) {
        FLast.X = INT64_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (FXMin - x2);
        x2 = FXMin;
    } else if (x2 > FXMax) {
        FLast.X = INT64_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (FXMax - x2);
        x2 = FXMax;
    }
    if (y1 < FYMin) {
        if (y2 <= FYMin) goto clipped;
        x1 += (x2 - x1) / (y2 - y1) * (FYMin - y1);
        y1 = FYMin;
    } else if (y1 > FYMax) {
        if (y2 >= FYMax) goto clipped;
        x1 += (x2 - x1) / (y2 - y1) * (FYMax - y1);
        y1 = FYMax;
    }
    if (y2 < FYMin) {
        FLast.X = INT64_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (FYMin - y2);
        y2 = FYMin;
    } else if (y2 > FYMax) {
        FLast.X = INT64_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (FYMax - y2);
        y2 = FYMax;
    }
    return false;
clipped:
    FLast.X = INT64_MIN;
    return true;
}

bool TThinStroker::Line(double x1f, double y1f, double x2f, double y2f, int Caps) {
    if (Clip(x1f, y1f, x2f, y2f)) return false;
    const std::int64_t x1 = std::int64_t(x1f * 64), y1 = std::int64_t(y1f * 64);
    const std::int64_t x2 = std::int64_t(x2f * 64), y2 = std::int64_t(y2f * 64);
    if (x1 == x2 && y1 == y2) {
        // A line of no length still shows its pixel, whatever the cap, but
        // the next side meets the last one that had a length, as in Qt.
        const TPixel p{x1 >> 6, y1 >> 6};
        FSink.Plot(p.X, p.Y);
        return true;
    }
    // Walk along the longer axis (u), stepping the other (v) in 16.16.
    const bool vertical = std::abs(x2 - x1) < std::abs(y2 - y1);
    std::int64_t u1 = vertical ? y1 : x1, v1 = vertical ? x1 : y1;
    std::int64_t u2 = vertical ? y2 : x2, v2 = vertical ? x2 : y2;
    const auto pixel = [vertical](std::int64_t v, std::int64_t u) {
        return vertical ? TPixel{v, u} : TPixel{u, v};
    };
    int dir = vertical ? TopToBottom : LeftToRight;
    bool swapped = false;
    if (u1 > u2) {
        swapped = true;
        std::swap(u1, u2);
        std::swap(v1, v2);
        Caps = SwapCaps(Caps);
        dir = vertical ? BottomToTop : RightToLeft;
    }
    const std::int64_t vinc = FixedDiv(v2 - v1, u2 - u1);
    std::int64_t v = v1 * 1024;
    // Doubling back on the previous segment gets a cap at the turn.
    if ((FLastDir ^ (vertical ? VerticalMask : HorizontalMask)) == dir)
        Caps |= swapped ? CapEnd : CapBegin;
    if (Caps & CapBegin) {
        u1 -= 32;
        v -= vinc >> 1;
    }
    if (Caps & CapEnd) u2 += 32;
    std::int64_t u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
    const std::int64_t round = vinc > 0 ? 32 : 0;
    const std::int64_t lastU = vertical ? FLast.Y : FLast.X;
    if ((Caps & CapBegin) && FLast.X != INT64_MIN && lastU == u + 1) ++u;
    if (u == us) return false;

    v += ((u * 64) + round - u1) * vinc >> 6;
    TPixel first = pixel(v >> 16, u), last = pixel((v + (us - u - 1) * vinc) >> 16, us - 1);
    if (swapped) std::swap(first, last);
    const bool axisAligned = std::abs(vinc) < (1 << 14);
    if (FLast.X != INT64_MIN) {
        const std::int64_t dx = std::abs(FLast.X - first.X), dy = std::abs(FLast.Y - first.Y);
        const std::int64_t dMinor = vertical ? dx : dy, dMajor = vertical ? dy : dx;
        if (first == FLast) {
            // The previous segment already took this pixel.
            if (swapped)
                --us;
            else
                ++u, v += vinc;
        } else if (FLastDir != dir && (((axisAligned && FLastAxisAligned) && FLast.X != first.X &&
                                        FLast.Y != first.Y) ||
                                       dx > 1 || dy > 1)) {
            // A corner would leave a gap; take one more pixel.
            if (swapped)
                ++us;
            else
                --u, v -= vinc;
        } else if (FLastDir == dir && dMinor <= 1 && dMajor > 1) {
            v += vinc >> 1;
            const std::int64_t lastV = swapped ? v >> 16 : (v + (us - u - 1) * vinc) >> 16;
            (vertical ? last.X : last.Y) = lastV;
        }
    }
    FLastDir = dir;
    FLastAxisAligned = axisAligned;
    // The stretch goes to the sink whole. Where the adjustments above leave
    // it no length, QPainter's walker still takes its first pixel.
    FSink.Walk({vertical, u, v, vinc, std::max<std::int64_t>(us - u, 1)});
    FLast = last;
    return true;
}

void TThinStroker::LastPoint(double x1f, double y1f, double x2f, double y2f) {
    FLastDir = NoDirection;
    FLast.X = INT64_MIN;
    if (Clip(x1f, y1f, x2f, y2f)) return;
    const std::int64_t x1 = std::int64_t(x1f * 64), y1 = std::int64_t(y1f * 64);
    const std::int64_t x2 = std::int64_t(x2f * 64), y2 = std::int64_t(y2f * 64);
    const bool vertical = std::abs(x2 - x1) < std::abs(y2 - y1);
    std::int64_t u1 = vertical ? y1 : x1, v1 = vertical ? x1 : y1;
    std::int64_t u2 = vertical ? y2 : x2, v2 = vertical ? x2 : y2;
    bool swapped = false;
    if (u1 > u2) {
        swapped = true;
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    if (u1 == u2) return;
    const std::int64_t vinc = FixedDiv(v2 - v1, u2 - u1);
    std::int64_t v = v1 * 1024;
    const std::int64_t u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
    if (u == us) return;
    v += ((u * 64) + (vinc > 0 ? 32 : 0) - u1) * vinc >> 6;
    const std::int64_t lu = swapped ? u : us - 1;
    const std::int64_t lv = swapped ? v >> 16 : (v + (us - u - 1) * vinc) >> 16;
    FLast = vertical ? TPixel{lv, lu} : TPixel{lu, lv};
    FLastDir = vertical ? (swapped ? BottomToTop : TopToBottom) : (swapped ? RightToLeft : LeftToRight);
    FLastAxisAligned = std::abs(vinc) < (1 << 14);
}

void TThinStroker::Polyline(const TPointF* P, std::size_t n, bool ImplicitClose, bool SquareCaps) {
    if (n == 0) return;
    const TPointF &front = P[0], &back = P[n - 1];
    const bool closed = ImplicitClose || front == back;
    int caps = !closed && SquareCaps ? CapBegin : CapNone;
    if (closed) {
        const TPointF& from = (front == back && n > 2) ? P[n - 2] : back;
        LastPoint(from.X, from.Y, front.X, front.Y);
    }
    TPointF p = front;
    for (std::size_t i = 1; i < n; ++i) {
        if (!closed && SquareCaps && i == n - 1) caps |= CapEnd;
        const bool drew = Line(p.X, p.Y, P[i].X, P[i].Y, caps);
        // A segment too short to take a pixel does not move the start of the
        // next one, so runs of tiny steps do not leave gaps.
        if (drew || Outside(P[i])) p = P[i];
        caps = CapNone;
    }
    if (ImplicitClose) Line(p.X, p.Y, front.X, front.Y, CapNone);
}

void TThinStroker::Cubic(TPointF* p, int Level, int Caps) {
    // p[3] is the start and p[0] the end, as the halves are stored in place.
    if (Level) {
        const double dx = p[3].X - p[0].X, dy = p[3].Y - p[0].Y;
        const double len = 0.25 * (std::abs(dx) + std::abs(dy));
        if (std::abs(dx * (p[0].Y - p[2].Y) - dy * (p[0].X - p[2].X)) >= len ||
            std::abs(dx * (p[0].Y - p[1].Y) - dy * (p[0].X - p[1].X)) >= len) {
            TPointF a = p[0], b = p[1], c = p[2], d = p[3];
            const TPointF ab{(a.X + b.X) / 2, (a.Y + b.Y) / 2}, bc{(b.X + c.X) / 2, (b.Y + c.Y) / 2};
            const TPointF cd{(c.X + d.X) / 2, (c.Y + d.Y) / 2};
            const TPointF abc{(ab.X + bc.X) / 2, (ab.Y + bc.Y) / 2};
            const TPointF bcd{(bc.X + cd.X) / 2, (bc.Y + cd.Y) / 2};
            const TPointF mid{(abc.X + bcd.X) / 2, (abc.Y + bcd.Y) / 2};
            TPointF second[4] = {a, ab, abc, mid}, firstHalf[4] = {mid, bcd, cd, d};
            Cubic(firstHalf, Level - 1, Caps & CapBegin);
            Cubic(second, Level - 1, Caps & CapEnd);
            return;
        }
    }
    Line(p[3].X, p[3].Y, p[0].X, p[0].Y, Caps);
}

void TThinStroker::Curves(const std::vector<TPointF>& P, bool SquareCaps) {
    if (P.size() < 4) return;
    const bool closed = P.front() == P.back();
    if (closed) LastPoint(P[P.size() - 2].X, P[P.size() - 2].Y, P.front().X, P.front().Y);
    int caps = !closed && SquareCaps ? CapBegin : CapNone;
    for (std::size_t i = 1; i + 2 < P.size(); i += 3) {
        if (!closed && SquareCaps && i + 3 == P.size()) caps |= CapEnd;
        TPointF piece[4] = {P[i + 2], P[i + 1], P[i], P[i - 1]};
        // Huge curves would never get flat; past this depth they are close
        // enough to straight at any size the surface can show.
        Cubic(piece, 12, caps);
        caps = CapNone;
    }
}

} // namespace rondex
