// SPDX-License-Identifier: MIT
// The gauge both editions derive from: its own state, its scale and needles,
// the zone events and the paint pipeline. What belongs to the host control
// (colour, font, caption, repaint, loading state, system colours, number
// format) comes through the virtual hooks below, which each edition supplies.
#pragma once

#include "base/Export.h"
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
// Text arrives as FormatValue made it; whatever the handler leaves there is
// drawn, measured and placed as that text would have been.
using TFormatValueEvent =
    std::function<void(TObject* Sender, Extended Value, std::int32_t Decimals, std::string& Text)>;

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
RONDEX_EXPORT TDialGeometry ComputeDialGeometry(const TScale& Scale, std::int32_t W,
                                                std::int32_t H);

// Draws a frame of Width pixels just inside Rect, TopLeft colour on the left
// and top, BottomRight on the right and bottom (and on the top-right and
// bottom-left corner pixels), and shrinks Rect by Width on every side.
RONDEX_EXPORT void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight,
                           std::int32_t Width);

// How an edition draws and reacts where the editions differ, handed to the
// base once, when the gauge is made; the defaults are the full edition's.
struct TEditionPolicy {
    // The caption is the scale's own text: the plain pass then draws it in
    // the scale's font on the pass's solid background, the anti-aliased pass
    // through the renderer.
    bool CaptionOnScale = false;
    // The scale hands its transparency option to its picture.
    bool PicturesHonourTransparency = true;
    // A change of the scale's font marks the scale image stale, as a font
    // change of the control itself does; else it tells nothing, and the
    // program marks the scale stale itself.
    bool ScaleFontRedraws = true;
    // BevelInner and BevelWidth change the frames as the others do; else
    // they only repaint.
    bool InnerBevelResizes = true;
    // The anti-aliased pass fills the scale image with the scale's colour
    // rather than the control's.
    bool AntiAliasedOnScaleColor = false;
    // The form this edition writes a system colour in.
    TColor (*SystemColorForm)(int Index) = FullSystemColor;
};

class RONDEX_EXPORT TRondexBase : public TObject {
public:
    explicit TRondexBase(const TEditionPolicy& Policy = {});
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

    // Whether the pointer, the wheel and the keys move the first needle (see
    // core/Interaction.h); default false, as a gauge only shows its value.
    bool Interactive() const { return FInteractive; }
    void SetInteractive(bool Value);

    // Whether the first needle's drawn value is shown as text, half the dial
    // radius below the pivot (away from the middle of the arc, where a
    // clBelowCenter caption goes; above the pivot when the caption is there),
    // in the scale's font and the values' colour, its text made as a label's
    // (Decimals, FormatValue, OnFormatValue, which is then asked on every
    // change of the first needle and every paint of the readout) up to its
    // first line break. It
    // is moved inside the drawing area near its edges, and left out when it
    // does not fit there whole, as a cut-off number reads as another. It is
    // drawn over the scale and under the needles on every paint; default
    // false.
    bool ShowReadout() const { return FShowReadout; }
    void SetShowReadout(bool Value);

    TNeedleZoneEvent OnNeedleZoneEnter;
    TNeedleZoneEvent OnNeedleZoneExit;
    // Fired after input has moved the first needle; a position set by the
    // program raises nothing here.
    TNotifyEvent OnChange;
    // Rewrites each value text of the scale (units, digit grouping, a time of
    // day); unset, the texts are FormatValue's. It is asked again on every
    // rebuild of the scale image, for the scale's ends as well as for each
    // label, so it should answer the same for the same value. A paint of the
    // gauge from inside it shows the scale image as far as it is drawn.
    TFormatValueEvent OnFormatValue;

