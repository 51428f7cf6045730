// SPDX-License-Identifier: MIT
#include "RendererFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace rondex::testing {
namespace {

using TDrawing = TCanvasTest;

constexpr double Pi = 3.14159265358979323846;

bool Grey(std::uint32_t p) {
    return p != 0xFFFFFFFF && p != 0xFF000000;
}

TEST_F(TDrawing, RowsAreStrideApartAndThePaddingIsLeftAlone) {
    TGPGraphics g(Buffer());
    TGPSolidBrush red(0xFFFF0000);
    ASSERT_EQ(g.FillRectangle(red, 0, 0, W, H), Ok);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(Pixel(x, y), 0xFFFF0000u) << x << ',' << y;
        for (int x = W; x < RowWords; ++x)
            ASSERT_EQ(Pixel(x, y), Padding) << x << ',' << y;
    }
}

TEST_F(TDrawing, OnlySmoothingMode4AntiAliases) {
    for (const std::int32_t mode : {4, 0, 3}) {
        SCOPED_TRACE(mode);
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        TGPPen pen(Black, 2);
        ASSERT_EQ(g.SetSmoothingMode(mode), Ok);
        ASSERT_EQ(g.DrawLine(pen, 10, 10, 190, 120), Ok);
        ASSERT_EQ(g.DrawArc(pen, 20, 20, 160, 160, 162, -27), Ok);
        const bool greys = std::any_of(Bits.begin(), Bits.end(), Grey);
        EXPECT_EQ(greys, mode == 4);
        EXPECT_GT(InkCount(), 200);
    }
}

// The pixel where the ray at Degrees from the centre meets the ellipse.
std::pair<int, int> OnEllipse(int x, int y, int w, int h, double degrees) {
    const double a = w / 2.0, b = h / 2.0, t = degrees * Pi / 180;
    const double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
    return {int(std::floor(x + a + r * std::cos(t))), int(std::floor(y + b + r * std::sin(t)))};
}

TEST_F(TDrawing, ArcsRunClockwiseOnScreenFromTheXAxis) {
    struct Case {
        int W, H;
        float Start, Sweep, Probe;
        bool Drawn;
    } cases[] = {
        {160, 160, 0, 90, 45, true}, // clockwise: below the axis
        {160, 160, 0, 90, -45, false},
        {160, 160, 0, -90, -45, true}, // counter-clockwise: above it
        {160, 160, 0, -90, 45, false},
        {160, 160, 350, 20, 5, true}, // across the axis
        {160, 160, 90, 400, 0, true}, // more than a turn draws the turn
        // On an ellipse the angles are seen from the centre, not the
        // parameter: 45 degrees reaches past 40 and stops before 50.
        {160, 80, 0, 45, 40, true},
        {160, 80, 0, 45, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << 'x' << c.H << " from " << c.Start << " by "
                                          << c.Sweep << ", probe " << c.Probe);
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        TGPPen pen(Black, 4);
        ASSERT_EQ(g.DrawArc(pen, 20, 20, c.W, c.H, c.Start, c.Sweep), Ok);
        const auto [x, y] = OnEllipse(20, 20, c.W, c.H, c.Probe);
        EXPECT_EQ(Ink(x, y), c.Drawn) << x << ',' << y;
    }
}

