// SPDX-License-Identifier: MIT
// What the lightweight edition's tests share: a real FLTK window on the test
// display, read back from the screen, and the Qt side for comparisons.
#pragma once

#include "light/Rondex.h"

#include <FL/Fl_Window.H>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rondex::testing {

class TShownWindow {
public:
    explicit TShownWindow(int W = 250, int H = 250);
    ~TShownWindow();
    Fl_Window& Window() { return *FWindow; }
    // Frees the window, and with it every widget on it.
    void Destroy() { FWindow.reset(); }
    // Shows the window (once), lets every pending redraw run and reads the
    // window's pixels back from the screen.
    QImage Snapshot();

private:
    std::unique_ptr<Fl_Window> FWindow;
};

// Runs FLTK's pending work without waiting.
void RunPending();

// Records every misuse report of the lightweight edition while it lives.
class TRecordingReporter {
public:
    TRecordingReporter();
    ~TRecordingReporter();
    std::vector<std::string> Texts;

private:
    TCollectionReporter FSaved;
};

} // namespace rondex::testing
