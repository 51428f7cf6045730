// SPDX-License-Identifier: MIT
// What the Qt faces (the widget and the QML item) read from Qt GUI alike:
// the system colours from a palette and the locale's value texts.
#pragma once

#include "base/Export.h"
#include "core/Types.h"

#include <QPalette>

#include <string>

namespace rondex {

// The system colour Index (see core/Types.h) as palette P shows it; -1 for
// an index the palette has no colour for.
RONDEX_EXPORT TColor PaletteSystemColor(const QPalette& P, int Index);

// The value text of a scale label with the locale's decimal separator.
RONDEX_EXPORT std::string LocaleValueText(std::string Text);

} // namespace rondex
