// SPDX-License-Identifier: MIT
// cairo's anti-aliased polygon fill (1.16, its "tor" scan converter), redone
// for the few small polygons the renderer fills on every paint. Pixels must
// come out exactly as cairo's, so every rounding below is cairo's own: the
// sample grid, the exact rational stepping of the edges and the places it
// truncates, the choice per pixel row between sampling 15 sub-rows and
// computing the row's coverage outright, and the 16-bit accumulators. What
// differs is only the bookkeeping: small arrays where cairo keeps linked
// lists, one dense row of cells where it keeps a sorted list of them, and
// the rows of just two edges (a stroked line's every row but its ends) put
// straight into the pixels.
#include "raster/CairoRaster.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace rondex::raster {

namespace {

// The sample grid: cairo's fixed point across, 15 sub-rows down a pixel.
constexpr int GridX = 256;
constexpr int GridY = 15;
constexpr int MaxPoints = 16;
constexpr int MaxEdges = MaxPoints;
// cairo's largest image side, which also keeps every product below in 64 bits.
constexpr std::int32_t MaxSide = 32767;
constexpr int MaxCells = 4096;

// A grid position Quo + Rem / Dy with 0 <= Rem < Dy, Dy the edge's own.
struct TGridX {
    std::int32_t Quo;
    std::int64_t Rem;
};

// One carry restores the range after adding a step, as each step is less
// than Dy in its remainder.
inline void Carry(TGridX& X, std::int64_t Dy) {
    if (X.Rem < 0) {
        --X.Quo;
        X.Rem += Dy;
    } else if (X.Rem >= Dy) {
        ++X.Quo;
        X.Rem -= Dy;
    }
}

struct TEdge {
    std::int32_t Top;        // first sub-row on the grid
    std::int32_t StartRow;   // the pixel row of Top, counted from the box's
    std::int32_t HeightLeft; // sub-rows still to scan
    std::int32_t Dir;        // +1 where the path runs down, -1 up
    std::int32_t Cell;       // X rounded to the grid, at the current sample
    TGridX X;                // at the current sub-row's sample, half-way down it
    // One sub-row and one pixel row down. Divided as C divides, towards zero,
    // since cairo's half sub-row step back (Back) halves the parts as they are.
    TGridX SubStep, RowStep, Back;
    std::int64_t Dy; // the remainders' denominator; 0 for a vertical edge
    // For whole rows: X a row down and its cell, once the row is known to be
    // whole; the row's width across, in remainder units (constant, as X
    // moves by RowStep exactly); and one column's sub-rows, 15 / slope.
    TGridX Next;
    std::int32_t NextCell;
    std::int64_t Span;
    std::int32_t ColumnQuo;
    std::int64_t ColumnRem;
};

// Dy is positive (and even), so its half is a shift.
inline std::int32_t Rounded(const TGridX& X, std::int64_t Dy) {
    return X.Quo + (X.Rem >= Dy >> 1);
}

inline void Advance(TEdge& E, const TGridX& By) {
    if (E.Dy == 0) return;
    E.X.Quo += By.Quo;
    E.X.Rem += By.Rem;
    Carry(E.X, E.Dy);
    E.Cell = Rounded(E.X, E.Dy);
}

// A pixel's two coverage accumulators, 16 bits wide as cairo's, so that they
// wrap where its wrap.
struct TCell {
    std::int16_t Uncovered;
    std::int16_t Height;
};

// cairo's map of an area on the 2 x 256 x 15 grid to 0..255.
inline std::uint32_t Alpha(std::int16_t Area) {
    return std::uint8_t((Area * 17 + 256) >> 9);
}

// An opaque colour, made ready once for the blends of a whole fill.
struct TPaint {
    explicit TPaint(std::uint32_t Color) : Color(Color), Blend(Color) {}
    // BlendOpaque at any coverage.
    void Put(std::uint32_t A, std::uint32_t& Pixel) const {
        if (A == 255)
            Pixel = Color;
        else if (A)
            Pixel = Blend.Over(A, Pixel);
    }
    std::uint32_t Color;
    TOpaqueBlend Blend;
};

// The cells of one pixel row across the polygon's box, which is cairo's
// clip box: whatever lands left of it only adds its height to the cover,
// whatever lands right of it is dropped, as cairo's span maker does. Slot 0
// holds the left of the box, slot Last + 1 takes what is dropped.
class TRow {
public:
    TRow(TCell* Store, int XMin, int XMax) : Store(Store), Origin(XMin - 1), Last(XMax - XMin) {
        std::memset(Store, 0, sizeof(TCell) * std::size_t(Last + 2));
    }

