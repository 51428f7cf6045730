// SPDX-License-Identifier: MIT
// Small pieces the scale and needle drawing share.
#pragma once

#include "base/Export.h"
#include "base/Geometry.h"
#include "core/Graphics.h"
#include "core/RondexBase.h"
#include "base/Utf8.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rondex {

class TGPFontFamily;

// A copy of Font whose colour is resolved, for a canvas that only knows RGB.
RONDEX_EXPORT TFont ResolvedFont(const TRondexBase& Gauge, const TFont& Font);

// The renderer's 0xAARRGGBB form of any colour, system colours resolved the
// way this gauge resolves them.
RONDEX_EXPORT std::uint32_t RendererColor(const TRondexBase& Gauge, TColor Color);

// The renderer's family of that name; one that is not installed falls back
// to Arial, and Arial to the metric-compatible family installed in its place.
RONDEX_EXPORT std::unique_ptr<TGPFontFamily> MakeFontFamily(const std::string& Name);

// The x or y of the point at distance R in direction T (degrees) from a
// centre, before rounding. See Geometry.h for the convention.
inline Extended PointX(Extended CenterX, Extended R, Extended T) { return CenterX - R * CosDeg(T); }
inline Extended PointY(Extended CenterY, Extended R, Extended T) { return CenterY - R * SinDeg(T); }

} // namespace rondex
