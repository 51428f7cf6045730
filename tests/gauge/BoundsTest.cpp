// SPDX-License-Identifier: MIT
// Whatever the settings, one paint of a 250 x 250 gauge does a bounded
// amount of work. Time itself is measured in bench/; here the quantities that
// bound it are checked for the worst settings there are:
// - calls issued to the plain canvas (counted), and to cairo in
//   anti-aliased mode (recorded);
// - the pixels a single shape can touch: the largest radius of an arc or
//   disc cairo is asked to build (its segments, and its area, grow with it),
//   the widest pen anything is stroked with (the stroker offsets the path by
//   half of it, and cairo's cost grows with it even for a straight line),
//   the largest
//   font size (glyph caches grow with its square), all measured after any
//   scaling cairo is asked to apply, and the largest size of text whose
//   glyph images cairo and pixman keep, which bounds the memory a glyph costs
//   them (their caches count glyphs, not bytes);
// - the pixel size of text as the Qt canvas lays it out.
#include "GaugeTestSupport.h"

#include "../core/RecordingCanvas.h"
#include "../core/TestGauge.h"
#include "qtcanvas/QtCanvas.h"
#ifdef RONDEX_BOUNDS_LIGHT
#include "cairocanvas/CairoCanvas.h"
#endif
#include "render/LinkedCairo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

constexpr std::int32_t W = 250, H = 250;
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
// No text is drawn larger than a screen can show.
constexpr double MaxFontPixels = 4096;
// Nor shown through glyph images larger than this.
constexpr double MaxGlyphImagePixels = 256;
// A shape that reaches past the drawing area by more than the area's own
// size is drawn no better for it: nothing handed to cairo needs a radius or a
// pen width beyond this.
constexpr double MaxExtent = 2.0 * (W + H);

// What cairo is asked to do in one paint. The drawing calls are recorded and
// not passed on, so an unbounded shape costs this test nothing; the rest
// (surfaces, contexts, fonts, text metrics) is cairo's own, so the renderer
// sees the answers it expects.
struct TCairoWork {
    std::int64_t Calls = 0;
    double MaxRadius = 0;
    double MaxPenWidth = 0;
    double LineWidth = 1;
    double MaxFontSize = 0;
    double FontSize = 0, MaxShownFontSize = 0;
    std::vector<double> Scales{1.0}; // the scale in force, by save level

    static TCairoWork& Now() {
        static TCairoWork work;
        return work;
    }
    static TCairoApi& Real() {
        static TCairoApi real = LinkedCairoApi();
        return real;
    }

    static TCairoApi Recording() {
        TCairoApi a = Real();
        a.cairo_save = [](cairo_t* cr) {
            Now().Scales.push_back(Now().Scales.back());
            Real().cairo_save(cr);
        };
        a.cairo_restore = [](cairo_t* cr) {
            if (Now().Scales.size() > 1) Now().Scales.pop_back();
            Real().cairo_restore(cr);
        };
        a.cairo_scale = [](cairo_t*, double sx, double sy) {
            Now().Scales.back() *= std::max(std::fabs(sx), std::fabs(sy));
        };
        a.cairo_new_path = [](cairo_t* cr) {
            Real().cairo_new_path(cr);
        };
        a.cairo_move_to = [](cairo_t*, double, double) { ++Now().Calls; };
        a.cairo_line_to = [](cairo_t*, double, double) { ++Now().Calls; };
        a.cairo_rectangle = [](cairo_t*, double, double, double, double) { ++Now().Calls; };
        a.cairo_arc = [](cairo_t*, double, double, double r, double, double) { Arc(r); };
        a.cairo_arc_negative = [](cairo_t*, double, double, double r, double, double) { Arc(r); };
        a.cairo_set_line_width = [](cairo_t* cr, double w) {
            Now().LineWidth = std::fabs(w) * Now().Scales.back();
            Real().cairo_set_line_width(cr, std::min(w, 1.0));
        };
        a.cairo_stroke = [](cairo_t* cr) {
            ++Now().Calls;
            Now().MaxPenWidth = std::max(Now().MaxPenWidth, Now().LineWidth);
            Real().cairo_new_path(cr);
        };
        a.cairo_fill = [](cairo_t* cr) {
            ++Now().Calls;
            Real().cairo_new_path(cr);
        };
        a.cairo_paint_with_alpha = [](cairo_t*, double) { ++Now().Calls; };
        a.cairo_show_text = [](cairo_t*, const char*) {
            ++Now().Calls;
            Now().MaxShownFontSize =
                std::max(Now().MaxShownFontSize, Now().FontSize * Now().Scales.back());
        };
        a.cairo_text_path = [](cairo_t*, const char*) { ++Now().Calls; };
        a.cairo_set_font_size = [](cairo_t* cr, double size) {
            Now().MaxFontSize = std::max(Now().MaxFontSize, std::fabs(size));
            Now().FontSize = std::fabs(size);
            // Metrics of a bounded size: this test measures, it does not
            // pay for a fault.
            Real().cairo_set_font_size(cr, std::clamp(size, 1.0, MaxFontPixels));
        };
        return a;
    }
    static void Arc(double r) {
        ++Now().Calls;
        Now().MaxRadius = std::max(Now().MaxRadius, std::fabs(r) * Now().Scales.back());
    }
};