    int Slot(int X) const {
        const int slot = X - Origin;
        if (unsigned(slot) <= unsigned(Last)) return slot;
        return slot < 0 ? 0 : Last + 1;
    }
    // The cells of columns X1 <= X2, which are about to take coverage.
    void Touch(int X1, int X2) {
        Lo = std::min(Lo, Slot(X1));
        Hi = std::max(Hi, std::min(Slot(X2), Last));
    }
    // The same, answering whether the columns all lie in the box, their
    // cells then at Cells(X1) on.
    bool TouchInside(int X1, int X2) {
        const int lo = X1 - Origin, hi = X2 - Origin;
        if (lo < 1 || hi > Last) {
            Touch(X1, X2);
            return false;
        }
        Lo = std::min(Lo, lo);
        Hi = std::max(Hi, hi);
        return true;
    }
    TCell* Cells(int X) { return Store + (X - Origin); }
    void Add(int X, int Uncovered, int Height) { Add(Store[Slot(X)], Uncovered, Height); }
    static void Add(TCell& C, int Uncovered, int Height) {
        C.Uncovered = std::int16_t(C.Uncovered + Uncovered);
        C.Height = std::int16_t(C.Height + Height);
    }

    // Puts the row's coverage into Rows pixel rows from Pixels on and clears it.
    template <bool OneRow = false>
    void Blit(const TPaint& Paint, std::uint32_t* Pixels, std::ptrdiff_t RowWords, int Rows = 1) {
        // In locals: the pixels written might be these members, for all the compiler knows.
        TCell* const store = Store;
        const int hi = Hi;
        int slot = Lo;
        Lo = INT_MAX;
        Hi = -1;
        if (slot > hi) return;
        const int origin = Origin;
        int height = 0;
        if (slot == 0) {
            height = store[0].Height;
            store[slot++] = {};
        }
        for (; slot <= hi; ++slot) {
            height += store[slot].Height;
            const std::int16_t area = std::int16_t(height * 2 * GridX - store[slot].Uncovered);
            store[slot] = {};
            const std::uint32_t a = Alpha(area);
            Paint.Put(a, Pixels[origin + slot]);
            if (!OneRow)
                for (int r = 1; r < Rows; ++r)
                    Paint.Put(a, Pixels[r * RowWords + origin + slot]);
        }
        // The cover past the last cell, all but ever nothing.
        if (const std::uint32_t a = Alpha(std::int16_t(height * 2 * GridX)); a && hi < Last)
            for (int r = 0; r < Rows; ++r)
                for (int x = hi + 1; x <= Last; ++x)
                    Paint.Put(a, Pixels[r * RowWords + origin + x]);
    }

private:
    TCell* Store;
    int Origin, Last;
    int Lo = INT_MAX, Hi = -1;
};

// cairo's merge of two runs sorted by cell: a stretch of A while it is not
// past B's head, then a stretch of B while it is not past A's head, and so
// on. Ties go to whichever run is being taken from, which decides the order
// of edges meeting in one cell.
int Merge(TEdge* const* A, int Na, TEdge* const* B, int Nb, TEdge** Out) {
    int i = 0, j = 0, n = 0;
    bool fromA = Na > 0 && A[0]->Cell <= B[0]->Cell;
    while (i < Na && j < Nb) {
        if (fromA) {
            const int x = B[j]->Cell;
            while (i < Na && A[i]->Cell <= x)
                Out[n++] = A[i++];
        } else {
            const int x = A[i]->Cell;
            while (j < Nb && B[j]->Cell <= x)
                Out[n++] = B[j++];
        }
        fromA = !fromA;
    }
    while (i < Na)
        Out[n++] = A[i++];
    while (j < Nb)
        Out[n++] = B[j++];
    return n;
}

// cairo's bottom-up merge sort of new edges: the first 2^(Level + 1) of Run
// (or all of them) sorted in place; answers how many it took.
int SortPrefix(TEdge** Run, int Count, unsigned Level) {
    if (Count == 1) return 1;
    if (Run[1]->Cell < Run[0]->Cell) std::swap(Run[0], Run[1]);
    int taken = 2;
    for (unsigned level = 0; level < Level && taken < Count; ++level) {
        const int more = SortPrefix(Run + taken, Count - taken, level);
        TEdge* merged[MaxEdges];
        Merge(Run, taken, Run + taken, more, merged);
        std::copy(merged, merged + taken + more, Run);
        taken += more;
    }
    return taken;
}

class TScan {
public:
    TScan(TCell* Store, int XMin, int XMax, int YMin, int YMax)
        : Row(Store, XMin, XMax), XMin(XMin), XMax(XMax), YMin(YMin), Rows(YMax - YMin),
          GridTop(YMin * GridY), GridBottom(YMax * GridY) {}

