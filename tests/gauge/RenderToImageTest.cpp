// SPDX-License-Identifier: MIT
// RenderToImage of the Qt edition: the pixels of a widget paint of the same
// size, drawn without a window, and drawn at other pixel ratios too.
#include "GaugeTestSupport.h"

#include "render/DynamicGDIPlusAPI.h"

#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

// Zones, a caption, bevels and a needle: most of what a paint draws.
void Dress(TRondex& Gauge) {
    Gauge.setPalette(DistinctPalette());
    Gauge.SetCaption("bar");
    Gauge.SetBevelInner(bvLowered);
    Gauge.SetBorderWidth(2);
    for (auto [upTo, color] : {std::pair{60, clLime}, {85, clYellow}, {100, clRed}}) {
        auto& zone = Gauge.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(upTo);
    }
    Gauge.SetPosition(72);
}

TEST(GaugeRenderToImage, EqualsTheWidgetsOwnPaint) {
    struct Row {
        const char* Name;
        std::function<void(TRondex&)> Set;
    };
    const Row rows[] = {
        {"defaults", [](TRondex&) {}},
        {"dressed", Dress},
        {"single border", [](TRondex& g) { Dress(g), g.SetBorderStyle(bsSingle); }},
        {"anti-aliased", [](TRondex& g) { Dress(g), g.SetUseGDIPlus(true); }},
        {"half dial", [](TRondex& g) { Dress(g), g.Scale().SetAlign(saLeft); }},
    };
    ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TRondex gauge;
        row.Set(gauge);
        gauge.resize(230, 170);
        const QImage image = gauge.RenderToImage(230, 170);
        EXPECT_EQ(image.devicePixelRatio(), 1.0);
        EXPECT_TRUE(SamePixels(image, Grab(gauge)));
        EXPECT_TRUE(SamePixels(image, RenderOnImage(gauge)));
        // Twice in a row: the second copies the cached scale image.
        EXPECT_TRUE(SamePixels(gauge.RenderToImage(230, 170), image));
    }
    UnloadGdiPlus();
}

TEST(GaugeRenderToImage, AnotherSizeLeavesTheWidgetAsItWas) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetBorderStyle(bsSingle);
    const QImage before = Grab(gauge);
    const QImage other = gauge.RenderToImage(300, 120);
    EXPECT_TRUE(SamePixels(Grab(gauge), before));
    EXPECT_EQ(gauge.size(), QSize(200, 200));
    // What a widget of that size paints.
    gauge.resize(300, 120);
    EXPECT_TRUE(SamePixels(other, Grab(gauge)));
}

TEST(GaugeRenderToImage, AChangeItDrawsFirstStillReachesTheWidget) {
    // The image rebuilds the scale the change made stale; the widget's own
    // cached picture of it must not be taken as current after that.
    for (const bool antiAliased : {false, true}) {
        SCOPED_TRACE(antiAliased ? "anti-aliased" : "plain");
        if (antiAliased) {
            ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
        }
        TRondex gauge;
        Dress(gauge);
        gauge.SetUseGDIPlus(antiAliased);
        const QImage before = Grab(gauge);
        gauge.Scale().SetMax(250);
        const QImage image = gauge.RenderToImage(200, 200);
        EXPECT_FALSE(SamePixels(image, before));
        EXPECT_TRUE(SamePixels(Grab(gauge), image));
    }
    UnloadGdiPlus();
}

TEST(GaugeRenderToImage, TheParentsBackgroundAtAnySize) {
    QWidget parent;
    parent.resize(400, 400);
    QPalette palette = parent.palette();
    const QColor under(12, 200, 140);
    palette.setColor(QPalette::Window, under);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    TRondex gauge(&parent);
    gauge.setGeometry(10, 10, 200, 200);
    gauge.SetParentBackground(true);
    // Inside the bevel, outside the dial.
    const auto corner = [](const QImage& i) { return i.pixel(2, 2) | 0xFF000000u; };
    EXPECT_EQ(corner(Grab(gauge)), under.rgb());
    EXPECT_EQ(corner(gauge.RenderToImage(150, 150)), under.rgb());
    EXPECT_EQ(corner(Grab(gauge)), under.rgb());
}

TEST(GaugeRenderToImage, NeedsNoWindowAndRaisesNoPaintEvents) {
    TRondex gauge;
    int paints = 0;
    gauge.OnPaint = [&](TObject*) { ++paints; };
    QObject::connect(&gauge, &TCustomRondex::painted, [&] { ++paints; });
    EXPECT_FALSE(gauge.RenderToImage(120, 120).isNull());
    EXPECT_FALSE(gauge.testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(gauge.windowHandle(), nullptr);
    ProcessEvents();
    EXPECT_EQ(paints, 0);
}

TEST(GaugeRenderToImage, WholeRatiosDrawAtTheRatioWithTheSameLayout) {
    TRondex gauge;
    Dress(gauge);
    const QImage one = gauge.RenderToImage(90, 70);
    for (const int ratio : {2, 3}) {
        SCOPED_TRACE(ratio);
        const QImage image = gauge.RenderToImage(90, 70, ratio);
        ASSERT_EQ(image.size(), QSize(90 * ratio, 70 * ratio));
        EXPECT_EQ(image.devicePixelRatio(), qreal(ratio));
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(90, 70));
        // Not a copy with each pixel repeated: edges and glyphs have detail
        // of their own. The layout is that of ratio 1, so nearly every pixel
        // still matches the pixel above it there.
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += image.pixel(x, y) != one.pixel(x / ratio, y / ratio);
        EXPECT_GT(differing, 0);
        EXPECT_LT(differing, image.width() * image.height() / 10);
    }
}

