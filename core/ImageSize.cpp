// SPDX-License-Identifier: MIT
#include "core/ImageSize.h"

#include <cmath>

namespace rondex {

namespace {

// 0 when the side cannot be held.
std::int32_t DeviceExtent(std::int32_t Logical, double Ratio, double Limit) {
    // Halves round away from zero: 3 at a ratio of 1.5 gives 4.5 and so 5, while 1 at 0.4 gives 0
    // and is refused below.
    const double extent = std::round(Logical * Ratio);
    if (!(extent >= 1) || extent > Limit || Logical > Limit) return 0;
    return std::int32_t(extent);
}

} // namespace

std::optional<TDeviceSize> DeviceImageSize(std::int32_t Width, std::int32_t Height, double Ratio,
                                           double Limit) {
    // A zero or negative Ratio passes this test and is refused by DeviceExtent, its extent being
    // below 1.
    if (Width <= 0 || Height <= 0 || !std::isfinite(Ratio)) return std::nullopt;
    const TDeviceSize size{DeviceExtent(Width, Ratio, Limit), DeviceExtent(Height, Ratio, Limit)};
    if (size.Width == 0 || size.Height == 0) return std::nullopt;
    return size;
}

} // namespace rondex