    // --- Notification paths ---------------------------------------------
    // Marks the scale image stale and requests a repaint.
    void InvalidateGauge();
    // Whether the parent's background shows through the gauge.
    virtual bool HasParentBackground() const { return false; }
    virtual void DoChange();
    virtual void DoNeedleZoneEnter(std::int32_t N, std::int32_t Z);
    virtual void DoNeedleZoneExit(std::int32_t N, std::int32_t Z);
    // Runs every needle's zone check, in index order.
    void CheckNeedleZones();
    void ZonesChanged() { CheckNeedleZones(); }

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
    // The system colours as they resolve now. The cached images are drawn
    // again when these differ from the ones they were drawn in; an edition
    // that marks the scale stale itself whenever they change (as the Qt
    // edition does on a palette change) keeps this constant.
    virtual TSystemColorSet CurrentSystemColors() const { return {}; }
    // The system colour Index in the form this edition writes it in.
    TColor EncodeSystemColor(int Index) const { return FPolicy.SystemColorForm(Index); }
    // The value text of a scale label: fixed notation with Decimals digits
    // after a full stop, whatever the C locale says.
    virtual std::string FormatValue(Extended Value, std::int32_t Decimals) const;
    // The text a scale label shows: FormatValue's, then OnFormatValue's.
    std::string ValueText(Extended Value, std::int32_t Decimals);
    // Whether this paint draws anti-aliased.
    virtual bool AntiAliased() const;
    const TEditionPolicy& Policy() const { return FPolicy; }
    // The colour the anti-aliased pass fills the scale image with.
    TColor AntiAliasedBackground() const;
    // The scale's font changed.
    void ScaleFontChanged() {
        if (FPolicy.ScaleFontRedraws) InvalidateGauge();
    }
    // The font the anti-aliased pass measures a caption on the scale in.
    virtual const TFont& CaptionMeasureFont() const { return Font(); }
    // Where the misuse reports of this gauge's scale, zones and needles go;
    // by default the process-wide reporter, which raises them.
    virtual void ReportMisuse(const TCollectionReport& Report) const {
        DeliverCollectionReport(Report);
    }

    // Any colour to RGB (0x00BBGGRR).
    TColor ResolveColor(TColor Value) const {
        return IsSystemColor(Value) ? SystemColor(SystemColorIndex(Value)) : Value;
    }

    // Frames, geometry, the scale and then every needle, on Canvas whose
    // client area is ClientRect.
    void Paint(TCanvas& Canvas, const TRect& ClientRect);
    // What Paint draws, but only on the Count boxes of Parts (client
    // coordinates, not overlapping), each pixel there the same as Paint's:
    // the frames and the scale come from a layer kept between calls and
    // rebuilt only when something on it changes, and only the needles that
    // reach a part are drawn, whole. Pixels outside the parts may change:
    // Canvas is clipped to them or a scratch image of which only the parts
    // are shown. The edition's own paint goes through here.
    void PaintParts(TCanvas& Canvas, const TRect& ClientRect, const TRect* Parts, int Count);
    // Whether every needle PaintParts would draw for these parts lies
    // wholly inside them, Parts not overlapping one another: then it may
    // draw on pixels of which only the parts are repainted.
    bool NeedlesWithin(const TRect& ClientRect, const TRect* Parts, int Count);
    // Whether a paint of ClientRect at Scale rebuilds the scale image over
    // the parent's background, which it then fetches first.
    bool ParentBackgroundDue(const TPixelScale& Scale, const TRect& ClientRect) const;
    // A needle's look or position changed: repaints where it was last shown
    // and where it is now, or everything when the gauge cannot tell.
    void NeedleChanged(TNeedle& Needle);
    // Moves every needle on its way (see TNeedle::AnimationTime) Milliseconds
    // further, repainting where each was shown and where it is now; what the
    // edition's frame timer calls with the time since its last frame. Stops
    // the frames once no needle moves, and returns whether any still does.
    bool AdvanceAnimation(Extended Milliseconds);

protected:
    // A needle has set off: the edition runs a frame timer that calls
    // AdvanceAnimation until StopAnimationFrames. Neither comes twice in a
    // row.
    virtual void StartAnimationFrames() {}
    virtual void StopAnimationFrames() {}
    // Milliseconds on a steady clock; each frame moves the needles by the
    // time it says has passed since the last one.
    virtual Extended FrameClock() const;
    // What the edition's frame timer runs.
    void AnimationFrame();
    // Creates the needles and the scale; the edition calls it once its own
    // colour and font are in place, since the scale copies them.
    void CreateParts();
    // Gives a gauge created without an owner one needle and its tick settings.
    void ApplyStandaloneDefaults();
    // Frames changed size: the host realigns its children, the scale redraws.
    virtual void FrameChanged() { InvalidateGauge(); }
    // BevelInner or BevelWidth changed.
    void InnerBevelChanged() { FPolicy.InnerBevelResizes ? FrameChanged() : Invalidate(); }
    virtual void BorderStyleChanged() {}
    // Interactive changed: the host takes focus, or stops taking it.
    virtual void InteractiveChanged() { Invalidate(); }
    // Paints the parent's background under the gauge's area; only called on
    // paints that rebuild the scale image.
    virtual void PaintParentBackground(TCanvas&) {}
    // Asks for a repaint of two boxes in client coordinates, either possibly
    // empty; by default the whole control.
    virtual void InvalidateNeedleArea(const TRect& Before, const TRect& After) {
        (void)Before, (void)After;
        Invalidate();
    }
    // The same for the boxes a needle was shown in and those it covers now;
    // by default their two bounding boxes.
    virtual void InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                           const TNeedleFootprint& After) {
        InvalidateNeedleArea(Before.Box(), After.Box());
    }