// Every call the plain pass can make per tick position (the tick, the brush,
// measures and text of its value), needle, zone or frame ring, over the
// positions the tick loops may visit: two per pixel of arc, at most 2^15
// pixels, for each of the two sets.
std::int64_t CallBudget(std::int32_t Zones, std::int32_t Needles) {
    const std::int64_t tickPositions = 2 * (std::int64_t(2) << 15);
    const std::int64_t frameRings = std::min(W, H) / 2 + 1;
    return 256 + 12 * tickPositions + 16 * std::int64_t(Zones) + 16 * std::int64_t(Needles) +
           2 * 6 * frameRings;
}

struct TCase {
    const char* Name;
    std::function<void(TTestGauge&)> Set;
};

void Circles(TTestGauge& g) {
    g.Scale().TicksMajor().SetShape(tsCircle);
    g.Scale().TicksMinor().SetShape(tsCircle);
}

TBitmap Picture(std::int32_t w, std::int32_t h) {
    TBitmap b(w, h);
    b.Fill(0xFF336699);
    return b;
}

const std::vector<TCase>& WorstCases() {
    static const std::vector<TCase> cases = {
        {"defaults", [](TTestGauge&) {}},
        {"major tick count", [](TTestGauge& g) { g.Scale().TicksMajor().SetCount(IntMax); }},
        {"minor tick count", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
         }},
        {"tick counts with hidden majors", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetCount(65536);
             g.Scale().TicksMinor().SetCount(IntMax);
             g.Scale().SetOptions(g.Scale().Options() - soShowMajorTicks);
         }},
        {"line tick length", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMinor().SetLength(IntMax);
         }},
        {"disc tick length", [](TTestGauge& g) {
             Circles(g);
             g.Scale().TicksMajor().SetCount(100);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMinor().SetLength(IntMax);
         }},
        {"disc tick count and length", [](TTestGauge& g) {
             Circles(g);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
         }},
        {"ticks offset outwards", [](TTestGauge& g) {
             Circles(g);
             g.Scale().SetTicksOffset(IntMin);
             g.Scale().TicksMajor().SetCount(IntMax);
         }},
        {"ticks offset inwards", [](TTestGauge& g) { g.Scale().SetTicksOffset(IntMax); }},
        {"wide discs holding the area", [](TTestGauge& g) {
             Circles(g);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMajor().SetWidth(IntMax);
             g.Scale().TicksMinor().SetLength(IntMax);
             g.Scale().TicksMinor().SetWidth(IntMax);
         }},
        {"discs crossing the area", [](TTestGauge& g) {
             // Each disc reaches from its tick to the centre and beyond.
             Circles(g);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(120);
             g.Scale().TicksMinor().SetLength(120);
         }},
        {"tick pen width", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetWidth(IntMax);
             g.Scale().TicksMinor().SetWidth(IntMax);
         }},
        {"wide disc ticks of int length", [](TTestGauge& g) {
             Circles(g);
             for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
                 t->SetLength(IntMax);
                 t->SetWidth(IntMax);
             }
         }},
        {"wide disc ticks at int count with values", [](TTestGauge& g) {
             Circles(g);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMajor().SetWidth(IntMax);
         }},
        {"wide disc ticks offset outwards", [](TTestGauge& g) {
             Circles(g);
             g.Scale().SetTicksOffset(IntMin);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMajor().SetWidth(IntMax);
         }},
        {"wide long line ticks at int count", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
             g.Scale().TicksMinor().SetLength(IntMax);
             g.Scale().TicksMinor().SetWidth(IntMax);
         }},
        {"many wide long ticks", [](TTestGauge& g) {
             g.Scale().TicksMinor().SetCount(100);
             g.Scale().TicksMinor().SetLength(IntMax);
             g.Scale().TicksMinor().SetWidth(IntMax);
         }},
        {"many wide long ticks at the top counts", [](TTestGauge& g) {
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
             for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
                 t->SetLength(IntMax);
                 t->SetWidth(IntMax);
             }
         }},
        {"band width", [](TTestGauge& g) {
             g.Scale().Zones().Add().SetPosition(50);
             g.Scale().SetWidth(IntMax);
         }},
        {"margin", [](TTestGauge& g) { g.Scale().SetMargin(IntMax); }},
        {"value font height max", [](TTestGauge& g) { g.Scale().Font().SetHeight(IntMax); }},
        {"value font height min", [](TTestGauge& g) { g.Scale().Font().SetHeight(IntMin); }},
        {"value font height 65535", [](TTestGauge& g) { g.Scale().Font().SetHeight(65535); }},
        {"value font em size", [](TTestGauge& g) { g.Scale().Font().SetHeight(-549734505); }},
        {"long values", [](TTestGauge& g) {
             g.Scale().SetMax(1e308L);
             g.Scale().SetMin(-1e308L);
             g.Scale().SetDecimals(9);
         }},
        {"long values at the top tick counts", [](TTestGauge& g) {
             g.Scale().SetMax(1e308L);
             g.Scale().SetMin(-1e308L);
             g.Scale().SetDecimals(9);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
         }},
        {"caption font height", [](TTestGauge& g) {
             g.Caption = "\xC3\xA9\xC3\xA9";
             g.MutableFont().SetHeight(65535);
         }},
        {"needle width", [](TTestGauge& g) { g.Needles().Items(0).SetWidth(IntMax); }},
        {"needle length", [](TTestGauge& g) { g.Needles().Items(0).SetAdjustLength(IntMax); }},
        {"straight needle width", [](TTestGauge& g) {
             g.Needles().Items(0).SetShape(nsStraight);
             g.Needles().Items(0).SetWidth(IntMax);
         }},
        {"knob radius", [](TTestGauge& g) { g.Needles().Items(0).Center().SetRadius(IntMax); }},
        {"knob outline width", [](TTestGauge& g) {
             g.Needles().Items(0).SetWidth(IntMax);
             g.Needles().Items(0).Center().SetRadius(20);
         }},
        {"frames", [](TTestGauge& g) {
             g.SetBevelInner(bvLowered);
             g.SetBevelOuter(bvRaised);
             g.SetBevelWidth(IntMax);
             g.SetBorderWidth(IntMax);
         }},
        {"frames of half the area", [](TTestGauge& g) {
             g.SetBevelInner(bvLowered);
             g.SetBevelWidth(60);
             g.SetBorderWidth(60);
         }},
        {"picture stretched", [](TTestGauge& g) {
             g.Scale().Picture().SetBitmap(Picture(2000, 2000));
             g.Scale().SetOptions(g.Scale().Options() | soPictureStretch);
         }},
        {"picture centred", [](TTestGauge& g) {
             g.Scale().Picture().SetBitmap(Picture(1, 2000));
             g.Scale().SetOptions(g.Scale().Options() | soPictureCenter);
         }},
        {"2000 zones", [](TTestGauge& g) {
             for (int i = 0; i < 2000; ++i) g.Scale().Zones().Add().SetPosition(i * 0.05L);
         }},
        {"2000 needles", [](TTestGauge& g) {
             for (int i = 0; i < 2000; ++i) g.Needles().Add().SetPosition(i * 0.05L);
         }},
    };
    return cases;
}

