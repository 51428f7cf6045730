// SPDX-License-Identifier: MIT
// One rebuild and paint of a shown 250 x 250 gauge at the worst settings of
// the bounds test (tests/gauge/BoundsTest.cpp), plain and anti-aliased,
// against the floor of the same rebuild at the default settings, measured in
// the same run. Each benchmark's argument is a row of the table below (the
// label names it) and 0 plain or 1 anti-aliased; the ratio to the floor of
// the same mode is the figure to watch. BM_AddZones times adding many zones
// one at a time against its own floor (see there).
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusAPI.h"

#include "BenchMain.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace rondex;

constexpr int Size = 250;
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

struct TCase {
    const char* Name;
    std::function<void(TRondex&)> Set;
};

TBitmap Picture(std::int32_t w, std::int32_t h) {
    TBitmap b(w, h);
    b.Fill(0xFF336699);
    return b;
}

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"defaults (the floor)", [](TRondex&) {}},
        {"tick counts", [](TRondex& g) {
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMinor().SetCount(IntMax);
         }},
        {"100 discs of int radius", [](TRondex& g) {
             g.Scale().TicksMajor().SetShape(tsCircle);
             g.Scale().TicksMajor().SetCount(100);
             g.Scale().TicksMajor().SetLength(IntMax);
         }},
        {"wide disc ticks of int length", [](TRondex& g) {
             for (TTicks* t : {&g.Scale().TicksMajor(), &g.Scale().TicksMinor()}) {
                 t->SetShape(tsCircle);
                 t->SetLength(IntMax);
                 t->SetWidth(IntMax);
             }
         }},
        {"wide disc ticks at int count", [](TRondex& g) {
             g.Scale().TicksMajor().SetShape(tsCircle);
             g.Scale().TicksMajor().SetCount(IntMax);
             g.Scale().TicksMajor().SetLength(IntMax);
             g.Scale().TicksMajor().SetWidth(IntMax);
         }},
        {"tick pen widths", [](TRondex& g) {
             g.Scale().TicksMajor().SetWidth(IntMax);
             g.Scale().TicksMinor().SetWidth(IntMax);
         }},
        {"value font 65535", [](TRondex& g) { g.Scale().Font().SetHeight(65535); }},
        {"caption font 65535", [](TRondex& g) {
             g.SetCaption("\xC3\xA9\xC3\xA9");
             g.Font().SetHeight(65535);
         }},
        {"needle width", [](TRondex& g) { g.Needles().Items(0).SetWidth(IntMax); }},
        {"knob radius", [](TRondex& g) { g.Needles().Items(0).Center().SetRadius(IntMax); }},
        {"frames", [](TRondex& g) {
             g.SetBevelInner(bvLowered);
             g.SetBevelWidth(IntMax);
             g.SetBorderWidth(IntMax);
         }},
        {"picture 2000 x 2000 stretched", [](TRondex& g) {
             g.Scale().Picture().SetBitmap(Picture(2000, 2000));
             g.Scale().SetOptions(g.Scale().Options() | soPictureStretch);
         }},
        {"2000 zones", [](TRondex& g) {
             for (int i = 0; i < 2000; ++i) g.Scale().Zones().Add().SetPosition(i * 0.05L);
         }},
        {"2000 needles", [](TRondex& g) {
             for (int i = 0; i < 2000; ++i) g.Needles().Add().SetPosition(i * 0.05L);
         }},
    };
    return cases;
}

void BM_WorstCaseRebuild(benchmark::State& State) {
    const TCase& c = Cases()[std::size_t(State.range(0))];
    const bool antiAliased = State.range(1) != 0;
    State.SetLabel(c.Name);
    if (antiAliased && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TRondex gauge;
    gauge.resize(Size, Size);
    gauge.SetUseGDIPlus(antiAliased);
    c.Set(gauge);
    gauge.show();
    while (!gauge.windowHandle() || !gauge.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (auto _ : State) {
        gauge.InvalidateGauge();
        gauge.repaint();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_WorstCaseRebuild)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 13, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// 2000 zones added one at a time to a hidden gauge, each addition reported
// and checked against the needle. The floor adds them without writing a
// position, so it pays for every report and needle check but no re-sort;
// the rows write rising positions (all different) and the fuzzer's pattern,
// positions repeating from 0 .. 100 (ties, so the full quicksort runs).
enum TZoneAdds { zaFloor, zaRising, zaRepeating };
const char* const ZoneAddNames[] = {"added, no position (the floor)", "rising positions",
                                    "positions 0 .. 100 repeating"};
constexpr int ZoneCount = 2000;

// Named for bench/callgrind.sh, which counts the instructions inside it.
[[gnu::noinline]] void CountedZoneAdditions(TRondex& Gauge, TZoneAdds Kind) {
    TZones& zones = Gauge.Scale().Zones();
    for (int i = 0; i < ZoneCount; ++i) {
        TZone& zone = zones.Add();
        if (Kind == zaRising) zone.SetPosition(i * 0.05L);
        if (Kind == zaRepeating) zone.SetPosition(Extended(i * 7 % 101));
    }
}

void BM_AddZones(benchmark::State& State) {
    const auto kind = TZoneAdds(State.range(0));
    State.SetLabel(ZoneAddNames[kind]);
    TRondex gauge;
    for (auto _ : State) {
        CountedZoneAdditions(gauge, kind);
        State.PauseTiming();
        gauge.Scale().Zones().Clear();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AddZones)->DenseRange(zaFloor, zaRepeating)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--zones") {
        // One run of the additions, for callgrind: --zones 0|1|2.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        TRondex gauge;
        CountedZoneAdditions(gauge, TZoneAdds(std::clamp(std::atoi(argv[2]), 0, 2)));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!rondex::bench::InitBenchmarks(argc, argv)) return 1;
    QApplication app(argc, argv);
    LoadGdiPlus();
    const int result = rondex::bench::RunBenchmarks();
    UnloadGdiPlus();
    return result;
}
