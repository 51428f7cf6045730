// SPDX-License-Identifier: MIT
#include "testapp/Widgets.h"

#include "cairocanvas/CairoCanvas.h"
#include "light/PaintBox.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace rondex::testapp {

namespace {

// Draws the window, panel, check box, track bar and status bar in a classic 3-D look and turns
// mouse and key events on the track bar into positions. The last three paint through DrawRendered,
// which calls their Render on a bitmap and copies it to the screen; the window and panel fill
// their background directly and let FLTK draw the children. Render takes an origin, so the same
// code serves a widget's own bitmap at (0, 0) and a picture of the whole window.
TColor Sys(int Index) { return light::SchemeColor(Index); }

// Classic frame colours beyond the four the gauge knows: the dark shadow
// and the light edge of 3-D controls.
constexpr int COLOR_3DDKSHADOW = 0x15;
constexpr int COLOR_3DLIGHT = 0x16;

void Fill(TCanvas& C, int X, int Y, int W, int H, TColor Color) {
    if (W <= 0 || H <= 0) return;
    C.SetBrushStyle(bsSolid);
    C.SetBrushColor(Color);
    C.FillRect({X, Y, X + W, Y + H});
}

// A sunken frame one pixel wide: dark on the left and top, light on the
// right and bottom.
void Sunken(TCanvas& C, int X, int Y, int W, int H, TColor Dark, TColor Light) {
    // The light edges are drawn after the dark ones, so the top right and bottom left corners come
    // out light.
    Fill(C, X, Y, W, 1, Dark);
    Fill(C, X, Y, 1, H, Dark);
    Fill(C, X, Y + H - 1, W, 1, Light);
    Fill(C, X + W - 1, Y, 1, H, Light);
}

void DrawCaption(TCanvas& C, int X, int Y, int H, const std::string& S) {
    if (S.empty()) return;
    TFont f = ClassicFont();
    f.SetColor(Sys(COLOR_WINDOWTEXT));
    C.SetFont(f);
    // A clear brush keeps the background already painted behind the letters.
    C.SetBrushStyle(bsClear);
    C.TextOut(X, Y + (H - C.TextHeight(S)) / 2, S);
}

// Callback for fl_draw_image: Data is the TBitmap, and X and Y count from the image's corner, not
// the window's. Each 32-bit pixel becomes three bytes, red first, so 0x00FF8040 gives FF, 80, 40.
void ImageLine(void* Data, int X, int Y, int W, uchar* Out) {
    const std::uint32_t* row = static_cast<const TBitmap*>(Data)->ScanLine(Y) + X;
    for (int i = 0; i < W; ++i, Out += 3) {
        Out[0] = uchar(row[i] >> 16);
        Out[1] = uchar(row[i] >> 8);
        Out[2] = uchar(row[i]);
    }
}

void FlRect(int X, int Y, int W, int H, TColor Color) {
    if (W <= 0 || H <= 0) return;
    const TColor c = light::ResolveSchemeColor(Color);
    fl_rectf(X, Y, W, H, uchar(GetRValue(c)), uchar(GetGValue(c)), uchar(GetBValue(c)));
}

} // namespace

TFont ClassicFont() {
    TFont f;
    f.SetName("MS Sans Serif");
    // 8 points at 96 dpi is 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    f.SetHeight(-11);
    f.SetColor(LightSystemColor(COLOR_WINDOWTEXT));
    return f;
}

void DrawRendered(Fl_Widget& Widget, TRenderable& Self) {
    if (Widget.w() <= 0 || Widget.h() <= 0) return;
    TBitmap image(Widget.w(), Widget.h());
    {
        // The inner block ends the canvas before the bitmap's pixels are read below.
        light::TCairoCanvas canvas(image);
        Self.Render(canvas, 0, 0);
    }
    fl_draw_image(ImageLine, &image, Widget.x(), Widget.y(), Widget.w(), Widget.h(), 3);
}

// --- Main window -----------------------------------------------------------