// Counts every call, the ones on the scale image's canvas included; a
// recording canvas that wrote each call down would spend the test's time on
// the log.
class TCountingCanvas final : public TCanvas {
public:
    explicit TCountingCanvas(std::int64_t& Calls) : FCalls(Calls) {}
    void SetPenColor(TColor) override { ++FCalls; }
    void SetPenWidth(std::int32_t) override { ++FCalls; }
    void SetPenStyle(TPenStyle) override { ++FCalls; }
    bool SetFlatPen(std::int32_t, TColor) override { return ++FCalls, true; }
    void SetBrushColor(TColor) override { ++FCalls; }
    void SetBrushStyle(TBrushStyle) override { ++FCalls; }
    void SetFont(const TFont&) override { ++FCalls; }
    void SetCopyMode(TCopyMode) override { ++FCalls; }
    void MoveTo(std::int32_t, std::int32_t) override { ++FCalls; }
    void LineTo(std::int32_t, std::int32_t) override { ++FCalls; }
    void Polyline(const TPoint*, int) override { ++FCalls; }
    void Polygon(const TPoint*, int) override { ++FCalls; }
    void Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t, std::int32_t) override { ++FCalls; }
    void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++FCalls; }
    void FillRect(const TRect&) override { ++FCalls; }
    void TextOut(std::int32_t, std::int32_t, const std::string&) override { ++FCalls; }
    std::int32_t TextWidth(const std::string&) override { return ++FCalls, 12; }
    std::int32_t TextHeight(const std::string&) override { return ++FCalls, 13; }
    void StretchDraw(const TRect&, const TGraphic&) override { ++FCalls; }
    void Draw(std::int32_t, std::int32_t, const TBitmap&) override { ++FCalls; }
    std::optional<TPixelBuffer> Pixels() override { return std::nullopt; }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap&) override {
        return std::make_unique<TCountingCanvas>(FCalls);
    }

