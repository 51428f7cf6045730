// SPDX-License-Identifier: MIT
#include "cairocanvas/CairoCanvas.h"

#include "raster/FastPaths.h"
#include "raster/ThinLine.h"
#include "base/Utf8.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rondex::light {

namespace {

// QPainter's aliased fills take a pixel whose centre lies on the right or the
// bottom edge of a shape and leave one on the left or the top edge. cairo
// decides such ties its own way; moving every shape by its smallest step
// towards the bottom right makes both agree without touching anything else.
constexpr double kTieBias = 1.0 / 256;
// cairo works in 24.8 fixed point. Geometry that reaches beyond this is clipped
// to the surface first, so any int32 coordinate is safe.
constexpr double kCoordLimit = double(1 << 20);
// Pens and fonts beyond these sizes only cost memory and time.
constexpr std::int32_t kMaxPenWidth = 1 << 14;
constexpr std::int64_t kMaxFontPixels = 2048;
// cairo keeps an image of every glyph it shows, up to a count of glyphs:
// larger text is filled as outlines, which cost a path each.
constexpr double kGlyphCachePixels = 256;
// The midpoint ellipse walks every row and column of its box.
constexpr std::int64_t kMidpointLimit = 1 << 15;
constexpr double kPi = 3.14159265358979323846;
// The control-point distance of a cubic quarter circle, as QPainterPath uses.
constexpr double kKappa = 0.5522847498;

// ---- Pixel runs ---------------------------------------------------------------

// Collects the pixels of the one-pixel lines and of the midpoint ellipse as
// rectangles of one cairo fill, merging neighbours along a row or a column.
class TRuns final : public TPixelSink {
public:
    TRuns(cairo_t* Cr, std::int32_t Width, std::int32_t Height) : FCr(Cr), FW(Width), FH(Height) {
        // A needle's outline is a few hundred runs.
        FRects.reserve(256);
    }

    void Plot(std::int64_t x, std::int64_t y) override {
        if (FLenX > 0) {
            if (y == FY && FLenY == 1 && x == FX + FLenX) {
                ++FLenX;
                return;
            }
            if (x == FX && FLenX == 1 && y == FY + FLenY) {
                ++FLenY;
                return;
            }
        }
        Flush();
        FX = x, FY = y, FLenX = 1, FLenY = 1;
    }
    void Span(std::int64_t x, std::int64_t y, std::int64_t len) {
        if (len <= 0) return;
        Flush();
        FX = x, FY = y, FLenX = len, FLenY = 1;
        Flush();
    }
    // Fills what was collected in Color; returns whether anything landed.
    bool Fill(TColor Color) {
        Flush();
        if (FRects.empty()) return false;
        for (const TRect& r : FRects) cairo_rectangle(FCr, r.Left, r.Top, r.Width(), r.Height());
        cairo_set_source_rgb(FCr, GetRValue(Color) / 255.0, GetGValue(Color) / 255.0,
                             GetBValue(Color) / 255.0);
        cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(FCr);
        return true;
    }
    // The same pixels as Fill, written into Target (the surface's pixels, no
    // clip, no transform) without building a path: cairo rasterises every
    // run's box through its general fill, hundreds of them for a needle's
    // outline, at a cost of hundreds of instructions per pixel.
    bool FillInto(TBitmap& Target, TColor Color) {
        Flush();
        if (FRects.empty()) return false;
        const std::uint32_t pixel = 0xFF000000u | std::uint32_t(GetRValue(Color)) << 16 |
                                    std::uint32_t(GetGValue(Color)) << 8 | GetBValue(Color);
        for (const TRect& r : FRects)
            for (std::int32_t y = r.Top; y < r.Bottom; ++y) std::fill_n(Target.ScanLine(y) + r.Left, r.Width(), pixel);
        return true;
    }
    std::size_t Rects() const { return FRects.size(); }
    std::int64_t Left() const { return FLeft; }
    std::int64_t Top() const { return FTop; }
    std::int64_t Right() const { return FRight; }
    std::int64_t Bottom() const { return FBottom; }

private:
    void Flush() {
        if (FLenX <= 0) return;
        const std::int64_t x0 = std::max<std::int64_t>(FX, 0), y0 = std::max<std::int64_t>(FY, 0);
        const std::int64_t x1 = std::min<std::int64_t>(FX + FLenX, FW);
        const std::int64_t y1 = std::min<std::int64_t>(FY + FLenY, FH);
        FLenX = 0;
        if (x0 >= x1 || y0 >= y1) return;
        FRects.push_back({std::int32_t(x0), std::int32_t(y0), std::int32_t(x1), std::int32_t(y1)});
        FLeft = std::min(FLeft, x0), FTop = std::min(FTop, y0);
        FRight = std::max(FRight, x1), FBottom = std::max(FBottom, y1);
    }

