// SPDX-License-Identifier: MIT
#include "core/DrawingSupport.h"

#include "render/DynamicGDIPlusAPI.h"

namespace rondex {

// Resolves colours through the given gauge, so fonts and renderer calls receive plain values; the
// caller's font is left as it was.
TFont ResolvedFont(const TRondexBase& Gauge, const TFont& Font) {
    TFont f;
    f.Assign(Font);
    f.SetColor(Gauge.ResolveColor(Font.Color()));
    return f;
}

std::uint32_t RendererColor(const TRondexBase& Gauge, TColor Color) {
    return ToRendererColor(Gauge.ResolveColor(Color));
}

} // namespace rondex
