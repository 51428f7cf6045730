// SPDX-License-Identifier: MIT
#include "light/Rondex.h"

#include "cairocanvas/CairoCanvas.h"
#include "cairocanvas/CairoImage.h"
#include "light/Present.h"
#include "render/DynamicGDIPlusAPI.h"
#include "render/LinkedCairo.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace rondex::light {

namespace {

TCollectionReporter& EditionReporter() {
    static TCollectionReporter reporter;
    return reporter;
}

void ShowDebugMessage(const TCollectionReport& Report) {
    // Without a display FLTK would end the program trying to open one; the
    // report still reaches someone.
    if (!fl_display && !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "String-Debug: %s\n", Report.Text.c_str());
        return;
    }
    // One OK button, as the classic box has.
    const char* close = std::exchange(fl_close, "OK");
    fl_message_title("String-Debug");
    fl_message("%s", Report.Text.c_str());
    fl_close = close;
}

// This edition ships with cairo linked in, so the renderer is always there:
// bound the first time a gauge asks, and again should anyone have unbound it.
bool RendererBound() { return GdiPlusLoaded() || BindLinkedRenderer(); }

} // namespace

TCollectionReporter SetReporter(TCollectionReporter Reporter) {
    return std::exchange(EditionReporter(), std::move(Reporter));
}

// The caption is the scale's, the scale's font and a picture's transparency
// option are the program's to act on, the inner bevel only repaints, and
// system colours are written in this edition's own form.
constexpr TEditionPolicy LightPolicy{.CaptionOnScale = true,
                                     .PicturesHonourTransparency = false,
                                     .ScaleFontRedraws = false,
                                     .InnerBevelResizes = false,
                                     .AntiAliasedOnScaleColor = true,
                                     .SystemColorForm = LightSystemColor};

TRondex::TRondex(Fl_Group* Parent)
    : TRondexBase(LightPolicy), FControl(new TPaintBox(Parent)), FOwnsControl(Parent == nullptr) {
    // The scale takes the control's colour and font as they are now, before
    // the control gets its own colour below.
    CreateParts();
    SetUseGDIPlus(true);
    FControl->SetColor(LightSystemColor(COLOR_BTNFACE));
    FControl->size(200, 200);
    if (!Parent) ApplyStandaloneDefaults();
    FControl->OnPaint = [this](TPaintBox& Sender) { PaintControl(Sender); };
    FControl->OnResize = [this](TPaintBox& Sender) { ControlResized(Sender); };
    FControl->OnDestroy = [this](TPaintBox&) { FControl = nullptr; };
    FControl->OnHandle = [this](TPaintBox& Sender, int Event) { return HandleControl(Sender, Event); };
    InvalidateGauge();
}

TRondex::~TRondex() {
    // A frame due after the gauge is gone would run on freed memory.
    Fl::remove_timeout(&TRondex::FrameTimeout, this);
    Unbind();
}

void TRondex::Unbind() {
    if (!FControl) return;
    TPaintBox* control = std::exchange(FControl, nullptr);
    control->OnPaint = nullptr;
    control->OnResize = nullptr;
    control->OnDestroy = nullptr;
    control->OnHandle = nullptr;
    control->redraw();
    if (FOwnsControl) delete control;
}

TColor TRondex::Color() const {
    return FControl ? FControl->Color() : LightSystemColor(COLOR_BTNFACE);
}

const TFont& TRondex::Font() const { return FControl ? FControl->Font() : EditionFont(); }

const TFont& TRondex::CaptionMeasureFont() const {
    return FControl ? FControl->CanvasFont() : EditionFont();
}

void TRondex::Invalidate() {
    if (FControl) FControl->redraw();
}

void TRondex::InvalidateNeedleArea(const TRect& Before, const TRect& After) {
    if (!FControl) return;
    // Held to the control, so that no neighbour's area is marked.
    const TRect client = FControl->ClientRect();
    for (const TRect* r : {&Before, &After}) {
        const TRect box = Intersect(*r, client);
        if (!box.IsEmpty())
            FControl->damage(FL_DAMAGE_USER1, FControl->x() + box.Left, FControl->y() + box.Top,
                             box.Width(), box.Height());
    }
}

TSystemColorSet TRondex::CurrentSystemColors() const {
    return {SchemeColor(COLOR_WINDOW), SchemeColor(COLOR_WINDOWTEXT), SchemeColor(COLOR_BTNFACE),
            SchemeColor(COLOR_BTNSHADOW), SchemeColor(COLOR_BTNHIGHLIGHT)};
}

bool TRondex::AntiAliased() const { return UseGDIPlus() && RendererBound(); }

void TRondex::ReportMisuse(const TCollectionReport& Report) const { light::ReportMisuse(Report); }

void ReportMisuse(const TCollectionReport& Report) {
    // A copy: the handler may install another one.
    const TCollectionReporter reporter = EditionReporter();
    if (reporter)
        reporter(Report);
    else
        ShowDebugMessage(Report);
}

void TRondex::PaintControl(TPaintBox& Sender) {
    const TRect client = Sender.ClientRect();
    if (client.IsEmpty()) return;
    // Exceptions must not cross FLTK's event loop (an image too large to
    // allocate, say); the scale image then stays stale and the next paint
    // tries again.
    // FLTK clips the drawing to what is damaged: a needle move damages where
    // the needle was and where it is. Only the box around that is painted
    // and sent; the image keeps whatever it held elsewhere, which is never
    // shown.
    int x = 0, y = 0, w = 0, h = 0;
    fl_clip_box(Sender.x(), Sender.y(), client.Right, client.Bottom, x, y, w, h);
    const TRect part{x - Sender.x(), y - Sender.y(), x - Sender.x() + w, y - Sender.y() + h};
    if (part.IsEmpty()) return;
    try {
        FImage.SetSize(client.Right, client.Bottom);
        {
            // Only the colours are shown, and each paint copies the scale
            // image over its box first: the alpha is never read.
            TCairoCanvas canvas(FImage, false);
            PaintParts(canvas, client, &part, 1);
        }
        PresentImage(FImage, part, x, y);
    } catch (...) {
    }
}

void TRondex::ControlResized(TPaintBox&) { InvalidateGauge(); }

TBitmap TRondex::RenderToImage(std::int32_t Width, std::int32_t Height, double DevicePixelRatio) {
    return RenderOnCairo(*this, Width, Height, DevicePixelRatio);
}

// --- Needle animation -----------------------------------------------------

namespace {

// FLTK cannot tell the screen's refresh rate; this is the common one.
constexpr double FrameSeconds = 1.0 / 60;

} // namespace

bool TRondex::FramesRunning() const {
    return Fl::has_timeout(&TRondex::FrameTimeout, const_cast<TRondex*>(this)) != 0;
}

void TRondex::StartAnimationFrames() { Fl::add_timeout(FrameSeconds, &TRondex::FrameTimeout, this); }

void TRondex::StopAnimationFrames() { Fl::remove_timeout(&TRondex::FrameTimeout, this); }

void TRondex::FrameTimeout(void* Gauge) {
    auto* self = static_cast<TRondex*>(Gauge);
    // Queued before the frame runs, so that the frame that settles the last
    // needle removes it again; counted from when this one was due, so the
    // rate holds however long a frame takes.
    Fl::repeat_timeout(FrameSeconds, &TRondex::FrameTimeout, Gauge);
    self->AnimationFrame();
}

} // namespace rondex::light