    cairo_t* FCr;
    std::int64_t FW, FH;
    std::int64_t FX = 0, FY = 0, FLenX = 0, FLenY = 0;
    // Kept apart from cairo's path until the fill, so a pen's and a brush's
    // runs can be collected side by side.
    std::vector<TRect> FRects;
    std::int64_t FLeft = INT64_MAX, FTop = INT64_MAX, FRight = INT64_MIN, FBottom = INT64_MIN;
};

// ---- Arcs and ellipses as cubic pieces -------------------------------------

// The t at which the unit quarter-circle cubic reaches Angle degrees: Newton
// on both coordinates, averaged, as QPainterPath finds it.
double ArcT(double Angle) {
    if (std::abs(Angle) < 1e-12) return 0;
    if (std::abs(Angle - 90) < 1e-12) return 1;
    const double r = Angle * kPi / 180, c = std::cos(r), s = std::sin(r);
    const double k = kKappa;
    double tc = Angle / 90;
    for (int i = 0; i < 2; ++i)
        tc -= ((((2 - 3 * k) * tc + 3 * (k - 1)) * tc) * tc + 1 - c) /
              (((6 - 9 * k) * tc + 6 * (k - 1)) * tc);
    double ts = tc;
    for (int i = 0; i < 2; ++i)
        ts -= ((((3 * k - 2) * ts - 6 * k + 3) * ts + 3 * k) * ts - s) /
              (((9 * k - 6) * ts + 6 - 12 * k) * ts + 3 * k);
    return 0.5 * (tc + ts);
}

void SplitCubic(const TPointF (&in)[4], double t, TPointF (&left)[4], TPointF (&right)[4]) {
    const auto lerp = [t](const TPointF& a, const TPointF& b) {
        return TPointF{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
    };
    const TPointF ab = lerp(in[0], in[1]), bc = lerp(in[1], in[2]), cd = lerp(in[2], in[3]);
    const TPointF abc = lerp(ab, bc), bcd = lerp(bc, cd), m = lerp(abc, bcd);
    left[0] = in[0], left[1] = ab, left[2] = abc, left[3] = m;
    right[0] = m, right[1] = bcd, right[2] = cd, right[3] = in[3];
}

void CubicOnInterval(const TPointF (&in)[4], double t0, double t1, TPointF (&out)[4]) {
    TPointF left[4], right[4];
    SplitCubic(in, t1, left, right);
    if (t1 <= 0) {
        for (int i = 0; i < 4; ++i) out[i] = in[0];
        return;
    }
    TPointF a[4], b[4];
    SplitCubic(left, t0 / t1, a, b);
    for (int i = 0; i < 4; ++i) out[i] = b[i];
}

TPointF EllipsePoint(double x, double y, double w, double h, double Degrees) {
    const double r = Degrees * kPi / 180;
    return {x + w / 2 + w / 2 * std::cos(r), y + h / 2 - h / 2 * std::sin(r)};
}

// The arc of the box (x, y, w, h) from Start over Sweep degrees (counter-
// clockwise on the screen when positive) as the cubics QPainterPath builds:
// whole or partial quarters of its standard circle. P[0] is the start, then
// three points per piece.
std::vector<TPointF> ArcCurves(double x, double y, double w, double h, double Start, double Sweep) {
    Sweep = std::clamp(Sweep, -360.0, 360.0);
    const double w2 = w / 2, h2 = h / 2, w2k = w2 * kKappa, h2k = h2 * kKappa;
    const TPointF q[13] = {
        {x + w, y + h2},        {x + w, y + h2 + h2k},  {x + w2 + w2k, y + h}, {x + w2, y + h},
        {x + w2 - w2k, y + h},  {x, y + h2 + h2k},      {x, y + h2},           {x, y + h2 - h2k},
        {x + w2 - w2k, y},      {x + w2, y},            {x + w2 + w2k, y},     {x + w, y + h2 - h2k},
        {x + w, y + h2},
    };
    std::vector<TPointF> out;
    // Whole ellipses from three o'clock close exactly.
    if (Start == 0 && Sweep == 360) {
        out.push_back(q[12]);
        for (int i = 11; i >= 0; --i) out.push_back(q[i]);
        return out;
    }
    if (Start == 0 && Sweep == -360) {
        out.assign(q, q + 13);
        return out;
    }
    int startSegment = int(std::floor(Start / 90));
    int endSegment = int(std::floor((Start + Sweep) / 90));
    double startT = (Start - startSegment * 90) / 90;
    double endT = (Start + Sweep - endSegment * 90) / 90;
    const int delta = Sweep > 0 ? 1 : -1;
    if (delta < 0) startT = 1 - startT, endT = 1 - endT;
    if (std::abs(startT - 1) < 1e-12) startT = 0, startSegment += delta;
    if (std::abs(endT) < 1e-12) endT = 1, endSegment -= delta;
    startT = ArcT(startT * 90);
    endT = ArcT(endT * 90);
    const bool splitAtStart = std::abs(startT) > 1e-12, splitAtEnd = std::abs(endT - 1) > 1e-12;
    const int end = endSegment + delta;
    const TPointF startPoint = EllipsePoint(x, y, w, h, Start);
    out.push_back(startPoint);
    if (startSegment == end) return out;
    for (int i = startSegment; i != end; i += delta) {
        const int j = 3 * (3 - ((i % 4) + 4) % 4);
        TPointF b[4];
        if (delta > 0)
            b[0] = q[j + 3], b[1] = q[j + 2], b[2] = q[j + 1], b[3] = q[j];
        else
            b[0] = q[j], b[1] = q[j + 1], b[2] = q[j + 2], b[3] = q[j + 3];
        if (startSegment == endSegment && std::abs(startT - endT) < 1e-12) {
            out.resize(1);
            return out;
        }
        TPointF piece[4];
        if (i == startSegment && i == endSegment && splitAtEnd)
            CubicOnInterval(b, startT, endT, piece);
        else if (i == startSegment && splitAtStart)
            CubicOnInterval(b, startT, 1, piece);
        else if (i == endSegment && splitAtEnd)
            CubicOnInterval(b, 0, endT, piece);
        else
            std::copy(b, b + 4, piece);
        out.push_back(piece[1]);
        out.push_back(piece[2]);
        out.push_back(piece[3]);
    }
    out.back() = EllipsePoint(x, y, w, h, Start + Sweep);
    return out;
}

// Straight segments along cubic pieces, for geometry too large for cairo.
std::vector<TPointF> FlattenCurves(const std::vector<TPointF>& C) {
    std::vector<TPointF> out;
    if (C.empty()) return out;
    out.push_back(C.front());
    constexpr int kSteps = 256;
    for (std::size_t i = 1; i + 2 < C.size(); i += 3) {
        const TPointF &a = C[i - 1], &b = C[i], &c = C[i + 1], &d = C[i + 2];
        for (int s = 1; s <= kSteps; ++s) {
            const double t = double(s) / kSteps, m = 1 - t;
            const double k0 = m * m * m, k1 = 3 * m * m * t, k2 = 3 * m * t * t, k3 = t * t * t;
            out.push_back({k0 * a.X + k1 * b.X + k2 * c.X + k3 * d.X,
                           k0 * a.Y + k1 * b.Y + k2 * c.Y + k3 * d.Y});
        }
    }
    return out;
}

bool InRange(const std::vector<TPointF>& P) {
    return std::all_of(P.begin(), P.end(), [](const TPointF& p) {
        return std::abs(p.X) <= kCoordLimit && std::abs(p.Y) <= kCoordLimit;
    });
}

// ---- Clipping for cairo -------------------------------------------------------

// Liang-Barsky: the part of a..b inside the box, if any.
bool ClipSegment(TPointF& a, TPointF& b, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - x0, x1 - a.X, a.Y - y0, y1 - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const TPointF a0 = a;
    a = {a0.X + t0 * dx, a0.Y + t0 * dy};
    b = {a0.X + t1 * dx, a0.Y + t1 * dy};
    return true;
}

// Sutherland-Hodgman against a box; points inside keep their winding, which
// is all a fill needs.
std::vector<TPointF> ClipPolygon(std::vector<TPointF> P, double x0, double y0, double x1, double y1) {
    for (int edge = 0; edge < 4 && !P.empty(); ++edge) {
        const auto inside = [&](const TPointF& p) {
            switch (edge) {
            case 0: return p.X >= x0;
            case 1: return p.X <= x1;
            case 2: return p.Y >= y0;
            default: return p.Y <= y1;
            }
        };
        const auto cut = [&](const TPointF& a, const TPointF& b) {
            const double bound = edge == 0 ? x0 : edge == 1 ? x1 : edge == 2 ? y0 : y1;
            const double t = edge < 2 ? (bound - a.X) / (b.X - a.X) : (bound - a.Y) / (b.Y - a.Y);
            return edge < 2 ? TPointF{bound, a.Y + t * (b.Y - a.Y)} : TPointF{a.X + t * (b.X - a.X), bound};
        };
        std::vector<TPointF> out;
        out.reserve(P.size() + 4);
        for (std::size_t i = 0; i < P.size(); ++i) {
            const TPointF& cur = P[i];
            const TPointF& prev = P[(i + P.size() - 1) % P.size()];
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cut(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cut(prev, cur));
            }
        }
        P = std::move(out);
    }
    return P;
}

std::vector<TPointF> ToPoints(const TPoint* Points, int Count) {
    std::vector<TPointF> out;
    if (!Points || Count <= 0) return out;
    out.reserve(std::size_t(Count));
    for (int i = 0; i < Count; ++i) out.push_back({double(Points[i].X), double(Points[i].Y)});
    return out;
}

void SetSource(cairo_t* Cr, TColor Color) {
    cairo_set_source_rgb(Cr, GetRValue(Color) / 255.0, GetGValue(Color) / 255.0, GetBValue(Color) / 255.0);
}

// Text for cairo: well-formed UTF-8, and no NUL to end it early.
std::string CairoText(const std::string& Text) {
    // Value texts are plain ASCII, and a dense scale has thousands of them.
    if (std::all_of(Text.begin(), Text.end(), [](unsigned char c) { return c != 0 && c < 0x80; })) return Text;
    std::string out = ValidUtf8(Text);
    std::erase(out, '\0');
    return out;
}

} // namespace

