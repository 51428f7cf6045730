// SPDX-License-Identifier: MIT
// The FLTK widgets behind RondexTest's elements. Each draws itself through
// the gauge's own plain canvas (cairo, anti-aliasing off) into an image that
// is then put on screen in one piece, so the window on screen and the
// window rendered without a display are the same pixels.
#pragma once

#include "core/Graphics.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <functional>
#include <string>

namespace rondex::testapp {

// Everything of ours that can draw itself onto a canvas at (OX, OY).
class TRenderable {
public:
    virtual ~TRenderable() = default;
    virtual void Render(TCanvas& Canvas, int OX, int OY) = 0;
};

// Draws Widget (a TRenderable) on screen at its place.
void DrawRendered(Fl_Widget& Widget, TRenderable& Self);

// "MS Sans Serif" at 8 points on a 96-dpi screen, as every control here
// uses; the canvases draw the family with its look-alike.
TFont ClassicFont();

class TMainWindow : public Fl_Double_Window, public TRenderable {
public:
    TMainWindow(int X, int Y, int W, int H, const char* Caption);
    TColor Color() const { return FColor; }
    TFont& Font() { return FFont; }
    // The control kept along the bottom edge when the window resizes.
    void SetBottomBar(Fl_Widget* Bar);
    // Lets the user resize the window down to the size that still shows
    // every control whole, with the margins the controls keep on the left
    // and at the top mirrored on the right and above the bottom bar.
    void ResizableDownToControls();

    void draw() override;
    void resize(int X, int Y, int W, int H) override;
    void Render(TCanvas& Canvas, int OX, int OY) override;

    // Asked when the user closes the window from its close box; hides it by
    // default. Escape does not close it.
    std::function<void()> OnClose;

private:
    TColor FColor;
    TFont FFont;
    Fl_Widget* FBottomBar = nullptr;
};

class TPanel : public Fl_Group, public TRenderable {
public:
    TPanel(int X, int Y, int W, int H);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFont& Font() { return FFont; }
    TFont& CanvasFont() { return FCanvasFont; }

    void draw() override;
    void Render(TCanvas& Canvas, int OX, int OY) override;

private:
    TColor FColor;
    TFont FFont;
    TFont FCanvasFont;
};

class TCheckBoxWidget : public Fl_Check_Button, public TRenderable {
public:
    TCheckBoxWidget(int X, int Y, int W, int H, const char* Caption);
    void draw() override;
    void Render(TCanvas& Canvas, int OX, int OY) override;
};

// A horizontal track bar with tick marks below its channel and a thumb
// pointing down at them.
class TTrackBarWidget : public Fl_Widget, public TRenderable {
public:
    TTrackBarWidget(int X, int Y, int W, int H);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int Min, int Max);
    int Position() const { return FPosition; }
    // Moves the thumb without telling anyone, as a program does.
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value) { FFrequency = Value > 0 ? Value : 1; redraw(); }
    // Across the channel; the thumb is half as wide along it, plus one so it
    // has a middle pixel.
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);

    // Where tick Value lies, in widget coordinates.
    int ValueToX(int Value) const;
    // The value nearest widget x.
    int XToValue(int X) const;
    // A move as the user makes it: clamped, and OnChange when it changed.
    void UserMove(int Value);

    std::function<void(int Position)> OnChange;

    void draw() override;
    int handle(int Event) override;
    void Render(TCanvas& Canvas, int OX, int OY) override;

private:
    int ThumbWidth() const { return FThumbLength / 2 + 1; }
    int Margin() const { return ThumbWidth() / 2 + 3; }

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FFrequency = 1;
    int FThumbLength = 20;
};

class TStatusBarWidget : public Fl_Widget, public TRenderable {
public:
    static constexpr int BarHeight = 19;
    TStatusBarWidget(int X, int Y, int W);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; redraw(); }

    void draw() override;
    void Render(TCanvas& Canvas, int OX, int OY) override;

private:
    std::string FText;
};

} // namespace rondex::testapp
