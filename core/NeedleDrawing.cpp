// SPDX-License-Identifier: MIT
// A needle and its knob, drawn over the cached scale on every paint.
#include "core/DrawingSupport.h"
#include "core/DrawingSurface.h"
#include "core/Needles.h"
#include "raster/CairoRaster.h"
#include "raster/FastPaths.h"
#include "raster/KnobMask.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace rondex {

namespace {

// The knob's own calls, on the needle's pen: the same on the control and in
// the knob's image.
void DrawKnob(TCanvas& c, std::int64_t X, std::int64_t Y, std::int64_t r, TColor Brush) {
    c.SetBrushColor(Brush);
    c.Ellipse(ClampToInt32(X - r), ClampToInt32(Y - r), ClampToInt32(X + r), ClampToInt32(Y + r));
}

} // namespace

void TPlainSurface::Needle(const TNeedle& n, const TNeedlePose& p, const TKnobCaches& Knobs) {
    const TRondexBase& g = G;
    TCanvas& c = C;
    TKnobImage& KnobImage = Knobs.Plain;
    const TColor color = g.ResolveColor(n.Color());
    c.SetPenColor(color);
    c.SetPenStyle(psSolid);
    c.SetBrushColor(color);
    c.SetBrushStyle(bsSolid);
    const std::int64_t w = n.Width();
    const std::int32_t x0 = ClampToInt32(p.X0), y0 = ClampToInt32(p.Y0);

    if (n.Shape() == nsStraight || w < 2) {
        // The pen's round end reaches half the width past the end point, so
        // the drawn tip ends at the needle's length.
        const std::int64_t L = p.L - w / 2;
        c.SetPenWidth(n.Width());
        c.MoveTo(x0, y0);
        c.LineTo(p.TipX(L), p.TipY(L));
    } else {
        // Shaft w wide from the pivot to L - 2w, head 2w wide and 2w long.
        c.SetPenWidth(1);
        const Extended hx = Extended(p.L - 2 * w) * p.C, hy = Extended(p.L - 2 * w) * p.S;
        const Extended px = Extended(w) * p.PC, py = Extended(w) * p.PS;
        const Extended X0 = Extended(p.X0), Y0 = Extended(p.Y0);
        const TPoint corners[7] = {
            {Round(X0 - 0.5L * px), Round(Y0 - 0.5L * py)},
            {Round(X0 - 0.5L * px - hx), Round(Y0 - 0.5L * py - hy)},
            {Round(X0 - px - hx), Round(Y0 - py - hy)},
            {p.TipX(p.L), p.TipY(p.L)},
            {Round(X0 + px - hx), Round(Y0 + py - hy)},
            {Round(X0 + 0.5L * px - hx), Round(Y0 + 0.5L * py - hy)},
            {Round(X0 + 0.5L * px), Round(Y0 + 0.5L * py)},
        };
        c.Polygon(corners, 7);
        c.SetPenWidth(n.Width());
    }

    const TNeedleCenter& knob = n.Center();
    if (!knob.Visible()) return;
    const TColor knobColor = g.ResolveColor(knob.Color());
    if (KnobImage.Draw(c, p.X0, p.Y0, knob.Radius(), color, n.Width(), knobColor)) return;
    DrawKnob(c, p.X0, p.Y0, knob.Radius(), knobColor);
}

void TAntiAliasedSurface::Needle(const TNeedle& n, const TNeedlePose& p, const TKnobCaches& Knobs) {
    const TRondexBase& g = G;
    const TPixelBuffer& pixels = FPixels;
    TAntiAliasedKnob& Knob = Knobs.AntiAliased;
    const auto& surface = P.Graphics;
    const auto& knobBrush = P.Brush;
    const auto& pen = P.Pen;
    if (n.Shape() == nsArrow) pen->SetEndCap(20);
    const TNeedleCenter& knob = n.Center();
    // A knob of the needle's own colour and width becomes a round start cap.
    const bool matching = knob.Visible() && knob.Color() == n.Color() && knob.Radius() == n.Width();
    if (matching) pen->SetStartCap(18);
    surface->DrawLine(*pen, float(p.X0), float(p.Y0), float(p.TipX(p.L)), float(p.TipY(p.L)));
    if (!knob.Visible() || matching) return;
    const std::int64_t r = knob.Radius();
    const std::int32_t x = ClampToInt32(p.X0 - r), y = ClampToInt32(p.Y0 - r);
    const std::int32_t d = ClampToInt32(2 * r);
    if (Knob.Draw(pixels, x, y, d, float(n.Width()), RendererColor(g, n.Color()),
                  RendererColor(g, knob.Color())))
        return;
    surface->FillEllipse(*knobBrush, x, y, d, d);
    surface->DrawEllipse(*pen, x, y, d, d);
}