TMainWindow::TMainWindow(int X, int Y, int W, int H, const char* Caption)
    : Fl_Double_Window(X, Y, W, H, Caption), FColor(LightSystemColor(COLOR_BTNFACE)),
      FFont(ClassicFont()) {
    end();
    // Children keep their place and size when the window is resized, as on
    // the platform the program comes from; only the bottom bar follows.
    // Without a resizable child FLTK tells the window manager the window has
    // a fixed size unless size_range() says otherwise.
    resizable(nullptr);
    callback([](Fl_Widget* w, void*) {
        // FLTK calls a window's callback for Escape as for the close box;
        // a test window that vanished on a stray key would lose its run.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        auto* self = static_cast<TMainWindow*>(w);
        if (self->OnClose)
            self->OnClose();
        else
            self->hide();
    });
}

void TMainWindow::SetBottomBar(Fl_Widget* Bar) {
    FBottomBar = Bar;
    // The bar keeps its own height and takes the full width: in a window 229 high, a bar of 19
    // goes to y = 210. In a window lower than the bar it stays at 0.
    if (Bar) Bar->resize(0, std::max(h() - Bar->h(), 0), std::max(w(), 0), Bar->h());
}

void TMainWindow::ResizableDownToControls() {
    int left = w(), top = h(), right = 0, bottom = 0;
    for (int i = 0; i < children(); ++i) {
        const Fl_Widget* c = child(i);
        if (c == FBottomBar) continue;
        left = std::min(left, c->x());
        top = std::min(top, c->y());
        right = std::max(right, c->x() + c->w());
        bottom = std::max(bottom, c->y() + c->h());
    }
    if (right == 0) left = top = 0;
    const int bar = FBottomBar ? FBottomBar->h() : 0;
    // A maximum of 0 by 0 leaves the size open upwards; a minimum of 0 by 0
    // with it would read as a fixed size of nothing.
    size_range(std::max(right + left, 1), std::max(bottom + top + bar, 1));
}

void TMainWindow::resize(int X, int Y, int W, int H) {
    // The base class goes first, because SetBottomBar reads the new w() and h().
    Fl_Double_Window::resize(X, Y, W, H);
    if (FBottomBar) SetBottomBar(FBottomBar);
}

void TMainWindow::draw() {
    // When only a child is damaged the background is left alone; filling it would wipe out the
    // undamaged children, which draw_children then does not repaint.
    if (damage() & ~FL_DAMAGE_CHILD) FlRect(0, 0, w(), h(), FColor);
    draw_children();
}

void TMainWindow::Render(TCanvas& Canvas, int OX, int OY) {
    Fill(Canvas, OX, OY, w(), h(), light::ResolveSchemeColor(FColor));
}

// --- Panel -----------------------------------------------------------------

TPanel::TPanel(int X, int Y, int W, int H)
    : Fl_Group(X, Y, W, H), FColor(LightSystemColor(COLOR_BTNFACE)), FFont(ClassicFont()),
      FCanvasFont(ClassicFont()) {
    end();
}

void TPanel::SetColor(TColor Value) {
    FColor = Value;
    redraw();
}

void TPanel::draw() {
    // A group has no coordinate system of its own, so unlike the window it fills from x(), y().
    if (damage() & ~FL_DAMAGE_CHILD) FlRect(x(), y(), w(), h(), FColor);
    draw_children();
}

void TPanel::Render(TCanvas& Canvas, int OX, int OY) {
    Fill(Canvas, OX, OY, w(), h(), light::ResolveSchemeColor(FColor));
}

// --- Check box -------------------------------------------------------------

TCheckBoxWidget::TCheckBoxWidget(int X, int Y, int W, int H, const char* Caption)
    : Fl_Check_Button(X, Y, W, H, Caption) {
    clear_visible_focus();
}

void TCheckBoxWidget::draw() { DrawRendered(*this, *this); }

