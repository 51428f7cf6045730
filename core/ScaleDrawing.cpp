// SPDX-License-Identifier: MIT
// The cached scale image: background, picture, caption, zones, ticks and
// values, drawn plainly on a canvas or anti-aliased through the renderer.
#include "core/DrawingSupport.h"
#include "core/DrawingSurface.h"
#include "core/Interaction.h"
#include "core/Needles.h"
#include "core/Scale.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rondex {

namespace {

// Where the marks of one tick loop can reach: the radii their anchors lie on
// and how far a mark spreads around its anchor (half a pen, a disc's radius,
// a text's extent), in pixels.
struct TTickReach {
    Extended RMin, RMax, Spread;
    // Positions per pixel of arc drawn in full, below.
    Extended Density;
    // What the marks are, for marks larger than the image: line ticks are
    // straight bands, Spread being half a pen; disc ticks, of radius Radius.
    enum TKind { Texts, Bands, Discs } Kind = Texts;
    Extended Radius = 0;
    // The most marks the loop draws, whatever the arc.
    Extended Limit = Extended(1 << 15);
    // The ticks' own spread, when the loop draws values beside them and
    // Spread is the larger of the two: what the ticks cost goes by it.
    Extended TickSpread = -1;
    Extended MarkSpread() const { return TickSpread >= 0 ? TickSpread : Spread; }
};

// Positions per pixel of arc drawn in full. A gauge of a few hundred pixels
// with a thousand ticks stays well inside. Past it neighbouring ticks lie a
// 32nd of a pixel apart where the arc is longest, so dense that every pixel
// a skipped tick would cover is covered by the drawn ones around it. Texts
// cost a hundred times a line and blur into one another far sooner.
constexpr Extended TickDensity = 32;
constexpr Extended ValueDensity = 8;
// However large the radius, no loop draws more marks than this: each is a
// call to the canvas or the renderer, tens of microseconds anti-aliased,
// and 2^15 of them are still a dozen to the pixel of arc on a dial 2000
// pixels wide.
constexpr Extended TickDrawLimit = TTickReach{}.Limit;
// Nor more characters of value text: formatting, measuring and drawing a
// text cost by the character, and a range near the limits of a double with
// many decimals makes texts of hundreds of digits. A dial a few hundred
// pixels wide holds a few thousand characters at most, so no gauge that can
// be read loses a label to this; past it the texts overlap hundreds deep.
constexpr Extended ValueCharLimit = Extended(1 << 18);
// However large the marks, a loop of up to this many draws every one.
constexpr Extended WideDrawFloor = 64;
// Nor more pixels of value text, each label counted as a square of the font's
// size per character, at most the whole image: a font as tall as the dial
// makes every label cost a millisecond, and tens of thousands of them half a
// minute. Labels of any readable size come nowhere near it.
constexpr Extended TextPixelLimit = Extended(1 << 26);
// Nor more pixels of line ticks, counted as each tick's stretch inside the
// image times its pen.
constexpr Extended LinePixelLimit = Extended(1 << 24);
// And of disc ticks, each counted as the pixels its disc can cover.
constexpr Extended DiscPixelLimit = Extended(1 << 25);

// Calls Draw(k) for the tick positions k = 0..N, in order, of a loop whose
// marks reach as Reach says, around (CX, CY) in a W x H image. Every position
// is drawn while they are less dense than Reach.Density at the largest radius
// a mark reaches and can still be seen at; past that bound they are sampled
// at that density. Positions whose marks cannot reach the image are left out
// at any count, which draws nothing that could be seen.
template <class Fn>
void ForEachTickPosition(std::int64_t N, Extended StartAngle, Extended Angle, Extended CX,
                         Extended CY, std::int32_t W, std::int32_t H, const TTickReach& Reach,
                         Fn&& Draw) {
    // The image grown by the spread: a mark whose anchor is outside it
    // cannot touch the image.
    const Extended m = Reach.Spread + 1;
    const Extended x0 = -m, y0 = -m, x1 = W + m, y1 = H + m;
    const Extended dx = std::max({x0 - CX, CX - x1, Extended(0)});
    const Extended dy = std::max({y0 - CY, CY - y1, Extended(0)});
    const Extended nearest = std::hypot(dx, dy);
    const Extended farthest = std::hypot(std::max(CX - x0, x1 - CX), std::max(CY - y0, y1 - CY));
    const Extended rmin = Reach.RMin, rmax = Reach.RMax;
    // Anchors on both sides of the centre sweep the whole turn; on one side
    // only their distances matter.
    const bool oneSide = rmin >= 0;
    const Extended lo = oneSide ? rmin : (rmax >= 0 ? 0 : -rmax);
    const Extended hi = std::max(std::fabs(rmin), std::fabs(rmax));
    if (!std::isfinite(nearest) || lo > farthest || hi < nearest) return;

    const Extended seen = std::min(hi, farthest);
    const Extended arc = std::fabs(Angle) * Pi / 180 * std::max<Extended>(seen, 1);
    Extended drawn = std::min(Reach.Density * arc, Reach.Limit);
    // Marks larger than the image whichever way they turn would cost the
    // whole image each, for pixels only the outline of their union decides.
    // A band's sides never show, only its ends: straight edges whose envelope
    // is the arc of the end's radius, which a tangent every sqrt(2 / r)
    // radians follows within a quarter of a pixel. Discs of radius L whose
    // centres lie s apart leave scallops s^2 / 8L deep between them, a
    // quarter of a pixel at s = sqrt(2 L). A loop of a few dozen marks is
    // drawn in full whatever their size.
    const Extended inner = std::hypot(std::max(CX, W - CX), std::max(CY, H - CY));
    if (Reach.Kind != TTickReach::Texts && Reach.MarkSpread() > inner + 2) {
        const Extended turn = std::fabs(Angle) * Pi / 180;
        const Extended step =
            Reach.Kind == TTickReach::Bands
                ? std::sqrt(2 / std::clamp<Extended>(std::min(hi, inner), 1, farthest))
                : std::sqrt(2 * std::max<Extended>(Reach.Radius, 1)) / std::max<Extended>(hi, 1);
        drawn = std::min(drawn, std::max(turn / step + 1, WideDrawFloor));
    }
    // Line ticks cost by the pixel they cross, and a hundred thousand of them
    // reaching across a large image from far outside it cost seconds: the
    // loop touches at most LinePixelLimit pixels. Ticks of a gauge anyone
    // reads are a few pixels wide and long and never come near it.
    if (Reach.Kind == TTickReach::Bands) {
        const Extended length = std::max<Extended>(1, std::min(hi, farthest) - std::max(lo, nearest));
        const Extended across = std::min(length, std::hypot(x1 - x0, y1 - y0));
        const Extended pixels = across * std::max<Extended>(1, 2 * Reach.MarkSpread());
        drawn = std::min(drawn, std::max(LinePixelLimit / pixels, WideDrawFloor));
    }
    // Discs the same way, each counted as the pixels of the image it can hold.
    if (Reach.Kind == TTickReach::Discs) {
        const Extended r = Reach.Radius + Reach.MarkSpread();
        const Extended pixels = std::max<Extended>(1, std::min(Pi * r * r, (x1 - x0) * (y1 - y0)));
        drawn = std::min(drawn, std::max(DiscPixelLimit / pixels, WideDrawFloor));
    }
    const Extended stride = Extended(N) > drawn ? Extended(N) / drawn : 1;

    const auto span = [&](std::int64_t ka, std::int64_t kb) {
        if (ka > kb) return;
        if (stride == 1) {
            for (std::int64_t k = ka; k <= kb; ++k) Draw(k);
            return;
        }
        std::int64_t last = -1;
        for (Extended j = 0;; ++j) {
            const auto k = std::min(kb, ka + static_cast<std::int64_t>(j * stride));
            if (k != last) Draw(k);
            last = k;
            if (k == kb) break;
        }
    };

    // With the centre outside the grown image, the image lies within the
    // sector its corners span, which is less than half a turn.
    if (!oneSide || (CX >= x0 && CX <= x1 && CY >= y0 && CY <= y1)) return span(0, N);
    Extended ta = 0, tb = 0;
    bool first = true;
    for (const Extended x : {x0, x1})
        for (const Extended y : {y0, y1}) {
            Extended t = std::atan2(CY - y, CX - x) * 180 / Pi;
            if (first) {
                ta = tb = t;
                first = false;
                continue;
            }
            t += 360 * std::nearbyint((ta - t) / 360);
            ta = std::min(ta, t);
            tb = std::max(tb, t);
        }
    // The sector's turns that meet the arc, in the order of k; a position
    // either side is drawn too, as the angles carry rounding.
    const Extended a0 = std::min(StartAngle, StartAngle + Angle);
    const Extended a1 = std::max(StartAngle, StartAngle + Angle);
    const Extended turn = std::floor((a0 - tb) / 360);
    std::int64_t next = 0;
    for (Extended shift = turn * 360; ta + shift <= a1; shift += 360) {
        const Extended u0 = std::max(ta + shift, a0), u1 = std::min(tb + shift, a1);
        if (u0 > u1) continue;
        // Positions k lie at StartAngle + Angle * k / N.
        Extended k0 = (u0 - StartAngle) * Extended(N) / Angle;
        Extended k1 = (u1 - StartAngle) * Extended(N) / Angle;
        if (k0 > k1) std::swap(k0, k1);
        const auto ka = std::max<std::int64_t>(next, Round64(std::floor(k0)) - 1);
        const auto kb = std::min<std::int64_t>(N, Round64(std::ceil(k1)) + 1);
        span(std::max<std::int64_t>(ka, 0), kb);
        next = std::max(next, kb + 1);
    }
}

// --- Labels and caption kept readable (soAutoLabels) -----------------------

// However many values the scale has, the thinning never weighs more labels
// than this at once: far more than an arc can show apart.
constexpr std::int64_t LabelLimit = 1024;
// Pixels kept between two labels, so that the digits of neighbours never read
// as one number.
constexpr Extended LabelGap = 2;
// Pixels kept between the caption and a needle or its knob.
constexpr Extended CaptionClearance = 2;
// However large the image, the caption tries no more shifts than this along
// one direction.
constexpr std::int64_t CaptionSteps = 4096;

// Every second label, then every fifth, tenth, twentieth, ...
std::int64_t NextLabelStride(std::int64_t Stride) {
    std::int64_t lead = Stride;
    while (lead >= 10) lead /= 10;
    return lead == 2 ? Stride / 2 * 5 : Stride * 2;
}

// A stroke from A to B with a round reach around it: a needle, or a knob
// when both ends are its centre.
struct TObstacle {
    Extended AX, AY, BX, BY, Reach;
};

Extended PointToSegment(Extended X, Extended Y, const TObstacle& o) {
    const Extended dx = o.BX - o.AX, dy = o.BY - o.AY;
    const Extended len = dx * dx + dy * dy;
    const Extended u = len > 0 ? std::clamp(((X - o.AX) * dx + (Y - o.AY) * dy) / len, Extended(0),
                                            Extended(1))
                               : Extended(0);
    return std::hypot(X - (o.AX + u * dx), Y - (o.AY + u * dy));
}

// Whether the box [L, R) x [T, B) comes within the obstacle's reach.
bool BoxMeets(Extended L, Extended T, Extended R, Extended B, const TObstacle& o) {
    // The segment crossing the box: clip it to the box's edges.
    Extended u0 = 0, u1 = 1;
    const Extended dx = o.BX - o.AX, dy = o.BY - o.AY;
    bool crosses = true;
    for (const auto& [pd, q] : {std::pair{-dx, o.AX - L}, std::pair{dx, R - o.AX},
                                std::pair{-dy, o.AY - T}, std::pair{dy, B - o.AY}}) {
        if (pd == 0) {
            if (q < 0) crosses = false;
            continue;
        }
        const Extended u = q / pd;
        if (pd < 0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
    }
    if (crosses && u0 <= u1) return true;
    const auto toBox = [&](Extended X, Extended Y) {
        return std::hypot(std::max({L - X, X - R, Extended(0)}), std::max({T - Y, Y - B, Extended(0)}));
    };
    Extended d = std::min(toBox(o.AX, o.AY), toBox(o.BX, o.BY));
    for (const Extended x : {L, R})
        for (const Extended y : {T, B}) d = std::min(d, PointToSegment(x, y, o));
    return d <= o.Reach;
}

// How far the caption's Box must move so that no needle rests on it: nothing
// while none does; else the smallest shift, in whole heights of it, across the first
// needle towards the larger stretch of arc it leaves free, the opposite way
// when that side has no room in the W x H image, and at a right angle to
// those as a last resort; nothing when no way is clear.
TPoint CaptionShift(const TScale& Scale, Extended StartAngle, std::int32_t CX, std::int32_t CY,
                    std::int32_t R, std::int32_t W, std::int32_t H, const TRect& Box,
                    const TNeedles& Needles) {
    std::vector<TObstacle> obstacles;
    bool aimed = false;
    Extended first = 0;
    for (std::int32_t i = 0; i < Needles.Count(); ++i) {
        const TNeedle& n = Needles.Items(i);
        if (!n.Visible()) continue;
        const Extended t = AngleOfValue(Scale, StartAngle, n.Position());
        if (std::isfinite(t)) {
            if (!aimed) first = t;
            aimed = true;
            // The arrow's head is twice the width across, so the reach is
            // a whole width.
            const Extended L = Extended(R) + n.AdjustLength();
            obstacles.push_back({Extended(CX), Extended(CY), CX - L * CosDeg(t), CY - L * SinDeg(t),
                                 Extended(n.Width()) + CaptionClearance});
        }
        if (n.Center().Visible())
            obstacles.push_back({Extended(CX), Extended(CY), Extended(CX), Extended(CY),
                                 Extended(n.Center().Radius()) + CaptionClearance});
    }
    const auto hit = [&](std::int64_t dx, std::int64_t dy) {
        for (const TObstacle& o : obstacles)
            if (BoxMeets(Extended(Box.Left + dx), Extended(Box.Top + dy), Extended(Box.Right + dx),
                         Extended(Box.Bottom + dy), o))
                return true;
        return false;
    };
    if (!hit(0, 0)) return {};

    // The middle of the larger stretch of arc beside the first needle is the
    // free side; across a mostly upright needle is sideways, across a lying
    // one up or down.
    Extended free = StartAngle + Scale.Angle() * 0.5L;
    bool across = true;
    if (aimed) {
        const Extended f = std::clamp((first - StartAngle) / Scale.Angle(), Extended(0), Extended(1));
        const Extended at = StartAngle + Scale.Angle() * f;
        free = f >= 0.5L ? (StartAngle + at) / 2 : (at + StartAngle + Scale.Angle()) / 2;
        across = std::fabs(SinDeg(first)) >= std::fabs(CosDeg(first));
    }
    const Extended fx = -CosDeg(free), fy = -SinDeg(free);
    const int sx = fx < 0 ? -1 : 1, sy = fy < 0 ? -1 : 1;
    struct TWay {
        int DX, DY;
    };
    const TWay order[4] = {across ? TWay{sx, 0} : TWay{0, sy}, across ? TWay{-sx, 0} : TWay{0, -sy},
                           across ? TWay{0, sy} : TWay{sx, 0}, across ? TWay{0, -sy} : TWay{-sx, 0}};
    const Extended mx = (Extended(Box.Left) + Box.Right) / 2, my = (Extended(Box.Top) + Box.Bottom) / 2;
    // In steps of the caption's height: a needle sweeping across it then moves
    // it a few times, not at every pixel, each time a rebuild of the image.
    const std::int64_t quantum = std::max<std::int64_t>(std::int64_t(Box.Bottom) - Box.Top, 1);
    for (const TWay& way : order) {
        const std::int64_t room = way.DX ? W : H;
        const std::int64_t step = std::max(quantum, (room + CaptionSteps - 1) / CaptionSteps);
        for (std::int64_t d = step; d <= room; d += step) {
            const std::int64_t dx = way.DX * d, dy = way.DY * d;
            // The caption's middle stays on the image.
            if (mx + dx < 0 || mx + dx > W || my + dy < 0 || my + dy > H) break;
            if (!hit(dx, dy)) return {ClampToInt32(dx), ClampToInt32(dy)};
        }
    }
    return {};
}

} // namespace

// --- The scale's marks on each surface -------------------------------------

void TPlainSurface::SetMarks(TColor Color, std::int32_t Width) {
    FMarkColor = Color;
    C.SetPenColor(Color);
    C.SetPenWidth(Width);
}

void TPlainSurface::FillMarks() {
    C.SetBrushColor(FMarkColor);
    C.SetBrushStyle(bsSolid);
}

void TPlainSurface::SetValueFont(const TFont& Font) { C.SetFont(ResolvedFont(G, Font)); }

void TPlainSurface::FillImage() {
    C.SetBrushColor(FMarkColor);
    C.SetBrushStyle(bsSolid);
    C.FillRect({0, 0, W, H});
}

void TPlainSurface::MarkLine(Extended X1, Extended Y1, Extended X2, Extended Y2) {
    C.MoveTo(Round(X1), Round(Y1));
    C.LineTo(Round(X2), Round(Y2));
}

void TPlainSurface::MarkDisc(std::int64_t X, std::int64_t Y, std::int64_t R) {
    C.Ellipse(ClampToInt32(X - R), ClampToInt32(Y - R), ClampToInt32(X + R), ClampToInt32(Y + R));
}

void TPlainSurface::ZoneArc(const TZoneArc& a) {
    const Extended base = a.StartAngle - a.Angle * a.Min / a.Range;
    const auto x = [&](Extended t) { return Round(PointX(a.CX, a.R, t)); };
    const auto y = [&](Extended t) { return Round(PointY(a.CY, a.R, t)); };
    if (!C.SetFlatPen(a.Width, a.Color)) {
        C.SetPenWidth(a.Width);
        C.SetPenColor(a.Color);
    }
    const Extended thi = base + a.Angle * a.Hi / a.Range;
    const Extended tlo = base + a.Angle * a.Lo / a.Range;
    C.Arc(ClampToInt32(std::int64_t(a.CX) - a.R), ClampToInt32(std::int64_t(a.CY) - a.R),
          ClampToInt32(std::int64_t(a.CX) + a.R), ClampToInt32(std::int64_t(a.CY) + a.R), x(thi),
          y(thi), x(tlo), y(tlo));
}

TTextExtent TPlainSurface::MeasureValue(const std::string& Text) {
    const std::int32_t w = C.TextWidth(Text), h = C.TextHeight(Text);
    return {w, h};
}

void TPlainSurface::DrawValue(const std::string& Text, Extended X, Extended Y) {
    C.SetBrushColor(G.ResolveColor(G.Color()));
    C.SetBrushStyle(bsClear);
    C.TextOut(ClampToInt32(Round64(X)), ClampToInt32(Round64(Y)), Text);
}

TTextExtent TPlainSurface::MeasureCaption(const std::string& Text) {
    // A caption of the scale's own keeps the font and the solid brush the
    // pass has set.
    if (!G.Policy().CaptionOnScale) {
        C.SetFont(ResolvedFont(G, G.Font()));
        C.SetBrushStyle(bsClear);
    }
    const std::int32_t h = C.TextHeight(Text), w = C.TextWidth(Text);
    return {w, h};
}

void TPlainSurface::DrawCaption(const std::string& Text, Extended X, Extended Y) {
    C.TextOut(ClampToInt32(Round64(X)), ClampToInt32(Round64(Y)), Text);
}

void TAntiAliasedSurface::SetMarks(TColor Color, std::int32_t Width) {
    P.Brush->SetColor(ToRendererColor(Color));
    P.Pen->SetColor(ToRendererColor(Color));
    P.Pen->SetWidth(float(Width));
}

void TAntiAliasedSurface::FillImage() {
    P.Graphics->FillRectangle(*P.Brush, -1, -1, W + 2, H + 2);
}

void TAntiAliasedSurface::MarkLine(Extended X1, Extended Y1, Extended X2, Extended Y2) {
    P.Graphics->DrawLine(*P.Pen, float(X1), float(Y1), float(X2), float(Y2));
}

void TAntiAliasedSurface::MarkDisc(std::int64_t X, std::int64_t Y, std::int64_t R) {
    P.Graphics->FillEllipse(*P.Brush, ClampToInt32(X - R), ClampToInt32(Y - R), ClampToInt32(2 * R),
                            ClampToInt32(2 * R));
}

void TAntiAliasedSurface::ZoneArc(const TZoneArc& a) {
    // The renderer measures angles from the positive x axis.
    const Extended base = a.StartAngle + 180;
    const std::int32_t d = ClampToInt32(2 * std::int64_t(a.R));
    P.Pen->SetColor(ToRendererColor(a.Color));
    P.Graphics->DrawArc(*P.Pen, ClampToInt32(std::int64_t(a.CX) - a.R),
                        ClampToInt32(std::int64_t(a.CY) - a.R), d, d,
                        float(base + a.Angle * (a.Hi - a.Min) / a.Range),
                        float(-a.Angle * (a.Hi - a.Lo) / a.Range));
}

TTextExtent TAntiAliasedSurface::MeasureValue(const std::string& Text) {
    const std::u16string u = Utf8ToUtf16(Text);
    TGPRectF box{0, 0, 0, 0};
    P.Graphics->MeasureString(u.c_str(), -1, *P.Font, TGPPointF{0, 0}, box);
    return {Round64(box.Width), Round64(box.Height)};
}

void TAntiAliasedSurface::DrawValue(const std::string& Text, Extended X, Extended Y) {
    DrawCaption(Text, X, Y);
}

TTextExtent TAntiAliasedSurface::MeasureCaption(const std::string& Text) {
    C.SetFont(ResolvedFont(G, G.CaptionMeasureFont()));
    const std::int32_t h = C.TextHeight(Text), w = C.TextWidth(Text);
    return {w, h};
}

void TAntiAliasedSurface::DrawCaption(const std::string& Text, Extended X, Extended Y) {
    const std::u16string u = Utf8ToUtf16(Text);
    P.Graphics->DrawString(u.c_str(), -1, *P.Font, TGPPointF{float(X), float(Y)}, *P.TextBrush);
}

// Draws one rebuild of a scale's image. Holds only references for the call.
class TScalePainter {
public:
    TScalePainter(TScale& Scale, TCanvas& Canvas, const TRect& Rect, Extended StartAngle,
                  std::int32_t CenterX, std::int32_t CenterY, std::int32_t DialRadius)
        : S(Scale), G(*Scale.FGauge), Canvas(Canvas), Rect(Rect), StartAngle(StartAngle),
          CX(CenterX), CY(CenterY), R(DialRadius), W(Rect.Width()), H(Rect.Height()),
          Rt(std::int64_t(DialRadius) - Scale.TicksOffset()) {}