namespace {

// Each draw makes its own graphics and gives it back: the renderer keeps none
// of its objects past a pass. Making and freeing the surface and context
// costs about 2k instructions a paint; cairo's scan conversion and span
// blending of the line and its cap cost some 100k, in proportion to the rows
// the needle crosses. A clip around the needle would not lessen that, as
// cairo already scans only the rows and columns of the stroke's own outline,
// and filling that outline ourselves would run the same scan converter.
void DrawAntiAliased(const TNeedle& n, const TRondexBase& g, TCanvas& Canvas,
                     const TPixelBuffer& pixels, const TNeedlePose& p, const TKnobCaches& Knobs) {
    TAntiAliasedPass pass;
    pass.Graphics = std::make_unique<TGPGraphics>(pixels);
    pass.Brush = std::make_unique<TGPSolidBrush>(RendererColor(g, n.Center().Color()));
    pass.Pen = std::make_unique<TGPPen>(RendererColor(g, n.Color()), float(n.Width()));
    pass.Graphics->SetSmoothingMode(4);
    TAntiAliasedSurface(Canvas, pixels, pass, g).Needle(n, p, Knobs);
}

// Where the needle points and how long it is, as both forms and the bounds
// work it out; empty when the needle draws nothing at all.
std::optional<TNeedlePose> PoseOf(const TNeedle& n, TNeedleAim& Aim, const TRect& Rect,
                                  Extended StartAngle, std::int32_t CenterX, std::int32_t CenterY,
                                  std::int32_t DialRadius) {
    const TRondexBase* gauge = n.Gauge();
    if (!n.Visible() || Rect.IsEmpty() || !gauge) return std::nullopt;
    const TScale& scale = gauge->Scale();
    const Extended range = scale.ScaleRange();
    const Extended base = StartAngle - scale.Angle() * scale.Min() / range;
    // The drawn position: on its way to Position while the needle moves.
    const Extended drawn = n.DrawnPosition();
    const Extended v = scale.Direction() == sdCW ? drawn : scale.Min() + scale.Max() - drawn;
    // Not clamped: a position outside the range points past the scale's ends.
    const Extended t = base + scale.Angle() * v / range;
    const TNeedleAim::TSines& sines = Aim.At(t);
    return TNeedlePose{std::int64_t(CenterX) + Rect.Left,
                       std::int64_t(CenterY) + Rect.Top,
                       std::int64_t(DialRadius) + n.AdjustLength(),
                       t,
                       sines.C,
                       sines.S,
                       sines.PC,
                       sines.PS};
}

// Equal and of the same sign, so that zeros of either sign, whose sines
// differ in sign, never stand in for each other.
bool SameValue(Extended A, Extended B) {
    return A == B && std::signbit(A) == std::signbit(B);
}

// The pixel box [Left, Right) x [Top, Bottom) around a set of points grown
// by Margin, in 64 bits so that no sum of far-off corners overflows.
struct TBox {
    std::int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    void Add(std::int64_t X, std::int64_t Y, std::int64_t Margin) {
        L = std::min(L, X - Margin), T = std::min(T, Y - Margin);
        R = std::max(R, X + Margin + 1), B = std::max(B, Y + Margin + 1);
    }
    TRect Rect() const {
        return {ClampToInt32(L), ClampToInt32(T), ClampToInt32(R), ClampToInt32(B)};
    }
};

// A band this long along the needle costs about as much to repaint through
// its margins as through its length; shorter ones would only add boxes.
constexpr std::int64_t ShortestBand = 24;

// Pivots farther off than this are clamped, or cut to the device by the
// canvases, which a knob kept as an image or as masks would not repeat.
constexpr std::int64_t NearPivot = std::int64_t(1) << 16;

} // namespace