void TCheckBoxWidget::Render(TCanvas& C, int OX, int OY) {
    Fill(C, OX, OY, w(), h(), Sys(COLOR_BTNFACE));
    constexpr int box = 13;
    const int bx = OX, by = OY + (h() - box) / 2;
    Sunken(C, bx, by, box, box, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    Sunken(C, bx + 1, by + 1, box - 2, box - 2, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    Fill(C, bx + 2, by + 2, box - 4, box - 4, Sys(COLOR_WINDOW));
    if (value()) {
        // The classic check: seven columns three pixels tall, down then up.
        static constexpr int top[7] = {5, 6, 7, 6, 5, 4, 3};
        // The columns span 3 to 9 and the rows 3 to 9 of the box, inside the field that starts at
        // 2 and is 9 wide.
        for (int i = 0; i < 7; ++i) Fill(C, bx + 3 + i, by + top[i], 1, 3, Sys(COLOR_WINDOWTEXT));
    }
    if (label()) DrawCaption(C, OX + box + 4, OY, h(), label());
}

// --- Track bar -------------------------------------------------------------

TTrackBarWidget::TTrackBarWidget(int X, int Y, int W, int H) : Fl_Widget(X, Y, W, H) {}

void TTrackBarWidget::SetRange(int Min, int Max) {
    FMin = Min;
    // A maximum below the minimum is raised to it, so (10, 5) becomes 10..10. This must precede
    // the clamp, which needs ordered bounds. OnChange is not called even if the position moves.
    FMax = std::max(Min, Max);
    FPosition = std::clamp(FPosition, FMin, FMax);
    redraw();
}

void TTrackBarWidget::SetPosition(int Value) {
    FPosition = std::clamp(Value, FMin, FMax);
    redraw();
}

void TTrackBarWidget::SetThumbLength(int Value) {
    FThumbLength = std::max(Value, 4);
    redraw();
}

// Maps the range onto the pixels between the margins, rounding to the nearest by adding half the
// divisor. With thumb length 20 the margin is 8, so a width of 100 leaves a span of 83; in the
// range 0..10, value 5 gives (5 * 83 * 2 + 10) / 20 = 42, hence x = 50.
int TTrackBarWidget::ValueToX(int Value) const {
    const std::int64_t span = std::max(w() - 2 * Margin() - 1, 0);
    const std::int64_t range = FMax - FMin;
    if (range <= 0) return Margin();
    const std::int64_t v = std::int64_t(std::clamp(Value, FMin, FMax)) - FMin;
    return Margin() + int((v * span * 2 + range) / (range * 2));
}

int TTrackBarWidget::XToValue(int X) const {
    // At least 1, since it is a divisor below. Positions outside the channel count as its nearer
    // end, and an empty range gives FMin.
    const std::int64_t span = std::max(w() - 2 * Margin() - 1, 1);
    const std::int64_t range = FMax - FMin;
    const std::int64_t d = std::clamp<std::int64_t>(X - Margin(), 0, span);
    return FMin + int((d * range * 2 + span) / (span * 2));
}

void TTrackBarWidget::UserMove(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    // Dragging within one value's pixels sends no repeats. The position is stored before OnChange
    // runs, so a handler that reads it sees the new one.
    if (Value == FPosition) return;
    FPosition = Value;
    redraw();
    if (OnChange) OnChange(FPosition);
}

int TTrackBarWidget::handle(int Event) {
    switch (Event) {
    case FL_PUSH:
        if (Fl::visible_focus()) take_focus();
        [[fallthrough]];
    case FL_DRAG:
    // FLTK on X11 merges pointer motion and a quick release can overtake the
    // last of it: the release moves the thumb too, so it ends where the
    // button came up.
    case FL_RELEASE:
        UserMove(XToValue(Fl::event_x() - x()));
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    case FL_KEYBOARD:
        switch (Fl::event_key()) {
        case FL_Left: case FL_Up: UserMove(FPosition - 1); return 1;
        case FL_Right: case FL_Down: UserMove(FPosition + 1); return 1;
        case FL_Page_Up: UserMove(FPosition - FFrequency); return 1;
        case FL_Page_Down: UserMove(FPosition + FFrequency); return 1;
        case FL_Home: UserMove(FMin); return 1;
        case FL_End: UserMove(FMax); return 1;
        default: return 0;
        }
    default:
        return Fl_Widget::handle(Event);
    }
}

void TTrackBarWidget::draw() { DrawRendered(*this, *this); }

void TTrackBarWidget::Render(TCanvas& C, int OX, int OY) {
    Fill(C, OX, OY, w(), h(), Sys(COLOR_BTNFACE));
    const int tw = ThumbWidth();
    const int half = tw / 2;
    const int top = OY + 2;
    // The square part, then half + 1 rows narrowing to the point: the two
    // together are ThumbLength rows.
    const int body = FThumbLength - half - 1;
    // The channel, centred on the thumb's square part.
    const int cy = top + body / 2 - 2;
    const int cx0 = OX + Margin() - half, cx1 = OX + w() - Margin() + half;
    Sunken(C, cx0, cy, cx1 - cx0, 4, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    Fill(C, cx0 + 1, cy + 1, cx1 - cx0 - 2, 2, Sys(COLOR_3DDKSHADOW));
    // Ticks below the point, every Frequency and at both ends.
    const int ty = top + FThumbLength + 1;
    // The last step is cut to FMax, so the end gets its tick even when Frequency does not divide
    // the range: 0..10 by 4 marks 0, 4, 8 and 10.
    for (int v = FMin;; v += FFrequency) {
        const int tv = std::min(v, FMax);
        Fill(C, OX + ValueToX(tv), ty, 1, tv == FMin || tv == FMax ? 4 : 3, Sys(COLOR_WINDOWTEXT));
        if (tv == FMax) break;
    }
    // The thumb: a face-coloured block with a point at the bottom, lit on the
    // upper left and shaded on the lower right.
    const int left = OX + ValueToX(FPosition) - half;
    Fill(C, left, top, tw, body, Sys(COLOR_BTNFACE));
    Fill(C, left, top, tw, 1, Sys(COLOR_BTNHIGHLIGHT));
    Fill(C, left, top, 1, body, Sys(COLOR_BTNHIGHLIGHT));
    Fill(C, left + tw - 1, top, 1, body, Sys(COLOR_3DDKSHADOW));
    Fill(C, left + tw - 2, top + 1, 1, body - 1, Sys(COLOR_BTNSHADOW));
    // For length 20 the thumb is 11 wide with a body of 14 rows, and the six rows here shrink
    // through 11, 9, 7, 5, 3 to 1. An even width runs out one row sooner, where l passes r and the
    // loop stops.
    for (int k = 0; k < half + 1; ++k) {
        const int y = top + body + k;
        const int l = left + k, r = left + tw - 1 - k;
        if (l > r) break;
        Fill(C, l, y, r - l + 1, 1, Sys(COLOR_BTNFACE));
        Fill(C, l, y, 1, 1, Sys(COLOR_BTNHIGHLIGHT));
        Fill(C, r, y, 1, 1, Sys(COLOR_3DDKSHADOW));
        if (r - 1 > l) Fill(C, r - 1, y, 1, 1, Sys(COLOR_BTNSHADOW));
    }
}

// --- Status bar ------------------------------------------------------------

TStatusBarWidget::TStatusBarWidget(int X, int Y, int W) : Fl_Widget(X, Y, W, BarHeight) {}

void TStatusBarWidget::draw() { DrawRendered(*this, *this); }

void TStatusBarWidget::Render(TCanvas& C, int OX, int OY) {
    const int W = w(), H = h();
    Fill(C, OX, OY, W, H, Sys(COLOR_BTNFACE));
    constexpr int grip = 14;
    Sunken(C, OX, OY + 2, std::max(W - grip, 0), H - 2, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    DrawCaption(C, OX + 4, OY + 2, H - 2, FText);
    // The size grip: three diagonal grooves in the corner, each two dark
    // pixels wide under one light one.
    const auto diagonal = [&](int Distance, TColor Color) {
        // Walks the pixels whose distances from the right and bottom edges add up to Distance;
        // those outside a very small bar are skipped.
        for (int k = 0; k <= Distance; ++k) {
            const int x = W - 1 - k, y = H - 1 - (Distance - k);
            if (x >= 0 && y >= 0) Fill(C, OX + x, OY + y, 1, 1, Color);
        }
    };
    // Distances 1, 5 and 9 start the grooves. The fourth diagonal of each step keeps the face
    // colour and separates them; the farthest, 11, stays within the 14 columns left free by the
    // text field.
    for (int d = 1; d <= 9; d += 4) {
        diagonal(d, Sys(COLOR_BTNSHADOW));
        diagonal(d + 1, Sys(COLOR_BTNSHADOW));
        diagonal(d + 2, Sys(COLOR_BTNHIGHLIGHT));
    }
}

} // namespace rondex::testapp
