// SPDX-License-Identifier: MIT
// The lightweight gauge's interactive mode: FLTK's events, fed to the same
// pointer mapping and steps as the Qt edition's.
#include "light/Rondex.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace rondex::light {

namespace {

// Where FLTK's focus frame goes: inside the bevels and the border, which it
// would otherwise hide.
int FocusInset(const TRondexBase& Gauge, const TPaintBox& Control) {
    const TRect client = Control.ClientRect();
    const TRect area = DrawingArea(Gauge, client);
    return int(std::min<std::int64_t>(std::int64_t(area.Left) - client.Left + 1, Control.Width()));
}

std::optional<TInputKey> InputKeyOf(int Key) {
    switch (Key) {
    case FL_Up: return ikUp;
    case FL_Right: return ikRight;
    case FL_Down: return ikDown;
    case FL_Left: return ikLeft;
    case FL_Page_Up: return ikPageUp;
    case FL_Page_Down: return ikPageDown;
    case FL_Home: return ikHome;
    case FL_End: return ikEnd;
    default: return std::nullopt;
    }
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
        const std::optional<TInputKey> key = InputKeyOf(Fl::event_key());
        if (!key) return 0;
        MoveByKey(*this, *key);
        return 1;
    }
    default: return 0;
    }
}

} // namespace rondex::light
