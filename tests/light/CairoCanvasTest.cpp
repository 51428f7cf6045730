// SPDX-License-Identifier: MIT
// The cairo canvas against the Qt edition's QPainter canvas: the same calls
// on two bitmaps, compared pixel by pixel.
#include "cairocanvas/CairoCanvas.h"

#include "qtcanvas/QtCanvas.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rondex::light {
namespace {

constexpr std::int32_t kW = 64, kH = 48;
constexpr std::uint32_t kBackground = 0xFF102030u;

using TDrawing = std::function<void(TCanvas&)>;

// A picture with a distinct colour in every pixel and a known bottom-left
// (transparent) colour.
TBitmap Pattern(std::int32_t W, std::int32_t H) {
    TBitmap b(W, H);
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x)
            b.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 37 % 256) << 16 | std::uint32_t(y * 53 % 256) << 8 | 0x40u);
    b.SetPixel(0, H - 1, 0xFFFF00FFu);
    b.SetPixel(W - 1, 0, 0xFFFF00FFu);
    b.SetPixel(W / 2, H / 2, 0xFFFF00FFu);
    return b;
}

// Each canvas draws on its own bitmap and is gone before the comparison, so
// what the cairo canvas leaves behind at destruction is what is compared.
template <class Canvas> TBitmap Render(const TDrawing& Draw) {
    TBitmap b(kW, kH);
    b.Fill(kBackground);
    {
        Canvas canvas(b);
        Draw(canvas);
    }
    return b;
}

struct TDiff {
    int Count = 0;
    // Differing pixels whose eight neighbours in Qt's picture all have their
    // own colour, i.e. that lie on no edge between colours.
    int OffEdge = 0;
    std::string Picture;
};

TDiff Compare(const TBitmap& Qt, const TBitmap& Cairo) {
    TDiff d;
    std::ostringstream out;
    for (std::int32_t y = 0; y < kH; ++y) {
        for (std::int32_t x = 0; x < kW; ++x) {
            const std::uint32_t q = Qt.Pixel(x, y), c = Cairo.Pixel(x, y);
            if (q == c) {
                out << (q == kBackground ? '.' : '#');
                continue;
            }
            ++d.Count;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::int32_t nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kW && ny < kH && Qt.Pixel(nx, ny) != q) edge = true;
                }
            if (!edge) ++d.OffEdge;
            // Q: only Qt drew here; C: only cairo; X: both, differently.
            out << (c == kBackground ? 'Q' : q == kBackground ? 'C' : 'X');
        }
        out << '\n';
    }
    d.Picture = out.str();
    return d;
}

