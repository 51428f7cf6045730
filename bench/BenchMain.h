// SPDX-License-Identifier: MIT
// What the benchmark programs' mains share. For instruction counts,
// `bench/callgrind.sh` runs a program as `--paints KIND N ...` under
// callgrind collecting only inside CountedPaints, so the set-up is left out
// and the total divided by N is the cost of one paint.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace rondex::bench {

// Out of line, so that callgrind finds it by its name.
[[gnu::noinline]] inline void CountedPaints(const std::function<void()>& Paint, int N) {
    for (int i = 0; i < N; ++i) Paint();
}

// Whether the program is asked for counted paints rather than benchmarks.
inline bool CountedRun(int argc, char** argv) {
    return argc >= 4 && std::strcmp(argv[1], "--paints") == 0;
}

// Google Benchmark's own main, in two steps so that a toolkit can take its
// arguments in between: false for arguments neither knows.
inline bool InitBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}
inline int RunBenchmarks() {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// How long a fleet of gauges runs: RONDEX_FLEET_SECONDS, 5 by default.
inline double FleetSeconds() {
    const char* text = std::getenv("RONDEX_FLEET_SECONDS");
    const double s = text ? std::atof(text) : 0;
    return s > 0 ? s : 5;
}

// The process's CPU time so far, user and system, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace rondex::bench
