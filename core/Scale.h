// SPDX-License-Identifier: MIT
// The scale of a gauge: its settings, its two sets of tick marks, its zones,
// and the cached image of everything on the dial that does not move.
#pragma once

#include "core/Collection.h"
#include "base/Export.h"
#include "core/Graphics.h"
#include "core/Types.h"

#include <cstdint>
#include <string>

namespace rondex {

class TRondexBase;
class TScale;

// Major or minor tick marks. Every change marks the owning scale's image stale.
class RONDEX_EXPORT TTicks : public TPersistent {
public:
    static constexpr const char* StaticClassName = "TTicks";
    explicit TTicks(TRondexBase* Gauge);
    ~TTicks() override { FGauge = nullptr; }
    const char* ClassName() const override { return StaticClassName; }

    // Default clBlack.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Intervals along the whole arc (major) or between two major ticks (minor);
    // 1 .. 2147483647, default 10.
    std::int32_t Count() const { return FCount; }
    void SetCount(std::int32_t Value);
    // Pixels from the tick radius inwards (a line) or the disc radius (a circle);
    // 0 .. 2147483647, default 5.
    std::int32_t Length() const { return FLength; }
    void SetLength(std::int32_t Value);
    // Pen width in pixels; 1 .. 2147483647, default 1.
    std::int32_t Width() const { return FWidth; }
    void SetWidth(std::int32_t Value);
    // Default tsLine. Not copied by Assign.
    TTickShape Shape() const { return FShape; }
    void SetShape(TTickShape Value);

    void Report(const TCollectionReport& Report) const override;

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Changed();

    TColor FColor = clBlack;
    std::int32_t FCount = 10;
    TRondexBase* FGauge;
    std::int32_t FLength = 5;
    std::int32_t FWidth = 1;
    TTickShape FShape = tsLine;
};

// A coloured stretch of the band: from the previous zone's Position (the
// scale's Min for the first zone) up to its own.
class RONDEX_EXPORT TZone : public TCollectionItem {
public:
    static constexpr const char* StaticClassName = "TZone";
    const char* ClassName() const override { return StaticClassName; }

    // Starts as the scale's Color.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The zone's upper end, a scale value (a percentage of the range with
    // soZonesAsPercentage). Starts at the scale's Min. Every write re-sorts the
    // collection, even an unchanged one.
    Extended Position() const { return FPosition; }
    void SetPosition(Extended Value);
    // An invisible zone is not drawn but still covers its stretch. Default true.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

protected:
    void Created() override;
    void AssignTo(TPersistent& Dest) const override;

private:
    TRondexBase* Gauge() const;

    TColor FColor = 0;
    Extended FPosition = 0;
    bool FVisible = false;
};

// The zones of a scale, kept sorted by Position.
class RONDEX_EXPORT TZones : public TCollection {
public:
    static constexpr const char* StaticClassName = "TZones";
    explicit TZones(TRondexBase* Gauge);
    ~TZones() override;
    const char* ClassName() const override { return StaticClassName; }

    TZone& Add() { return static_cast<TZone&>(TCollection::Add()); }
    TZone& Items(std::int32_t Index) const {
        return static_cast<TZone&>(TCollection::Items(Index));
    }
    TRondexBase* Gauge() const { return FGauge; }
    void Report(const TCollectionReport& Report) const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    friend class TZone;
    // Re-sorts after Moved's Position was written, leaving the order the
    // list's quicksort would.
    void SortByPosition(const TZone& Moved);

    TRondexBase* FGauge;
};

// Every setting of a gauge's scale, and the cached image of the rendered scale
// that paints copy while nothing has changed.
class RONDEX_EXPORT TScale : public TPersistent {
public:
    static constexpr const char* StaticClassName = "TScale";
    explicit TScale(TRondexBase& Gauge);
    ~TScale() override;
    const char* ClassName() const override { return StaticClassName; }