const TNeedleAim::TSines& TNeedleAim::At(Extended Angle) {
    // An infinite position has no direction. Its NaN sines would round every
    // point to the control's corner, so the needle shrinks to a stub at the
    // pivot instead.
    static constexpr TSines Unaimed{0, 0, 0, 0};
    if (!std::isfinite(Angle)) return Unaimed;
    if (!FKnown || !SameValue(Angle, FAngle)) {
        FKnown = false;
        FSines = {CosDeg(Angle), SinDeg(Angle), CosDeg(Angle - 90), SinDeg(Angle - 90)};
        FAngle = Angle;
        FKnown = true;
    }
    return FSines;
}

TRect TNeedleFootprint::Box() const {
    if (Count == 0) return {};
    TRect box = Parts[0];
    for (const TRect& r : *this)
        box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
               std::max(box.Bottom, r.Bottom)};
    return box;
}

bool TNeedleFootprint::Meets(const TRect& Rect) const {
    return std::any_of(begin(), end(),
                       [&Rect](const TRect& r) { return !Intersect(r, Rect).IsEmpty(); });
}

TNeedleFootprint TNeedle::Footprint(const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                                    std::int32_t CenterY, std::int32_t DialRadius) const {
    const auto pose = PoseOf(*this, FAim, Rect, StartAngle, CenterX, CenterY, DialRadius);
    if (!pose) return {};
    const TNeedlePose& p = *pose;
    TFootprintMemo& memo = FFootprintMemo;
    if (memo.Known && SameValue(memo.Angle, p.Angle) && memo.X0 == p.X0 && memo.Y0 == p.Y0 &&
        memo.L == p.L && memo.Width == FWidth && memo.Shape == FShape &&
        memo.KnobVisible == FCenter->Visible() &&
        memo.KnobRadius == FCenter->Radius())
        return memo.Footprint;
    memo.Known = false;
    TNeedleFootprint& f = memo.Footprint;
    f.Count = 0;
    // The same margins serve both forms, so a renderer bound or lost between
    // two paints never leaves a needle outside what is repainted. Each takes
    // what a stroke reaches past the needle's line (half the pen width, the
    // round ends and joins of wide plain pens, the arrow-anchor head of 2w
    // beside the line's end, the round-anchor disc of radius w at the pivot,
    // the arrow polygon's corners, which lie within w of the head's base and
    // the shaft's), plus two pixels for rounding and the smoothed edges. So
    // every pixel drawn lies within the margin of some point of the line,
    // and the boxes of its stretches, grown by it, hold them all.
    const std::int64_t w = FWidth, margin = w + 2;
    // The line runs from the pivot to the tip, and back to the head's base
    // when the head is longer than the needle.
    const std::int64_t from = std::min<std::int64_t>(0, p.L - 2 * w),
                       to = std::max<std::int64_t>(0, p.L);
    const std::int64_t span = to - from;
    const std::int64_t bands = std::clamp<std::int64_t>(span / std::max(ShortestBand, 2 * margin),
                                                        1, TNeedleFootprint::MaxBands);
    // Each stretch ends where the next begins, at the same rounded point, so
    // together they leave no gap.
    const auto add = [&p, margin](TBox& Box, std::int64_t Length) {
        if (Length == 0)
            Box.Add(p.X0, p.Y0, margin);
        else
            Box.Add(p.TipX(Length), p.TipY(Length), margin);
    };
    // The smoothed arrowhead stands on the line from the pivot to the
    // rounded tip, 2w back from the tip: off the exact angle on a short
    // needle, and back over the pivot on one shorter than nothing. Its
    // corners go into the box of the stretch that holds the tip. A needle
    // twice as long as its head turns it by less than the margin leaves, so
    // a move of one of those pays nothing for it.
    TBox head;
    if (FShape == nsArrow && p.L < 4 * w + 8) {
        const std::int32_t tipX = p.TipX(p.L), tipY = p.TipY(p.L);
        const Extended dx = Extended(tipX) - Extended(p.X0), dy = Extended(tipY) - Extended(p.Y0);
        // A tip on the pivot draws no line, and so no head.
        if (const Extended reach = std::hypot(dx, dy); reach > 0) {
            const Extended ux = dx / reach * Extended(w), uy = dy / reach * Extended(w);
            const Extended bx = Extended(tipX) - 2 * ux, by = Extended(tipY) - 2 * uy;
            for (const auto& [x, y] : {std::pair{bx - uy, by + ux}, {bx + uy, by - ux}})
                head.Add(std::int64_t(std::floor(x)), std::int64_t(std::floor(y)), 2);
            head.Add(tipX, tipY, 2);
        }
    }
    std::int64_t at = from;
    for (std::int64_t k = 1; k <= bands; ++k) {
        const std::int64_t next = from + span * k / bands;
        TBox band;
        add(band, at);
        add(band, next);
        if (head.L <= head.R && at <= p.L && p.L <= next) {
            band.Add(head.L, head.T, 0);
            band.Add(head.R - 1, head.B - 1, 0);
            head = {};
        }
        f.Parts[f.Count++] = band.Rect();
        at = next;
    }
    if (FCenter->Visible()) {
        TBox knob;
        knob.Add(p.X0, p.Y0, std::int64_t(FCenter->Radius()) + margin);
        f.Parts[f.Count++] = knob.Rect();
    }
    // Boxes clamped to the int range may come out empty far away.
    f.Count =
        int(std::remove_if(f.Parts, f.Parts + f.Count, [](const TRect& r) { return r.IsEmpty(); }) -
            f.Parts);
    memo.Angle = p.Angle, memo.X0 = p.X0, memo.Y0 = p.Y0, memo.L = p.L;
    memo.Width = FWidth, memo.Shape = FShape, memo.KnobRadius = FCenter->Radius();
    memo.KnobVisible = FCenter->Visible();
    memo.Known = true;
    return f;
}

