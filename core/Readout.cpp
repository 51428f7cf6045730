// SPDX-License-Identifier: MIT
// The numeric readout: the first needle's value as text near the pivot. It
// changes with the needle, so it is drawn over the cached layer on every
// paint, and a move that rewrites it repaints its band beside the needle.
#include "core/DrawingSupport.h"
#include "core/DrawingSurface.h"
#include "core/RondexBase.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rondex {

namespace {

// Pixels around a text's measured box that its glyphs may still reach: the
// smoothed edges, and what a slanted or overhanging glyph takes beyond its
// advance.
std::int64_t InkMargin(std::int64_t TextHeight) { return 2 + TextHeight / 4; }

// Where a readout of W x H pixels lies, its ink margin included: centred on
// (X, Y), moved inside Area, empty when it does not fit there whole.
TRect ReadoutBox(const TRect& Area, std::int64_t X, std::int64_t Y, std::int64_t W,
                 std::int64_t H) {
    const std::int64_t m = InkMargin(H);
    const std::int64_t l = std::int64_t(Area.Left) + m, r = std::int64_t(Area.Right) - m - W;
    const std::int64_t t = std::int64_t(Area.Top) + m, b = std::int64_t(Area.Bottom) - m - H;
    if (W <= 0 || H <= 0 || l > r || t > b) return {};
    const std::int64_t x = std::clamp(X - W / 2, l, r), y = std::clamp(Y - H / 2, t, b);
    return {ClampToInt32(x - m), ClampToInt32(y - m), ClampToInt32(x + W + m),
            ClampToInt32(y + H + m)};
}

// The renderer's objects for texts in Font, on Pixels.
void MakeTextPass(TAntiAliasedPass& Pass, const TRondexBase& Gauge, const TFont& Font,
                  const TPixelBuffer& Pixels) {
    Pass.Graphics = std::make_unique<TGPGraphics>(Pixels);
    Pass.TextBrush = std::make_unique<TGPSolidBrush>(RendererColor(Gauge, Font.Color()));
    Pass.Family = MakeFontFamily(Font.Name());
    Pass.Font = std::make_unique<TGPFont>(Pass.Family.get(), -float(Font.Height()),
                                          std::int32_t(Font.Style()), 2);
    Pass.Graphics->SetSmoothingMode(4);
    Pass.Graphics->SetTextRenderingHint(4);
}

} // namespace

std::string TRondexBase::ReadoutText() {
    if (FNeedles->Count() == 0) return {};
    const TNeedle& n = FNeedles->Items(0);
    Extended v = n.DrawnPosition();
    // On a full circle the drawn needle may have crossed the seam, a turn
    // of the range away from Position; it reads in Position's turn, that of
    // the range itself for a position within it.
    if (FScale->Angle() == 360 && v != n.Position()) {
        const Extended lo = FScale->Min(), hi = FScale->Max(), range = FScale->ScaleRange();
        const auto turn = [&](Extended x) {
            return x >= lo && x <= hi ? Extended(0) : std::floor((x - lo) / range);
        };
        v -= (turn(v) - turn(n.Position())) * range;
    }
    std::string text = ValueText(v, FScale->Decimals());
    // One line: the box of a text of the font's height then holds any text
    // the next move brings.
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
    return text;
}

void TRondexBase::PaintReadout(TCanvas& Canvas, const TRect& Area, const TDialGeometry& g,
                               const TRect* Parts, int Count, bool Record) {
    const std::string text = ReadoutText();
    const auto meets = [Parts, Count](const TRect& Box) {
        return std::any_of(Parts, Parts + Count,
                           [&Box](const TRect& part) { return !Intersect(part, Box).IsEmpty(); });
    };
    // The same text on the same layer lies where it lay: a move that keeps
    // it and passes elsewhere measures nothing.
    if (Record && FReadout.Known && text == FReadout.Text && !meets(FReadout.Box)) return;
    const TFont& font = FScale->Font();
    // Measured and drawn as the scale's values are, on the pass this paint
    // draws in.
    const auto pixels = AntiAliased() ? Canvas.Pixels() : std::nullopt;
    TAntiAliasedPass pass;
    std::unique_ptr<TDrawingSurface> surface;
    if (pixels) {
        MakeTextPass(pass, *this, font, *pixels);
        surface = std::make_unique<TAntiAliasedSurface>(Canvas, *pixels, pass, *this);
    } else {
        surface = std::make_unique<TPlainSurface>(Canvas, *this);
    }
    surface->SetValueFont(font);
    const TTextExtent size = surface->MeasureValue(text.empty() ? std::string("0") : text);

    // Half the radius from the pivot, as the caption layouts around the
    // centre place theirs: the side away from the middle of the arc unless
    // the caption is there.
    const Extended middle = g.StartAngle + FScale->Angle() * 0.5L;
    const std::int64_t side = FCaptionLayout == clBelowCenter ? -1 : 1;
    const std::int64_t x = std::int64_t(Area.Left) + g.CenterX +
                           side * Round64(CosDeg(middle) * (g.DialRadius * 0.5L));
    const std::int64_t y = std::int64_t(Area.Top) + g.CenterY +
                           side * Round64(SinDeg(middle) * (g.DialRadius * 0.5L));
    const TRect box = text.empty() ? TRect{} : ReadoutBox(Area, x, y, size.W, size.H);
    if (Record) {
        // The row any text of this height takes, across the whole area.
        const TRect line = ReadoutBox(Area, x, y, 1, size.H);
        const TRect band =
            line.IsEmpty() ? TRect{} : TRect{Area.Left, line.Top, Area.Right, line.Bottom};
        FReadout = {text, box, band, true};
    }
    if (box.IsEmpty() || (Parts && !meets(box))) return;
    const std::int64_t m = InkMargin(size.H);
    surface->DrawValue(text, Extended(box.Left + m), Extended(box.Top + m));
    if (pixels) Canvas.PixelsChanged();
}

TRect TRondexBase::ReadoutReach(const TRect& ClientRect) {
    if (!FReadout.Known) return ClientRect;
    return ReadoutText() == FReadout.Text ? FReadout.Box : FReadout.Band;
}

void TRondexBase::ReadoutNeedleChanged(const TNeedle& Needle, const TNeedleFootprint& Before) {
    // Copied before the format handler runs, which may free the needle.
    TNeedleFootprint f = Needle.FShownFootprint;
    const bool first = FNeedles->Count() > 0 && &FNeedles->Items(0) == &Needle;
    if (!first || (FReadout.Known && ReadoutText() == FReadout.Text))
        return InvalidateNeedleFootprint(Before, f);
    if (!FReadout.Known) return Invalidate();
    // The band holds the old text and the new, whatever its width.
    const TRect& band = FReadout.Band;
    if (band.IsEmpty()) return InvalidateNeedleFootprint(Before, f);
    if (f.Count < TNeedleFootprint::MaxBands + 1) {
        f.Parts[f.Count++] = band;
    } else {
        // Every box taken: the last one grows to hold the band too.
        TRect& last = f.Parts[f.Count - 1];
        last = {std::min(last.Left, band.Left), std::min(last.Top, band.Top),
                std::max(last.Right, band.Right), std::max(last.Bottom, band.Bottom)};
    }
    InvalidateNeedleFootprint(Before, f);
}

} // namespace rondex
