// SPDX-License-Identifier: MIT
// Text crosses between UTF-8 (the gauge's strings, cairo) and UTF-16 (the
// renderer's entries) here and nowhere else. A caption, value text or font
// name may hold any bytes at all, so decoding reads no further than the text
// and turns every malformed sequence into U+FFFD.
//
// It lives in the ground layer, so that the renderer, the core and both
// editions take it from below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rondex {

namespace utf8_detail {

constexpr char32_t Replacement = 0xFFFD;

// The code point starting at Text[Pos] (Pos < Text.size()), with Pos moved
// past it. A truncated or overlong sequence, a surrogate, a value above
// U+10FFFF or a byte that starts nothing yields one U+FFFD for its longest
// well-formed beginning (at least one byte), as Unicode recommends, so a
// broken sequence never swallows the character after it.
inline char32_t Decode(std::string_view Text, std::size_t& Pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
    const unsigned char lead = at(Pos++);
    if (lead < 0x80) return lead;
    std::size_t more = 0;
    // The first continuation byte's range also rules out overlong forms,
    // surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return Replacement;
    }
    char32_t c = lead & (0x3F >> more);
    for (; more > 0; --more, lo = 0x80, hi = 0xBF) {
        if (Pos >= Text.size() || at(Pos) < lo || at(Pos) > hi) return Replacement;
        c = c << 6 | (at(Pos++) & 0x3F);
    }
    return c;
}

} // namespace utf8_detail

inline std::u16string Utf8ToUtf16(std::string_view Text) {
    std::u16string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const char32_t c = utf8_detail::Decode(Text, i);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

// The inverse; a surrogate without its partner becomes U+FFFD.
inline std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = utf8_detail::Replacement;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text as well-formed UTF-8, each malformed sequence replaced by U+FFFD.
inline std::string ValidUtf8(std::string_view Text) { return Utf16ToUtf8(Utf8ToUtf16(Text)); }

} // namespace rondex
