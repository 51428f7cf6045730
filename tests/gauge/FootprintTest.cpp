// SPDX-License-Identifier: MIT
// A needle's footprint is what a move of it repaints, so every pixel the
// needle changes must lie in it, in either drawing form; and it must stay a
// thin strip along a slanted needle, or the repaint is no smaller than the
// box's.
#include "GaugeTestSupport.h"

#include "core/RondexBase.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int W = 201, H = 173;

// The footprints of every visible needle, as the gauge works them out for
// its last paint: without frames the drawing area is the whole image.
std::vector<TNeedleFootprint> Footprints(const TRondex& Gauge) {
    const TDialGeometry g = ComputeDialGeometry(Gauge.Scale(), W, H);
    std::vector<TNeedleFootprint> out;
    for (std::int32_t i = 0; i < Gauge.Needles().Count(); ++i)
        out.push_back(Gauge.Needles().Items(i).Footprint({0, 0, W, H}, g.StartAngle, g.CenterX,
                                                         g.CenterY, g.DialRadius));
    return out;
}

// The first pixel that differs between A and B outside every footprint.
::testing::AssertionResult ChangesInside(const QImage& A, const QImage& B,
                                         const std::vector<TNeedleFootprint>& Footprints) {
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            if (A.pixel(x, y) == B.pixel(x, y)) continue;
            bool inside = false;
            for (const TNeedleFootprint& f : Footprints) inside = inside || f.Meets({x, y, x + 1, y + 1});
            if (!inside) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed outside";
        }
    return ::testing::AssertionSuccess();
}

struct TLook {
    std::int32_t Width;
    TNeedleShape Shape;
    int Knob; // 0 hidden, 1 default, 2 large, 3 of the needle's colour and width
    std::int32_t AdjustLength;
};

class Footprint : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
        Gauge.setPalette(DistinctPalette());
        Gauge.SetBevelOuter(bvNone);
        Gauge.SetUseGDIPlus(GetParam());
        // Nearly every direction a needle can point in.
        Gauge.Scale().SetAngle(300);
    }
    void TearDown() override { UnloadGdiPlus(); }
    void Dress(TNeedle& N, const TLook& Look) {
        N.SetWidth(Look.Width);
        N.SetShape(Look.Shape);
        N.SetAdjustLength(Look.AdjustLength);
        N.SetColor(clMaroon);
        N.Center().SetVisible(Look.Knob != 0);
        N.Center().SetRadius(Look.Knob == 2 ? 17 : Look.Knob == 3 ? Look.Width : 5);
        N.Center().SetColor(Look.Knob == 3 ? clMaroon : clNavy);
    }
    QImage Render() { return Gauge.RenderToImage(W, H); }
    TRondex Gauge;
};

TEST_P(Footprint, HoldsEveryPixelTheNeedleChanges) {
    TNeedle& n = Gauge.Needles().Items(0);
    std::vector<TLook> looks;
    for (const std::int32_t width : {1, 2, 5, 14})
        for (const TNeedleShape shape : {nsArrow, nsStraight})
            for (const int knob : {0, 1, 2, 3})
                // Past the edge, and so short that the arrow's head reaches
                // back past the pivot.
                for (const std::int32_t adjust : {25, -70})
                    looks.push_back({width, shape, knob, adjust});
    for (const TLook& look : looks) {
        Dress(n, look);
        for (const Extended at : {-20.0L, 0.0L, 13.0L, 37.5L, 50.0L, 81.0L, 100.0L, 123.0L}) {
            SCOPED_TRACE("width " + std::to_string(look.Width) + (look.Shape == nsArrow ? " arrow" : " straight") +
                         " knob " + std::to_string(look.Knob) + " adjust " + std::to_string(look.AdjustLength) +
                         " at " + std::to_string(double(at)));
            n.SetPosition(at);
            n.SetVisible(false);
            const QImage without = Render();
            n.SetVisible(true);
            ASSERT_TRUE(ChangesInside(without, Render(), Footprints(Gauge)));
        }
    }
}

