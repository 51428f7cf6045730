// SPDX-License-Identifier: MIT
// The renderer over the cairo and fontconfig this program links, for
// programs that ship with cairo rather than look it up at run time.
#pragma once

#include "base/Export.h"
#include "render/CairoApi.h"

namespace rondex {

// The table of the linked functions, complete.
RONDEX_EXPORT TCairoApi LinkedCairoApi();
// BindLinkedCairo(LinkedCairoApi()): one more load of the renderer.
RONDEX_EXPORT bool BindLinkedRenderer();

} // namespace rondex
