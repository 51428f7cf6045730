// SPDX-License-Identifier: MIT
// The plain canvas's polygon fill put straight into a 32-bit image's pixels.
#pragma once

#include "core/Export.h"

#include <QPoint>
#include <QPolygon>
#include <QRegion>

#include <cstdint>

namespace rondex {

// Paints Pixel where QPainter's drawPolygon(Polygon) paints with a solid
// brush, no pen and anti-aliasing off on a device whose pixel (0, 0) is at
// Bits, Stride bytes a row, once the painter has shifted the polygon by
// Shift and cut it to Clip, which must lie on the device. Returns false, and
// paints nothing, for a polygon the fill cannot vouch for.
RONDEX_EXPORT bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip,
                               std::uint32_t Pixel, const QPolygon& Polygon, QPoint Shift);

} // namespace rondex
