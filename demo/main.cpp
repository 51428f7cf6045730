// SPDX-License-Identifier: MIT
// RondexDemo: the renderer is bound before any window exists and released
// after the last one is gone.
//
//   RondexDemo                       runs the demo window
//   RondexDemo --screenshot out.png  renders the window once its clocks have
//                                    ticked, saves it and exits
//   --page N                         shows page N of the options first (0-3)
//   --still                          the clocks stop at 10:10:30 and the paint
//                                    rate is left out, so that a picture of
//                                    the window is the same on every run
#include "demo/uMain.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    rondex::TRendererSession renderer;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RondexDemo"));

    const char* screenshot = nullptr;
    int page = -1;
    bool still = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
            page = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--still") == 0) {
            still = true;
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot PATH] [--page N] [--still]\n", argv[0]);
            return 2;
        }
    }

    rondex::demo::TfrmMain window;
    if (page >= 0) window.pgcOptions->setCurrentIndex(page);
    if (still) {
        // The time of day and the speed of the last paint are all that
        // change from run to run.
        window.tmrClock->stop();
        window.ShowTime(10, 10, 30);
        window.dg->OnPaint = nullptr;
        window.pnlRondexColor->SetCaption(QString());
    }
    if (const QScreen* screen = QApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    if (!screenshot) return app.exec();

    // Let the clocks tick and every gauge paint before the picture is taken.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    if (!window.grab().save(QString::fromLocal8Bit(screenshot))) {
        std::fprintf(stderr, "RondexDemo: cannot write %s\n", screenshot);
        return 1;
    }
    std::printf("%s\n", screenshot);
    return 0;
}
