// SPDX-License-Identifier: MIT
// The lightweight edition from the installed package. The gauge and its
// control need no display until they are shown.
#include "light/Rondex.h"

int main() {
    rondex::light::TRondex gauge;
    gauge.SetPosition(42);
    return gauge.Position() == 42 && gauge.Control() ? 0 : 1;
}
