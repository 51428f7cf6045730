// SPDX-License-Identifier: MIT
#include "core/RondexBase.h"

#include "base/Geometry.h"
#include "core/SetterSupport.h"
#include "raster/FastPaths.h"
#include "render/DynamicGDIPlusAPI.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string_view>

namespace rondex {

using detail::IntMax;
using detail::Store;

TRondexBase::TRondexBase(const TEditionPolicy& Policy) : FPolicy(Policy) {}

TColor TRondexBase::AntiAliasedBackground() const {
    return FPolicy.AntiAliasedOnScaleColor ? FScale->Color() : Color();
}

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
    if (Store(FBevelInner, Value)) InnerBevelChanged();
}
void TRondexBase::SetBevelOuter(TBevelCut Value) {
    if (Store(FBevelOuter, Value)) FrameChanged();
}
void TRondexBase::SetBevelWidth(std::int32_t Value) {
    if (Store(FBevelWidth, std::clamp(Value, 1, IntMax))) InnerBevelChanged();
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
void TRondexBase::SetInteractive(bool Value) {
    // Nothing of the scale image depends on it.
    if (Store(FInteractive, Value)) InteractiveChanged();
}
void TRondexBase::SetShowReadout(bool Value) {
    // Drawn over the scale image on every paint, never into it.
    if (!Store(FShowReadout, Value)) return;
    FReadout = {};
    Invalidate();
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

// Events are called through a copy: a handler that clears or replaces its own
// event would otherwise free the function, and the captures it still reads,
// while it runs.
void TRondexBase::DoChange() {
    if (const TNotifyEvent handler = OnChange) handler(this);
}

void TRondexBase::DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) {
    if (const TNeedleZoneEvent handler = OnNeedleZoneEnter) handler(this, N, Z);
}

void TRondexBase::DoNeedleZoneExit(std::int32_t N, std::int32_t Z) {
    if (const TNeedleZoneEvent handler = OnNeedleZoneExit) handler(this, N, Z);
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
    const int digits = std::clamp(Decimals, 0, 9);
    // A value near the top of the extended range has over 4900 digits; one
    // that does not fit the buffer is formatted again at its length. A scale
    // formats every value each rebuild, and formatting an extended value
    // costs thousands of instructions.
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*Lf", digits, Value);
    if (length <= 0) return std::string();
    std::string text;
    if (std::size_t(length) < sizeof buffer) {
        text.assign(buffer, std::size_t(length));
    } else {
        text.assign(std::size_t(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%.*Lf", digits, Value);
        text.resize(std::size_t(length));
    }
    // printf follows the C locale's separator, which a host may have set.
    const std::string_view point = std::localeconv()->decimal_point;
    const std::string_view all(text);
    const auto at = point.empty() ? all.npos : all.find(point);
    if (point == "." || at == all.npos) return std::string(all);
    std::string out(all.substr(0, at));
    out += '.';
    out += all.substr(at + point.size());
    return out;
}

std::string TRondexBase::ValueText(Extended Value, std::int32_t Decimals) {
    std::string text = FormatValue(Value, Decimals);
    // A copy, as for every event: the handler may clear or replace it.
    if (const TFormatValueEvent handler = OnFormatValue) handler(this, Value, Decimals, text);
    return text;
}

bool TRondexBase::AntiAliased() const { return FUseGDIPlus && GdiPlusLoaded(); }

// --- Paint ----------------------------------------------------------------

void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight,
             std::int32_t Width) {
    if (Width <= 0) return;
    // An earlier frame may have left Right at the bottom of the int range, so
    // the last column and row are worked out in 64 bits.
    std::int64_t l = Rect.Left, t = Rect.Top, r = std::int64_t(Rect.Right) - 1,
                 b = std::int64_t(Rect.Bottom) - 1;
    const auto fill = [&Canvas](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        Canvas.FillRect({ClampToInt32(x0), ClampToInt32(y0), ClampToInt32(x1), ClampToInt32(y1)});
    };
    // Rings past the point where the frame has swallowed the rectangle draw
    // nothing, so a huge width costs no more than the pixels it covers.
    for (std::int32_t i = 0; i < Width && l <= r && t <= b; ++i) {
        Canvas.SetBrushColor(TopLeft);
        fill(l, t, l + 1, b + 1);
        fill(l, t, r, t + 1);
        Canvas.SetBrushColor(BottomRight);
        fill(r, t, r + 1, b + 1);
        fill(l, b, r + 1, b + 1);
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

void TRondexBase::PaintFramesAndScale(TCanvas& Canvas, TRect& Rect, TDialGeometry& Geometry) {
    // With a valid cached image the parent's background is already in it.
    if (ParentBackgroundDue(Canvas.Scale(), Rect)) PaintParentBackground(Canvas);

    TRect& rect = Rect;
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

    const TDialGeometry g = DialGeometry(rect);
    FScale->Draw(Canvas, rect, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
    Geometry = g;
}

void TRondexBase::Paint(TCanvas& Canvas, const TRect& ClientRect) {
    // The scale rebuilt here is no longer stale for the layer's test, whose
    // copy of it is.
    if (FScale->Dirty()) FLayerValid = false;
    TRect rect = ClientRect;
    TDialGeometry g;
    PaintFramesAndScale(Canvas, rect, g);
    if (FShowReadout) PaintReadout(Canvas, rect, g, nullptr, 0, false);
    // Later needles cover earlier ones. Count is re-read: drawing runs no user
    // code today, but the loop must stay safe if a needle is freed meanwhile.
    for (std::int32_t i = 0; i < FNeedles->Count(); ++i)
        FNeedles->Items(i).Draw(Canvas, rect, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
}

TRondexBase::TLayerKey TRondexBase::LayerKey(const TRect& ClientRect,
                                              const TPixelScale& Scale) const {
    return {ClientRect,       ResolveColor(FBevelHighLightColor), ResolveColor(FBevelShadowColor),
            ResolveColor(Color()), FBevelOuter, FBevelInner, FBevelWidth, FBorderWidth, Scale,
            CurrentSystemColors()};
}

bool TRondexBase::ParentBackgroundDue(const TPixelScale& Scale, const TRect& ClientRect) const {
    return HasParentBackground() && FScale->Rebuilds(Scale, FramedArea(ClientRect));
}

TRect TRondexBase::FramedArea(const TRect& ClientRect) const {
    TRect r = ClientRect;
    // Frame3D's own shrink, one frame at a time, clamped as it clamps.
    const auto shrink = [&r](std::int32_t w) {
        if (w <= 0) return;
        const auto by = [w](std::int32_t v, int dir) {
            return ClampToInt32(std::int64_t(v) + std::int64_t(dir) * w);
        };
        r = {by(r.Left, 1), by(r.Top, 1), by(r.Right, -1), by(r.Bottom, -1)};
    };
    if (FBevelOuter != bvNone) shrink(FBevelWidth);
    shrink(FBorderWidth);
    if (FBevelInner != bvNone) shrink(FBevelWidth);
    return r;
}

TDialGeometry TRondexBase::DialGeometry(const TRect& Area) {
    // Frames wider than the control push Left past Right by up to 2^32, which
    // TRect's own Width() and Height() cannot hold.
    const auto extent = [](std::int32_t from, std::int32_t to) {
        return ClampToInt32(std::int64_t(to) - from);
    };
    const TScale& scale = *FScale;
    const TGeometryKey key{extent(Area.Left, Area.Right),
                           extent(Area.Top, Area.Bottom),
                           scale.Width(),
                           scale.Margin(),
                           scale.Angle(),
                           scale.AngleOffset(),
                           scale.Align()};
    if (!FGeometryKnown || !(key == FGeometryKey)) {
        FGeometryKnown = false;
        FGeometry = ComputeDialGeometry(scale, key.W, key.H);
        FGeometryKey = key;
        FGeometryKnown = true;
    }
    return FGeometry;
}

void TRondexBase::PaintParts(TCanvas& Canvas, const TRect& ClientRect, const TRect* Parts,
                             int Count) {
    // The layer holds the canvas's pixels, so a move to a screen of another
    // density rebuilds it.
    const TPixelScale scale = Canvas.Scale();
    const TLayerKey key = LayerKey(ClientRect, scale);
    if (!FLayerValid || FScale->Dirty() || !(key == FLayerKey)) {
        // Marked stale first: a step that throws leaves it so.
        FLayerValid = false;
        // The scale's image may live on in the layer alone; a dirty scale
        // is drawn anew in any case.
        if (FScale->Dirty())
            FScale->ForgetReleased();
        else
            FScale->TakeBack();
        FLayer.SetScaledSize(ClientRect.Right, ClientRect.Bottom, scale.MapX(ClientRect.Right),
                             scale.MapY(ClientRect.Bottom));
        TRect rect = ClientRect;
        TDialGeometry g;
        {
            const auto canvas = Canvas.CanvasFor(FLayer);
            PaintFramesAndScale(*canvas, rect, g);
        }
        // The paints copy from the layer, which holds the scale's image now:
        // one image of the gauge's size is kept, not two.
        const TRect inner = FLayer.Scale().Map(rect);
        FScale->ReleaseInto(FLayer, inner.Left, inner.Top);
        FLayerKey = key;
        FLayerValid = true;
        // The readout is placed anew on a new layer.
        FReadout.Known = false;
    }
    const TRect area = FramedArea(ClientRect);
    const TDialGeometry g = DialGeometry(area);
    const bool sameDial = FShownArea == area && FShownGeometry.StartAngle == g.StartAngle &&
                          FShownGeometry.CenterX == g.CenterX && FShownGeometry.CenterY == g.CenterY &&
                          FShownGeometry.DialRadius == g.DialRadius;
    FShownArea = area;
    FShownGeometry = g;

    const TRect layer{0, 0, FLayer.UnitWidth(), FLayer.UnitHeight()};
    for (int i = 0; i < Count; ++i) {
        const TRect part = Intersect(Parts[i], layer);
        if (!part.IsEmpty()) Canvas.DrawPart(part.Left, part.Top, FLayer, part);
    }
    if (FShowReadout) PaintReadout(Canvas, area, g, Parts, Count, true);
    // A needle is drawn whole wherever it reaches a part: the anti-aliased
    // renderer would not draw the same pixels on a smaller surface, whose
    // edges it clips against.
    for (std::int32_t i = 0; i < FNeedles->Count(); ++i) {
        TNeedle& n = FNeedles->Items(i);
        const TNeedleFootprint f = n.Footprint(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
        // On the same dial a needle is only found elsewhere by a paint that
        // came between its change and the repaint request for it (a zone
        // handler's grab, say): the pixels it was shown in before may still
        // be on the screen, and that request no longer knows them.
        if (n.FShownKnown && sameDial && !(f == n.FShownFootprint)) FNeedleLeftBehind = true;
        n.FShownFootprint = f;
        n.FShownKnown = true;
        if (std::any_of(Parts, Parts + Count,
                        [&n](const TRect& part) { return n.FShownFootprint.Meets(part); }))
            n.Draw(Canvas, area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
    }
}

bool TRondexBase::NeedlesWithin(const TRect& ClientRect, const TRect* Parts, int Count) {
    const TRect area = FramedArea(ClientRect);
    const TDialGeometry g = DialGeometry(area);
    const auto size = [](const TRect& r) { return std::int64_t(r.Width()) * r.Height(); };
    // What of Box the client holds, less what the parts cover of it: as they
    // do not overlap, nothing is left when they cover it all.
    const auto covered = [&](const TRect& Box) {
        const TRect box = Intersect(Box, ClientRect);
        if (box.IsEmpty()) return true;
        std::int64_t left = size(box);
        for (int i = 0; i < Count; ++i)
            if (const TRect part = Intersect(box, Parts[i]); !part.IsEmpty()) left -= size(part);
        return left <= 0;
    };
    for (std::int32_t i = 0; i < FNeedles->Count(); ++i) {
        const TNeedleFootprint f =
            FNeedles->Items(i).Footprint(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
        if (std::any_of(Parts, Parts + Count, [&f](const TRect& part) { return f.Meets(part); }) &&
            !std::all_of(f.begin(), f.end(), covered))
            return false;
    }
    // The readout, too, is drawn whole wherever it reaches a part.
    if (!FShowReadout) return true;
    const TRect reach = ReadoutReach(ClientRect);
    const bool meets = std::any_of(Parts, Parts + Count, [&reach](const TRect& part) {
        return !Intersect(part, reach).IsEmpty();
    });
    return !meets || covered(reach);
}

void TRondexBase::NeedleChanged(TNeedle& Needle) {
    // The geometry of the last paint still holds while the layer does; any
    // change to it goes through the scale or the frames.
    if (!raster::FastPathOn(raster::TFastPath::DirtyRect) || !FLayerValid || FScale->Dirty() ||
        !Needle.FShownKnown || FNeedleLeftBehind ||
        !(LayerKey(FLayerKey.Client, FLayerKey.Scale) == FLayerKey)) {
        FNeedleLeftBehind = false;
        Invalidate();
        return;
    }
    const TDialGeometry& g = FShownGeometry;
    const TNeedleFootprint before = Needle.FShownFootprint;
    Needle.FShownFootprint =
        Needle.Footprint(FShownArea, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
    if (FShowReadout) return ReadoutNeedleChanged(Needle, before);
    InvalidateNeedleFootprint(before, Needle.FShownFootprint);
}

void TRondexBase::NeedleMotionStarted() {
    if (FFramesRunning) return;
    FFramesRunning = true;
    StartAnimationFrames();
    FLastFrame = FrameClock();
}

Extended TRondexBase::FrameClock() const {
    using namespace std::chrono;
    return duration<Extended, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void TRondexBase::AnimationFrame() {
    const Extended now = FrameClock();
    const Extended step = now - FLastFrame;
    FLastFrame = now;
    AdvanceAnimation(step);
}

bool TRondexBase::AdvanceAnimation(Extended Milliseconds) {
    const TScale& scale = *FScale;
    bool moving = false;
    // Count is re-read: a repaint request may reach code that frees needles.
    for (std::int32_t i = 0; i < FNeedles->Count(); ++i) {
        TNeedle& n = FNeedles->Items(i);
        if (!n.Moving()) continue;
        // A quarter pixel at the needle's tip, in scale units: closer than
        // that, another frame would show nothing new.
        const Extended length = std::max<Extended>(
            1, Extended(FShownGeometry.DialRadius) + Extended(n.AdjustLength()));
        const Extended degrees = 0.25L / length * 180 / 3.14159265358979323846L;
        n.StepMotion(Milliseconds, degrees * scale.ScaleRange() / scale.Angle());
        moving = moving || n.Moving();
        NeedleChanged(n);
    }
    if (!moving && FFramesRunning) {
        FFramesRunning = false;
        StopAnimationFrames();
    }
    return moving;
}

} // namespace rondex
