// SPDX-License-Identifier: MIT
#include "core/Interaction.h"

#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace rondex {

namespace {

// Pixels a press may miss the needle or the scale by and still take it.
constexpr Extended PointerSlack = 2;

// The dial's geometry with its centre moved from the drawing area into client coordinates, so that
// pointer positions compare with it directly.
struct TDialPlace {
    TDialGeometry Dial;
    Extended CX = 0, CY = 0;
};

TDialPlace PlaceOf(const TRondexBase& Gauge, const TRect& Client) {
    const TRect area = DrawingArea(Gauge, Client);
    // Subtracted in 64 bits, as edges far apart would overflow 32.
    const auto extent = [](std::int32_t from, std::int32_t to) {
        return ClampToInt32(std::int64_t(to) - from);
    };
    TDialPlace p;
    p.Dial = ComputeDialGeometry(Gauge.Scale(), extent(area.Left, area.Right),
                                 extent(area.Top, area.Bottom));
    p.CX = Extended(area.Left) + p.Dial.CenterX;
    p.CY = Extended(area.Top) + p.Dial.CenterY;
    return p;
}

// How far past the start of the arc, in degrees 0 .. 360, a point's
// direction lies.
Extended ArcOffset(const TDialPlace& p, Extended X, Extended Y) {
    // Centre minus point on both axes, as the needle's tip is worked out: 0 degrees points left
    // and 90 straight up, growing clockwise on the screen.
    const Extended t = std::atan2(p.CY - Y, p.CX - X) * 180 / Pi;
    // fmod keeps the sign of its first operand, so a direction 30 degrees before the start comes
    // out as -30 and becomes 330.
    Extended rel = std::fmod(t - p.Dial.StartAngle, Extended(360));
    if (rel < 0) rel += 360;
    return rel;
}

// Projects the point on the line through A and B and clamps to the segment, so past an end the
// distance is to that end. A segment of no length counts as the point A.
Extended SegmentDistance(Extended X, Extended Y, Extended AX, Extended AY, Extended BX,
                         Extended BY) {
    const Extended dx = BX - AX, dy = BY - AY, len = dx * dx + dy * dy;
    const Extended u =
        len > 0 ? std::clamp(((X - AX) * dx + (Y - AY) * dy) / len, Extended(0), Extended(1)) : 0;
    return std::hypot(X - (AX + u * dx), Y - (AY + u * dy));
}

} // namespace

// Min lands on StartAngle when clockwise. With 0 .. 100 over 270 degrees from -45, value 50 is at
// 90; counter-clockwise, values are mirrored first, so 20 is drawn where 80 would be.
Extended AngleOfValue(const TScale& Scale, Extended StartAngle, Extended Value) {
    const Extended range = Scale.ScaleRange();
    const Extended base = StartAngle - Scale.Angle() * Scale.Min() / range;
    const Extended v = Scale.Direction() == sdCW ? Value : Scale.Min() + Scale.Max() - Value;
    return base + Scale.Angle() * v / range;
}

TRect DrawingArea(const TRondexBase& Gauge, const TRect& Client) {
    // Each frame of Paint takes its width off every side.
    const std::int64_t bevel = Gauge.BevelWidth();
    // Bevels of width 2 on both edges and a border of 3 take 7 off each side.
    const std::int64_t frame = (Gauge.BevelOuter() != bvNone ? bevel : 0) + Gauge.BorderWidth() +
                               (Gauge.BevelInner() != bvNone ? bevel : 0);
    return {ClampToInt32(Client.Left + frame), ClampToInt32(Client.Top + frame),
            ClampToInt32(Client.Right - frame), ClampToInt32(Client.Bottom - frame)};
}

Extended ValueAtPoint(const TRondexBase& Gauge, const TRect& Client, Extended X, Extended Y) {
    const TScale& s = Gauge.Scale();
    const TDialPlace p = PlaceOf(Gauge, Client);
    const Extended angle = s.Angle();
    // On a 270 degree arc, an offset of 300 is 30 past the end and 60 short of the start, so it
    // becomes 270. The middle of the gap, 315, goes to the start.
    Extended rel = ArcOffset(p, X, Y);
    // In the gap of an open arc, the nearer end.
    if (rel > angle) rel = rel - angle < 360 - rel ? angle : 0;
    const Extended along = s.ScaleRange() * rel / angle;
    return s.Direction() == sdCW ? s.Min() + along : s.Max() - along;
}

