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
// (heap_growth_kb_per_hour), log_lines written, paints and ticks. Resident
// memory is also split into anonymous memory (heap, stacks: what a leak
// would grow) and file-backed pages (of mapped libraries and fonts
// touched for the first time, bounded by the files' sizes): rss_anon_ and
// rss_file_growth_kb_per_hour, with their late_ forms. RONDEX_SOAK_MINUTES
// runs longer (at least 4), RONDEX_SOAK_TRACE=1 prints every minute's figures.
//
// What the plain mode still grows by is glibc's, not a leak. The live heap
// (heaptrack, or massif) is the same after every minute's log clear, within
// a few kB. Qt's raster engine hands large fills (the demo's slider, in the
// Fusion style) to its global thread pool, eleven threads here, and chunks
// freed by one thread stay in that thread's malloc cache (tcache): counted
// as in use by mallinfo2 and kept resident. The cache holds at most 7
// chunks of each of its 64 sizes (up to 1 kB), about 235 kB a thread, so
// the growth slows as the caches fill and stops at that bound; run with
// GLIBC_TUNABLES=glibc.malloc.tcache_count=0 and both figures stay flat
// after the first minutes.
#include "demo/uMain.h"
#include "render/DynamicGDIPlusOBJ.h"

#include "BenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// One "Name:  123 kB" line of /proc/self/status, 0 without it.
double StatusKb(const char* Name) {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(Name);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, Name, n) == 0 && line[n] == ':') {
                kb = std::atof(line + n + 1);
                break;
            }
        std::fclose(f);
    }
    return kb;
}

// Bytes the allocator has handed out and not had back: unlike resident
// memory it does not move with pages the allocator keeps for reuse.
double HeapInUseKb() { return double(mallinfo2().uordblks) / 1024.0; }

void Soak(benchmark::State& State, bool AntiAliased) {
    constexpr int SweepMs = 20, ClockMs = 100;
    // RONDEX_SOAK_MINUTES runs longer, to tell a growth that levels off
    // from one that goes on.
    const char* minutes = std::getenv("RONDEX_SOAK_MINUTES");
    const int Minutes = minutes && std::atoi(minutes) >= 4 ? std::atoi(minutes) : 10;
    for (auto _ : State) {
        demo::SweepDirection = 0;
        demo::TfrmMain window;
        window.show();
        QCoreApplication::processEvents();
        window.chkUseGDIPlus->setChecked(AntiAliased && GdiPlusLoaded());
        int paints = 0;
        window.dg->OnPaint = [&paints](TObject*) { ++paints; };
        std::int64_t logLines = 0;
        // At the end of each simulated minute.
        std::vector<double> rss, heap, anon, file;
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
                anon.push_back(StatusKb("RssAnon"));
                file.push_back(StatusKb("RssFile"));
                if (std::getenv("RONDEX_SOAK_TRACE"))
                    std::fprintf(stderr, "minute %d: rss %.0f anon %.0f file %.0f heap %.0f kB\n",
                                 (ms + SweepMs) / 60000, rss.back(), anon.back(), file.back(),
                                 heap.back());
            }
        }
        // From the first minute's end, and over the second half alone: a
        // growth that only the first minutes show is caches filling, one
        // that goes on is a leak.
        const auto growth = [&State, Minutes](const char* Name, const std::vector<double>& v) {
            const std::size_t half = v.size() / 2;
            State.counters[std::string(Name) + "_growth_kb_per_hour"] =
                (v.back() - v.front()) / ((Minutes - 1) / 60.0);
            State.counters[std::string(Name) + "_late_growth_kb_per_hour"] =
                (v.back() - v[half]) / (double(v.size() - 1 - half) / 60.0);
        };
        growth("rss", rss);
        growth("rss_anon", anon);
        growth("rss_file", file);
        growth("heap", heap);
        State.counters["rss_start_kb"] = rss.front();
        State.counters["rss_end_kb"] = rss.back();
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
    if (!rondex::bench::InitBenchmarks(argc, argv)) return 1;
    TRendererSession renderer;
    QApplication app(argc, argv);
    return rondex::bench::RunBenchmarks();
}