struct TCairoCanvas::TState {
    explicit TState(TBitmap& Bitmap) : Target(Bitmap), W(Bitmap.Width()), H(Bitmap.Height()) {
        // A bitmap with no pixels still needs a surface to answer text
        // measurements; a 1 x 1 one of its own does.
        std::uint32_t* bits = Bitmap.Empty() ? &Dummy : Bitmap.Bits();
        const int w = Bitmap.Empty() ? 1 : W, h = Bitmap.Empty() ? 1 : H;
        const int stride = Bitmap.Empty() ? 4 : Bitmap.Stride();
        Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits),
                                                      CAIRO_FORMAT_RGB24, w, h, stride);
        Cr = cairo_create(Surface);
        cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        // Qt lays text out with the fonts' own advances; hinted metrics
        // would round every glyph and drift by a pixel per few characters.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(Cr, options);
        cairo_font_options_destroy(options);
        cairo_set_miter_limit(Cr, 4); // QPen's 2 pen widths from the join point
        // QPainter flattens the outlines of wide strokes more coarsely than
        // cairo's default; this comes closest to its edge pixels.
        cairo_set_tolerance(Cr, 0.25);
        ApplyFont();
    }
    ~TState() {
        if (OpaqueWhenDone)
            FixAlpha();
        else
            cairo_surface_flush(Surface);
        cairo_destroy(Cr);
        cairo_surface_destroy(Surface);
    }

    // ---- Alpha -----------------------------------------------------------
    // RGB24 leaves the top byte to pixman, which clears it on some paths;
    // readers of the bitmap expect 0xFF. Every drawing call widens a box of
    // touched pixels, and the box is made opaque when the pixels are handed
    // out, so a moving needle does not cost a pass over the whole image.
    void Touch(double x0, double y0, double x1, double y1) {
        CoveredBy.reset();
        if (!(x0 < x1) || !(y0 < y1)) return;
        const auto clampX = [this](double v) { return std::int32_t(std::clamp(v, 0.0, double(W))); };
        const auto clampY = [this](double v) { return std::int32_t(std::clamp(v, 0.0, double(H))); };
        const std::int32_t l = clampX(std::floor(x0)), r = clampX(std::ceil(x1));
        const std::int32_t t = clampY(std::floor(y0)), b = clampY(std::ceil(y1));
        if (l >= r || t >= b) return;
        ++Work->Shapes;
        Work->PixelsTouched += std::int64_t(r - l) * (b - t);
        DirtyLeft = std::min(DirtyLeft, l), DirtyTop = std::min(DirtyTop, t);
        DirtyRight = std::max(DirtyRight, r), DirtyBottom = std::max(DirtyBottom, b);
    }
    void TouchPoints(const std::vector<TPointF>& P, double Margin) {
        if (P.empty()) return;
        double x0 = P[0].X, y0 = P[0].Y, x1 = x0, y1 = y0;
        for (const TPointF& p : P)
            x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y), x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
        Touch(x0 - Margin, y0 - Margin, x1 + Margin, y1 + Margin);
    }
    void TouchRuns(const TRuns& R) {
        Touch(double(R.Left()), double(R.Top()), double(R.Right()), double(R.Bottom()));
    }
    void FillRuns(TRuns& R, TColor Color) {
        if (!Target.Empty() && raster::FastPathOn(raster::TFastPath::RunFill)) {
            // Whatever cairo has still to write lands first, and what it
            // keeps of the surface learns of the change.
            cairo_surface_flush(Surface);
            if (!R.FillInto(Target, Color)) return;
            cairo_surface_mark_dirty_rectangle(Surface, int(R.Left()), int(R.Top()), int(R.Right() - R.Left()),
                                               int(R.Bottom() - R.Top()));
        } else if (!R.Fill(Color)) {
            return;
        }
        Work->PathPoints += std::int64_t(R.Rects());
        TouchRuns(R);
    }
    void FixAlpha() {
        cairo_surface_flush(Surface);
        if (DirtyLeft >= DirtyRight || DirtyTop >= DirtyBottom || Target.Empty()) return;
        for (std::int32_t y = DirtyTop; y < DirtyBottom; ++y) {
            std::uint32_t* row = Target.ScanLine(y);
            std::int32_t x = DirtyLeft;
            // Eight at a time, which compilers turn into a few vector ors; a
            // needle's box is thousands of pixels and this runs every move.
            for (; x + 8 <= DirtyRight; x += 8) {
                std::uint32_t* p = row + x;
                p[0] |= 0xFF000000u, p[1] |= 0xFF000000u, p[2] |= 0xFF000000u, p[3] |= 0xFF000000u;
                p[4] |= 0xFF000000u, p[5] |= 0xFF000000u, p[6] |= 0xFF000000u, p[7] |= 0xFF000000u;
            }
            for (; x < DirtyRight; ++x) row[x] |= 0xFF000000u;
        }
        DirtyLeft = DirtyTop = INT32_MAX;
        DirtyRight = DirtyBottom = INT32_MIN;
    }

    // ---- Pens and paths ------------------------------------------------------
    bool PenVisible() const { return PenStyle != psClear; }
    std::int32_t Width() const { return std::clamp(PenWidth, 1, kMaxPenWidth); }
    bool Thin() const { return Width() <= 1; }
    bool SquareCaps() const { return !FlatPen; }

    void ApplyStroke() {
        cairo_set_line_width(Cr, Width());
        cairo_set_line_cap(Cr, FlatPen ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(Cr, FlatPen ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        SetSource(Cr, PenColor);
    }
    // The surface grown by what a stroke may reach, for clipping huge geometry.
    double Margin() const { return Width() + 2.0; }

    void MoveLine(const std::vector<TPointF>& P, bool Closed) {
        Work->PathPoints += std::int64_t(P.size());
        cairo_move_to(Cr, P[0].X + kTieBias, P[0].Y + kTieBias);
        for (std::size_t i = 1; i < P.size(); ++i) cairo_line_to(Cr, P[i].X + kTieBias, P[i].Y + kTieBias);
        if (Closed) cairo_close_path(Cr);
    }

    // The whole surface in one colour. Thousands of huge ticks cover it again
    // and again; once is enough while nothing else has been drawn since.
    void CoverSurface(TColor Color) {
        if (CoveredBy == Color || Target.Empty()) return;
        cairo_rectangle(Cr, 0, 0, W, H);
        SetSource(Cr, Color);
        cairo_fill(Cr);
        Work->PathPoints += 1;
        Touch(0, 0, W, H);
        CoveredBy = Color;
    }

    // Whether the wide pen along a..b paints every pixel of the surface: its
    // stroke (a capsule with round caps, a rectangle with flat ones) is
    // convex, so it is enough that each corner of the surface, grown by a
    // few pixels, lies a few pixels inside it.
    bool StrokeCovers(const TPointF& a, const TPointF& b) const {
        constexpr double slack = 4;
        const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
        const double reach = Width() / 2.0 - slack;
        if (len2 == 0 || reach <= 0) return false;
        const double len = std::sqrt(len2);
        for (const double cx : {-slack, W + slack})
            for (const double cy : {-slack, H + slack}) {
                const double t = ((cx - a.X) * dx + (cy - a.Y) * dy) / len2;
                if (FlatPen) {
                    const double across = std::abs((cx - a.X) * dy - (cy - a.Y) * dx) / len;
                    if (t * len < slack || (1 - t) * len < slack || across > reach) return false;
                } else {
                    const double u = std::clamp(t, 0.0, 1.0);
                    if (std::hypot(cx - (a.X + u * dx), cy - (a.Y + u * dy)) > reach) return false;
                }
            }
        return true;
    }

    // A wide pen along P.
    void StrokePoints(const std::vector<TPointF>& P, bool Closed) {
        if (P.size() < 2) return;
        const bool lone = P.size() == 2 && !Closed;
        if (lone && StrokeCovers(P[0], P[1])) return CoverSurface(PenColor);
        ApplyStroke();
        // Within cairo's range a line is handed over whole, even when most of
        // it lies off the surface: its widened outline is a few edges however
        // long it is, cairo rasterises only what lies on the surface, and the
        // pixels stay those of the uncut line.
        if (InRange(P)) {
            MoveLine(P, Closed);
        } else {
            // Far-off points: each segment's visible part on its own, cut
            // before cairo widens it; the joins that get lost lie outside the
            // surface.
            const double m = Margin();
            const std::size_t n = Closed ? P.size() : P.size() - 1;
            for (std::size_t i = 0; i < n; ++i) {
                TPointF a = P[i], b = P[(i + 1) % P.size()];
                if (!ClipSegment(a, b, -m, -m, W + m, H + m)) continue;
                cairo_move_to(Cr, a.X + kTieBias, a.Y + kTieBias);
                cairo_line_to(Cr, b.X + kTieBias, b.Y + kTieBias);
                Work->PathPoints += 2;
            }
        }
        cairo_stroke(Cr);
        TouchPoints(P, Width() / 2.0 + 2);
    }

    void FillPoints(const std::vector<TPointF>& P, TColor Color) {
        if (P.size() < 3) return;
        const std::vector<TPointF> clipped = InRange(P) ? P : ClipPolygon(P, -2, -2, W + 2.0, H + 2.0);
        if (clipped.size() < 3) return;
        MoveLine(clipped, true);
        // QPainter fills polygons odd-even.
        cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetSource(Cr, Color);
        cairo_fill(Cr);
        TouchPoints(clipped, 2);
    }

    void MoveCurves(const std::vector<TPointF>& C, bool Closed) {
        Work->PathPoints += std::int64_t(C.size());
        cairo_move_to(Cr, C[0].X + kTieBias, C[0].Y + kTieBias);
        for (std::size_t i = 1; i + 2 < C.size(); i += 3)
            cairo_curve_to(Cr, C[i].X + kTieBias, C[i].Y + kTieBias, C[i + 1].X + kTieBias,
                           C[i + 1].Y + kTieBias, C[i + 2].X + kTieBias, C[i + 2].Y + kTieBias);
        if (Closed) cairo_close_path(Cr);
    }

    void StrokeCurves(const std::vector<TPointF>& C, bool Closed) {
        if (C.size() < 4) return;
        if (!InRange(C)) return StrokePoints(FlattenCurves(C), Closed);
        ApplyStroke();
        MoveCurves(C, Closed);
        cairo_stroke(Cr);
        TouchPoints(C, Width() / 2.0 + 2);
    }

    void FillCurves(const std::vector<TPointF>& C, TColor Color) {
        if (C.size() < 4) return;
        if (!InRange(C)) return FillPoints(FlattenCurves(C), Color);
        MoveCurves(C, true);
        cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
        SetSource(Cr, Color);
        cairo_fill(Cr);
        TouchPoints(C, 2);
    }

    void ThinPolyline(const std::vector<TPointF>& P, bool ImplicitClose) {
        TRuns runs(Cr, W, H);
        TThinStroker(runs, W, H).Polyline(P, ImplicitClose, SquareCaps());
        FillRuns(runs, PenColor);
    }

    void ThinCurves(const std::vector<TPointF>& C) {
        // The stroker halves each piece up to twelve times.
        Work->WalkSteps += std::int64_t(C.size() / 3) << 12;
        TRuns runs(Cr, W, H);
        TThinStroker(runs, W, H).Curves(C, SquareCaps());
        FillRuns(runs, PenColor);
    }

    // ---- Ellipse, as QPainter's aliased midpoint walk ------------------------
    // Where the outline of the ellipse of the box (x, y, w, h) passes the
    // surface. A disc many times the size of the surface (a tick of huge
    // length) would be walked or flattened in full for the few pixels that
    // show; when the surface grown by the pen's reach and a few pixels of
    // slack lies wholly inside or wholly outside the ellipse, no outline pixel
    // can land on it, and the result is a plain fill of the surface or
    // nothing. The test is on the rectangle's corners (the ellipse is convex)
    // and on its point nearest the centre, in the ellipse's own scale.
    enum class EReach { Misses, Covers, Crosses };
    EReach EllipseReach(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const {
        if (w <= 0 || h <= 0) return EReach::Crosses;
        const double a = w / 2.0, b = h / 2.0, cx = double(x) + a, cy = double(y) + b;
        const double m = Width() / 2.0 + 4;
        const double x0 = -m, y0 = -m, x1 = W + m, y1 = H + m;
        const auto inside = [&](double px, double py) {
            const double u = (px - cx) / a, v = (py - cy) / b;
            return u * u + v * v;
        };
        if (inside(std::clamp(cx, x0, x1), std::clamp(cy, y0, y1)) > 1) return EReach::Misses;
        if (std::max({inside(x0, y0), inside(x1, y0), inside(x0, y1), inside(x1, y1)}) < 1)
            return EReach::Covers;
        return EReach::Crosses;
    }

    // For a thin or no pen QPainter does not fill a curve: it walks the
    // ellipse of the box (x, y, w, h) (covering w + 1 by h + 1 pixels) with
    // the midpoint algorithm, painting outline spans with the pen and the
    // spans between them with the brush.
    void MidpointEllipse(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool Pen, bool Brush) {
        TRuns pen(Cr, W, H), brush(Cr, W, H);
        const std::int64_t midx = x + (w + 1) / 2, midy = y + (h + 1) / 2;
        const auto points = [&](std::int64_t px, std::int64_t py, std::int64_t length) {
            if (length == 0) return;
            px += midx;
            py = midy - py;
            const std::int64_t x0 = midx + (midx - px) - (length - 1) - (w & 1);
            const std::int64_t len0 = std::min(length, px - x0);
            const std::int64_t y2 = midy + (midy - py) - (h & 1);
            if (Brush && x0 + len0 < px) {
                const std::int64_t fx = x0 + len0 - 1, flen = std::max<std::int64_t>(0, px - fx);
                brush.Span(fx, py, flen);
                if (py < y2) brush.Span(fx, y2, flen);
            }
            if (Pen) {
                pen.Span(x0, py, len0);
                pen.Span(px, py, length);
                if (py < y2) {
                    pen.Span(x0, y2, len0);
                    pen.Span(px, y2, length);
                }
            }
        };
        const double a = double(w) / 2, b = double(h) / 2;
        double d = b * b - (a * a * b) + 0.25 * a * a;
        std::int64_t px = 0, py = (h + 1) / 2, startx = 0;
        while (a * a * (2 * py - 1) > 2 * b * b * (px + 1)) {
            if (d < 0) {
                d += b * b * (2 * px + 3);
                ++px;
            } else {
                d += b * b * (2 * px + 3) + a * a * (-2 * py + 2);
                points(startx, py, px - startx + 1);
                startx = ++px;
                --py;
            }
        }
        points(startx, py, px - startx + 1);
        d = b * b * (px + 0.5) * (px + 0.5) + a * a * ((py - 1) * (py - 1) - b * b);
        const std::int64_t miny = h & 1;
        while (py > miny) {
            if (d < 0) {
                d += b * b * (2 * px + 2) + a * a * (-2 * py + 3);
                ++px;
            } else {
                d += a * a * (-2 * py + 3);
            }
            --py;
            points(px, py, 1);
        }
        Work->WalkSteps += w + h;
        FillRuns(brush, BrushColor);
        FillRuns(pen, PenColor);
    }

    // ---- Text ------------------------------------------------------------------
    void ApplyFont() {
        cairo_select_font_face(Cr, Family.c_str(), Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(Cr, double(PixelSize));
        cairo_font_extents_t e{};
        cairo_font_extents(Cr, &e);
        // Qt keeps the font's ascent and descent in 26.6 and rounds each for
        // the metrics; the height is their sum.
        AscentF = std::round(e.ascent * 64) / 64;
        DescentF = std::round(e.descent * 64) / 64;
        Ascent = std::int32_t(std::floor(AscentF + 0.5));
        Descent = std::int32_t(std::floor(DescentF + 0.5));
        UnderlineOffset = PixelSize / 10.0;
        LineThickness = PixelSize / 14.0;
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(Cr);
        if (cairo_scaled_font_get_type(scaled) == CAIRO_FONT_TYPE_FT) {
            if (FT_Face face = cairo_ft_scaled_font_lock_face(scaled)) {
                if (face->units_per_EM > 0) {
                    const double scale = double(PixelSize) / face->units_per_EM;
                    LineThickness = std::round(face->underline_thickness * scale * 64) / 64;
                    UnderlineOffset = std::round(-face->underline_position * scale * 64) / 64 - LineThickness / 2;
                }
                cairo_ft_scaled_font_unlock_face(scaled);
            }
        }
        LineThickness = std::max(1.0, LineThickness);
        TFontKey key{Family, PixelSize, Bold, Italic};
        if (AdvanceCache.size() >= kMaxCachedFonts && !AdvanceCache.count(key)) AdvanceCache.clear();
        Advances = &AdvanceCache[std::move(key)];
    }

    // Advances as Qt adds them: each in 26.6, truncated; the width is the
    // sum rounded, the decorations end at the sum itself.
    std::int32_t Advance(const std::string& Utf8) {
        return std::int32_t(std::clamp<std::int64_t>((AdvanceFixed(Utf8) + 32) >> 6, INT32_MIN, INT32_MAX));
    }
    // Each character's glyph is looked up on its own (cairo's toy text maps
    // characters to glyphs one by one, without shaping), so its advance can
    // be kept per font: a long value text at every tick of a dense scale
    // then costs a table look-up per character instead of cairo's glyph
    // mapping and extents.
    std::int64_t AdvanceFixed(const std::string& Utf8) {
        std::int64_t sum = 0;
        for (std::size_t pos = 0; pos < Utf8.size();) {
            const std::size_t start = pos;
            const char32_t c = utf8_detail::Decode(Utf8, pos);
            sum += CharAdvance(c, std::string_view(Utf8).substr(start, pos - start));
        }
        return sum;
    }
    std::int64_t CharAdvance(char32_t C, std::string_view Utf8) {
        std::int64_t* slot = nullptr;
        if (C < Advances->Ascii.size()) {
            slot = &Advances->Ascii[C];
        } else {
            // Bounded, whatever text comes: starting over costs a few
            // look-ups again, never a wrong width.
            if (Advances->Other.size() >= kMaxCachedChars) Advances->Other.clear();
            slot = &Advances->Other.try_emplace(C, kUnmeasured).first->second;
        }
        if (*slot == kUnmeasured) *slot = MeasureChar(Utf8);
        return *slot;
    }
    // Advances as Qt adds them: each glyph's in 26.6, truncated.
    std::int64_t MeasureChar(std::string_view Utf8) {
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(Cr);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, Utf8.data(), int(Utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
            return 0;
        std::int64_t sum = 0;
        for (int i = 0; i < count; ++i) {
            cairo_text_extents_t e{};
            cairo_scaled_font_glyph_extents(scaled, &glyphs[i], 1, &e);
            sum += std::int64_t(std::floor(e.x_advance * 64));
        }
        cairo_glyph_free(glyphs);
        ++Work->GlyphsMeasured;
        return sum;
    }

    // Advances by character, for each font the canvas has used.
    struct TAdvances {
        std::array<std::int64_t, 128> Ascii;
        std::unordered_map<char32_t, std::int64_t> Other;
        TAdvances() { Ascii.fill(kUnmeasured); }
    };
    static constexpr std::int64_t kUnmeasured = INT64_MIN;
    using TFontKey = std::tuple<std::string, std::int64_t, bool, bool>;
    static constexpr std::size_t kMaxCachedFonts = 64, kMaxCachedChars = 4096;
    std::map<TFontKey, TAdvances> AdvanceCache;
    TAdvances* Advances = nullptr;

    TBitmap& Target;
    std::int32_t W, H;
    std::uint32_t Dummy = 0xFF000000u;
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    std::int32_t DirtyLeft = INT32_MAX, DirtyTop = INT32_MAX, DirtyRight = INT32_MIN, DirtyBottom = INT32_MIN;
    // The colour the whole surface was last filled with by an ellipse that
    // covers it, while no other drawing (which passes through Touch) and no
    // outside writer has changed a pixel since.
    std::optional<TColor> CoveredBy;
    // Shared with the canvases this one makes (CanvasFor): a paint's work
    // includes its scale image's.
    std::shared_ptr<TCairoCanvas::TWork> Work = std::make_shared<TCairoCanvas::TWork>();

    TColor PenColor = clBlack;
    std::int32_t PenWidth = 1;
    TPenStyle PenStyle = psSolid;
    bool FlatPen = false;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsSolid;
    TPoint PenPos;

    std::string Family = SubstituteFontFamily("Liberation Sans");
    std::int64_t PixelSize = 11;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    TColor FontColor = clBlack;
    std::int32_t Ascent = 0, Descent = 0;
    bool OpaqueWhenDone = true;
    double AscentF = 0, DescentF = 0, UnderlineOffset = 0, LineThickness = 1;
};

TCairoCanvas::TCairoCanvas(TBitmap& Target, bool OpaqueWhenDone) : FState(std::make_unique<TState>(Target)) {
    FState->OpaqueWhenDone = OpaqueWhenDone;
}

TCairoCanvas::~TCairoCanvas() {
    if (!FPiece) return;
    // The state goes first: its alpha is made whole before the box is taken.
    FState.reset();
    const TPiece& piece = *FPiece;
    for (std::int32_t y = 0; y < piece.Target->Height(); ++y)
        std::copy_n(piece.Scratch.ScanLine(piece.Y + y) + piece.X, piece.Target->Width(), piece.Target->ScanLine(y));
}

void TCairoCanvas::SetPenColor(TColor Color) { FState->PenColor = Color; }
void TCairoCanvas::SetPenWidth(std::int32_t Width) {
    FState->PenWidth = Width;
    FState->FlatPen = false;
}
void TCairoCanvas::SetPenStyle(TPenStyle Style) { FState->PenStyle = Style; }
bool TCairoCanvas::SetFlatPen(std::int32_t Width, TColor Color) {
    FState->PenWidth = Width;
    FState->PenColor = Color;
    FState->PenStyle = psSolid;
    FState->FlatPen = true;
    return true;
}
void TCairoCanvas::SetBrushColor(TColor Color) {
    FState->BrushColor = Color;
    FState->BrushStyle = bsSolid;
}
void TCairoCanvas::SetBrushStyle(TBrushStyle Style) { FState->BrushStyle = Style; }

void TCairoCanvas::SetFont(const TFont& Font) {
    TState& s = *FState;
    s.Family = SubstituteFontFamily(CairoText(Font.Name()));
    // Negative heights give the character height, positive ones the cell
    // height, which includes the internal leading (about a fifth).
    const std::int64_t h = Font.Height();
    s.PixelSize = std::clamp<std::int64_t>(h < 0 ? -h : h * 4 / 5, 1, kMaxFontPixels);
    s.Bold = Font.Style() & fsBold;
    s.Italic = Font.Style() & fsItalic;
    s.Underline = Font.Style() & fsUnderline;
    s.StrikeOut = Font.Style() & fsStrikeOut;
    s.FontColor = Font.Color();
    s.ApplyFont();
}

void TCairoCanvas::MoveTo(std::int32_t X, std::int32_t Y) { FState->PenPos = {X, Y}; }

void TCairoCanvas::LineTo(std::int32_t X, std::int32_t Y) {
    TState& s = *FState;
    const std::vector<TPointF> line = {{double(s.PenPos.X), double(s.PenPos.Y)}, {double(X), double(Y)}};
    s.PenPos = {X, Y};
    if (!s.PenVisible()) return;
    if (s.Thin())
        s.ThinPolyline(line, false);
    else if (line[0] != line[1])
        s.StrokePoints(line, false);
}

void TCairoCanvas::Polyline(const TPoint* Points, int Count) {
    TState& s = *FState;
    if (!s.PenVisible() || Count < 2) return;
    const std::vector<TPointF> p = ToPoints(Points, Count);
    if (s.Thin())
        s.ThinPolyline(p, false);
    else
        s.StrokePoints(p, false);
}

void TCairoCanvas::Polygon(const TPoint* Points, int Count) {
    TState& s = *FState;
    if (Count < 2) return;
    const std::vector<TPointF> p = ToPoints(Points, Count);
    if (s.BrushStyle == bsSolid) s.FillPoints(p, s.BrushColor);
    if (!s.PenVisible()) return;
    if (!s.Thin()) return s.StrokePoints(p, true);
    s.ThinPolyline(p, true);
    // The QPainter canvas paints the corners the outline leaves out.
    TRuns corners(s.Cr, s.W, s.H);
    for (int i = 0; i < Count; ++i) corners.Plot(Points[i].X, Points[i].Y);
    s.FillRuns(corners, s.PenColor);
}

void TCairoCanvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                       std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    TState& s = *FState;
    if (!s.PenVisible()) return;
    const double x = X1, y = Y1, w = double(X2) - X1, h = double(Y2) - Y1;
    const double cx = x + w / 2, cy = y + h / 2;
    // Angles in Qt's sense: degrees counter-clockwise from three o'clock.
    const double a3 = std::atan2(-(Y3 - cy), X3 - cx) * 180 / kPi;
    const double a4 = std::atan2(-(Y4 - cy), X4 - cx) * 180 / kPi;
    double span = std::fmod(a4 - a3 + 720.0, 360.0);
    // Coinciding rays mean the whole ellipse.
    if (span < 1e-9) span = 360.0;
    const std::vector<TPointF> curves = ArcCurves(x, y, w, h, a3, span);
    if (s.Thin())
        s.ThinCurves(curves);
    else
        s.StrokeCurves(curves, span == 360.0);
}

void TCairoCanvas::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    TState& s = *FState;
    const bool pen = s.PenVisible(), brush = s.BrushStyle == bsSolid;
    if (!pen && !brush) return;
    // The box's right and bottom are exclusive: the outline covers X1 .. X2 - 1.
    std::int64_t x = X1, y = Y1, w = std::int64_t(X2) - X1 - 1, h = std::int64_t(Y2) - Y1 - 1;
    // QPainter turns a box that is inside out the right way round first.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    const std::int64_t reach = std::int64_t(s.Width()) + 1;
    if (x > s.W + reach || x + w < -reach || y > s.H + reach || y + h < -reach) return;
    switch (s.EllipseReach(x, y, w, h)) {
    case TState::EReach::Misses: return;
    case TState::EReach::Covers:
        if (brush) s.CoverSurface(s.BrushColor);
        return;
    case TState::EReach::Crosses: break;
    }
    // A box of no width or height is not walked but drawn as the ellipse's
    // path, which shows as a line.
    if (s.Thin() && w > 0 && h > 0 && w < kMidpointLimit && h < kMidpointLimit) {
        s.MidpointEllipse(x, y, w, h, pen, brush);
        return;
    }
    const std::vector<TPointF> curves = ArcCurves(double(x), double(y), double(w), double(h), 0, -360);
    if (brush) s.FillCurves(curves, s.BrushColor);
    if (!pen) return;
    if (s.Thin())
        s.ThinCurves(curves);
    else
        s.StrokeCurves(curves, true);
}

void TCairoCanvas::FillRect(const TRect& Box) {
    TState& s = *FState;
    if (Box.IsEmpty()) return;
    const std::int32_t x0 = std::max(Box.Left, 0), x1 = std::min(Box.Right, s.W);
    const std::int32_t y0 = std::max(Box.Top, 0), y1 = std::min(Box.Bottom, s.H);
    if (x0 >= x1 || y0 >= y1) return;
    cairo_rectangle(s.Cr, x0, y0, x1 - x0, y1 - y0);
    SetSource(s.Cr, s.BrushColor);
    cairo_fill(s.Cr);
    s.Touch(x0, y0, x1, y1);
}

void TCairoCanvas::TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) {
    TState& s = *FState;
    const std::string text = CairoText(Text);
    const std::int32_t width = s.Advance(text), height = s.Ascent + s.Descent;
    // A solid brush paints the text's cell first, as an opaque text
    // background does; a clear one leaves the pixels behind the glyphs alone.
    if (s.BrushStyle == bsSolid)
        FillRect({X, Y, std::int32_t(std::min<std::int64_t>(std::int64_t(X) + width, INT32_MAX)),
                  std::int32_t(std::min<std::int64_t>(std::int64_t(Y) + height, INT32_MAX))});
    const double size = double(s.PixelSize);
    // Glyphs outside the surface cost their rendering for nothing.
    if (double(X) + width + size < 0 || double(X) - size > s.W || double(Y) + height + size < 0 ||
        double(Y) - size > s.H)
        return;
    const double baseline = double(Y) + s.Ascent;
    if (!text.empty()) {
        SetSource(s.Cr, s.FontColor);
        cairo_move_to(s.Cr, X, baseline);
        // Outlines beyond the size whose glyph images cairo's caches keep at
        // a bounded cost, as the renderer fills them.
        if (size > kGlyphCachePixels) {
            cairo_text_path(s.Cr, text.c_str());
            cairo_fill(s.Cr);
        } else {
            cairo_show_text(s.Cr, text.c_str());
            s.Work->LargestGlyphImage = std::max(s.Work->LargestGlyphImage, s.PixelSize);
        }
        s.Work->PathPoints += std::int64_t(text.size());
        cairo_new_path(s.Cr);
    }
    // The decorations are lines of the font's line thickness from the first
    // to the last whole pixel of the advance, as QPainter draws them: a thin
    // one where the thickness is a pixel or less, else a flat stroke.
    const double x0 = X, x1 = std::floor(X + s.AdvanceFixed(text) / 64.0);
    const auto decoration = [&](double LineY) {
        if (x1 <= x0) return;
        if (s.LineThickness <= 1) {
            TRuns runs(s.Cr, s.W, s.H);
            TThinStroker(runs, s.W, s.H).Line(x0, LineY, x1, LineY, CapNone);
            s.FillRuns(runs, s.FontColor);
            return;
        }
        cairo_set_line_width(s.Cr, s.LineThickness);
        cairo_set_line_cap(s.Cr, CAIRO_LINE_CAP_BUTT);
        SetSource(s.Cr, s.FontColor);
        const TPointF a{x0, LineY}, b{x1, LineY};
        TPointF ca = a, cb = b;
        if (!ClipSegment(ca, cb, -2, -2, s.W + 2.0, s.H + 2.0)) return;
        cairo_move_to(s.Cr, ca.X + kTieBias, ca.Y + kTieBias);
        cairo_line_to(s.Cr, cb.X + kTieBias, cb.Y + kTieBias);
        cairo_stroke(s.Cr);
    };
    if (s.Underline) {
        // Below the glyphs, but kept inside the descent.
        double offset = std::ceil(s.UnderlineOffset) + 0.5;
        if (s.UnderlineOffset <= s.DescentF) offset = std::min(offset, s.DescentF - 0.5);
        decoration(baseline + offset);
    }
    if (s.StrikeOut) decoration(baseline - s.AscentF / 3);
    s.Touch(double(X) - size, double(Y) - size, double(X) + width + size, double(Y) + height + size);
}

const TCairoCanvas::TWork& TCairoCanvas::Work() const { return *FState->Work; }

std::int32_t TCairoCanvas::TextWidth(const std::string& Text) { return FState->Advance(CairoText(Text)); }

std::int32_t TCairoCanvas::TextHeight(const std::string&) { return FState->Ascent + FState->Descent; }

void TCairoCanvas::StretchDraw(const TRect& Box, const TGraphic& Graphic) {
    TState& s = *FState;
    const TBitmap& pixels = Graphic.Pixels();
    if (pixels.Empty() || Box.IsEmpty()) return;
    const std::int32_t x0 = std::max(Box.Left, 0), x1 = std::min(Box.Right, s.W);
    const std::int32_t y0 = std::max(Box.Top, 0), y1 = std::min(Box.Bottom, s.H);
    if (x0 >= x1 || y0 >= y1) return;
    // QPainter scales without smoothing by stepping through the source in
    // 16.16 from a start rounded down at exact ties; cairo's nearest filter
    // breaks those ties the other way now and then. So the visible part of
    // the box is sampled here the way QPainter samples it, and cairo copies
    // the result, with the transparent colour keyed out to alpha 0.
    const double sx = double(pixels.Width()) / (double(Box.Right) - Box.Left);
    const double sy = double(pixels.Height()) / (double(Box.Bottom) - Box.Top);
    const auto ix = std::int64_t(65536 * sx), iy = std::int64_t(65536 * sy);
    const std::int64_t basex = std::int64_t(std::ceil((x0 + 0.5 - Box.Left) * sx * 65536)) - 1;
    std::int64_t srcy = std::int64_t(std::ceil((y0 + 0.5 - Box.Top) * sy * 65536)) - 1;
    const auto transparent = Graphic.TransparentPixel();
    const std::int32_t w = x1 - x0, h = y1 - y0;
    std::vector<std::uint32_t> scaled(std::size_t(w) * std::size_t(h));
    for (std::int32_t y = 0; y < h; ++y, srcy += iy) {
        const std::uint32_t* row = pixels.ScanLine(std::int32_t(std::clamp<std::int64_t>(srcy >> 16, 0, pixels.Height() - 1)));
        std::uint32_t* out = scaled.data() + std::size_t(y) * std::size_t(w);
        std::int64_t srcx = basex;
        for (std::int32_t x = 0; x < w; ++x, srcx += ix) {
            const std::uint32_t p = row[std::clamp<std::int64_t>(srcx >> 16, 0, pixels.Width() - 1)] | 0xFF000000u;
            out[x] = transparent && p == *transparent ? 0u : p;
        }
    }
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(scaled.data()), transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w,
        h, w * 4);
    cairo_set_source_surface(s.Cr, source, x0, y0);
    cairo_rectangle(s.Cr, x0, y0, w, h);
    cairo_fill(s.Cr);
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
    s.Touch(x0, y0, x1, y1);
}

