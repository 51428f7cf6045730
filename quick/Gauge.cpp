// SPDX-License-Identifier: MIT
#include "quick/Gauge.h"

#include "core/FaceRules.h"
#include "qtcanvas/QtCanvas.h"
#include "qtcanvas/QtFace.h"
#include "quick/GaugeAccessible.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QAccessible>
#include <QFontInfo>
#include <QQmlContext>
#include <QQmlProperty>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rondex {

namespace {

QColor ColorOf(const QVariant& Value) {
    if (Value.metaType() == QMetaType::fromType<QColor>()) return Value.value<QColor>();
    return QColor(Value.toString());
}

} // namespace

TQuickRondex::TQuickRondex(QQuickItem* Parent)
    : QQuickPaintedItem(Parent), FFrames(this, [this] {
          AnimationFrame();
          AnnounceChanges();
      }) {
    static const bool installed =
        (InstallFontSubstitutes(), TQuickRondexAccessible::Install(), true);
    (void)installed;
    // The widget's defaults in the widget's order: the scale copies the
    // colour and the font as they are when it is made.
    const QFontInfo info(QGuiApplication::font());
    FFont.SetName(info.family().toStdString());
    FFont.SetHeight(-info.pixelSize());
    FFont.OnChange = [this](TObject*) { InvalidateGauge(); };
    CreateParts();
    FColor = clBtnFace;
    InvalidateGauge();
    ApplyStandaloneDefaults();
    setImplicitSize(200, 200);
    // Made with a parent, the item was in its window before this class's
    // itemChange() could hear of it.
    WatchWindow(window());
    // Every pixel is the gauge's.
    setOpaquePainting(true);
    FAnnouncing = true;
    AnnounceChanges();
}

TQuickRondex::~TQuickRondex() {
    FFont.OnChange = nullptr;
    if (FRendererHeld) UnloadGdiPlus();
}

TRect TQuickRondex::Client() const {
    return {0, 0, int(std::ceil(width())), int(std::ceil(height()))};
}

// --- Properties ---------------------------------------------------------------

void TQuickRondex::setMinimum(double Value) { SetScaleMinimum(Scale(), Value); }

void TQuickRondex::setMaximum(double Value) { SetScaleMaximum(Scale(), Value); }

void TQuickRondex::setCaption(const QString& Value) {
    const std::string text = Value.toStdString();
    if (text == FCaption) return;
    FCaption = text;
    InvalidateGauge();
}

QColor TQuickRondex::color() const { return ToQColor(ResolveColor(FColor)); }
void TQuickRondex::setColor(const QColor& Value) {
    if (!Value.isValid() || FromQColor(Value) == FColor) return;
    FColor = FromQColor(Value);
    InvalidateGauge();
}

QColor TQuickRondex::needleColor() const {
    return Needles().Count() > 0 ? ToQColor(ResolveColor(Needles().Items(0).Color())) : QColor();
}
void TQuickRondex::setNeedleColor(const QColor& Value) {
    if (Value.isValid() && Needles().Count() > 0) Needles().Items(0).SetColor(FromQColor(Value));
}
QColor TQuickRondex::knobColor() const {
    return Needles().Count() > 0 ? ToQColor(ResolveColor(Needles().Items(0).Center().Color()))
                                 : QColor();
}
void TQuickRondex::setKnobColor(const QColor& Value) {
    if (Value.isValid() && Needles().Count() > 0)
        Needles().Items(0).Center().SetColor(FromQColor(Value));
}
QColor TQuickRondex::majorTickColor() const {
    return ToQColor(ResolveColor(Scale().TicksMajor().Color()));
}
void TQuickRondex::setMajorTickColor(const QColor& Value) {
    if (Value.isValid()) Scale().TicksMajor().SetColor(FromQColor(Value));
}
QColor TQuickRondex::minorTickColor() const {
    return ToQColor(ResolveColor(Scale().TicksMinor().Color()));
}
void TQuickRondex::setMinorTickColor(const QColor& Value) {
    if (Value.isValid()) Scale().TicksMinor().SetColor(FromQColor(Value));
}
QColor TQuickRondex::valueTextColor() const { return ToQColor(ResolveColor(Scale().Font().Color())); }
void TQuickRondex::setValueTextColor(const QColor& Value) {
    if (Value.isValid()) Scale().Font().SetColor(FromQColor(Value));
}

void TQuickRondex::setFollowPalette(bool Value) {
    if (FPalette.Set(Scale(), Needles(), Value, EncodeSystemColor(TPaletteFollower::InkIndex)))
        AnnounceChanges();
}

