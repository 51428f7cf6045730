// SPDX-License-Identifier: MIT
// Needles, their knobs, and the zone tracking that raises the gauge's zone
// events.
#pragma once

#include "core/Animation.h"
#include "core/Collection.h"
#include "core/Graphics.h"
#include "core/Types.h"

#include <cstdint>
#include <memory>

namespace rondex {

class TRondexBase;
class TNeedle;

// Where a needle may touch pixels, in control coordinates: a few boxes in a
// row along its length and the knob's box. Boxes may overlap; none is empty.
// A slanted long needle covers a thin strip of them where its one bounding
// box would cover a square.
struct TNeedleFootprint {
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
};

// The knob at a needle's pivot. Its changes repaint the gauge directly.
class TNeedleCenter : public TPersistent {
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

class TNeedle : public TCollectionItem {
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

class TNeedles : public TCollection {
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