TEST_F(TDrawing, AnchorCapsDrawADiscAtTheStartAndAnArrowheadEndingAtTheEnd) {
    // A 4 px line from (40, 50) to (120, 50) covers rows 49..51 and half of
    // rows 48 and 52, pixel centres lying on integers. The disc has radius 4
    // around the start; the head is 8 long from its base at x = 112 to the
    // tip, 8 wide at the base.
    struct Probe {
        int X, Y;
        bool Flat, Anchored;
    } probes[] = {
        {37, 50, false, true},  // before the start: only the disc
        {40, 46, false, true},  // above the start: only the disc
        {114, 53, false, true}, // below the line near the end: only the head
        {119, 48, true, false}, // the line's corner at the end: cut by the head
        {118, 50, true, true},  {121, 50, false, false}, // past the tip
    };
    for (const bool anchored : {false, true}) {
        SCOPED_TRACE(anchored ? "anchored" : "flat");
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        g.SetSmoothingMode(4);
        TGPPen pen(Black, 4);
        if (anchored) {
            ASSERT_EQ(pen.SetStartCap(18), Ok);
            ASSERT_EQ(pen.SetEndCap(20), Ok);
        }
        ASSERT_EQ(g.DrawLine(pen, 40, 50, 120, 50), Ok);
        for (const Probe& p : probes)
            EXPECT_EQ(Ink(p.X, p.Y), anchored ? p.Anchored : p.Flat) << p.X << ',' << p.Y;
    }
}

TEST_F(TDrawing, AnArcEndsInAnArrowheadAlongItsTangent) {
    // The quarter from 0 to 90 degrees of the circle around (100, 100) with
    // radius 80 ends at (100, 180) travelling left; the 6 px pen's head is
    // 12 long and reaches 6 below its axis at its base, x = 112.
    for (const bool anchored : {false, true}) {
        SCOPED_TRACE(anchored ? "anchored" : "flat");
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        TGPPen pen(Black, 6);
        if (anchored) pen.SetEndCap(20);
        ASSERT_EQ(g.DrawArc(pen, 20, 20, 160, 160, 0, 90), Ok);
        EXPECT_EQ(Ink(109, 183), anchored);
        EXPECT_FALSE(Ink(97, 180)) << "the tip is the end";
    }
}

struct TInk {
    int Left = W, Top = H, Right = -1, Bottom = -1;
    static constexpr int W = 200, H = 200;
    bool Any() const { return Right >= 0; }
};

class TText : public TCanvasTest {
protected:
    TInk InkBounds() const {
        TInk ink;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Ink(x, y)) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Right = std::max(ink.Right, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Bottom = std::max(ink.Bottom, y);
                }
        return ink;
    }
};

TEST_F(TText, TextLandsInsideItsMeasuredBox) {
    TGPGraphics g(Buffer());
    ASSERT_EQ(g.SetTextRenderingHint(4), Ok);
    TGPFontFamily family(u"DejaVu Sans");
    ASSERT_TRUE(family.IsAvailable());
    TGPFont font(&family, 24, 0, 2);
    ASSERT_EQ(font.GetLastStatus(), Ok);
    TGPSolidBrush black(Black);

    const TGPPointF origin{30.5f, 40.25f};
    TGPRectF box{};
    ASSERT_EQ(g.MeasureString(u"Hg 42", -1, font, origin, box), Ok);
    EXPECT_EQ(box.X, origin.X);
    EXPECT_EQ(box.Y, origin.Y);
    // The line height of a 24 px face is about 28 px; five glyphs are wider.
    EXPECT_NEAR(box.Height, 28, 3);
    EXPECT_GT(box.Width, 50);

    ASSERT_EQ(g.DrawString(u"Hg 42", -1, font, origin, black), Ok);
    const TInk ink = InkBounds();
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.Left, int(std::floor(box.X)));
    EXPECT_GE(ink.Top, int(std::floor(box.Y)));
    EXPECT_LT(ink.Right, int(std::ceil(box.X + box.Width)));
    EXPECT_LT(ink.Bottom, int(std::ceil(box.Y + box.Height)));
    // The descender of the g reaches well below the middle of the box.
    EXPECT_GT(ink.Bottom, box.Y + box.Height * 0.8);

    // An explicit length draws just that much.
    TGPRectF prefix{};
    ASSERT_EQ(g.MeasureString(u"Hg 42", 2, font, origin, prefix), Ok);
    EXPECT_LT(prefix.Width, box.Width / 2);
    EXPECT_EQ(prefix.Height, box.Height);
}

