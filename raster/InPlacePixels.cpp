// SPDX-License-Identifier: MIT
#include "raster/InPlacePixels.h"

#include "base/PixelBuffer.h"
#include "raster/FastPaths.h"
#include "raster/PolygonFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rondex::raster {

namespace {

// Room on the stack for the plain needle and more; longer polygons take the
// heap.
constexpr std::size_t LocalPoints = 16;

template <typename T> class TRoom {
public:
    explicit TRoom(std::size_t Count) {
        if (Count > LocalPoints) FHeap.resize(Count);
    }
    T* Data() { return FHeap.empty() ? FLocal : FHeap.data(); }

private:
    T FLocal[LocalPoints];
    std::vector<T> FHeap;
};

// Writes the fill's runs into the pixels inside the region's boxes.
class TRegionSpans final : public TSpanSink {
public:
    TRegionSpans(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                 std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBands(Bands), FPixel(Pixel) {}

    void Span(std::int32_t Y, std::int32_t Left, std::int32_t Right) override {
        const TSpan run{Y, Left, Right};
        Spans(&run, 1);
    }
    void Spans(const TSpan* Runs, std::size_t Count) override {
        // In locals: the wide stores may alias anything, so members would
        // be read again on every row.
        unsigned char* const bits = FBits;
        const std::ptrdiff_t stride = FStride;
        const std::uint32_t pixel = FPixel;
        TRegionBands::TRow boxes{nullptr, nullptr};
        std::int64_t top = 1, bottom = 0;
        for (const TSpan* s = Runs; s != Runs + Count; ++s) {
            if (s->Y < top || s->Y > bottom) {
                boxes = FBands.Row(s->Y);
                top = FBands.Top(), bottom = FBands.Bottom();
            }
            auto* row = reinterpret_cast<std::uint32_t*>(bits + s->Y * stride);
            for (const TBox* r = boxes.Begin; r != boxes.End; ++r) {
                const std::int32_t l = std::max(s->Left, r->Left), e = std::min(s->Right, r->Right + 1);
                if (l < e) FillPixelRun(row + l, std::size_t(e - l), pixel);
            }
        }
    }

private:
    unsigned char* FBits;
    std::ptrdiff_t FStride;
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

// Copies Count keyed pixels over Row: the opaque ones, leaving the pixels
// under the keyed-out ones (0) alone. Without a branch, and four at a time
// where the compilers at -O2 would leave the select a branch per pixel.
void CopyKeyed(std::uint32_t* Row, const std::uint32_t* Keyed, std::int64_t Count) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; Count >= 4; Count -= 4, Row += 4, Keyed += 4) {
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keyed));
        const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row));
        const __m128i holes = _mm_cmpeq_epi32(from, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Row), _mm_or_si128(from, _mm_and_si128(to, holes)));
    }
#endif
    for (; Count > 0; --Count, ++Row, ++Keyed) *Row = *Keyed | (*Row & (0u - std::uint32_t(*Keyed == 0)));
}

} // namespace

TRegionBands::TRegionBands(const TBox* Boxes, std::size_t Count) {
    for (const TBox *r = Boxes, *end = Boxes + Count; r != end; ++r) {
        if (FCount > 0 && FBands[FCount - 1].Top == r->Top) {
            TBand& band = FBands[FCount - 1];
            // Within a band: the same rows, left to right, apart.
            if (r->Bottom != band.Bottom || r->Left <= band.End[-1].Right) FValid = false;
            band.End = r + 1;
            continue;
        }
        // A new band lies wholly below the one before.
        if (FCount > 0 && r->Top <= FBands[FCount - 1].Bottom) FValid = false;
        const TBand band{r->Top, r->Bottom, r, r + 1};
        if (FCount < LocalBands) {
            FLocal[FCount++] = band;
            continue;
        }
        if (FMore.empty()) FMore.assign(FLocal, FLocal + LocalBands);
        FMore.push_back(band);
        FBands = FMore.data();
        ++FCount;
    }
    // Boxes out of order hold no row: nothing is painted through them.
    if (!FValid) FCount = 0;
}

void TRegionBands::Find(std::int64_t Y) {
    // The first band not wholly above the row; the bands before it end
    // higher. Sought from the last row's: a walk's rows and the fill's move
    // through the bands in order, seldom more than one at a time.
    const TBand *const begin = FBands, *const end = FBands + FCount;
    const TBand* first = begin + FIndex;
    while (first != end && first->Bottom < Y) ++first;
    while (first != begin && first[-1].Bottom >= Y) --first;
    FIndex = std::size_t(first - begin);
    FTop = first == begin ? INT64_MIN : first[-1].Bottom + 1;
    if (first == end || first->Top > Y) {
        FBand = FBandEnd = nullptr;
        FBottom = first == end ? INT64_MAX : first->Top - 1;
        return;
    }
    const TBand& band = *first;
    FTop = band.Top;
    FBottom = band.Bottom;
    FBand = band.Begin;
    FBandEnd = band.End;
}