    // An edge from Top down to Bottom; edges arrive in the path's order.
    void Add(TFixedPoint Top, TFixedPoint Bottom, int Dir) {
        const std::int32_t top = std::max(GridRow(Top.Y), GridTop);
        const std::int32_t bottom = std::min(GridRow(Bottom.Y), GridBottom);
        if (bottom <= top) return;
        TEdge& e = Edges[Count++];
        e = {};
        e.Top = top;
        e.StartRow = (top - GridTop) / GridY;
        e.HeightLeft = bottom - top;
        e.Dir = Dir;
        if (Top.X == Bottom.X) {
            e.X = {Top.X, 0};
            e.Cell = Top.X;
            return;
        }
        // x at a sample is Top.X + (sample y - Top.Y) * ex / ey, ex and ey
        // scaled so that the sample rows, half-way down the sub-rows, divide
        // them exactly.
        const std::int64_t ex = std::int64_t(Bottom.X - Top.X) * GridX;
        const std::int64_t ey = std::int64_t(Bottom.Y - Top.Y) * GridY * 2 * 256;
        e.Dy = ey;
        e.SubStep = {std::int32_t(ex * 512 / ey), ex * 512 % ey};
        const std::int64_t along =
            ((std::int64_t(2) * top + 1) << 8) - std::int64_t(Top.Y) * GridY * 2;
        e.X = {std::int32_t(along * ex / ey) + Top.X, along * ex % ey};
        Carry(e.X, ey);
        if (e.HeightLeft >= GridY) {
            const std::int64_t row = ex * (2 * GridY * 256);
            e.RowStep = {std::int32_t(row / ey), row % ey};
            e.Back = {-(e.SubStep.Quo / 2), -(e.SubStep.Rem / 2)};
            e.Span = row < 0 ? -row : row;
            const std::int64_t column = std::int64_t(GridY) * GridX * ey;
            e.ColumnQuo = std::int32_t(column / e.Span);
            e.ColumnRem = column % e.Span;
        }
        e.Cell = Rounded(e.X, ey);
    }

