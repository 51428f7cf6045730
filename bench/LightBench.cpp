// SPDX-License-Identifier: MIT
// What one needle move of a 250 x 250 lightweight gauge costs, measured
// against the floor: one fl_draw_image of an image that size plus the same
// needle stroked with cairo directly. A paint is the FLTK flush of a shown
// window and the X round trip after it, on both sides. Run it under a
// display (xvfb-run will do).
#include "BenchMain.h"
#include "NeedleFloor.h"
#include "light/Rondex.h"
#include "light/Snapshot.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using bench::CountedPaints;

constexpr int Size = 250;
constexpr Extended Positions[2] = {30, 70};

void Flush() {
    Fl::flush();
    XSync(fl_display, False);
}

// A shown gauge filling its window (one needle, the standalone ticks),
// painted once, so its scale image is cached.
struct TShownGauge {
    explicit TShownGauge(bool AntiAliased) {
        Window.end();
        Gauge.Control()->size(Size, Size);
        Gauge.Needles().Add();
        Gauge.Scale().TicksMajor().SetLength(15);
        Gauge.Scale().TicksMinor().SetCount(4);
        Gauge.Scale().TicksMinor().SetLength(10);
        Gauge.SetUseGDIPlus(AntiAliased);
        light::ReadWindowPixels(Window);
    }
    Fl_Window Window{Size, Size};
    light::TRondex Gauge{&Window};
};

void NeedleMove(benchmark::State& State, bool AntiAliased, bool Rebuild) {
    TShownGauge shown(AntiAliased);
    int i = 0;
    for (auto _ : State) {
        if (Rebuild) shown.Gauge.InvalidateGauge();
        shown.Gauge.SetPosition(Positions[++i & 1]);
        Flush();
    }
}

// The worst settings of the bounded-work table that the fuzzer found slow on
// the plain canvas, rebuilt and painted in full at every iteration; the
// first row, the defaults, is their floor.
constexpr std::int32_t IntMax = 2147483647;

const std::vector<std::pair<const char*, std::function<void(light::TRondex&)>>>& WorstCases() {
    static const std::vector<std::pair<const char*, std::function<void(light::TRondex&)>>> cases = {
        {"defaults (the floor)", [](light::TRondex&) {}},
        {"thin discs holding the area", [](light::TRondex& g) {
             g.Scale().TicksMajor().SetShape(tsCircle);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
         }},
        {"wide discs holding the area", [](light::TRondex& g) {
             for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
                 t->SetShape(tsCircle);
                 t->SetLength(IntMax);
                 t->SetWidth(IntMax);
             }
             g.Scale().TicksMajor().SetCount(IntMax);
         }},
        {"long wide line ticks", [](light::TRondex& g) {
             for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
                 t->SetCount(IntMax);
                 t->SetLength(IntMax);
                 t->SetWidth(IntMax);
             }
         }},
        {"long values at the top tick counts", [](light::TRondex& g) {
             g.Scale().SetMax(1e308L);
             g.Scale().SetMin(-1e308L);
             g.Scale().SetDecimals(9);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
         }},
    };
    return cases;
}

void BM_LightPlainWorstCaseRebuild(benchmark::State& State) {
    const auto& c = WorstCases()[std::size_t(State.range(0))];
    State.SetLabel(c.first);
    TShownGauge shown(false);
    c.second(shown.Gauge);
    for (auto _ : State) {
        shown.Gauge.InvalidateGauge();
        Flush();
    }
}

void BM_LightPlainNeedleMove(benchmark::State& s) { NeedleMove(s, false, false); }
void BM_LightAntiAliasedNeedleMove(benchmark::State& s) { NeedleMove(s, true, false); }
void BM_LightAntiAliasedRebuild(benchmark::State& s) { NeedleMove(s, true, true); }

