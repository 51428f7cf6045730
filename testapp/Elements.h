// SPDX-License-Identifier: MIT
// The ready-made elements RondexTest's scheme is put together from: a main
// window, a panel, a timer, a random-number source, a switch, a check box, a
// track bar and a status bar, each with its settings, events and inputs.
#pragma once

#include "testapp/Engine.h"
#include "testapp/Widgets.h"

#include <FL/Fl_RGB_Image.H>

#include <cstdint>
#include <memory>
#include <string>

namespace rondex::testapp {

class THiMainForm : public TElement {
public:
    struct TSettings {
        std::string Caption;
        int Left = 0, Top = 0, Width = 0, Height = 0;
        bool Resizable = true;
        int AlphaBlendValue = 255;
        std::string FontName = "MS Sans Serif";
        int WindowState = 0;  // normal
    };
    explicit THiMainForm(const TSettings& Settings);
    ~THiMainForm() override;

    const TSettings& Settings() const { return FSettings; }
    TMainWindow& Window() { return *FWindow; }
    const Fl_RGB_Image& Icon() const { return *FIcon; }

    // Fired once before the window is first shown.
    TEvent onCreate;

    // The start-up step: created event, then show the window.
    void Show();

private:
    TSettings FSettings;
    std::unique_ptr<Fl_RGB_Image> FIcon;
    std::unique_ptr<TMainWindow> FWindow;
};

// The program's icon: a small cream dial with three zones and a teal needle,
// drawn at start rather than shipped as a file.
std::unique_ptr<Fl_RGB_Image> MakeProgramIcon();

class THiPanel : public TElement {
public:
    struct TSettings {
        int Left = 0, Top = 0, Width = 0, Height = 0;
        TColor Color = 0;
        int FontSize = 8;
    };
    THiPanel(Fl_Group& Host, const TSettings& Settings);
    ~THiPanel() override;
    const TSettings& Settings() const { return FSettings; }
    TPanel& Panel() { return *FPanel; }

    // The panel as a parent control.
    TDataOutput Control;

private:
    TSettings FSettings;
    TPanel* FPanel;  // belongs to the host group until we free it
};

class TClassChildPanel_3C1F750;

// A container that builds the panel scheme inside itself and hands out that
// scheme's panel.
class THiMultiElement : public TElement {
public:
    explicit THiMultiElement(Fl_Group& Host);
    ~THiMultiElement() override;
    TClassChildPanel_3C1F750& Scheme() { return *FScheme; }

    TDataOutput Control;

private:
    std::unique_ptr<TClassChildPanel_3C1F750> FScheme;
};

class THiTimer : public TElement {
public:
    struct TSettings {
        int Interval = 1000;  // ms
        bool Enable = true;
        int AutoStop = 0;     // ticks before stopping on its own; 0 never
    };
    explicit THiTimer(const TSettings& Settings);
    ~THiTimer() override;
    const TSettings& Settings() const { return FSettings; }

    TEvent onTimer;
    TInput doTimer;  // start
    TInput doStop;

    bool Running() const { return FRunning; }
    // With a clock (the default) a running timer ticks through FLTK's
    // timeouts; without one only Elapse ticks it, so tests and the headless
    // render decide when time passes.
    void SetClock(bool Value);
    // Time up for the pending tick: ticks when running, else does nothing.
    // Returns whether it ticked.
    bool Elapse();
    void Start() override;

private:
    static void Timeout(void* Self);
    void Arm();
    void Disarm();

    TSettings FSettings;
    bool FRunning = false;
    bool FClock = true;
    bool FArmed = false;
    bool FStarted = false;
    int FTicks = 0;
};

// Uniform whole numbers Min .. Max from a generator of our own that starts
// from the same state in every run and is never reseeded.
class THiRandom : public TElement {
public:
    struct TSettings {
        int Min = 0, Max = 0;
    };
    explicit THiRandom(const TSettings& Settings);
    const TSettings& Settings() const { return FSettings; }

    TInput doRandom;
    TEvent onRandom;

    // The generator's next real in [0, 1).
    double NextReal();
    // The next whole number, as doRandom emits it.
    std::int64_t Next();
    static constexpr std::uint64_t Seed = 0x52'6F'6E'64'65'78'54'31ull;

private:
    TSettings FSettings;
    std::uint64_t FState = Seed;
};

class THiSwitch : public TElement {
public:
    explicit THiSwitch(bool InitialOn);
    bool On() const { return FOn; }

    TInput doSwitch;  // toggles, whatever data comes with it
    TEvent onOn;
    TEvent onOff;

private:
    bool FOn;
};

class THiCheckBox : public TElement {
public:
    struct TSettings {
        std::string Caption;
        int Left = 0, Top = 0, Width = 0, Height = 0;
        bool Checked = false;
    };
    THiCheckBox(Fl_Group& Host, const TSettings& Settings);
    ~THiCheckBox() override;
    const TSettings& Settings() const { return FSettings; }
    TCheckBoxWidget& Widget() { return *FWidget; }

    // Fired on every click with the new checked state (1 or 0).
    TEvent onClick;
    // A click as the user makes it.
    void Click();

private:
    TSettings FSettings;
    TCheckBoxWidget* FWidget;
};

class THiTrackBar : public TElement {
public:
    struct TSettings {
        bool Horizontal = true;
        int Left = 0, Top = 0, Width = 0, Height = 0;
        int Min = 0, Max = 10, Position = 0;
        int Frequency = 1;
        int ThumbLength = 20;
    };
    THiTrackBar(Fl_Group& Host, const TSettings& Settings);
    ~THiTrackBar() override;
    const TSettings& Settings() const { return FSettings; }
    TTrackBarWidget& Widget() { return *FWidget; }

    // Fired when the user moves the thumb, with the new position.
    TEvent onPosition;

private:
    TSettings FSettings;
    TTrackBarWidget* FWidget;
};

class THiStatusBar : public TElement {
public:
    THiStatusBar(TMainWindow& Host, const std::string& Text);
    ~THiStatusBar() override;
    TStatusBarWidget& Widget() { return *FWidget; }

private:
    TMainWindow& FHost;
    TStatusBarWidget* FWidget;
};

} // namespace rondex::testapp