void TQuickRondex::FollowPaletteOnNeedle() {
    if (FPalette.On())
        FPalette.ColorNeedle(Needles(), EncodeSystemColor(TPaletteFollower::InkIndex));
}

QVariantList TQuickRondex::zones() const {
    QVariantList list;
    const TZones& zones = Scale().Zones();
    for (std::int32_t i = 0; i < zones.Count(); ++i) {
        const TZone& zone = zones.Items(i);
        list.append(QVariantMap{{QStringLiteral("position"), double(zone.Position())},
                                {QStringLiteral("color"), ToQColor(ResolveColor(zone.Color()))},
                                {QStringLiteral("visible"), zone.Visible()}});
    }
    return list;
}

void TQuickRondex::setZones(const QVariantList& Value) {
    struct TEntry {
        Extended Position;
        TColor Color;
        bool Visible;
    };
    std::vector<TEntry> entries;
    for (const QVariant& item : Value) {
        const QVariantMap map = item.toMap();
        bool ok = false;
        const double position = map.value(QStringLiteral("position")).toDouble(&ok);
        if (!ok || !std::isfinite(position)) continue;
        const QColor color = ColorOf(map.value(QStringLiteral("color")));
        const QVariant visible = map.value(QStringLiteral("visible"));
        entries.push_back({position, color.isValid() ? FromQColor(color) : Scale().Color(),
                           !visible.isValid() || visible.toBool()});
    }
    TZones& zones = Scale().Zones();
    bool same = std::size_t(zones.Count()) == entries.size();
    for (std::size_t i = 0; same && i < entries.size(); ++i) {
        const TZone& z = zones.Items(std::int32_t(i));
        same = z.Position() == entries[i].Position && z.Color() == entries[i].Color &&
               z.Visible() == entries[i].Visible;
    }
    if (same) return;
    // One change for the whole list; each position write sorts them.
    zones.LockUpdates();
    zones.Clear();
    for (const TEntry& e : entries) {
        TZone& zone = zones.Add();
        zone.SetColor(e.Color);
        zone.SetVisible(e.Visible);
        zone.SetPosition(e.Position);
    }
    zones.UnlockUpdates();
}

QVariantList TQuickRondex::needles() const {
    QVariantList list;
    for (std::int32_t i = 0; i < Needles().Count(); ++i) {
        const TNeedle& needle = Needles().Items(i);
        list.append(QVariantMap{{QStringLiteral("value"), double(needle.Position())},
                                {QStringLiteral("color"), ToQColor(ResolveColor(needle.Color()))}});
    }
    return list;
}

void TQuickRondex::setNeedles(const QVariantList& Value) {
    // The list is one change, announced once it is all written.
    const bool announcing = std::exchange(FAnnouncing, false);
    TNeedles& needles = Needles();
    // One report for the whole batch.
    needles.LockUpdates();
    while (needles.Count() < Value.size()) needles.Add().SetAnimationTime(FAnimationTime);
    while (needles.Count() > Value.size()) needles.Delete(needles.Count() - 1);
    needles.UnlockUpdates();
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const QVariantMap map = Value[i].toMap();
        TNeedle& needle = needles.Items(std::int32_t(i));
        const QColor color = ColorOf(map.value(QStringLiteral("color")));
        if (color.isValid()) needle.SetColor(FromQColor(color));
        bool ok = false;
        const double value = map.value(QStringLiteral("value")).toDouble(&ok);
        if (!ok) continue;
        // The first needle is held to the range, as #value is.
        if (i == 0)
            SetPosition(value);
        else
            needle.SetPosition(value);
    }
    FAnnouncing = announcing;
    AnnounceChanges();
}

void TQuickRondex::setAnimationTime(int Value) {
    Value = std::max(Value, 0);
    if (Value == FAnimationTime) return;
    FAnimationTime = Value;
    for (std::int32_t i = 0; i < Needles().Count(); ++i) Needles().Items(i).SetAnimationTime(Value);
    AnnounceChanges();
}

double TQuickRondex::shownValue() const {
    return Needles().Count() > 0 ? double(Needles().Items(0).DrawnPosition()) : 0;
}

bool TQuickRondex::animating() const {
    for (std::int32_t i = 0; i < Needles().Count(); ++i)
        if (Needles().Items(i).Moving()) return true;
    return false;
}

