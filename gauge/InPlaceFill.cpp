// SPDX-License-Identifier: MIT
#include "gauge/InPlaceFill.h"

#include "core/PolygonFill.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rondex {

namespace {

// As the canvas fills its boxes: g++ at -O2 leaves a fill of unknown length
// scalar, while blocks of eight fixed stores become vector stores.
void FillPixels(std::uint32_t* Row, std::int32_t Count, std::uint32_t Pixel) {
    for (; Count >= 8; Count -= 8, Row += 8)
        for (int i = 0; i < 8; ++i) Row[i] = Pixel;
    for (; Count > 0; --Count) *Row++ = Pixel;
}

// Writes the runs into the pixels inside the region's boxes. A region keeps
// its boxes in bands from the top down, each band's boxes from left to
// right, so the band of the current row is looked up only when the rows
// leave it.
class TRegionSpans final : public TSpanSink {
public:
    TRegionSpans(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel)
        : FBits(Bits), FStride(Stride), FBegin(Clip.begin()), FEnd(Clip.end()), FPixel(Pixel) {}

    void Span(std::int32_t Y, std::int32_t Left, std::int32_t Right) override {
        if (Y < FTop || Y > FBottom) Seek(Y);
        auto* row = reinterpret_cast<std::uint32_t*>(FBits + Y * FStride);
        for (const QRect* r = FFirst; r != FLast; ++r) {
            const std::int32_t l = std::max(Left, r->left()), e = std::min(Right, r->right() + 1);
            if (l < e) FillPixels(row + l, e - l, FPixel);
        }
    }

private:
    // The boxes of the band that holds row Y, or none and the rows of the
    // gap between bands that holds it. Rows further down are sought from the
    // current band on: a repaint's region can have many bands.
    void Seek(std::int32_t Y) {
        const QRect* r = Y > FBottom && FFirst ? FFirst : FBegin;
        while (r != FEnd && r->bottom() < Y) ++r;
        FTop = r == FBegin ? INT32_MIN : r[-1].bottom() + 1;
        FFirst = FLast = r;
        if (r == FEnd) {
            FBottom = INT32_MAX;
        } else if (r->top() > Y) {
            FBottom = r->top() - 1;
        } else {
            FTop = r->top();
            FBottom = r->bottom();
            while (FLast != FEnd && FLast->top() == FTop) ++FLast;
        }
    }

    unsigned char* FBits;
    qsizetype FStride;
    const QRect *FBegin, *FEnd;
    const QRect *FFirst = nullptr, *FLast = nullptr;
    // Rows Y with FTop <= Y <= FBottom have the boxes FFirst to FLast.
    std::int32_t FTop = 0, FBottom = -1;
    std::uint32_t FPixel;
};

} // namespace

bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel,
                 const QPolygon& Polygon, QPoint Shift) {
    // QPainter draws nothing for fewer than two corners; some of its paths
    // refuse more than 65535, so those polygons are left to it.
    if (Polygon.size() < 2) return true;
    if (Polygon.size() > 0xFFFF) return false;
    QVarLengthArray<TPoint, 16> points;
    points.reserve(Polygon.size());
    for (const QPoint& p : Polygon) {
        const qint64 x = qint64(p.x()) + Shift.x(), y = qint64(p.y()) + Shift.y();
        if (std::max(std::abs(x), std::abs(y)) > MaxFillCoordinate) return false;
        points.push_back({std::int32_t(x), std::int32_t(y)});
    }
    const QRect box = Clip.boundingRect();
    TRegionSpans spans(Bits, Stride, Clip, Pixel);
    return FillPolygon(spans, points.data(), std::size_t(points.size()), box.top(),
                       box.bottom() + 1);
}

} // namespace rondex