TRect TNeedle::Bounds(const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                      std::int32_t CenterY, std::int32_t DialRadius) const {
    return Footprint(Rect, StartAngle, CenterX, CenterY, DialRadius).Box();
}

void TNeedle::Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                   std::int32_t CenterY, std::int32_t DialRadius) {
    const auto pose = PoseOf(*this, FAim, Rect, StartAngle, CenterX, CenterY, DialRadius);
    if (!pose) return;
    const TRondexBase& gauge = *Gauge();
    const TKnobCaches knobs{FKnobImage, FAntiAliasedKnob};
    // The renderer draws on the canvas's pixels; a canvas without them gets
    // the plain needle.
    const auto pixels = gauge.AntiAliased() ? Canvas.Pixels() : std::nullopt;
    if (!pixels) return TPlainSurface(Canvas, gauge).Needle(*this, *pose, knobs);
    DrawAntiAliased(*this, gauge, Canvas, *pixels, *pose, knobs);
    Canvas.PixelsChanged();
}

bool TKnobImage::Draw(TCanvas& Canvas, std::int64_t X, std::int64_t Y, std::int64_t R,
                      TColor PenColor, std::int32_t Width, TColor BrushColor) {
    // Room for the pen's half width past the outline and a pixel of rounding
    // either way; a knob larger than this is rare enough to draw each time.
    const std::int64_t center = R + Width + 2;
    constexpr std::int64_t MaxSide = 512;
    if (!raster::FastPathOn(raster::TFastPath::KeyedCopy)) return false;
    if (2 * center + 1 > MaxSide || X < -NearPivot || X > NearPivot || Y < -NearPivot ||
        Y > NearPivot || !Canvas.Scale().Unit() || !Canvas.CanDrawKeyed())
        return false;
    if (R != FRadius || Width != FWidth || PenColor != FPenColor || BrushColor != FBrushColor ||
        X != FX || Y != FY) {
        // Marked stale first: a drawing step that throws leaves it so.
        FRadius = -1;
        const std::int32_t side = std::int32_t(2 * center + 1);
        FPixels.SetSize(side, side);
        // A background colour neither the pen nor the brush has, keyed out
        // after: aliased drawing leaves every pixel it does not cover alone.
        const std::uint32_t pen = ColorToPixel(PenColor), brush = ColorToPixel(BrushColor);
        std::uint32_t key = 0xFF000000u;
        while (key == pen || key == brush)
            ++key;
        FPixels.Fill(key);
        {
            const auto canvas =
                Canvas.CanvasAt(FPixels, std::int32_t(X - center), std::int32_t(Y - center));
            if (!canvas) return false;
            canvas->SetPenColor(PenColor);
            canvas->SetPenStyle(psSolid);
            canvas->SetPenWidth(Width);
            DrawKnob(*canvas, X, Y, R, BrushColor);
        }
        KeyOut(FPixels, key);
        FCenter = center, FX = X, FY = Y;
        FRadius = R, FWidth = Width, FPenColor = PenColor, FBrushColor = BrushColor;
    }
    Canvas.DrawKeyed(std::int32_t(X - FCenter), std::int32_t(Y - FCenter), FPixels);
    return true;
}