void TQuickRondex::setFormatValue(const QJSValue& Value) {
    if (Value.strictlyEquals(FFormatValue)) return;
    FFormatValue = Value;
    if (Value.isCallable()) {
        OnFormatValue = [this](TObject*, Extended V, std::int32_t Decimals, std::string& Text) {
            const QJSValue made = FFormatValue.call(
                {QJSValue(double(V)), QJSValue(Decimals), QJSValue(QString::fromStdString(Text))});
            // A function that fails or gives nothing leaves the gauge's text.
            if (!made.isError() && !made.isUndefined() && !made.isNull())
                Text = made.toString().toStdString();
        };
    } else {
        OnFormatValue = nullptr;
    }
    InvalidateGauge();
    emit formatValueChanged();
}

// --- Host hooks -----------------------------------------------------------

void TQuickRondex::Invalidate() {
    // Every change passes here, useAntiAliasing's too.
    if (FRendererHeld != UseGDIPlus()) {
        FRendererHeld = UseGDIPlus();
        if (FRendererHeld)
            LoadGdiPlus();
        else
            UnloadGdiPlus();
    }
    RepaintAll();
    AnnounceChanges();
}

void TQuickRondex::RepaintAll() {
    FDirty = QRect(QPoint(0, 0), QSize(Client().Right, Client().Bottom));
    polish();
    update();
}

void TQuickRondex::InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                             const TNeedleFootprint& After) {
    const QRect all(0, 0, Client().Right, Client().Bottom);
    for (const TNeedleFootprint* f : {&Before, &After}) {
        const TRect b = f->Box();
        if (b.IsEmpty()) continue;
        // Held to the item before the box's size is taken: a needle's box
        // can span more than an int.
        const TRect box = Intersect(b, Client());
        if (box.IsEmpty()) continue;
        const QRect r(box.Left, box.Top, box.Width(), box.Height());
        FDirty |= r & all;
    }
    if (!FDirty.isEmpty()) {
        polish();
        update(FDirty);
    }
    AnnounceChanges();
}

TColor TQuickRondex::SystemColor(int Index) const {
    const TColor c = PaletteSystemColor(QGuiApplication::palette(), Index);
    return c >= 0 ? c : TRondexBase::SystemColor(Index);
}

std::string TQuickRondex::FormatValue(Extended Value, std::int32_t Decimals) const {
    return LocaleValueText(TRondexBase::FormatValue(Value, Decimals));
}

void TQuickRondex::ReportMisuse(const TCollectionReport& Report) const {
    quick::ReportToQml(this, Report);
}

// --- Surface ----------------------------------------------------------------

qreal TQuickRondex::Ratio() const {
    const qreal r = window() ? window()->effectiveDevicePixelRatio() : 1;
    return r > 0 && std::isfinite(r) ? r : 1;
}

void TQuickRondex::updatePolish() {
    // Drawn here, on the thread the gauge lives on (paint() may run on the
    // render thread): the core and a JavaScript formatValue are only ever
    // touched by their own thread.
    const TRect area = Client();
    if (area.IsEmpty()) return;
    const qreal ratio = Ratio();
    const TRect pixels = TPixelScale{ratio, ratio}.Map(area);
    const bool resized = FShown.UnitWidth() != area.Right || FShown.UnitHeight() != area.Bottom ||
                         FShown.Width() != pixels.Width() || FShown.Height() != pixels.Height();
    if (resized) {
        FShown.SetScaledSize(area.Right, area.Bottom, pixels.Width(), pixels.Height());
        FDirty = QRect(0, 0, area.Right, area.Bottom);
    }
    FDirty &= QRect(0, 0, area.Right, area.Bottom);
    if (FDirty.isEmpty()) return;
    // One box, as Qt Quick repaints the item: the copies the scene graph
    // makes of it cost more than drawing it.
    const TRect part{FDirty.left(), FDirty.top(), FDirty.left() + FDirty.width(),
                     FDirty.top() + FDirty.height()};
    try {
        // The widget's routes: at a ratio of 1 a painter kept to the part
        // draws in place, and so does the renderer where every needle it
        // draws lies inside the part; else a back buffer at the window's
        // pixels, of which only the part is shown.
        if (ratio == 1 && (!AntiAliased() || NeedlesWithin(area, &part, 1))) {
            QImage image = WrapBitmap(FShown);
            QPainter painter(&image);
            painter.setClipRect(FDirty);
            TQtCanvas canvas(painter, FShown.PixelBuffer());
            PaintParts(canvas, area, &part, 1);
        } else {
            FBackBuffer.SetScaledSize(area.Right, area.Bottom, pixels.Width(), pixels.Height());
            {
                TQtCanvas canvas(FBackBuffer);
                PaintParts(canvas, area, &part, 1);
            }
            // PaintParts may draw past the part; what is shown takes the
            // part alone, so it stays the whole gauge as Paint draws it.
            TQtCanvas shown(FShown);
            shown.DrawPart(part.Left, part.Top, FBackBuffer, part);
        }
    } catch (...) {
        // A failed paint leaves the scale stale; the next one tries again.
        return;
    }
    FDirty = QRect();
}

