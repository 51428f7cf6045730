// SPDX-License-Identifier: MIT
// The gauge on a high-density screen: this binary runs once per
// QT_SCALE_FACTOR (see CMakeLists.txt), so the window, its backing store and
// every buffer behind it are at that ratio, as on a real screen.
#include "GaugeTestSupport.h"

#include "core/Interaction.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

void Dress(TRondex& g) {
    g.setPalette(DistinctPalette());
    g.Scale().SetOptions({soShowZones, soShowMajorTicks, soShowMinorTicks, soShowValues});
    for (auto [color, at] : {std::pair{clLime, 40}, {clYellow, 70}, {clRed, 100}}) {
        auto& zone = g.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(at);
    }
    g.SetCaption("km/h");
    g.SetBevelInner(bvLowered);
    g.SetBevelWidth(3);
    g.SetBorderWidth(4);
}

QImage Shown(QWidget& Window) { return BackingStorePixels(Window); }

// Plain and anti-aliased.
class HiDpi : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
    }
    void TearDown() override { UnloadGdiPlus(); }
};

// Odd sizes, so that a fractional ratio puts unit edges between pixels.
constexpr int W = 251, H = 203;

TEST_P(HiDpi, ShownGaugeHasDetailOfItsOwnAndTheLayoutOfRatioOne) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetUseGDIPlus(GetParam());
    gauge.resize(W, H);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    ProcessEvents();
    const qreal ratio = gauge.devicePixelRatioF();
    ASSERT_NE(ratio, 1) << "run with QT_SCALE_FACTOR";
    const QImage shown = Shown(gauge);
    ASSERT_TRUE(SamePixels(shown, gauge.RenderToImage(W, H, ratio).convertToFormat(QImage::Format_RGB32)));
    if (ratio != std::round(ratio)) return;
    // Not each pixel of ratio 1 repeated, yet the same picture.
    const QImage one = gauge.RenderToImage(W, H, 1);
    const int r = int(ratio);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != one.pixel(x / r, y / r);
    EXPECT_GT(differing, 1000);
    EXPECT_LT(differing, shown.width() * shown.height() / 10);
}

TEST_P(HiDpi, NeedleMovesRepaintOnlyTheNeedleAsAFullPaintWould) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetUseGDIPlus(GetParam());
    gauge.SetBorderStyle(bsSingle);
    TNeedle& second = gauge.Needles().Add();
    second.SetShape(nsStraight);
    second.SetWidth(7);
    second.SetColor(clMaroon);
    second.SetPosition(80);
    gauge.resize(W, H);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));
    const qreal ratio = gauge.devicePixelRatioF();
    TNeedle& first = gauge.Needles().Items(0);
    const auto radius = [&] {
        const TRect area = DrawingArea(gauge, {0, 0, W, H});
        return ComputeDialGeometry(gauge.Scale(), area.Width(), area.Height()).DialRadius;
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"to 10", [&] { gauge.SetPosition(10); }},
        {"to 11", [&] { gauge.SetPosition(11); }},
        {"to 79, under the other", [&] { gauge.SetPosition(79); }},
        {"to 50.5", [&] { gauge.SetPosition(50.5); }},
        {"wider", [&] { first.SetWidth(first.Width() + 5); }},
        {"knob larger", [&] { first.Center().SetRadius(first.Center().Radius() + 7); }},
        {"the other", [&] { second.SetPosition(25); }},
        // Arrows whose smoothed head stands off the needle's angle: shorter
        // than the head, and shorter than nothing, the head over the pivot.
        {"short arrow",
         [&] {
             first.Center().SetVisible(false);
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
        ASSERT_TRUE(SamePixels(Shown(gauge),
                               gauge.RenderToImage(W, H, ratio).convertToFormat(QImage::Format_RGB32)));
    }
}