void TCairoCanvas::Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    TState& s = *FState;
    if (Image.Empty()) return;
    const std::int64_t x1 = std::int64_t(X) + Image.Width(), y1 = std::int64_t(Y) + Image.Height();
    if (X >= s.W || Y >= s.H || x1 <= 0 || y1 <= 0) return;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(Image.Bits())), CAIRO_FORMAT_RGB24,
        Image.Width(), Image.Height(), Image.Stride());
    cairo_set_source_surface(s.Cr, source, X, Y);
    const std::int32_t l = std::max(X, 0), t = std::max(Y, 0);
    const std::int32_t r = std::int32_t(std::min<std::int64_t>(x1, s.W)), b = std::int32_t(std::min<std::int64_t>(y1, s.H));
    cairo_rectangle(s.Cr, l, t, r - l, b - t);
    cairo_fill(s.Cr);
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
    s.Touch(l, t, r, b);
}

std::optional<TPixelBuffer> TCairoCanvas::Pixels() {
    FState->CoveredBy.reset();
    FState->FixAlpha();
    if (FState->Target.Empty()) return std::nullopt;
    return FState->Target.PixelBuffer();
}

void TCairoCanvas::PixelsChanged() {
    FState->CoveredBy.reset();
    cairo_surface_mark_dirty(FState->Surface);
}