void TClippedPixels::Walk(const TPixelWalk& W) {
    // Band by band: where one box of the band holds the stretch's pixels in
    // its rows, as it mostly does, they go down without a test each.
    for (std::int64_t k = 0; k < W.Count;) {
        const TRegionBands::TRow boxes = FBands.Row(W.Y(k));
        const std::int64_t n = InRows(W, k, FBands.Top(), FBands.Bottom());
        const std::int64_t xa = W.X(k), xb = W.X(k + n - 1);
        const std::int64_t left = std::min(xa, xb), right = std::max(xa, xb);
        const TBox* r = boxes.Begin;
        while (r != boxes.End && !(left >= r->Left && right <= r->Right)) ++r;
        if (r == boxes.End) {
            if (boxes.Begin != boxes.End)
                for (std::int64_t i = k; i < k + n; ++i) Plot(W.X(i), W.Y(i));
        } else {
            // In locals, which the pixels' stores could otherwise overwrite.
            unsigned char* const bits = FBits;
            const std::ptrdiff_t stride = FStride;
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

bool FillInPlace(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                 std::uint32_t Pixel, const TPoint* Points, std::size_t Count, TPoint Shift) {
    if (!FastPathOn(TFastPath::PolygonFill) || !Bands.Valid()) return false;
    // QPainter draws nothing for fewer than two corners; some of its paths
    // refuse more than 65535, so those polygons are left to it.
    if (Count < 2) return true;
    if (Count > 0xFFFF) return false;
    TRoom<TPoint> room(Count);
    TPoint* const points = room.Data();
    for (std::size_t i = 0; i < Count; ++i) {
        const std::int64_t x = std::int64_t(Points[i].X) + Shift.X;
        const std::int64_t y = std::int64_t(Points[i].Y) + Shift.Y;
        if (std::max(std::abs(x), std::abs(y)) > MaxFillCoordinate) return false;
        points[i] = {std::int32_t(x), std::int32_t(y)};
    }
    TRegionSpans spans(Bits, Stride, Bands, Pixel);
    return FillPolygon(spans, points, Count, std::int32_t(Bands.FirstRow()),
                       std::int32_t(Bands.LastRow() + 1));
}

void OutlineInPlace(unsigned char* Bits, std::ptrdiff_t Stride, TRegionBands& Bands,
                    std::uint32_t Pixel, const TPoint* Points, std::size_t Count, TPoint Shift,
                    std::int32_t DeviceWidth, std::int32_t DeviceHeight) {
    TRoom<TPointF> room(Count);
    TPointF* const outline = room.Data();
    for (std::size_t i = 0; i < Count; ++i)
        outline[i] = {double(Points[i].X) + Shift.X, double(Points[i].Y) + Shift.Y};
    TClippedPixels pixels(Bits, Stride, Bands, Pixel);
    // The stroker walks every line as on the whole device, whatever the
    // clip, so that a partial repaint paints the pixels of a full one.
    TThinStroker(pixels, DeviceWidth, DeviceHeight).Polyline(outline, Count, true, true);
    // The corners, as drawPoints paints them on QPainter's path.
    for (std::size_t i = 0; i < Count; ++i)
        pixels.Plot(std::int64_t(outline[i].X), std::int64_t(outline[i].Y));
}

bool CopyKeyedInPlace(unsigned char* Bits, std::ptrdiff_t Stride, const TBox* Boxes,
                      std::size_t Count, const std::uint32_t* Keyed, std::ptrdiff_t KeyedStride,
                      std::int32_t Width, std::int32_t Height, std::int64_t X, std::int64_t Y) {
    if (!FastPathOn(TFastPath::KeyedCopy)) return false;
    for (const TBox* box = Boxes; box != Boxes + Count; ++box) {
        const std::int64_t x0 = std::max<std::int64_t>(box->Left, X);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(box->Right) + 1, X + Width);
        const std::int64_t y0 = std::max<std::int64_t>(box->Top, Y);
        const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(box->Bottom) + 1, Y + Height);
        for (std::int64_t y = y0; y < y1; ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(
                                   reinterpret_cast<const unsigned char*>(Keyed) + (y - Y) * KeyedStride) +
                               (x0 - X);
            auto* to = reinterpret_cast<std::uint32_t*>(Bits + y * Stride) + x0;
            CopyKeyed(to, from, x1 - x0);
        }
    }
    return true;
}

} // namespace rondex::raster
