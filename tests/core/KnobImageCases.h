// SPDX-License-Identifier: MIT
// What both editions' knob-image tests share: knobs of every small pen width
// and radius around and across the edges of a small target, drawn directly
// and from a TKnobImage, and a canvas that hands a gauge's drawing on with
// or without keyed images, so a whole paint can be made either way.
#pragma once

#include "core/Graphics.h"
#include "core/Needles.h"
#include "render/DynamicGDIPlusAPI.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rondex::testing {

inline constexpr std::int32_t KnobTarget = 40;
inline constexpr TColor KnobPen = RGB(20, 30, 200), KnobBrush = RGB(230, 120, 10);

struct TKnobCase {
    std::int32_t Width, Radius, X, Y;
    std::string Name() const {
        return "width " + std::to_string(Width) + " radius " + std::to_string(Radius) + " at " +
               std::to_string(X) + "," + std::to_string(Y);
    }
};

// Pen widths 1 .. 6 over odd and even radii (0 is the knob that is only its
// pen), in the middle of the target, over each edge, past a corner and
// almost wholly outside.
inline std::vector<TKnobCase> KnobCases() {
    const std::int32_t far = KnobTarget - 1;
    const std::pair<std::int32_t, std::int32_t> pivots[] = {
        {20, 20}, {21, 19}, {0, 20}, {20, far}, {far, 3}, {-2, -3}, {far + 4, far + 2}};
    std::vector<TKnobCase> cases;
    for (std::int32_t w = 1; w <= 6; ++w)
        for (const std::int32_t r : {0, 1, 2, 3, 4, 5, 8, 11})
            for (const auto& [x, y] : pivots) cases.push_back({w, r, x, y});
    // Pens wider than the knob, and than the target itself, whose band
    // reaches over all of it.
    for (const std::int32_t w : {28, 45, 90})
        for (const std::int32_t r : {0, 3, 10, 30})
            for (const auto& [x, y] : pivots) cases.push_back({w, r, x, y});
    return cases;
}

// A different colour in every pixel and none of the knob's, so that any
// pixel a knob image writes and direct drawing does not (or the other way
// round) shows.
inline void FillPattern(TBitmap& Target) {
    for (std::int32_t y = 0; y < Target.Height(); ++y)
        for (std::int32_t x = 0; x < Target.Width(); ++x)
            Target.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 5 & 0xFF) << 16 | std::uint32_t(y * 6 & 0xFF) << 8 | 0x40u);
}

// The knob's calls as the needle makes them, or the same knob from Image.
inline bool DrawKnobCase(TCanvas& Canvas, const TKnobCase& Case, TKnobImage* Image) {
    Canvas.SetPenColor(KnobPen);
    Canvas.SetPenStyle(psSolid);
    Canvas.SetPenWidth(Case.Width);
    if (Image) return Image->Draw(Canvas, Case.X, Case.Y, Case.Radius, KnobPen, Case.Width, KnobBrush);
    const std::int32_t r = Case.Radius;
    Canvas.SetBrushColor(KnobBrush);
    Canvas.Ellipse(Case.X - r, Case.Y - r, Case.X + r, Case.Y + r);
    return true;
}

// Hands every call on to Target, keyed images only when Keyed; counts the
// keyed images drawn.
class TForwardingCanvas final : public TCanvas {
public:
    TForwardingCanvas(TCanvas& Target, bool Keyed) : FTarget(Target), FKeyed(Keyed) {}
    int KeyedDraws = 0;

    void SetPenColor(TColor C) override { FTarget.SetPenColor(C); }
    void SetPenWidth(std::int32_t W) override { FTarget.SetPenWidth(W); }
    void SetPenStyle(TPenStyle S) override { FTarget.SetPenStyle(S); }
    bool SetFlatPen(std::int32_t W, TColor C) override { return FTarget.SetFlatPen(W, C); }
    void SetBrushColor(TColor C) override { FTarget.SetBrushColor(C); }
    void SetBrushStyle(TBrushStyle S) override { FTarget.SetBrushStyle(S); }
    void SetFont(const TFont& F) override { FTarget.SetFont(F); }
    void SetCopyMode(TCopyMode M) override { FTarget.SetCopyMode(M); }
    void MoveTo(std::int32_t X, std::int32_t Y) override { FTarget.MoveTo(X, Y); }
    void LineTo(std::int32_t X, std::int32_t Y) override { FTarget.LineTo(X, Y); }
    void Polyline(const TPoint* P, int N) override { FTarget.Polyline(P, N); }
    void Polygon(const TPoint* P, int N) override { FTarget.Polygon(P, N); }
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
             std::int32_t Y3, std::int32_t X4, std::int32_t Y4) override {
        FTarget.Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    }
    void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
        FTarget.Ellipse(X1, Y1, X2, Y2);
    }
    void FillRect(const TRect& B) override { FTarget.FillRect(B); }
    void TextOut(std::int32_t X, std::int32_t Y, const std::string& T) override { FTarget.TextOut(X, Y, T); }
    std::int32_t TextWidth(const std::string& T) override { return FTarget.TextWidth(T); }
    std::int32_t TextHeight(const std::string& T) override { return FTarget.TextHeight(T); }
    void StretchDraw(const TRect& B, const TGraphic& G) override { FTarget.StretchDraw(B, G); }
    void Draw(std::int32_t X, std::int32_t Y, const TBitmap& I) override { FTarget.Draw(X, Y, I); }
    void DrawPart(std::int32_t X, std::int32_t Y, const TBitmap& I, const TRect& S) override {
        FTarget.DrawPart(X, Y, I, S);
    }
    bool CanDrawKeyed() const override { return FKeyed && FTarget.CanDrawKeyed(); }
    void DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& I) override {
        ++KeyedDraws;
        FTarget.DrawKeyed(X, Y, I);
    }
    std::optional<TPixelBuffer> Pixels() override { return FTarget.Pixels(); }
    void PixelsChanged() override { FTarget.PixelsChanged(); }
    TPixelScale Scale() const override { return FTarget.Scale(); }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap& T) override { return FTarget.CanvasFor(T); }

private:
    TCanvas& FTarget;
    bool FKeyed;
};

} // namespace rondex::testing
