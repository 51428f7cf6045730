// SPDX-License-Identifier: MIT
// The control the lightweight gauge paints: a plain FLTK widget of our own
// with what the gauge asks of its host control (a colour in the gauge's own
// encoding, a font for itself and one for its drawing surface, an alignment,
// a paint event and a size-change event). It knows nothing of the gauge.
#pragma once

#include "base/Export.h"
#include "core/Graphics.h"
#include "core/Types.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <functional>

namespace rondex::light {

enum TControlAlign { caNone, caClient };

// The RGB value (0x00BBGGRR) of system colour Index in FLTK's current
// scheme: 5 window background, 8 window text, 0x0F button face, 0x10 button
// shadow, 0x14 button highlight. The classic table answers for every other
// index, and for all of them while no display is open.
RONDEX_EXPORT TColor SchemeColor(int Index);
// Any colour to RGB, system colours through SchemeColor.
RONDEX_EXPORT TColor ResolveSchemeColor(TColor Color);

// TFont's defaults, its window-text colour written as this edition writes
// system colours (0x80000008).
RONDEX_EXPORT const TFont& EditionFont();

class RONDEX_EXPORT TPaintBox : public Fl_Widget {
public:
    // On Parent (which then owns it and frees it with itself), at its
    // top-left corner; or on none, belonging to no group.
    explicit TPaintBox(Fl_Group* Parent);
    ~TPaintBox() override;

    // Any TColor, system colours included; default 0x8000000F (button face).
    // A change repaints.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The control's font, and that of its drawing surface; both start as
    // EditionFont. Changing them repaints nothing; their misuse is reported
    // the edition's way (light/Collection.h).
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    TFont& CanvasFont() { return FCanvasFont; }
    const TFont& CanvasFont() const { return FCanvasFont; }
    // caClient fills the parent's area and follows it when it resizes;
    // default caNone.
    TControlAlign Align() const { return FAlign; }
    void SetAlign(TControlAlign Value);

    // Sizes below zero read as zero.
    int Width() const;
    int Height() const;
    void SetWidth(int Value) { size(Value, h()); }
    void SetHeight(int Value) { size(w(), Value); }
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }

    // Repaints the whole control at the next chance.
    void Invalidate() { redraw(); }

    // Fired from draw() with FLTK's drawing context set up for this widget.
    std::function<void(TPaintBox& Sender)> OnPaint;
    // Fired after every change of size.
    std::function<void(TPaintBox& Sender)> OnResize;
    // Fired once from the destructor, before anything is freed.
    std::function<void(TPaintBox& Sender)> OnDestroy;
    // Offered every event FLTK sends the control first; nonzero when it used
    // the event. Unset, or answering 0, the control treats it as a plain
    // widget does.
    std::function<int(TPaintBox& Sender, int Event)> OnHandle;

    // Pixels inside the control's edge where FLTK's focus frame is drawn
    // while the control has the focus.
    int FocusInset = 0;

    void draw() override;
    int handle(int Event) override;
    void resize(int X, int Y, int W, int H) override;

private:
    void FillParent();

    TColor FColor = LightSystemColor(COLOR_BTNFACE);
    TFont FFont;
    TFont FCanvasFont;
    TControlAlign FAlign = caNone;
};

} // namespace rondex::light
