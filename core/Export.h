// SPDX-License-Identifier: MIT
// Marks what the shared libraries export. Each library is linked with a
// version script (cmake/rondex.map) that exports the rondex namespace and
// hides the rest; RONDEX_EXPORT says the same at the declaration, for
// compilers and builds that hide by default.
#pragma once

#if defined(_WIN32)
#  define RONDEX_EXPORT
#else
#  define RONDEX_EXPORT __attribute__((visibility("default")))
#endif