// The needle is tested before the scale, so where they overlap a press takes hold without moving
// the position.
TPointerTarget PointerTarget(const TRondexBase& Gauge, const TRect& Client, Extended X,
                             Extended Y) {
    const TScale& s = Gauge.Scale();
    const TDialPlace p = PlaceOf(Gauge, Client);
    const Extended R = p.Dial.DialRadius;

    if (Gauge.Needles().Count() > 0) {
        const TNeedle& n = Gauge.Needles().Items(0);
        // Where it is drawn: while it moves, the press is aimed at what is on
        // screen, not at where it is heading.
        const Extended t = AngleOfValue(s, p.Dial.StartAngle, n.DrawnPosition());
        // A position that is not finite has no direction to test the shaft along; the knob below
        // can still be hit.
        if (n.Visible() && std::isfinite(t)) {
            const Extended L = R + n.AdjustLength();
            // The arrow's head is twice the needle's width across.
            if (SegmentDistance(X, Y, p.CX, p.CY, p.CX - L * CosDeg(t), p.CY - L * SinDeg(t)) <=
                Extended(n.Width()) + PointerSlack)
                return ptNeedle;
        }
        // The knob also covers ground beside and behind the pivot, which the shaft's test may
        // miss.
        if (n.Visible() && n.Center().Visible() &&
            std::hypot(X - p.CX, Y - p.CY) <= Extended(n.Center().Radius()) + PointerSlack)
            return ptNeedle;
    }

    if (!s.Visible()) return ptNothing;
    const Extended r = std::hypot(X - p.CX, Y - p.CY);
    const Extended rt = R - s.TicksOffset();
    const Extended major = s.TicksMajor().Length(), minor = s.TicksMinor().Length();
    // The values sit inside the label radius; their texts are taken as three
    // heights deep, which covers a few digits either way up.
    const Extended rho = rt - major - 4;
    // The height may be negative, as in the default -11, which makes the texts 33 deep.
    const Extended text = 3 * std::fabs(Extended(s.Font().Height()));
    const Extended inner = std::min({s.Options().Contains(soShowValues) ? rho - text : rho,
                                     R - s.Width() / 2.0L, rt - major, rt - minor});
    // Circular ticks are reckoned to reach their length outside the tick radius too, other shapes
    // only inwards.
    const Extended outer =
        std::max({R + s.Width() / 2.0L, rt, rt + (s.TicksMajor().Shape() == tsCircle ? major : 0),
                  rt + (s.TicksMinor().Shape() == tsCircle ? minor : 0)});
    // The centre itself is refused: it has no direction, and the slack below divides by r.
    if (r < inner - PointerSlack || r > outer + PointerSlack || r <= 0) return ptNothing;
    // A little past either end still counts.
    const Extended rel = ArcOffset(p, X, Y);
    // The slack as an angle: 2 pixels at radius 100 are about 1.15 degrees. Just before the start,
    // the offset has wrapped to nearly 360, hence the second test.
    const Extended slack = PointerSlack / r * 180 / Pi;
    if (rel <= s.Angle() + slack || rel >= 360 - slack) return ptScale;
    return ptNothing;
}

Extended SteppedPosition(const TRondexBase& Gauge, TPositionStep Step, std::int32_t Count) {
    const TScale& s = Gauge.Scale();
    const Extended page = s.ScaleRange() / s.TicksMajor().Count();
    const Extended line = page / s.TicksMinor().Count();
    const Extended now = Gauge.Position();
    switch (Step) {
    case stLineUp: return now + line * Count;
    case stLineDown: return now - line * Count;
    case stPageUp: return now + page * Count;
    case stPageDown: return now - page * Count;
    case stToMin: return s.Min();
    case stToMax: return s.Max();
    }
    return now;
}

// Compares the position before and after, not with Value: SetPosition clamps, so pushing on at an
// end of the scale raises no change.
bool MovePositionByInput(TRondexBase& Gauge, Extended Value) {
    const Extended before = Gauge.Position();
    Gauge.SetPosition(Value);
    if (Gauge.Position() == before) return false;
    Gauge.DoChange();
    return true;
}

void MoveByKey(TRondexBase& Gauge, TInputKey Key) {
    TPositionStep step = stLineUp;
    switch (Key) {
    case ikUp: case ikRight: step = stLineUp; break;
    case ikDown: case ikLeft: step = stLineDown; break;
    case ikPageUp: step = stPageUp; break;
    case ikPageDown: step = stPageDown; break;
    case ikHome: step = stToMin; break;
    case ikEnd: step = stToMax; break;
    }
    MovePositionByInput(Gauge, SteppedPosition(Gauge, step));
}

void TWheelTurns::Turn(TRondexBase& Gauge, int Delta, int PerNotch) {
    // Division truncates towards zero and the rest keeps its sign. At 120 a notch, three turns of
    // -50 make one step down and leave -30. PerNotch must not be 0.
    FRest += Delta;
    const int steps = FRest / PerNotch;
    FRest -= steps * PerNotch;
    if (steps != 0) MovePositionByInput(Gauge, SteppedPosition(Gauge, stLineUp, steps));
}

// Any earlier hold is dropped first, so a press that misses also ends it.
bool TPointerDrag::Press(TRondexBase& Gauge, const TRect& Client, Extended X, Extended Y) {
    FHeld = false;
    if (!Gauge.Interactive()) return false;
    const TPointerTarget target = PointerTarget(Gauge, Client, X, Y);
    if (target == ptNothing) return false;
    // Held before the position moves, so that a Release called from the change handler is not
    // undone here.
    FHeld = true;
    // Taking hold of the needle moves nothing yet: the pointer is on it.
    if (target == ptScale) MovePositionByInput(Gauge, ValueAtPoint(Gauge, Client, X, Y));
    return true;
}

bool TPointerDrag::Move(TRondexBase& Gauge, const TRect& Client, Extended X, Extended Y) {
    if (!FHeld) return false;
    // Switching the gauge off in mid-drag ends the drag; switching it on again needs a new press.
    if (!Gauge.Interactive()) {
        FHeld = false;
        return false;
    }
    // Only the direction from the centre counts now, so the pointer may leave the ring and still
    // drag.
    MovePositionByInput(Gauge, ValueAtPoint(Gauge, Client, X, Y));
    return true;
}

} // namespace rondex
