// SPDX-License-Identifier: MIT
// The motion a needle's drawn angle makes towards its position: a critically
// damped spring, stepped by whatever time it is handed. Nothing here reads a
// clock, so the host decides what a frame is and tests decide what time is.
#pragma once

#include "base/Export.h"
#include "core/Types.h"

namespace rondex {

class RONDEX_EXPORT TDampedMotion {
public:
    // How far a move started at rest has gone after its Time: 99 per cent.
    // The rate is Reach / Time, the root of (1 + x) e^-x = 0.01.
    static constexpr Extended Reach = 6.638352067993812L;

    bool Moving() const { return FMoving; }
    // In the units of the target, and per millisecond for the velocity.
    Extended Value() const { return FValue; }
    Extended Velocity() const { return FVelocity; }
    Extended Target() const { return FTarget; }

    // At rest on Value.
    void Rest(Extended Value);
    // Heads for Target from where it is, at the speed it has, so that a new
    // target mid-flight bends the path without a jump or a kink. From rest
    // it covers 99 per cent of the way in Time milliseconds; it never passes
    // the target. No positive Time, or a distance that is not finite, puts
    // it at rest on Target at once.
    void Retarget(Extended Target, Extended Time);
    // Advances Milliseconds along the path, exactly: two steps land where
    // one step of their sum does. It comes to rest on the target once what
    // is left of the way, and what its speed would still carry it, are both
    // within Tolerance.
    void Step(Extended Milliseconds, Extended Tolerance);

private:
    Extended FValue = 0;
    Extended FVelocity = 0;
    Extended FTarget = 0;
    Extended FRate = 0;
    bool FMoving = false;
};

// To, moved by whole turns of Period to lie nearest From: the end of the
// short way round a circle on which Period units make one turn.
RONDEX_EXPORT Extended NearestTurn(Extended From, Extended To, Extended Period);

// Milliseconds between animation frames on a screen that refreshes
// RefreshRate times a second (60 when it cannot tell): a frame per refresh,
// as faster shows nothing more and slower stutters, within 4 to 50.
RONDEX_EXPORT int FrameInterval(double RefreshRate);

} // namespace rondex
