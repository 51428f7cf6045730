// SPDX-License-Identifier: MIT
// Needles, their knobs, and the zone tracking that raises the gauge's zone
// events.
#pragma once

#include "core/Animation.h"
#include "core/Collection.h"
#include "base/Export.h"
#include "core/Graphics.h"
#include "core/Types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace rondex {

class TRondexBase;
class TNeedle;

// Where a needle may touch pixels, in control coordinates: a few boxes in a
// row along its length and the knob's box. Boxes may overlap; none is empty.
// A slanted long needle covers a thin strip of them where its one bounding
// box would cover a square.
struct RONDEX_EXPORT TNeedleFootprint {
    static constexpr int MaxBands = 16;
    TRect Parts[MaxBands + 1];
    int Count = 0;

    bool IsEmpty() const { return Count == 0; }
    const TRect* begin() const { return Parts; }
    const TRect* end() const { return Parts + Count; }
    // The one box around all the parts; empty when there are none.
    TRect Box() const;
    // Whether some part shares a pixel with Rect.
    bool Meets(const TRect& Rect) const;
    friend bool operator==(const TNeedleFootprint& A, const TNeedleFootprint& B) {
        return A.Count == B.Count && std::equal(A.begin(), A.end(), B.begin());
    }
};

// The knob at a needle's pivot. Its changes repaint the gauge directly.
class RONDEX_EXPORT TNeedleCenter : public TPersistent {
public:
    static constexpr const char* StaticClassName = "TNeedleCenter";
    explicit TNeedleCenter(TNeedle* Needle);
    ~TNeedleCenter() override { FNeedle = nullptr; }
    const char* ClassName() const override { return StaticClassName; }

    // Default the button-shadow system colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Pixels, 0 .. 2147483647; default 5.
    std::int32_t Radius() const { return FRadius; }
    void SetRadius(std::int32_t Value);
    // Default true.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    void Report(const TCollectionReport& Report) const override;

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    friend class TNeedle;
    void Changed();

    TColor FColor = clBtnShadow;
    TNeedle* FNeedle;
    std::int32_t FRadius = 5;
    bool FVisible = true;
};

// A needle's plain knob kept as an image, drawn with the very calls that
// draw it on the control, for canvases that composite one exactly
// (TCanvas::CanDrawKeyed). The knob never moves, and stroking its outline on
// every paint cost more than the rest of the needle.
class RONDEX_EXPORT TKnobImage {
public:
    // Draws the knob of radius R at the pivot (X, Y), in the needle's pen of
    // Width and PenColor and the brush BrushColor, from the image, first
    // drawing that anew when any of those changed (the pivot too: see
    // TCanvas::CanvasAt). False, drawing nothing, when Canvas cannot take
    // the image or the knob is too large to keep.
    bool Draw(TCanvas& Canvas, std::int64_t X, std::int64_t Y, std::int64_t R, TColor PenColor,
              std::int32_t Width, TColor BrushColor);

private:
    // Alpha 0 around the knob; the pivot at (FCenter, FCenter).
    TBitmap FPixels;
    std::int64_t FCenter = 0;
    std::int64_t FX = 0, FY = 0;
    std::int64_t FRadius = -1;
    std::int32_t FWidth = 0;
    TColor FPenColor = 0, FBrushColor = 0;
};

// The cosines and sines of a needle's direction t and of t - 90 degrees, as
// the pose of every footprint and drawing uses them, kept for the last angle
// asked for. A move works out the same pose for its repaint request, for the
// paint's footprint and for the drawing, and each long-double sine reduces
// its argument the long way.
class RONDEX_EXPORT TNeedleAim {
public:
    struct TSines {
        Extended C = 1, S = 0, PC = 1, PS = 0;
    };
    // Those of Angle, worked out anew unless Angle is the very value, sign
    // of zero included, asked for last; an infinite or NaN angle has no
    // direction and gives zeros.
    const TSines& At(Extended Angle);

private:
    Extended FAngle = 0;
    bool FKnown = false;
    TSines FSines;
};