    void Run(const TPaint& Paint, std::uint32_t* Bits, std::ptrdiff_t RowWords) {
        // The edges in the order their first pixel rows come, the path's
        // order within a row, which is the order cairo's buckets hand them on.
        // Sorted by insertion: stable, and without the buffer std::stable_sort
        // would allocate on every fill.
        TEdge* order[MaxEdges];
        for (int k = 0; k < Count; ++k) {
            int p = k;
            for (; p > 0 && order[p - 1]->StartRow > Edges[k].StartRow; --p)
                order[p] = order[p - 1];
            order[p] = &Edges[k];
        }
        int next = 0;
        const auto startsIn = [&](int i) { return next < Count && order[next]->StartRow == i; };

        for (int i = 0; i < Rows;) {
            if (ActiveCount == 2 && !startsIn(i)) {
                const int stop = next < Count ? order[next]->StartRow : Rows;
                if (const int after = PairRows(i, stop, Paint, Bits, RowWords); after != i) {
                    i = after;
                    continue;
                }
            }
            int j = i + 1;
            const std::int32_t rowTop = GridTop + i * GridY;
            TEdge* fresh[MaxEdges];
            int freshCount = 0, lastSub = 0;
            while (startsIn(i)) {
                TEdge* e = order[next++];
                fresh[freshCount++] = e;
                lastSub = std::max(lastSub, e->Top - rowTop);
                MinHeight = std::min(MinHeight, e->HeightLeft);
                Vertical &= e->Dy == 0;
            }
            bool whole = false;
            if (lastSub == 0) {
                if (freshCount) Activate(fresh, freshCount);
                freshCount = 0;
                if (ActiveCount == 0) {
                    MinHeight = INT_MAX;
                    Vertical = true;
                    i = next < Count ? order[next]->StartRow : Rows;
                    continue;
                }
                whole = CanDoWholeRow();
            }
            if (whole) {
                WholeRow();
                // Vertical edges alone cover the rows below alike, up to the
                // next start or end.
                if (Vertical) {
                    while (j < Rows && !startsIn(j) && MinHeight >= 2 * GridY) {
                        MinHeight -= GridY;
                        ++j;
                    }
                    if (j != i + 1) Descend((j - i - 1) * GridY);
                }
            } else {
                for (int sub = 0; sub < GridY; ++sub) {
                    TEdge* now[MaxEdges];
                    int n = 0;
                    for (int k = 0; k < freshCount; ++k)
                        if (fresh[k]->Top - rowTop == sub) now[n++] = fresh[k];
                    if (n) Activate(now, n);
                    SubRow();
                }
            }
            Row.Blit(Paint, Bits + std::ptrdiff_t(YMin + i) * RowWords, RowWords, j - i);
            MinHeight -= GridY;
            i = j;
        }
    }

private:
    static std::int32_t GridRow(std::int32_t Y) {
        return std::int32_t((std::int64_t(GridY) * Y + 128) >> 8);
    }

    // New edges join the active ones, sorted by cell, ties as cairo's merges leave them.
    void Activate(TEdge** New, int N) {
        SortPrefix(New, N, UINT_MAX);
        TEdge* merged[MaxEdges];
        ActiveCount = Merge(Active, ActiveCount, New, N, merged);
        std::copy(merged, merged + ActiveCount, Active);
    }

    // The analytic row needs every edge to last the whole row and none to
    // cross another before the next row's sample.
    bool CanDoWholeRow() {
        if (MinHeight <= 0) {
            MinHeight = INT_MAX;
            Vertical = true;
            for (int k = 0; k < ActiveCount; ++k) {
                MinHeight = std::min(MinHeight, Active[k]->HeightLeft);
                Vertical &= Active[k]->Dy == 0;
            }
        }
        if (MinHeight < GridY) return false;
        int previous = INT_MIN;
        for (int k = 0; k < ActiveCount; ++k) {
            TEdge& e = *Active[k];
            Ahead(e);
            if (e.NextCell < previous) return false;
            previous = e.NextCell;
        }
        return true;
    }

    void Drop() {
        if (!Finished) return;
        Finished = false;
        int n = 0;
        for (int k = 0; k < ActiveCount; ++k)
            if (Active[k]->HeightLeft) Active[n++] = Active[k];
        ActiveCount = n;
    }

    void Descend(int SubRows) {
        for (int k = 0; k < ActiveCount; ++k)
            if ((Active[k]->HeightLeft -= SubRows) == 0) Finish();
        Drop();
    }

