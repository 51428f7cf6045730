// SPDX-License-Identifier: MIT
#include "core/FaceRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rondex {

namespace {

// The scale keeps its ends this far apart.
constexpr Extended MinRange = 0.000001L;

// The nearest value the scale takes as the other end beside End, MinRange or
// a little more above it (Dir +1) or below it (-1), as its own clamp chooses.
Extended Nearest(Extended End, int Dir) {
    const Extended towards = Dir * std::numeric_limits<Extended>::infinity();
    Extended v = End + Dir * MinRange;
    while ((v - End) * Dir < MinRange) v = std::nextafter(v, towards);
    return v;
}

// Writes Lo and Hi, at least MinRange apart, each once, in the order in which
// neither write meets the scale's clamp against the other end's old value.
void WriteRange(TScale& Scale, Extended Lo, Extended Hi) {
    if (Scale.Max() - Lo >= MinRange) {
        Scale.SetMin(Lo);
        Scale.SetMax(Hi);
    } else {
        Scale.SetMax(Hi);
        Scale.SetMin(Lo);
    }
}

} // namespace

void SetScaleMinimum(TScale& Scale, Extended Value) {
    if (!std::isfinite(Value)) return;
    WriteRange(Scale, Value, std::max(Scale.Max(), Nearest(Value, +1)));
}

void SetScaleMaximum(TScale& Scale, Extended Value) {
    if (!std::isfinite(Value)) return;
    WriteRange(Scale, std::min(Scale.Min(), Nearest(Value, -1)), Value);
}

void SetScaleRange(TScale& Scale, Extended Minimum, Extended Maximum) {
    const Extended lo = std::isfinite(Minimum) ? Minimum : Scale.Min();
    const Extended hi = std::isfinite(Maximum) ? Maximum : Scale.Max();
    WriteRange(Scale, lo, std::max(hi, Nearest(lo, +1)));
}

bool TPaletteFollower::Set(TScale& Scale, TNeedles& Needles, bool Value, TColor Ink) {
    if (Value == FOn) return false;
    FOn = Value;
    if (Value) {
        FOwn.MajorTicks = Scale.TicksMajor().Color();
        FOwn.MinorTicks = Scale.TicksMinor().Color();
        FOwn.ValueText = Scale.Font().Color();
        Scale.TicksMajor().SetColor(Ink);
        Scale.TicksMinor().SetColor(Ink);
        Scale.Font().SetColor(Ink);
        // Those changes may have coloured the needle already (FNeedle is
        // null while off).
        ColorNeedle(Needles, Ink);
        return true;
    }
    // What was written since stands; only the palette's colour goes.
    const auto giveBack = [Ink](TColor Now, TColor Own, const auto& Set) {
        if (Now == Ink) Set(Own);
    };
    const TOwnColors& own = FOwn;
    giveBack(Scale.TicksMajor().Color(), own.MajorTicks,
             [&](TColor c) { Scale.TicksMajor().SetColor(c); });
    giveBack(Scale.TicksMinor().Color(), own.MinorTicks,
             [&](TColor c) { Scale.TicksMinor().SetColor(c); });
    giveBack(Scale.Font().Color(), own.ValueText, [&](TColor c) { Scale.Font().SetColor(c); });
    if (Needles.Count() > 0) {
        TNeedle& needle = Needles.Items(0);
        giveBack(needle.Color(), own.Needle, [&](TColor c) { needle.SetColor(c); });
        giveBack(needle.Center().Color(), own.Knob, [&](TColor c) { needle.Center().SetColor(c); });
    }
    FNeedle = nullptr;
    return true;
}

void TPaletteFollower::ColorNeedle(TNeedles& Needles, TColor Ink) {
    if (!FOn || Needles.Count() == 0) return;
    TNeedle& needle = Needles.Items(0);
    if (&needle == FNeedle) return;
    // Set first: the colour changes below announce, and come back here.
    FNeedle = &needle;
    FOwn.Needle = needle.Color();
    FOwn.Knob = needle.Center().Color();
    needle.SetColor(Ink);
    needle.Center().SetColor(Ink);
}

} // namespace rondex