// A needle's anti-aliased knob kept as cairo's coverage of its disc and of
// its outline, each rasterised once by cairo itself at the knob's very place
// on a surface of the paint's size, so that a paint only blends the two
// colours in, in the order and with the rounding cairo's own span filler
// blends them. Rasterising both shapes on every paint cost more than the rest
// of the needle, and the knob never moves.
class RONDEX_EXPORT TAntiAliasedKnob {
public:
    // Draws on Pixels what FillEllipse with the brush BrushArgb and then
    // DrawEllipse with a pen of PenWidth and PenArgb, both on the square of
    // side D at (X, Y), draw there through the cairo renderer, from the
    // masks, first making them anew when anything they depend on changed.
    // False, drawing nothing, where it cannot promise those very pixels:
    // while another renderer is bound, for translucent colours, knobs too
    // large or too far off to keep, or a cairo that blends otherwise than
    // this expects (found out each time the masks are made).
    bool Draw(const TPixelBuffer& Pixels, std::int32_t X, std::int32_t Y, std::int32_t D,
              float PenWidth, std::uint32_t PenArgb, std::uint32_t BrushArgb);

private:
    // Everything the masks depend on. The surface's size is among it: cairo
    // cuts shapes to the surface, which changes the coverage along its edge.
    struct TKey {
        std::int32_t X = 0, Y = 0, D = 0;
        float PenWidth = 0;
        std::uint32_t PenArgb = 0, BrushArgb = 0;
        std::int32_t Width = 0, Height = 0;
        double ScaleX = 1, ScaleY = 1;
        std::uint64_t Binding = 0;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    // Rasterises the masks for Box, the pixels of the surface the knob may
    // touch, and proves them; Bare tells which of its left, top, right and
    // bottom edges lie inside the surface and must stay untouched.
    bool Build(const TKey& Key, const TRect& Box, const bool (&Bare)[4]);
    // Blends the knob into the box whose top-left pixel is at Corner, rows
    // Stride pixels apart.
    void Composite(std::uint32_t* Corner, std::int32_t Stride) const;

    // The knob last asked for (none at first: every knob drawn has D > 0),
    // and whether its masks stand.
    TKey FKey;
    bool FValid = false;
    // The pixels the masks cover, inside the surface.
    TRect FBox;
    std::vector<std::uint8_t> FFill, FOutline;
    // The pixel the knob leaves wherever that does not depend on what lay
    // under it (the colours are opaque), else 0.
    std::vector<std::uint32_t> FSolid;
};

class RONDEX_EXPORT TNeedle : public TCollectionItem {
public:
    static constexpr const char* StaticClassName = "TNeedle";
    TNeedle();
    ~TNeedle() override;
    const char* ClassName() const override { return StaticClassName; }

    // Pixels added to the dial radius to give the needle's length; default 0.
    std::int32_t AdjustLength() const { return FAdjustLength; }
    void SetAdjustLength(std::int32_t Value);
    // Milliseconds the drawn needle takes to follow a change of Position, as
    // a damped motion that covers 99 per cent of the way in that time and
    // never passes its end, 0 .. 2147483647; default 0, drawn at Position at
    // once. Position, its zone events and its read-back change at once
    // either way. A needle not yet shown, or set while the gauge is loading,
    // does not move: there is nothing on screen to move from.
    std::int32_t AnimationTime() const { return FAnimationTime; }
    void SetAnimationTime(std::int32_t Value);
    // Default clBlack.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TNeedleCenter& Center() { return *FCenter; }
    const TNeedleCenter& Center() const { return *FCenter; }
    void SetCenter(const TNeedleCenter& Value) { FCenter->Assign(Value); }
    // A scale value, not clamped: a needle outside the range points past the
    // ends of the scale. NaN writes are ignored. Default 0.
    Extended Position() const { return FPosition; }
    void SetPosition(Extended Value);
    // Where the needle is drawn: Position, or a point on its way there while
    // it moves. On a full circle it may lie whole turns of the range away
    // from Position, having taken the short way across the seam.
    Extended DrawnPosition() const { return FMotion.Moving() ? FMotion.Value() : FPosition; }
    // Whether the drawn needle is still on its way to Position.
    bool Moving() const { return FMotion.Moving(); }
    // Default nsArrow.
    TNeedleShape Shape() const { return FShape; }
    void SetShape(TNeedleShape Value);
    // Default true.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Pixels, 1 .. 2147483647; default 5.
    std::int32_t Width() const { return FWidth; }
    void SetWidth(std::int32_t Value);
    // Index of the zone the needle was last found in; -1 = none. A new needle
    // counts as being in zone 0 until its first check.
    std::int32_t ZoneIndex() const { return FZoneIndex; }

