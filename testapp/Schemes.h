// SPDX-License-Identifier: MIT
// RondexTest's two schemes: the main window with its elements and links,
// and the panel scheme the multi-element builds inside it.
#pragma once

#include "testapp/Elements.h"
#include "testapp/hiInlineCode_388A3D0.h"

namespace rondex::testapp {

class TClassChildPanel_3C1F750 {
public:
    explicit TClassChildPanel_3C1F750(Fl_Group& Host);
    THiPanel& Panel() { return *FPanel; }

private:
    TElementList FElements;
    THiPanel* FPanel;
};

class TClassMainForm_37EC260 {
public:
    TClassMainForm_37EC260();
    // The elements go in the reverse order of their making: the status bar
    // first, the window last.
    ~TClassMainForm_37EC260();

    THiMainForm& MainForm() { return *FMainForm; }
    ThiInlineCode_388A3D0& InlineCode() { return *FInlineCode; }
    THiMultiElement& MultiElement() { return *FMultiElement; }
    THiTimer& Timer() { return *FTimer; }
    THiRandom& Random() { return *FRandom; }
    THiSwitch& Switch() { return *FSwitch; }
    THiCheckBox& CheckBox() { return *FCheckBox; }
    THiTrackBar& TrackBar() { return *FTrackBar; }
    THiStatusBar& StatusBar() { return *FStatusBar; }
    const TElementList& Elements() const { return FElements; }

    // The start-up step: the window's created event (which makes the gauge),
    // then, when Show, the window appears; every element is told that the
    // message loop is about to run.
    void Start(bool Show = true);

    // The window as it looks now, drawn without a display: the same drawing
    // the widgets do on screen.
    TBitmap Render();

private:
    TElementList FElements;
    THiMainForm* FMainForm;
    ThiInlineCode_388A3D0* FInlineCode;
    THiMultiElement* FMultiElement;
    THiTimer* FTimer;
    THiRandom* FRandom;
    THiSwitch* FSwitch;
    THiCheckBox* FCheckBox;
    THiTrackBar* FTrackBar;
    THiStatusBar* FStatusBar;
};

} // namespace rondex::testapp
