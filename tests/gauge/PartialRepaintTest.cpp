// SPDX-License-Identifier: MIT
// A needle move repaints only the boxes the needle leaves and covers, from
// the cached frames-and-scale layer. Whatever the settings, what the window
// then shows must be, pixel for pixel, a full paint of the same state.
#include "GaugeTestSupport.h"
#include "../core/FastPathScope.h"

#include "core/Interaction.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int Size = 250;

struct TConfig {
    const char* Name;
    std::function<void(TRondex&)> Setup;
};

void Zones(TRondex& g) {
    g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowMinorTicks, soShowValues});
    for (auto [color, at] : {std::pair{clLime, 40}, {clYellow, 70}, {clRed, 100}}) {
        auto& zone = g.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(at);
    }
}

void Align(TRondex& g, TScaleAlignment a, std::int32_t angle) {
    Zones(g);
    g.Scale().SetAlign(a);
    g.Scale().SetAngle(angle);
}

// A picture whose bottom-left pixel keys it: a see-through frame around a
// dark block.
void Picture(TRondex& g) {
    TBitmap pixels(40, 30);
    pixels.Fill(0xFF00FF00u);
    for (int y = 8; y < 22; ++y)
        for (int x = 8; x < 32; ++x) pixels.SetPixel(x, y, 0xFF203040u);
    g.Scale().Picture().SetBitmap(std::move(pixels));
    g.Scale().Picture().Graphic()->SetTransparent(true);
}

void SeveralNeedles(TRondex& g) {
    Zones(g);
    TNeedle& thin = g.Needles().Add();
    thin.SetWidth(1);
    thin.SetColor(clBlue);
    thin.SetPosition(20);
    TNeedle& straight = g.Needles().Add();
    straight.SetShape(nsStraight);
    straight.SetWidth(9);
    straight.SetColor(clMaroon);
    straight.SetAdjustLength(-25);
    straight.Center().SetRadius(14);
    straight.SetPosition(80);
    // A knob of the needle's own colour and width: a round cap when smoothed.
    TNeedle& capped = g.Needles().Add();
    capped.SetWidth(4);
    capped.SetColor(clNavy);
    capped.Center().SetColor(clNavy);
    capped.Center().SetRadius(4);
    capped.SetPosition(60);
}

const TConfig Configs[] = {
    {"Defaults", [](TRondex&) {}},
    {"CenterWithZones", [](TRondex& g) { Align(g, saCenter, 180); }},
    {"Left", [](TRondex& g) { Align(g, saLeft, 180); }},
    {"LeftBottom", [](TRondex& g) { Align(g, saLeftBottom, 90); }},
    {"Right", [](TRondex& g) { Align(g, saRight, 160); }},
    {"RightBottom", [](TRondex& g) { Align(g, saRightBottom, 90); }},
    {"FullCircle", [](TRondex& g) { Align(g, saCenter, 360); }},
    {"CircleTicks",
     [](TRondex& g) {
         Zones(g);
         g.Scale().TicksMajor().SetShape(tsCircle);
         g.Scale().TicksMinor().SetShape(tsCircle);
     }},
    {"Picture", Picture},
    {"SeveralNeedles", SeveralNeedles},
    {"BevelsAndBorder",
     [](TRondex& g) {
         Zones(g);
         g.SetBevelInner(bvLowered);
         g.SetBevelWidth(3);
         g.SetBorderWidth(4);
         g.SetBorderStyle(bsSingle);
     }},
    // A needle far longer than the dial reaches past the client area, over
    // the frames.
    {"NeedlePastTheEdge",
     [](TRondex& g) {
         g.SetBevelOuter(bvLowered);
         g.SetBorderWidth(2);
         g.Needles().Items(0).SetAdjustLength(60);
         g.Needles().Items(0).SetWidth(12);
     }},
};

