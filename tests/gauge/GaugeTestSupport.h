// SPDX-License-Identifier: MIT
// What the widget tests share: a gauge that counts its scale rebuilds, a
// palette whose roles all differ, and the ways of getting a picture out of a
// widget (each takes a different paint path through TCustomRondex).
#pragma once

#include "gauge/Rondex.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rondex::testing {

// The caption is fetched exactly once per rebuild of the scale image (plain
// and anti-aliased alike), so counting the fetches counts rebuilds without
// trusting the dirty flag that is under test.
class TProbeGauge : public TRondex {
public:
    explicit TProbeGauge(QWidget* Owner = nullptr) : TRondex(Owner) {}
    std::string CaptionText() const override {
        ++Rebuilds;
        return TRondex::CaptionText();
    }
    mutable int Rebuilds = 0;
};

// Every role a gauge can resolve a system colour through gets a colour of its
// own, so a pixel tells which role it came from.
QPalette DistinctPalette();

QRgb ToRgb(TColor ResolvedColor);
QRgb Role(const QWidget& Widget, QPalette::ColorRole Role);

// QWidget::grab. On a raster platform the pixmap is a 32-bit image, so the
// gauge can draw on its pixels in place.
QImage Grab(QWidget& Widget);
// QWidget::render onto an RGB32 image, also in place.
QImage RenderOnImage(QWidget& Widget);
// QWidget::render onto a 24-bit image, whose pixels the renderer cannot use:
// the gauge draws through its own back buffer.
QImage RenderBuffered(QWidget& Widget);
// QWidget::render through a painter scaled by Factor: no pixels the gauge
// could use, so it draws with QPainter alone.
QImage RenderScaled(QWidget& Widget, int Factor);
// Shows Window, repaints it into its backing store and reads that back.
QImage GrabShown(QWidget& Window);
// The window's backing store as it stands, at its own ratio, without a
// repaint: the offscreen platform's grabWindow hands back a copy scaled to
// logical pixels. Fails the test and is null when there is no raster store.
QImage BackingStorePixels(QWidget& Window);

// Lets posted updates and paints run.
void ProcessEvents();

// Records the region of every paint a widget it filters gets.
class TPaintRegions : public QObject {
public:
    std::vector<QRegion> Regions;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) Regions.push_back(static_cast<QPaintEvent*>(Event)->region());
        return false;
    }
};

// Shows Widget, Paints recording its paints, and lets the first of them run;
// fails when the window is never exposed.
::testing::AssertionResult ShowWatched(QWidget& Widget, TPaintRegions& Paints);

// Equal size and pixels; on a difference, names the first differing pixel.
::testing::AssertionResult SamePixels(const QImage& A, const QImage& B);

// Whether each channel of Mixed lies between those of A and B and Mixed is
// neither of them: the mark of a blended edge.
bool Between(QRgb Mixed, QRgb A, QRgb B);

// The pixel at distance R from (CX, CY) in direction T, in the gauge's angle
// convention (0 left, 90 up, clockwise), rounded to the nearest pixel.
QPoint DialPoint(int CX, int CY, double R, double T);

} // namespace rondex::testing
