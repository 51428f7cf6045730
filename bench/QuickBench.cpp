// SPDX-License-Identifier: MIT
// The QML gauge through the scene graph, beside the widget.
//
// A needle move of a 250 x 250 Gauge in a shown QQuickWindow of the
// offscreen platform with the software scene graph: the move, then the
// frame the window's update request renders (polish, where the gauge draws,
// synchronisation, the scene graph's render of the dirty region and the
// flush to the window), which is what a QML program pays per move. The
// widget's own paints are rondex_bench's.
//
// A dashboard: 100 gauges of 150 px in one window, every needle moved by a
// real 50 Hz QTimer for a few seconds (RONDEX_FLEET_SECONDS, default 5), as
// QML gauges and as widgets in the same process; the per cent of one core
// each takes (getrusage over wall time), and the QML fleet's ratio to the
// widgets'.
//
// For instruction counts, `bench/callgrind.sh` runs `rondex_quick_bench
// --paints KIND N` with KIND plain or aa (one move of the 250 px gauge and
// its frame), fleet-plain or fleet-aa (one tick of the 100 QML gauges and
// their frame), widget-fleet-plain or widget-fleet-aa (the same tick of 100
// widgets).
#include "gauge/Rondex.h"
#include "quick/Gauge.h"
#include "render/DynamicGDIPlusAPI.h"

#include "BenchMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rondex;
using bench::CountedPaints;

constexpr int Size = 250;
constexpr double Positions[2] = {30, 70};

void WaitExposed(QWindow* Window) {
    while (!Window || !Window->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// The frame the window's update request brings, delivered at once rather
// than on the platform's timer.
void RenderFrame(QQuickWindow& Window) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&Window, &request);
}

// A shown window of one gauge, drawn once, so its scale image is cached.
struct TShownQuick {
    explicit TShownQuick(bool AntiAliased) {
        Window.resize(Size, Size);
        Gauge = new TQuickRondex(Window.contentItem());
        Gauge->setSize(QSizeF(Size, Size));
        Gauge->setUseAntiAliasing(AntiAliased);
        Window.show();
        WaitExposed(&Window);
        RenderFrame(Window);
    }
    void Move(int I) {
        Gauge->setValue(Positions[I & 1]);
        RenderFrame(Window);
    }
    QQuickWindow Window;
    TQuickRondex* Gauge = nullptr;
};

