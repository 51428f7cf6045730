// SPDX-License-Identifier: MIT
// The lightweight gauge's interactive mode: FLTK's events, fed to the same
// pointer mapping and steps as the Qt edition's.
#include "light/Rondex.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <algorithm>
#include <cstdint>

namespace rondex::light {

namespace {

// Where FLTK's focus frame goes: inside the bevels and the border, which it
// would otherwise hide.
int FocusInset(const TRondexBase& Gauge, const TPaintBox& Control) {
    const TRect client = Control.ClientRect();
    const TRect area = DrawingArea(Gauge, client);
    return int(std::min<std::int64_t>(std::int64_t(area.Left) - client.Left + 1, Control.Width()));
}

} // namespace

void TRondex::InteractiveChanged() {
    if (!Interactive()) {
        FDrag.Release();
        if (FControl && Fl::focus() == FControl) Fl::focus(nullptr);
    }
    Invalidate();
}

int TRondex::HandleControl(TPaintBox& Sender, int Event) {
    // A gauge that only shows leaves every event to the plain widget.
    if (!Interactive()) return 0;
    const TRect client = Sender.ClientRect();
    const auto x = [&] { return Extended(Fl::event_x() - Sender.x()); };
    const auto y = [&] { return Extended(Fl::event_y() - Sender.y()); };
    switch (Event) {
    case FL_FOCUS:
        Sender.FocusInset = FocusInset(*this, Sender);
        Sender.redraw();
        return 1;
    case FL_UNFOCUS:
        Sender.redraw();
        return 1;
    case FL_PUSH:
        // As FLTK's valuators do, a click takes the focus.
        if (Fl::visible_focus() && Sender.visible_focus()) Sender.take_focus();
        if (Fl::event_button() == FL_LEFT_MOUSE) FDrag.Press(*this, client, x(), y());
        // Taken, so that the drag and the release come here.
        return 1;
    case FL_DRAG: return FDrag.Move(*this, client, x(), y()) ? 1 : 0;
    case FL_RELEASE:
        FDrag.Release();
        return 1;
    case FL_MOUSEWHEEL: {
        // FLTK counts notches, positive towards the user.
        const int steps = -Fl::event_dy();
        if (steps == 0) return 0;
        MovePositionByInput(*this, SteppedPosition(*this, stLineUp, steps));
        return 1;
    }
    case FL_KEYBOARD: {
        TPositionStep step = stLineUp;
        switch (Fl::event_key()) {
        case FL_Up: case FL_Right: step = stLineUp; break;
        case FL_Down: case FL_Left: step = stLineDown; break;
        case FL_Page_Up: step = stPageUp; break;
        case FL_Page_Down: step = stPageDown; break;
        case FL_Home: step = stToMin; break;
        case FL_End: step = stToMax; break;
        default: return 0;
        }
        MovePositionByInput(*this, SteppedPosition(*this, step));
        return 1;
    }
    default: return 0;
    }
}

} // namespace rondex::light
