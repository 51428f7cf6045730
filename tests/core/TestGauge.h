// SPDX-License-Identifier: MIT
// A gauge without a toolkit: it counts repaint requests and logs zone events,
// so tests can see exactly which changes rebuild the scale and which only
// repaint.
#pragma once

#include "core/RondexBase.h"
#include "render/DynamicGDIPlusAPI.h" // TPixelBuffer, for Pixels()

#include <string>
#include <vector>

namespace rondex::testing {

// A canvas that draws nothing and measures every text as 10 x 10 pixels.
class TNullCanvas : public TCanvas {
public:
    void SetPenColor(TColor) override {}
    void SetPenWidth(std::int32_t) override {}
    void SetPenStyle(TPenStyle) override {}
    bool SetFlatPen(std::int32_t, TColor) override { return true; }
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetFont(const TFont&) override {}
    void SetCopyMode(TCopyMode) override {}
    void MoveTo(std::int32_t, std::int32_t) override {}
    void LineTo(std::int32_t, std::int32_t) override {}
    void Polyline(const TPoint*, int) override {}
    void Polygon(const TPoint*, int) override {}
    void Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t, std::int32_t) override {}
    void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void FillRect(const TRect&) override {}
    void TextOut(std::int32_t, std::int32_t, const std::string&) override {}
    std::int32_t TextWidth(const std::string&) override { return 10; }
    std::int32_t TextHeight(const std::string&) override { return 10; }
    void StretchDraw(const TRect&, const TGraphic&) override {}
    void Draw(std::int32_t, std::int32_t, const TBitmap&) override {}
    std::optional<TPixelBuffer> Pixels() override { return std::nullopt; }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap&) override { return std::make_unique<TNullCanvas>(); }
};

class TTestGauge : public TRondexBase {
public:
    // Standalone: like a gauge created without an owner (one needle, its ticks).
    explicit TTestGauge(bool Standalone = true, const TEditionPolicy& Policy = {})
        : TRondexBase(Policy) {
        CreateParts();
        if (Standalone) ApplyStandaloneDefaults();
        OnNeedleZoneEnter = [this](TObject*, std::int32_t n, std::int32_t z) {
            Events.push_back("enter " + std::to_string(n) + " " + std::to_string(z));
        };
        OnNeedleZoneExit = [this](TObject*, std::int32_t n, std::int32_t z) {
            Events.push_back("exit " + std::to_string(n) + " " + std::to_string(z));
        };
    }

    TColor Color() const override { return FColor; }
    const TFont& Font() const override { return FFont; }
    std::string CaptionText() const override { return Caption; }
    void Invalidate() override { ++Invalidations; }
    bool IsLoading() const override { return Loading; }

    void SetColor(TColor c) {
        FColor = c;
        InvalidateGauge();
    }
    TFont& MutableFont() { return FFont; }

    // Forgets what has been recorded and rebuilds the scale image, so the
    // next change shows whether it makes the image stale again.
    void ResetRecord() {
        TNullCanvas canvas;
        Paint(canvas, {0, 0, 200, 200});
        Invalidations = 0;
        Events.clear();
    }

    int Invalidations = 0;
    std::vector<std::string> Events;
    std::string Caption;
    bool Loading = false;

private:
    TColor FColor = clBtnFace;
    TFont FFont;
};

} // namespace rondex::testing
