// SPDX-License-Identifier: MIT
// followPalette on a QML gauge: the application's palette, followed as it
// changes, as the widget follows its own.
#include "quick/Gauge.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace rondex::testing {
namespace {

TEST(QuickPalette, FollowPaletteTakesTheButtonTextAndFollowsItsChanges) {
    const QPalette original = QGuiApplication::palette();
    QQuickWindow window;
    auto* gauge = new TQuickRondex(window.contentItem());
    gauge->setSize({200, 200});
    window.show();
    gauge->setFollowPalette(true);
    EXPECT_EQ(gauge->needleColor(), original.color(QPalette::ButtonText));
    EXPECT_EQ(gauge->majorTickColor(), original.color(QPalette::ButtonText));

    QSignalSpy needle(gauge, &TQuickRondex::needleColorChanged);
    QPalette dark = original;
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 200));
    dark.setColor(QPalette::Button, QColor(40, 40, 48));
    QGuiApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(gauge->needleColor(), QColor(230, 230, 200));
    EXPECT_EQ(gauge->color(), QColor(40, 40, 48));
    EXPECT_EQ(needle.count(), 1);

    // Off: the colours it replaced come back; one written since stands.
    gauge->setMinorTickColor(Qt::red);
    gauge->setFollowPalette(false);
    EXPECT_EQ(gauge->needleColor(), QColor(Qt::black));
    EXPECT_EQ(gauge->minorTickColor(), QColor(Qt::red));
    QGuiApplication::setPalette(original);
}

} // namespace
} // namespace rondex::testing