    // Works out the zone the position lies in and, when it differs from the
    // last one, raises the exit for the old zone and the enter for the new.
    virtual void CheckZone();
    // Draws the needle and its knob straight onto Canvas; CenterX and CenterY
    // are relative to Rect's top-left corner.
    virtual void Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle,
                      std::int32_t CenterX, std::int32_t CenterY, std::int32_t DialRadius);
    // The boxes that hold every pixel Draw may touch with these arguments,
    // in either form; empty when it draws nothing.
    TNeedleFootprint Footprint(const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                               std::int32_t CenterY, std::int32_t DialRadius) const;
    // The one box around Footprint's.
    TRect Bounds(const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                 std::int32_t CenterY, std::int32_t DialRadius) const;

    TRondexBase* Gauge() const;

protected:
    void Created() override;
    void AssignTo(TPersistent& Dest) const override;

private:
    friend class TRondexBase;
    // Where the gauge last showed this needle, so a change repaints only
    // what it leaves and what it covers; unknown until the first paint.
    TNeedleFootprint FShownFootprint;
    bool FShownKnown = false;
    TKnobImage FKnobImage;
    // Kept by Footprint and Draw, which are const for their callers.
    mutable TNeedleAim FAim;
    // The last footprint worked out, with the pose (angle, pivot, length),
    // the width and the knob it came from: a move asks for the same one for
    // its repaint request and for the paint.
    struct TFootprintMemo {
        Extended Angle = 0;
        std::int64_t X0 = 0, Y0 = 0, L = 0;
        std::int32_t Width = 0, KnobRadius = 0;
        TNeedleShape Shape = nsArrow;
        bool KnobVisible = false, Known = false;
        TNeedleFootprint Footprint;
    };
    mutable TFootprintMemo FFootprintMemo;
    TAntiAliasedKnob FAntiAliasedKnob;
    // Sets the drawn needle off from From towards Position, or puts it there.
    void Follow(Extended From);
    // One frame of the motion; Tolerance is the distance, in scale units,
    // that no longer shows.
    void StepMotion(Extended Milliseconds, Extended Tolerance);
    TDampedMotion FMotion;
    std::int32_t FAnimationTime = 0;

    std::int32_t FAdjustLength = 0;
    TColor FColor = clBlack;
    std::int32_t FZoneIndex = 0;
    std::unique_ptr<TNeedleCenter> FCenter;
    Extended FPosition = 0;
    TNeedleShape FShape = nsArrow;
    bool FVisible = true;
    std::int32_t FWidth = 5;
};

class RONDEX_EXPORT TNeedles : public TCollection {
public:
    static constexpr const char* StaticClassName = "TNeedles";
    explicit TNeedles(TRondexBase* Gauge);
    ~TNeedles() override;
    const char* ClassName() const override { return StaticClassName; }

    TNeedle& Add() { return static_cast<TNeedle&>(TCollection::Add()); }
    TNeedle& Items(std::int32_t Index) const {
        return static_cast<TNeedle&>(TCollection::Items(Index));
    }
    TRondexBase* Gauge() const { return FGauge; }
    void Report(const TCollectionReport& Report) const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TRondexBase* FGauge;
};

} // namespace rondex
