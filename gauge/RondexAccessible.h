// SPDX-License-Identifier: MIT
// What a screen reader learns of a gauge: an indicator named by its caption,
// with the first needle's position, the scale's range and the zone that
// needle is in. A gauge that only shows its value is a read-only progress
// bar; an interactive one is a slider the reader may set. It reads the
// widget's own getters and keeps no state.
#pragma once

#include "base/Export.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace rondex {

class TCustomRondex;

class RONDEX_EXPORT TRondexAccessible : public QAccessibleWidget,
                                        public QAccessibleValueInterface {
    Q_DECLARE_TR_FUNCTIONS(rondex::TRondexAccessible)

public:
    explicit TRondexAccessible(TCustomRondex* Gauge);

    // Slider while interactive, else ProgressBar.
    QAccessible::Role role() const override;
    // Read-only unless interactive.
    QAccessible::State state() const override;

    // Name: the accessible name when the application set one, else the
    // caption. Value: the position as the scale writes its values, through
    // the gauge's OnFormatValue when it has one.
    // Description: the accessible description, else the zone, "zone 2 of 3"
    // (translated in the context rondex::TRondexAccessible).
    QString text(QAccessible::Text Kind) const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QVariant currentValue() const override;
    // Moves the first needle as setValue() does, only while interactive: a
    // gauge that only shows its value takes none from the reader.
    void setCurrentValue(const QVariant& Value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    // One unit of the last digit the scale shows.
    QVariant minimumStepSize() const override;

    // The zone the first needle is in, -1 for none or without needles.
    int zone() const;

    // Lets Qt find this interface for every gauge; the gauge calls it once.
    static void Install();

private:
    TCustomRondex* Gauge() const;
};

} // namespace rondex
