// SPDX-License-Identifier: MIT
#include "raster/KnobMask.h"

#include "raster/CairoRaster.h"

namespace rondex::raster {

// Settles each mask pixel once as a final colour or 0, so that compositing copies the settled ones
// and blends only the rest.
void SolidKnobPixels(const std::uint8_t* Fill, const std::uint8_t* Outline, std::size_t Count,
                     std::uint32_t PenArgb, std::uint32_t BrushArgb, std::uint32_t* Solid) {
    // Zero can mean "blend this one" because an opaque colour is never 0; Fill 255 with Outline
    // 100, for instance, gives 0.
    for (std::size_t i = 0; i < Count; ++i)
        Solid[i] = Outline[i] == 255                   ? PenArgb
                   : Fill[i] == 255 && Outline[i] == 0 ? BrushArgb
                                                       : 0;
}

void CompositeKnob(std::uint32_t* Corner, std::int32_t Stride, std::size_t W, std::size_t H,
                   const std::uint8_t* Fill, const std::uint8_t* Outline, const std::uint32_t* Solid,
                   std::uint32_t PenArgb, std::uint32_t BrushArgb) {
    for (std::size_t y = 0; y < H; ++y) {
        std::uint32_t* row = Corner + y * std::size_t(Stride);
        // The three masks run on from row to row without padding; only the target skips by Stride.
        // The brush is blended first and the pen over it, and pixels with no coverage stay
        // untouched.
        for (std::size_t x = 0; x < W; ++x, ++Fill, ++Outline, ++Solid)
            if (*Solid)
                row[x] = *Solid;
            else if (*Fill | *Outline)
                row[x] = BlendOpaque(PenArgb, *Outline, BlendOpaque(BrushArgb, *Fill, row[x]));
    }
}

} // namespace rondex::raster
