// SPDX-License-Identifier: MIT
// What the Qt faces (the widget and the QML item) read from Qt GUI alike:
// the system colours from a palette, the locale's value texts, and the keys
// and wheel turns that move a gauge.
#pragma once

#include "base/Export.h"
#include "core/Interaction.h"
#include "core/Types.h"

#include <QPalette>
#include <QWheelEvent>

#include <optional>
#include <string>

namespace rondex {

// The system colour Index (see core/Types.h) as palette P shows it; -1 for
// an index the palette has no colour for.
RONDEX_EXPORT TColor PaletteSystemColor(const QPalette& P, int Index);

// The value text of a scale label with the locale's decimal separator.
RONDEX_EXPORT std::string LocaleValueText(std::string Text);

// The key Qt's key code Key names, if it is one that moves a gauge.
RONDEX_EXPORT std::optional<TInputKey> InputKeyOf(int Key);

// How far Event turns the wheel, up positive, in Qt's eighths of a degree:
// the vertical turn, else the horizontal one.
RONDEX_EXPORT int WheelDelta(const QWheelEvent& Event);

} // namespace rondex