// Thin pens, fills, the midpoint ellipse and images land exactly where
// QPainter puts them. Wide pens are outlines that both libraries flatten
// their own way, so a few pixels along the outline's edge may differ; each
// case allows what it was measured at, with a pixel or two to spare, and
// none of them anywhere but on an edge.
struct TCase {
    const char* Name;
    TDrawing Draw;
    int MaxDiff = 0;
    int MaxOffEdge = 0;
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class CairoVersusQt : public ::testing::TestWithParam<TCase> {};

TEST_P(CairoVersusQt, SamePixels) {
    const TCase& c = GetParam();
    const TBitmap qt = Render<TQtCanvas>(c.Draw);
    const TBitmap cairo = Render<TCairoCanvas>(c.Draw);
    const TDiff d = Compare(qt, cairo);
    std::cout << "[" << c.Name << "] differing " << d.Count << ", off edge " << d.OffEdge << "\n";
    EXPECT_LE(d.Count, c.MaxDiff) << d.Picture;
    EXPECT_LE(d.OffEdge, c.MaxOffEdge) << d.Picture;
}

TDrawing Lines(std::int32_t Width, bool Flat) {
    return [=](TCanvas& c) {
        if (Flat)
            c.SetFlatPen(Width, RGB(250, 200, 10));
        else {
            c.SetPenColor(RGB(250, 200, 10));
            c.SetPenWidth(Width);
        }
        // A fan from the centre: both axes, diagonals and steep and shallow
        // slopes both ways, each drawn outwards and inwards.
        const TPoint ends[] = {{60, 24}, {58, 10}, {50, 3}, {32, 2}, {20, 4}, {8, 10}, {3, 24},
                               {9, 40}, {20, 45}, {32, 46}, {45, 44}, {57, 36}, {54, 42}, {12, 1}};
        for (std::size_t i = 0; i < std::size(ends); ++i) {
            if (i % 2) {
                c.MoveTo(ends[i].X, ends[i].Y);
                c.LineTo(32, 24);
            } else {
                c.MoveTo(32, 24);
                c.LineTo(ends[i].X, ends[i].Y);
            }
        }
    };
}

TDrawing Shape(std::function<void(TCanvas&)> Draw, std::int32_t PenWidth = 1, bool Flat = false) {
    return [=](TCanvas& c) {
        c.SetBrushColor(RGB(30, 140, 220));
        if (Flat)
            c.SetFlatPen(PenWidth, RGB(240, 60, 40));
        else {
            c.SetPenColor(RGB(240, 60, 40));
            c.SetPenWidth(PenWidth);
        }
        Draw(c);
    };
}

const TPoint kNeedle[] = {{8, 40}, {30, 6}, {34, 5}, {58, 30}, {36, 26}, {33, 44}};
const TPoint kStar[] = {{32, 2}, {38, 20}, {60, 20}, {42, 30}, {50, 46}, {32, 35}, {14, 46}, {22, 30}, {4, 20}, {26, 20}};

INSTANTIATE_TEST_SUITE_P(Cases, CairoVersusQt,
    ::testing::Values(
        TCase{"thin_lines", Lines(1, false)},
        TCase{"thin_flat_lines", Lines(1, true)},
        TCase{"lines_width_2", Lines(2, false)},
        TCase{"lines_width_5", Lines(5, false), 2},
        TCase{"flat_lines_width_3", Lines(3, true), 4},
        TCase{"thin_polyline", Shape([](TCanvas& c) { c.Polyline(kStar, int(std::size(kStar))); })},
        TCase{"polyline_width_3", Shape([](TCanvas& c) { c.Polyline(kStar, int(std::size(kStar))); }, 3)},
        TCase{"polygon_pen_and_brush", Shape([](TCanvas& c) { c.Polygon(kNeedle, int(std::size(kNeedle))); })},
        TCase{"star_pen_and_brush", Shape([](TCanvas& c) { c.Polygon(kStar, int(std::size(kStar))); })},
        TCase{"polygon_brush_only", Shape([](TCanvas& c) {
                  c.SetPenStyle(psClear);
                  c.Polygon(kStar, int(std::size(kStar)));
              })},
        TCase{"polygon_pen_only", Shape([](TCanvas& c) {
                  c.SetBrushStyle(bsClear);
                  c.Polygon(kNeedle, int(std::size(kNeedle)));
              })},
        TCase{"polygon_width_3", Shape([](TCanvas& c) { c.Polygon(kNeedle, int(std::size(kNeedle))); }, 3), 2},
        TCase{"ellipses", Shape([](TCanvas& c) {
                  c.Ellipse(2, 2, 30, 20);
                  c.Ellipse(33, 3, 62, 44);
                  c.Ellipse(5, 25, 12, 32);
                  c.Ellipse(14, 24, 20, 46);
                  c.Ellipse(22, 30, 27, 35);
                  // Boxes of two, one and no pixels across.
                  c.Ellipse(28, 38, 30, 46);
                  c.Ellipse(31, 38, 32, 46);
                  c.Ellipse(34, 38, 34, 46);
                  c.Ellipse(36, 40, 38, 42);
                  c.Ellipse(40, 44, 48, 45);
              })},
        TCase{"ellipse_brush_only", Shape([](TCanvas& c) {
                  c.SetPenStyle(psClear);
                  c.Ellipse(3, 3, 40, 30);
                  c.Ellipse(40, 20, 61, 45);
              })},
        TCase{"ellipse_width_3", Shape([](TCanvas& c) { c.Ellipse(4, 4, 58, 44); }, 3), 12},
        // Discs far larger than the surface: one that holds it whole paints
        // it again over what was drawn since, in the brush of the moment.
        TCase{"discs_holding_the_surface", Shape([](TCanvas& c) {
                  c.Ellipse(-30000, -30000, 30000, 30000);
                  c.Ellipse(-30000, -30000, 30000, 30000);
                  c.MoveTo(2, 3);
                  c.LineTo(60, 40);
                  c.Ellipse(-30000, -30000, 30000, 30000);
                  c.SetBrushColor(RGB(10, 200, 90));
                  c.Ellipse(-40000, -9000, 40000, 9040);
                  c.Ellipse(10, 10, 30, 30);
              })},
        TCase{"discs_holding_the_surface_wide_pen", Shape([](TCanvas& c) {
                  c.Ellipse(-30000, -30000, 30000, 30000);
                  c.SetBrushStyle(bsClear);
                  c.Ellipse(10, 10, 30, 30);
                  c.SetBrushColor(RGB(10, 200, 90));
                  c.Ellipse(-30000, -30000, 30000, 30000);
                  c.SetBrushStyle(bsClear);
                  c.Ellipse(-30000, -30000, 30000, 30000); // its outline shows nowhere
              }, 40)},
        TCase{"discs_crossing_or_missing_the_surface", Shape([](TCanvas& c) {
                  c.Ellipse(-5000, 20, 5000, 10020);  // its top runs across
                  c.Ellipse(-9000, -29, 9064, 7);     // its bottom runs across
                  c.Ellipse(0, 0, 60000, 60000);      // the surface is in its box's corner
                  c.Ellipse(-60000, 40, 60064, 60000);
              })},
        TCase{"wide_lines_holding_the_surface", [](TCanvas& c) {
                  c.SetPenColor(RGB(240, 60, 40));
                  c.SetPenWidth(300);
                  c.MoveTo(-100, 24);
                  c.LineTo(200, 24);
                  c.SetPenWidth(1);
                  c.LineTo(3, 3);
                  c.SetFlatPen(300, RGB(10, 200, 90));
                  c.MoveTo(-10, 24);
                  c.LineTo(80, 24);
                  c.SetFlatPen(300, RGB(200, 200, 90));
                  c.MoveTo(2, 24); // the surface's left edge is past the flat end
                  c.LineTo(80, 24);
              }},
        TCase{"thin_arcs", Shape([](TCanvas& c) {
                  c.Arc(4, 4, 60, 44, 60, 4, 4, 4);     // the top half
                  c.Arc(10, 10, 54, 40, 10, 40, 60, 10); // crossing the 0 angle
                  c.Arc(20, 16, 44, 32, 0, 24, 0, 24);   // full
              })},
        TCase{"zone_band", Shape([](TCanvas& c) {
                  // The gauge's zones: a flat pen of width 10 along the scale.
                  c.Arc(6, 6, 58, 58, 0, 60, 64, 60);
                  c.SetFlatPen(10, RGB(20, 220, 90));
                  c.Arc(6, 6, 58, 58, 64, 30, 20, 0);
              }, 10, true), 4},
        TCase{"full_band", Shape([](TCanvas& c) { c.Arc(8, 4, 56, 44, 56, 24, 56, 24); }, 10, true), 18},
        TCase{"arc_width_5", Shape([](TCanvas& c) { c.Arc(4, 4, 60, 44, 64, 0, 0, 40); }, 5), 8},
        TCase{"fill_rects", [](TCanvas& c) {
                  c.SetBrushColor(RGB(200, 10, 10));
                  c.FillRect({3, 4, 20, 30});
                  c.SetBrushStyle(bsClear); // FillRect ignores the brush style
                  c.FillRect({-10, 40, 10, 100});
                  c.SetBrushColor(RGB(10, 200, 10));
                  c.FillRect({50, -5, 70, 8});
                  c.FillRect({30, 30, 30, 40}); // empty
              }},
        TCase{"brush_colour_makes_clear_brush_solid", [](TCanvas& c) {
                  c.SetBrushStyle(bsClear);
                  c.SetBrushColor(RGB(90, 90, 200));
                  c.Ellipse(10, 10, 50, 40);
              }},
        TCase{"stretch_draw", [](TCanvas& c) {
                  const TGraphic g(Pattern(7, 5));
                  c.StretchDraw({2, 3, 40, 27}, g);  // up
                  c.StretchDraw({41, 2, 45, 5}, g);  // down
                  c.StretchDraw({44, 30, 80, 60}, g); // partly outside
              }},
        TCase{"stretch_draw_transparent", [](TCanvas& c) {
                  TGraphic g(Pattern(9, 6));
                  g.SetTransparent(true);
                  c.StretchDraw({1, 1, 46, 31}, g);
                  c.StretchDraw({-5, 32, 20, 47}, g);
              }},
        TCase{"stretch_draw_transparency_switched", [](TCanvas& c) {
                  // A canvas that keeps the keyed pixels must drop them when
                  // the graphic stops being transparent, and key it again after.
                  TGraphic g(Pattern(9, 6));
                  g.SetTransparent(true);
                  c.StretchDraw({1, 1, 46, 31}, g);
                  g.SetTransparent(false);
                  c.StretchDraw({10, 20, 40, 47}, g);
                  g.SetTransparent(true);
                  c.StretchDraw({30, 5, 47, 40}, g);
              }},
        TCase{"underline_and_strike_out", [](TCanvas& c) {
                  // Spaces have no glyph pixels, so only the lines are left.
                  for (int i = 0; i < 4; ++i) {
                      TFont f;
                      f.SetName("Arial");
                      f.SetHeight(-(9 + 4 * i));
                      f.SetStyle(fsUnderline | fsStrikeOut);
                      f.SetColor(RGB(250, 250, 0));
                      c.SetFont(f);
                      c.SetBrushStyle(bsClear);
                      c.TextOut(3 + 7 * i, 2 + 11 * i, "        ");
                  }
              }},
        TCase{"text_cell_on_solid_brush", [](TCanvas& c) {
                  // Glyphs aside, only the cell's pixels change.
                  TFont f;
                  f.SetColor(RGB(40, 40, 220));
                  c.SetFont(f);
                  c.SetBrushColor(RGB(40, 40, 220));
                  c.TextOut(4, 5, "120 km/h");
                  f.SetHeight(16); // a cell height
                  c.SetFont(f);
                  c.TextOut(-3, 30, "-20.5");
              }},
        TCase{"draw_at_point", [](TCanvas& c) {
                  const TBitmap b = Pattern(20, 15);
                  c.Draw(3, 4, b);
                  c.Draw(-5, 40, b);
                  c.Draw(55, -3, b);
              }}),
    [](const ::testing::TestParamInfo<TCase>& i) { return std::string(i.param.Name); });

std::vector<TPoint> InkBox(const TBitmap& b) {
    TPoint lo{kW, kH}, hi{-1, -1};
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            if (b.Pixel(x, y) != kBackground) {
                lo = {std::min(lo.X, x), std::min(lo.Y, y)};
                hi = {std::max(hi.X, x), std::max(hi.Y, y)};
            }
    return {lo, hi};
}

TEST(CairoCanvasText, GlyphsSitWhereQtPutsThem) {
    // Glyph shapes are the two libraries' own; where the ink starts and ends
    // tells whether the baseline and the start of the text agree.
    for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic)}) {
        const TDrawing draw = [style](TCanvas& c) {
            TFont f;
            f.SetHeight(-15);
            f.SetStyle(style);
            f.SetColor(clWhite);
            c.SetFont(f);
            c.SetBrushStyle(bsClear);
            c.TextOut(5, 8, "0123 km/h");
        };
        const std::vector<TPoint> qt = InkBox(Render<TQtCanvas>(draw));
        const std::vector<TPoint> cairo = InkBox(Render<TCairoCanvas>(draw));
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(qt[i].X, cairo[i].X, 1) << "style " << int(style) << " corner " << i;
            EXPECT_NEAR(qt[i].Y, cairo[i].Y, 1) << "style " << int(style) << " corner " << i;
        }
    }
}

