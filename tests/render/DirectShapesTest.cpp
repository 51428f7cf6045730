// SPDX-License-Identifier: MIT
// Lines and arrowheads put into the pixels without cairo must be cairo's own
// pixels: every case is drawn both ways over the same noise.
#include "RendererFixture.h"

#include "raster/FastPaths.h"
#include "render/CairoBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace rondex::testing {
namespace {

class TDirectShapes : public TCanvasTest {
protected:
    void TearDown() override {
        raster::SetFastPathEnabled(raster::TFastPath::DirectShapes, FWasOn);
        TCanvasTest::TearDown();
    }
    const bool FWasOn = raster::FastPathEnabled(raster::TFastPath::DirectShapes);
};

TEST_F(TDirectShapes, AreTrustedOnTheCairoBound) {
    EXPECT_TRUE(cairo_backend::DirectShapesTrusted());
    EXPECT_TRUE(cairo_backend::CircleCoverTrusted());
}

TEST_F(TDirectShapes, LinesAndArrowheadsMatchCairo) {
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> along(-30, W + 30), inside(20, W - 20), unit(0, 1);
    const float widths[] = {0.5f, 1, 1.5f, 2, 3, 4.25f, 6, 9};
    const double scales[] = {1, 1.5, 2};
    struct TCaps {
        std::int32_t Start, End;
    };
    // No caps, arrowheads at either or both ends, and a round start that
    // keeps the whole call with cairo.
    const TCaps caps[] = {{0, 0}, {0, 20}, {20, 0}, {20, 20}, {18, 20}};
    std::vector<std::uint32_t> noise(Bits.size()), direct;
    for (int i = 0; i < 1200; ++i) {
        for (std::uint32_t& p : noise)
            p = random() | 0xFF000000u;
        // Mostly needles from a pivot well inside; some reach past the
        // edges, some are shorter than their heads, some lie along a row or
        // a column.
        const bool past = i % 7 == 0, tiny = i % 11 == 0, straight = i % 13 == 0;
        const double x1 = inside(random), y1 = inside(random);
        const double reach = tiny ? 4 * unit(random) : 150 * unit(random);
        const double turn =
            straight ? 1.5707963267948966 * (i / 13 % 4) : 6.283185307179586 * unit(random);
        double x2 = past ? along(random) : x1 + reach * std::cos(turn);
        double y2 = past ? along(random) : y1 + reach * std::sin(turn);
        if (straight) (i % 2 ? x2 : y2) = i % 2 ? x1 : y1;
        const float width = widths[i % std::size(widths)];
        const double scale = scales[i % 3 == 2 ? 1 + i / 3 % 2 : 0];
        const TCaps cap = caps[i / 2 % std::size(caps)];
        const std::uint32_t colour = (random() & 0xFFFFFFu) | 0xFF000000u;
        SCOPED_TRACE(::testing::Message() << "case " << i << ": (" << x1 << ',' << y1 << ")-(" << x2
                                          << ',' << y2 << ") width " << width << " scale " << scale
                                          << " caps " << cap.Start << '/' << cap.End);
        for (const bool allowed : {true, false}) {
            raster::SetFastPathEnabled(raster::TFastPath::DirectShapes, allowed);
            Bits = noise;
            TPixelBuffer buffer{Bits.data(), W, H, RowWords * 4, scale, scale};
            TGPGraphics g(buffer);
            ASSERT_EQ(g.SetSmoothingMode(4), Ok);
            TGPPen pen(colour, width);
            pen.SetStartCap(cap.Start);
            pen.SetEndCap(cap.End);
            const auto user = [scale](double v) { return float(v / scale); };
            ASSERT_EQ(g.DrawLine(pen, user(x1), user(y1), user(x2), user(y2)), Ok);
            if (allowed) direct = Bits;
        }
        ASSERT_EQ(direct, Bits);
    }
}

} // namespace
} // namespace rondex::testing
