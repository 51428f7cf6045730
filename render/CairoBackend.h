// SPDX-License-Identifier: MIT
// Internal to the renderer: the cairo-backed entry table and the cairo
// function table it draws with.
#pragma once

#include "render/CairoApi.h"
#include "render/DynamicGDIPlusAPI.h"

namespace rondex::cairo_backend {

// Looks every function of TCairoApi up in Library (and the libraries it
// depends on). False when any one is missing; Api is then unusable.
bool Resolve(void* Library, TCairoApi& Api);
bool Complete(const TCairoApi& Api);
// The functions the cairo-backed entries call from now on; Api is complete.
void Install(const TCairoApi& Api);
// Forgets them: CairoGdiPlusEntries() is empty again.
void Clear();
bool Installed();
// The cairo-backed entries, whatever is installed.
const TGdiPlusEntries& Entries();

} // namespace rondex::cairo_backend