    // A whole pixel row at once: each stretch inside the polygon covers the
    // area right of its left edge less the area right of its right edge.
    void WholeRow() {
        const auto finish = [&](TEdge& e) {
            if ((e.HeightLeft -= GridY) == 0) Finish();
        };
        for (int k = 0; k < ActiveCount;) {
            TEdge& left = *Active[k];
            finish(left);
            int winding = left.Dir;
            int r = k + 1;
            for (; r < ActiveCount; ++r) {
                TEdge& right = *Active[r];
                finish(right);
                winding += right.Dir;
                const int nextCell = r + 1 < ActiveCount ? Active[r + 1]->Cell : INT_MAX;
                if (winding == 0 && nextCell != right.Cell) break;
                right.X = right.Next;
                right.Cell = right.NextCell;
            }
            if (r == ActiveCount) break; // not a closed outline; cannot happen
            CoverRow(left, +1);
            CoverRow(*Active[r], -1);
            k = r + 1;
        }
        Drop();
    }

    // Edge E's share of the row's coverage, signed, moving it to the next row.
    void CoverRow(TEdge& E, int Sign) {
        if (E.Dy == 0) {
            const int ix = E.X.Quo >> 8, fx = E.X.Quo & 255;
            Row.Touch(ix, ix);
            Row.Add(ix, Sign * 2 * fx * GridY, Sign * GridY);
            return;
        }
        const TGridX top = RowTop(E, E.X), bottom = RowTop(E, E.Next);
        E.X = E.Next;
        E.Cell = E.NextCell;
        Cover(E, top, bottom, Sign);
    }

    // From a sample, half a sub-row down, back to the top of its row, by the
    // halves cairo truncates.
    static TGridX RowTop(const TEdge& E, const TGridX& Sample) {
        TGridX x{Sample.Quo + E.Back.Quo, Sample.Rem + E.Back.Rem};
        Carry(x, E.Dy);
        return x;
    }

    // Sloped edge E's way across a row, from X1 at its top to X2 at its
    // bottom: the columns it crosses, leftmost first.
    struct TCrossing {
        TGridX From, To;
        int First, Last;
    };
    static TCrossing Crossing(TGridX X1, TGridX X2) {
        if (X2.Quo < X1.Quo) std::swap(X1, X2);
        return {X1, X2, X1.Quo >> 8, X2.Quo >> 8};
    }

    // Hands Cell(column, uncovered area, height) each column's share of the
    // row's coverage, signed.
    template <class TSloped, class TCellFn>
    [[gnu::always_inline]] static void ForColumns(const TSloped& E, const TCrossing& C, int Sign,
                                                  TCellFn&& Cell) {
        const int fx1 = C.From.Quo & 255, fx2 = C.To.Quo & 255;
        if (C.First == C.Last) {
            Cell(C.First, Sign * (fx1 + fx2) * GridY, Sign * GridY);
            return;
        }
        // The sub-rows the edge spends left of each column's right side.
        const std::int64_t to = ((GridX - fx1) * E.Dy - C.From.Rem) * GridY;
        std::int32_t y = std::int32_t(to / E.Span);
        std::int64_t yRem = to % E.Span;
        Cell(C.First, Sign * y * (GridX + fx1), Sign * y);
        for (int ix = C.First + 1; ix < C.Last; ++ix) {
            const std::int32_t more = E.ColumnQuo + Column(E, yRem);
            y += more;
            Cell(ix, Sign * more * GridX, Sign * more);
        }
        Cell(C.Last, Sign * (GridY - y) * fx2, Sign * (GridY - y));
    }

    // The coverage of sloped edge E from X1 at the row's top to X2 at its bottom.
    template <class TSloped> void Cover(const TSloped& E, TGridX X1, TGridX X2, int Sign) {
        const TCrossing c = Crossing(X1, X2);
        if (Row.TouchInside(c.First, c.Last)) {
            TCell* cells = Row.Cells(c.First);
            ForColumns(E, c, Sign,
                       [&](int X, int U, int H) { TRow::Add(cells[X - c.First], U, H); });
        } else {
            // Stepped back out of the box: each cell found on its own.
            ForColumns(E, c, Sign, [&](int X, int U, int H) { Row.Add(X, U, H); });
        }
    }