private:
    std::int64_t& FCalls;
};

std::int32_t Zones(const TTestGauge& g) { return g.Scale().Zones().Count(); }
std::int32_t Needles(const TTestGauge& g) { return g.Needles().Count(); }

TEST(Bounds, PlainPaintIssuesABoundedNumberOfCalls) {
    for (const TCase& c : WorstCases()) {
        SCOPED_TRACE(c.Name);
        TTestGauge gauge;
        c.Set(gauge);
        std::int64_t calls = 0;
        TCountingCanvas canvas(calls);
        gauge.Paint(canvas, {0, 0, W, H});
        EXPECT_LE(calls, CallBudget(Zones(gauge), Needles(gauge)));
    }
}

// Writes down the length of every text drawn, on the scale image's canvas
// too.
class TTextLengths final : public TNullCanvas {
public:
    explicit TTextLengths(std::vector<std::size_t>& Lengths) : FLengths(Lengths) {}
    void TextOut(std::int32_t, std::int32_t, const std::string& Text) override {
        FLengths.push_back(Text.size());
    }
    std::unique_ptr<TCanvas> CanvasFor(TBitmap&) override {
        return std::make_unique<TTextLengths>(FLengths);
    }

private:
    std::vector<std::size_t>& FLengths;
};

// A font as tall as the dial makes every value text cost the whole image,
// and tens of thousands of them at the top tick counts took half a minute.
// The texts drawn cover a bounded area, each counted as a square of the
// font's size per character and at most the image.
TEST(Bounds, ValueTextsOfAHugeFontCoverABoundedArea) {
    for (const std::int32_t height : {400, 2355, 65535, IntMax}) {
        SCOPED_TRACE(height);
        TTestGauge gauge;
        gauge.Scale().Font().SetHeight(height);
        gauge.Scale().TicksMajor().SetCount(IntMax);
        std::vector<std::size_t> lengths;
        TTextLengths canvas(lengths);
        gauge.Paint(canvas, {0, 0, W, H});
        const double size = std::fabs(double(height)) + 2;
        double area = 0;
        for (const std::size_t n : lengths) area += std::min(double(n + 2) * size * size, double(W) * H);
        EXPECT_GT(lengths.size(), 0u);
        EXPECT_LE(area, double(1 << 27));
    }
}

class TAntiAliasedBounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BindLinkedCairo(TCairoWork::Recording()));
    }
    void TearDown() override { FinalizeGdiPlus(); }
};

TEST_F(TAntiAliasedBounds, EveryShapeHandedToCairoIsBounded) {
    for (const TCase& c : WorstCases()) {
        SCOPED_TRACE(c.Name);
        TTestGauge gauge;
        c.Set(gauge);
        gauge.SetUseGDIPlus(true);
        ASSERT_TRUE(gauge.AntiAliased());
        TBitmap pixels(W, H);
        TRecordingCanvas canvas(&pixels);
        TCairoWork::Now() = {};
        gauge.Paint(canvas, {0, 0, W, H});
        const TCairoWork& work = TCairoWork::Now();
        EXPECT_LE(work.Calls, CallBudget(Zones(gauge), Needles(gauge)));
        EXPECT_LE(work.MaxRadius, MaxExtent);
        EXPECT_LE(work.MaxPenWidth, MaxExtent);
        EXPECT_LE(work.MaxFontSize, MaxFontPixels);
        EXPECT_LE(work.MaxShownFontSize, MaxGlyphImagePixels);
    }
}

