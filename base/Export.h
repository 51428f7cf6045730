// SPDX-License-Identifier: MIT
// Marks what the shared libraries export. They are compiled with hidden
// visibility, so a class or function of the interface that lacks this mark
// stays inside its library; the version script (cmake/rondex.map) then
// names the rondex namespace alone, so nothing of another namespace that a
// marked class drags in gets out either. A class's mark covers its members,
// its vtable and its type information, which exceptions and dynamic_cast
// across the libraries need.
#pragma once

#if defined(_WIN32)
#  define RONDEX_EXPORT
#else
#  define RONDEX_EXPORT __attribute__((visibility("default")))
#endif
