// SPDX-License-Identifier: MIT
// Rules a property face of the gauge keeps whichever toolkit it answers to:
// the widget's Qt properties and the QML item's go through these, and a new
// face would too.
#pragma once

#include "base/Export.h"
#include "core/Needles.h"
#include "core/Scale.h"
#include "core/Types.h"

namespace rondex {

// Runs Signal when Value differs from Seen, which then holds it. Signals
// carry the toolkit's types; the comparison is made on the gauge's own
// values, so a change too small for a double is still a change.
template <class T, class Now, class Emit> void Announce(T& Seen, const Now& Value, Emit Signal) {
    if (Seen == Value) return;
    Seen = Value;
    Signal();
}

// QAbstractSlider's rule on a scale whose ends stay MinRange apart: the end
// written is kept exactly, the other moves along. An end that is not finite
// is ignored, as the scale would ignore it.
RONDEX_EXPORT void SetScaleMinimum(TScale& Scale, Extended Value);
RONDEX_EXPORT void SetScaleMaximum(TScale& Scale, Extended Value);
RONDEX_EXPORT void SetScaleRange(TScale& Scale, Extended Minimum, Extended Maximum);

// followPalette: the ticks, the value texts, the first needle and its knob
// drawn in one system colour (Ink), and what they had before given back when
// it is turned off, to each one still showing Ink.
class RONDEX_EXPORT TPaletteFollower {
public:
    // The system colour Ink should be: the text that goes with the face's
    // button colour.
    static constexpr int InkIndex = 18;

    bool On() const { return FOn; }
    // Turns it on or off; false when it already was.
    bool Set(TScale& Scale, TNeedles& Needles, bool Value, TColor Ink);
    // While on, colours a first needle it has not coloured yet, as the first
    // may be freed or replaced.
    void ColorNeedle(TNeedles& Needles, TColor Ink);

private:
    struct TOwnColors {
        TColor Needle = clBlack, Knob = clBtnShadow, MajorTicks = clBlack,
               MinorTicks = clBlack, ValueText = clWindowText;
    };
    TOwnColors FOwn;
    bool FOn = false;
    // The first needle last coloured.
    const TNeedle* FNeedle = nullptr;
};

} // namespace rondex
