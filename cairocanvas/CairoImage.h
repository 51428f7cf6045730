// SPDX-License-Identifier: MIT
// A gauge's paint on a bitmap through the plain cairo canvas, with no
// toolkit and no display: the RenderToImage of an edition that draws with
// that canvas.
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"
#include "core/RondexBase.h"

#include <cstdint>

namespace rondex {

// Gauge painted on Width x Height: a DevicePixelRatio of 1 is drawn
// natively; any other draws at Width x Height and scales that up to the
// rounded device size (by pixel replication for whole ratios, bilinear
// otherwise). Empty for an empty or unrepresentable size, or a failed paint.
RONDEX_EXPORT TBitmap RenderOnCairo(TRondexBase& Gauge, std::int32_t Width, std::int32_t Height,
                                    double DevicePixelRatio);

} // namespace rondex
