// SPDX-License-Identifier: MIT
// What a screen reader learns of a gauge: a read-only indicator named by its
// caption, with the first needle's position, the scale's range and the zone
// that needle is in. It reads the widget's own getters and keeps no state.
#pragma once

#include "base/Export.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace rondex {

class TCustomRondex;

class RONDEX_EXPORT TRondexAccessible : public QAccessibleWidget,
                                        public QAccessibleValueInterface {
public:
    explicit TRondexAccessible(TCustomRondex* Gauge);

    // Name: the accessible name when the application set one, else the
    // caption. Value: the position as the scale writes its values, through
    // the gauge's OnFormatValue when it has one.
    // Description: the accessible description, else the zone, "zone 2 of 3".
    QString text(QAccessible::Text Kind) const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QVariant currentValue() const override;
    // The gauge shows a value; it takes none from the user.
    void setCurrentValue(const QVariant&) override {}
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
