// SPDX-License-Identifier: MIT
#include "light/PaintBox.h"

#include "light/Collection.h"

#include "render/DynamicGDIPlusAPI.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>

namespace rondex::light {

TColor SchemeColor(int Index) {
    // Before a display is open FLTK's colours are its compiled-in defaults,
    // not the scheme the user will see; the classic table is as good a guess
    // and the same on every machine.
    if (!fl_display) return ClassicSystemColor(Index);
    Fl_Color c = FL_BACKGROUND_COLOR;
    switch (Index) {
    case COLOR_WINDOW: c = FL_BACKGROUND2_COLOR; break;
    case COLOR_WINDOWTEXT: c = FL_FOREGROUND_COLOR; break;
    case COLOR_BTNFACE: c = FL_BACKGROUND_COLOR; break;
    // The grey-ramp entries FLTK's own frames shade and light with.
    case COLOR_BTNSHADOW: c = FL_DARK3; break;
    case COLOR_BTNHIGHLIGHT: c = FL_LIGHT3; break;
    default: return ClassicSystemColor(Index);
    }
    unsigned char r = 0, g = 0, b = 0;
    Fl::get_color(c, r, g, b);
    return RGB(r, g, b);
}

TColor ResolveSchemeColor(TColor Color) {
    return IsSystemColor(Color) ? SchemeColor(SystemColorIndex(Color)) : Color;
}

const TFont& EditionFont() {
    static const TFont font = [] {
        TFont f;
        f.SetColor(LightSystemColor(COLOR_WINDOWTEXT));
        return f;
    }();
    return font;
}

TPaintBox::TPaintBox(Fl_Group* Parent)
    : Fl_Widget(0, 0, 0, 0), FFont(EditionFont()), FCanvasFont(EditionFont()) {
    FFont.SetReportOwner(&EditionReportOwner());
    FCanvasFont.SetReportOwner(&EditionReportOwner());
    // FLTK adds every new widget to the group being built; this one goes
    // where it is told, and nowhere without a parent.
    if (Fl_Group* current = parent()) current->remove(this);
    if (!Parent) return;
    Parent->add(this);
    // Child coordinates are those of the enclosing window.
    if (!Parent->as_window()) position(Parent->x(), Parent->y());
}

TPaintBox::~TPaintBox() {
    if (OnDestroy) std::exchange(OnDestroy, nullptr)(*this);
}

void TPaintBox::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    redraw();
}

void TPaintBox::SetAlign(TControlAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    if (FAlign == caClient) FillParent();
}

void TPaintBox::FillParent() {
    Fl_Group* group = parent();
    if (!group) return;
    const bool window = group->as_window() != nullptr;
    resize(window ? 0 : group->x(), window ? 0 : group->y(), group->w(), group->h());
    // FLTK stretches the group's resizable child with it.
    group->resizable(this);
}

int TPaintBox::Width() const { return std::max(w(), 0); }
int TPaintBox::Height() const { return std::max(h(), 0); }

void TPaintBox::draw() {
    // Called through a copy, as every event is: the handler may clear it.
    if (const auto handler = OnPaint) {
        handler(*this);
        // Only a control that has answered FL_FOCUS can hold the focus.
        if (Fl::focus() == this && Width() > 2 * FocusInset && Height() > 2 * FocusInset)
            draw_focus(FL_NO_BOX, x() + FocusInset, y() + FocusInset, Width() - 2 * FocusInset,
                       Height() - 2 * FocusInset);
        return;
    }
    // Unbound (its gauge is gone), the control still covers its area.
    const TColor c = ResolveSchemeColor(FColor);
    fl_rectf(x(), y(), Width(), Height(), uchar(GetRValue(c)), uchar(GetGValue(c)),
             uchar(GetBValue(c)));
}

int TPaintBox::handle(int Event) {
    if (const auto handler = OnHandle)
        if (const int used = handler(*this, Event)) return used;
    return Fl_Widget::handle(Event);
}

void TPaintBox::resize(int X, int Y, int W, int H) {
    const bool sized = W != w() || H != h();
    Fl_Widget::resize(X, Y, W, H);
    if (!sized) return;
    if (const auto handler = OnResize) handler(*this);
}

} // namespace rondex::light
