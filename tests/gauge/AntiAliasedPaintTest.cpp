// SPDX-License-Identifier: MIT
// The anti-aliased rendering through cairo, and its fall-back to plain
// drawing when the renderer cannot be bound.
#include "GaugeTestSupport.h"

#include "render/DynamicGDIPlusAPI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

class GaugeAntiAliased : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound"; }
    void TearDown() override { UnloadGdiPlus(); }
};

// A zone to 50 and the needle at 50 (straight up from the pivot at (100, 113)
// of a default 200 x 200 gauge, dial radius 90).
void ZoneAndNeedle(TRondex& Gauge) {
    Gauge.setPalette(DistinctPalette());
    Gauge.Scale().SetOptions({soShowZones});
    auto& zone = Gauge.Scale().Zones().Add();
    zone.SetColor(RGB(230, 20, 20));
    zone.SetPosition(50);
    Gauge.Needles().Items(0).SetColor(RGB(0, 160, 0));
    Gauge.SetPosition(50);
}

struct TEdges {
    int Blended = 0; // pixels strictly between the two colours
    int Other = 0;   // pixels that are neither colour nor a blend of them
};

TEdges ScanEdges(const QImage& Image, const std::vector<QPoint>& Points, QRgb A, QRgb B) {
    TEdges e;
    for (const QPoint& p : Points) {
        const QRgb c = Image.pixel(p) | 0xFF000000u;
        if (Between(c, A, B))
            ++e.Blended;
        else if (c != (A | 0xFF000000u) && c != (B | 0xFF000000u))
            ++e.Other;
    }
    return e;
}

TEST_F(GaugeAntiAliased, ZoneAndNeedleEdgesAreBlendedWhilePlainOnesAreNot) {
    TRondex gauge;
    ZoneAndNeedle(gauge);
    const QRgb background = Role(gauge, QPalette::Button);
    const QRgb zone = ToRgb(RGB(230, 20, 20)), needle = ToRgb(RGB(0, 160, 0));
    // Across the band at value 25, both edges, each probe with its
    // neighbours so the blended pixels of an edge cannot slip between them;
    // across the shaft 40 pixels up.
    std::vector<QPoint> inner, outer, shaft;
    const QPoint around[] = {{0, 0}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (double r = 81; r <= 89; r += 0.25)
        for (const QPoint d : around) inner.push_back(DialPoint(100, 113, r, 22.5) + d);
    for (double r = 91; r <= 99; r += 0.25)
        for (const QPoint d : around) outer.push_back(DialPoint(100, 113, r, 22.5) + d);
    for (int x = 92; x <= 108; ++x) shaft.push_back({x, 73});

    const QImage plain = Grab(gauge);
    for (const auto* points : {&inner, &outer}) {
        const TEdges e = ScanEdges(plain, *points, background, zone);
        EXPECT_EQ(e.Blended + e.Other, 0) << "plain band edge";
    }
    EXPECT_EQ(ScanEdges(plain, shaft, background, needle).Blended, 0);

    gauge.SetUseGDIPlus(true);
    const QImage smooth = Grab(gauge);
    for (const auto* points : {&inner, &outer}) {
        const TEdges e = ScanEdges(smooth, *points, background, zone);
        EXPECT_GE(e.Blended, 1) << "anti-aliased band edge";
        EXPECT_EQ(e.Other, 0);
    }
    const TEdges e = ScanEdges(smooth, shaft, background, needle);
    // Pixel centres lie on integers, so a 5-pixel line centred on x = 100
    // covers columns 98 to 102 whole, as the plain one does, and no others.
    EXPECT_EQ(e.Blended, 0);
    EXPECT_EQ(e.Other, 0);
    for (int x = 97; x <= 103; ++x)
        EXPECT_EQ(smooth.pixel(x, 73) | 0xFF000000u, x == 97 || x == 103 ? background : needle) << x;
    // The middles keep their full colours.
    EXPECT_EQ(smooth.pixel(DialPoint(100, 113, 90, 22.5)) | 0xFF000000u, zone);
    EXPECT_EQ(smooth.pixel(100, 73) | 0xFF000000u, needle);
}

// Both forms put pixel centres on integer coordinates: a one-pixel tick at
// x = 100 covers column 100 alone, and the anti-aliased zone band covers the
// plain one's pixels, give or take its blended edge.
TEST_F(GaugeAntiAliased, OnePixelTicksAndTheZoneBandLandOnThePlainPixels) {
    TRondex gauge;
    gauge.setPalette(DistinctPalette());
    gauge.Needles().Items(0).SetVisible(false);
    gauge.Scale().SetOptions({soShowMajorTicks});
    gauge.Scale().TicksMajor().SetCount(2); // the middle tick points straight up
    gauge.Scale().TicksMajor().SetWidth(1);
    gauge.Scale().TicksMajor().SetColor(clBlack);
    const QRgb background = Role(gauge, QPalette::Button), black = 0xFF000000u;
    const auto at = [](const QImage& Image, int x, int y) { return Image.pixel(x, y) | 0xFF000000u; };
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "anti-aliased" : "plain");
        gauge.SetUseGDIPlus(smooth);
        const QImage image = Grab(gauge);
        // The tick runs from y = 23 down to y = 38 on x = 100.
        for (int y = 25; y <= 36; ++y) {
            EXPECT_EQ(at(image, 100, y), black) << y;
            EXPECT_EQ(at(image, 99, y), background) << y;
            EXPECT_EQ(at(image, 101, y), background) << y;
        }
    }

    gauge.Scale().SetOptions({soShowZones});
    auto& zone = gauge.Scale().Zones().Add();
    zone.SetColor(RGB(230, 20, 20));
    zone.SetPosition(100);
    const QRgb red = ToRgb(RGB(230, 20, 20));
    gauge.SetUseGDIPlus(false);
    const QImage plain = Grab(gauge);
    gauge.SetUseGDIPlus(true);
    const QImage smooth = Grab(gauge);
    // Mostly red: nearer the zone's colour than the background in red.
    const auto reddish = [&](QRgb c) { return 2 * qRed(c) > qRed(red) + qRed(background); };
    const auto near = [&](const QImage& Image, int x, int y, auto&& Is) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Is(at(Image, x + dx, y + dy))) return true;
        return false;
    };
    int banded = 0;
    for (int y = 1; y < 199; ++y)
        for (int x = 1; x < 199; ++x) {
            const bool inPlain = at(plain, x, y) == red;
            banded += inPlain;
            if (inPlain) {
                EXPECT_TRUE(near(smooth, x, y, reddish)) << x << ',' << y;
            }
            if (reddish(at(smooth, x, y))) {
                EXPECT_TRUE(near(plain, x, y, [&](QRgb c) { return c == red; })) << x << ',' << y;
            }
        }
    EXPECT_GT(banded, 3000);
}

