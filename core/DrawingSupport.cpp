// SPDX-License-Identifier: MIT
#include "core/DrawingSupport.h"

#include "render/DynamicGDIPlusAPI.h"
#include "render/DynamicGDIPlusOBJ.h"

namespace rondex {

TFont ResolvedFont(const TRondexBase& Gauge, const TFont& Font) {
    TFont f;
    // Assign copies no OnChange handler, so recolouring the copy notifies nobody and the caller's
    // font keeps its unresolved colour.
    f.Assign(Font);
    f.SetColor(Gauge.ResolveColor(Font.Color()));
    return f;
}

std::uint32_t RendererColor(const TRondexBase& Gauge, TColor Color) {
    return ToRendererColor(Gauge.ResolveColor(Color));
}

std::unique_ptr<TGPFontFamily> MakeFontFamily(const std::string& Name) {
    for (const std::string& name : {Name, std::string("Arial")}) {
        auto family = std::make_unique<TGPFontFamily>(Utf8ToUtf16(name).c_str());
        if (family->IsAvailable()) return family;
    }
    // Not checked with IsAvailable like the two before it: the result is never null, but a caller
    // that needs an installed family must ask.
    return std::make_unique<TGPFontFamily>(u"Liberation Sans");
}

} // namespace rondex
