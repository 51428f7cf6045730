// SPDX-License-Identifier: MIT
// The plain canvas's drawing put straight into a 32-bit image's pixels,
// inside the boxes the painter may paint, where QPainter's own call would
// cost more than the pixels it sets. The canvas hands in its painter's
// region as boxes and its device's pixels; nothing here knows the toolkit.
#pragma once

#include "base/Export.h"
#include "base/Geometry.h"
#include "raster/ThinLine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rondex::raster {

// One box of a region, its edges inclusive as a region's rectangles keep
// them: the pixels Left to Right of the rows Top to Bottom.
struct TBox {
    std::int32_t Left, Top, Right, Bottom;
};

// A region's boxes by row. They come in bands of one top and bottom, from
// the top down, each band's boxes from left to right (as Qt keeps a
// region's), so a row's boxes are those of its band alone; the band is
// looked up only when the rows asked for leave it, mostly for the next one
// down. Boxes that do not lie so are not taken: Valid() is false, and every
// row then has none.
class RONDEX_EXPORT TRegionBands {
public:
    // The boxes must outlive the bands.
    TRegionBands(const TBox* Boxes, std::size_t Count);
    TRegionBands(const TRegionBands&) = delete;
    TRegionBands& operator=(const TRegionBands&) = delete;

    bool Valid() const { return FValid; }

    // The boxes of the band holding row Y, none in a gap between bands.
    // They hold for the rows Top() to Bottom() around Y.
    struct TRow {
        const TBox *Begin, *End;
    };
    TRow Row(std::int64_t Y) {
        if (Y < FTop || Y > FBottom) Find(Y);
        return {FBand, FBandEnd};
    }
    std::int64_t Top() const { return FTop; }
    std::int64_t Bottom() const { return FBottom; }
    // The region's first and last rows; the first past the last for none.
    std::int64_t FirstRow() const { return FCount == 0 ? 0 : FBands[0].Top; }
    std::int64_t LastRow() const { return FCount == 0 ? -1 : FBands[FCount - 1].Bottom; }

private:
    struct TBand {
        std::int64_t Top, Bottom;
        const TBox *Begin, *End;
    };

    // Out of line, so that the rows of a known band pay for no call.
    [[gnu::noinline]] void Find(std::int64_t Y);

    // Room for a repaint's few bands without the heap; FBands is the one in
    // use, FLocal or FMore.
    static constexpr std::size_t LocalBands = 8;
    TBand FLocal[LocalBands];
    std::vector<TBand> FMore;
    TBand* FBands = FLocal;
    std::size_t FCount = 0;
    bool FValid = true;
    // Rows Y with FTop <= Y <= FBottom have the boxes FBand to FBandEnd; at
    // first none, so the first row looks.
    const TBox *FBand = nullptr, *FBandEnd = nullptr;
    std::int64_t FTop = 1, FBottom = 0;
    // Where the last look-up found the first band not above its row.
    std::size_t FIndex = 0;
};

// Puts the one-pixel walker's pixels into the device's pixels inside the
// region Bands hold; Bits is the device's pixel (0, 0).
class RONDEX_EXPORT TClippedPixels final : public TPixelSink {
public:
    TClippedPixels(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                   std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBands(Bands), FPixel(Pixel) {}

    void Plot(std::int64_t X, std::int64_t Y) override {
        const TRegionBands::TRow row = FBands.Row(Y);
        for (const TBox* r = row.Begin; r != row.End; ++r)
            if (X >= r->Left && X <= r->Right) {
                reinterpret_cast<std::uint32_t*>(FBits + Y * FStride)[X] = FPixel;
                return;
            }
    }
    void Walk(const TPixelWalk& W) override;

private:
    unsigned char* FBits;
    std::ptrdiff_t FStride;
    TRegionBands& FBands;
    std::uint32_t FPixel;
};

// Paints Pixel where QPainter's drawPolygon paints the polygon through
// Count Points with a solid brush, no pen and anti-aliasing off on a device
// whose pixel (0, 0) is at Bits, Stride bytes a row, once the painter has
// shifted the polygon by Shift and cut it to the region Bands hold, which
// must lie on the device. Returns false, and paints nothing, for a polygon
// the fill cannot vouch for or with the polygon-fill path switched off;
// QPainter then fills it.
RONDEX_EXPORT bool FillInPlace(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                               std::uint32_t Pixel, const TPoint* Points, std::size_t Count,
                               TPoint Shift);

// Paints Pixel where QPainter's one-pixel cosmetic pen outlines the closed
// polygon through Count Points with square caps, its corners included as
// drawPoints paints them, on a device of DeviceWidth x DeviceHeight pixels
// laid out as for FillInPlace, within the region Bands hold. Every corner,
// shifted, must lie on the device: where a side is cut, QPainter's stroker
// has rules of its own.
RONDEX_EXPORT void OutlineInPlace(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                                  std::uint32_t Pixel, const TPoint* Points, std::size_t Count,
                                  TPoint Shift, std::int32_t DeviceWidth,
                                  std::int32_t DeviceHeight);

// Copies the keyed image Keyed (Width x Height, KeyedStride bytes a row; each
// pixel 0 or opaque) with its top-left at (X, Y) of the device, inside the
// region Bands hold: exactly what QPainter's source-over drawing of it
// leaves, the opaque pixels copied and the holes skipped. Returns false, and
// copies nothing, with the keyed-copy path switched off.
RONDEX_EXPORT bool CopyKeyedInPlace(unsigned char* Bits, std::ptrdiff_t Stride,
                                    const TBox* Boxes, std::size_t Count,
                                    const std::uint32_t* Keyed, std::ptrdiff_t KeyedStride,
                                    std::int32_t Width, std::int32_t Height, std::int64_t X,
                                    std::int64_t Y);

} // namespace rondex::raster
