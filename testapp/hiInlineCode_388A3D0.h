// SPDX-License-Identifier: MIT
// The scheme's own code: it creates the gauge on the panel it is given and
// sets it up, and turns whatever arrives at its position input into the
// gauge's position.
#pragma once

#include "light/Rondex.h"
#include "testapp/Engine.h"

#include <functional>
#include <memory>

namespace rondex::testapp {

class ThiInlineCode_388A3D0 : public TElement {
public:
    ThiInlineCode_388A3D0();
    ~ThiInlineCode_388A3D0() override;

    // Creates and sets up the gauge on the control read from Parent (without
    // a parent when that is not a group). A second call starts over.
    TInput doCreate;
    // Sets the gauge's position from the data, converted by ToInteger;
    // ignored while there is no gauge.
    TInput doPosition;
    // Where the gauge's parent comes from.
    TDataInput Parent;

    // Empty until doCreate has run.
    light::TRondex* Gauge() const { return FGauge.get(); }

    // Told every position after the gauge has taken it (clamped), for the
    // program's trace.
    std::function<void(std::int32_t Asked, long double Shown)> OnPositionSet;

private:
    void Create();
    void SetPosition(const TData& Data);

    std::unique_ptr<light::TRondex> FGauge;
};

} // namespace rondex::testapp