// Past the size whose glyph images cairo keeps, text is filled as its
// outlines: the same glyphs in the same places, their edges smoothed by the
// fill rather than by the glyph rasteriser.
TEST_F(TText, TextPastTheGlyphImageSizeIsFilledAsItsOutlines) {
    TGPFontFamily family(u"DejaVu Sans");
    const auto draw = [&](float Em, std::int32_t Hint) {
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        g.SetTextRenderingHint(Hint);
        TGPFont font(&family, Em, 0, 2);
        EXPECT_EQ(g.DrawString(u"8", -1, font, TGPPointF{-20, -90}, TGPSolidBrush(Black)), Ok);
        return Bits;
    };
    for (const std::int32_t hint : {4, 1}) {
        SCOPED_TRACE(hint);
        const std::vector<std::uint32_t> shown = draw(256, hint), filled = draw(256.01f, hint);
        // Ink as the darkness of each pixel, and how far apart the two lie:
        // the glyph images sit at whole pixels, so the edges move by up to
        // half a pixel.
        std::int64_t ink = 0, apart = 0, inside = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const int a = 255 - int(shown[i] & 0xFF), b = 255 - int(filled[i] & 0xFF);
            ink += a;
            apart += std::abs(a - b);
            inside += a == 255 && b == 255;
        }
        EXPECT_GT(inside, 4000);
        EXPECT_LT(apart, ink / 10);
    }
}

// The process's resident memory in kilobytes.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// cairo and pixman keep glyph images up to a count of glyphs: a label font
// of many sizes near the largest one cost about 2 MB a glyph kept.
TEST_F(TText, HugeTextOfManySizesKeepsNoGlyphImagesOfItsSize) {
    TGPFontFamily family(u"DejaVu Sans");
    const long before = ResidentKilobytes();
    for (int i = 0; i < 40; ++i) {
        TGPGraphics g(Buffer());
        g.SetTextRenderingHint(4);
        TGPFont font(&family, 1500.0f + float(i) * 13, 0, 2);
        ASSERT_EQ(g.DrawString(u"0123456789.-", -1, font, TGPPointF{-300, -900},
                               TGPSolidBrush(Black)),
                  Ok);
    }
    EXPECT_LT(ResidentKilobytes() - before, 64 * 1024);
}

TEST_F(TText, EmSizesStopAtWhatAScreenShows) {
    TGPGraphics g(Buffer());
    TGPFontFamily family(u"DejaVu Sans");
    TGPFont bounded(&family, 2048, 0, 2), huge(&family, 5e8f, 0, 2);
    ASSERT_EQ(huge.GetLastStatus(), Ok);
    TGPRectF a{}, b{};
    ASSERT_EQ(g.MeasureString(u"8", -1, bounded, TGPPointF{0, 0}, a), Ok);
    ASSERT_EQ(g.MeasureString(u"8", -1, huge, TGPPointF{0, 0}, b), Ok);
    EXPECT_GT(a.Height, 2048);
    EXPECT_EQ(b.Height, a.Height);
    EXPECT_EQ(b.Width, a.Width);
}

TEST_F(TDrawing, IntegerCoordinatesArePixelCentres) {
    // A one-pixel line on x = 100 covers column 100 and nothing of its
    // neighbours; a fill from 10 to 20 covers the centres 10 .. 20, half of
    // the pixels at either end.
    TGPGraphics g(Buffer());
    ASSERT_EQ(g.SetSmoothingMode(4), Ok);
    ASSERT_EQ(g.DrawLine(TGPPen(Black, 1), 100, 20, 100, 180), Ok);
    TGPSolidBrush black(Black);
    ASSERT_EQ(g.FillRectangle(black, 10, 50, 10, 10), Ok);
    for (int y = 30; y <= 170; y += 10) {
        EXPECT_EQ(Pixel(100, y), Black) << y;
        EXPECT_EQ(Pixel(99, y), White) << y;
        EXPECT_EQ(Pixel(101, y), White) << y;
    }
    EXPECT_EQ(Pixel(15, 55), Black);
    EXPECT_TRUE(Grey(Pixel(10, 55)));
    EXPECT_TRUE(Grey(Pixel(20, 55)));
    EXPECT_EQ(Pixel(21, 55), White);
}

