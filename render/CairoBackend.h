// SPDX-License-Identifier: MIT
// Internal to the renderer: the cairo-backed entry table and the cairo
// function table it draws with.
#pragma once

#include "base/Export.h"
#include "render/CairoApi.h"
#include "render/DynamicGDIPlusAPI.h"

namespace rondex::cairo_backend {

// Looks every function of TCairoApi up in Library (and the libraries it
// depends on). False when any one is missing; Api is then unusable.
RONDEX_EXPORT bool Resolve(void* Library, TCairoApi& Api);
RONDEX_EXPORT bool Complete(const TCairoApi& Api);
// The functions the cairo-backed entries call from now on; Api is complete.
RONDEX_EXPORT void Install(const TCairoApi& Api);
// Forgets them: CairoGdiPlusEntries() is empty again.
RONDEX_EXPORT void Clear();
RONDEX_EXPORT bool Installed();
// Whether, on the cairo installed, lines and arrowheads in opaque colours put
// into the pixels without cairo came out as cairo's own: the check runs once
// per binding. The fast path's switch (raster/FastPaths.h, direct-shapes)
// can turn them off besides.
RONDEX_EXPORT bool DirectShapesTrusted();
// Whether, on the cairo installed, a circle whose band holds or misses the
// whole surface drew the pixels of a box fill or of nothing; checked once per
// binding, before the first such circle is drawn so.
RONDEX_EXPORT bool CircleCoverTrusted();
// The cairo-backed entries, whatever is installed.
RONDEX_EXPORT const TGdiPlusEntries& Entries();

} // namespace rondex::cairo_backend