    void Rebuild() {
        const bool aa = G.AntiAliased();
        // In the canvas's pixels, so that the image meets the frames around
        // it without a seam.
        const TRect pixels = Canvas.Scale().Map(Rect);
        S.FBuffer.SetScaledSize(W, H, pixels.Width(), pixels.Height());
        S.FCaptionBox = {};
        S.FCaptionShift = {};
        auto image = Canvas.CanvasFor(S.FBuffer);
        // The parent has already painted its background under the gauge.
        if (G.HasParentBackground()) CopyBlock(Canvas, pixels.Left, pixels.Top, S.FBuffer);
        if (aa)
            AntiAliasedPass(*image);
        else
            PlainPass(*image);
    }

private:
    // --- The two passes ---------------------------------------------------

    void PlainPass(TCanvas& c) {
        TPlainSurface surface(c, G, W, H);
        c.SetBrushColor(G.ResolveColor(G.Color()));
        c.SetFont(ResolvedFont(G, S.FFont));
        if (!G.HasParentBackground()) c.FillRect({0, 0, W, H});
        DrawPicture(c);
        DrawCaption(surface);
        if (!S.FVisible) return;
        DrawMarks(surface);
    }

    void AntiAliasedPass(TCanvas& c) {
        const TPixelBuffer pixels = S.FBuffer.PixelBuffer();
        TAntiAliasedPass p;
        p.Graphics = std::make_unique<TGPGraphics>(pixels);
        p.Brush = std::make_unique<TGPSolidBrush>(RendererColor(G, G.AntiAliasedBackground()));
        p.Pen = std::make_unique<TGPPen>(RendererColor(G, S.FColor), float(S.FWidth));
        p.TextBrush = std::make_unique<TGPSolidBrush>(RendererColor(G, S.FFont.Color()));
        p.Family = MakeFontFamily(S.FFont.Name());
        p.Font = std::make_unique<TGPFont>(p.Family.get(), -float(S.FFont.Height()),
                                           std::int32_t(S.FFont.Style()), 2);
        TAntiAliasedSurface surface(c, pixels, p, G, W, H);

        p.Graphics->SetSmoothingMode(4);
        p.Graphics->SetTextRenderingHint(4);
        if (!G.HasParentBackground()) {
            // The renderer puts pixel centres on integers, so this fill only
            // half covers the first row and column; the image starts in the
            // same colour, so that edge shows nothing of what it held before.
            S.FBuffer.Fill(ColorToPixel(G.ResolveColor(G.AntiAliasedBackground())));
            p.Graphics->FillRectangle(*p.Brush, 0, 0, W, H);
        }
        // The picture, and a caption of the control's, go through the plain
        // canvas on this path too.
        c.PixelsChanged();
        DrawPicture(c);
        if (!G.Policy().CaptionOnScale) {
            TPlainSurface plain(c, G, W, H);
            DrawCaption(plain);
        }
        c.Pixels();
        if (G.Policy().CaptionOnScale) DrawCaption(surface);
        if (!S.FVisible) return;
        DrawMarks(surface);
    }

