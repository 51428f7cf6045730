// SPDX-License-Identifier: MIT
// What the scale and the needles draw on: one surface for each pass, the
// plain one over a canvas and the anti-aliased one through the renderer.
// The drawing says what it draws in the gauge's terms and never asks which
// pass it is in. Each call is one mark, a tick or a text or a needle, so
// where the drawing tested its pass per mark it now makes one virtual call.
//
// Each surface draws the scale's marks in ScaleDrawing.cpp and the needles
// in NeedleDrawing.cpp, next to the code that calls it.
#pragma once

#include "base/Geometry.h"
#include "core/Graphics.h"
#include "core/Types.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rondex {

class TAntiAliasedKnob;
class TKnobImage;
class TNeedle;
class TRondexBase;

// Where a needle points and how long it is, as the drawing and the repaint
// boxes both work it out.
struct TNeedlePose {
    std::int64_t X0, Y0; // pivot in control coordinates
    std::int64_t L;      // length to the tip
    Extended Angle;      // the needle's direction, in degrees
    Extended C, S;       // cos and sin of the needle's direction
    Extended PC, PS;     // cos and sin of the direction a quarter turn back
    std::int32_t TipX(std::int64_t length) const {
        return Round(Extended(X0) - Extended(length) * C);
    }
    std::int32_t TipY(std::int64_t length) const {
        return Round(Extended(Y0) - Extended(length) * S);
    }
};

// A needle's knob as each pass keeps it between paints.
struct TKnobCaches {
    TKnobImage& Plain;
    TAntiAliasedKnob& AntiAliased;
};

// A zone's stretch Lo .. Hi (scale values) of the dial's circle of radius R
// around (CX, CY), on a scale of Angle degrees from StartAngle over Min ..
// Min + Range, drawn with a pen of Width in Color (resolved).
struct TZoneArc {
    TColor Color;
    std::int32_t Width;
    Extended Lo, Hi;
    Extended StartAngle;
    std::int32_t Angle;
    Extended Min, Range;
    std::int32_t CX, CY, R;
};

// A text's advance width and height, in pixels.
struct TTextExtent {
    std::int64_t W = 0, H = 0;
};

// The renderer's objects of one pass, created by the pass in their fixed
// order and, being members, destroyed in the reverse one, also when a step
// throws. The scale's pass makes them all; a needle's only the graphics, its
// knob's brush and its pen.
struct TAntiAliasedPass {
    std::unique_ptr<TGPGraphics> Graphics;
    std::unique_ptr<TGPSolidBrush> Brush;
    std::unique_ptr<TGPPen> Pen;
    std::unique_ptr<TGPSolidBrush> TextBrush;
    std::unique_ptr<TGPFontFamily> Family;
    std::unique_ptr<TGPFont> Font;
};

class TDrawingSurface {
public:
    virtual ~TDrawingSurface() = default;

    // Whether marks land on whole pixels, as on a plain canvas: ends and the
    // corners of texts rounded to pixels, pens one pixel wide at the least.
    // Else, as the renderer draws, pixel centres lie on integers and
    // coordinates keep their fractions.
    virtual bool WholePixels() const = 0;
    // Where the corner of a text placed at X lands on this surface.
    virtual Extended TextCorner(Extended X) const = 0;

    // --- The scale's marks, on an image of the size the surface was made
    // for. Colours are resolved.

    // The pen (Width wide) and the fill of the tick marks that follow.
    virtual void SetMarks(TColor Color, std::int32_t Width) = 0;
    // The fill of the discs that follow, again after a value's text, which
    // leaves a plain canvas's brush clear.
    virtual void FillMarks() = 0;
    // The font of the values that follow; a surface that made its font with
    // the pass keeps that one.
    virtual void SetValueFont(const TFont& Font) = 0;
    // The whole image in the marks' colour: a mark that covers all of it.
    virtual void FillImage() = 0;
    virtual void MarkLine(Extended X1, Extended Y1, Extended X2, Extended Y2) = 0;
    // A disc of radius R around (X, Y).
    virtual void MarkDisc(std::int64_t X, std::int64_t Y, std::int64_t R) = 0;
    virtual void ZoneArc(const TZoneArc& Arc) = 0;

