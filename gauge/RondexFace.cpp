// SPDX-License-Identifier: MIT
// The Qt face of the widget: its property accessors that need a colour
// resolved, its change signals, its size hints and its accessible interface.
#include "gauge/Rondex.h"

#include "gauge/QtCanvas.h"
#include "gauge/RondexAccessible.h"

#include <QAccessible>

#include <algorithm>
#include <limits>

namespace rondex {

namespace {

// Signals carry Qt's types; the comparison is made on the gauge's own values,
// so a change too small for a double is still a change.
template <class T, class Now, class Emit> void Announce(T& Seen, const Now& Value, Emit Signal) {
    if (Seen == Value) return;
    Seen = Value;
    Signal();
}

int ClampToInt(std::int64_t Value) {
    return int(std::clamp<std::int64_t>(Value, 0, QWIDGETSIZE_MAX));
}

} // namespace

QColor TCustomRondex::color() const { return ToQColor(ResolveColor(Color())); }
void TCustomRondex::setColor(const QColor& Value) { SetColor(FromQColor(Value)); }
QColor TCustomRondex::bevelHighlightColor() const {
    return ToQColor(ResolveColor(BevelHighLightColor()));
}
void TCustomRondex::setBevelHighlightColor(const QColor& Value) {
    SetBevelHighLightColor(FromQColor(Value));
}
QColor TCustomRondex::bevelShadowColor() const { return ToQColor(ResolveColor(BevelShadowColor())); }
void TCustomRondex::setBevelShadowColor(const QColor& Value) {
    SetBevelShadowColor(FromQColor(Value));
}

void TCustomRondex::setNeedleCount(int Value) {
    Value = std::max(Value, 0);
    TNeedles& needles = Needles();
    // One report for the whole batch, as a stored form's needles arrive. Valid
    // adds and deletes report nothing that could throw past the unlock.
    needles.LockUpdates();
    while (needles.Count() < Value) needles.Add();
    while (needles.Count() > Value) needles.Delete(needles.Count() - 1);
    needles.UnlockUpdates();
}

void TCustomRondex::Invalidate() {
    update();
    AnnounceChanges();
}

void TCustomRondex::StartAnnouncing() {
    static const bool installed = (TRondexAccessible::Install(), true);
    (void)installed;
    FAnnouncing = true;
    // Takes in the state construction left, announcing it to nobody.
    AnnounceChanges();
}

void TCustomRondex::AnnounceChanges() {
    if (!FAnnouncing) return;
    TAnnounced& seen = FAnnounced;
    Announce(seen.NeedleCount, Needles().Count(), [&] { emit needleCountChanged(needleCount()); });
    Announce(seen.Minimum, Scale().Min(), [&] { emit minimumChanged(minimum()); });
    Announce(seen.Maximum, Scale().Max(), [&] { emit maximumChanged(maximum()); });
    Announce(seen.Position, Position(), [&] {
        emit positionChanged(position());
        // As Qt's own range controls do: Qt drops the event when no screen
        // reader listens.
        QAccessibleValueChangeEvent event(this, position());
        UpdateAccessibility(event);
    });
    const std::int32_t zone = Needles().Count() > 0 ? Needles().Items(0).ZoneIndex() : -1;
    Announce(seen.Zone, zone, [&] {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        UpdateAccessibility(event);
    });
    Announce(seen.Decimals, Scale().Decimals(), [&] { emit decimalsChanged(decimals()); });
    Announce(seen.Angle, Scale().Angle(), [&] { emit angleChanged(angle()); });
    Announce(seen.AngleOffset, Scale().AngleOffset(), [&] { emit angleOffsetChanged(angleOffset()); });
    Announce(seen.Caption, FCaption, [&] {
        emit captionChanged(caption());
        QAccessibleEvent event(this, QAccessible::NameChanged);
        UpdateAccessibility(event);
    });
    Announce(seen.CaptionLayout, CaptionLayout(), [&] { emit captionLayoutChanged(captionLayout()); });
    Announce(seen.Color, ResolveColor(Color()), [&] { emit colorChanged(color()); });
    Announce(seen.BevelInner, BevelInner(), [&] { emit bevelInnerChanged(bevelInner()); });
    Announce(seen.BevelOuter, BevelOuter(), [&] { emit bevelOuterChanged(bevelOuter()); });
    Announce(seen.BevelWidth, BevelWidth(), [&] { emit bevelWidthChanged(bevelWidth()); });
    Announce(seen.BevelHighlightColor, ResolveColor(BevelHighLightColor()),
             [&] { emit bevelHighlightColorChanged(bevelHighlightColor()); });
    Announce(seen.BevelShadowColor, ResolveColor(BevelShadowColor()),
             [&] { emit bevelShadowColorChanged(bevelShadowColor()); });
    Announce(seen.BorderStyle, BorderStyle(), [&] { emit borderStyleChanged(borderStyle()); });
    Announce(seen.BorderWidth, BorderWidth(), [&] { emit borderWidthChanged(borderWidth()); });
    Announce(seen.ParentBackground, FParentBackground,
             [&] { emit parentBackgroundChanged(parentBackground()); });
    Announce(seen.UseAntiAliasing, UseGDIPlus(),
             [&] { emit useAntiAliasingChanged(useAntiAliasing()); });
    Announce(seen.Interactive, Interactive(), [&] { emit interactiveChanged(interactive()); });
}

void TCustomRondex::UpdateAccessibility(QAccessibleEvent& Event) {
    QAccessible::updateAccessibility(&Event);
}

void TCustomRondex::DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) {
    TRondexBase::DoNeedleZoneEnter(N, Z);
    emit needleZoneEntered(N, Z);
}

void TCustomRondex::DoNeedleZoneExit(std::int32_t N, std::int32_t Z) {
    TRondexBase::DoNeedleZoneExit(N, Z);
    emit needleZoneLeft(N, Z);
}

// --- Size -------------------------------------------------------------------

namespace {

// Pixels the bevels and the plain border take on each side; widths reach
// 2^31 - 1, so the sum is taken in 64 bits.
std::int64_t FrameWidth(const TRondexBase& Gauge) {
    const std::int64_t bevel = Gauge.BevelWidth();
    return (Gauge.BevelOuter() != bvNone ? bevel : 0) + Gauge.BorderWidth() +
           (Gauge.BevelInner() != bvNone ? bevel : 0);
}

// The smallest dial whose values and ticks still read.
constexpr std::int64_t MinimumDial = 50;

} // namespace

QSize TCustomRondex::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    const std::int64_t frame = 2 * FrameWidth(*this);
    const std::int64_t w = MinimumDial + frame + m.left() + m.right();
    const bool half = Scale().Align() == saLeft || Scale().Align() == saRight;
    const std::int64_t h = (half ? 2 * MinimumDial : MinimumDial) + frame + m.top() + m.bottom();
    return {ClampToInt(w), ClampToInt(h)};
}

int TCustomRondex::heightForWidth(int Width) const {
    const QMargins m = contentsMargins();
    const std::int64_t frame = 2 * FrameWidth(*this);
    const std::int64_t dial = std::max<std::int64_t>(Width - frame - m.left() - m.right(), 0);
    const bool half = Scale().Align() == saLeft || Scale().Align() == saRight;
    return ClampToInt((half ? 2 * dial : dial) + frame + m.top() + m.bottom());
}

} // namespace rondex
