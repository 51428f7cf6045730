// SPDX-License-Identifier: MIT
#include "raster/InPlacePixels.h"

#include "core/Graphics.h"
#include "raster/FastPaths.h"
#include "raster/PolygonFill.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rondex {

namespace {

QRegion Banded(const QRegion& Clip) {
    const QRect* const end = Clip.end();
    for (const QRect* r = Clip.begin(); r != end && r + 1 != end; ++r) {
        const QRect& next = r[1];
        const bool sameBand = next.top() == r->top() && next.bottom() == r->bottom();
        if (!sameBand && next.top() <= r->bottom()) {
            QRegion banded;
            for (const QRect& box : Clip) banded |= box;
            return banded;
        }
    }
    return Clip;
}

// Writes the fill's runs into the pixels inside the region's boxes.
class TRegionSpans final : public TSpanSink {
public:
    TRegionSpans(unsigned char* Bits, qsizetype Stride, TRegionBands& Bands, std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBands(Bands), FPixel(Pixel) {}

    void Span(std::int32_t Y, std::int32_t Left, std::int32_t Right) override {
        const TSpan run{Y, Left, Right};
        Spans(&run, 1);
    }
    void Spans(const TSpan* Runs, std::size_t Count) override {
        // In locals: the wide stores may alias anything, so members would
        // be read again on every row.
        unsigned char* const bits = FBits;
        const qsizetype stride = FStride;
        const std::uint32_t pixel = FPixel;
        TRegionBands::TRow boxes{nullptr, nullptr};
        std::int64_t top = 1, bottom = 0;
        for (const TSpan* s = Runs; s != Runs + Count; ++s) {
            if (s->Y < top || s->Y > bottom) {
                boxes = FBands.Row(s->Y);
                top = FBands.Top(), bottom = FBands.Bottom();
            }
            auto* row = reinterpret_cast<std::uint32_t*>(bits + s->Y * stride);
            for (const QRect* r = boxes.Begin; r != boxes.End; ++r) {
                const std::int32_t l = std::max(s->Left, r->left()), e = std::min(s->Right, r->right() + 1);
                if (l < e) FillPixelRun(row + l, std::size_t(e - l), pixel);
            }
        }
    }

private:
    unsigned char* FBits;
    qsizetype FStride;
    TRegionBands& FBands;
    std::uint32_t FPixel;
};

// How many of the walk's pixels from the K-th on lie in the rows Top to
// Bottom, the K-th among them. The rows of a walk only ever go one way.
std::int64_t InRows(const TPixelWalk& W, std::int64_t K, std::int64_t Top, std::int64_t Bottom) {
    const std::int64_t last = W.Count - 1, lastRow = W.Y(last);
    if (lastRow >= Top && lastRow <= Bottom) return W.Count - K;
    if (W.Vertical) return Bottom - (W.U + K) + 1;
    // The last pixel's row lies past the band, so the bound the sum
    // crosses is near the walk and the products stay small.
    if (W.Step > 0) return ((Bottom + 1) * 65536 - W.V - 1) / W.Step - K + 1;
    return (W.V - Top * 65536) / -W.Step - K + 1;
}

} // namespace

TRegionBands::TRegionBands(const QRegion& Clip) : FClip(Banded(Clip)) {
    for (const QRect *r = FClip.begin(), *end = FClip.end(); r != end; ++r) {
        if (!FBands.isEmpty() && FBands.back().Top == r->top())
            FBands.back().End = r + 1;
        else
            FBands.push_back({r->top(), r->bottom(), r, r + 1});
    }
}

void TRegionBands::Find(std::int64_t Y) {
    // The first band not wholly above the row; the bands before it end
    // higher. Sought from the last row's: a walk's rows and the fill's move
    // through the bands in order, seldom more than one at a time.
    const TBand *const begin = FBands.cbegin(), *const end = FBands.cend();
    const TBand* first = begin + FIndex;
    while (first != end && first->Bottom < Y) ++first;
    while (first != begin && first[-1].Bottom >= Y) --first;
    FIndex = first - begin;
    FTop = first == begin ? INT64_MIN : first[-1].Bottom + 1;
    if (first == end || first->Top > Y) {
        FBand = FBandEnd = nullptr;
        FBottom = first == end ? INT64_MAX : first->Top - 1;
        return;
    }
    FTop = first->Top;
    FBottom = first->Bottom;
    FBand = first->Begin;
    FBandEnd = first->End;
}

void TClippedPixels::Walk(const TPixelWalk& W) {
    // Band by band: where one box of the band holds the stretch's pixels in
    // its rows, as it mostly does, they go down without a test each.
    for (std::int64_t k = 0; k < W.Count;) {
        const TRegionBands::TRow boxes = FBands.Row(W.Y(k));
        const std::int64_t n = InRows(W, k, FBands.Top(), FBands.Bottom());
        const std::int64_t xa = W.X(k), xb = W.X(k + n - 1);
        const std::int64_t left = std::min(xa, xb), right = std::max(xa, xb);
        const QRect* r = boxes.Begin;
        while (r != boxes.End && !(left >= r->left() && right <= r->right())) ++r;
        if (r == boxes.End) {
            if (boxes.Begin != boxes.End)
                for (std::int64_t i = k; i < k + n; ++i) Plot(W.X(i), W.Y(i));
        } else {
            // In locals, which the pixels' stores could otherwise overwrite.
            unsigned char* const bits = FBits;
            const qsizetype stride = FStride;
            const std::uint32_t pixel = FPixel;
            const std::int64_t step = W.Step;
            std::int64_t v = W.V + k * step;
            if (W.Vertical) {
                unsigned char* row = bits + (W.U + k) * stride;
                for (std::int64_t i = 0; i < n; ++i, v += step, row += stride)
                    reinterpret_cast<std::uint32_t*>(row)[v >> 16] = pixel;
            } else {
                for (std::int64_t x = W.U + k, i = 0; i < n; ++i, ++x, v += step)
                    reinterpret_cast<std::uint32_t*>(bits + (v >> 16) * stride)[x] = pixel;
            }
        }
        k += n;
    }
}

bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel,
                 const QPolygon& Polygon, QPoint Shift) {
    QVarLengthArray<TPoint, 16> points;
    points.reserve(Polygon.size());
    for (const QPoint& p : Polygon) points.push_back({p.x(), p.y()});
    TRegionBands bands(Clip);
    return FillInPlace(Bits, Stride, bands, Pixel, points.data(), std::size_t(points.size()), Shift);
}

bool FillInPlace(unsigned char* Bits, qsizetype Stride, TRegionBands& Bands, std::uint32_t Pixel,
                 const TPoint* Points, std::size_t Count, QPoint Shift) {
    if (!raster::FastPathOn(raster::TFastPath::PolygonFill)) return false;
    // QPainter draws nothing for fewer than two corners; some of its paths
    // refuse more than 65535, so those polygons are left to it.
    if (Count < 2) return true;
    if (Count > 0xFFFF) return false;
    QVarLengthArray<TPoint, 16> points;
    points.reserve(qsizetype(Count));
    for (const TPoint* p = Points; p != Points + Count; ++p) {
        const qint64 x = qint64(p->X) + Shift.x(), y = qint64(p->Y) + Shift.y();
        if (std::max(std::abs(x), std::abs(y)) > MaxFillCoordinate) return false;
        points.push_back({std::int32_t(x), std::int32_t(y)});
    }
    TRegionSpans spans(Bits, Stride, Bands, Pixel);
    return FillPolygon(spans, points.data(), std::size_t(points.size()), std::int32_t(Bands.FirstRow()),
                       std::int32_t(Bands.LastRow() + 1));
}

} // namespace rondex