// The smoothed arrowhead is drawn 2w back from the rounded tip along the
// line from the pivot: on a short needle that line points off the needle's
// angle, and on a needle shorter than nothing it points back over the pivot.
// Lengths to the tip from past the pivot to just past the head's own length.
TEST_P(Footprint, HoldsShortAndBackwardArrowheads) {
    TNeedle& n = Gauge.Needles().Items(0);
    const TDialGeometry g = ComputeDialGeometry(Gauge.Scale(), W, H);
    for (const std::int32_t width : {1, 3, 8, 16}) {
        for (const std::int32_t length : {-3 * width - 2, -width - 1, -6, -1, 0, 1, 2, 5, width, 2 * width - 1,
                                          2 * width, 2 * width + 3}) {
            Dress(n, {width, nsArrow, 0, length - g.DialRadius});
            for (Extended at = -20; at <= 120; at += 6.5L) {
                SCOPED_TRACE("width " + std::to_string(width) + " length " + std::to_string(length) + " at " +
                             std::to_string(double(at)));
                n.SetPosition(at);
                n.SetVisible(false);
                const QImage without = Render();
                n.SetVisible(true);
                ASSERT_TRUE(ChangesInside(without, Render(), Footprints(Gauge)));
            }
        }
    }
}

// A move among several needles, one over another, changes pixels only where
// the moved one was and where it is now.
TEST_P(Footprint, HoldsAMoveAmongSeveralNeedles) {
    Dress(Gauge.Needles().Items(0), {5, nsArrow, 1, 0});
    Dress(Gauge.Needles().Add(), {9, nsStraight, 2, -20});
    Dress(Gauge.Needles().Add(), {3, nsArrow, 3, 10});
    Gauge.Needles().Items(1).SetPosition(60);
    Gauge.Needles().Items(2).SetPosition(35);
    TNeedle& moved = Gauge.Needles().Items(1);
    for (const auto& [from, to] : {std::pair{60.0L, 62.0L}, {62.0L, 36.0L}, {36.0L, 99.0L}, {99.0L, -10.0L}}) {
        SCOPED_TRACE(std::to_string(double(from)) + " to " + std::to_string(double(to)));
        moved.SetPosition(from);
        const QImage before = Render();
        const TNeedleFootprint was = Footprints(Gauge)[1];
        moved.SetPosition(to);
        ASSERT_TRUE(ChangesInside(before, Render(), {was, Footprints(Gauge)[1]}));
    }
}

// On a large gauge a slanted needle's move repaints its bands, not its box,
// and the window shows a full paint of the same state.
TEST_P(Footprint, LargeGaugeRepaintsTheBandsAsAFullPaintWould) {
    constexpr int Big = 701;
    Gauge.resize(Big, Big - 50);
    TNeedle& second = Gauge.Needles().Add();
    Dress(second, {9, nsStraight, 2, -60});
    second.SetPosition(30);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(Gauge, paints));
    TNeedle& first = Gauge.Needles().Items(0);
    for (const Extended at : {20.0L, 22.0L, 70.0L, 31.0L, 96.5L, 4.0L}) {
        SCOPED_TRACE(double(at));
        paints.Regions.clear();
        first.SetPosition(at);
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        const QImage shown =
            Gauge.screen()->grabWindow(Gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(SamePixels(shown, Gauge.RenderToImage(Gauge.width(), Gauge.height())));
    }
    // A move across the dial, slanted at both ends, takes bands.
    paints.Regions.clear();
    first.SetPosition(25);
    ProcessEvents();
    ASSERT_FALSE(paints.Regions.empty());
    EXPECT_GT(paints.Regions.back().rectCount(), 4);
}

// A large gauge's move repaints exactly where the needle was and where it
// is: the union of the footprints' parts, or of their two boxes where the
// parts would spare too little.
TEST_P(Footprint, LargeMoveRepaintsTheUnionOfItsFootprints) {
    constexpr int Big = 701;
    Gauge.resize(Big, Big);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(Gauge, paints));
    TNeedle& n = Gauge.Needles().Items(0);
    const TDialGeometry g = ComputeDialGeometry(Gauge.Scale(), Big, Big);
    const auto footprint = [&] {
        return n.Footprint({0, 0, Big, Big}, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
    };
    const auto region = [&](const std::vector<TRect>& Boxes) {
        QRegion r;
        for (const TRect& b : Boxes) r |= QRect(b.Left, b.Top, b.Width(), b.Height()) & Gauge.rect();
        return r;
    };
    int banded = 0;
    for (const auto& [from, to] : {std::pair{25.0L, 27.0L}, {20.0L, 75.0L}, {70.0L, 71.5L}, {5.0L, 95.0L},
                                   {40.0L, 60.0L}, {33.0L, 34.0L}}) {
        SCOPED_TRACE(std::to_string(double(from)) + " to " + std::to_string(double(to)));
        n.SetPosition(from);
        ProcessEvents();
        const TNeedleFootprint was = footprint();
        paints.Regions.clear();
        n.SetPosition(to);
        ProcessEvents();
        const TNeedleFootprint now = footprint();
        ASSERT_EQ(paints.Regions.size(), 1u);
        std::vector<TRect> parts(was.begin(), was.end());
        parts.insert(parts.end(), now.begin(), now.end());
        const QRegion& shown = paints.Regions[0];
        const bool byParts = shown == region(parts);
        banded += byParts && shown.rectCount() > 2;
        EXPECT_TRUE(byParts || shown == region({was.Box(), now.Box()}));
    }
    // Else only the boxes were checked.
    EXPECT_GT(banded, 0);
}