void TQuickRondex::paint(QPainter* Painter) {
    // Only copies: the drawing was done in updatePolish. The GUI thread
    // waits while this runs.
    if (FShown.Width() == 0) return;
    const QImage image = WrapBitmap(FShown);
    const QRectF clip = Painter->hasClipping() ? Painter->clipBoundingRect()
                                               : QRectF(0, 0, FShown.UnitWidth(), FShown.UnitHeight());
    const QRect box = clip.toAlignedRect() & QRect(0, 0, FShown.UnitWidth(), FShown.UnitHeight());
    const qreal sx = qreal(FShown.Width()) / FShown.UnitWidth();
    const qreal sy = qreal(FShown.Height()) / FShown.UnitHeight();
    Painter->setCompositionMode(QPainter::CompositionMode_Source);
    Painter->drawImage(QRectF(box), image,
                       QRectF(box.left() * sx, box.top() * sy, box.width() * sx, box.height() * sy));
}

bool TQuickRondex::eventFilter(QObject* Watched, QEvent* Event) {
    // The window hears of a new application palette; the system colours
    // resolve anew on the next paint.
    if (Watched == window() && Event->type() == QEvent::ApplicationPaletteChange) {
        // A scale already marked stale tells nobody again: the repaint and
        // the colours' announcements are asked for here as well.
        InvalidateGauge();
        Invalidate();
    }
    return QQuickPaintedItem::eventFilter(Watched, Event);
}

void TQuickRondex::geometryChange(const QRectF& NewGeometry, const QRectF& OldGeometry) {
    QQuickPaintedItem::geometryChange(NewGeometry, OldGeometry);
    // A scale already marked stale tells nobody again, so the repaint is
    // asked for here as well.
    if (NewGeometry.size() != OldGeometry.size()) {
        InvalidateGauge();
        Invalidate();
    }
}

void TQuickRondex::WatchWindow(QQuickWindow* Window) {
    if (FWatched) FWatched->removeEventFilter(this);
    FWatched = Window;
    if (FWatched) FWatched->installEventFilter(this);
}

void TQuickRondex::itemChange(ItemChange Change, const ItemChangeData& Data) {
    QQuickPaintedItem::itemChange(Change, Data);
    if (Change == ItemSceneChange) {
        WatchWindow(Data.window);
        InvalidateGauge();
        RepaintAll();
    } else if (Change == ItemDevicePixelRatioHasChanged) {
        InvalidateGauge();
        RepaintAll();
    }
}

void TQuickRondex::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // Qt Quick lists an item among its parent's accessible children once the
    // item has its Accessible attached object, which looking the property up
    // makes; the gauge's own interface then answers for it.
    if (QQmlContext* context = qmlContext(this))
        (void)QQmlProperty(this, QStringLiteral("Accessible.role"), context);
}

// --- Input ------------------------------------------------------------------

void TQuickRondex::mousePressEvent(QMouseEvent* Event) {
    if (!Interactive() || Event->button() != Qt::LeftButton) return Event->ignore();
    forceActiveFocus(Qt::MouseFocusReason);
    FDrag.Press(*this, Client(), Event->position().x(), Event->position().y());
    Event->accept();
}

void TQuickRondex::mouseMoveEvent(QMouseEvent* Event) {
    if (FDrag.Held()) FDrag.Move(*this, Client(), Event->position().x(), Event->position().y());
    Event->accept();
}

void TQuickRondex::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) FDrag.Release();
    Event->accept();
}

void TQuickRondex::mouseUngrabEvent() { FDrag.Release(); }

void TQuickRondex::wheelEvent(QWheelEvent* Event) {
    // A gauge that only shows lets what is under it scroll.
    if (!Interactive()) return Event->ignore();
    FWheel.Turn(*this, WheelDelta(*Event), QWheelEvent::DefaultDeltasPerStep);
    Event->accept();
}

void TQuickRondex::keyPressEvent(QKeyEvent* Event) {
    if (!Interactive()) return Event->ignore();
    const std::optional<TInputKey> key = InputKeyOf(Event->key());
    if (!key) return Event->ignore();
    MoveByKey(*this, *key);
    Event->accept();
}

