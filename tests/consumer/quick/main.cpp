// SPDX-License-Identifier: MIT
// Loads a QML gauge from the installed module Rondex and checks that it
// draws: the needle's pixels at the top of the dial are the needle's colour.
#include "quick/Gauge.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    // QML_IMPORT_PATH, when set, is searched before this.
    engine.addImportPath(QStringLiteral(RONDEX_QML_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Rondex\n"
                      "Window { width: 200; height: 200; visible: true\n"
                      "  Gauge { objectName: \"gauge\"; anchors.fill: parent; value: 50\n"
                      "          needleColor: \"red\" } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* gauge = root->findChild<rondex::TQuickRondex*>(QStringLiteral("gauge"));
    if (!window || !gauge || gauge->value() != 50) {
        std::fprintf(stderr, "no gauge at 50\n");
        return 1;
    }
    // As a program would, the window is shown and laid out by its event
    // loop before it is looked at.
    int red = 0;
    for (int frame = 0; frame < 100 && red < 10; ++frame) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage shown = window->grabWindow();
        red = 0;
        for (int y = 0; y < shown.height() / 2; ++y)
            if (shown.pixelColor(shown.width() / 2, y) == Qt::red) ++red;
    }
    if (red < 10) {
        std::fprintf(stderr, "the needle is not drawn (%d red pixels)\n", red);
        return 1;
    }
    return 0;
}