TEST_F(TText, UnderlineSitsBelowStrikeOut) {
    TGPFontFamily family(u"DejaVu Sans");
    TGPSolidBrush black(Black);
    TInk drawn[3];
    const std::int32_t styles[3] = {0, 4, 8};
    TGPRectF box{};
    for (int i = 0; i < 3; ++i) {
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        TGPFont font(&family, 30, styles[i], 2);
        // Spaces leave only the decorations to see.
        ASSERT_EQ(g.DrawString(u"    ", -1, font, TGPPointF{20, 20}, black), Ok);
        ASSERT_EQ(g.MeasureString(u"    ", -1, font, TGPPointF{20, 20}, box), Ok);
        drawn[i] = InkBounds();
    }
    EXPECT_FALSE(drawn[0].Any());
    ASSERT_TRUE(drawn[1].Any());
    ASSERT_TRUE(drawn[2].Any());
    EXPECT_GT(drawn[1].Top, drawn[2].Bottom);
    EXPECT_GT(drawn[1].Right - drawn[1].Left, box.Width * 0.9);
    for (const TInk& line : {drawn[1], drawn[2]}) {
        EXPECT_GE(line.Top, box.Y);
        EXPECT_LT(line.Bottom, box.Y + box.Height);
    }
}

// One graphics carries what a call set (colour, pen, font, smoothing) into
// the next; whatever it keeps to spare cairo the work, each call must still
// draw what it would draw on a graphics of its own. The steps change one
// setting at a time, the others staying, and a translucent pen with anchor
// caps draws through a group that leaves itself as cairo's source.
TEST_F(TText, CallsOnOneGraphicsDrawAsOnGraphicsOfTheirOwn) {
    TGPFontFamily family(u"DejaVu Sans");
    ASSERT_TRUE(family.IsAvailable());
    TGPFont large(&family, 24, 0, 2), small(&family, 12, 0, 2), decorated(&family, 18, 5, 2);
    TGPSolidBrush black(Black), red(0x80FF0000), opaqueRed(0xFFFF0000), blue(0xFF0000FF);
    TGPPen thin(0xFF0000FF, 1), translucent(0x80FF0000, 3), wide(0xFF00A000, 7);
    translucent.SetStartCap(18);
    translucent.SetEndCap(20);
    using TStep = std::function<void(TGPGraphics&)>;
    const auto smooth = [](std::int32_t mode, TStep draw) {
        return [=](TGPGraphics& g) {
            g.SetSmoothingMode(mode);
            draw(g);
        };
    };
    const std::vector<TStep> steps = {
        smooth(4, [&](TGPGraphics& g) { g.DrawLine(thin, 10, 12, 90, 40); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawLine(thin, 12, 60, 80, 20); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawLine(translucent, 20, 150, 120, 90); }),
        // The colour before the group, and the group's own.
        smooth(4, [&](TGPGraphics& g) { g.FillRectangle(blue, 100, 140, 20, 20); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawLine(translucent, 20, 120, 120, 60); }),
        smooth(4, [&](TGPGraphics& g) { g.FillRectangle(opaqueRed, 150, 80, 20, 20); }),
        smooth(4, [&](TGPGraphics& g) { g.FillRectangle(red, 100, 100, 40, 30); }),
        smooth(0, [&](TGPGraphics& g) { g.FillEllipse(red, 130, 20, 50, 50); }),
        smooth(0, [&](TGPGraphics& g) { g.DrawLine(wide, 150, 190, 190, 120); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawArc(wide, 30, 30, 140, 140, 200, 80); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawString(u"42", -1, large, {20, 160}, black); }),
        smooth(4, [&](TGPGraphics& g) { g.DrawString(u"42", -1, small, {70, 170}, blue); }),
        smooth(4, [&](TGPGraphics& g) {
            TGPRectF box{};
            g.MeasureString(u"Hg", -1, large, {0, 0}, box);
            g.DrawString(u"Hg", -1, decorated, {box.Width, 100}, black);
        }),
        smooth(4, [&](TGPGraphics& g) { g.DrawEllipse(thin, 60, 60, 30, 20); }),
        smooth(4, [&](TGPGraphics& g) { g.FillRectangle(blue, 0, 0, 10, 10); }),
    };
    const auto draw = [&](bool shared) {
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics one(Buffer());
        one.SetTextRenderingHint(4);
        for (const TStep& step : steps) {
            if (shared) {
                step(one);
                continue;
            }
            TGPGraphics own(Buffer());
            own.SetTextRenderingHint(4);
            step(own);
        }
        EXPECT_EQ(one.GetLastStatus(), Ok);
        return Bits;
    };
    const std::vector<std::uint32_t> apart = draw(false), together = draw(true);
    EXPECT_GT(InkCount(), 2000);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = std::size_t(y) * RowWords + x;
            ASSERT_EQ(together[i], apart[i]) << x << ',' << y;
        }
}

