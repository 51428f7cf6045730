// A needle and its knob, drawn over the cached scale on every paint.
#include "core/DrawingSupport.h"
#include "core/Needles.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <cmath>
#include <memory>

namespace rondex {

namespace {

struct TNeedlePose {
    std::int64_t X0, Y0; // pivot in control coordinates
    std::int64_t L;      // length to the tip
    Extended C, S;       // cos and sin of the needle's direction
    Extended PC, PS;     // cos and sin of the direction a quarter turn back
    std::int32_t TipX(std::int64_t length) const { return Round(Extended(X0) - Extended(length) * C); }
    std::int32_t TipY(std::int64_t length) const { return Round(Extended(Y0) - Extended(length) * S); }
};

void DrawPlain(const TNeedle& n, const TRondexBase& g, TCanvas& c, const TNeedlePose& p) {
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
    const std::int64_t r = knob.Radius();
    c.SetBrushColor(g.ResolveColor(knob.Color()));
    c.Ellipse(ClampToInt32(p.X0 - r), ClampToInt32(p.Y0 - r), ClampToInt32(p.X0 + r),
              ClampToInt32(p.Y0 + r));
}

void DrawAntiAliased(const TNeedle& n, const TRondexBase& g, const TPixelBuffer& pixels,
                     const TNeedlePose& p) {
    // Created in this order and destroyed in the reverse one, also on error.
    auto surface = std::make_unique<TGPGraphics>(pixels);
    auto knobBrush = std::make_unique<TGPSolidBrush>(RendererColor(g, n.Center().Color()));
    auto pen = std::make_unique<TGPPen>(RendererColor(g, n.Color()), float(n.Width()));

    surface->SetSmoothingMode(4);
    if (n.Shape() == nsArrow) pen->SetEndCap(20);
    const TNeedleCenter& knob = n.Center();
    // A knob of the needle's own colour and width becomes a round start cap.
    const bool matching =
        knob.Visible() && knob.Color() == n.Color() && knob.Radius() == n.Width();
    if (matching) pen->SetStartCap(18);
    surface->DrawLine(*pen, float(p.X0), float(p.Y0), float(p.TipX(p.L)), float(p.TipY(p.L)));
    if (!knob.Visible() || matching) return;
    const std::int64_t r = knob.Radius();
    const std::int32_t x = ClampToInt32(p.X0 - r), y = ClampToInt32(p.Y0 - r);
    const std::int32_t d = ClampToInt32(2 * r);
    surface->FillEllipse(*knobBrush, x, y, d, d);
    surface->DrawEllipse(*pen, x, y, d, d);
}

} // namespace

void TNeedle::Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                   std::int32_t CenterY, std::int32_t DialRadius) {
    const TRondexBase* gauge = Gauge();
    if (!FVisible || Rect.IsEmpty() || !gauge) return;
    const TScale& scale = gauge->Scale();
    const Extended range = scale.ScaleRange();
    const Extended base = StartAngle - scale.Angle() * scale.Min() / range;
    const Extended v =
        scale.Direction() == sdCW ? FPosition : scale.Min() + scale.Max() - FPosition;
    // Not clamped: a position outside the range points past the scale's ends.
    const Extended t = base + scale.Angle() * v / range;
    // An infinite position has no direction. Its NaN sines would round every
    // point to the control's corner, so the needle shrinks to a stub at the
    // pivot instead.
    const bool aimed = std::isfinite(t);
    const auto dir = [aimed](Extended value) { return aimed ? value : Extended(0); };

    TNeedlePose pose{std::int64_t(CenterX) + Rect.Left, std::int64_t(CenterY) + Rect.Top,
                     std::int64_t(DialRadius) + FAdjustLength,
                     dir(CosDeg(t)), dir(SinDeg(t)), dir(CosDeg(t - 90)), dir(SinDeg(t - 90))};
    if (gauge->AntiAliased()) {
        if (auto pixels = Canvas.Pixels()) {
            DrawAntiAliased(*this, *gauge, *pixels, pose);
            Canvas.PixelsChanged();
            return;
        }
    }
    DrawPlain(*this, *gauge, Canvas, pose);
}

} // namespace rondex
