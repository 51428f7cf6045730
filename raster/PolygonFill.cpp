// SPDX-License-Identifier: MIT
#include "raster/PolygonFill.h"

#include <algorithm>
#include <vector>

namespace rondex {

namespace {

// One side that crosses rows: the rows Top to Bottom - 1 whose centres lie
// between its ends, and where it crosses the current one, in 16.16.
struct TEdge {
    std::int32_t Top = 0, Bottom = 0;
    std::int64_t X = 0, Step = 0;
};

// Room on the stack for the plain needle and more; longer polygons take the
// heap.
constexpr std::size_t LocalEdges = 16;
// Runs handed to the sink at once.
constexpr std::size_t BatchedSpans = 64;

template <typename T> T* Room(T* Local, std::vector<T>& Heap, std::size_t Count) {
    if (Count <= LocalEdges) return Local;
    Heap.resize(Count);
    return Heap.data();
}

} // namespace

bool FillPolygon(TSpanSink& Sink, const TPoint* Points, std::size_t Count, std::int32_t Top,
                 std::int32_t Bottom) {
    for (std::size_t i = 0; i < Count; ++i)
        if (std::max(Points[i].X, Points[i].Y) > MaxFillCoordinate ||
            std::min(Points[i].X, Points[i].Y) < -MaxFillCoordinate)
            return false;

    TEdge localEdges[LocalEdges];
    TEdge* localActive[LocalEdges];
    std::int32_t localCrossings[LocalEdges];
    std::vector<TEdge> heapEdges;
    std::vector<TEdge*> heapActive;
    std::vector<std::int32_t> heapCrossings;
    TEdge* const edges = Room(localEdges, heapEdges, Count);
    TEdge** const active = Room(localActive, heapActive, Count);
    std::int32_t* const crossings = Room(localCrossings, heapCrossings, Count);

    // QPainter's scan converter takes a row where the side passes the row's
    // centre, a side's upper end inclusive and its lower end not, so sides
    // with whole-pixel ends cover the rows from the upper end's down to the
    // one above the lower end's, and a level side none. Where it crosses a
    // row is a fixed-point sum: the slope in 16.16, truncated towards zero,
    // half of it (rounded down) to reach the first row's centre, and the
    // slope again for each row below. The half pixel it adds at the start
    // makes the sum, cut to whole pixels, the first pixel whose centre lies
    // right of the crossing, so a row's run starts there and ends before
    // the next crossing's pixel.
    std::size_t n = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        TPoint a = Points[i], b = Points[i + 1 < Count ? i + 1 : 0];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        if (b.Y <= Top || a.Y >= Bottom) continue;
        TEdge e;
        e.Top = a.Y;
        e.Bottom = std::min(b.Y, Bottom);
        // Qt divides in doubles; within the bound no quotient comes near
        // enough to a whole 16.16 step for the rounding to show.
        e.Step = std::int64_t(b.X - a.X) * 65536 / (b.Y - a.Y);
        e.X = std::int64_t(a.X) * 65536 + 32768 + (e.Step >> 1);
        // Rows above the first one painted are stepped over, as many steps
        // at once: the sum is exact, so the crossings below stay the same.
        if (e.Top < Top) {
            e.X += e.Step * (Top - e.Top);
            e.Top = Top;
        }
        // Kept in order of their first row.
        std::size_t j = n++;
        for (; j > 0 && edges[j - 1].Top > e.Top; --j) edges[j] = edges[j - 1];
        edges[j] = e;
    }
    if (!n) return true;

    // The runs go to the sink in batches, which also leaves the loops below
    // free of calls, so the sides' sums stay in registers.
    TSpan batch[BatchedSpans];
    std::size_t queued = 0;
    const auto emit = [&](std::int32_t Y, std::int32_t Left, std::int32_t Right) {
        batch[queued++] = {Y, Left, Right};
        if (queued == BatchedSpans) {
            Sink.Spans(batch, queued);
            queued = 0;
        }
    };

    // Between two rows where sides begin or end the same sides cross every
    // row, so the rows are taken in such stretches, and the usual stretch,
    // two sides, without sorting.
    std::size_t next = 0, live = 0;
    std::int32_t y = edges[0].Top;
    while (next < n || live) {
        if (!live) y = edges[next].Top;
        while (next < n && edges[next].Top == y) active[live++] = &edges[next++];
        std::int32_t end = next < n ? edges[next].Top : Bottom;
        for (std::size_t i = 0; i < live; ++i) end = std::min(end, active[i]->Bottom);
        if (live == 2) {
            TEdge &a = *active[0], &b = *active[1];
            std::int64_t xa = a.X, xb = b.X;
            const std::int64_t sa = a.Step, sb = b.Step;
            for (; y < end; ++y, xa += sa, xb += sb) {
                const std::int32_t ia = std::int32_t(xa >> 16), ib = std::int32_t(xb >> 16);
                if (ia != ib) emit(y, std::min(ia, ib), std::max(ia, ib));
            }
            a.X = xa;
            b.X = xb;
        } else {
            for (; y < end; ++y) {
                // Where the sides cross this row, sorted. Odd-even: a pixel is
                // inside when an odd number of crossings lie at or left of it.
                for (std::size_t i = 0; i < live; ++i) {
                    TEdge& e = *active[i];
                    const std::int32_t x = std::int32_t(e.X >> 16);
                    std::size_t j = i;
                    for (; j > 0 && crossings[j - 1] > x; --j) crossings[j] = crossings[j - 1];
                    crossings[j] = x;
                    e.X += e.Step;
                }
                for (std::size_t i = 0; i + 1 < live; i += 2)
                    if (crossings[i] < crossings[i + 1]) emit(y, crossings[i], crossings[i + 1]);
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < live; ++i)
            if (active[i]->Bottom != end) active[kept++] = active[i];
        live = kept;
    }
    if (queued) Sink.Spans(batch, queued);
    return true;
}

} // namespace rondex