TEST_F(TText, OnlyAnInstalledFamilyOfThatExactNameIsAvailable) {
    struct Case {
        const char16_t* Name;
        bool Available;
    } cases[] = {
        {u"DejaVu Sans", true}, {u"liberation sans", true}, // any case
        {u"DejaVuSans", false},                             // fontconfig would ignore the blank
        {u"DejaVu", false},     {u"No Such Family Xyz", false}, {u"", false},
    };
    for (const Case& c : cases) {
        TGPFontFamily family(c.Name);
        EXPECT_EQ(family.IsAvailable(), c.Available)
            << (c.Name[0] ? "non-empty" : "empty") << ' ' << int(&c - cases);
        EXPECT_EQ(family.GetLastStatus(), c.Available ? Ok : FontFamilyNotFound);
    }
}

TEST_F(TText, UnusableFontsDrawNothingAndTheFailureOutlivesLaterSuccesses) {
    TGPFontFamily family(u"DejaVu Sans");
    TGPFontFamily missing(u"No Such Family Xyz");
    TGPSolidBrush black(Black);
    struct Case {
        const TGPFontFamily* Family;
        float EmSize;
    } cases[] = {
        {&family, 0},   {&family, -12}, {&family, std::numeric_limits<float>::quiet_NaN()},
        {&missing, 12}, {nullptr, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        TGPGraphics g(Buffer());
        TGPFont font(c.Family, c.EmSize, 0, 2);
        EXPECT_EQ(font.GetLastStatus(), InvalidParameter);
        EXPECT_EQ(font.Native(), nullptr);

        TGPRectF box{1, 2, 3, 4};
        EXPECT_EQ(g.DrawString(u"42", -1, font, TGPPointF{10, 10}, black), InvalidParameter);
        EXPECT_EQ(g.MeasureString(u"42", -1, font, TGPPointF{10, 10}, box), InvalidParameter);
        EXPECT_EQ(InkCount(), 0);

        TGPFont good(&family, 12, 0, 2);
        EXPECT_EQ(g.DrawString(u"42", -1, good, TGPPointF{10, 10}, black), Ok);
        EXPECT_GT(InkCount(), 0);
        EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
        std::fill(Bits.begin(), Bits.end(), White);
    }

    // A pen that could not be made fails the line, and that sticks too.
    TGPGraphics g(Buffer());
    TGPPen broken(Black, std::numeric_limits<float>::infinity());
    EXPECT_EQ(broken.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.DrawLine(broken, 0, 0, 50, 50), InvalidParameter);
    EXPECT_EQ(g.DrawLine(TGPPen(Black), 0, 0, 50, 50), Ok);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
}

TEST_F(TDrawing, CirclesFarLargerThanTheSurfaceFillItOrLeaveIt) {
    struct TCase {
        const char* What;
        bool Ring;              // outlined with the pen, else filled
        std::int32_t Radius, PenWidth;
        std::uint32_t Expected; // every pixel
    };
    constexpr std::int32_t Huge = 1 << 29;
    const TCase cases[] = {
        {"a disc over everything", false, Huge, 1, 0xFFFF0000u},
        {"a ring whose hole holds the surface", true, Huge, 5, White},
        {"a ring whose band holds the surface", true, 5, Huge, 0xFFFF0000u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        g.SetSmoothingMode(4);
        TGPSolidBrush red(0xFFFF0000);
        TGPPen pen(0xFFFF0000, float(c.PenWidth));
        const std::int32_t x = W / 2 - c.Radius, d = 2 * c.Radius;
        ASSERT_EQ(c.Ring ? g.DrawEllipse(pen, x, x, d, d) : g.FillEllipse(red, x, x, d, d), Ok);
        for (int y = 0; y < H; ++y)
            for (int px = 0; px < W; ++px) ASSERT_EQ(Pixel(px, y), c.Expected) << px << ',' << y;
    }
}

TEST_F(TDrawing, DiscsFarLargerThanTheSurfaceKeepTheEdgeThatCrossesIt) {
    // The edge runs down the middle, curved or all but straight; pixels a
    // pixel or more from it are wholly in or out.
    for (const std::int32_t radius : {5000, 1 << 29}) {
        SCOPED_TRACE(radius);
        std::fill(Bits.begin(), Bits.end(), White);
        TGPGraphics g(Buffer());
        g.SetSmoothingMode(4);
        TGPSolidBrush red(0xFFFF0000);
        const double cx = W / 2.0 - radius, cy = H / 3;
        ASSERT_EQ(g.FillEllipse(red, std::int32_t(cx - radius), std::int32_t(cy - radius),
                                2 * radius, 2 * radius),
                  Ok);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d < radius - 1) {
                    ASSERT_EQ(Pixel(x, y), 0xFFFF0000u) << x << ',' << y;
                }
                if (d > radius + 1) {
                    ASSERT_EQ(Pixel(x, y), White) << x << ',' << y;
                }
            }
    }
}

