// SPDX-License-Identifier: MIT
// The anti-aliased knob blended from cairo's coverage masks must leave every
// pixel as drawing the knob through the renderer leaves it, over whatever the
// needle left underneath, wherever the knob lies on the surface, and after any
// change of what the masks depend on.
#include "RendererFixture.h"

#include "core/Needles.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr std::uint32_t Padding = 0x12345678;

// A surface whose rows run past its width, so a blend that assumes Width * 4
// bytes a row, or strays past the last column, shows up.
struct TSurface {
    std::int32_t W, H;
    double Scale = 1;
    std::int32_t RowWords = W + 5;
    std::vector<std::uint32_t> Bits =
        std::vector<std::uint32_t>(std::size_t(RowWords) * H, Padding);

    TPixelBuffer Buffer() { return {Bits.data(), W, H, RowWords * 4, Scale, Scale}; }
    void Fill(std::uint32_t Seed, bool Opaque) {
        std::uint32_t s = Seed | 1;
        for (std::int32_t y = 0; y < H; ++y)
            for (std::int32_t x = 0; x < W; ++x) {
                s ^= s << 13, s ^= s >> 17, s ^= s << 5;
                Bits[std::size_t(y) * RowWords + x] = Opaque ? s | 0xFF000000u : s;
            }
    }
};

struct TKnob {
    std::int32_t X, Y, Radius;
    float PenWidth;
    std::uint32_t Pen, Brush;
    std::string Name() const {
        return "pivot " + std::to_string(X) + "," + std::to_string(Y) + " radius " +
               std::to_string(Radius) + " pen " + std::to_string(PenWidth);
    }
};

// What the needle drawing does for a knob that is not its start cap.
void DrawDirectly(TSurface& S, const TKnob& K) {
    TGPGraphics g(S.Buffer());
    TGPSolidBrush brush(K.Brush);
    TGPPen pen(K.Pen, K.PenWidth);
    pen.SetEndCap(20);
    ASSERT_EQ(g.SetSmoothingMode(4), Ok);
    ASSERT_EQ(g.FillEllipse(brush, K.X - K.Radius, K.Y - K.Radius, 2 * K.Radius, 2 * K.Radius), Ok);
    ASSERT_EQ(g.DrawEllipse(pen, K.X - K.Radius, K.Y - K.Radius, 2 * K.Radius, 2 * K.Radius), Ok);
}

bool DrawFromMasks(TAntiAliasedKnob& Cache, TSurface& S, const TKnob& K) {
    return Cache.Draw(S.Buffer(), K.X - K.Radius, K.Y - K.Radius, 2 * K.Radius, K.PenWidth, K.Pen,
                      K.Brush);
}

// An arrow needle from the pivot at Degrees, as the gauge draws one.
void DrawNeedle(TSurface& S, const TKnob& K, double Degrees) {
    TGPGraphics g(S.Buffer());
    TGPPen pen(0xFF102030u ^ (std::uint32_t(Degrees) * 0x010203u & 0xFFFFFFu), K.PenWidth);
    pen.SetEndCap(20);
    ASSERT_EQ(g.SetSmoothingMode(4), Ok);
    const double t = Degrees * Pi / 180;
    ASSERT_EQ(g.DrawLine(pen, float(K.X), float(K.Y), float(K.X + 30 * std::cos(t)),
                         float(K.Y + 30 * std::sin(t))),
              Ok);
}

// Backgrounds: noise of any alpha, and opaque noise with the needle drawn
// over it at several angles, its shaft under the knob's edge.
void PaintBackground(TSurface& S, const TKnob& K, int Which) {
    S.Fill(0x2545F491u * std::uint32_t(Which + 1), Which != 0);
    if (Which > 0) DrawNeedle(S, K, Which * 47.0 - 20);
}
constexpr int Backgrounds = 6;

// Blends K from Cache over each background and draws it directly over the
// same: every pixel, the rows' padding too, must agree.
::testing::AssertionResult SameAsDrawn(TAntiAliasedKnob& Cache, TSurface& S, const TKnob& K) {
    for (int b = 0; b < Backgrounds; ++b) {
        PaintBackground(S, K, b);
        TSurface expected = S;
        DrawDirectly(expected, K);
        if (!DrawFromMasks(Cache, S, K)) return ::testing::AssertionFailure() << "declined";
        for (std::size_t i = 0; i < S.Bits.size(); ++i)
            if (S.Bits[i] != expected.Bits[i])
                return ::testing::AssertionFailure()
                       << "background " << b << ": pixel " << i % std::size_t(S.RowWords) << ","
                       << i / std::size_t(S.RowWords) << " is " << std::hex << S.Bits[i]
                       << ", drawn " << expected.Bits[i];
    }
    return ::testing::AssertionSuccess();
}

using TAntiAliasedKnobTest = TRendererTest;

class TKnobWithCairo : public TRendererTest {
protected:
    void SetUp() override {
        TRendererTest::SetUp();
        SetRendererLibraryName("libcairo.so.2");
        ASSERT_TRUE(LoadGdiPlus());
    }
};

