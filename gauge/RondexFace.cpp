// SPDX-License-Identifier: MIT
// The Qt face of the widget: its property accessors that need a colour
// resolved, its change signals, its size hints and its accessible interface.
#include "gauge/Rondex.h"

#include "core/FaceRules.h"
#include "qtcanvas/QtCanvas.h"
#include "gauge/RondexAccessible.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QAccessible>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace rondex {

namespace {

// Translates between the gauge's stored settings and Qt's properties, and tells Qt when they
// change. Setters write to the scale, needles or zones; Invalidate() then schedules a repaint and
// calls AnnounceChanges(), which compares the current state with the copy in FAnnounced and emits
// signals and accessibility events for the differences. Nothing is announced until
// StartAnnouncing() has run. The size hints at the end work from the frame, the margins and the
// scale's alignment.
int ClampToInt(std::int64_t Value) {
    // The clamp comes before the cast because the 64-bit sums may not fit an int: a border of 2^31
    // - 1 on both sides comes out as QWIDGETSIZE_MAX, and a negative sum as 0.
    return int(std::clamp<std::int64_t>(Value, 0, QWIDGETSIZE_MAX));
}

QColor ResolvedOf(const TRondexBase& Gauge, TColor Value) {
    return ToQColor(Gauge.ResolveColor(Value));
}

} // namespace

// The getter resolves the stored colour first, so a system colour is reported as the actual colour
// it stands for at the moment.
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

// Stands for the first needle only; without needles the result is an invalid QColor.
QColor TCustomRondex::needleColor() const {
    return Needles().Count() > 0 ? ResolvedOf(*this, Needles().Items(0).Color()) : QColor();
}
void TCustomRondex::setNeedleColor(const QColor& Value) {
    // An invalid colour is ignored, and without needles the value is dropped, not kept for a
    // needle added later.
    if (Value.isValid() && Needles().Count() > 0) Needles().Items(0).SetColor(FromQColor(Value));
}
// The knob is the centre of the first needle, so it follows the same rules as needleColor().
QColor TCustomRondex::knobColor() const {
    return Needles().Count() > 0 ? ResolvedOf(*this, Needles().Items(0).Center().Color())
                                 : QColor();
}
void TCustomRondex::setKnobColor(const QColor& Value) {
    if (Value.isValid() && Needles().Count() > 0)
        Needles().Items(0).Center().SetColor(FromQColor(Value));
}
QColor TCustomRondex::majorTickColor() const {
    return ResolvedOf(*this, Scale().TicksMajor().Color());
}
void TCustomRondex::setMajorTickColor(const QColor& Value) {
    if (Value.isValid()) Scale().TicksMajor().SetColor(FromQColor(Value));
}
QColor TCustomRondex::minorTickColor() const {
    return ResolvedOf(*this, Scale().TicksMinor().Color());
}
void TCustomRondex::setMinorTickColor(const QColor& Value) {
    if (Value.isValid()) Scale().TicksMinor().SetColor(FromQColor(Value));
}
// The text colour is held by the scale's font, so setting it changes the font's colour and no
// separate field.
QColor TCustomRondex::valueTextColor() const { return ResolvedOf(*this, Scale().Font().Color()); }
void TCustomRondex::setValueTextColor(const QColor& Value) {
    if (Value.isValid()) Scale().Font().SetColor(FromQColor(Value));
}

void TCustomRondex::setMinimum(double Value) { SetScaleMinimum(Scale(), Value); }

void TCustomRondex::setMaximum(double Value) { SetScaleMaximum(Scale(), Value); }

// Both limits go over in one call. Going from 0..10 to 20..30 with two calls would first present a
// minimum of 20 against a maximum of 10.
void TCustomRondex::setRange(double Minimum, double Maximum) {
    SetScaleRange(Scale(), Minimum, Maximum);
}

void TCustomRondex::setFollowPalette(bool Value) {
    // Changes are announced here only when Set() returns true.
    if (FPalette.Set(Scale(), Needles(), Value, EncodeSystemColor(TPaletteFollower::InkIndex)))
        AnnounceChanges();
}