private:
    friend class TNeedle;
    TEditionPolicy FPolicy;
    void NeedleMotionStarted();
    // Whether StartAnimationFrames came last.
    bool FFramesRunning = false;
    Extended FLastFrame = 0;

    // Everything the cached layer shows besides the scale image.
    struct TLayerKey {
        TRect Client;
        TColor Light = 0, Dark = 0, Color = 0;
        TBevelCut Outer = bvNone, Inner = bvNone;
        std::int32_t BevelWidth = 0, BorderWidth = 0;
        TPixelScale Scale;
        TSystemColorSet SystemColors{};
        friend bool operator==(const TLayerKey&, const TLayerKey&) = default;
    };
    TLayerKey LayerKey(const TRect& ClientRect, const TPixelScale& Scale) const;
    // Paint's steps up to the scale; leaves the drawing area in Rect.
    void PaintFramesAndScale(TCanvas& Canvas, TRect& Rect, TDialGeometry& Geometry);
    // The drawing area the frames leave of ClientRect, as Frame3D shrinks it.
    TRect FramedArea(const TRect& ClientRect) const;
    // ComputeDialGeometry for the drawing area Area, whose Right and Bottom
    // may lie before its Left and Top when frames swallow it.
    TDialGeometry DialGeometry(const TRect& Area);

    // The last dial geometry worked out and all it came from: every paint
    // asks for the same one, and its sines cost more than the rest of the
    // paint's own work.
    struct TGeometryKey {
        std::int32_t W = 0, H = 0;
        std::int32_t Width = 0, Margin = 0, Angle = 0, AngleOffset = 0;
        TScaleAlignment Align = saCenter;
        friend bool operator==(const TGeometryKey&, const TGeometryKey&) = default;
    };
    TGeometryKey FGeometryKey;
    TDialGeometry FGeometry;
    bool FGeometryKnown = false;

    TBitmap FLayer;
    TLayerKey FLayerKey;
    bool FLayerValid = false;
    // The drawing area and geometry of the last PaintParts.
    TRect FShownArea;
    TDialGeometry FShownGeometry;
    // A paint found a needle away from where it was last shown, on the same
    // dial: the next needle change repaints everything.
    bool FNeedleLeftBehind = false;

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
    bool FInteractive = false;

    // The readout as the last PaintParts placed it: its text, the box of the
    // pixels it drew (empty when it drew none), and the band across the
    // drawing area that a text of its font takes at its place, which holds
    // whatever text comes next. Known once a paint has placed it.
    struct TReadoutShown {
        std::string Text;
        TRect Box, Band;
        bool Known = false;
    };
    TReadoutShown FReadout;
    bool FShowReadout = false;
    // Defined in Readout.cpp.
    std::string ReadoutText();
    // Places the readout on the drawing area Area of the dial g and draws it
    // when it meets one of the Count Parts (with Parts null, always);
    // remembers what it showed when Record.
    void PaintReadout(TCanvas& Canvas, const TRect& Area, const TDialGeometry& g,
                      const TRect* Parts, int Count, bool Record);
    // Where the next paint's readout may draw: the box shown while the text
    // stays, else the band; the whole client before the first paint.
    TRect ReadoutReach(const TRect& ClientRect);
    // NeedleChanged's repaint request with the readout on: the readout's band
    // as well when the change rewrites its text.
    void ReadoutNeedleChanged(const TNeedle& Needle, const TNeedleFootprint& Before);
};

// Hands a report of one of a gauge's parts to the gauge's edition, or to the
// process-wide reporter when the part belongs to no gauge.
inline void ReportThrough(const TRondexBase* Gauge, const TCollectionReport& Report) {
    if (Gauge)
        Gauge->ReportMisuse(Report);
    else
        DeliverCollectionReport(Report);
}

} // namespace rondex
