// SPDX-License-Identifier: MIT
#include "gauge/RondexAccessible.h"

#include "gauge/Rondex.h"

#include <cmath>

namespace rondex {

namespace {

// Hands Qt an accessible interface for a gauge and answers its questions from the live widget.
// Once Install() has registered the factory, Qt calls it with a class name and an object, and the
// interface it gets back reaches the widget through Gauge(). Reads use the gauge's getters, and
// the one write, setCurrentValue(), ends in the gauge's own setValue().
QAccessibleInterface* MakeAccessible(const QString& Key, QObject* Object) {
    // Qt asks for each class name up the hierarchy, so one key serves TRondex
    // and every class derived from it.
    if (Key != QLatin1String("rondex::TCustomRondex")) return nullptr;
    auto* gauge = qobject_cast<TCustomRondex*>(Object);
    // Qt takes ownership of the returned interface; null tells it that this factory has none for
    // the object.
    return gauge ? new TRondexAccessible(gauge) : nullptr;
}

} // namespace

TRondexAccessible::TRondexAccessible(TCustomRondex* Gauge)
    : QAccessibleWidget(Gauge, QAccessible::ProgressBar) {}

QAccessible::Role TRondexAccessible::role() const {
    return Gauge()->interactive() ? QAccessible::Slider : QAccessible::ProgressBar;
}

QAccessible::State TRondexAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = !Gauge()->interactive();
    return s;
}

void TRondexAccessible::setCurrentValue(const QVariant& Value) {
    bool ok = false;
    // A value that does not convert to a number leaves ok false, and the gauge stays as it is.
    const double v = Value.toDouble(&ok);
    if (ok && Gauge()->interactive()) Gauge()->setValue(v);
}

// The cast needs no run-time check, since the constructor accepts nothing but a TCustomRondex.
TCustomRondex* TRondexAccessible::Gauge() const { return static_cast<TCustomRondex*>(widget()); }

void TRondexAccessible::Install() { QAccessible::installFactory(MakeAccessible); }

int TRondexAccessible::zone() const {
    const TNeedles& needles = Gauge()->Needles();
    return needles.Count() > 0 ? needles.Items(0).ZoneIndex() : -1;
}

QString TRondexAccessible::text(QAccessible::Text Kind) const {
    const TCustomRondex* gauge = Gauge();
    switch (Kind) {
    case QAccessible::Name:
        if (!gauge->accessibleName().isEmpty()) return gauge->accessibleName();
        return gauge->caption();
    case QAccessible::Value:
        // The text the scale's own labels would show for it, the
        // application's OnFormatValue included, so the reader says what the
        // eye reads.
        return QString::fromStdString(Gauge()->ValueText(gauge->Position(), gauge->decimals()));
    case QAccessible::Description: {
        if (!gauge->accessibleDescription().isEmpty()) return gauge->accessibleDescription();
        const int z = zone();
        const int zones = gauge->Scale().Zones().Count();
        // Zone indexes count from 0: with three zones, index 1 reads as "zone 2 of 3", while -1 or
        // 3 gives an empty description.
        if (z < 0 || z >= zones) return QString();
        return tr("zone %1 of %2").arg(z + 1).arg(zones);
    }
    default:
        return QAccessibleWidget::text(Kind);
    }
}

void* TRondexAccessible::interface_cast(QAccessible::InterfaceType Type) {
    // Qt casts the void pointer straight back to QAccessibleValueInterface, so it must point at
    // that base and not at the start of the object.
    if (Type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QVariant TRondexAccessible::currentValue() const { return Gauge()->position(); }
QVariant TRondexAccessible::maximumValue() const { return Gauge()->maximum(); }
QVariant TRondexAccessible::minimumValue() const { return Gauge()->minimum(); }
QVariant TRondexAccessible::minimumStepSize() const {
    // Two decimals give a step of 0.01, none gives 1.
    return std::pow(10.0, -Gauge()->decimals());
}

} // namespace rondex