TEST_F(TKnobWithCairo, BlendsTheSamePixelsAsDrawingTheKnob) {
    const std::uint32_t colours[][2] = {
        {0xFF000000u, 0xFF808080u}, {0xFF1E32C8u, 0xFFE6780Au}, {0xFFFFFFFFu, 0xFF000000u},
        {0xFF3C9F11u, 0xFF3C9F11u}};
    // One cache for every case, so each case also rebuilds what the one
    // before it left.
    TAntiAliasedKnob cache;
    int n = 0, declined = 0;
    for (const double scale : {1.0, 2.0, 1.5}) {
        TSurface surface{48, 40, scale};
        const std::int32_t w = std::int32_t(surface.W / scale), h = std::int32_t(surface.H / scale);
        const std::pair<std::int32_t, std::int32_t> pivots[] = {
            {w / 2, h / 2}, {w / 2 + 1, h / 2 - 1}, {0, h / 2},    {w / 2, h - 1},
            {w - 1, 2},     {-3, -2},               {w + 2, h + 1}};
        for (std::int32_t radius = 1; radius <= 13; ++radius) {
            // 13 stands for a knob larger than the surface.
            const std::int32_t r = radius == 13 ? 40 : radius;
            for (std::int32_t pen = 1; pen <= 6; ++pen)
                for (const auto& [x, y] : pivots) {
                    const auto& c = colours[n++ % std::size(colours)];
                    const TKnob knob{x, y, r, float(pen), c[0], c[1]};
                    SCOPED_TRACE(knob.Name() + " at scale " + std::to_string(scale));
                    // Made over another background first, so what is checked
                    // is the masks kept, not the drawing that proves them.
                    surface.Fill(7, true);
                    if (!DrawFromMasks(cache, surface, knob)) {
                        // Only a knob that draws nothing here may be left
                        // to the renderer.
                        const std::vector<std::uint32_t> before = surface.Bits;
                        DrawDirectly(surface, knob);
                        ASSERT_EQ(surface.Bits, before) << "declined";
                        ++declined;
                        continue;
                    }
                    ASSERT_TRUE(SameAsDrawn(cache, surface, knob));
                }
        }
    }
    EXPECT_LT(declined, n / 20);
}

TEST_F(TKnobWithCairo, RebuildsTheMasksWhenAnythingTheyDependOnChanges) {
    TAntiAliasedKnob cache;
    TSurface surface{40, 40};
    TKnob knob{20, 20, 5, 3, 0xFF000000u, 0xFF808080u};
    ASSERT_TRUE(SameAsDrawn(cache, surface, knob));
    // Each change alone, left in place for the next.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"pivot across", [&] { ++knob.X; }},
        {"pivot down", [&] { ++knob.Y; }},
        {"radius", [&] { ++knob.Radius; }},
        {"pen width", [&] { knob.PenWidth = 4.5f; }},
        {"pen colour", [&] { knob.Pen = 0xFF0000FFu; }},
        {"brush colour", [&] { knob.Brush = 0xFFFFFF00u; }},
        // The knob's right edge on the surface's: the cut moves with it.
        {"surface width", [&] { surface = TSurface{27, 40}; }},
        {"surface height", [&] { surface = TSurface{27, 27}; }},
        {"density", [&] { surface = TSurface{54, 54, 2}; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_TRUE(SameAsDrawn(cache, surface, knob));
    }
}

TEST_F(TKnobWithCairo, DeclinesWhatItCannotMatch) {
    const TKnob plain{20, 20, 5, 3, 0xFF000000u, 0xFF808080u};
    struct {
        const char* Name;
        TKnob Knob;
        std::int32_t Side = 40;
    } cases[] = {
        {"translucent pen", {20, 20, 5, 3, 0x80000000u, 0xFF808080u}},
        {"translucent brush", {20, 20, 5, 3, 0xFF000000u, 0x00808080u}},
        {"no knob", {20, 20, 0, 3, 0xFF000000u, 0xFF808080u}},
        {"wholly off the surface", {-30, 20, 5, 3, 0xFF000000u, 0xFF808080u}},
        {"far off", {-(1 << 17), 20, (1 << 17) + 20, 3, 0xFF000000u, 0xFF808080u}},
        {"too large to keep", {300, 300, 300, 3, 0xFF000000u, 0xFF808080u}, 700},
        {"pen too wide to keep", {300, 300, 5, 1e9f, 0xFF000000u, 0xFF808080u}, 700},
    };
    TAntiAliasedKnob cache;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSurface surface{c.Side, c.Side};
        surface.Fill(3, true);
        const std::vector<std::uint32_t> before = surface.Bits;
        EXPECT_FALSE(DrawFromMasks(cache, surface, c.Knob));
        EXPECT_EQ(surface.Bits, before);
        // Declining leaves the cache fit for the next knob it can match.
        EXPECT_TRUE(SameAsDrawn(cache, surface, plain));
    }
}

TEST_F(TAntiAliasedKnobTest, DeclinesWithoutCairoBound) {
    const TKnob knob{20, 20, 5, 3, 0xFF000000u, 0xFF808080u};
    TAntiAliasedKnob cache;
    TSurface surface{40, 40};
    EXPECT_FALSE(DrawFromMasks(cache, surface, knob)) << "nothing bound";

    // Another table in force, even one that draws through cairo, may draw
    // otherwise, or record the calls it is given.
    SetRendererLibraryName("libcairo.so.2");
    ASSERT_TRUE(LoadGdiPlus());
    TGdiPlusEntries other = CairoGdiPlusEntries();
    other.GdipFillEllipseI = [](GpGraphics* g, GpBrush* b, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h) {
        return CairoGdiPlusEntries().GdipFillEllipseI(g, b, x, y, w, h);
    };
    ASSERT_TRUE(BindGdiPlusEntries(other));
    EXPECT_FALSE(DrawFromMasks(cache, surface, knob)) << "another table";
    FinalizeGdiPlus();
    ASSERT_TRUE(LoadGdiPlus());
    // Back to cairo's own table: drawn from masks made under it, not before.
    EXPECT_TRUE(SameAsDrawn(cache, surface, knob));
}

} // namespace
} // namespace rondex::testing
