// SPDX-License-Identifier: MIT
// The size of the image an edition's RenderToImage makes: the same rule in
// every edition, whatever holds the pixels.
#pragma once

#include "base/Export.h"

#include <cstdint>
#include <optional>

namespace rondex {

struct TDeviceSize {
    std::int32_t Width = 0, Height = 0;
};

// The device pixels of an image of Width x Height logical pixels at Ratio,
// each side rounded; none when a side is not positive, Ratio is not finite,
// or a side, logical or device, is over Limit or rounds below one pixel.
RONDEX_EXPORT std::optional<TDeviceSize> DeviceImageSize(std::int32_t Width, std::int32_t Height,
                                                         double Ratio, double Limit);

} // namespace rondex