// The needles are drawn on the target's pixels in place where the target
// allows it (a shown window's backing store, grab(), an RGB32 image) and
// through the back buffer elsewhere. All must agree.
TEST_F(GaugeAntiAliased, BufferedAndInPlacePathsPaintTheSamePicture) {
    for (const TBorderStyle style : {bsNone, bsSingle}) {
        SCOPED_TRACE(style == bsNone ? "no border" : "single border");
        TRondex gauge;
        gauge.SetBorderStyle(style);
        gauge.SetCaption("km/h");
        gauge.Scale().Zones().Add().SetPosition(70);
        gauge.SetPosition(33);
        gauge.SetUseGDIPlus(true);
        const QImage buffered = RenderBuffered(gauge);
        EXPECT_TRUE(SamePixels(Grab(gauge), buffered));
        EXPECT_TRUE(SamePixels(RenderOnImage(gauge), buffered));
        EXPECT_TRUE(SamePixels(GrabShown(gauge), buffered));
    }
}

// A scale a billion pixels wide puts the pivot a billion pixels above the
// gauge, and a needle of that length passes far beside it, its tip too:
// nothing of it shows, not even where cairo's fixed point would wrap.
TEST_F(GaugeAntiAliased, ANeedleBillionsOfPixelsLongPassingBesideDrawsNothing) {
    for (const Extended at : {0.0L, 37.0L, 100.0L}) {
        SCOPED_TRACE(double(at));
        TRondex gauge;
        gauge.SetUseGDIPlus(true);
        gauge.Scale().SetWidth(1 << 30);
        gauge.Scale().SetAngle(3);
        gauge.SetPosition(at);
        const QImage shown = gauge.RenderToImage(200, 200);
        gauge.Needles().Items(0).SetVisible(false);
        EXPECT_TRUE(SamePixels(shown, gauge.RenderToImage(200, 200)));
    }
}

