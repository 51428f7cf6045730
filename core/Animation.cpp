// SPDX-License-Identifier: MIT
#include "core/Animation.h"

#include <algorithm>
#include <cmath>

namespace rondex {

void TDampedMotion::Rest(Extended Value) {
    FValue = FTarget = Value;
    FVelocity = 0;
    FMoving = false;
}

void TDampedMotion::Retarget(Extended Target, Extended Time) {
    const Extended e0 = FValue - Target;
    if (!(Time > 0) || !std::isfinite(e0) || !std::isfinite(FVelocity) || e0 == 0) {
        Rest(Target);
        return;
    }
    FTarget = Target;
    Extended rate = Reach / Time;
    // A needle already heading for the target faster than the spring would
    // pull it there passes it: at this stiffer rate the speed it has is
    // exactly the spring's, so the path runs straight in, unbroken.
    if (FVelocity * e0 < 0) rate = std::max(rate, -FVelocity / e0);
    FRate = rate;
    FMoving = std::isfinite(rate);
    if (!FMoving) Rest(Target);
}

void TDampedMotion::Step(Extended Milliseconds, Extended Tolerance) {
    if (!FMoving || !(Milliseconds > 0)) return;
    // x'' = -w^2 (x - target) - 2w x' solved from the present state; the
    // equation does not depend on time, so stepping from any point of the
    // path stays on it.
    const Extended w = FRate, t = Milliseconds;
    const Extended e0 = FValue - FTarget, v0 = FVelocity;
    const Extended c = v0 + w * e0;
    const Extended k = std::exp(-w * t);
    const Extended e = (e0 + c * t) * k;
    const Extended v = (v0 - w * c * t) * k;
    // Rounding near the end could tip the path past the target, which the
    // motion never does.
    const bool crossed = e == 0 || std::signbit(e) != std::signbit(e0);
    const bool near = std::fabs(e) <= Tolerance && std::fabs(v) / w <= Tolerance;
    if (crossed || near || !std::isfinite(e) || !std::isfinite(v)) {
        Rest(FTarget);
        return;
    }
    FValue = FTarget + e;
    FVelocity = v;
}

Extended NearestTurn(Extended From, Extended To, Extended Period) {
    const Extended turns = std::round((To - From) / Period);
    const Extended result = To - turns * Period;
    return std::isfinite(result) ? result : To;
}

int FrameInterval(double RefreshRate) {
    const double rate = RefreshRate > 0 ? RefreshRate : 60;
    return int(std::clamp(1000 / rate, 4.0, 50.0) + 0.5);
}

} // namespace rondex
