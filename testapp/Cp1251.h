// SPDX-License-Identifier: MIT
// The program keeps its one Cyrillic text in the code page it was first
// written in (Windows-1251); FLTK draws UTF-8.
#pragma once

#include <string>

namespace rondex::testapp {

// Every byte of Text from Windows-1251 to UTF-8; the one unassigned byte
// (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(const std::string& Text);

// "Сделано в HiAsm." as its Windows-1251 bytes.
extern const char InfoText1251[];
inline constexpr const char* InfoCaption = "HiAsm Info";

} // namespace rondex::testapp
