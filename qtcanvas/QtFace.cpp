// SPDX-License-Identifier: MIT
#include "qtcanvas/QtFace.h"

#include "qtcanvas/QtCanvas.h"

#include <QLocale>

namespace rondex {

// Colours come from the palette's current colour group unless a case names another. The -1 for an
// unlisted index is what TQuickRondex::SystemColor tests for before it falls back to
// TRondexBase::SystemColor.
TColor PaletteSystemColor(const QPalette& p, int Index) {
    switch (Index) {
    case 0: return FromQColor(p.color(QPalette::Button));
    case 1: return FromQColor(p.color(QPalette::Window));
    case 2: case 13: case 27: case 29: return FromQColor(p.color(QPalette::Highlight));
    case 4: case 30: return FromQColor(p.color(QPalette::Window));
    case COLOR_WINDOW: return FromQColor(p.color(QPalette::Base));
    case 6: case 21: return FromQColor(p.color(QPalette::Shadow));
    case 7: return FromQColor(p.color(QPalette::WindowText));
    case COLOR_WINDOWTEXT: return FromQColor(p.color(QPalette::Text));
    case 9: case 14: return FromQColor(p.color(QPalette::HighlightedText));
    case 12: return FromQColor(p.color(QPalette::Dark));
    case COLOR_BTNFACE: return FromQColor(p.color(QPalette::Button));
    case COLOR_BTNSHADOW: return FromQColor(p.color(QPalette::Dark));
    // Names the Disabled group outright, so this entry stays the greyed text even while the
    // palette's current group is active.
    case 17: return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return FromQColor(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return FromQColor(p.color(QPalette::Light));
    case 22: return FromQColor(p.color(QPalette::Midlight));
    case 23: return FromQColor(p.color(QPalette::ToolTipText));
    case 24: return FromQColor(p.color(QPalette::ToolTipBase));
    case 26: return FromQColor(p.color(QPalette::Link));
    default: return -1;
    }
}

std::string LocaleValueText(std::string Text) {
    // Read on each call, so a changed default locale shows in the next text made.
    const std::string separator = QLocale().decimalPoint().toStdString();
    // Only the first dot is replaced, so with a comma locale "12.5" becomes "12,5", while "12"
    // passes unchanged. The separator may be longer than one byte in UTF-8.
    if (const auto dot = Text.find('.'); dot != std::string::npos && separator != ".")
        Text.replace(dot, 1, separator);
    return Text;
}

std::optional<TInputKey> InputKeyOf(int Key) {
    switch (Key) {
    case Qt::Key_Up: return ikUp;
    case Qt::Key_Right: return ikRight;
    case Qt::Key_Down: return ikDown;
    case Qt::Key_Left: return ikLeft;
    case Qt::Key_PageUp: return ikPageUp;
    case Qt::Key_PageDown: return ikPageDown;
    case Qt::Key_Home: return ikHome;
    case Qt::Key_End: return ikEnd;
    // An empty result makes keyPressEvent ignore the event, leaving the key to other handlers.
    default: return std::nullopt;
    }
}

int WheelDelta(const QWheelEvent& Event) {
    const int delta =
        Event.angleDelta().y() != 0 ? Event.angleDelta().y() : Event.angleDelta().x();
    // Undoes natural scrolling: an inverted event with a vertical delta of 120 gives -120, one
    // default step down.
    return Event.inverted() ? -delta : delta;
}

} // namespace rondex
