// SPDX-License-Identifier: MIT
// The plain canvas of the lightweight edition: cairo with anti-aliasing off,
// drawing on a TBitmap as cairo's 24-bit RGB format. Its pixels land where
// the Qt edition's QPainter canvas puts them: one-pixel lines on pixel
// centres, the same polygon, ellipse and arc coverage, and text in the same
// look-alike families (see FontSubstitutes).
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"
#include "render/DynamicGDIPlusAPI.h"

#include <memory>
#include <optional>
#include <string>

namespace rondex::light {

class RONDEX_EXPORT TCairoCanvas final : public TCanvas {
public:
    // Draws on Target, which must outlive the canvas and keep its size.
    // cairo's 24-bit format leaves the top byte of what it draws undefined;
    // the canvas makes it 0xFF wherever it drew, when it hands out its pixels
    // and when it goes. A caller that never reads Target's alpha (it shows
    // the colours alone, and copies over whatever it shows before drawing
    // there again) passes false and is spared the second pass.
    explicit TCairoCanvas(TBitmap& Target, bool OpaqueWhenDone = true);
    ~TCairoCanvas() override;
    TCairoCanvas(const TCairoCanvas&) = delete;
    TCairoCanvas& operator=(const TCairoCanvas&) = delete;

    void SetPenColor(TColor Color) override;
    void SetPenWidth(std::int32_t Width) override;
    void SetPenStyle(TPenStyle Style) override;
    bool SetFlatPen(std::int32_t Width, TColor Color) override;
    void SetBrushColor(TColor Color) override;
    void SetBrushStyle(TBrushStyle Style) override;
    void SetFont(const TFont& Font) override;
    void SetCopyMode(TCopyMode) override {}

    void MoveTo(std::int32_t X, std::int32_t Y) override;
    void LineTo(std::int32_t X, std::int32_t Y) override;
    void Polyline(const TPoint* Points, int Count) override;
    void Polygon(const TPoint* Points, int Count) override;
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
             std::int32_t Y3, std::int32_t X4, std::int32_t Y4) override;
    void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
    void FillRect(const TRect& Box) override;
    void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override;
    std::int32_t TextWidth(const std::string& Text) override;
    std::int32_t TextHeight(const std::string& Text) override;
    void StretchDraw(const TRect& Box, const TGraphic& Graphic) override;
    void Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) override;

    // What the canvas, and those it made, have asked of cairo. A paint's work is
    // bounded by these, whatever the geometry; tests check them, as time
    // itself belongs to the benchmarks.
    struct TWork {
        std::int64_t Shapes = 0;         // drawing calls that reached the surface
        std::int64_t PixelsTouched = 0;  // their boxes, clipped to the surface, added up
        std::int64_t PathPoints = 0;     // points, rectangles and characters handed to cairo
        std::int64_t WalkSteps = 0;      // rows of midpoint ellipses, worst splits of thin curves
        std::int64_t GlyphsMeasured = 0; // characters whose advance cairo was asked for
        std::int64_t LargestGlyphImage = 0; // em pixels of the largest text cairo kept glyph images of
    };
    const TWork& Work() const;

    std::optional<TPixelBuffer> Pixels() override;
    void PixelsChanged() override;
    std::unique_ptr<TCanvas> CanvasFor(TBitmap& Target) override;
    // The plain knob's image: drawn at its place on a scratch image that
    // reaches from this canvas's origin to Target's far corner, and copied
    // into Target when the canvas made for it goes. Null where that scratch
    // would be larger than this canvas's own surface.
    bool CanDrawKeyed() const override;
    void DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& Image) override;
    std::unique_ptr<TCanvas> CanvasAt(TBitmap& Target, std::int32_t X, std::int32_t Y) override;

private:
    struct TState;
    // For a canvas CanvasAt made: the scratch it draws on and where its box
    // goes; declared before the state, which draws on it, so freed after.
    struct TPiece {
        TBitmap Scratch;
        TBitmap* Target = nullptr;
        std::int32_t X = 0, Y = 0;
    };
    std::unique_ptr<TPiece> FPiece;
    std::unique_ptr<TState> FState;
};

} // namespace rondex::light