    // What both passes draw of the scale itself, over the picture and the
    // caption.
    void DrawMarks(TDrawingSurface& s) {
        if (S.FOptions.Contains(soShowZones)) DrawZones(s);
        MinorTicks(s);
        MajorTicksAndValues(s);
    }

    // --- Picture and caption ----------------------------------------------

    void DrawPicture(TCanvas& c) {
        // Changes the picture reports while it is drawn must not mark the
        // image stale again.
        struct TRestore {
            bool& Flag;
            bool Saved;
            ~TRestore() { Flag = Saved; }
        } restore{S.FDrawingPicture, S.FDrawingPicture};
        S.FDrawingPicture = true;

        const TGraphic* graphic = S.FPicture.Graphic();
        if (!graphic) return;
        TRect box{0, 0, W, H};
        if (!S.FOptions.Contains(soPictureStretch)) {
            const std::int32_t pw = graphic->Width(), ph = graphic->Height();
            box = {0, 0, pw, ph};
            if (S.FOptions.Contains(soPictureCenter)) {
                const std::int32_t dx = (W - pw) / 2, dy = (H - ph) / 2;
                box = {dx, dy, dx + pw, dy + ph};
            }
        }
        c.StretchDraw(box, *graphic);
    }

    void DrawCaption(TDrawingSurface& s) {
        const std::string text = G.CaptionText();
        if (text.empty()) return;
        const TTextExtent size = s.MeasureCaption(text);
        const std::int32_t w = std::int32_t(size.W), h = std::int32_t(size.H);
        const TCaptionOrigin at = ClearOfNeedles(CaptionOrigin(w, h, !s.WholePixels()), w, h);
        s.DrawCaption(text, at.X, at.Y);
    }