QImage Shown(QWidget& Window) {
    return Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

class PartialRepaint : public ::testing::TestWithParam<std::tuple<TConfig, bool>> {
protected:
    void SetUp() override {
        if (std::get<1>(GetParam())) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
    }
    void TearDown() override { UnloadGdiPlus(); }

    // The partial repaint is what these tests hold to a full one; the other
    // fast paths run as the environment says.
    TFastPathScope FDirtyRect{raster::TFastPath::DirtyRect, true};
};

TEST_P(PartialRepaint, ShowsAFullPaintOfTheSameStateAfterEveryChange) {
    const auto& [config, antiAliased] = GetParam();
    TRondex gauge;
    gauge.resize(Size, Size);
    gauge.setPalette(DistinctPalette());
    gauge.SetUseGDIPlus(antiAliased);
    config.Setup(gauge);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));

    TNeedle& first = gauge.Needles().Items(0);
    const auto radius = [&] {
        const TRect area = DrawingArea(gauge, {0, 0, Size, Size});
        return ComputeDialGeometry(gauge.Scale(), area.Width(), area.Height()).DialRadius;
    };
    // Moves across and past the scale, in small and large steps, then the
    // needle's and the knob's own settings, each repainting only the needle.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"to 10", [&] { gauge.SetPosition(10); }},
        {"to 11", [&] { gauge.SetPosition(11); }},
        {"to 95", [&] { gauge.SetPosition(95); }},
        {"to 50.5", [&] { gauge.SetPosition(50.5); }},
        {"past the top", [&] { first.SetPosition(130); }},
        {"below the bottom", [&] { first.SetPosition(-30); }},
        {"to 0", [&] { gauge.SetPosition(0); }},
        {"two moves, one paint", [&] { gauge.SetPosition(30); gauge.SetPosition(75); }},
        {"wider", [&] { first.SetWidth(first.Width() + 6); }},
        {"straight", [&] { first.SetShape(nsStraight); }},
        {"longer", [&] { first.SetAdjustLength(first.AdjustLength() + 15); }},
        {"knob larger", [&] { first.Center().SetRadius(first.Center().Radius() + 9); }},
        {"knob colour", [&] { first.Center().SetColor(clFuchsia); }},
        {"colour", [&] { first.SetColor(clTeal); }},
        {"hidden", [&] { first.SetVisible(false); }},
        {"shown elsewhere", [&] { gauge.SetPosition(66); first.SetVisible(true); }},
        {"knob hidden", [&] { first.Center().SetVisible(false); }},
        {"arrow again", [&] { first.SetShape(nsArrow); gauge.SetPosition(33); }},
        // Arrows whose smoothed head stands off the needle's angle: shorter
        // than the head, and shorter than nothing, the head over the pivot.
        {"short arrow",
         [&] {
             first.SetWidth(16);
             first.SetAdjustLength(20 - radius());
             gauge.SetPosition(10);
         }},
        {"short arrow moved", [&] { gauge.SetPosition(50); }},
        {"backward arrow", [&] { first.SetAdjustLength(-6 - radius()); gauge.SetPosition(10); }},
        {"backward arrow moved", [&] { gauge.SetPosition(50); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        paints.Regions.clear();
        step();
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        for (const QRegion& r : paints.Regions) EXPECT_NE(r.boundingRect(), gauge.rect());
        ASSERT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
    }
    // A change of the scale still repaints everything, and the layer with it.
    paints.Regions.clear();
    gauge.Scale().SetAngle(gauge.Scale().Angle() - 10);
    gauge.SetPosition(44);
    ProcessEvents();
    ASSERT_FALSE(paints.Regions.empty());
    EXPECT_EQ(paints.Regions.back().boundingRect(), gauge.rect());
    EXPECT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
    // So does a bevel colour, which only the layer holds.
    gauge.SetBevelHighLightColor(clRed);
    gauge.SetPosition(45);
    ProcessEvents();
    EXPECT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
}

std::string ConfigName(const ::testing::TestParamInfo<PartialRepaint::ParamType>& Info) {
    return std::string(std::get<0>(Info.param).Name) + (std::get<1>(Info.param) ? "Smooth" : "Plain");
}

INSTANTIATE_TEST_SUITE_P(Configs, PartialRepaint,
                         ::testing::Combine(::testing::ValuesIn(Configs), ::testing::Bool()),
                         ConfigName);

// The other ways Qt paints a widget go through the same layer: each must
// draw what a full paint draws, also right after a needle move that left
// the layer in place.
TEST(PartialRepaintPaths, RenderAndGrabMatchAFullPaintAfterMoves) {
    const TFastPathScope dirtyRect(raster::TFastPath::DirtyRect, true);
    ASSERT_TRUE(LoadGdiPlus());
    for (const bool antiAliased : {false, true}) {
        SCOPED_TRACE(antiAliased ? "smooth" : "plain");
        TRondex gauge;
        gauge.resize(Size, Size);
        SeveralNeedles(gauge);
        gauge.SetUseGDIPlus(antiAliased);
        for (const Extended at : {12.0L, 64.0L, 99.0L}) {
            gauge.SetPosition(at);
            const QImage full = gauge.RenderToImage(Size, Size);
            EXPECT_TRUE(SamePixels(Grab(gauge), full));
            EXPECT_TRUE(SamePixels(RenderOnImage(gauge), full));
            EXPECT_TRUE(SamePixels(RenderBuffered(gauge), full));
        }
    }
    UnloadGdiPlus();
}

// A zone handler runs inside the move, before its repaint request: one that
// paints the gauge there draws the needle where it goes, which must not make
// the request forget where the screen still shows it.
TEST(PartialRepaintPaths, APaintFromAZoneHandlerLeavesNoOldNeedleBehind) {
    const TFastPathScope dirtyRect(raster::TFastPath::DirtyRect, true);
    const std::vector<std::pair<std::string, std::function<void(TRondex&)>>> paints = {
        {"grab", [](TRondex& g) { g.grab(); }},
        {"render", [](TRondex& g) { RenderOnImage(g); }},
        {"pending update", [](TRondex& g) { g.update(0, 0, 8, 8); ProcessEvents(); }},
        {"repaint of a corner", [](TRondex& g) { g.repaint(0, 0, 8, 8); }},
    };
    ASSERT_TRUE(LoadGdiPlus());
    for (const bool antiAliased : {false, true})
        for (const auto& step : paints) {
            SCOPED_TRACE(std::string(antiAliased ? "smooth, " : "plain, ") + step.first);
            const std::function<void(TRondex&)>& paint = step.second;
            TRondex gauge;
            gauge.resize(Size, Size);
            gauge.SetUseGDIPlus(antiAliased);
            for (const int at : {50, 100}) gauge.Scale().Zones().Add().SetPosition(at);
            gauge.SetPosition(20);
            TPaintRegions shown;
            ASSERT_TRUE(ShowWatched(gauge, shown));
            gauge.OnNeedleZoneEnter = [&](TObject*, std::int32_t, std::int32_t) { paint(gauge); };
            gauge.SetPosition(70);
            ProcessEvents();
            EXPECT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
            // And the moves after it repaint only the needle again.
            gauge.OnNeedleZoneEnter = nullptr;
            shown.Regions.clear();
            gauge.SetPosition(30);
            ProcessEvents();
            ASSERT_FALSE(shown.Regions.empty());
            EXPECT_NE(shown.Regions.back().boundingRect(), gauge.rect());
            EXPECT_TRUE(SamePixels(Shown(gauge), gauge.RenderToImage(Size, Size)));
        }
    UnloadGdiPlus();
}

} // namespace
} // namespace rondex::testing