TEST_F(TDrawing, StrokesFarWiderThanTheSurfaceDrawWhatAnyWiderOneDraws) {
    // A band that holds the surface, and one that only runs past it on the
    // side: each draws the same pixels at 1e4 px as at 1e9 px.
    struct TCase {
        const char* What;
        float X1, Y1, X2, Y2;
    };
    const TCase cases[] = {{"across the surface", -50, 100, 250, 100},
                           {"ending inside it", -50, 40, 120, 160}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::uint32_t> first;
        for (const float width : {1e4f, 1e9f}) {
            std::fill(Bits.begin(), Bits.end(), White);
            TGPGraphics g(Buffer());
            g.SetSmoothingMode(4);
            TGPPen pen(0xFF0000FF, width);
            ASSERT_EQ(g.DrawLine(pen, c.X1, c.Y1, c.X2, c.Y2), Ok);
            if (first.empty())
                first = Bits;
            else
                EXPECT_TRUE(first == Bits);
        }
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](std::uint32_t p) { return p == 0xFF0000FFu; }));
    }
}

// cairo's fixed point wraps a few million pixels out. A line running on that
// far draws what the same line ending just past the surface draws, its far
// cap lost beyond it; one passing far beside the surface draws nothing.
TEST_F(TDrawing, LinesRunningBillionsOfPixelsOutDrawTheirStretchOverTheSurface) {
    struct TCase {
        const char* What;
        float X1, Y1, X2, Y2;    // the far line
        float NX1, NY1, NX2, NY2; // the same line, ending past the surface
    };
    constexpr float Far = 1 << 30;
    const TCase cases[] = {
        {"down a column", 100, -Far, 100, Far, 100, -40, 100, 240},
        {"along a row", -Far, 60.5f, Far, 60.5f, -40, 60.5f, 240, 60.5f},
        {"diagonal", -Far, -Far, Far, Far, -40, -40, 240, 240},
        {"from inside", 80, 30, 80 + Far, 30 + Far, 80, 30, 320, 270},
        {"ending inside", 20 - Far, 170 + Far, 20, 170, -220, 410, 20, 170},
        {"far beside", -Far, -Far + 500, Far, Far + 500, 0, 0, 0, 0},
    };
    for (const std::int32_t cap : {0, 18, 20}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.What << ", cap " << cap);
            std::vector<std::uint32_t> near;
            for (const bool far : {false, true}) {
                std::fill(Bits.begin(), Bits.end(), White);
                TGPGraphics g(Buffer());
                g.SetSmoothingMode(4);
                TGPPen pen(0xFF0000FF, 5);
                pen.SetStartCap(cap);
                pen.SetEndCap(cap);
                if (far) {
                    ASSERT_EQ(g.DrawLine(pen, c.X1, c.Y1, c.X2, c.Y2), Ok);
                } else if (c.NX1 != c.NX2 || c.NY1 != c.NY2) {
                    ASSERT_EQ(g.DrawLine(pen, c.NX1, c.NY1, c.NX2, c.NY2), Ok);
                }
                if (!far) near = Bits;
            }
            EXPECT_TRUE(near == Bits) << InkCount() << " pixels inked";
        }
    }
}