    struct TCaptionOrigin {
        Extended X, Y;
    };

    // The top-left corner of a caption of W x H pixels. With ExactHalves the
    // layouts around the centre keep half a pixel, for a renderer that can
    // place text between pixels.
    TCaptionOrigin CaptionOrigin(std::int32_t w, std::int32_t h, bool ExactHalves) const {
        const Extended m = StartAngle + S.FAngle * 0.5L;
        const std::int64_t dx = Round64(CosDeg(m) * (R * 0.5L));
        const std::int64_t dy = Round64(SinDeg(m) * (R * 0.5L));
        const Extended hw = ExactHalves ? w * 0.5L : Extended(w / 2);
        const Extended hh = ExactHalves ? h * 0.5L : Extended(h / 2);
        const Extended across = Extended((std::int64_t(W) - w) / 2);
        switch (G.CaptionLayout()) {
        case clAboveCenter: return {Extended(CX - dx) - hw, Extended(CY - dy) - hh};
        case clBelowCenter: return {Extended(CX + dx) - hw, Extended(CY + dy) - hh};
        case clTop: return {across, 0};
        case clCenter: return {across, Extended((std::int64_t(H) - h) / 2)};
        case clBottom: return {across, Extended(std::int64_t(H) - h)};
        }
        return {across, 0};
    }

