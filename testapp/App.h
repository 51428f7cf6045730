// SPDX-License-Identifier: MIT
// RondexTest's start: the first argument, then the scheme and its loop, or
// the window drawn to a PNG where there is no display.
//
//   RondexTest                       the window, until it is closed
//   RondexTest /ih                   only the information box
//   RondexTest --screenshot F.png [--ticks N]
//                                    no window: N timer ticks, then the
//                                    window drawn to F.png, whose path is
//                                    printed; without a display this is what
//                                    happens anyway (to RondexTest.png)
//   --trace                          prints every position the gauge takes
#pragma once

#include <string>
#include <vector>

namespace rondex::testapp {

struct TOptions {
    bool Info = false;            // first argument exactly "/ih"
    std::string Screenshot;       // empty: show the window when a display is there
    int Ticks = 0;
    bool Trace = false;
    std::string Error;            // a malformed option of our own
};

TOptions ParseOptions(const std::vector<std::string>& Args);

int Run(int argc, char** argv);

} // namespace rondex::testapp