TEST_F(TDrawing, AClonedBrushKeepsItsOwnColour) {
    TGPGraphics g(Buffer());
    TGPSolidBrush brush(0xFF0000FF);
    const std::unique_ptr<TGPBrush> clone = brush.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetLastStatus(), Ok);
    ASSERT_EQ(brush.SetColor(0xFF00FF00), Ok);
    ASSERT_EQ(g.FillEllipse(*clone, 0, 0, 100, 100), Ok);
    ASSERT_EQ(g.FillEllipse(brush, 100, 100, 100, 100), Ok);
    EXPECT_EQ(Pixel(50, 50), 0xFF0000FFu);
    EXPECT_EQ(Pixel(150, 150), 0xFF00FF00u);
    EXPECT_EQ(Pixel(5, 5), White) << "outside the ellipse";
}

TEST_F(TDrawing, DegenerateAndInvalidGeometryIsHarmless) {
    TGPGraphics g(Buffer());
    TGPPen pen(Black, 3);
    pen.SetStartCap(18);
    pen.SetEndCap(20);
    TGPSolidBrush brush(Black);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(g.DrawLine(pen, 50, 50, 50, 50), Ok);
    EXPECT_EQ(g.DrawLine(pen, 50, 50, 52, 50), Ok); // shorter than its arrowhead
    EXPECT_EQ(g.DrawArc(pen, 10, 10, 0, 50, 0, 90), Ok);
    EXPECT_EQ(g.DrawArc(pen, 10, 10, 50, 50, 0, 0), Ok);
    EXPECT_EQ(g.DrawEllipse(pen, 10, 10, 50, 0), Ok);
    EXPECT_EQ(g.FillRectangle(brush, 10, 10, -5, 5), Ok);
    EXPECT_EQ(g.GetLastStatus(), Ok);
    EXPECT_EQ(g.DrawLine(pen, nan, 0, 10, 10), InvalidParameter);
    EXPECT_EQ(g.DrawArc(pen, 10, 10, 50, 50, 0, nan), InvalidParameter);

    // The context is still good after all that.
    ASSERT_EQ(g.FillRectangle(brush, 150, 150, 10, 10), Ok);
    EXPECT_EQ(Pixel(155, 155), Black);

    TPixelBuffer bad = Buffer();
    bad.Stride = W * 4 - 4;
    EXPECT_EQ(TGPGraphics(bad).GetLastStatus(), InvalidParameter);
}

} // namespace
} // namespace rondex::testing