    // With soAutoLabels, At moved off the needles that rest on the caption,
    // remembered so that a later paint sees when the needles ask for another
    // place.
    TCaptionOrigin ClearOfNeedles(TCaptionOrigin At, std::int32_t w, std::int32_t h) {
        if (!S.FOptions.Contains(soAutoLabels)) return At;
        const std::int64_t x = Round64(At.X), y = Round64(At.Y);
        S.FCaptionBox = {ClampToInt32(x), ClampToInt32(y), ClampToInt32(x + w), ClampToInt32(y + h)};
        S.FCaptionDial = {StartAngle, CX, CY, R, W, H};
        S.FCaptionShift = CaptionShift(S, StartAngle, CX, CY, R, W, H, S.FCaptionBox, G.Needles());
        return {At.X + S.FCaptionShift.X, At.Y + S.FCaptionShift.Y};
    }

    // --- Zones --------------------------------------------------------------

    Extended ZoneValue(Extended Position) const {
        Extended v = Position;
        if (S.FOptions.Contains(soZonesAsPercentage)) v = S.FMin + Position / 100 * (S.FMax - S.FMin);
        if (v < S.FMin) v = S.FMin;
        if (v > S.FMax) v = S.FMax;
        return v;
    }

    // Calls Draw(zone, lo, hi) for every visible zone with a non-empty stretch,
    // walking the boundaries from Min for clockwise scales and mirrored for
    // counter-clockwise ones.
    template <class Fn> void ForEachZoneArc(Fn&& Draw) const {
        Extended lo = S.FMin, hi = S.FMax;
        const TZones& zones = S.FZones;
        for (std::int32_t i = 0; i < zones.Count(); ++i) {
            const TZone& zone = zones.Items(i);
            if (S.FDirection == sdCW)
                hi = ZoneValue(zone.Position());
            else
                lo = S.FMin + S.FMax - ZoneValue(zone.Position());
            if (zone.Visible() && lo < hi) Draw(zone, lo, hi);
            if (S.FDirection == sdCW)
                lo = hi;
            else
                hi = lo;
        }
    }

