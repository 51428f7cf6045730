// SPDX-License-Identifier: MIT
// The README's Qt-face lines, built with strict connections, and run.
#include "gauge/Rondex.h"

#include <QApplication>
#include <QSlider>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* gauge = new rondex::TRondex;
    auto* slider = new QSlider;
    int entered = 0;
    // From the README:
    QObject::connect(slider, &QSlider::valueChanged, gauge, qOverload<int>(&rondex::TRondex::setValue));
    QObject::connect(gauge, &rondex::TRondex::needleZoneEntered, [&](int, int) { ++entered; });
    gauge->setProperty("caption", "km/h");
    gauge->setRange(300, 500);
    gauge->setZones({"400 #00ff00", "500 red"});

    // A new QSlider stands at 0, so this range alone moves it to 300 and already emits
    // valueChanged.
    slider->setRange(300, 500);
    slider->setValue(450);
    const bool ok = gauge->value() == 450 && gauge->minimum() == 300 && entered == 2 &&
                    gauge->Caption() == "km/h";
    // Neither widget has a parent to free it, and both must go before app does. The checks above
    // are done by then, so ok outlives the objects it was read from.
    delete slider;
    delete gauge;
    return ok ? 0 : 1;
}