// The floor: the scale image copied under the needle, the needle stroked by
// cairo, and the result shown in one block.
class TFloorBox : public Fl_Widget {
public:
    TFloorBox() : Fl_Widget(0, 0, Size, Size), Scale(Size * Size, 0xFFF0F0F0u), Target(Scale.size()) {
        light::TRondex probe;
        for (int k = 0; k < 2; ++k) Spots[k] = bench::SpotFor(probe.Scale(), Size, Positions[k]);
    }
    void draw() override {
        Target = Scale;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(Target.data()), CAIRO_FORMAT_RGB24, Size, Size, Size * 4);
        cairo_t* cr = cairo_create(surface);
        const double knob[3] = {0.5, 0.5, 0.5};
        bench::StrokeNeedle(cr, Spots[Next & 1], 5, 5, knob);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        // The one block, with the fastest layout fl_draw_image takes.
        Rgb.resize(std::size_t(Size) * Size * 3);
        for (std::size_t p = 0; p < Target.size(); ++p) {
            Rgb[3 * p] = uchar(Target[p] >> 16);
            Rgb[3 * p + 1] = uchar(Target[p] >> 8);
            Rgb[3 * p + 2] = uchar(Target[p]);
        }
        fl_draw_image(Rgb.data(), x(), y(), Size, Size, 3);
    }
    int Next = 0;

private:
    std::vector<std::uint32_t> Scale, Target;
    std::vector<uchar> Rgb;
    bench::TNeedleSpot Spots[2];
};

void BM_LightFloor(benchmark::State& State) {
    Fl_Window window(Size, Size);
    auto* box = new TFloorBox;
    window.end();
    light::ReadWindowPixels(window);
    for (auto _ : State) {
        ++box->Next;
        box->redraw();
        Flush();
    }
}

// What a fresh off-screen image for every paint would add.
void BM_LightImageAllocation(benchmark::State& State) {
    for (auto _ : State) {
        TBitmap image(Size, Size);
        benchmark::DoNotOptimize(image.Bits());
    }
}

// For instruction counts, which do not depend on the machine's load:
// `valgrind --tool=callgrind --toggle-collect='*CountedPaints*'
// rondex_light_bench --paints plain|aa|floor N` counts N needle moves of one
// kind and nothing else, so the total divided by N is the cost of one.
// RONDEX_FAST_PATHS=direct-present counts the same moves shown through
// fl_draw_image, the way every visual that does not take the image's words
// goes. The X server's share shows in the same count taken of Xvfb itself,
// run under callgrind for two values of N.
int RunCounted(const std::string& Kind, int N) {
    if (Kind == "floor") {
        Fl_Window window(Size, Size);
        auto* box = new TFloorBox;
        window.end();
        light::ReadWindowPixels(window);
        CountedPaints([&] { ++box->Next; box->redraw(); Flush(); }, N);
        return 0;
    }
    if (Kind.rfind("plain-worst-", 0) == 0) {
        const std::size_t row = std::size_t(std::atoi(Kind.c_str() + 12));
        if (row >= WorstCases().size()) return 1;
        TShownGauge shown(false);
        WorstCases()[row].second(shown.Gauge);
        CountedPaints([&] { shown.Gauge.InvalidateGauge(); Flush(); }, N);
        return 0;
    }
    if (Kind != "plain" && Kind != "aa") return 1;
    TShownGauge shown(Kind == "aa");
    int i = 0;
    CountedPaints([&] { shown.Gauge.SetPosition(Positions[++i & 1]); Flush(); }, N);
    return 0;
}

BENCHMARK(BM_LightPlainNeedleMove);
BENCHMARK(BM_LightAntiAliasedNeedleMove);
BENCHMARK(BM_LightAntiAliasedRebuild);
BENCHMARK(BM_LightFloor);
BENCHMARK(BM_LightPlainWorstCaseRebuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightImageAllocation);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no display: run it under xvfb-run\n");
        return 1;
    }
    Fl::visual(FL_RGB);
    fl_open_display();
    if (rondex::bench::CountedRun(argc, argv)) return RunCounted(argv[2], std::atoi(argv[3]));
    if (!rondex::bench::InitBenchmarks(argc, argv)) return 1;
    return rondex::bench::RunBenchmarks();
}
