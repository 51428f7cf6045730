// SPDX-License-Identifier: MIT
// The renderer's own polygon fill against the real cairo: the same polygon
// filled by both over the same noise must leave every pixel, and every
// padding word past the rows, the same.
#include "raster/CairoRaster.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace rondex::testing {
namespace {

using raster::FillOpaque;
using raster::TFixedPoint;

// Both fills are given rows of Width + Padding words, so a write past the right edge lands in
// noise that FirstDifference also compares.
constexpr int Padding = 3; // words past each row
constexpr double Pi = 3.14159265358979323846;

struct TCase {
    std::string Name;
    // In 1/256 pixel and possibly negative, since a line may run left or up from its start; the
    // fill test moves a copy onto the canvas before drawing. CairoFill reads the first point
    // unasked, so the list must not be empty.
    std::vector<TFixedPoint> Points;
    std::uint32_t Color;
    bool Translucent; // the noise under it premultiplied with its own alpha, else opaque
};

// Pixels of Width x Height, rows padded, filled with noise from Seed.
struct TCanvas {
    // The bits depend only on the arguments, so two canvases built alike hold the same words,
    // padding included, and any later difference comes from the fills.
    TCanvas(int Width, int Height, bool Translucent, std::uint32_t Seed)
        : Width(Width), Height(Height), RowWords(Width + Padding),
          Bits(std::size_t(RowWords) * Height) {
        std::mt19937 noise(Seed);
        for (std::uint32_t& b : Bits) {
            const std::uint32_t v = noise();
            if (!Translucent) {
                b = v | 0xFF000000u;
                continue;
            }
            // ARGB32 is premultiplied, so no colour channel may exceed alpha. The word 0x80FF4020
            // has alpha 128; its channels 255, 64 and 32 scale to 128, 32 and 16, which gives
            // 0x80802010.
            const std::uint32_t a = v >> 24;
            const auto scaled = [&](int Shift) {
                return (((v >> Shift) & 0xFF) * a / 255) << Shift;
            };
            b = a << 24 | scaled(16) | scaled(8) | scaled(0);
        }
    }
    // The order matters: Bits is sized from RowWords, so RowWords has to be declared, and thus
    // initialised, before it.
    int Width, Height, RowWords;
    std::vector<std::uint32_t> Bits;
};

void CairoFill(TCanvas& Canvas, const std::vector<TFixedPoint>& Points, std::uint32_t Color) {
    // The surface borrows the canvas's words rather than copying them, so cairo draws straight
    // into Bits and the canvas must outlive the surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(Canvas.Bits.data()), CAIRO_FORMAT_ARGB32, Canvas.Width,
        Canvas.Height, Canvas.RowWords * 4);
    cairo_t* cr = cairo_create(surface);
    // The alpha byte of Color is not passed on: cairo always paints an opaque source here, which
    // matches the opaque colours the table makes.
    cairo_set_source_rgb(cr, ((Color >> 16) & 0xFF) / 255.0, ((Color >> 8) & 0xFF) / 255.0,
                         (Color & 0xFF) / 255.0);
    // Dividing by 256 is exact in a double, so cairo's own conversion to 24.8 fixed point gets
    // back the very same coordinates.
    cairo_move_to(cr, Points[0].X / 256.0, Points[0].Y / 256.0);
    for (std::size_t k = 1; k < Points.size(); ++k)
        cairo_line_to(cr, Points[k].X / 256.0, Points[k].Y / 256.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Drawing may be pending until the flush; only after it may the words be read directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

// Where the two differ first, or "" when they do not.
std::string FirstDifference(const TCanvas& Ours, const TCanvas& Cairo) {
    // Goes through the padding too, so a reported x at or past Width means a stray write. With
    // Width 40 a row has 43 words, and word 84 is reported as (41, 1), which is padding.
    for (std::size_t k = 0; k < Ours.Bits.size(); ++k)
        if (Ours.Bits[k] != Cairo.Bits[k]) {
            char text[96];
            std::snprintf(text, sizeof text, "at (%d, %d): %08X, cairo %08X",
                          int(k % std::size_t(Ours.RowWords)), int(k / std::size_t(Ours.RowWords)),
                          Ours.Bits[k], Cairo.Bits[k]);
            return text;
        }
    return "";
}

TFixedPoint Fixed(double X, double Y) {
    // Rounds to the nearest 1/256 pixel, so small offsets survive as a few steps: 1.01 becomes
    // 259, and -0.01 becomes -3, which is outside the pixels.
    return {std::int32_t(std::lround(X * 256)), std::int32_t(std::lround(Y * 256))};
}

// A line from (X0, Y0) at Angle degrees, Length long and Width wide, as cairo
// strokes it with butt caps: the quadrilateral of its four corners.
std::vector<TFixedPoint> Line(double X0, double Y0, double Angle, double Length, double Width) {
    const double c = std::cos(Angle * Pi / 180), s = std::sin(Angle * Pi / 180);
    const double x1 = X0 + Length * c, y1 = Y0 + Length * s;
    // Half the width along the normal to the line. At angle 0 from (0, 0), length 10 and width 2,
    // the corners are (0, 1), (10, 1), (10, -1) and (0, -1), in order round the outline.
    const double nx = -s * Width / 2, ny = c * Width / 2;
    return {Fixed(X0 + nx, Y0 + ny), Fixed(x1 + nx, y1 + ny), Fixed(x1 - nx, y1 - ny),
            Fixed(X0 - nx, Y0 - ny)};
}

bool Rectilinear(const std::vector<TFixedPoint>& Points) {
    for (std::size_t k = 0; k < Points.size(); ++k) {
        // The modulo brings in the closing side from the last point to the first. A side of no
        // length counts as level. The test is on fixed-point values, so a slope too small to move
        // a corner by one step counts as level as well.
        const TFixedPoint a = Points[k], b = Points[(k + 1) % Points.size()];
        if (a.X != b.X && a.Y != b.Y) return false;
    }
    return true;
}

// The table: random lines at every angle, near-level and near-upright ones,
// random triangles and polygons, corners snapped to pixel and sub-row
// boundaries, and a few shapes picked by hand.
std::vector<TCase> Cases() {
    std::vector<TCase> cases;
    // The fixed seed makes a failing case come back under the same name on the next run. A draw
    // added or removed changes the cases that follow it.
    std::mt19937 random(20240611);
    const auto uniform = [&](double Lo, double Hi) {
        return std::uniform_real_distribution<double>(Lo, Hi)(random);
    };
    const auto color = [&] { return 0xFF000000u | std::uint32_t(random() & 0xFFFFFFu); };
    const auto add = [&](std::string Name, std::vector<TFixedPoint> Points) {
        // Opaque and translucent grounds alternate by position in the table, so shapes that were
        // filtered out do not upset the alternation.
        cases.push_back({std::move(Name), std::move(Points), color(), cases.size() % 2 == 1});
    };

    for (int k = 0; k < 1500; ++k) {
        const double width = k % 10 == 0 ? 0.5 : uniform(0.5, 12);
        // Every seventh line is short, and often wider than it is long.
        const double length = k % 7 == 0 ? uniform(0.2, 3) : uniform(3, 120);
        add("line " + std::to_string(k),
            Line(uniform(0, 4), uniform(0, 4), uniform(0, 360), length, width));
    }
    for (int k = 0; k < 400; ++k) {
        // k % 4 picks the axis and k % 5 the size of the tilt, from at most 0.5 degrees down to
        // 0.00005. The smallest tilts mostly vanish in the rounding to 1/256 pixel, hence the
        // check below.
        const double level = (k % 4) * 90 + uniform(-0.5, 0.5) * std::pow(10, -(k % 5));
        auto line = Line(uniform(0, 4), uniform(0, 4), level, uniform(1, 150), uniform(0.5, 12));
        // Those that came out level are cairo's boxes, refused below.
        if (!Rectilinear(line)) add("near-level " + std::to_string(k), std::move(line));
    }
    for (int k = 0; k < 30; ++k)
        add("long " + std::to_string(k), Line(uniform(0, 4), uniform(0, 4), uniform(0, 360),
                                              uniform(1000, 1500), uniform(0.5, 12)));
    // The gauge's own: a 3 px needle of about 83 rows and its head.
    for (double angle = 20; angle <= 70; angle += 2.5) {
        add("needle " + std::to_string(angle), Line(10.5, 100.5, -angle, 88, 3));
        // The angle is negated because y grows downwards, so the needle points up. The head's tip
        // is 100 pixels from the pivot, its base 10 back from the tip and 5 to either side of the
        // axis.
        const double c = std::cos(-angle * Pi / 180), s = std::sin(-angle * Pi / 180);
        const double tx = 10.5 + 100 * c, ty = 100.5 + 100 * s, bx = tx - 10 * c, by = ty - 10 * s;
        add("head " + std::to_string(angle),
            {Fixed(tx, ty), Fixed(bx - s * 5, by + c * 5), Fixed(bx + s * 5, by - c * 5)});
    }
    for (int k = 0; k < 1500; ++k) {
        std::vector<TFixedPoint> p;
        // Gives 3 to 16 points. Sixteen is the most that may be asked for here: the refusal test
        // expects seventeen to be declined.
        const int count = k % 3 == 0 ? 3 : 3 + int(random() % 14);
        // Every fifth polygon is squeezed into 2 x 2 pixels, so that many sides share a pixel.
        const double size = k % 5 == 0 ? 2 : 40;
        for (int i = 0; i < count; ++i) {
            TFixedPoint q = Fixed(uniform(0, size), uniform(0, size));
            // Onto pixel edges, or onto the sub-row boundaries where cairo's
            // rounding of a y to its grid turns.
            if (k % 4 == 1) q.X &= ~255;
            // Clearing the low eight bits drops the fraction: 423, or 1.65 pixels, becomes 256.
            if (k % 4 == 2) q.Y &= ~255;
            // With 15 sub-rows to a pixel, the turning points lie halfway between grid lines. A y
            // of 100 is 5.86 sub-rows, goes to 5.5, and comes back as 94.
            if (k % 4 == 3)
                q.Y = std::int32_t(std::lround((std::floor(q.Y * 15 / 256.0) + 0.5) * 256 / 15));
            p.push_back(q);
        }
        // Snapping can put all the points of a small triangle on one column. FillOpaque refuses
        // such a shape, which would count as a failure.
        if (!Rectilinear(p)) add("polygon " + std::to_string(k), p);
    }
    add("bow tie", {Fixed(1, 1), Fixed(20, 15), Fixed(20, 1), Fixed(1, 15)});
    // The sides to and from (1, 20) retrace each other and must cancel out.
    add("doubled back", {Fixed(1, 1), Fixed(30, 10), Fixed(1, 20), Fixed(30, 10), Fixed(2, 1)});
    // One self-crossing stroke whose middle is wound twice; cairo's default winding rule fills it,
    // where an even-odd fill would leave a hole.
    add("star", {Fixed(10, 0), Fixed(16, 20), Fixed(0, 7), Fixed(20, 7), Fixed(4, 20)});
    add("collinear", {Fixed(1, 1), Fixed(5, 3), Fixed(9, 5), Fixed(3, 9)});
    // Has sides of no length, the closing one among them, as the last point equals the first.
    add("repeated", {Fixed(1, 1), Fixed(1, 1), Fixed(9, 5), Fixed(9, 5), Fixed(3, 9), Fixed(1, 1)});
    add("house", {Fixed(2, 10), Fixed(10, 2), Fixed(18, 10), Fixed(18, 30), Fixed(2, 30)});
    // Its top is only five 1/256 steps wide, from 256 to 261.
    add("sliver", {Fixed(1, 1), Fixed(1.01, 40), Fixed(1.02, 1)});
    add("needle tip", {Fixed(5, 1), Fixed(5.1, 40), Fixed(4.9, 40)});
    return cases;
}

TEST(TCairoRaster, FillsEveryPixelAsCairoDoes) {
    int failures = 0;
    std::uint32_t seed = 1;
    for (const TCase& c : Cases()) {
        // The pixels just hold the polygon, with a margin of 0 to 2 pixels.
        std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (TFixedPoint p : c.Points) {
            x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
        }
        const int margin = int(seed % 3);
        std::vector<TFixedPoint> points = c.Points;
        for (TFixedPoint& p : points) {
            // Moving by whole pixels keeps each fraction, and so the coverage. The shift rounds
            // down for negatives too: with x0 = -300 and margin 1, x0 >> 8 is -2, the move is 768,
            // and the left edge lands at 468, inside pixel 1.
            p.X += (margin - (x0 >> 8)) * 256;
            p.Y += (margin - (y0 >> 8)) * 256;
        }
        // The right edge is rounded up and the left one down. For x0 = -300, x1 = 700 and margin 1
        // that is 3 + 2 + 2 = 7 pixels.
        const int width = ((x1 + 255) >> 8) - (x0 >> 8) + 2 * margin;
        const int height = ((y1 + 255) >> 8) - (y0 >> 8) + 2 * margin;
        TCanvas ours(width, height, c.Translucent, seed), cairo(width, height, c.Translucent, seed);
        ++seed;
        CairoFill(cairo, points, c.Color);
        const bool filled = FillOpaque(points.data(), points.size(), c.Color, ours.Bits.data(),
                                       width, height, ours.RowWords * 4);
        // A refusal is a failure here, so the table may hold only shapes that FillOpaque accepts.
        if (!filled) {
            ADD_FAILURE() << c.Name << ": refused";
        } else if (const std::string d = FirstDifference(ours, cairo); !d.empty()) {
            ADD_FAILURE() << c.Name << ": " << d;
        } else {
            continue;
        }
        // Reached only by failing cases; twenty of them end the run, to keep the log readable.
        if (++failures == 20) break;
    }
}

// Four channel values at once, one to each channel, to cover every pair of
// colour and pixel channel values at every coverage.
TEST(TCairoRaster, BlendsAsCairosLerpForEveryChannelValue) {
    int failures = 0;
    for (std::uint32_t c = 0; c < 256 && failures < 10; ++c) {
        // Each byte runs through all 256 values as c does, the last because 7 is odd. For c = 1
        // the colour is 0x075BFE01.
        const std::uint32_t color = c | (255 - c) << 8 | (c ^ 0x5A) << 16 | (c * 7 & 255) << 24;
        const raster::TOpaqueBlend blend(color);
        // Coverage 0 and 255 are left out; only partial coverage is compared.
        for (std::uint32_t a = 1; a < 255; ++a)
            for (std::uint32_t u = 0; u < 256; u += 4) {
                // For u = 8 this is 0x0B0A0908. One channel meets only every fourth pixel value;
                // it takes the four together to cover all 256.
                const std::uint32_t under = u | (u + 1) << 8 | (u + 2) << 16 | (u + 3) << 24;
                const std::uint32_t cairo = raster::CairoLerp(color, a, under);
                // Both forms of the blend are held to CairoLerp. The count rises only on a
                // mismatch, and nine are reported at most.
                if ((raster::BlendOpaque(color, a, under) != cairo ||
                     blend.Over(a, under) != cairo) &&
                    ++failures < 10)
                    ADD_FAILURE() << std::hex << color << " over " << under << " at " << a;
            }
    }
}

// What it cannot promise cairo's pixels for, it leaves alone.
TEST(TCairoRaster, RefusesWhatItCannotFillAsCairoDoes) {
    constexpr int W = 40, H = 30, Wide = 4100;
    const std::vector<TFixedPoint> triangle = {Fixed(2, 2), Fixed(30, 5), Fixed(10, 25)};
    std::vector<TFixedPoint> many;
    // The points lie on a circle of radius 10 well inside the pixels, so their number is the only
    // ground for refusal.
    for (int k = 0; k < 17; ++k)
        many.push_back(
            Fixed(20 + 10 * std::cos(k * 2 * Pi / 17), 15 + 10 * std::sin(k * 2 * Pi / 17)));
    struct TRefusal {
        const char* Name;
        std::vector<TFixedPoint> Points;
        // The defaults are acceptable values, so a row spells out only what it wants refused.
        std::uint32_t Color = 0xFF336699u;
        int Width = W, StrideWords = W + Padding;
    };
    const TRefusal refusals[] = {
        {"translucent colour", triangle, 0xFE336699u},
        {"two points", {Fixed(2, 2), Fixed(30, 5)}},
        {"seventeen points", many},
        {"left of the pixels", {Fixed(-0.01, 2), Fixed(30, 5), Fixed(10, 25)}},
        {"right of the pixels", {Fixed(2, 2), Fixed(40.01, 5), Fixed(10, 25)}},
        {"below the pixels", {Fixed(2, 2), Fixed(30, 5), Fixed(10, 30.01)}},
        {"a box, which cairo fills by other rules",
         {Fixed(2.5, 2.5), Fixed(30.2, 2.5), Fixed(30.2, 20.7), Fixed(2.5, 20.7)}},
        {"an L of level and upright sides",
         {Fixed(2, 2), Fixed(9, 2), Fixed(9, 9), Fixed(20, 9), Fixed(20, 20), Fixed(2, 20)}},
        {"wider than 4096 pixels",
         {Fixed(1, 1), Fixed(4099, 5), Fixed(1, 9)},
         0xFF336699u,
         Wide,
         Wide},
        {"rows shorter than the width", triangle, 0xFF336699u, W, W - 1},
    };
    for (const TRefusal& r : refusals) {
        TCanvas canvas(r.Width, H, false, 7);
        canvas.RowWords = r.StrideWords;
        // A refusal must come before the first write, so that a caller can still draw the shape
        // another way on untouched pixels.
        const std::vector<std::uint32_t> before = canvas.Bits;
        EXPECT_FALSE(FillOpaque(r.Points.data(), r.Points.size(), r.Color, canvas.Bits.data(),
                                r.Width, H, r.StrideWords * 4))
            << r.Name;
        EXPECT_TRUE(canvas.Bits == before) << r.Name;
    }
    TCanvas canvas(W, H, false, 7);
    // A stride of 162 bytes is long enough for the row but not a whole number of words.
    EXPECT_FALSE(FillOpaque(triangle.data(), 3, 0xFF336699u, canvas.Bits.data(), W, H, W * 4 + 2));
    // Null points and null pixels must each give false rather than be read or written.
    EXPECT_FALSE(FillOpaque(nullptr, 3, 0xFF336699u, canvas.Bits.data(), W, H, W * 4));
    EXPECT_FALSE(FillOpaque(triangle.data(), 3, 0xFF336699u, nullptr, W, H, W * 4));
}

} // namespace
} // namespace rondex::testing