TEST(GaugeRenderToImage, FractionalRatiosRoundTheDeviceSize) {
    TRondex gauge;
    const QImage one = gauge.RenderToImage(101, 51);
    const QImage image = gauge.RenderToImage(101, 51, 1.5);
    ASSERT_EQ(image.size(), QSize(152, 77));
    EXPECT_EQ(image.devicePixelRatio(), 1.5);
    // Flat areas keep their colour through the blend.
    EXPECT_EQ(image.pixel(20, 40), one.pixel(13, 26));
}

// A widget painted onto a device of a fractional ratio places its edge and
// client at that ratio's pixels, as on a screen of it; the image does too,
// though its size is rounded to whole pixels.
TEST(GaugeRenderToImage, FractionalRatiosPlaceEdgeAndClientAsTheWidgetDoes) {
    TRondex gauge;
    Dress(gauge);
    gauge.SetBorderStyle(bsSingle);
    gauge.resize(201, 203);
    for (const qreal ratio : {1.25, 1.5, 1.75, 2.5}) {
        SCOPED_TRACE(ratio);
        QImage device(int(std::round(201 * ratio)), int(std::round(203 * ratio)), QImage::Format_RGB32);
        device.setDevicePixelRatio(ratio);
        device.fill(qRgb(1, 2, 3));
        gauge.render(&device);
        EXPECT_TRUE(SamePixels(gauge.RenderToImage(201, 203, ratio), device));
    }
}

TEST(GaugeRenderToImage, NullForSizesAndRatiosItCannotDraw) {
    TRondex gauge;
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    struct Row {
        int W, H;
        qreal Ratio;
    };
    for (const Row& r : {Row{0, 100, 1}, Row{100, -1, 1}, Row{100, 100, 0}, Row{100, 100, -2},
                         Row{100, 100, nan}, Row{100, 100, inf}, Row{100, 100, 0.001},
                         Row{1 << 20, 100, 4096}}) {
        SCOPED_TRACE(::testing::Message() << r.W << "x" << r.H << " at " << r.Ratio);
        EXPECT_TRUE(gauge.RenderToImage(r.W, r.H, r.Ratio).isNull());
    }
    // A gauge that was asked for nothing still paints.
    EXPECT_FALSE(gauge.RenderToImage(10, 10).isNull());
}

TEST(GaugeRenderToImage, FormatHandlerSeesTheEditionsTextAndChangesThePicture) {
    TRondex gauge;
    gauge.Scale().SetDecimals(1);
    gauge.Scale().TicksMajor().SetCount(2);
    const QImage plain = gauge.RenderToImage(200, 200);
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    std::vector<std::string> seen;
    gauge.OnFormatValue = [&](TObject*, Extended, std::int32_t, std::string& t) {
        seen.push_back(t);
        t += " %";
    };
    gauge.InvalidateGauge();
    const QImage hooked = gauge.RenderToImage(200, 200);
    QLocale::setDefault(saved);
    EXPECT_THAT(seen, ::testing::Contains("50,0"));
    EXPECT_FALSE(SamePixels(plain, hooked));
    // Unset, the picture is the default one again.
    gauge.OnFormatValue = nullptr;
    gauge.InvalidateGauge();
    EXPECT_TRUE(SamePixels(gauge.RenderToImage(200, 200), plain));
}

// A format handler runs inside the scale's rebuild; one that renders the
// gauge there gets the picture as far as it is drawn, and the rebuild goes
// on to leave the gauge's own picture whole.
TEST(GaugeRenderToImage, AFormatHandlerThatRendersTheGaugeLeavesItsPictureWhole) {
    ASSERT_TRUE(LoadGdiPlus());
    for (const bool antiAliased : {false, true})
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(::testing::Message() << (antiAliased ? "smooth" : "plain") << " at " << ratio);
            TRondex gauge, fresh;
            for (TRondex* g : {&gauge, &fresh}) {
                Dress(*g);
                g->SetUseGDIPlus(antiAliased);
            }
            int inner = 0;
            gauge.OnFormatValue = [&](TObject*, Extended, std::int32_t, std::string&) {
                ++inner;
                EXPECT_FALSE(gauge.RenderToImage(ratio == 1 ? 200 : 150, 150, ratio).isNull());
            };
            const QImage outer = gauge.RenderToImage(200, 200);
            const QImage grabbed = Grab(gauge);
            EXPECT_GT(inner, 0);
            gauge.OnFormatValue = nullptr;
            const QImage whole = fresh.RenderToImage(200, 200);
            EXPECT_TRUE(SamePixels(outer, whole));
            EXPECT_TRUE(SamePixels(grabbed, whole));
            EXPECT_TRUE(SamePixels(Grab(gauge), whole));
        }
    UnloadGdiPlus();
}

} // namespace
} // namespace rondex::testing