namespace {

using raster::NextPattern;

// Knobs past these are rare enough to draw each time: a surface this large
// costs its scratch copy's address space, a box this large its masks.
constexpr std::int64_t MaxSurfacePixels = std::int64_t(1) << 25;
constexpr std::int64_t MaxBoxPixels = std::int64_t(1) << 18;

} // namespace

bool TAntiAliasedKnob::Draw(const TPixelBuffer& Pixels, std::int32_t X, std::int32_t Y,
                            std::int32_t D, float PenWidth, std::uint32_t PenArgb,
                            std::uint32_t BrushArgb) {
    if (!raster::FastPathOn(raster::TFastPath::KnobMask)) return false;
    if (!GdiPlusLoaded() || !(GdiPlus() == CairoGdiPlusEntries())) return false;
    // cairo blends a translucent colour in by another formula.
    if (PenArgb >> 24 != 0xFF || BrushArgb >> 24 != 0xFF) return false;
    if (D <= 0 || !std::isfinite(PenWidth) || std::abs(std::int64_t(X)) > NearPivot ||
        std::abs(std::int64_t(Y)) > NearPivot || D > NearPivot || PenWidth > float(NearPivot))
        return false;
    if (!Pixels.Bits || Pixels.Width <= 0 || Pixels.Height <= 0 ||
        Pixels.Stride / 4 < Pixels.Width ||
        std::int64_t(Pixels.Width) * Pixels.Height > MaxSurfacePixels ||
        !(Pixels.ScaleX > 0 && Pixels.ScaleY > 0 && Pixels.ScaleX <= 64 && Pixels.ScaleY <= 64))
        return false;
    // Every pixel either shape may touch, with one to spare all round: the
    // square grown by half the pen, where the renderer's integer coordinates
    // name pixel centres, in the surface's pixels.
    const double half = (PenWidth > 0 ? double(PenWidth) : 1.0) / 2;
    const auto lo = [half](std::int32_t At, double Scale) {
        return std::int64_t(std::floor((At - half + 0.5) * Scale)) - 1;
    };
    const auto hi = [half, D](std::int32_t At, double Scale) {
        return std::int64_t(std::ceil((At + D + half + 0.5) * Scale)) + 1;
    };
    const std::int64_t left = lo(X, Pixels.ScaleX), top = lo(Y, Pixels.ScaleY);
    const std::int64_t right = hi(X, Pixels.ScaleX), bottom = hi(Y, Pixels.ScaleY);
    const auto within = [](std::int64_t At, std::int32_t Extent) {
        return std::int32_t(std::clamp<std::int64_t>(At, 0, Extent));
    };
    const TRect box{within(left, Pixels.Width), within(top, Pixels.Height),
                    within(right, Pixels.Width), within(bottom, Pixels.Height)};
    // A knob wholly off the surface costs the renderer nothing either.
    if (box.IsEmpty() || std::int64_t(box.Width()) * box.Height() > MaxBoxPixels) return false;
    const TKey key{X,
                   Y,
                   D,
                   PenWidth,
                   PenArgb,
                   BrushArgb,
                   Pixels.Width,
                   Pixels.Height,
                   Pixels.ScaleX,
                   Pixels.ScaleY,
                   GdiPlusGeneration()};
    if (!(key == FKey)) {
        // The box's own edges must come out bare where they lie inside the
        // surface, or the shapes reached past what was reckoned for them.
        const bool bare[4] = {left >= 0, top >= 0, right <= Pixels.Width, bottom <= Pixels.Height};
        if (!Build(key, box, bare)) return false;
    } else if (!FValid) {
        // Refused for this very knob already: trying again would only cost
        // the drawing on every paint.
        return false;
    }
    const std::int32_t stride = Pixels.Stride / 4;
    Composite(Pixels.Bits + std::size_t(box.Top) * std::size_t(stride) + std::size_t(box.Left),
              stride);
    return true;
}

