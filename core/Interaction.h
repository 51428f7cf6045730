// SPDX-License-Identifier: MIT
// Input that moves a gauge: where on the dial a pointer is, which value lies
// under it, and how far a key or a wheel notch steps. Both editions hand
// their toolkit's events to these, so the two move alike.
#pragma once

#include "base/Export.h"
#include "core/RondexBase.h"

#include <cstdint>

namespace rondex {

// The angle value Value is drawn at, as needles and labels use it; not
// clamped to the range.
RONDEX_EXPORT Extended AngleOfValue(const TScale& Scale, Extended StartAngle, Extended Value);

// The drawing area of a gauge whose client area is Client: what is left
// inside its bevels and border, as Paint frames it.
RONDEX_EXPORT TRect DrawingArea(const TRondexBase& Gauge, const TRect& Client);

// The scale value whose angle points from the dial's centre towards (X, Y),
// in the client area's coordinates: the inverse of AngleOfValue. A point in
// the gap of an open arc takes the nearer end.
RONDEX_EXPORT Extended ValueAtPoint(const TRondexBase& Gauge, const TRect& Client, Extended X,
                                    Extended Y);

enum TPointerTarget { ptNothing, ptNeedle, ptScale };

// What a press at (X, Y) lands on: the first needle as it is drawn, mid-way
// through its animation too (its shaft and head, or its knob, give or take
// two pixels); else the scale, which is the ring from
// the values' texts out to the band's outer edge within the arc; else
// nothing.
RONDEX_EXPORT TPointerTarget PointerTarget(const TRondexBase& Gauge, const TRect& Client,
                                           Extended X, Extended Y);

enum TPositionStep { stLineUp, stLineDown, stPageUp, stPageDown, stToMin, stToMax };

// The first needle's position after Count steps: a line is a minor tick's
// interval, a page a major tick's; stToMin and stToMax ignore Count. Not
// clamped; SetPosition does that.
RONDEX_EXPORT Extended SteppedPosition(const TRondexBase& Gauge, TPositionStep Step,
                                       std::int32_t Count = 1);

// Sets the position as input asked for it, and raises OnChange when the
// position has moved. True when it has.
RONDEX_EXPORT bool MovePositionByInput(TRondexBase& Gauge, Extended Value);

// The keys that move a gauge, whatever the toolkit calls them.
enum TInputKey { ikUp, ikDown, ikLeft, ikRight, ikPageUp, ikPageDown, ikHome, ikEnd };

// Moves the first needle as Key asks, as a slider does: up and right a line
// up, down and left a line down, the page keys a page, Home and End to the
// ends.
RONDEX_EXPORT void MoveByKey(TRondexBase& Gauge, TInputKey Key);

// A wheel's turns, in the toolkit's units of which PerNotch make a notch.
// Fine-grained wheels send parts of a notch; they add up to whole steps.
class RONDEX_EXPORT TWheelTurns {
public:
    // Moves the first needle a line for every whole notch turned, up for
    // positive Delta, with what was left of the earlier turns.
    void Turn(TRondexBase& Gauge, int Delta, int PerNotch);

private:
    int FRest = 0;
};

// One gauge's pointer drag. A press on the first needle takes hold of it; a
// press on the scale moves it there and takes hold. While held, every move
// sets the value under the pointer; the release lets go. Nothing happens
// while the gauge is not Interactive.
class RONDEX_EXPORT TPointerDrag {
public:
    // True when the press took hold.
    bool Press(TRondexBase& Gauge, const TRect& Client, Extended X, Extended Y);
    // True when the move was the drag's.
    bool Move(TRondexBase& Gauge, const TRect& Client, Extended X, Extended Y);
    void Release() { FHeld = false; }
    bool Held() const { return FHeld; }

private:
    bool FHeld = false;
};

} // namespace rondex