    virtual TTextExtent MeasureValue(const std::string& Text) = 0;
    // A value's text with its top-left corner at (X, Y), over what lies there.
    virtual void DrawValue(const std::string& Text, Extended X, Extended Y) = 0;
    // Selects the caption's font and measures Text in it.
    virtual TTextExtent MeasureCaption(const std::string& Text) = 0;
    virtual void DrawCaption(const std::string& Text, Extended X, Extended Y) = 0;

    // --- The needles, on the control.

    // Needle and its knob at Pose, the knob from its pass's cache where the
    // cache can draw it.
    virtual void Needle(const TNeedle& Needle, const TNeedlePose& Pose,
                        const TKnobCaches& Knobs) = 0;
};

// The plain pass: the canvas's own shapes and texts.
class TPlainSurface final : public TDrawingSurface {
public:
    // Width x Height: the image the scale's marks are drawn on.
    TPlainSurface(TCanvas& Canvas, const TRondexBase& Gauge, std::int32_t Width = 0,
                  std::int32_t Height = 0)
        : C(Canvas), G(Gauge), W(Width), H(Height) {}

    bool WholePixels() const override { return true; }
    Extended TextCorner(Extended X) const override { return Extended(Round64(X)); }

    void SetMarks(TColor Color, std::int32_t Width) override;
    void FillMarks() override;
    void SetValueFont(const TFont& Font) override;
    void FillImage() override;
    void MarkLine(Extended X1, Extended Y1, Extended X2, Extended Y2) override;
    void MarkDisc(std::int64_t X, std::int64_t Y, std::int64_t R) override;
    void ZoneArc(const TZoneArc& Arc) override;
    TTextExtent MeasureValue(const std::string& Text) override;
    void DrawValue(const std::string& Text, Extended X, Extended Y) override;
    TTextExtent MeasureCaption(const std::string& Text) override;
    void DrawCaption(const std::string& Text, Extended X, Extended Y) override;

    void Needle(const TNeedle& Needle, const TNeedlePose& Pose, const TKnobCaches& Knobs) override;

private:
    TCanvas& C;
    const TRondexBase& G;
    const std::int32_t W, H;
    TColor FMarkColor = clBlack;
};

// The anti-aliased pass: the renderer's shapes and texts on Pixels, with the
// objects of Pass. Canvas is the plain canvas on the same pixels, which
// measures the caption.
class TAntiAliasedSurface final : public TDrawingSurface {
public:
    TAntiAliasedSurface(TCanvas& Canvas, const TPixelBuffer& Pixels, TAntiAliasedPass& Pass,
                        const TRondexBase& Gauge, std::int32_t Width = 0, std::int32_t Height = 0)
        : C(Canvas), FPixels(Pixels), P(Pass), G(Gauge), W(Width), H(Height) {}

    bool WholePixels() const override { return false; }
    Extended TextCorner(Extended X) const override { return X; }

    void SetMarks(TColor Color, std::int32_t Width) override;
    void FillMarks() override {}
    void SetValueFont(const TFont&) override {}
    void FillImage() override;
    void MarkLine(Extended X1, Extended Y1, Extended X2, Extended Y2) override;
    void MarkDisc(std::int64_t X, std::int64_t Y, std::int64_t R) override;
    void ZoneArc(const TZoneArc& Arc) override;
    TTextExtent MeasureValue(const std::string& Text) override;
    void DrawValue(const std::string& Text, Extended X, Extended Y) override;
    TTextExtent MeasureCaption(const std::string& Text) override;
    void DrawCaption(const std::string& Text, Extended X, Extended Y) override;

    void Needle(const TNeedle& Needle, const TNeedlePose& Pose, const TKnobCaches& Knobs) override;

private:
    TCanvas& C;
    const TPixelBuffer FPixels;
    TAntiAliasedPass& P;
    const TRondexBase& G;
    const std::int32_t W, H;
};

} // namespace rondex
