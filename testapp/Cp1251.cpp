// SPDX-License-Identifier: MIT
#include "testapp/Cp1251.h"

#include <cstdint>

namespace rondex::testapp {

// The bytes as the original program stored them; written as escapes so no
// editor or compiler can re-encode them.
const char InfoText1251[] = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 HiAsm.";

namespace {

// 0x80 .. 0xBF; 0xC0 .. 0xFF are U+0410 .. U+044F in order.
constexpr std::uint16_t High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

void AppendUtf8(std::string& Out, std::uint32_t c) {
    if (c < 0x80) {
        Out += char(c);
    } else if (c < 0x800) {
        Out += char(0xC0 | c >> 6);
        Out += char(0x80 | (c & 0x3F));
    } else {
        Out += char(0xE0 | c >> 12);
        Out += char(0x80 | (c >> 6 & 0x3F));
        Out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Cp1251ToUtf8(const std::string& Text) {
    std::string out;
    out.reserve(Text.size() * 2);
    for (const char ch : Text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            AppendUtf8(out, b);
        else if (b < 0xC0)
            AppendUtf8(out, High[b - 0x80]);
        else
            AppendUtf8(out, 0x0410u + (b - 0xC0u));
    }
    return out;
}

} // namespace rondex::testapp