void BM_QuickNeedleMove(benchmark::State& State) {
    const bool aa = State.range(0) != 0;
    if (aa && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TShownQuick shown(aa);
    int i = 0;
    for (auto _ : State) shown.Move(++i);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_QuickNeedleMove)->ArgName("aa")->Arg(0)->Arg(1);

// --- 100 gauges at 50 Hz -----------------------------------------------------

constexpr int Columns = 10, Rows = 10, Side = 150;
constexpr int TickMilliseconds = 20;

// Each gauge sweeps at a pace and phase of its own, the same in both fleets.
double SweepAt(int Step, std::size_t I) {
    return 50 + 45 * std::sin(0.05 * double(Step) * (1 + 0.01 * double(I)) + double(I));
}

struct TFleet {
    virtual ~TFleet() = default;
    virtual void Tick() = 0;
    // The paints a tick brings, at once.
    virtual void Frame() = 0;
    int Step = 0;
};

struct TQuickFleet final : TFleet {
    explicit TQuickFleet(bool AntiAliased) {
        Window.resize(Columns * Side, Rows * Side);
        for (int i = 0; i < Columns * Rows; ++i) {
            auto* g = new TQuickRondex(Window.contentItem());
            g->setPosition(QPointF((i % Columns) * Side, (i / Columns) * Side));
            g->setSize(QSizeF(Side, Side));
            g->setUseAntiAliasing(AntiAliased);
            Gauges.push_back(g);
        }
        Window.show();
        WaitExposed(&Window);
        RenderFrame(Window);
    }
    void Tick() override {
        ++Step;
        for (std::size_t i = 0; i < Gauges.size(); ++i) Gauges[i]->setValue(SweepAt(Step, i));
    }
    void Frame() override { RenderFrame(Window); }
    QQuickWindow Window;
    std::vector<TQuickRondex*> Gauges;
};

struct TWidgetFleet final : TFleet {
    explicit TWidgetFleet(bool AntiAliased) {
        Window.resize(Columns * Side, Rows * Side);
        for (int i = 0; i < Columns * Rows; ++i) {
            auto* g = new TRondex(&Window);
            g->Needles().Add();
            g->SetUseGDIPlus(AntiAliased);
            g->setGeometry((i % Columns) * Side, (i / Columns) * Side, Side, Side);
            Gauges.push_back(g);
        }
        Window.show();
        WaitExposed(Window.windowHandle());
        Window.repaint();
    }
    void Tick() override {
        ++Step;
        for (std::size_t i = 0; i < Gauges.size(); ++i) Gauges[i]->SetPosition(SweepAt(Step, i));
    }
    void Frame() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
    QWidget Window;
    std::vector<TRondex*> Gauges;
};

std::unique_ptr<TFleet> MakeFleet(bool Quick, bool AntiAliased) {
    if (Quick) return std::make_unique<TQuickFleet>(AntiAliased);
    return std::make_unique<TWidgetFleet>(AntiAliased);
}

// Per cent of one core each fleet took in this run, by (quick, aa).
std::map<std::pair<bool, bool>, double>& Measured() {
    static std::map<std::pair<bool, bool>, double> measured;
    return measured;
}

void BM_Fleet(benchmark::State& State) {
    const bool quick = State.range(0) != 0, aa = State.range(1) != 0;
    if (aa && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    const std::unique_ptr<TFleet> fleet = MakeFleet(quick, aa);
    for (auto _ : State) {
        // The window's own update requests paint, as in a program.
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&fleet] { fleet->Tick(); });
        QEventLoop loop;
        QTimer::singleShot(int(bench::FleetSeconds() * 1000), &loop, &QEventLoop::quit);
        const int step0 = fleet->Step;
        const double cpu0 = bench::CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        timer.start(TickMilliseconds);
        loop.exec();
        timer.stop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = bench::CpuSeconds() - cpu0;
        State.SetIterationTime(wall);
        const double percent = 100 * cpu / wall;
        Measured()[{quick, aa}] = percent;
        State.counters["cpu_pct"] = percent;
        State.counters["ticks_per_s"] = (fleet->Step - step0) / wall;
        if (quick && Measured().count({false, aa}) && Measured()[{false, aa}] > 0)
            State.counters["x_widgets"] = percent / Measured()[{false, aa}];
    }
    QCoreApplication::processEvents();
}
// The widgets first: the QML fleet's ratio is taken to them.
BENCHMARK(BM_Fleet)->ArgNames({"quick", "aa"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int RunCounted(const std::string& Kind, int N) {
    const bool aa = Kind.size() >= 2 && Kind.compare(Kind.size() - 2, 2, "aa") == 0;
    if (aa && !GdiPlusLoaded()) return 2;
    if (Kind == "plain" || Kind == "aa") {
        TShownQuick shown(aa);
        int i = 0;
        CountedPaints([&] { shown.Move(++i); }, N);
    } else if (Kind.rfind("fleet-", 0) == 0 || Kind.rfind("widget-fleet-", 0) == 0) {
        const std::unique_ptr<TFleet> fleet = MakeFleet(Kind[0] == 'f', aa);
        CountedPaints([&] { fleet->Tick(); fleet->Frame(); }, N);
    } else {
        return 1;
    }
    QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    const bool counted = rondex::bench::CountedRun(argc, argv);
    if (!counted && !rondex::bench::InitBenchmarks(argc, argv)) return 1;
    QApplication app(argc, argv);
    LoadGdiPlus();
    const int result = counted ? RunCounted(argv[2], std::atoi(argv[3])) : rondex::bench::RunBenchmarks();
    UnloadGdiPlus();
    return result;
}