    // A row of two edges that share no column, put straight into the pixels:
    // the left edge's columns, full cover, then the right edge's columns.
    // No cell gathers more than one edge's share, so none can wrap.
    template <class TSloped>
    static void PutPair(const TPaint& Paint, const TSloped& LeftEdge, const TCrossing& Left,
                        const TSloped& RightEdge, const TCrossing& Right, std::uint32_t* Pixels) {
        int cover = 0;
        const auto put = [&](int X, int Uncovered, int Height) {
            cover += Height * 2 * GridX;
            Paint.Put(Alpha(std::int16_t(cover - Uncovered)), Pixels[X]);
        };
        ForColumns(LeftEdge, Left, +1, put);
        if (const std::uint32_t a = Alpha(std::int16_t(cover)); a == 255)
            for (int x = Left.Last + 1; x < Right.First; ++x)
                Pixels[x] = Paint.Color;
        else
            for (int x = Left.Last + 1; x < Right.First; ++x)
                Paint.Put(a, Pixels[x]);
        ForColumns(RightEdge, Right, -1, put);
    }

    // A sloped edge's moving parts through a run of whole rows, held apart
    // from the edge so that the compiler may keep them in registers.
    // Its row's top is all it keeps: the sample, half a sub-row below, is
    // that less Back, wanted only where the two edges come close.
    struct TRun {
        explicit TRun(const TEdge& E)
            : Top(RowTop(E, E.X)), Step(E.RowStep), Back(E.Back), Dy(E.Dy), Span(E.Span),
              ColumnRem(E.ColumnRem), ColumnQuo(E.ColumnQuo), HeightLeft(E.HeightLeft) {}
        void Ahead() {
            Bottom = {Top.Quo + Step.Quo, Top.Rem + Step.Rem};
            Carry(Bottom, Dy);
        }
        // The sample's column at most, give or take less than one and a half.
        std::int32_t Lead() const { return Bottom.Quo - Back.Quo; }
        static TGridX SampleOf(const TGridX& Top, const TRun& R) {
            TGridX x{Top.Quo - R.Back.Quo, Top.Rem - R.Back.Rem};
            Carry(x, R.Dy);
            return x;
        }
        std::int32_t NextCell() const { return Rounded(SampleOf(Bottom, *this), Dy); }
        void Land(TEdge& E) const {
            E.X = SampleOf(Top, *this);
            E.Cell = Rounded(E.X, Dy);
            E.HeightLeft = HeightLeft;
        }
        TGridX Top, Step, Back, Bottom;
        std::int64_t Dy, Span, ColumnRem;
        std::int32_t ColumnQuo, HeightLeft;
    };

