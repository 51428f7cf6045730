// SPDX-License-Identifier: MIT
// Builds against the targets alone: include paths and libraries come with them.
#include "gauge/Rondex.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rondex::TRondex gauge;
    gauge.SetPosition(42);
    // The Qt face comes from the library's meta-object, not from this program.
    const bool face = gauge.property("position").toDouble() == 42 &&
                      gauge.metaObject()->className() == QByteArray("rondex::TRondex");
    return gauge.grab().isNull() || gauge.Position() != 42 || !face ? 1 : 0;
}
