#include "core/RondexBase.h"

#include "core/Geometry.h"
#include "core/SetterSupport.h"
#include "render/DynamicGDIPlusAPI.h"

#include <algorithm>
#include <cstdio>

namespace rondex {

using detail::IntMax;
using detail::Store;

TRondexBase::TRondexBase() = default;

TRondexBase::~TRondexBase() {
    FScale.reset();
    FNeedles.reset();
}

void TRondexBase::CreateParts() {
    FNeedles = std::make_unique<TNeedles>(this);
    FScale = std::make_unique<TScale>(*this);
    FBevelHighLightColor = EncodeSystemColor(COLOR_BTNHIGHLIGHT);
    FBevelShadowColor = EncodeSystemColor(COLOR_BTNSHADOW);
    FBevelOuter = bvRaised;
    FBevelWidth = 1;
    FBorderStyle = bsNone;
    FCaptionLayout = clAboveCenter;
}

void TRondexBase::ApplyStandaloneDefaults() {
    FNeedles->Add();
    FScale->TicksMajor().SetCount(10);
    FScale->TicksMajor().SetLength(15);
    FScale->TicksMinor().SetCount(4);
    FScale->TicksMinor().SetLength(10);
}

// --- Properties -----------------------------------------------------------

void TRondexBase::SetBevelHighLightColor(TColor Value) {
    // Bevels are drawn around the cached image, never into it.
    if (Store(FBevelHighLightColor, Value)) Invalidate();
}
void TRondexBase::SetBevelShadowColor(TColor Value) {
    if (Store(FBevelShadowColor, Value)) Invalidate();
}
void TRondexBase::SetBevelInner(TBevelCut Value) {
    if (Store(FBevelInner, Value)) FrameChanged();
}
void TRondexBase::SetBevelOuter(TBevelCut Value) {
    if (Store(FBevelOuter, Value)) FrameChanged();
}
void TRondexBase::SetBevelWidth(std::int32_t Value) {
    if (Store(FBevelWidth, std::clamp(Value, 1, IntMax))) FrameChanged();
}
void TRondexBase::SetBorderWidth(std::int32_t Value) {
    if (Store(FBorderWidth, std::clamp(Value, 0, IntMax))) FrameChanged();
}
void TRondexBase::SetBorderStyle(TBorderStyle Value) {
    if (Store(FBorderStyle, Value)) BorderStyleChanged();
}
void TRondexBase::SetCaptionLayout(TCaptionLayout Value) {
    if (Store(FCaptionLayout, Value)) InvalidateGauge();
}
void TRondexBase::SetUseGDIPlus(bool Value) {
    if (Store(FUseGDIPlus, Value)) InvalidateGauge();
}

Extended TRondexBase::Position() const {
    return FNeedles->Count() > 0 ? FNeedles->Items(0).Position() : 0;
}

void TRondexBase::SetPosition(Extended Value) {
    if (FNeedles->Count() == 0) return;
    // Written so that a NaN, which compares false with everything, becomes Min.
    if (!(Value >= FScale->Min())) Value = FScale->Min();
    if (Value > FScale->Max()) Value = FScale->Max();
    FNeedles->Items(0).SetPosition(Value);
}

// --- Notification paths ---------------------------------------------------

void TRondexBase::InvalidateGauge() { FScale->Changed(); }

void TRondexBase::DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) {
    if (OnNeedleZoneEnter) OnNeedleZoneEnter(this, N, Z);
}

void TRondexBase::DoNeedleZoneExit(std::int32_t N, std::int32_t Z) {
    if (OnNeedleZoneExit) OnNeedleZoneExit(this, N, Z);
}

void TRondexBase::CheckNeedleZones() {
    if (!FNeedles) return;
    // The count is read afresh each round: a zone handler may add or free
    // needles. When the slot just checked holds another needle afterwards
    // (the checked one, or one before it, was freed), that needle has slid in
    // unchecked and is checked in the same slot. Only IDs of live needles are
    // compared, never the freed object.
    for (std::int32_t i = 0; i < FNeedles->Count();) {
        const std::int32_t id = FNeedles->Items(i).ID();
        FNeedles->Items(i).CheckZone();
        if (i < FNeedles->Count() && FNeedles->Items(i).ID() != id) continue;
        ++i;
    }
}

TColor TRondexBase::SystemColor(int Index) const { return ClassicSystemColor(Index); }

std::string TRondexBase::FormatValue(Extended Value, std::int32_t Decimals) const {
    char text[512];
    std::snprintf(text, sizeof text, "%.*Lf", int(std::clamp(Decimals, 0, 9)), Value);
    return text;
}

bool TRondexBase::AntiAliased() const { return FUseGDIPlus && GdiPlusLoaded(); }

// --- Paint ----------------------------------------------------------------

