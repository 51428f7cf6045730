// SPDX-License-Identifier: MIT
// TRondex, the lightweight edition of the gauge: a plain object that paints
// an FLTK control of its own (TPaintBox) on a parent group.
//
//   rondex::light::TRondex gauge(group);   // on a parent: no needle yet
//   gauge.Needles().Add();
//   gauge.SetPosition(42);
//
// It draws exactly as the Qt edition does, except where this edition is
// meant to differ: the caption is Scale().Caption(), anti-aliased drawing
// (cairo, linked) is on by default and chosen by UseGDIPlus alone, the
// anti-aliased background is Scale().Color(), values always use ".", system
// colours come from FLTK's scheme, RenderToImage draws at ratio 1 and scales
// up to any other (FLTK 1.3 knows no pixel ratio), and misuse of its
// collections is shown in a "String-Debug" message box, after which the
// program goes on.
#pragma once

#include "base/Export.h"
#include "core/Interaction.h"
#include "core/RondexBase.h"
#include "light/Collection.h"
#include "light/PaintBox.h"

#include <FL/Fl_Group.H>

#include <string>

namespace rondex::light {

class RONDEX_EXPORT TRondex : public TRondexBase {
public:
    // Creates Control on Parent, or on none. Without a parent the gauge starts
    // with one needle, 10 major ticks of length 15 and 4 minor ticks of
    // length 10, and frees the control with itself; on a parent it has no
    // needle, both tick sets keep count 10 and length 5, and the control
    // belongs to the parent.
    explicit TRondex(Fl_Group* Parent = nullptr);
    ~TRondex() override;

    const char* ClassName() const override { return "TRondex"; }

    // The control the gauge paints, 200 x 200 with colour 0x8000000F at
    // first; nullptr once its parent has destroyed it. Set its alignment,
    // colour and font directly: a change of its colour or font does not make
    // the scale image stale.
    TPaintBox* Control() const { return FControl; }

    // --- What the control supplies ----------------------------------------
    TColor Color() const override;
    const TFont& Font() const override;
    std::string CaptionText() const override { return Scale().Caption(); }
    void Invalidate() override;
    TColor SystemColor(int Index) const override { return SchemeColor(Index); }
    // FLTK's scheme, or the classic table before a display is open: either
    // may change without the gauge being told.
    TSystemColorSet CurrentSystemColors() const override;
    bool AntiAliased() const override;
    const TFont& CaptionMeasureFont() const override;
    void ReportMisuse(const TCollectionReport& Report) const override;

    // --- Headless rendering -------------------------------------------------
    // The gauge as its control would show it at Width x Height, drawn through
    // the same cairo canvas on a bitmap of its own: no window and no display
    // are needed (without one, system colours come from the classic table, as
    // for a control not yet shown). The control keeps its own size. Only a
    // DevicePixelRatio of 1 is drawn natively; any other draws at Width x
    // Height and scales that up to the rounded device size (by pixel
    // replication for whole ratios, bilinear otherwise), so a hi-DPI copy is
    // as sharp as the plain one and no sharper. Empty for an empty or
    // unrepresentable size, or a failed paint. WritePng (light/Snapshot.h)
    // saves it.
    TBitmap RenderToImage(std::int32_t Width, std::int32_t Height, double DevicePixelRatio = 1);

    // --- Needle animation ---------------------------------------------------
    // Whether FLTK holds the frame timeout: only while a needle with an
    // AnimationTime is on its way, 60 times a second.
    bool FramesRunning() const;

protected:
    void InvalidateNeedleArea(const TRect& Before, const TRect& After) override;
    void InteractiveChanged() override;
    void StartAnimationFrames() override;
    void StopAnimationFrames() override;

private:
    static void FrameTimeout(void* Gauge);
    void PaintControl(TPaintBox& Sender);
    // With Interactive on: FLTK's pointer, wheel, key and focus events.
    int HandleControl(TPaintBox& Sender, int Event);
    void ControlResized(TPaintBox& Sender);
    void Unbind();

    TPaintBox* FControl = nullptr;
    bool FOwnsControl = false;
    // The off-screen image each paint draws into before one block copy to
    // the screen, kept between paints (see PaintControl).
    TBitmap FImage;
    TPointerDrag FDrag;
};

// How this edition reports misuse: of a gauge's collections, fonts and
// picture, of its control's fonts, and of the collections of
// light/Collection.h. The default shows a modal message box captioned
// "String-Debug" with the report's text and returns once the user has closed
// it. An empty function restores the default. Returns the handler installed
// before.
RONDEX_EXPORT TCollectionReporter SetReporter(TCollectionReporter Reporter);

} // namespace rondex::light
