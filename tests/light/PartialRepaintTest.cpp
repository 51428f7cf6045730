// SPDX-License-Identifier: MIT
// A needle move damages only the boxes the needle leaves and covers, and the
// control paints and sends only those. What the window then shows must be,
// pixel for pixel, a full paint of the same state.
#include "LightTestSupport.h"
#include "../core/FastPathScope.h"

#include "core/Interaction.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr int Size = 250;

struct TConfig {
    const char* Name;
    std::function<void(light::TRondex&)> Setup;
};

void Zones(light::TRondex& g) {
    g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowMinorTicks, soShowValues});
    for (auto [color, at] : {std::pair{clLime, 40}, {clYellow, 70}, {clRed, 100}}) {
        auto& zone = g.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(at);
    }
}

const TConfig Configs[] = {
    {"Defaults", [](light::TRondex&) {}},
    {"LeftBottom", [](light::TRondex& g) { Zones(g); g.Scale().SetAlign(saLeftBottom); g.Scale().SetAngle(90); }},
    {"Right", [](light::TRondex& g) { Zones(g); g.Scale().SetAlign(saRight); g.Scale().SetAngle(180); }},
    {"FullCircleCircleTicks",
     [](light::TRondex& g) {
         Zones(g);
         g.Scale().SetAngle(360);
         g.Scale().TicksMajor().SetShape(tsCircle);
     }},
    {"NeedlesBevelsBorder",
     [](light::TRondex& g) {
         Zones(g);
         g.SetBevelInner(bvLowered);
         g.SetBevelWidth(2);
         g.SetBorderWidth(3);
         TNeedle& straight = g.Needles().Add();
         straight.SetShape(nsStraight);
         straight.SetWidth(7);
         straight.SetColor(clMaroon);
         straight.Center().SetRadius(12);
         straight.SetPosition(80);
         g.Needles().Items(0).SetAdjustLength(50);
     }},
};

class LightPartialRepaint : public ::testing::TestWithParam<std::tuple<TConfig, bool>> {
protected:
    // The partial repaint is what these tests hold to a full one; the other
    // fast paths run as the environment says.
    TFastPathScope FDirtyRect{raster::TFastPath::DirtyRect, true};
};

TEST_P(LightPartialRepaint, ShowsAFullPaintOfTheSameStateAfterEveryChange) {
    const auto& [config, antiAliased] = GetParam();
    Fl_Double_Window window(Size, Size, "partial repaint");
    light::TRondex gauge(&window);
    window.end();
    gauge.Control()->size(Size, Size);
    gauge.Needles().Add();
    gauge.SetUseGDIPlus(antiAliased);
    config.Setup(gauge);
    window.show();
    // Until the first paint has landed, a move repaints everything.
    for (int i = 0; i < 200; ++i) {
        RunPending();
        Fl::wait(0.01);
        gauge.SetPosition(i % 2 ? 5 : 6);
        if (!(gauge.Control()->damage() & FL_DAMAGE_ALL)) break;
    }
    RunPending();

    TNeedle& first = gauge.Needles().Items(0);
    const auto radius = [&] {
        const TRect area = DrawingArea(gauge, {0, 0, Size, Size});
        return ComputeDialGeometry(gauge.Scale(), area.Width(), area.Height()).DialRadius;
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"to 10", [&] { gauge.SetPosition(10); }},
        {"to 95", [&] { gauge.SetPosition(95); }},
        {"to 50.5", [&] { gauge.SetPosition(50.5); }},
        {"past the top", [&] { first.SetPosition(130); }},
        {"two moves, one paint", [&] { gauge.SetPosition(30); gauge.SetPosition(75); }},
        {"wider", [&] { first.SetWidth(first.Width() + 6); }},
        {"straight", [&] { first.SetShape(nsStraight); }},
        {"knob larger", [&] { first.Center().SetRadius(first.Center().Radius() + 9); }},
        {"hidden", [&] { first.SetVisible(false); }},
        {"shown elsewhere", [&] { gauge.SetPosition(66); first.SetVisible(true); }},
        // Arrows whose smoothed head stands off the needle's angle: shorter
        // than the head, and shorter than nothing, the head over the pivot.
        {"short arrow",
         [&] {
             first.Center().SetVisible(false);
             first.SetShape(nsArrow);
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
        step();
        EXPECT_FALSE(gauge.Control()->damage() & FL_DAMAGE_ALL) << "the whole control is damaged";
        RunPending();
        ASSERT_TRUE(SameBitmaps(BackBufferPixels(window), gauge.RenderToImage(Size, Size)));
    }
    // A change of the scale repaints everything.
    gauge.Scale().SetAngle(gauge.Scale().Angle() - 10);
    gauge.SetPosition(44);
    EXPECT_TRUE(gauge.Control()->damage() & FL_DAMAGE_ALL);
    RunPending();
    EXPECT_TRUE(SameBitmaps(BackBufferPixels(window), gauge.RenderToImage(Size, Size)));
}

std::string ConfigName(const ::testing::TestParamInfo<LightPartialRepaint::ParamType>& Info) {
    return std::string(std::get<0>(Info.param).Name) + (std::get<1>(Info.param) ? "Smooth" : "Plain");
}

INSTANTIATE_TEST_SUITE_P(Configs, LightPartialRepaint,
                         ::testing::Combine(::testing::ValuesIn(Configs), ::testing::Values(false, true)),
                         ConfigName);

} // namespace
} // namespace rondex::testing
