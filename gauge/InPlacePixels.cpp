// SPDX-License-Identifier: MIT
#include "gauge/InPlacePixels.h"

#include "core/Graphics.h"
#include "core/PolygonFill.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rondex {

namespace {

// Find's binary search needs box bottoms that never decrease, and it takes a band's boxes as
// neighbours with one top. A region whose boxes break that, say rows 0 to 9 followed by rows 5 to
// 14, is rebuilt by uniting its boxes one by one; others come back as they are.
QRegion Banded(const QRegion& Clip) {
    for (const QRect* r = Clip.begin(); r != Clip.end() && r + 1 != Clip.end(); ++r) {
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
    TRegionSpans(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBands(Clip), FPixel(Pixel) {}

    void Span(std::int32_t Y, std::int32_t Left, std::int32_t Right) override {
        const TRegionBands::TRow boxes = FBands.Row(Y);
        auto* row = reinterpret_cast<std::uint32_t*>(FBits + Y * FStride);
        for (const QRect* r = boxes.Begin; r != boxes.End; ++r) {
            // Right is exclusive but QRect::right() is the last column, hence the + 1: a run from
            // 3 to 10 over a box of columns 5 to 7 gives l = 5, e = 8, three pixels.
            const std::int32_t l = std::max(Left, r->left()), e = std::min(Right, r->right() + 1);
            if (l < e) FillPixelRun(row + l, std::size_t(e - l), FPixel);
        }
    }

private:
    unsigned char* FBits;
    qsizetype FStride;
    TRegionBands FBands;
    std::uint32_t FPixel;
};

} // namespace

// The box pointers go into FClip, the object's own region, not into the argument.
TRegionBands::TRegionBands(const QRegion& Clip)
    : FClip(Banded(Clip)), FBegin(FClip.begin()), FEnd(FClip.end()) {}

// Sets the boxes of row Y and the rows FTop to FBottom that share them. With bands 0 to 9 and 20
// to 29, row 12 gets no boxes and the rows 10 to 19; above the first band or below the last, the
// range is open-ended.
void TRegionBands::Find(std::int64_t Y) {
    // The first box not wholly above the row; the boxes before it end higher.
    const QRect* first =
        std::partition_point(FBegin, FEnd, [Y](const QRect& r) { return r.bottom() < Y; });
    FBand = FBandEnd = first;
    FTop = first == FBegin ? INT64_MIN : std::int64_t(first[-1].bottom()) + 1;
    if (first == FEnd || first->top() > Y) {
        FBottom = first == FEnd ? INT64_MAX : std::int64_t(first->top()) - 1;
        return;
    }
    FTop = first->top();
    FBottom = first->bottom();
    while (FBandEnd != FEnd && FBandEnd->top() == first->top()) ++FBandEnd;
}

bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel,
                 const QPolygon& Polygon, QPoint Shift) {
    // QPainter draws nothing for fewer than two corners; some of its paths
    // refuse more than 65535, so those polygons are left to it.
    if (Polygon.size() < 2) return true;
    if (Polygon.size() > 0xFFFF) return false;
    QVarLengthArray<TPoint, 16> points;
    points.reserve(Polygon.size());
    for (const QPoint& p : Polygon) {
        // Widened before adding, so that a far corner plus Shift cannot overflow an int before the
        // range check.
        const qint64 x = qint64(p.x()) + Shift.x(), y = qint64(p.y()) + Shift.y();
        if (std::max(std::abs(x), std::abs(y)) > MaxFillCoordinate) return false;
        points.push_back({std::int32_t(x), std::int32_t(y)});
    }
    // An empty Clip has top 0 and bottom -1, which makes the row range below 0 to 0.
    const QRect box = Clip.boundingRect();
    TRegionSpans spans(Bits, Stride, Clip, Pixel);
    return FillPolygon(spans, points.data(), std::size_t(points.size()), box.top(),
                       box.bottom() + 1);
}

} // namespace rondex