void TQuickRondex::InteractiveChanged() {
    if (!Interactive()) {
        FDrag.Release();
        // Before the tab focus goes, which Qt refuses to the focused item.
        if (hasActiveFocus()) setFocus(false);
    }
    setAcceptedMouseButtons(Interactive() ? Qt::LeftButton : Qt::NoButton);
    setActiveFocusOnTab(Interactive());
    Invalidate();
}

void TQuickRondex::DoChange() {
    TRondexBase::DoChange();
    emit moved(value());
}

void TQuickRondex::DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) {
    TRondexBase::DoNeedleZoneEnter(N, Z);
    emit needleZoneEntered(N, Z);
}

void TQuickRondex::DoNeedleZoneExit(std::int32_t N, std::int32_t Z) {
    TRondexBase::DoNeedleZoneExit(N, Z);
    emit needleZoneLeft(N, Z);
}

// --- Timer ------------------------------------------------------------------

void TQuickRondex::StartAnimationFrames() {
    const QScreen* shown = window() ? window()->screen() : nullptr;
    FFrames.Start(shown ? shown->refreshRate() : 60);
}

void TQuickRondex::StopAnimationFrames() { FFrames.Stop(); }

// --- Change signals ---------------------------------------------------------

void TQuickRondex::AnnounceChanges() {
    if (!FAnnouncing) return;
    FollowPaletteOnNeedle();
    TAnnounced& seen = FAnnounced;
    Announce(seen.Minimum, Scale().Min(), [&] { emit minimumChanged(minimum()); });
    Announce(seen.Maximum, Scale().Max(), [&] { emit maximumChanged(maximum()); });
    Announce(seen.Value, Position(), [&] {
        emit valueChanged(value());
        // Qt drops the event when no screen reader listens.
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
    const std::int32_t zone = Needles().Count() > 0 ? Needles().Items(0).ZoneIndex() : -1;
    Announce(seen.Zone, zone, [&] {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    });
    Announce(seen.Shown, Extended(shownValue()), [&] { emit shownValueChanged(shownValue()); });
    Announce(seen.Animating, animating(), [&] { emit animatingChanged(animating()); });
    Announce(seen.Decimals, Scale().Decimals(), [&] { emit decimalsChanged(decimals()); });
    Announce(seen.Angle, Scale().Angle(), [&] { emit angleChanged(angle()); });
    Announce(seen.AngleOffset, Scale().AngleOffset(), [&] { emit angleOffsetChanged(angleOffset()); });
    Announce(seen.Caption, FCaption, [&] {
        emit captionChanged(caption());
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    });
    Announce(seen.UseAntiAliasing, UseGDIPlus(), [&] { emit useAntiAliasingChanged(UseGDIPlus()); });
    Announce(seen.Interactive, Interactive(), [&] {
        emit interactiveChanged(Interactive());
        // The reader may now set the value, or no longer.
        QAccessible::State state;
        state.readOnly = true;
        state.focusable = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    });
    Announce(seen.FollowPalette, FPalette.On(), [&] { emit followPaletteChanged(FPalette.On()); });
    Announce(seen.ShowReadout, ShowReadout(), [&] { emit showReadoutChanged(ShowReadout()); });
    Announce(seen.AnimationTime, FAnimationTime, [&] { emit animationTimeChanged(FAnimationTime); });
    Announce(seen.Color, ResolveColor(FColor), [&] { emit colorChanged(color()); });
    const bool needle = Needles().Count() > 0;
    Announce(seen.Needle, needle ? ResolveColor(Needles().Items(0).Color()) : -1,
             [&] { emit needleColorChanged(needleColor()); });
    Announce(seen.Knob, needle ? ResolveColor(Needles().Items(0).Center().Color()) : -1,
             [&] { emit knobColorChanged(knobColor()); });
    Announce(seen.MajorTicks, ResolveColor(Scale().TicksMajor().Color()),
             [&] { emit majorTickColorChanged(majorTickColor()); });
    Announce(seen.MinorTicks, ResolveColor(Scale().TicksMinor().Color()),
             [&] { emit minorTickColorChanged(minorTickColor()); });
    Announce(seen.ValueText, ResolveColor(Scale().Font().Color()),
             [&] { emit valueTextColorChanged(valueTextColor()); });
    Announce(seen.Zones, zones(), [&] { emit zonesChanged(); });
    Announce(seen.Needles, needles(), [&] { emit needlesChanged(); });
}

} // namespace rondex