// AnnounceChanges() calls this before it compares anything, so the needle has its palette colour
// by the time the part colours are checked.
void TCustomRondex::FollowPaletteOnNeedle() {
    if (FPalette.On())
        FPalette.ColorNeedle(Needles(), EncodeSystemColor(TPaletteFollower::InkIndex));
}

// Writes each zone as its position, its resolved colour and, if it is not visible, the word
// hidden: a red invisible zone at 37.5 becomes "37.5 #ff0000 hidden". setZones() reads the same
// form.
QStringList TCustomRondex::zones() const {
    QStringList list;
    const TZones& zones = Scale().Zones();
    for (std::int32_t i = 0; i < zones.Count(); ++i) {
        const TZone& zone = zones.Items(i);
        // The shortest form still reads back as the same double, so 0.1 is written as "0.1"
        // without a tail of digits.
        QString entry = QString::number(double(zone.Position()), 'g', QLocale::FloatingPointShortest) +
                        QLatin1Char(' ') + ResolvedOf(*this, zone.Color()).name();
        if (!zone.Visible()) entry += QLatin1String(" hidden");
        list.append(entry);
    }
    return list;
}

// Works in two passes: the text is first parsed into plain entries, then the zones are rebuilt
// from them, but only if they differ. Entries that cannot be read are left out and the rest still
// apply.
void TCustomRondex::setZones(const QStringList& Value) {
    struct TEntry {
        Extended Position;
        TColor Color;
        bool Visible;
    };
    std::vector<TEntry> entries;
    for (const QString& text : Value) {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const double position = words.isEmpty() ? 0 : words[0].toDouble(&ok);
        if (!ok || !std::isfinite(position)) continue;
        const QColor color = words.size() > 1 ? QColor(words[1]) : QColor();
        // The word counts only in third place: "50 hidden" takes it for a colour name, finds none,
        // and gives a visible zone in the scale's colour.
        const bool hidden = words.size() > 2 && words[2].compare(QLatin1String("hidden"),
                                                                 Qt::CaseInsensitive) == 0;
        entries.push_back({position, color.isValid() ? FromQColor(color) : Scale().Color(), !hidden});
    }
    TZones& zones = Scale().Zones();
    // Compares entries with zones index by index, so the order of the list matters. The counts are
    // checked first, which keeps the index within both.
    const auto same = [&] {
        if (std::size_t(zones.Count()) != entries.size()) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TZone& z = zones.Items(std::int32_t(i));
            if (z.Position() != entries[i].Position || z.Color() != entries[i].Color ||
                z.Visible() != entries[i].Visible)
                return false;
        }
        return true;
    };
    if (same()) return;
    // One change for the whole list, as a stored form's zones arrive; each
    // position write sorts them.
    zones.LockUpdates();
    zones.Clear();
    for (const TEntry& e : entries) {
        TZone& zone = zones.Add();
        zone.SetColor(e.Color);
        zone.SetVisible(e.Visible);
        // The position goes last: writing it sorts the zones, and by then the colour and
        // visibility are already on the right one.
        zone.SetPosition(e.Position);
    }
    // Must pair with LockUpdates() above; the early return for an equal list comes before the
    // lock, so it needs no unlock.
    zones.UnlockUpdates();
}

// Keeps loads and unloads in balance. Invalidate() calls this on every change, and a repeated
// value returns at once, so each gauge holds at most one load.
void TCustomRondex::TRendererUse::Hold(bool Value) {
    if (Value == FHeld) return;
    FHeld = Value;
    if (Value)
        LoadGdiPlus();
    else
        UnloadGdiPlus();
}

// Gives back a load still held when the gauge goes away; if none is held this does nothing.
TCustomRondex::TRendererUse::~TRendererUse() { Hold(false); }

// A negative count is taken as 0. Needles are removed from the end, so going from 5 to 2 deletes
// indexes 4, 3 and 2 and leaves the first needle, which the colour properties use, in place.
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
    // Every change passes here, UseGDIPlus's too.
    FRenderer.Hold(UseGDIPlus());
    // update() only schedules the paint, so the renderer chosen above is in place before the gauge
    // is drawn.
    update();
    AnnounceChanges();
}

