// SPDX-License-Identifier: MIT
// Resident memory a shown gauge holds: N gauges of 250 px (default 1000) in
// one window of the offscreen platform, each painted once, against the same
// window shown and painted before any gauge was made. The difference over N
// is what one gauge costs a dashboard: its objects and every image it keeps.
// QT_SCALE_FACTOR=2 gives the figure at ratio 2.
//
// Usage: rondex_memory_bench [plain|aa] [N]
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace rondex;

constexpr int Side = 250;

// Resident bytes of the process, from /proc.
long Resident() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void Settle(QWidget& Window) {
    while (!Window.windowHandle() || !Window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    Window.repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool antiAliased = argc > 1 && std::strcmp(argv[1], "aa") == 0;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    if (antiAliased && !LoadGdiPlus()) {
        std::fprintf(stderr, "cairo could not be bound\n");
        return 2;
    }
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    QWidget window;
    window.resize(columns * Side, rows * Side);
    window.show();
    Settle(window);
    // One gauge first, so that what every gauge shares (fonts, the renderer's
    // set-up) is not put down to the others.
    std::vector<TRondex*> gauges;
    const auto add = [&] {
        const int i = int(gauges.size());
        auto* g = new TRondex(&window);
        g->Needles().Add();
        g->SetUseGDIPlus(antiAliased);
        g->setGeometry((i % columns) * Side, (i / columns) * Side, Side, Side);
        g->show();
        gauges.push_back(g);
    };
    add();
    Settle(window);
    const long empty = Resident();
    while (int(gauges.size()) < count) add();
    Settle(window);
    const long full = Resident();
    std::printf("%s, %d gauges of %d px at ratio %g: %.0f KB resident per gauge\n",
                antiAliased ? "anti-aliased" : "plain", count - 1, Side, window.devicePixelRatio(),
                double(full - empty) / 1024.0 / double(count - 1));
    qDeleteAll(gauges);
    if (antiAliased) UnloadGdiPlus();
    return 0;
}