TEST(CairoCanvasText, MetricsMatchQt) {
    // What the gauge measures: values, units, captions. Qt kerns pairs like
    // "AV" and "Wa", which cairo's toy text does not, so those are measured
    // on their own below.
    const char* const plain[] = {"0", "100", "-20.5", "km/h", "Rondex", "1 234,5", "\u00b0C"};
    TBitmap qtBits(1, 1), cairoBits(1, 1);
    TQtCanvas qt(qtBits);
    TCairoCanvas cairo(cairoBits);
    int worstWidth = 0, worstKerned = 0;
    for (int style = 0; style < 4; ++style)
        for (std::int32_t px = 8; px <= 20; ++px) {
            TFont f;
            f.SetName(style % 2 ? "Liberation Sans" : "Arial");
            f.SetHeight(-px);
            f.SetStyle(TFontStyles((style & 1 ? fsBold : 0) | (style & 2 ? fsItalic : 0)));
            qt.SetFont(f);
            cairo.SetFont(f);
            EXPECT_EQ(qt.TextHeight("0"), cairo.TextHeight("0")) << px << " px, style " << style;
            for (const char* text : plain) {
                const int d = std::abs(qt.TextWidth(text) - cairo.TextWidth(text));
                worstWidth = std::max(worstWidth, d);
                EXPECT_LE(d, 1) << '"' << text << "\" at " << px << " px, style " << style;
            }
            const int k = std::abs(qt.TextWidth("AVAWa To") - cairo.TextWidth("AVAWa To"));
            worstKerned = std::max(worstKerned, k);
        }
    std::cout << "widest difference " << worstWidth << " px, kerned text " << worstKerned << " px\n";
    EXPECT_EQ(qt.TextWidth(""), cairo.TextWidth(""));
    // Broken UTF-8 is measured, not refused: as U+FFFD for each broken piece.
    EXPECT_GT(cairo.TextWidth("a\xff\xfe"), cairo.TextWidth("a"));
    EXPECT_EQ(cairo.TextWidth("a\xff\xfe"), cairo.TextWidth("a\uFFFD\uFFFD"));
    EXPECT_EQ(cairo.TextWidth("a\xE2\x82"), cairo.TextWidth("a\uFFFD"));
}

