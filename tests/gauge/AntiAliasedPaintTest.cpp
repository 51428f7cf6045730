// The anti-aliased rendering through cairo, and its fall-back to plain
// drawing when the renderer cannot be bound.
#include "GaugeTestSupport.h"

#include "render/DynamicGDIPlusAPI.h"

#include <gtest/gtest.h>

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
    // Across the band at value 25, both edges; across the shaft 40 pixels up.
    std::vector<QPoint> inner, outer, shaft;
    for (double r = 81; r <= 89; r += 0.25) inner.push_back(DialPoint(100, 113, r, 22.5));
    for (double r = 91; r <= 99; r += 0.25) outer.push_back(DialPoint(100, 113, r, 22.5));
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
    // A 5-pixel line centred on x = 100 half covers x = 97 and x = 102.
    EXPECT_EQ(e.Blended, 2);
    EXPECT_EQ(e.Other, 0);
    // The middles keep their full colours.
    EXPECT_EQ(smooth.pixel(DialPoint(100, 113, 90, 22.5)) | 0xFF000000u, zone);
    EXPECT_EQ(smooth.pixel(100, 73) | 0xFF000000u, needle);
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