TEST(Bounds, TheQtCanvasDrawsHugeEllipsesByWhatReachesTheArea) {
    // Circles whose edge crosses the area, or whose pen's band holds it; a
    // pixel shows the pen, the brush or the background wherever its centre
    // lies more than a pixel and a half from where the band's edges are.
    struct TCase {
        std::int32_t Radius, PenWidth;
        bool Brush;
    };
    const TCase cases[] = {{5000, 1, true},       {5000, 41, true},     {1 << 29, 1, true},
                           {1 << 29, 41, true},   {1 << 29, 41, false}, {1 << 29, 3000, false},
                           {1 << 29, IntMax, true}, {5, IntMax, false}};
    constexpr std::uint32_t Background = 0xFFFFFFFF, PenPixel = 0xFF0000FF, BrushPixel = 0xFFFF0000;
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Radius << " " << c.PenWidth << " " << c.Brush);
        TBitmap image(W, H);
        image.Fill(Background);
        {
            TQtCanvas canvas(image);
            canvas.SetPenColor(clBlue);
            canvas.SetPenWidth(c.PenWidth);
            canvas.SetBrushColor(clRed);
            canvas.SetBrushStyle(c.Brush ? bsSolid : bsClear);
            const std::int32_t x = W / 2 - c.Radius, y = H / 3;
            canvas.Ellipse(x - c.Radius, y - c.Radius, x + c.Radius, y + c.Radius);
        }
        // An aliased QRect of 2r - 1 across: its centre half a pixel up and
        // left, pixel centres at halves.
        const double cx = W / 2 - c.Radius - 0.5, cy = H / 3 - 0.5;
        const double a = c.Radius - 0.5, half = c.PenWidth / 2.0, doubt = 1.5;
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
                const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
                const std::uint32_t p = image.Pixel(px, py);
                if (std::fabs(d - a) < half - doubt) {
                    ASSERT_EQ(p, PenPixel) << px << ',' << py;
                }
                if (d < a - half - doubt) {
                    ASSERT_EQ(p, c.Brush ? BrushPixel : Background) << px << ',' << py;
                }
                if (d > a + half + doubt) {
                    ASSERT_EQ(p, Background) << px << ',' << py;
                }
            }
    }
}

#ifdef RONDEX_BOUNDS_LIGHT
// The lightweight edition's plain canvas hands cairo only what can show. The
// budgets are a few times the most any of these settings needs, and far
// below what huge shapes cost when handled in full: a disc of 2^31 pixels
// flattened (1,024 points) or split by the thin stroker (16,384 steps), a
// wide line or disc that holds the area filling all of it at every tick, a
// long value text measured glyph by glyph at every tick.
TEST(Bounds, TheLightweightCanvasDoesBoundedWork) {
    constexpr std::int64_t TickPositions = 2 * (std::int64_t(2) << 15);
    // Discs of the dial's size cover much of the area at each tick; what
    // holds the area whole is filled once.
    constexpr std::int64_t PixelBudget = TickPositions / 4 * W * H;
    constexpr std::int64_t PathBudget = std::int64_t(1) << 24, WalkBudget = std::int64_t(1) << 24;
    // Each character of each font in use, once.
    constexpr std::int64_t GlyphBudget = 256;
    for (const TCase& c : WorstCases()) {
        SCOPED_TRACE(c.Name);
        TTestGauge gauge;
        c.Set(gauge);
        TBitmap image(W, H);
        light::TCairoCanvas canvas(image);
        gauge.Paint(canvas, {0, 0, W, H});
        const light::TCairoCanvas::TWork& work = canvas.Work();
        EXPECT_GT(work.Shapes, 0);
        EXPECT_LE(work.Shapes, 4 * CallBudget(Zones(gauge), Needles(gauge)));
        EXPECT_LE(work.PixelsTouched, PixelBudget);
        EXPECT_LE(work.PathPoints, PathBudget);
        EXPECT_LE(work.WalkSteps, WalkBudget);
        EXPECT_LE(work.GlyphsMeasured, GlyphBudget);
        EXPECT_LE(work.LargestGlyphImage, MaxGlyphImagePixels);
    }
}
#endif

TEST(Bounds, TheQtCanvasLaysTextOutNoLargerThanAScreen) {
    TBitmap image(W, H);
    TQtCanvas canvas(image);
    for (const std::int32_t height : {IntMax, IntMin, 65535, -65535, -549734505, IntMin + 1}) {
        SCOPED_TRACE(height);
        TFont font;
        font.SetHeight(height);
        canvas.SetFont(font);
        const std::string text = "\xC3\xA9\xC3\xA9";
        EXPECT_GT(canvas.TextHeight(text), 0);
        EXPECT_LE(canvas.TextHeight(text), 2 * MaxFontPixels);
        EXPECT_LE(canvas.TextWidth(text), 4 * MaxFontPixels);
    }
}

} // namespace
} // namespace rondex::testing
