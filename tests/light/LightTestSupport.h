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

// The window's pixels as the X server holds them, without drawing anything:
// those of a double window's back buffer, which FLTK copies to the screen
// part by part (the screen itself could show another test's window over this
// one), or of the window itself. Empty when the server has none.
TBitmap BackBufferPixels(Fl_Window& Window);

// Equal size and pixels; on a difference, counts them and names the first.
::testing::AssertionResult SameBitmaps(const TBitmap& A, const TBitmap& B);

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