// The readout's row, whose edges land between pixels at a fractional ratio,
// repaints as a full paint would, under a needle lying across it too.
TEST_P(HiDpi, MovesThatRewriteTheReadoutRepaintAsAFullPaintWould) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetUseGDIPlus(GetParam());
    gauge.Scale().SetDecimals(1);
    gauge.SetShowReadout(true);
    gauge.resize(W, H);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));
    const qreal ratio = gauge.devicePixelRatioF();
    TNeedle& first = gauge.Needles().Items(0);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a new text", [&] { gauge.SetPosition(10); }},
        {"the same text", [&] { gauge.SetPosition(10.02); }},
        {"a longer one", [&] { gauge.SetPosition(99.9); }},
        {"across the readout", [&] { first.SetPosition(-16.6); }},
        {"along it, the same text", [&] { first.SetPosition(-16.62); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        paints.Regions.clear();
        step();
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        for (const QRegion& r : paints.Regions) EXPECT_NE(r.boundingRect(), gauge.rect());
        ASSERT_TRUE(SamePixels(Shown(gauge),
                               gauge.RenderToImage(W, H, ratio).convertToFormat(QImage::Format_RGB32)));
    }
}

// A large gauge's moves repaint a region of many bands, whose edges land
// between pixels at a fractional ratio: each band's pixels still come out as
// a full paint's.
TEST_P(HiDpi, LargeGaugeBandsRepaintAsAFullPaintWould) {
    constexpr int Big = 601, High = 557;
    TRondex gauge;
    Dress(gauge);
    gauge.SetUseGDIPlus(GetParam());
    TNeedle& second = gauge.Needles().Add();
    second.SetShape(nsStraight);
    second.SetWidth(7);
    second.SetPosition(80);
    gauge.resize(Big, High);
    TPaintRegions paints;
    ASSERT_TRUE(ShowWatched(gauge, paints));
    const qreal ratio = gauge.devicePixelRatioF();
    int banded = 0;
    for (const Extended at : {20.0L, 23.0L, 78.0L, 31.5L, 96.0L, 12.0L}) {
        SCOPED_TRACE(double(at));
        paints.Regions.clear();
        gauge.SetPosition(at);
        ProcessEvents();
        ASSERT_FALSE(paints.Regions.empty());
        banded += paints.Regions.back().rectCount() > 4;
        ASSERT_TRUE(SamePixels(Shown(gauge),
                               gauge.RenderToImage(Big, High, ratio).convertToFormat(QImage::Format_RGB32)));
    }
    EXPECT_GT(banded, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, HiDpi, ::testing::Bool(),
                         [](const auto& Info) { return std::string(Info.param ? "Smooth" : "Plain"); });

// Every pixel is painted, and units that meet meet in pixels too: a frame
// band at ratio 1 holds only its own colours, so at any ratio it must hold no
// pixel of the colour inside it, and no pixel is left as it was.
TEST(HiDpiSeams, NoPixelUnpaintedAndNoInnerColourInTheFrameBands) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetBevelOuter(bvRaised);
    gauge.SetColor(clNavy);
    gauge.resize(W, H);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    ProcessEvents();
    const qreal ratio = gauge.devicePixelRatioF();
    const QRgb marker = qRgb(255, 0, 255), inner = ToRgb(clNavy);
    // Rendered onto a marked image of the window's own ratio, and shown.
    QImage marked(int(std::round(W * ratio)), int(std::round(H * ratio)), QImage::Format_RGB32);
    marked.fill(marker);
    marked.setDevicePixelRatio(ratio);
    {
        QPainter painter(&marked);
        gauge.render(&painter);
    }
    for (const QImage& image : {marked, Shown(gauge)}) {
        ASSERT_EQ(image.size(), marked.size());
        // The outer and inner bevels, 3 units each, with 4 of border between.
        const int bevel = int(std::lround(3 * ratio)), border = int(std::lround(7 * ratio));
        const int inside = int(std::lround(10 * ratio));
        int unpainted = 0, leaks = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                unpainted += p == marker;
                const int d = std::min({x, y, image.width() - 1 - x, image.height() - 1 - y});
                leaks += p == inner && (d < bevel || (d >= border && d < inside));
            }
        EXPECT_EQ(unpainted, 0);
        EXPECT_EQ(leaks, 0);
    }
}

} // namespace
} // namespace rondex::testing
