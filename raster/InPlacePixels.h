// SPDX-License-Identifier: MIT
// The plain canvas's drawing put straight into a 32-bit image's pixels,
// inside the region the painter may paint, where QPainter's own call would
// cost more than the pixels it sets.
#pragma once

#include "base/Export.h"
#include "raster/ThinLine.h"
#include "core/Types.h"

#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>

namespace rondex {

// A region's boxes by row. Qt keeps them in bands of one top and bottom,
// from the top down, each band's boxes from left to right, so a row's boxes
// are those of its band alone; the band is looked up only when the rows
// asked for leave it, mostly for the next one down.
class RONDEX_EXPORT TRegionBands {
public:
    explicit TRegionBands(const QRegion& Clip);

    // The boxes of the band holding row Y, none in a gap between bands.
    // They hold for the rows Top() to Bottom() around Y.
    struct TRow {
        const QRect *Begin, *End;
    };
    TRow Row(std::int64_t Y) {
        if (Y < FTop || Y > FBottom) Find(Y);
        return {FBand, FBandEnd};
    }
    std::int64_t Top() const { return FTop; }
    std::int64_t Bottom() const { return FBottom; }
    // The region's first and last rows; the first past the last for none.
    std::int64_t FirstRow() const { return FBands.isEmpty() ? 0 : FBands.front().Top; }
    std::int64_t LastRow() const { return FBands.isEmpty() ? -1 : FBands.back().Bottom; }

private:
    struct TBand {
        std::int64_t Top, Bottom;
        const QRect *Begin, *End;
    };

    // Out of line, so that the rows of a known band pay for no call.
    [[gnu::noinline]] void Find(std::int64_t Y);

    // Clip itself when its boxes lie in such bands, else the same pixels
    // so ordered.
    const QRegion FClip;
    QVarLengthArray<TBand, 8> FBands;
    // Rows Y with FTop <= Y <= FBottom have the boxes FBand to FBandEnd; at
    // first none, so the first row looks.
    const QRect *FBand = nullptr, *FBandEnd = nullptr;
    std::int64_t FTop = 1, FBottom = 0;
    // Where the last look-up found the first band not above its row.
    qsizetype FIndex = 0;
};

// Puts the one-pixel walker's pixels into the device's pixels inside the
// region Bands hold; Bits is the device's pixel (0, 0).
class RONDEX_EXPORT TClippedPixels final : public TPixelSink {
public:
    TClippedPixels(unsigned char* Bits, qsizetype Stride, TRegionBands& Bands, std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBands(Bands), FPixel(Pixel) {}

    void Plot(std::int64_t X, std::int64_t Y) override {
        const TRegionBands::TRow row = FBands.Row(Y);
        for (const QRect* r = row.Begin; r != row.End; ++r)
            if (X >= r->left() && X <= r->right()) {
                reinterpret_cast<std::uint32_t*>(FBits + Y * FStride)[X] = FPixel;
                return;
            }
    }
    void Walk(const TPixelWalk& W) override;

private:
    unsigned char* FBits;
    qsizetype FStride;
    TRegionBands& FBands;
    std::uint32_t FPixel;
};

// Paints Pixel where QPainter's drawPolygon(Polygon) paints with a solid
// brush, no pen and anti-aliasing off on a device whose pixel (0, 0) is at
// Bits, Stride bytes a row, once the painter has shifted the polygon by
// Shift and cut it to Clip, which must lie on the device. Returns false, and
// paints nothing, for a polygon the fill cannot vouch for.
RONDEX_EXPORT bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip,
                               std::uint32_t Pixel, const QPolygon& Polygon, QPoint Shift);
// The same for the polygon through Count Points, cut to the region Bands
// hold, which the outline drawn after it may go on to use.
bool FillInPlace(unsigned char* Bits, qsizetype Stride, TRegionBands& Bands, std::uint32_t Pixel,
                 const TPoint* Points, std::size_t Count, QPoint Shift);

} // namespace rondex