    // Rows I on, up to Stop, where just two sloped edges are active and
    // none starts: a needle's every row but its ends. The general path's
    // steps for them (the whole-row test, the row, its blit), without its
    // bookkeeping, each row's top carried from the row above. Answers the
    // first row it leaves to the general path.
    int PairRows(int I, int Stop, const TPaint& Paint, std::uint32_t* Bits,
                 std::ptrdiff_t RowWords) {
        TEdge& leftEdge = *Active[0];
        TEdge& rightEdge = *Active[1];
        if (!leftEdge.Dy || !rightEdge.Dy || leftEdge.Dir + rightEdge.Dir != 0) return I;
        TRun left(leftEdge), right(rightEdge);
        int minHeight = MinHeight;
        bool finished = false;
        std::uint32_t* pixels = Bits + std::ptrdiff_t(YMin + I) * RowWords;
        for (; I < Stop && !finished; ++I, pixels += RowWords) {
            if (minHeight <= 0) {
                minHeight = std::min(left.HeightLeft, right.HeightLeft);
                Vertical = false;
            }
            if (minHeight < GridY) break;
            left.Ahead();
            right.Ahead();
            // Rounding keeps order, so edges two columns of the grid apart
            // stay in order; closer ones have their cells rounded.
            if (right.Lead() - left.Lead() < 2 && right.NextCell() < left.NextCell()) break;
            left.HeightLeft -= GridY;
            right.HeightLeft -= GridY;
            if (!left.HeightLeft || !right.HeightLeft) {
                minHeight = -1;
                finished = true;
            }
            const TCrossing l = Crossing(left.Top, left.Bottom),
                            r = Crossing(right.Top, right.Bottom);
            if (l.First >= XMin && l.Last < r.First && r.Last < XMax) {
                PutPair(Paint, left, l, right, r, pixels);
            } else {
                Cover(left, left.Top, left.Bottom, +1);
                Cover(right, right.Top, right.Bottom, -1);
                Row.Blit<true>(Paint, pixels, RowWords);
            }
            left.Top = left.Bottom;
            right.Top = right.Bottom;
            minHeight -= GridY;
        }
        left.Land(leftEdge);
        right.Land(rightEdge);
        MinHeight = minHeight;
        if (finished) {
            Finished = true;
            Drop();
        }
        return I;
    }

    // X a row down, for the whole-row test and the row itself.
    static void Ahead(TEdge& E) {
        E.Next = E.X;
        E.NextCell = E.Cell;
        if (!E.Dy) return;
        E.Next.Quo += E.RowStep.Quo;
        E.Next.Rem += E.RowStep.Rem;
        Carry(E.Next, E.Dy);
        E.NextCell = Rounded(E.Next, E.Dy);
    }

    // The carry of one more column's sub-rows.
    template <class TSloped> static int Column(const TSloped& E, std::int64_t& Rem) {
        Rem += E.ColumnRem;
        if (Rem < E.Span) return 0;
        Rem -= E.Span;
        return 1;
    }

    // One sub-row sampled: the stretches of non-zero winding at its sample,
    // then every edge one sub-row down, re-sorted where edges crossed.
    void SubRow() {
        TEdge* kept[MaxEdges];
        int n = 0;
        int start = INT_MIN, previous = INT_MIN, winding = 0;
        for (int r = 0; r < ActiveCount; ++r) {
            TEdge* e = Active[r];
            const int nextCell = r + 1 < ActiveCount ? Active[r + 1]->Cell : INT_MAX;
            const int end = e->Cell;
            if (--e->HeightLeft) {
                Advance(*e, e->SubStep);
                if (e->Cell < previous) {
                    // Back past those it crossed: after the last one not right of it.
                    int p = n - 1;
                    do
                        --p;
                    while (p >= 0 && e->Cell < kept[p]->Cell);
                    std::copy_backward(kept + (p + 1), kept + n, kept + n + 1);
                    kept[p + 1] = e;
                    ++n;
                } else {
                    kept[n++] = e;
                    previous = e->Cell;
                }
                MinHeight = -1;
            }
            winding += e->Dir;
            if (winding == 0) {
                if (nextCell != end) {
                    AddSubSpan(start, end);
                    start = INT_MIN;
                }
            } else if (start == INT_MIN) {
                start = end;
            }
        }
        std::copy(kept, kept + n, Active);
        ActiveCount = n;
    }

    void AddSubSpan(int X1, int X2) {
        if (X1 == X2) return;
        const int ix1 = X1 >> 8, fx1 = X1 & 255;
        const int ix2 = X2 >> 8, fx2 = X2 & 255;
        if (Row.TouchInside(ix1, ix2)) {
            TCell* cells = Row.Cells(ix1);
            TRow::Add(cells[0], 2 * fx1, 1);
            TRow::Add(cells[ix2 - ix1], -2 * fx2, -1);
        } else {
            Row.Add(ix1, 2 * fx1, 1);
            Row.Add(ix2, -2 * fx2, -1);
        }
    }