    // Default saCenter. Left and right alignments limit Angle to 180, the
    // bottom corners to 90.
    TScaleAlignment Align() const { return FAlign; }
    void SetAlign(TScaleAlignment Value);
    // Degrees of arc, 3 .. 360 (180 or 90 by Align); default 270.
    std::int32_t Angle() const { return FAngle; }
    void SetAngle(std::int32_t Value);
    // Degrees added to the alignment's start angle, -360 .. 360; default 0.
    std::int32_t AngleOffset() const { return FAngleOffset; }
    void SetAngleOffset(std::int32_t Value);
    // The colour new zones start with; starts as the gauge's Color.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Digits after the decimal separator of the values, 0 .. 9; default 0.
    std::int32_t Decimals() const { return FDecimals; }
    void SetDecimals(std::int32_t Value);
    // Default sdCW: values grow clockwise.
    TScaleDirection Direction() const { return FDirection; }
    void SetDirection(TScaleDirection Value);
    // Font of the values; starts as a copy of the gauge's Font.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    // Pixels between the band and the drawing area's edge, 0 .. 2147483647;
    // default 4.
    std::int32_t Margin() const { return FMargin; }
    void SetMargin(std::int32_t Value);
    // The range; Max stays at least 1e-6 above Min at every magnitude, NaN and
    // infinite writes are ignored.
    // Defaults 0 and 100.
    Extended Max() const { return FMax; }
    void SetMax(Extended Value);
    Extended Min() const { return FMin; }
    void SetMin(Extended Value);
    Extended ScaleRange() const;
    // Default {soShowMajorTicks, soShowMinorTicks, soShowValues, soShowZones}.
    TScaleOptions Options() const { return FOptions; }
    void SetOptions(TScaleOptions Value);
    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& Value) { FPicture.Assign(Value); }
    TTicks& TicksMajor() { return FTicksMajor; }
    const TTicks& TicksMajor() const { return FTicksMajor; }
    void SetTicksMajor(const TTicks& Value) { FTicksMajor.Assign(Value); }
    TTicks& TicksMinor() { return FTicksMinor; }
    const TTicks& TicksMinor() const { return FTicksMinor; }
    void SetTicksMinor(const TTicks& Value) { FTicksMinor.Assign(Value); }
    // Pixels the ticks sit inside the band's centre line (negative: outside);
    // default 0.
    std::int32_t TicksOffset() const { return FTicksOffset; }
    void SetTicksOffset(std::int32_t Value);
    // A hidden scale still shows background, picture and caption. Default true.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Width of the zone band in pixels, 1 .. 2147483647; default 10.
    std::int32_t Width() const { return FWidth; }
    void SetWidth(std::int32_t Value);
    TZones& Zones() { return FZones; }
    const TZones& Zones() const { return FZones; }
    void SetZones(const TZones& Value) { FZones.Assign(Value); }
    // The caption text of editions whose control has none of its own. A plain
    // field: writing it does not mark the image stale.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }

    void Report(const TCollectionReport& Report) const override;

    // Marks the cached image stale and asks the gauge for a repaint.
    virtual void Changed();
    // Whether the next Draw rebuilds the cached image.
    bool Dirty() const { return FDirty; }
    // Whether Draw on a canvas of Scale with this Rect rebuilds it: when it
    // is dirty, and also when it was drawn for another size or ratio; never
    // from inside a rebuild.
    bool Rebuilds(const TPixelScale& Scale, const TRect& Rect) const;
    // With soAutoLabels: whether the needles now want the caption somewhere
    // else than the image shows it.
    bool CaptionMoved() const;
    const TBitmap& Buffer() const {
        TakeBack();
        return FBuffer;
    }
    // Frees the cached image once Holder, the layer the gauge's paints copy
    // from, holds a copy of it at pixel (X, Y): a gauge keeps one image of
    // its size, not two. Until Holder changes, the image is taken back from
    // it when it is wanted again; whoever changes Holder takes it back first.
    void ReleaseInto(const TBitmap& Holder, std::int32_t X, std::int32_t Y);
    void TakeBack() const;
    bool BufferReleased() const { return FReleased.Holder != nullptr; }
    // The released image not taken back, for a rebuild that is due anyway.
    void ForgetReleased() { FReleased = {}; }

    // Rebuilds the cached image when it is stale, then copies it onto Canvas
    // at (Rect.Left, Rect.Top). CenterX and CenterY are relative to that corner.
    virtual void Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle,
                      std::int32_t CenterX, std::int32_t CenterY, std::int32_t DialRadius);

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    friend class TScalePainter;
    void PictureChanged();
    void FontChanged();

    TScaleAlignment FAlign = saCenter;
    std::int32_t FAngle = 270;
    std::int32_t FAngleOffset = 0;
    mutable TBitmap FBuffer;
    // Where the released image lives on, and its sizes: units, then pixels.
    struct TReleased {
        const TBitmap* Holder = nullptr;
        std::int32_t X = 0, Y = 0;
        std::int32_t UnitWidth = 0, UnitHeight = 0, Width = 0, Height = 0;
    };
    mutable TReleased FReleased;
    TColor FColor = 0;
    std::int32_t FDecimals = 0;
    TScaleDirection FDirection = sdCW;
    bool FDrawingPicture = false;
    TFont FFont;
    std::int32_t FMargin = 4;
    Extended FMax = 100;
    Extended FMin = 0;
    TScaleOptions FOptions = {soShowMajorTicks, soShowMinorTicks, soShowValues, soShowZones};
    TRondexBase* FGauge;
    TPicture FPicture;
    bool FDirty = true;
    // A rebuild is running: a paint from inside it (a format handler's)
    // shows the image as far as it is drawn.
    bool FRebuilding = false;
    TTicks FTicksMajor;
    TTicks FTicksMinor;
    std::int32_t FTicksOffset = 0;
    bool FVisible = true;
    std::int32_t FWidth = 10;
    TZones FZones;
    std::string FCaption;
    // The gauge's system colours as they resolved for the last rebuild.
    TSystemColorSet FSystemColors{};
    // With soAutoLabels: the caption's box before it was moved off the
    // needles and how far it was moved, as of the last rebuild, so a paint can
    // tell whether a needle's move asks for another.
    TRect FCaptionBox;
    TPoint FCaptionShift;
    struct TCaptionDial {
        Extended StartAngle = 0;
        std::int32_t CX = 0, CY = 0, R = 0, W = 0, H = 0;
    } FCaptionDial;
};

} // namespace rondex