TEST(CairoCanvasText, WidthsDoNotDependOnWhatWasMeasuredBefore) {
    // Advances are kept per font and character: a canvas that has measured
    // many texts in several fonts, and more characters than it keeps, gives
    // every width a fresh canvas gives.
    const auto font = [](const char* Name, std::int32_t Height, TFontStyles Style) {
        TFont f;
        f.SetName(Name);
        f.SetHeight(Height);
        f.SetStyle(Style);
        return f;
    };
    const TFont fonts[] = {font("Arial", -11, 0), font("Arial", -11, fsBold), font("Times New Roman", -11, 0),
                           font("Arial", -24, fsItalic)};
    const std::string texts[] = {"-1.797693135E+308", "0", "km/h", "\u00b0C \u00e9\u00e9", "a\xff", ""};
    std::string many;
    for (char32_t c = 0x100; c < 0x100 + 5000; ++c) many += Utf16ToUtf8(std::u16string(1, char16_t(c)));
    TBitmap bits(1, 1);
    TCairoCanvas used(bits);
    for (int round = 0; round < 2; ++round)
        for (const TFont& f : fonts) {
            used.SetFont(f);
            used.TextWidth(many);
            for (const std::string& text : texts) {
                TBitmap freshBits(1, 1);
                TCairoCanvas fresh(freshBits);
                fresh.SetFont(f);
                EXPECT_EQ(used.TextWidth(text), fresh.TextWidth(text)) << f.Name() << ' ' << text;
            }
        }
}