void TCustomRondex::StartAnnouncing() {
    // A static local is initialised once per process, so the factory is installed once however
    // many gauges there are. The comma supplies a value because Install() returns nothing.
    static const bool installed = (TRondexAccessible::Install(), true);
    (void)installed;
    // Must be set before the call below, which returns at once while the flag is off.
    FAnnouncing = true;
    // Takes in the state construction left, announcing it to nobody.
    AnnounceChanges();
}

// Each Announce() gets the remembered value, the current one and what to do if they differ, so
// callers need not say what changed. Current values are read line by line, so a change made by a
// slot is seen by the comparisons after it.
void TCustomRondex::AnnounceChanges() {
    if (!FAnnouncing) return;
    FollowPaletteOnNeedle();
    TAnnounced& seen = FAnnounced;
    Announce(seen.NeedleCount, Needles().Count(), [&] { emit needleCountChanged(needleCount()); });
    Announce(seen.Minimum, Scale().Min(), [&] { emit minimumChanged(minimum()); });
    Announce(seen.Maximum, Scale().Max(), [&] { emit maximumChanged(maximum()); });
    Announce(seen.Position, Position(), [&] {
        emit positionChanged(position());
        emit valueChanged(value());
        // As Qt's own range controls do: Qt drops the event when no screen
        // reader listens.
        QAccessibleValueChangeEvent event(this, position());
        UpdateAccessibility(event);
    });
    // The same rule as TRondexAccessible::zone(), with -1 for no needles. The description names
    // the zone, so entering another one is reported as a changed description.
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
        // The accessible name falls back to the caption, so a new caption can change what the
        // reader says.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        UpdateAccessibility(event);
    });
    Announce(seen.CaptionLayout, CaptionLayout(), [&] { emit captionLayoutChanged(captionLayout()); });
    // The resolved colour is compared, so a palette change that alters a system colour counts as a
    // change although the stored value is the same.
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
    Announce(seen.Interactive, Interactive(), [&] {
        emit interactiveChanged(interactive());
        // The reader may now set the value, or no longer.
        QAccessible::State state;
        // In this event a set flag means that the flag has changed, not that it is now on; the
        // reader asks state() for the new value.
        state.readOnly = true;
        state.focusable = true;
        QAccessibleStateChangeEvent event(this, state);
        UpdateAccessibility(event);
    });
    Announce(seen.FollowPalette, FPalette.On(), [&] { emit followPaletteChanged(FPalette.On()); });
    Announce(seen.ShowReadout, ShowReadout(), [&] { emit showReadoutChanged(showReadout()); });
    AnnouncePartColors();
    AnnounceZones();
}

void TCustomRondex::AnnouncePartColors() {
    // Resolving a system colour costs a palette look-up each, on every needle
    // move; the colours as stored, with the palette's key, say whether any
    // resolved one can have changed.
    const bool needle = Needles().Count() > 0;
    const QPalette& p = palette();
    // Without needles -1 takes the place of both needle colours. The colour group is part of the
    // key because the same palette can give other colours when the widget becomes inactive or
    // disabled.
    const TAnnounced::TPartColors stored{
        needle ? Needles().Items(0).Color() : -1, needle ? Needles().Items(0).Center().Color() : -1,
        Scale().TicksMajor().Color(), Scale().TicksMinor().Color(), Scale().Font().Color(),
        p.cacheKey(), p.currentColorGroup()};
    TAnnounced& seen = FAnnounced;
    if (stored == seen.PartColors) return;
    seen.PartColors = stored;
    // The stored colours only decide whether to look; the signal depends on the resolved ones.
    // Replacing a system colour that resolves to black with plain black gets this far but emits
    // nothing.
    Announce(seen.NeedleColor, needle ? ResolveColor(Needles().Items(0).Color()) : -1,
             [&] { emit needleColorChanged(needleColor()); });
    Announce(seen.KnobColor, needle ? ResolveColor(Needles().Items(0).Center().Color()) : -1,
             [&] { emit knobColorChanged(knobColor()); });
    Announce(seen.MajorTickColor, ResolveColor(Scale().TicksMajor().Color()),
             [&] { emit majorTickColorChanged(majorTickColor()); });
    Announce(seen.MinorTickColor, ResolveColor(Scale().TicksMinor().Color()),
             [&] { emit minorTickColorChanged(minorTickColor()); });
    Announce(seen.ValueTextColor, ResolveColor(Scale().Font().Color()),
             [&] { emit valueTextColorChanged(valueTextColor()); });
}

