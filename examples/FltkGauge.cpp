// SPDX-License-Identifier: MIT
// The smallest FLTK window with a lightweight Rondex: a gauge and a slider
// that moves its needle. `FltkGauge --screenshot out.png [--plain]` renders
// the window to a PNG instead of running (it needs a display; xvfb-run will do).
#include "light/Rondex.h"
#include "light/Snapshot.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hor_Slider.H>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    Fl_Double_Window window(260, 300, "Rondex on FLTK");
    rondex::light::TRondex gauge(&window); // on a parent: no needle yet
    gauge.Control()->size(260, 260);
    gauge.Needles().Add().SetColor(rondex::clTeal);
    gauge.Scale().SetCaption("km/h");
    gauge.Scale().SetColor(rondex::clCream); // the anti-aliased background
    // Each zone runs from the one before it up to its own Position.
    const rondex::TColor colours[] = {rondex::clLime, rondex::clYellow, rondex::clRed};
    for (int i = 0; i < 3; ++i) {
        auto& zone = gauge.Scale().Zones().Add();
        zone.SetColor(colours[i]);
        zone.SetPosition(60 + 20 * i);
    }
    gauge.SetPosition(42);

    Fl_Hor_Slider slider(10, 268, 240, 24);
    slider.bounds(0, 100);
    slider.value(42);
    slider.callback([](Fl_Widget* w, void* g) {
        static_cast<rondex::light::TRondex*>(g)->SetPosition(static_cast<Fl_Slider*>(w)->value());
    }, &gauge);
    window.end();
    // The gauge takes whatever the window gains; the slider keeps its height.
    window.resizable(gauge.Control());
    window.size_range(130, 150);

    if (argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        if (argc >= 4 && std::strcmp(argv[3], "--plain") == 0) gauge.SetUseGDIPlus(false);
        if (!rondex::light::WritePng(rondex::light::ReadWindowPixels(window), argv[2])) {
            std::fprintf(stderr, "could not render the window to %s\n", argv[2]);
            return 1;
        }
        std::printf("%s\n", argv[2]);
        return 0;
    }
    window.show(argc, argv);
    return Fl::run();
}