    void DrawZones(TDrawingSurface& s) {
        const Extended range = S.ScaleRange();
        ForEachZoneArc([&](const TZone& zone, Extended lo, Extended hi) {
            s.ZoneArc({G.ResolveColor(zone.Color()), S.FWidth, lo, hi, StartAngle, S.FAngle, S.FMin,
                       range, CX, CY, R});
        });
    }

    // --- Ticks and values ----------------------------------------------------

    Extended TickAngle(std::int64_t k, std::int64_t N) const {
        // Exact as an integer product: an extended mantissa holds 64 bits.
        return StartAngle + Extended(S.FAngle) * Extended(k) / Extended(N);
    }

    // Where the marks of a tick kind reach: lines from Rt - L out to Rt,
    // discs of radius L around their point on Rt.
    TTickReach TickReach(const TTicks& ticks) const {
        const Extended L = Extended(ticks.Length()), half = Extended(ticks.Width()) / 2 + 1;
        if (ticks.Shape() == tsCircle)
            return {Extended(Rt), Extended(Rt), L + 2 * half, TickDensity, TTickReach::Discs, L};
        return {std::min(Extended(Rt) - L, Extended(Rt)), Extended(Rt), half, TickDensity,
                TTickReach::Bands};
    }

    // The values' texts sit around the label radius; their extent is judged
    // from the font and the longest end value, as measuring every text is
    // what the bound must spare.
    TTickReach ValueReach() const {
        const Extended rho = Extended(Rt - S.FTicksMajor.Length() - 4);
        const std::size_t chars = std::max(G.ValueText(S.FMin, S.FDecimals).size(),
                                           G.ValueText(S.FMax, S.FDecimals).size());
        const Extended size = std::fabs(Extended(S.FFont.Height())) + 2;
        const Extended box = std::min(Extended(chars + 2) * size * size, Extended(W) * H);
        const Extended byPixels = std::max(TextPixelLimit / std::max<Extended>(box, 1), WideDrawFloor);
        return {rho, rho, Extended(chars + 2) * size * 2, ValueDensity, TTickReach::Texts, 0,
                std::min({TickDrawLimit, std::max<Extended>(1, ValueCharLimit / Extended(chars + 2)),
                          byPixels})};
    }

    template <class Fn>
    void ForEachPosition(std::int64_t N, const TTickReach& Reach, Fn&& Draw) const {
        ForEachTickPosition(N, StartAngle, Extended(S.FAngle), Extended(CX), Extended(CY), W, H,
                            Reach, Draw);
    }

    // What the marks of one tick loop share. Past the image's farthest
    // corner a line shows nothing, and stopping it there keeps its direction
    // within the int range. Plain canvases round ends to pixels and may widen
    // a pen to one; the renderer puts pixel centres on integers.
    struct TTickLoop {
        const TTicks& Ticks;
        bool Plain;
        Extended R1, R2;
        Extended Pen, Doubt, X0;
        // A band narrower than the image's shorter side cannot hold all its
        // corners, whichever way it turns: across a direction (ux, uy) the
        // corners spread W |uy| + H |ux|, never less than that side. The
        // pixel to spare is far beyond the rounding of the test it spares.
        bool MayHold;
    };

    TTickLoop TickLoop(bool Plain, const TTicks& ticks) const {
        const std::int64_t L = ticks.Length();
        const Extended reach =
            std::hypot(Extended(std::max<std::int64_t>(CX, std::int64_t(W) - CX)),
                       Extended(std::max<std::int64_t>(CY, std::int64_t(H) - CY))) +
            Extended(ticks.Width()) + 2;
        const auto cut = [reach](Extended r) { return std::clamp(r, -reach, reach); };
        const Extended pen = Plain ? std::max<Extended>(ticks.Width(), 1) : Extended(ticks.Width());
        const Extended doubt = Plain ? 2 : 1;
        return {ticks,        Plain, cut(Extended(Rt - L)), cut(Extended(Rt)), pen, doubt,
                Plain ? 0 : -0.5L, Extended(std::min(W, H)) <= pen - 2 * doubt + 1};
    }

    // A tick's line from radius R1 to R2 along the direction (Cos, Sin) of
    // its angle, or its disc around (X, Y), and how it lies over the image.
    // The centre may lie anywhere in the int range: in 64 bits, as a disc as
    // large as the int range would cost a canvas its whole outline while only
    // how it meets the image matters.
    struct TTickMark {
        Extended Cos = 0, Sin = 0;
        std::int64_t X = 0, Y = 0;
        TCircleCover Cover = TCircleCover::Part;
    };

    TTickMark TickMark(const TTickLoop& l, Extended t) const {
        TTickMark m;
        // Once a tick: the angle's cosine and sine are most of a mark's
        // arithmetic.
        m.Cos = CosDeg(t), m.Sin = SinDeg(t);
        const Extended x0 = l.X0, y0 = x0, doubt = l.Doubt;
        if (l.Ticks.Shape() == tsLine) {
            if (!l.MayHold) return m;
            // The band holds the image when every corner lies within it.
            const Extended ux = -m.Cos, uy = -m.Sin;
            const Extended lo = std::min(l.R1, l.R2) + doubt, hi = std::max(l.R1, l.R2) - doubt;
            bool all = true;
            for (const Extended x : {x0, x0 + W})
                for (const Extended y : {y0, y0 + H}) {
                    const Extended px = x - CX, py = y - CY, along = px * ux + py * uy;
                    all = all && along >= lo && along <= hi &&
                          std::fabs(px * uy - py * ux) <= l.Pen / 2 - doubt;
                }
            m.Cover = all ? TCircleCover::All : TCircleCover::Part;
            return m;
        }
        m.X = Round64(Extended(CX) - Extended(Rt) * m.Cos);
        m.Y = Round64(Extended(CY) - Extended(Rt) * m.Sin);
        // A plain pen's band reaches half a pen beyond the brush's disc, both
        // in the tick's colour; a canvas approximates a circle within a
        // thousandth of its radius.
        const Extended reach = Extended(l.Ticks.Length()) + (l.Plain ? l.Pen / 2 : 0);
        m.Cover = CircleCover<Extended>(Extended(m.X), Extended(m.Y), 0, reach, x0, y0, x0 + W,
                                        y0 + H, doubt + (l.Plain ? reach / 1000 : 0));
        return m;
    }

