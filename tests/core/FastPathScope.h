// SPDX-License-Identifier: MIT
// One fast path switched for the life of a test, back as it was after.
#pragma once

#include "raster/FastPaths.h"

namespace rondex::testing {

class TFastPathScope {
public:
    TFastPathScope(raster::TFastPath Path, bool Enabled)
        : FPath(Path), FWas(raster::FastPathEnabled(Path)) {
        raster::SetFastPathEnabled(Path, Enabled);
    }
    ~TFastPathScope() { raster::SetFastPathEnabled(FPath, FWas); }
    TFastPathScope(const TFastPathScope&) = delete;
    TFastPathScope& operator=(const TFastPathScope&) = delete;

private:
    raster::TFastPath FPath;
    bool FWas;
};

} // namespace rondex::testing
