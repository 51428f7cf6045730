#include "core/DrawingSupport.h"

#include "render/DynamicGDIPlusAPI.h"

namespace rondex {

TFont ResolvedFont(const TRondexBase& Gauge, const TFont& Font) {
    TFont f;
    f.Assign(Font);
    f.SetColor(Gauge.ResolveColor(Font.Color()));
    return f;
}

std::uint32_t RendererColor(const TRondexBase& Gauge, TColor Color) {
    return ToRendererColor(Gauge.ResolveColor(Color));
}

std::u16string Utf8ToUtf16(const std::string& Text) {
    std::u16string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < Text.size()) {
            cp = char32_t(c & 0x1F) << 6 | (Text[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < Text.size()) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(Text[i + 1] & 0x3F) << 6 | (Text[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < Text.size()) {
            cp = char32_t(c & 0x07) << 18 | char32_t(Text[i + 1] & 0x3F) << 12 |
                 char32_t(Text[i + 2] & 0x3F) << 6 | (Text[i + 3] & 0x3F);
            len = 4;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

} // namespace rondex