    void TickShape(TDrawingSurface& s, const TTickLoop& l, const TTickMark& m) {
        if (m.Cover == TCircleCover::None) return;
        // A tick that holds the whole image paints it in the tick's colour.
        // Of a run of them with nothing drawn in between, each after the
        // first repeats it: past a few dozen they are left out, the image
        // costing a fill each.
        if (m.Cover == TCircleCover::All) {
            if (++CoveringRun > std::int64_t(WideDrawFloor)) return;
            s.FillImage();
            return;
        }
        CoveringRun = 0;
        const std::int64_t L = l.Ticks.Length();
        if (l.Ticks.Shape() == tsLine) {
            const Extended x1 = CX - l.R1 * m.Cos, y1 = CY - l.R1 * m.Sin;
            const Extended x2 = CX - l.R2 * m.Cos, y2 = CY - l.R2 * m.Sin;
            s.MarkLine(x1, y1, x2, y2);
            return;
        }
        s.MarkDisc(m.X, m.Y, L);
    }

    void MinorTicks(TDrawingSurface& s) {
        if (!S.FOptions.Contains(soShowMinorTicks)) return;
        const TTicks& minor = S.FTicksMinor;
        CoveringRun = 0;
        s.SetMarks(G.ResolveColor(minor.Color()), minor.Width());
        s.FillMarks();
        const std::int64_t N = std::int64_t(minor.Count()) * S.FTicksMajor.Count();
        const bool majors = S.FOptions.Contains(soShowMajorTicks);
        const TTickLoop loop = TickLoop(s.WholePixels(), minor);
        ForEachPosition(N, TickReach(minor), [&](std::int64_t k) {
            // A major tick stands there.
            if (majors && k % minor.Count() == 0) return;
            TickShape(s, loop, TickMark(loop, TickAngle(k, N)));
        });
    }

    void MajorTicksAndValues(TDrawingSurface& s) {
        const bool ticks = S.FOptions.Contains(soShowMajorTicks);
        const bool values = S.FOptions.Contains(soShowValues);
        if (!ticks && !values) return;
        const TTicks& major = S.FTicksMajor;
        CoveringRun = 0;
        s.SetMarks(G.ResolveColor(major.Color()), major.Width());
        s.SetValueFont(S.FFont);
        const std::int64_t N = major.Count();
        // One loop draws both, so it reaches as far as either does.
        TTickReach reach = TickReach(major);
        if (!ticks) reach = ValueReach();
        if (ticks && values) {
            const TTickReach v = ValueReach();
            reach = {std::min(reach.RMin, v.RMin), std::max(reach.RMax, v.RMax),
                     std::max(reach.Spread, v.Spread), ValueDensity, reach.Kind, reach.Radius,
                     v.Limit, reach.Spread};
        }
        // Thinned values are chosen from all of them at once, after the ticks.
        const bool thin = values && S.FOptions.Contains(soAutoLabels);
        // A value waits for the next tick, as one that covers the whole
        // image would paint over it.
        std::int64_t pending = -1;
        const auto drawPending = [&] {
            if (pending >= 0) DrawValue(s, pending, N, TickAngle(pending, N));
            pending = -1;
        };
        const TTickLoop loop = TickLoop(s.WholePixels(), major);
        if (ticks || !thin) ForEachPosition(N, reach, [&](std::int64_t i) {
            if (ticks) {
                const TTickMark m = TickMark(loop, TickAngle(i, N));
                if (pending >= 0 && m.Cover == TCircleCover::All) pending = -1;
                drawPending();
                // The discs' fill again: a value's text may have cleared it.
                if (major.Shape() == tsCircle) s.FillMarks();
                TickShape(s, loop, m);
            }
            if (!values || thin) return;
            if (i == 0 && S.FOptions.Contains(soHideFirstValue)) return;
            if (i == N && S.FOptions.Contains(soHideLastValue)) return;
            pending = i;
            if (!ticks) drawPending();
        });
        drawPending();
        if (thin) ThinnedValues(s);
    }

    // A value's text and the box it is drawn in, its corner where the
    // surface puts it: whole pixels on a plain one.
    struct TValueLabel {
        std::string Text;
        Extended X = 0, Y = 0;
        std::int64_t W = 0, H = 0;
    };

    TValueLabel ValueLabel(TDrawingSurface& s, std::int64_t i, std::int64_t N, Extended t) {
        const Extended range = S.ScaleRange();
        const Extended v = S.FDirection == sdCW ? S.FMin + (range * Extended(i)) / Extended(N)
                                                : S.FMax - (range * Extended(i)) / Extended(N);
        TValueLabel l;
        l.Text = G.ValueText(v, S.FDecimals);
        // The text keeps 4 pixels from the inner end of the major ticks.
        const Extended rho = Extended(Rt - S.FTicksMajor.Length() - 4);
        const TTextExtent size = s.MeasureValue(l.Text);
        l.W = size.W, l.H = size.H;
        l.X = s.TextCorner(PointX(CX, rho - l.W * 0.5L, t)) - Extended(l.W / 2);
        l.Y = s.TextCorner(PointY(CY, rho - l.H * 0.5L, t)) - Extended(l.H / 2);
        return l;
    }

    void DrawLabel(TDrawingSurface& s, const TValueLabel& l) {
        CoveringRun = 0;
        s.DrawValue(l.Text, l.X, l.Y);
    }

    void DrawValue(TDrawingSurface& s, std::int64_t i, std::int64_t N, Extended t) {
        DrawLabel(s, ValueLabel(s, i, N, t));
    }

    static bool LabelsMeet(const TValueLabel& a, const TValueLabel& b) {
        // A text that draws nothing is in nobody's way.
        if (a.W <= 0 || a.H <= 0 || b.W <= 0 || b.H <= 0) return false;
        return a.X < b.X + b.W + LabelGap && b.X < a.X + a.W + LabelGap &&
               a.Y < b.Y + b.H + LabelGap && b.Y < a.Y + a.H + LabelGap;
    }