    TRow Row;
    const int XMin, XMax, YMin, Rows;
    const std::int32_t GridTop, GridBottom;
    TEdge Edges[MaxEdges];
    int Count = 0;
    TEdge* Active[MaxEdges];
    int ActiveCount = 0;
    // A lower bound of the active edges' heights left, and whether they are
    // all vertical: cairo's own, updated where cairo updates them, since
    // they decide which rows it samples.
    int MinHeight = 0;
    bool Vertical = true;
    bool Finished = false; // some active edge has ended, not yet dropped

    void Finish() {
        MinHeight = -1;
        Finished = true;
    }
};

// The outline as cairo's path keeps it: a point repeating the one before is
// skipped, and a point carrying on in the same direction replaces the one
// before, the closing point (the first again) included.
int PathOutline(const TFixedPoint* Points, int Count, TFixedPoint* Out) {
    const auto same = [](TFixedPoint a, TFixedPoint b) { return a.X == b.X && a.Y == b.Y; };
    int n = 0;
    Out[n++] = Points[0];
    for (int k = 1; k <= Count; ++k) {
        const TFixedPoint p = Points[k % Count];
        if (n > 1) {
            const TFixedPoint a = Out[n - 2], b = Out[n - 1];
            if (same(b, p)) continue;
            const std::int64_t dx1 = b.X - a.X, dy1 = b.Y - a.Y, dx2 = p.X - b.X, dy2 = p.Y - b.Y;
            const bool backwards = ((dx1 ^ dx2) | (dy1 ^ dy2)) < 0;
            if (same(a, b) || (dy1 * dx2 == dy2 * dx1 && !backwards)) --n;
        }
        Out[n++] = p;
    }
    // The closing point itself goes, the close drawing that side.
    return n > 1 ? n - 1 : n;
}

} // namespace

bool FillOpaque(const TFixedPoint* Points, std::size_t Count, std::uint32_t Argb,
                std::uint32_t* Bits, std::int32_t Width, std::int32_t Height, std::int32_t Stride) {
    if (!Points || !Bits || Count < 3 || Count > std::size_t(MaxPoints) || (Argb >> 24) != 0xFF)
        return false;
    if (Width <= 0 || Height <= 0 || Width > MaxSide || Height > MaxSide || Stride % 4 != 0 ||
        Stride / 4 < Width)
        return false;
    for (std::size_t k = 0; k < Count; ++k)
        if (Points[k].X < 0 || Points[k].X > Width * 256 || Points[k].Y < 0 ||
            Points[k].Y > Height * 256)
            return false;

    TFixedPoint outline[MaxPoints + 1];
    const int n = PathOutline(Points, int(Count), outline);
    // cairo's box is that of its non-horizontal edges.
    bool rectilinear = true;
    std::int32_t x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int k = 0; k < n; ++k) {
        const TFixedPoint a = outline[k], b = outline[(k + 1) % n];
        rectilinear &= a.X == b.X || a.Y == b.Y;
        if (a.Y == b.Y) continue;
        x0 = std::min({x0, a.X, b.X});
        x1 = std::max({x1, a.X, b.X});
        y0 = std::min({y0, a.Y, b.Y});
        y1 = std::max({y1, a.Y, b.Y});
    }
    if (rectilinear) return false;
    const int xMin = x0 >> 8, xMax = (x1 + 255) >> 8, yMin = y0 >> 8, yMax = (y1 + 255) >> 8;
    if (xMax - xMin > MaxCells) return false;

    TCell cells[MaxCells + 2];
    TScan scan(cells, xMin, xMax, yMin, yMax);
    for (int k = 0; k < n; ++k) {
        const TFixedPoint a = outline[k], b = outline[(k + 1) % n];
        if (a.Y < b.Y)
            scan.Add(a, b, +1);
        else if (a.Y > b.Y)
            scan.Add(b, a, -1);
    }
    scan.Run(TPaint(Argb), Bits, Stride / 4);
    return true;
}

} // namespace rondex::raster