// The knob blended from its masks, where cairo's own table is bound, and the
// knob cairo draws, where a table that only forwards to it is: the same
// pictures, needle by needle, over the needles' moves, in place and buffered.
TEST_F(GaugeAntiAliased, KnobsFromTheirMasksShowWhatDrawingThemShows) {
    TRondex gauge;
    gauge.resize(230, 190);
    ZoneAndNeedle(gauge);
    gauge.SetUseGDIPlus(true);
    TNeedle& first = gauge.Needles().Items(0);
    first.SetWidth(3);
    first.Center().SetRadius(7);
    first.Center().SetColor(RGB(250, 200, 40));
    // A knob of the needle's own colour and width is its round start cap;
    // a large one covers much of the dial.
    TNeedle& cap = gauge.Needles().Add();
    cap.SetColor(RGB(40, 40, 200));
    cap.Center().SetColor(RGB(40, 40, 200));
    cap.Center().SetRadius(cap.Width());
    TNeedle& large = gauge.Needles().Add();
    large.SetShape(nsStraight);
    large.SetWidth(6);
    large.SetColor(RGB(120, 10, 90));
    large.Center().SetRadius(40);
    const Extended positions[] = {0, 33, 50, 97};
    const auto pictures = [&] {
        std::vector<QImage> shots;
        for (const Extended p : positions) {
            first.SetPosition(p);
            cap.SetPosition(100 - p);
            large.SetPosition(p / 2);
            shots.push_back(Grab(gauge));
            shots.push_back(RenderBuffered(gauge));
        }
        return shots;
    };
    const std::vector<QImage> blended = pictures();
    TGdiPlusEntries forwarding = CairoGdiPlusEntries();
    forwarding.GdipDrawEllipseI = [](GpGraphics* g, GpPen* p, std::int32_t x, std::int32_t y,
                                     std::int32_t w, std::int32_t h) {
        return CairoGdiPlusEntries().GdipDrawEllipseI(g, p, x, y, w, h);
    };
    ASSERT_TRUE(BindGdiPlusEntries(forwarding));
    const std::vector<QImage> drawn = pictures();
    // Back to the one load the fixture balances.
    UnloadGdiPlus();
    UnloadGdiPlus();
    ASSERT_TRUE(LoadGdiPlus());
    ASSERT_EQ(blended.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SamePixels(blended[i], drawn[i]));
    }
}

// Designer, a plugin or a program that never starts a TRendererSession: the
// gauge takes its own use of the binding while UseGDIPlus is on, and draws
// what an explicitly bound renderer draws.
TEST(GaugeOwnRenderer, UseGDIPlusBindsTheRendererForAsLongAsItIsOn) {
    ASSERT_FALSE(GdiPlusLoaded());
    const std::int32_t users = GdiPlusRefCount();
    QImage own, plain;
    {
        TRondex gauge, other;
        ZoneAndNeedle(gauge);
        plain = Grab(gauge);
        gauge.setUseAntiAliasing(true);
        EXPECT_TRUE(GdiPlusLoaded());
        EXPECT_EQ(GdiPlusRefCount(), users + 1);
        own = Grab(gauge);
        other.SetUseGDIPlus(true);
        EXPECT_EQ(GdiPlusRefCount(), users + 2);
        other.SetUseGDIPlus(true);
        EXPECT_EQ(GdiPlusRefCount(), users + 2) << "one use per gauge";
        other.SetUseGDIPlus(false);
        gauge.SetUseGDIPlus(false);
        EXPECT_FALSE(GdiPlusLoaded());
        EXPECT_TRUE(SamePixels(Grab(gauge), plain));
        gauge.SetUseGDIPlus(true);
        EXPECT_EQ(GdiPlusRefCount(), users + 1);
    }
    EXPECT_FALSE(GdiPlusLoaded()) << "the last gauge let it go";
    EXPECT_EQ(GdiPlusRefCount(), users);
    EXPECT_FALSE(SamePixels(own, plain));

    // The same pixels as with the binding made beforehand.
    ASSERT_TRUE(LoadGdiPlus());
    TRondex bound;
    ZoneAndNeedle(bound);
    bound.SetUseGDIPlus(true);
    EXPECT_TRUE(SamePixels(Grab(bound), own));
    UnloadGdiPlus();
}

// Restores the renderer's library name and balances the load count.
class GaugeWithoutRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GdiPlusLoaded());
        FSavedName = RendererLibraryName();
        SetRendererLibraryName("libdoesnotexist.so.0");
    }
    void TearDown() override {
        UnloadGdiPlus();
        SetRendererLibraryName(FSavedName);
    }

private:
    std::string FSavedName;
};

TEST_F(GaugeWithoutRenderer, UseGDIPlusDrawsExactlyThePlainPicture) {
    ASSERT_FALSE(LoadGdiPlus());
    TRondex plain, smooth;
    for (TRondex* g : {&plain, &smooth}) {
        ZoneAndNeedle(*g);
        g->SetCaption("km/h");
        g->Scale().SetOptions(g->Scale().Options() | soShowMajorTicks | soShowValues);
    }
    smooth.SetUseGDIPlus(true);
    EXPECT_TRUE(SamePixels(Grab(smooth), Grab(plain)));
    EXPECT_TRUE(SamePixels(RenderOnImage(smooth), RenderOnImage(plain)));
}

} // namespace
} // namespace rondex::testing
