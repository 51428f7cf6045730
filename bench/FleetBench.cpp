// SPDX-License-Identifier: MIT
// A dashboard's load: 100 (or 400) gauges of 150 px in one shown window of
// the offscreen platform, every needle moved by a real 50 Hz QTimer, for a few
// seconds of the event loop. What it costs is the process's CPU time
// (getrusage) over the wall time, as per cent of one core, beside two floors
// run in the same process: the timer alone, and the same window of 100 bare
// widgets that each fill a box per tick. The ratios to those floors are
// what compare across machines; a loaded machine moves the per cents.
//
// RONDEX_FLEET_SECONDS sets the seconds per run (default 5). For instruction
// counts, `valgrind --tool=callgrind --toggle-collect='*CountedPaints*'
// rondex_fleet_bench --paints KIND N [GAUGES]` runs N ticks of one kind
// (timer, bare, plain or aa) back to back, each with the paints it brings,
// and nothing else; the total divided by N is the cost of one tick of all
// GAUGES (100 or 400). What a gauge costs should not grow with the window:
// a tick of 400 costs four of 100.
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusAPI.h"

#include "BenchMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using bench::CountedPaints;

constexpr int Side = 150;
constexpr int TickMilliseconds = 20;

// A bare widget that paints the box it is asked to, in one colour: what any
// widget pays for a small repaint.
class TBareWidget : public QWidget {
public:
    using QWidget::QWidget;
    void Tick(int Step) {
        // A box of about a moving needle's size, somewhere else each tick.
        const int x = 20 + (Step * 7) % (Side - 60), y = 20 + (Step * 11) % (Side - 60);
        update(QRect(x, y, 24, 24));
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter p(this);
        for (const QRect& r : Event->region()) p.fillRect(r, QColor(40, 90, 160));
    }
};

enum class TKind { Timer, Bare, Plain, AntiAliased };

// The window of Columns x Columns cells, shown and painted once, and what a
// tick does.
struct TFleet {
    explicit TFleet(TKind Kind, int Columns = 10) {
        Window.resize(Columns * Side, Columns * Side);
        for (int i = 0; i < Columns * Columns; ++i) {
            const QRect cell((i % Columns) * Side, (i / Columns) * Side, Side, Side);
            if (Kind == TKind::Bare) {
                auto* w = new TBareWidget(&Window);
                w->setAttribute(Qt::WA_OpaquePaintEvent);
                w->setGeometry(cell);
                Bare.push_back(w);
            } else if (Kind != TKind::Timer) {
                auto* g = new TRondex(&Window);
                g->Needles().Add();
                g->SetUseGDIPlus(Kind == TKind::AntiAliased);
                g->setGeometry(cell);
                Gauges.push_back(g);
            }
        }
        Window.show();
        while (!Window.windowHandle() || !Window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Window.repaint();
    }
    // Every needle moves: each gauge sweeps at a pace and phase of its own.
    void Tick() {
        ++Step;
        for (std::size_t i = 0; i < Gauges.size(); ++i)
            Gauges[i]->SetPosition(50 + 45 * std::sin(0.05 * double(Step) * (1 + 0.01 * double(i)) + double(i)));
        for (TBareWidget* w : Bare) w->Tick(Step + int(w->x() + w->y()));
    }
    QWidget Window;
    std::vector<TRondex*> Gauges;
    std::vector<TBareWidget*> Bare;
    int Step = 0;
};

// Per cent of one core each kind took, in this run.
std::map<TKind, double>& Measured() {
    static std::map<TKind, double> measured;
    return measured;
}

void Run(benchmark::State& State, TKind Kind, int Columns = 10) {
    if (Kind == TKind::AntiAliased && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TFleet fleet(Kind, Columns);
    for (auto _ : State) {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&fleet] { fleet.Tick(); });
        QEventLoop loop;
        QTimer::singleShot(int(bench::FleetSeconds() * 1000), &loop, &QEventLoop::quit);
        const int step0 = fleet.Step;
        const double cpu0 = bench::CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        timer.start(TickMilliseconds);
        loop.exec();
        timer.stop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = bench::CpuSeconds() - cpu0;
        State.SetIterationTime(wall);
        const double percent = 100 * cpu / wall;
        if (Columns == 10) Measured()[Kind] = percent;
        State.counters["cpu_pct"] = percent;
        State.counters["ticks_per_s"] = (fleet.Step - step0) / wall;
        State.counters["cpu_us_per_tick"] = 1e6 * cpu / std::max(1, fleet.Step - step0);
        for (const auto& [floor, name] : {std::pair{TKind::Timer, "x_timer"}, {TKind::Bare, "x_bare"}})
            if (Kind != floor && Measured().count(floor) && Measured()[floor] > 0)
                State.counters[name] = percent / Measured()[floor];
    }
    QCoreApplication::processEvents();
}

void BM_FleetTimerFloor(benchmark::State& s) { Run(s, TKind::Timer); }
void BM_FleetBareFloor(benchmark::State& s) { Run(s, TKind::Bare); }
void BM_FleetPlain(benchmark::State& s) { Run(s, TKind::Plain); }
void BM_FleetAntiAliased(benchmark::State& s) { Run(s, TKind::AntiAliased); }
// The floors first: the gauges' ratios are taken to them.
BENCHMARK(BM_FleetTimerFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetBareFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetPlain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetAntiAliased)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// 400 gauges, a window of four of the above: the ratios to the floors of 100
// are four times theirs when a gauge's cost stays flat.
void BM_Fleet400Plain(benchmark::State& s) { Run(s, TKind::Plain, 20); }
void BM_Fleet400AntiAliased(benchmark::State& s) { Run(s, TKind::AntiAliased, 20); }
BENCHMARK(BM_Fleet400Plain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fleet400AntiAliased)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int RunCounted(const std::string& Kind, int N, int Gauges) {
    const std::map<std::string, TKind> kinds = {
        {"timer", TKind::Timer}, {"bare", TKind::Bare}, {"plain", TKind::Plain}, {"aa", TKind::AntiAliased}};
    const auto kind = kinds.find(Kind);
    if (kind == kinds.end()) return 1;
    if (kind->second == TKind::AntiAliased && !GdiPlusLoaded()) return 2;
    if (Gauges != 100 && Gauges != 400) return 1;
    TFleet fleet(kind->second, Gauges == 400 ? 20 : 10);
    // A tick as the timer runs it, and the paints Qt's next update runs.
    CountedPaints([&fleet] {
        fleet.Tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }, N);
    QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool counted = rondex::bench::CountedRun(argc, argv);
    if (!counted && !rondex::bench::InitBenchmarks(argc, argv)) return 1;
    QApplication app(argc, argv);
    LoadGdiPlus();
    const int result = counted ? RunCounted(argv[2], std::atoi(argv[3]), argc >= 5 ? std::atoi(argv[4]) : 100) : rondex::bench::RunBenchmarks();
    UnloadGdiPlus();
    return result;
}
