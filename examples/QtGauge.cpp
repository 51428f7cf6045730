// SPDX-License-Identifier: MIT
// A window with one gauge and a slider that drives its needle.
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QSlider>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <utility>

int main(int argc, char** argv) {
    rondex::TRendererSession renderer; // binds cairo when it is installed
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Rondex on Qt"));
    auto* layout = new QVBoxLayout(&window);
    auto* gauge = new rondex::TRondex(&window);
    gauge->Needles().Add();
    gauge->SetCaption("km/h");
    gauge->SetUseGDIPlus(true);
    for (auto [upTo, color] :
         {std::pair{60, rondex::clLime}, {85, rondex::clYellow}, {100, rondex::clRed}}) {
        auto& zone = gauge->Scale().Zones().Add();
        zone.SetColor(color);
        zone.SetPosition(upTo);
    }
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    QObject::connect(slider, &QSlider::valueChanged, [gauge](int v) { gauge->SetPosition(v); });
    layout->addWidget(gauge, 1);
    layout->addWidget(slider);
    window.resize(260, 300);
    slider->setValue(62);
    // --screenshot PATH renders the window to a PNG instead of running it.
    if (argc > 2 && std::strcmp(argv[1], "--screenshot") == 0) {
        window.grab().save(argv[2]);
        std::printf("%s\n", argv[2]);
        return 0;
    }
    window.show();
    return app.exec();
}
