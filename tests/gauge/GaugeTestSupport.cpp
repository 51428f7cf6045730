// SPDX-License-Identifier: MIT
#include "GaugeTestSupport.h"

#include "qtcanvas/QtCanvas.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace rondex::testing {


// Supplies the widget tests with a palette, several routes from a widget to a picture, and checks
// on the pixels that come out. The picture helpers convert to or draw in RGB32, so that results of
// different routes can be compared directly. Those that read a window depend on its having been
// shown and painted first, which is why event handling and exposure waits sit beside them.
QPalette DistinctPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, int r, int g, int b) {
        // Sets the active, inactive and disabled groups alike, so a lost focus does not change the
        // expected colours.
        p.setColor(QPalette::All, role, QColor(r, g, b));
    };
    set(QPalette::Button, 201, 190, 61);
    set(QPalette::Window, 17, 90, 33);
    set(QPalette::Base, 240, 230, 250);
    set(QPalette::Light, 12, 220, 230);
    set(QPalette::Midlight, 140, 230, 120);
    set(QPalette::Mid, 99, 99, 140);
    set(QPalette::Dark, 130, 20, 150);
    set(QPalette::Shadow, 60, 10, 5);
    set(QPalette::Text, 3, 4, 120);
    set(QPalette::WindowText, 110, 40, 7);
    set(QPalette::ButtonText, 50, 50, 20);
    return p;
}

// Takes the channels as they are and looks up no system colour, so the caller must resolve one
// first. The result is opaque.
QRgb ToRgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

QRgb Role(const QWidget& Widget, QPalette::ColorRole R) { return Widget.palette().color(R).rgb(); }

QImage Grab(QWidget& Widget) {
    return Widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage RenderOnImage(QWidget& Widget) {
    // One pixel per logical unit, whatever the screen's ratio.
    QImage image(Widget.size(), QImage::Format_RGB32);
    // A colour the gauge never draws, so an unpainted pixel stands out.
    image.fill(qRgb(1, 2, 3));
    Widget.render(&image);
    return image;
}

QImage RenderBuffered(QWidget& Widget) {
    QImage image(Widget.size(), QImage::Format_RGB888);
    image.fill(qRgb(1, 2, 3));
    Widget.render(&image);
    // Converted only after drawing, so the gauge still meets the 24-bit format while the caller
    // gets a comparable one.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage RenderScaled(QWidget& Widget, int Factor) {
    // A 200 by 100 widget at Factor 2 fills 400 by 200 pixels.
    QImage image(Widget.size() * Factor, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    painter.scale(Factor, Factor);
    Widget.render(&painter);
    painter.end();
    return image;
}

QImage GrabShown(QWidget& Window) {
    Window.show();
    // A timeout is recorded as a failure but does not stop the function.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ProcessEvents();
    // Paints at once rather than posting an update, so the grab below reads current pixels.
    Window.repaint();
    return Window.screen()
        ->grabWindow(Window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage BackingStorePixels(QWidget& Window) {
    QPaintDevice* device = Window.backingStore() ? Window.backingStore()->paintDevice() : nullptr;
    // The cast below is valid only for an image device, so the type is tested first.
    if (!device || device->devType() != QInternal::Image) {
        ADD_FAILURE() << "no raster backing store";
        return {};
    }
    const QImage& store = *static_cast<QImage*>(device);
    // Cuts the store to the window's size in device pixels: a width of 251 at ratio 1.5 is 376.5,
    // rounded to 377. The copy is also detached from later paints.
    return store.copy(0, 0, int(std::round(Window.width() * store.devicePixelRatio())),
                      int(std::round(Window.height() * store.devicePixelRatio())))
        .convertToFormat(QImage::Format_RGB32);
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

::testing::AssertionResult ShowWatched(QWidget& Widget, TPaintRegions& Paints) {
    // Installed before the show, or the first paint would go unrecorded.
    Widget.installEventFilter(&Paints);
    Widget.show();
    if (!QTest::qWaitForWindowExposed(&Widget)) return ::testing::AssertionFailure() << "never exposed";
    ProcessEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePixels(const QImage& A, const QImage& B) {
    if (A.size() != B.size())
        return ::testing::AssertionFailure() << "sizes " << A.width() << "x" << A.height()
                                             << " and " << B.width() << "x" << B.height();
    int differing = 0, fx = -1, fy = -1;
    // Alpha is forced to opaque on both sides, so only colour counts. The counter's post-increment
    // runs only on a difference, which keeps the first position in row order.
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if ((A.pixel(x, y) | 0xFF000000u) != (B.pixel(x, y) | 0xFF000000u) && differing++ == 0)
                fx = x, fy = y;
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << fx << ", " << fy << "): " << std::hex
           << (A.pixel(fx, fy) & 0xFFFFFFu) << " and " << (B.pixel(fx, fy) & 0xFFFFFFu);
}

bool Between(QRgb Mixed, QRgb A, QRgb B) {
    // The ends are included, because a channel that A and B share can only equal both. The return
    // below rules out the two whole colours separately.
    const auto within = [](int m, int a, int b) { return std::min(a, b) <= m && m <= std::max(a, b); };
    const QRgb m = Mixed | 0xFF000000u;
    return m != (A | 0xFF000000u) && m != (B | 0xFF000000u) &&
           within(qRed(m), qRed(A), qRed(B)) && within(qGreen(m), qGreen(A), qGreen(B)) &&
           within(qBlue(m), qBlue(A), qBlue(B));
}

QPoint DialPoint(int CX, int CY, double R, double T) {
    // Both terms are subtracted because angle 0 points left and y grows downwards. Around (100,
    // 100) with R = 50, T = 0 gives (50, 100), 90 gives (100, 50) and 180 gives (150, 100).
    const double rad = T * std::numbers::pi / 180;
    return {int(std::lround(CX - R * std::cos(rad))), int(std::lround(CY - R * std::sin(rad)))};
}

} // namespace rondex::testing