// A canvas that draws on its own bitmap and reads back a pixel.
struct TExtremes : ::testing::Test {
    TBitmap Bits{kW, kH};
    std::uint32_t At(std::int32_t x, std::int32_t y) {
        return Bits.Pixel(x, y);
    }
};

TEST_F(TExtremes, DrawWithoutOverflowOrHang) {
    constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
    Bits.Fill(kBackground);
    TCairoCanvas c(Bits);
    c.SetBrushColor(RGB(1, 2, 3));
    c.SetPenColor(RGB(200, 0, 0));
    for (const std::int32_t width : {1, 3, 10, hi, lo}) {
        c.SetPenWidth(width);
        c.MoveTo(lo, lo);
        c.LineTo(hi, hi);
        c.LineTo(lo, hi);
        c.LineTo(hi, lo);
        const TPoint pts[] = {{lo, lo}, {hi, 0}, {0, hi}, {lo, hi}, {hi, hi}};
        c.Polyline(pts, 5);
        c.Polygon(pts, 5);
        c.Ellipse(lo, lo, hi, hi);
        c.Ellipse(hi, hi, lo, lo);
        c.Ellipse(-3, lo, 40, hi);
        c.Arc(lo, lo, hi, hi, lo, 0, hi, 0);
        c.Arc(lo, 0, hi, 20, 0, lo, 0, lo);
        c.Arc(-2, -2, hi, hi, hi, lo, hi, lo);
        c.SetFlatPen(width, RGB(0, 200, 0));
        c.Arc(lo, lo, hi, hi, 0, 0, 0, 0);
    }
    TFont huge;
    huge.SetHeight(lo);
    c.SetFont(huge);
    c.TextOut(lo, hi, "88");
    c.TextOut(hi, lo, "88");
    EXPECT_GE(c.TextWidth("88"), 0);
    huge.SetHeight(hi);
    c.SetFont(huge);
    c.TextOut(lo, lo, "88");
    const TGraphic g(Pattern(5, 4));
    c.StretchDraw({lo, lo, hi, hi}, g);
    c.StretchDraw({hi - 1, hi - 1, hi, hi}, g);
    c.Draw(lo, hi, g.Pixels());
    c.Draw(hi, lo, g.Pixels());
    c.FillRect({lo, lo, hi, hi});
    // A line across all of int32 still lands on its row, a polygon spanning
    // it covers the surface, and every pixel stays opaque.
    c.SetPenWidth(1);
    c.SetPenColor(RGB(9, 9, 9));
    c.MoveTo(lo, 7);
    c.LineTo(hi, 7);
    c.SetBrushColor(RGB(0, 90, 0));
    c.SetPenStyle(psClear);
    const TPoint tri[] = {{lo, 30}, {hi, 30}, {0, hi}};
    c.Polygon(tri, 3);
    const auto px = c.Pixels();
    ASSERT_TRUE(px);
    for (std::int32_t x = 0; x < kW; ++x) {
        EXPECT_EQ(At(x, 7), ColorToPixel(RGB(9, 9, 9))) << x;
        EXPECT_EQ(At(x, 40), ColorToPixel(RGB(0, 90, 0))) << x;
    }
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x) ASSERT_EQ(At(x, y) >> 24, 0xFFu) << x << ',' << y;
}