bool TAntiAliasedKnob::Build(const TKey& Key, const TRect& Box, const bool (&Bare)[4]) {
    // Marked refused for Key first: a step that fails or throws leaves it so.
    FKey = Key;
    FBox = Box;
    FValid = false;
    const std::size_t w = std::size_t(Box.Width()), h = std::size_t(Box.Height());
    // Zeroed by calloc, so the pages cairo never reaches cost nothing.
    const std::size_t width = std::size_t(Key.Width);
    const std::unique_ptr<std::uint32_t, decltype(&std::free)> scratch(
        static_cast<std::uint32_t*>(std::calloc(width * std::size_t(Key.Height), 4)), &std::free);
    if (!scratch) return false;
    std::uint32_t* const corner =
        scratch.get() + std::size_t(Box.Top) * width + std::size_t(Box.Left);
    const auto at = [&](std::size_t x, std::size_t y) -> std::uint32_t& {
        return corner[y * width + x];
    };
    // Reads the coverage out of the box and clears it for the next shape.
    const auto take = [&](std::vector<std::uint8_t>& Mask) {
        Mask.resize(w * h);
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                Mask[y * w + x] = std::uint8_t(at(x, y) & 0xFF);
                at(x, y) = 0;
            }
    };
    const TPixelBuffer buffer{scratch.get(), Key.Width,  Key.Height,
                              Key.Width * 4, Key.ScaleX, Key.ScaleY};
    TGPGraphics surface(buffer);
    const TGPSolidBrush white(0xFFFFFFFFu);
    const TGPPen whitePen(0xFFFFFFFFu, Key.PenWidth);
    if (surface.SetSmoothingMode(4) != Ok ||
        surface.FillEllipse(white, Key.X, Key.Y, Key.D, Key.D) != Ok)
        return false;
    take(FFill);
    if (surface.DrawEllipse(whitePen, Key.X, Key.Y, Key.D, Key.D) != Ok) return false;
    take(FOutline);
    // Where the outline covers a pixel whole, or the disc does and the
    // outline not at all, the pixel comes out the same whatever lay under it.
    FSolid.resize(w * h);
    raster::SolidKnobPixels(FFill.data(), FOutline.data(), w * h, Key.PenArgb, Key.BrushArgb,
                            FSolid.data());
    for (const std::vector<std::uint8_t>* mask : {&FFill, &FOutline})
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                if ((*mask)[y * w + x] && ((Bare[0] && x == 0) || (Bare[1] && y == 0) ||
                                           (Bare[2] && x == w - 1) || (Bare[3] && y == h - 1)))
                    return false;
    // The proof: the real knob drawn over a background, and the masks
    // blended over the same, must agree to the last bit.
    std::vector<std::uint32_t> blended(w * h);
    std::uint32_t state = 0x9E3779B9u;
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            at(x, y) = blended[y * w + x] = NextPattern(state);
    const TGPSolidBrush brush(Key.BrushArgb);
    const TGPPen pen(Key.PenArgb, Key.PenWidth);
    if (surface.FillEllipse(brush, Key.X, Key.Y, Key.D, Key.D) != Ok ||
        surface.DrawEllipse(pen, Key.X, Key.Y, Key.D, Key.D) != Ok)
        return false;
    Composite(blended.data(), std::int32_t(w));
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            if (at(x, y) != blended[y * w + x]) return false;
    FValid = true;
    return true;
}

void TAntiAliasedKnob::Composite(std::uint32_t* Corner, std::int32_t Stride) const {
    raster::CompositeKnob(Corner, Stride, std::size_t(FBox.Width()), std::size_t(FBox.Height()),
                          FFill.data(), FOutline.data(), FSolid.data(), FKey.PenArgb,
                          FKey.BrushArgb);
}

} // namespace rondex