void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight,
             std::int32_t Width) {
    if (Width <= 0) return;
    std::int32_t l = Rect.Left, t = Rect.Top, r = Rect.Right - 1, b = Rect.Bottom - 1;
    // Rings past the point where the frame has swallowed the rectangle draw
    // nothing, so a huge width costs no more than the pixels it covers.
    for (std::int32_t i = 0; i < Width && l <= r && t <= b; ++i) {
        Canvas.SetBrushColor(TopLeft);
        Canvas.FillRect({l, t, l + 1, b + 1});
        Canvas.FillRect({l, t, r, t + 1});
        Canvas.SetBrushColor(BottomRight);
        Canvas.FillRect({r, t, r + 1, b + 1});
        Canvas.FillRect({l, b, r + 1, b + 1});
        ++l, ++t, --r, --b;
    }
    const auto shrink = [Width](std::int32_t v, int dir) {
        return ClampToInt32(std::int64_t(v) + std::int64_t(dir) * Width);
    };
    Rect = {shrink(Rect.Left, 1), shrink(Rect.Top, 1), shrink(Rect.Right, -1),
            shrink(Rect.Bottom, -1)};
}

TDialGeometry ComputeDialGeometry(const TScale& Scale, std::int32_t W, std::int32_t H) {
    // Widths and margins go up to 2^31 - 1, so every sum is taken in 64 bits.
    const std::int64_t width = Scale.Width(), margin = Scale.Margin(), angle = Scale.Angle();
    const std::int64_t aw = W - width - 2 * margin;
    const std::int64_t ah = H - width - 2 * margin;
    const std::int64_t hw = width / 2;

    TDialGeometry g;
    Extended s = 0;
    std::int64_t cx = 0, cy = 0, r = 0;
    switch (Scale.Align()) {
    case saCenter:
        s = Extended(180 - angle) / 2.0L;
        cx = W / 2;
        if (angle <= 180) {
            r = Round64((Extended(aw) * 0.5L) / CosDeg(s));
            if (r > ah) r = ah;
            cy = (H - r) / 2 + r;
        } else {
            r = Round64(SinDeg(s) * (Extended(ah) * 0.5L)) + ah;
            if (aw / 2 < r) r = aw / 2;
            cy = Round64(SinDeg(Extended(angle) + s) * Extended(r) + Extended(H + r)) / 2;
        }
        break;
    case saLeft:
    case saRight:
        s = Scale.Align() == saLeft ? Extended(360 - angle) / 2.0L : Extended(0 - angle) / 2.0L;
        cx = Scale.Align() == saLeft ? margin : margin + aw + width;
        cy = H / 2;
        r = ah / 2;
        if (r > aw) r = aw;
        break;
    case saLeftBottom:
    case saRightBottom:
        s = Scale.Align() == saLeftBottom ? Extended(270 - angle) / 2.0L
                                          : Extended(90 - angle) / 2.0L;
        cx = Scale.Align() == saLeftBottom ? margin : margin + aw + width;
        cy = H - margin;
        r = hw + aw;
        if (hw + ah < r) r = hw + ah;
        break;
    }
    g.StartAngle = s + Scale.AngleOffset();
    g.CenterX = ClampToInt32(cx);
    g.CenterY = ClampToInt32(cy);
    g.DialRadius = ClampToInt32(r);
    return g;
}

void TRondexBase::Paint(TCanvas& Canvas, const TRect& ClientRect) {
    // With a valid cached image the parent's background is already in it.
    if (HasParentBackground() && FScale->Dirty()) PaintParentBackground(Canvas);

    TRect rect = ClientRect;
    const TColor light = ResolveColor(FBevelHighLightColor);
    const TColor dark = ResolveColor(FBevelShadowColor);
    const auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        if (cut == bvLowered)
            Frame3D(Canvas, rect, dark, light, FBevelWidth);
        else
            Frame3D(Canvas, rect, light, dark, FBevelWidth);
    };
    bevel(FBevelOuter);
    const TColor color = ResolveColor(Color());
    Frame3D(Canvas, rect, color, color, FBorderWidth);
    bevel(FBevelInner);

    // Frames wider than the control push Left past Right by up to 2^32, which
    // TRect's own Width() and Height() cannot hold.
    const auto extent = [](std::int32_t from, std::int32_t to) {
        return ClampToInt32(std::int64_t(to) - from);
    };
    const TDialGeometry g = ComputeDialGeometry(*FScale, extent(rect.Left, rect.Right),
                                                extent(rect.Top, rect.Bottom));
    FScale->Draw(Canvas, rect, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
    // Later needles cover earlier ones. Count is re-read: drawing runs no user
    // code today, but the loop must stay safe if a needle is freed meanwhile.
    for (std::int32_t i = 0; i < FNeedles->Count(); ++i)
        FNeedles->Items(i).Draw(Canvas, rect, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
}

} // namespace rondex
