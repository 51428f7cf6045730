// SPDX-License-Identifier: MIT
#include "render/LinkedCairo.h"

namespace rondex {

// Expands the function list so that each table slot points to the linked global function of its
// name.
TCairoApi LinkedCairoApi() {
    TCairoApi a;
#define RONDEX_LINKED(name) a.name = &::name;
    RONDEX_CAIRO_FUNCTIONS(RONDEX_LINKED)
#undef RONDEX_LINKED
    return a;
}

bool BindLinkedRenderer() { return BindLinkedCairo(LinkedCairoApi()); }

} // namespace rondex
