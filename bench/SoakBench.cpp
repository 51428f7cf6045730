// SPDX-License-Identifier: MIT
// The demo window left running: ten minutes of its timers, simulated. The
// sweep timer (every 20 ms) and the clock timer (every 100 ms) are driven
// through their handlers with a simulated time of day, and every tick lets
// the window's repaints run, as the event loop would; no wall time passes
// between ticks. The zone log keeps every line by design, so it is emptied
// at each simulated minute and its text length is reported beside the
// memory: what resident memory still grows by is the gauge's own.
//
// Counters: rss_growth_kb_per_hour from the end of the first simulated
// minute (caches warm) to the end, the same over the second half alone
// (rss_late_growth_kb_per_hour), the heap in use likewise
// (heap_growth_kb_per_hour), log_lines written, paints and ticks.
#include "demo/uMain.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

using namespace rondex;

double ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Bytes the allocator has handed out and not had back: unlike resident
// memory it does not move with pages the allocator keeps for reuse.
double HeapInUseKb() { return double(mallinfo2().uordblks) / 1024.0; }

void Soak(benchmark::State& State, bool AntiAliased) {
    constexpr int Minutes = 10, SweepMs = 20, ClockMs = 100;
    for (auto _ : State) {
        demo::SweepDirection = 0;
        demo::TfrmMain window;
        window.show();
        QCoreApplication::processEvents();
        window.chkUseGDIPlus->setChecked(AntiAliased && GdiPlusLoaded());
        int paints = 0;
        window.dg->OnPaint = [&paints](TObject*) { ++paints; };
        std::int64_t logLines = 0;
        std::vector<double> rss, heap; // at the end of each simulated minute
        for (int ms = 0; ms < Minutes * 60 * 1000; ms += SweepMs) {
            window.tmrPositionTimer();
            if (ms % ClockMs == 0) {
                const int s = ms / 1000;
                window.ShowTime(10 + s / 3600, s / 60 % 60, s % 60);
            }
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if ((ms + SweepMs) % 60000 == 0) {
                logLines += window.Memo1->document()->blockCount() - 1;
                window.Memo1->clear();
                rss.push_back(ResidentKb());
                heap.push_back(HeapInUseKb());
            }
        }
        const double hours = (Minutes - 1) / 60.0;
        // The second half alone: a growth that only the first minutes show
        // is caches filling, one that goes on is a leak.
        const std::size_t half = rss.size() / 2;
        State.counters["rss_late_growth_kb_per_hour"] =
            (rss.back() - rss[half]) / (double(rss.size() - 1 - half) / 60.0);
        State.counters["rss_start_kb"] = rss.front();
        State.counters["rss_end_kb"] = rss.back();
        State.counters["rss_growth_kb_per_hour"] = (rss.back() - rss.front()) / hours;
        State.counters["heap_growth_kb_per_hour"] = (heap.back() - heap.front()) / hours;
        State.counters["log_lines"] = double(logLines);
        State.counters["paints"] = paints;
        State.counters["ticks"] = Minutes * 60 * 1000 / SweepMs;
    }
}

void BM_SoakPlain(benchmark::State& s) { Soak(s, false); }
void BM_SoakAntiAliased(benchmark::State& s) { Soak(s, true); }
BENCHMARK(BM_SoakPlain)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SoakAntiAliased)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRendererSession renderer;
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
