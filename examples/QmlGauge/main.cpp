// SPDX-License-Identifier: MIT
// Loads Main.qml, a window of two QML gauges and a slider.
//   QmlGauge [--screenshot PATH]
// The module Rondex is found through QML_IMPORT_PATH, Qt's QML directory,
// or the build tree this example was built in.
#include "render/DynamicGDIPlusOBJ.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    rondex::TRendererSession renderer; // binds cairo when it is installed
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(RONDEX_BUILD_QML_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/QmlGauge/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    // --screenshot PATH renders the window to a PNG instead of running it.
    if (argc > 2 && std::strcmp(argv[1], "--screenshot") == 0) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) return 1;
        // The layout settles over the first frames.
        QImage shown;
        for (int frame = 0; frame < 10; ++frame) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            shown = window->grabWindow();
        }
        if (!shown.save(QString::fromLocal8Bit(argv[2]))) return 1;
        std::printf("%s\n", argv[2]);
        return 0;
    }
    return app.exec();
}