void TCustomRondex::AnnounceZones() {
    // Compared in place: this runs on every needle move, and the zones
    // rarely change.
    std::vector<TAnnounced::TZoneSeen>& seen = FAnnounced.Zones;
    const TZones& zones = Scale().Zones();
    const auto now = [&](std::int32_t i) {
        const TZone& z = zones.Items(i);
        // The colour is kept resolved, so a palette change that alters a zone's colour also counts
        // as a change of the zones.
        return TAnnounced::TZoneSeen{z.Position(), ResolveColor(z.Color()), z.Visible()};
    };
    // Equal counts are required before the loop, which indexes the remembered list with the zones'
    // index, and it stops at the first difference.
    bool same = std::size_t(zones.Count()) == seen.size();
    for (std::int32_t i = 0; same && i < zones.Count(); ++i) same = now(i) == seen[std::size_t(i)];
    if (same) return;
    seen.clear();
    // The remembered list is complete before the signal goes out, so a slot that causes another
    // AnnounceChanges() finds the zones equal and does not set off the same signal again.
    for (std::int32_t i = 0; i < zones.Count(); ++i) seen.push_back(now(i));
    // The local variable zones hides the method of that name, hence this->.
    emit zonesChanged(this->zones());
}

void TCustomRondex::UpdateAccessibility(QAccessibleEvent& Event) {
    QAccessible::updateAccessibility(&Event);
}

// The base class finishes its own handling first, so slots connected to the signal run after it.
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
    // The bevel width counts once for each bevel in use: width 2 with both bevels and a border of
    // 1 gives 5 pixels a side, with one bevel 3.
    return (Gauge.BevelOuter() != bvNone ? bevel : 0) + Gauge.BorderWidth() +
           (Gauge.BevelInner() != bvNone ? bevel : 0);
}

// The smallest dial whose values and ticks still read.
constexpr std::int64_t MinimumDial = 50;

} // namespace

// Adds the frame on both sides and the margins to the smallest dial. With a frame of 5 a side and
// no margins this gives 60 by 60, or 60 by 110 for a scale aligned left or right, which is twice
// as high as wide.
QSize TCustomRondex::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    const std::int64_t frame = 2 * FrameWidth(*this);
    const std::int64_t w = MinimumDial + frame + m.left() + m.right();
    const bool half = Scale().Align() == saLeft || Scale().Align() == saRight;
    const std::int64_t h = (half ? 2 * MinimumDial : MinimumDial) + frame + m.top() + m.bottom();
    return {ClampToInt(w), ClampToInt(h)};
}

// Takes frame and margins off the width, works out the dial's height, then adds the vertical ones
// back, so that only the dial is doubled. With 5 pixels of frame a side and no margins, a width of
// 210 gives 210, or 410 for left or right alignment.
int TCustomRondex::heightForWidth(int Width) const {
    const QMargins m = contentsMargins();
    const std::int64_t frame = 2 * FrameWidth(*this);
    // A width smaller than the frame and margins gives a dial of 0, leaving only the frame and
    // margins as the height.
    const std::int64_t dial = std::max<std::int64_t>(Width - frame - m.left() - m.right(), 0);
    const bool half = Scale().Align() == saLeft || Scale().Align() == saRight;
    return ClampToInt((half ? 2 * dial : dial) + frame + m.top() + m.bottom());
}

} // namespace rondex
