// The gauge both editions derive from: its own state, its scale and needles,
// the zone events and the paint pipeline. What belongs to the host control
// (colour, font, caption, repaint, loading state, system colours, number
// format) comes through the virtual hooks below, which each edition supplies.
#pragma once

#include "core/Graphics.h"
#include "core/Needles.h"
#include "core/Scale.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rondex {

class TRondexBase;

using TNeedleZoneEvent = std::function<void(TObject* Sender, std::int32_t N, std::int32_t Z)>;

// Where the dial lies within the drawing area, as Paint hands it to the scale
// and the needles.
struct TDialGeometry {
    Extended StartAngle = 0;
    std::int32_t CenterX = 0;
    std::int32_t CenterY = 0;
    std::int32_t DialRadius = 0;
};

// Start angle, centre and radius of the dial for a drawing area of W x H
// pixels. Angles are in degrees: 0 points left, 90 up, and a growing angle
// turns clockwise on the screen.
TDialGeometry ComputeDialGeometry(const TScale& Scale, std::int32_t W, std::int32_t H);

// Draws a frame of Width pixels just inside Rect, TopLeft colour on the left
// and top, BottomRight on the right and bottom (and on the top-right and
// bottom-left corner pixels), and shrinks Rect by Width on every side.
void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight, std::int32_t Width);

class TRondexBase : public TObject {
public:
    TRondexBase();
    TRondexBase(const TRondexBase&) = delete;
    TRondexBase& operator=(const TRondexBase&) = delete;
    ~TRondexBase() override;

    const char* ClassName() const override { return "TRondexBase"; }

    // --- The gauge's own properties -------------------------------------
    // Light colour of the bevels; default the button-highlight system colour.
    TColor BevelHighLightColor() const { return FBevelHighLightColor; }
    void SetBevelHighLightColor(TColor Value);
    // Bevel inside the border; default bvNone.
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    // Bevel at the control's edge; default bvRaised.
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // Dark colour of the bevels; default the button-shadow system colour.
    TColor BevelShadowColor() const { return FBevelShadowColor; }
    void SetBevelShadowColor(TColor Value);
    // Pixels per bevel, 1 and up; default 1.
    std::int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(std::int32_t Value);
    // Default bsNone.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Pixels of plain border in the control's Color between the bevels, 0 and
    // up; default 0.
    std::int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(std::int32_t Value);
    // Default clAboveCenter.
    TCaptionLayout CaptionLayout() const { return FCaptionLayout; }
    void SetCaptionLayout(TCaptionLayout Value);
    TNeedles& Needles() { return *FNeedles; }
    const TNeedles& Needles() const { return *FNeedles; }
    void SetNeedles(const TNeedles& Value) { FNeedles->Assign(Value); }
    TScale& Scale() { return *FScale; }
    const TScale& Scale() const { return *FScale; }
    void SetScale(const TScale& Value) { FScale->Assign(Value); }
    // Draw through the anti-aliased renderer when it is bound.
    bool UseGDIPlus() const { return FUseGDIPlus; }
    void SetUseGDIPlus(bool Value);

    // The first needle's position; 0 without needles. Writes are clamped to the
    // scale's range (NaN becomes Min) and ignored without needles.
    Extended Position() const;
    void SetPosition(Extended Value);

    TNeedleZoneEvent OnNeedleZoneEnter;
    TNeedleZoneEvent OnNeedleZoneExit;

    // --- Notification paths ---------------------------------------------
    // Marks the scale image stale and requests a repaint.
    virtual void InvalidateGauge();
    // Whether the parent's background shows through the gauge.
    virtual bool HasParentBackground() const { return false; }
    virtual void DoNeedleZoneEnter(std::int32_t N, std::int32_t Z);
    virtual void DoNeedleZoneExit(std::int32_t N, std::int32_t Z);
    // Runs every needle's zone check, in index order.
    void CheckNeedleZones();
    virtual void ZonesChanged() { CheckNeedleZones(); }

    // --- What belongs to the host control --------------------------------
    virtual TColor Color() const = 0;
    virtual const TFont& Font() const = 0;
    // The caption text drawn on the scale.
    virtual std::string CaptionText() const = 0;
    // Asks for a repaint later; the cached scale image stays valid.
    virtual void Invalidate() = 0;
    // True while the host is being loaded: collections then do not report.
    virtual bool IsLoading() const { return false; }
    // The RGB value (0x00BBGGRR) of the system colour with this index.
    virtual TColor SystemColor(int Index) const;
    // The form this edition writes a system colour in.
    virtual TColor EncodeSystemColor(int Index) const { return FullSystemColor(Index); }
    // The value text of a scale label.
    virtual std::string FormatValue(Extended Value, std::int32_t Decimals) const;
    // Whether this paint draws anti-aliased.
    virtual bool AntiAliased() const;
    // The colour the anti-aliased pass fills the scale image with.
    virtual TColor AntiAliasedBackground() const { return Color(); }
    // Whether the scale hands its transparency option to its picture.
    virtual bool PicturesHonourTransparency() const { return true; }
    // The scale's font changed: the full edition treats it as a font change of
    // the control itself.
    virtual void ScaleFontChanged() { InvalidateGauge(); }

    // Any colour to RGB (0x00BBGGRR).
    TColor ResolveColor(TColor Value) const {
        return IsSystemColor(Value) ? SystemColor(SystemColorIndex(Value)) : Value;
    }

    // Frames, geometry, the scale and then every needle, on Canvas whose
    // client area is ClientRect.
    void Paint(TCanvas& Canvas, const TRect& ClientRect);

protected:
    // Creates the needles and the scale; the edition calls it once its own
    // colour and font are in place, since the scale copies them.
    void CreateParts();
    // Gives a gauge created without an owner one needle and its tick settings.
    void ApplyStandaloneDefaults();
    // Frames changed size: the host realigns its children, the scale redraws.
    virtual void FrameChanged() { InvalidateGauge(); }
    virtual void BorderStyleChanged() {}
    // Paints the parent's background under the gauge's area; only called on
    // paints that rebuild the scale image.
    virtual void PaintParentBackground(TCanvas&) {}

private:
    TColor FBevelHighLightColor = clBtnHighlight;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    TColor FBevelShadowColor = clBtnShadow;
    std::int32_t FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    std::int32_t FBorderWidth = 0;
    TCaptionLayout FCaptionLayout = clAboveCenter;
    std::unique_ptr<TNeedles> FNeedles;
    std::unique_ptr<TScale> FScale;
    bool FUseGDIPlus = false;
};

} // namespace rondex
