// SPDX-License-Identifier: MIT
#include "quick/GaugeAccessible.h"

#include "quick/Gauge.h"

#include <QQuickWindow>

#include <cmath>

namespace rondex {

namespace {

// Presents a TQuickRondex to assistive technology. Install registers the factory below, which
// answers null for other class names so that Qt goes on looking. The accessible object stores no
// gauge state of its own: each query goes through Gauge() and reads the live item. Whether the
// gauge is interactive decides its role, its read-only and focusable flags, and whether
// setCurrentValue has an effect.
QAccessibleInterface* MakeAccessible(const QString& Key, QObject* Object) {
    // Asked for each class name up the hierarchy, the most derived first, so
    // this comes before Qt Quick's own answer for every item.
    if (Key != QLatin1String("rondex::TQuickRondex")) return nullptr;
    auto* gauge = qobject_cast<TQuickRondex*>(Object);
    return gauge ? new TQuickRondexAccessible(gauge) : nullptr;
}

} // namespace

TQuickRondexAccessible::TQuickRondexAccessible(TQuickRondex* Gauge) : QAccessibleObject(Gauge) {}

// The unchecked cast holds because the constructor accepts nothing but a TQuickRondex; callers
// need the gauge to be still alive.
TQuickRondex* TQuickRondexAccessible::Gauge() const { return static_cast<TQuickRondex*>(object()); }

void TQuickRondexAccessible::Install() { QAccessible::installFactory(MakeAccessible); }

QAccessibleInterface* TQuickRondexAccessible::parent() const {
    const TQuickRondex* gauge = Gauge();
    QQuickItem* up = gauge->parentItem();
    QQuickWindow* window = gauge->window();
    // The window's content item stands for no element of its own.
    if (window && (!up || up == window->contentItem()))
        return QAccessible::queryAccessibleInterface(window);
    // Without a window the parent item answers, and a gauge with neither has no parent.
    return up ? QAccessible::queryAccessibleInterface(up) : nullptr;
}

QRect TQuickRondexAccessible::rect() const {
    const TQuickRondex* gauge = Gauge();
    if (!gauge->window() || !gauge->isVisible()) return {};
    const QPointF at = gauge->mapToGlobal(QPointF(0, 0));
    // The corner is rounded to the nearest pixel while the size is truncated, so a width of 99.8
    // gives 99.
    return QRect(at.toPoint(), QSize(int(gauge->width()), int(gauge->height())));
}

QWindow* TQuickRondexAccessible::window() const { return Gauge()->window(); }

QAccessible::Role TQuickRondexAccessible::role() const {
    return Gauge()->interactive() ? QAccessible::Slider : QAccessible::ProgressBar;
}

QAccessible::State TQuickRondexAccessible::state() const {
    const TQuickRondex* gauge = Gauge();
    QAccessible::State s;
    s.readOnly = !gauge->interactive();
    s.focusable = gauge->interactive();
    s.focused = gauge->hasActiveFocus();
    // An item can count as visible while its window is hidden, so the window is asked as well.
    s.invisible = !gauge->isVisible() || !gauge->window() || !gauge->window()->isVisible();
    return s;
}

QString TQuickRondexAccessible::text(QAccessible::Text Kind) const {
    TQuickRondex* gauge = Gauge();
    switch (Kind) {
    case QAccessible::Name:
        return gauge->caption();
    case QAccessible::Value:
        // The text the scale's own labels would show for it.
        return QString::fromStdString(gauge->ValueText(gauge->Position(), gauge->decimals()));
    case QAccessible::Description: {
        const TNeedles& needles = gauge->Needles();
        // Zone indexes start at 0 and -1 means none, so index 0 of three zones reads "zone 1 of
        // 3".
        const int z = needles.Count() > 0 ? needles.Items(0).ZoneIndex() : -1;
        const int zones = gauge->Scale().Zones().Count();
        if (z < 0 || z >= zones) return QString();
        return tr("zone %1 of %2").arg(z + 1).arg(zones);
    }
    default:
        return QString();
    }
}

void* TQuickRondexAccessible::interface_cast(QAccessible::InterfaceType Type) {
    // The cast must come before the conversion to void*, as this second base lies at a different
    // address from the object's start.
    if (Type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleObject::interface_cast(Type);
}

QVariant TQuickRondexAccessible::currentValue() const { return Gauge()->value(); }

void TQuickRondexAccessible::setCurrentValue(const QVariant& Value) {
    // A gauge that only shows its value takes none from the reader.
    bool ok = false;
    // A variant that doesn't convert to a number clears ok, which keeps its fallback of 0 from
    // being set.
    const double v = Value.toDouble(&ok);
    if (ok && Gauge()->interactive()) Gauge()->setValue(v);
}

QVariant TQuickRondexAccessible::maximumValue() const { return Gauge()->maximum(); }
QVariant TQuickRondexAccessible::minimumValue() const { return Gauge()->minimum(); }
QVariant TQuickRondexAccessible::minimumStepSize() const {
    // One unit of the last decimal shown: 2 decimals give 0.01, 0 give 1.
    return std::pow(10.0, -Gauge()->decimals());
}

} // namespace rondex
