// SPDX-License-Identifier: MIT
// RenderToImage of the lightweight edition: the pixels its control shows in a
// window, and scaled copies for other pixel ratios.
#include "../gauge/GaugeTestSupport.h"
#include "LightTestSupport.h"

#include <functional>
#include <limits>

namespace rondex::testing {
namespace {

using light::TRondex;

// Opaque RGB of a bitmap pixel: cairo's 24-bit format leaves the top byte open.
QRgb At(const TBitmap& Image, int X, int Y) { return Image.Pixel(X, Y) | 0xFF000000u; }

// Every pixel goes through At, so each one stored has a top byte of 0xFF and only colour can make
// two images differ.
QImage ToImage(const TBitmap& Bitmap) {
    QImage image(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            image.setPixel(x, y, At(Bitmap, x, y));
    return image;
}

// Zones are appended, so a second call on the same gauge would add three more. Position 72 lies
// between the zone ends 60 and 85.
void Dress(TRondex& Gauge) {
    Gauge.Scale().SetCaption("bar");
    Gauge.SetBevelInner(bvLowered);
    Gauge.SetBorderWidth(2);
    for (auto [upTo, color] : {std::pair{60, clLime}, {85, clYellow}, {100, clRed}}) {
        auto& zone = Gauge.Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(upTo);
    }
    Gauge.SetPosition(72);
}

TEST(LightRenderToImage, EqualsWhatTheControlShows) {
    struct Row {
        const char* Name;
        std::function<void(TRondex&)> Set;
    };
    const Row rows[] = {
        {"defaults, anti-aliased", [](TRondex&) {}},
        {"dressed", Dress},
        {"dressed, plain", [](TRondex& g) { Dress(g), g.SetUseGDIPlus(false); }},
        {"half dial", [](TRondex& g) { Dress(g), g.Scale().SetAlign(saRight); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row gets a fresh window and gauge, so the zones and settings of one row don't carry
        // over into the next.
        TShownWindow window(260, 200);
        TRondex gauge(&window.Window());
        gauge.Needles().Add();
        gauge.Control()->size(230, 170);
        row.Set(gauge);
        // The window is larger than the control, so the snapshot is cut to the control's 230x170.
        // It is taken before the first RenderToImage call, which therefore can't have influenced
        // it.
        const QImage shown = window.Snapshot().copy(0, 0, 230, 170);
        EXPECT_TRUE(SamePixels(ToImage(gauge.RenderToImage(230, 170)), shown));
        // Another size in between leaves the control's own paint as it was.
        EXPECT_EQ(gauge.RenderToImage(90, 300).Width(), 90);
        // Marks the control as damaged, so the next snapshot calls for a new paint instead of
        // relying on pixels left from the first.
        gauge.Control()->redraw();
        EXPECT_TRUE(SamePixels(window.Snapshot().copy(0, 0, 230, 170), shown));
        EXPECT_EQ(gauge.Control()->Width(), 230);
    }
}

TEST(LightRenderToImage, NeedsNoControl) {
    TRondex gauge;
    const TBitmap with = gauge.RenderToImage(120, 120);
    {
        // The parent frees the control before the gauge.
        TShownWindow window;
        // Declared after the window, the gauge would normally be destroyed first; the explicit
        // Destroy call reverses that order.
        TRondex orphan(&window.Window());
        orphan.Needles().Add();
        window.Destroy();
        ASSERT_EQ(orphan.Control(), nullptr);
        EXPECT_EQ(orphan.RenderToImage(120, 120).Width(), 120);
    }
    EXPECT_EQ(with.Height(), 120);
}

TEST(LightRenderToImage, WholeRatiosRepeatEachPixelAndOthersRoundTheSize) {
    TRondex gauge;
    Dress(gauge);
    const TBitmap one = gauge.RenderToImage(90, 70);
    for (const int ratio : {2, 3}) {
        SCOPED_TRACE(ratio);
        const TBitmap image = gauge.RenderToImage(90, 70, ratio);
        ASSERT_EQ(image.Width(), 90 * ratio);
        ASSERT_EQ(image.Height(), 70 * ratio);
        int differing = 0;
        // Integer division maps each block back to its source pixel: at ratio 3, columns 3 to 5
        // all compare with column 1.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                differing += At(image, x, y) != At(one, x / ratio, y / ratio);
        EXPECT_EQ(differing, 0);
    }
    const TBitmap small = gauge.RenderToImage(101, 51);
    const TBitmap odd = gauge.RenderToImage(101, 51, 1.5);
    // 101 * 1.5 is 151.5 and 51 * 1.5 is 76.5; both halves round up.
    ASSERT_EQ(odd.Width(), 152);
    ASSERT_EQ(odd.Height(), 77);
    // Flat areas keep their colour through the blend, up to the padded edge.
    EXPECT_EQ(At(odd, 20, 40), At(small, 13, 26));
    // The last pixel of each image: column 151 starts at 151 / 1.5 = 100.67 in the source and ends
    // at 101.33, beyond its last column.
    EXPECT_EQ(At(odd, 151, 76), At(small, 100, 50));
}

// The anti-aliased needle of a scale a billion pixels wide passes far beside
// the gauge, where cairo's fixed point would wrap it onto the top edge.
TEST(LightRenderToImage, ANeedleBillionsOfPixelsLongPassingBesideDrawsNothing) {
    TRondex gauge;
    gauge.Scale().SetWidth(1 << 30);
    gauge.Scale().SetAngle(3);
    const QImage shown = ToImage(gauge.RenderToImage(200, 200));
    gauge.Needles().Items(0).SetVisible(false);
    EXPECT_TRUE(SamePixels(shown, ToImage(gauge.RenderToImage(200, 200))));
}

TEST(LightRenderToImage, EmptyForSizesAndRatiosItCannotDraw) {
    TRondex gauge;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        std::int32_t W, H;
        double Ratio;
    };
    // A ratio of 0.001 shrinks 100 to 0.1, which rounds to no pixels, while 400 stretches it to
    // 40000, the width refused in the row before. NaN fails every ordered comparison, so a test
    // for ratio <= 0 alone would let it through.
    for (const Row& r : {Row{0, 100, 1}, Row{100, -1, 1}, Row{100, 100, 0}, Row{100, 100, -2},
                         Row{100, 100, nan}, Row{100, 100, inf}, Row{100, 100, 0.001},
                         Row{40000, 10, 1}, Row{100, 100, 400}}) {
        SCOPED_TRACE(::testing::Message() << r.W << "x" << r.H << " at " << r.Ratio);
        EXPECT_TRUE(gauge.RenderToImage(r.W, r.H, r.Ratio).Empty());
    }
    // The same gauge still renders after all the refusals.
    EXPECT_FALSE(gauge.RenderToImage(10, 10).Empty());
}

} // namespace
} // namespace rondex::testing
