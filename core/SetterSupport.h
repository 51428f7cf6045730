// SPDX-License-Identifier: MIT
// What every property setter of the model shares: clamp limits and the
// compare-then-store step that decides whether anything is reported.
#pragma once

#include <cstdint>
#include <limits>

namespace rondex::detail {

inline constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// Stores Value and returns true when it differs from Field.
template <class T> bool Store(T& Field, T Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
}

} // namespace rondex::detail