bool TCairoCanvas::CanDrawKeyed() const {
    return !FState->Target.Empty() && FState->Target.Scale().Unit() && raster::FastPathOn(raster::TFastPath::KeyedCopy);
}

void TCairoCanvas::DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    TState& s = *FState;
    if (Image.Empty() || s.Target.Empty()) return;
    const std::int64_t x0 = std::max<std::int64_t>(X, 0), y0 = std::max<std::int64_t>(Y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(X) + Image.Width(), s.W);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(Y) + Image.Height(), s.H);
    if (x0 >= x1 || y0 >= y1) return;
    // Keyed pixels are opaque or left out: copied or skipped, with no cairo
    // image to set up, and already as opaque as the alpha fix would make them.
    cairo_surface_flush(s.Surface);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint32_t* from = Image.ScanLine(std::int32_t(y - Y)) + (x0 - X);
        std::uint32_t* to = s.Target.ScanLine(std::int32_t(y)) + x0;
        for (std::int64_t i = 0; i < x1 - x0; ++i)
            if (from[i] >> 24) to[i] = from[i];
    }
    cairo_surface_mark_dirty_rectangle(s.Surface, int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    s.CoveredBy.reset();
}

std::unique_ptr<TCanvas> TCairoCanvas::CanvasAt(TBitmap& Target, std::int32_t X, std::int32_t Y) {
    // Drawn on a surface whose origin is this one's, a shape lands on the
    // pixels it would land on here; Target only takes its box of them.
    if (Target.Empty() || !Target.Scale().Unit() || X < 0 || Y < 0) return nullptr;
    const std::int64_t w = std::int64_t(X) + Target.Width(), h = std::int64_t(Y) + Target.Height();
    if (w > std::max(FState->W, 1) || h > std::max(FState->H, 1)) return nullptr;
    auto piece = std::make_unique<TPiece>();
    piece->Scratch.SetSize(std::int32_t(w), std::int32_t(h));
    for (std::int32_t y = 0; y < Target.Height(); ++y)
        std::copy_n(Target.ScanLine(y), Target.Width(), piece->Scratch.ScanLine(Y + y) + X);
    piece->Target = &Target, piece->X = X, piece->Y = Y;
    auto canvas = std::make_unique<TCairoCanvas>(piece->Scratch);
    canvas->FPiece = std::move(piece);
    canvas->FState->Work = FState->Work;
    return canvas;
}

std::unique_ptr<TCanvas> TCairoCanvas::CanvasFor(TBitmap& Target) {
    auto canvas = std::make_unique<TCairoCanvas>(Target);
    canvas->FState->Work = FState->Work;
    return canvas;
}

} // namespace rondex::light
