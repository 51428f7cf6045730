// SPDX-License-Identifier: MIT
// The anti-aliased needle's line filled by the renderer's own polygon fill,
// against its floor: cairo_fill of the same path on a cairo surface over the
// same pixels, which gives the same pixels. The line is 3 px wide and crosses
// about 83 pixel rows, a needle at 20 to 70 degrees on a 250 px gauge; the
// two needle angles alternate so neither side repeats one fill.
#include "BenchMain.h"
#include "raster/CairoRaster.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using bench::CountedPaints;
using raster::TFixedPoint;

constexpr int Size = 250;
constexpr std::uint32_t Color = 0xFF000000u;
constexpr double Angles[2] = {40, 50};

struct TNeedleLine {
    explicit TNeedleLine(double Angle) {
        const double t = Angle * 3.14159265358979323846 / 180, c = std::cos(t), s = std::sin(t);
        // From the pivot to 1.5 widths short of the arrow's tip, as the gauge strokes it.
        const double x0 = 125, y0 = 125, length = 118 - 4.5, half = 1.5;
        const double x1 = x0 + length * c, y1 = y0 - length * s, nx = s * half, ny = c * half;
        const double corners[4][2] = {
            {x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
        for (int k = 0; k < 4; ++k)
            Points[k] = {std::int32_t(std::lround(corners[k][0] * 256)),
                         std::int32_t(std::lround(corners[k][1] * 256))};
    }
    TFixedPoint Points[4];
};

const TNeedleLine Lines[2] = {TNeedleLine(Angles[0]), TNeedleLine(Angles[1])};

struct TPixels {
    TPixels() : Bits(std::size_t(Size) * Size, 0xFFF0F0F0u) {
        Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Bits.data()),
                                                      CAIRO_FORMAT_ARGB32, Size, Size, Size * 4);
        Cr = cairo_create(Surface);
        cairo_set_source_rgb(Cr, 0, 0, 0);
    }
    ~TPixels() {
        cairo_destroy(Cr);
        cairo_surface_destroy(Surface);
    }
    void CairoFill(const TNeedleLine& Line) {
        cairo_move_to(Cr, Line.Points[0].X / 256.0, Line.Points[0].Y / 256.0);
        for (int k = 1; k < 4; ++k)
            cairo_line_to(Cr, Line.Points[k].X / 256.0, Line.Points[k].Y / 256.0);
        cairo_close_path(Cr);
        cairo_fill(Cr);
    }
    void OwnFill(const TNeedleLine& Line) {
        if (!raster::FillOpaque(Line.Points, 4, Color, Bits.data(), Size, Size, Size * 4))
            std::abort();
    }
    std::vector<std::uint32_t> Bits;
    cairo_surface_t* Surface;
    cairo_t* Cr;
};

void BM_NeedleLineCairoFill(benchmark::State& State) {
    TPixels pixels;
    int i = 0;
    for (auto _ : State)
        pixels.CairoFill(Lines[++i & 1]);
}

void BM_NeedleLineFillOpaque(benchmark::State& State) {
    TPixels pixels;
    int i = 0;
    for (auto _ : State)
        pixels.OwnFill(Lines[++i & 1]);
}

BENCHMARK(BM_NeedleLineCairoFill);
BENCHMARK(BM_NeedleLineFillOpaque);

// `--paints cairo|own N`: N fills of one kind, for bench/callgrind.sh.
int RunCounted(const std::string& Kind, int N) {
    TPixels pixels;
    int i = 0;
    if (Kind == "cairo")
        CountedPaints([&] { pixels.CairoFill(Lines[++i & 1]); }, N);
    else if (Kind == "own")
        CountedPaints([&] { pixels.OwnFill(Lines[++i & 1]); }, N);
    else
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (rondex::bench::CountedRun(argc, argv)) return RunCounted(argv[2], std::atoi(argv[3]));
    if (!rondex::bench::InitBenchmarks(argc, argv)) return 1;
    return rondex::bench::RunBenchmarks();
}