TEST(CairoCanvas, PixelsAreOpaqueAndCurrentWhileItDraws) {
    // The anti-aliased surface reads the pixels between plain drawing calls.
    TBitmap bits(kW, kH);
    bits.Fill(kBackground);
    TCairoCanvas c(bits);
    c.SetPenWidth(4);
    c.SetPenColor(RGB(10, 20, 30));
    c.SetBrushColor(RGB(200, 100, 50));
    const TPoint pts[] = {{2, 2}, {60, 10}, {30, 45}};
    c.Polygon(pts, 3);
    TFont f;
    c.SetFont(f);
    c.TextOut(20, 20, "42");
    auto px = c.Pixels();
    ASSERT_TRUE(px);
    EXPECT_EQ(px->Bits, bits.Bits());
    EXPECT_EQ(px->Stride, bits.Stride());
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x) ASSERT_EQ(bits.Pixel(x, y) >> 24, 0xFFu) << x << ',' << y;
    EXPECT_EQ(bits.Pixel(30, 14), ColorToPixel(RGB(200, 100, 50)));
    // Written behind the canvas's back, then drawn over: both survive.
    bits.SetPixel(1, 40, 0xFF0000FFu);
    c.PixelsChanged();
    c.SetBrushColor(RGB(0, 255, 0));
    c.FillRect({0, 41, 4, 44});
    c.Pixels();
    EXPECT_EQ(bits.Pixel(1, 40), 0xFF0000FFu);
    EXPECT_EQ(bits.Pixel(1, 42), ColorToPixel(RGB(0, 255, 0)));
}

TEST(CairoCanvas, CanvasForDrawsOnTheGivenBitmap) {
    TBitmap first(4, 4), second(8, 6);
    TCairoCanvas c(first);
    auto other = c.CanvasFor(second);
    ASSERT_NE(dynamic_cast<TCairoCanvas*>(other.get()), nullptr);
    other->SetBrushColor(RGB(1, 200, 3));
    other->FillRect({0, 0, 8, 6});
    const auto px = other->Pixels();
    ASSERT_TRUE(px);
    EXPECT_EQ(px->Bits, second.Bits());
    EXPECT_EQ(second.Pixel(7, 5), ColorToPixel(RGB(1, 200, 3)));
    EXPECT_EQ(first.Pixel(3, 3), 0xFF000000u);
    // An empty bitmap has no pixels to hand out but still measures text.
    TBitmap none;
    auto empty = c.CanvasFor(none);
    EXPECT_FALSE(empty->Pixels());
    empty->FillRect({0, 0, 10, 10});
    EXPECT_GT(empty->TextWidth("10"), 0);
}

} // namespace
} // namespace rondex::light
