// SPDX-License-Identifier: MIT
#include "testapp/App.h"

#include "light/Snapshot.h"
#include "testapp/Cp1251.h"
#include "testapp/Schemes.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rondex::testapp {

// Turns the command line into options, then shows the information text, renders the scheme to a
// PNG or opens its window under FLTK's loop. Run parses first, so a malformed option ends it with
// status 2 before a display is opened. The headless path ticks the timer by hand, Ticks times; the
// windowed path leaves ticking to FLTK and does not read Ticks.
TOptions ParseOptions(const std::vector<std::string>& Args) {
    TOptions o;
    // Exactly this first argument; "/IH" or "/ih " start the program.
    o.Info = !Args.empty() && Args[0] == "/ih";
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (a == "--screenshot" || a == "--ticks") {
            if (i + 1 >= Args.size()) {
                o.Error = a + " needs a value";
                return o;
            }
            // The next argument is taken as the value whatever it looks like: "--screenshot
            // --trace" writes to a file called --trace and leaves tracing off.
            const std::string& v = Args[++i];
            if (a == "--screenshot") {
                o.Screenshot = v;
            } else {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // An empty value needs its own test, as strtol would read it as 0 with nothing
                // left over; "12x" stops at the x, and an overflowing number comes back clamped,
                // so the range test rejects it.
                if (v.empty() || *end || n < 0 || n > 1000000) {
                    o.Error = "--ticks wants a count 0 .. 1000000, not " + v;
                    return o;
                }
                o.Ticks = int(n);
            }
        } else if (a == "--trace") {
            o.Trace = true;
        }
        // Anything else is the platform's business, as it was for the
        // original program: ignored.
    }
    return o;
}

namespace {

// Opens the display for FLTK when there is one; FLTK itself would end the
// program when there is not.
bool OpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    fl_open_display(d);
    return true;
}

int ShowInfo(bool HaveDisplay) {
    const std::string text = Cp1251ToUtf8(InfoText1251);
    if (!HaveDisplay) {
        std::printf("%s: %s\n", InfoCaption, text.c_str());
        return 0;
    }
    fl_message_title(InfoCaption);
    fl_close = "OK";
    fl_message("%s", text.c_str());
    return 0;
}

void Trace(TClassMainForm_37EC260& Scheme) {
    // The hook below reports only later positions, so the current one is printed here.
    std::printf("position %d\n", int(Scheme.InlineCode().Gauge()->Position()));
    Scheme.InlineCode().OnPositionSet = [](std::int32_t, long double Shown) {
        std::printf("position %d\n", int(Shown));
        std::fflush(stdout);
    };
}

} // namespace

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TOptions options = ParseOptions(args);
    if (!options.Error.empty()) {
        std::fprintf(stderr, "RondexTest: %s\n", options.Error.c_str());
        return 2;
    }
    // A screenshot path short-circuits OpenDisplay, so "/ih" combined with --screenshot prints its
    // text to the console.
    const bool headless = !options.Screenshot.empty() || !OpenDisplay();
    if (options.Info) return ShowInfo(!headless || fl_display);

    TClassMainForm_37EC260 scheme;
    if (headless) {
        // Must precede Start, which would otherwise arm an FLTK timeout.
        scheme.Timer().SetClock(false);
        scheme.Start(false);
        if (options.Trace) Trace(scheme);
        // Once the timer has stopped, the remaining rounds do nothing.
        for (int i = 0; i < options.Ticks; ++i) scheme.Timer().Elapse();
        const std::string path = options.Screenshot.empty() ? "RondexTest.png" : options.Screenshot;
        if (!light::WritePng(scheme.Render(), path)) {
            std::fprintf(stderr, "RondexTest: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
        return 0;
    }
    scheme.Start(true);
    if (options.Trace) Trace(scheme);
    std::fflush(stdout);
    return Fl::run();
}

} // namespace rondex::testapp