    // Every label, then every second, fifth, tenth, ... until no two of them
    // meet; the ends stay, and a label crowding the last one gives way to it.
    // Ends that meet each other (a full circle, a tiny dial) leave the first.
    void ThinnedValues(TDrawingSurface& s) {
        const std::int64_t N = S.FTicksMajor.Count();
        const bool first = !S.FOptions.Contains(soHideFirstValue);
        const bool last = !S.FOptions.Contains(soHideLastValue);
        std::unordered_map<std::int64_t, TValueLabel> measured;
        const auto label = [&](std::int64_t i) -> const TValueLabel& {
            auto it = measured.find(i);
            if (it == measured.end()) it = measured.emplace(i, ValueLabel(s, i, N, TickAngle(i, N))).first;
            return it->second;
        };
        const auto apart = [&](const std::vector<std::int64_t>& kept) {
            for (std::size_t a = 0; a < kept.size(); ++a)
                for (std::size_t b = a + 1; b < kept.size(); ++b)
                    if (LabelsMeet(label(kept[a]), label(kept[b]))) return false;
            return true;
        };
        std::vector<std::int64_t> kept;
        for (std::int64_t stride = 1;; stride = NextLabelStride(stride)) {
            if (stride >= N) {
                kept.clear();
                if (first) kept.push_back(0);
                if (last) kept.push_back(N);
                if (kept.size() == 2 && !apart(kept)) kept.pop_back();
                break;
            }
            if (N / stride + 2 > LabelLimit) continue;
            kept.clear();
            for (std::int64_t i = first ? 0 : stride; i < N; i += stride) kept.push_back(i);
            if (last) {
                const std::int64_t keep = first ? 1 : 0;
                while (kept.size() > std::size_t(keep) && LabelsMeet(label(kept.back()), label(N)))
                    kept.pop_back();
                kept.push_back(N);
            }
            if (apart(kept)) break;
        }
        for (const std::int64_t i : kept) DrawLabel(s, label(i));
    }

    TScale& S;
    TRondexBase& G;
    TCanvas& Canvas;
    const TRect& Rect;
    const Extended StartAngle;
    const std::int32_t CX, CY, R, W, H;
    const std::int64_t Rt;
    // How many ticks in a row covered the image with nothing drawn in
    // between.
    std::int64_t CoveringRun = 0;
};

bool TScale::CaptionMoved() const {
    // A needle has come to rest on the caption, or left the way it was moved
    // out of.
    if (FDirty || !FGauge || !FOptions.Contains(soAutoLabels) || FCaptionBox.IsEmpty()) return false;
    const TCaptionDial& d = FCaptionDial;
    return CaptionShift(*this, d.StartAngle, d.CX, d.CY, d.R, d.W, d.H, FCaptionBox,
                        FGauge->Needles()) != FCaptionShift;
}

bool TScale::Rebuilds(const TPixelScale& Scale, const TRect& Rect) const {
    if (Rect.IsEmpty() || !FGauge || FRebuilding) return false;
    // An image made for another size is stale too, whether or not the change
    // that resized the drawing area said so.
    // In 64 bits: frames wider than the control leave Left far past Right.
    const auto extent = [](std::int32_t From, std::int32_t To) { return std::int64_t(To) - From; };
    const TRect pixels = Scale.Map(Rect);
    // So is one drawn in system colours that have since changed.
    const TReleased& r = FReleased;
    const bool held = !r.Holder;
    return FDirty || (held ? FBuffer.UnitWidth() : r.UnitWidth) != extent(Rect.Left, Rect.Right) ||
           (held ? FBuffer.UnitHeight() : r.UnitHeight) != extent(Rect.Top, Rect.Bottom) ||
           (held ? FBuffer.Width() : r.Width) != extent(pixels.Left, pixels.Right) ||
           (held ? FBuffer.Height() : r.Height) != extent(pixels.Top, pixels.Bottom) ||
           FGauge->CurrentSystemColors() != FSystemColors || CaptionMoved();
}

void TScale::Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                  std::int32_t CenterY, std::int32_t DialRadius) {
    if (Rebuilds(Canvas.Scale(), Rect)) {
        // A format handler may paint the gauge from inside the rebuild: that
        // paint neither rebuilds the image under this one, which still draws
        // on it, nor marks it fresh.
        FRebuilding = true;
        struct TDone {
            bool& Flag;
            ~TDone() { Flag = false; }
        } done{FRebuilding};
        const TSystemColorSet colors = FGauge->CurrentSystemColors();
        // A step that throws leaves the image stale and uncopied.
        FReleased = {};
        TScalePainter(*this, Canvas, Rect, StartAngle, CenterX, CenterY, DialRadius).Rebuild();
        FDirty = false;
        FSystemColors = colors;
    }
    TakeBack();
    Canvas.SetCopyMode(cmSrcCopy);
    Canvas.Draw(Rect.Left, Rect.Top, FBuffer);
}

void TScale::ReleaseInto(const TBitmap& Holder, std::int32_t X, std::int32_t Y) {
    if (FReleased.Holder || FBuffer.Width() == 0 || FBuffer.Height() == 0) return;
    // Only an image the holder has whole, pixel for pixel: looked at once a
    // rebuild, so that what is taken back is the image whatever the copy did.
    if (X < 0 || Y < 0 || std::int64_t(X) + FBuffer.Width() > Holder.Width() ||
        std::int64_t(Y) + FBuffer.Height() > Holder.Height())
        return;
    for (std::int32_t y = 0; y < FBuffer.Height(); ++y)
        if (std::memcmp(FBuffer.ScanLine(y), Holder.ScanLine(Y + y) + X, std::size_t(FBuffer.Width()) * 4) != 0)
            return;
    FReleased = {&Holder, X, Y, FBuffer.UnitWidth(), FBuffer.UnitHeight(), FBuffer.Width(), FBuffer.Height()};
    FBuffer = TBitmap();
}

void TScale::TakeBack() const {
    const TReleased r = FReleased;
    if (!r.Holder) return;
    FReleased = {};
    FBuffer.SetScaledSize(r.UnitWidth, r.UnitHeight, r.Width, r.Height);
    for (std::int32_t y = 0; y < r.Height; ++y)
        std::memcpy(FBuffer.ScanLine(y), r.Holder->ScanLine(r.Y + y) + r.X, std::size_t(r.Width) * 4);
}

} // namespace rondex
