// SPDX-License-Identifier: MIT
// What a screen reader learns of a QML gauge, as of the widget: an
// indicator named by its caption, with the first needle's value, the range
// and the zone that needle is in; a read-only progress bar, or a slider the
// reader may set while the gauge is interactive.
#pragma once

#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QCoreApplication>

namespace rondex {

class TQuickRondex;

class TQuickRondexAccessible : public QAccessibleObject, public QAccessibleValueInterface {
    Q_DECLARE_TR_FUNCTIONS(rondex::TRondexAccessible)

public:
    explicit TQuickRondexAccessible(TQuickRondex* Gauge);

    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QRect rect() const override;
    QWindow* window() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // Name: the caption. Value: the value as the scale writes its values,
    // formatValue included. Description: the zone, "zone 2 of 3", in the
    // widget's translation context.
    QString text(QAccessible::Text Kind) const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& Value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Lets Qt find this interface for every QML gauge; called once.
    static void Install();

private:
    TQuickRondex* Gauge() const;
};

} // namespace rondex