// A small move repaints the one box around where the needle was and where
// it is: a window of many gauges pays for every box each hands in. A move
// across the dial, where that box would hold many more pixels, keeps the two.
// Either reaches up and down to whole rows of 32 of the window, so that the
// gauges of a row share the bands of the window's region; where the client's
// full height adds few pixels, the one box reaches that far, so that it lines
// up with the boxes of the gauges beside it.
TEST_P(Footprint, SmallMoveRepaintsTheBoxAroundBoth) {
    Gauge.resize(W, H);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(Gauge, paints));
    TNeedle& n = Gauge.Needles().Items(0);
    // A box may reach past the widget, which keeps its repaints to itself.
    const auto box = [&](const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()) & Gauge.rect(); };
    const auto rows = [&](QRect r) {
        r.setTop(r.top() / 32 * 32);
        r.setBottom(std::min(Gauge.height() - 1, r.bottom() / 32 * 32 + 31));
        return r;
    };
    struct TMove {
        Extended From, To;
        bool OneBox;
    };
    int columns = 0;
    for (const TMove& m : {TMove{50, 51, true}, {12, 15, true}, {88, 87, true}, {10, 90, false}}) {
        SCOPED_TRACE(std::to_string(double(m.From)) + " to " + std::to_string(double(m.To)));
        n.SetPosition(m.From);
        ProcessEvents();
        const QRect was = box(Footprints(Gauge)[0].Box());
        paints.Regions.clear();
        n.SetPosition(m.To);
        ProcessEvents();
        const QRect now = box(Footprints(Gauge)[0].Box());
        ASSERT_EQ(paints.Regions.size(), 1u);
        const QRect column((was | now).left(), 0, (was | now).width(), Gauge.height());
        const auto area = [](const QRect& r) { return r.width() * r.height(); };
        const bool tall = column.left() > 0 && column.right() < Gauge.width() - 1 &&
                          area(column) - area(was) - area(now) <= 16384;
        columns += tall;
        EXPECT_EQ(paints.Regions[0], tall        ? QRegion(column)
                                     : m.OneBox ? QRegion(rows(was | now))
                                                : QRegion(rows(was)) | QRegion(rows(now)));
        const QImage shown =
            Gauge.screen()->grabWindow(Gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(SamePixels(shown, Render()));
    }
    // Both kinds were seen.
    EXPECT_GT(columns, 0);
    EXPECT_LT(columns, 4);
}

INSTANTIATE_TEST_SUITE_P(Forms, Footprint, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "Smooth" : "Plain"); });

std::int64_t Area(const TRect& R) { return std::int64_t(R.Width()) * R.Height(); }

TEST(FootprintShape, ThinAlongASlantedNeedleAndTheBoxAroundIt) {
    TRondex gauge;
    gauge.resize(1000, 1000);
    TNeedle& n = gauge.Needles().Items(0);
    const TDialGeometry g = ComputeDialGeometry(gauge.Scale(), 1000, 1000);
    const TRect area{0, 0, 1000, 1000};
    for (const Extended at : {25.0L, 50.0L, 70.0L}) {
        SCOPED_TRACE(double(at));
        n.SetPosition(at);
        const TNeedleFootprint f = n.Footprint(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
        ASSERT_FALSE(f.IsEmpty());
        const TRect box = n.Bounds(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius);
        EXPECT_EQ(f.Box(), box);
        std::int64_t covered = 0;
        for (const TRect& r : f) {
            EXPECT_FALSE(r.IsEmpty());
            covered += Area(r);
        }
        // Upright, the box is already thin; slanted, the strip is a fraction of it.
        if (at != 50) {
            EXPECT_LT(covered, Area(box) / 3);
        }
    }
    n.SetVisible(false);
    EXPECT_TRUE(n.Footprint(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius).IsEmpty());
    EXPECT_TRUE(n.Bounds(area, g.StartAngle, g.CenterX, g.CenterY, g.DialRadius).IsEmpty());
}

} // namespace
} // namespace rondex::testing
