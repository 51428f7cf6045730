// SPDX-License-Identifier: MIT
#include "testapp/Elements.h"

#include "testapp/Schemes.h"

#include <FL/Fl.H>

#include <cmath>
#include <vector>

namespace rondex::testapp {

namespace {

// FLTK puts every new widget into the group being built; ours go exactly
// where the scheme says.
template <class W, class... A> W* MakeChild(Fl_Group& Host, A&&... Args) {
    Fl_Group* const saved = Fl_Group::current();
    Fl_Group::current(nullptr);
    W* w = new W(std::forward<A>(Args)...);
    Fl_Group::current(saved);
    Host.add(w);
    return w;
}

} // namespace

// --- Main window -----------------------------------------------------------

std::unique_ptr<Fl_RGB_Image> MakeProgramIcon() {
    constexpr int n = 32;
    static std::vector<uchar> pixels(n * n * 4);
    const double c = (n - 1) / 2.0, r = n / 2.0 - 1;
    // The needle points up and to the right, at two o'clock.
    const double nx = std::cos(M_PI / 6), ny = -std::sin(M_PI / 6);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uchar* p = &pixels[std::size_t(y * n + x) * 4];
            const double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            // Defaults: outside the dial, transparent.
            uchar R = 0, G = 0, B = 0, A = 0;
            if (d <= r) {
                R = 0xFF, G = 0xFB, B = 0xF0, A = 0xFF;  // cream
                if (d > r - 1.5) {
                    R = G = B = 0x40;
                } else if (d > r - 5 && dy < 0) {
                    // The zone band along the upper half: lime, yellow, red.
                    const double t = std::atan2(-dy, -dx) / M_PI;  // 0 left .. 1 right
                    if (t < 0.7) R = 0x00, G = 0xFF, B = 0x00;
                    else if (t < 0.9) R = 0xFF, G = 0xFF, B = 0x00;
                    else R = 0xFF, G = 0x00, B = 0x00;
                }
                // Distance from the needle's line, on its side of the pivot.
                const double along = dx * nx + dy * ny, across = std::abs(dx * ny - dy * nx);
                if (along > -1 && along < r - 3 && across < 1.3) R = 0x00, G = 0x80, B = 0x80;
                if (d < 2.5) R = 0x00, G = 0x80, B = 0x80;
            }
            p[0] = R, p[1] = G, p[2] = B, p[3] = A;
        }
    return std::make_unique<Fl_RGB_Image>(pixels.data(), n, n, 4);
}

THiMainForm::THiMainForm(const TSettings& Settings) : TElement("MainForm"), FSettings(Settings) {
    // A window made while another group is being built would become a
    // child of it.
    Fl_Group* const saved = Fl_Group::current();
    Fl_Group::current(nullptr);
    FWindow = std::make_unique<TMainWindow>(Settings.Left, Settings.Top, Settings.Width,
                                            Settings.Height, FSettings.Caption.c_str());
    Fl_Group::current(saved);
    FWindow->Font().SetName(Settings.FontName);
    FIcon = MakeProgramIcon();
    FWindow->icon(FIcon.get());
}

THiMainForm::~THiMainForm() = default;

void THiMainForm::Show() {
    onCreate.Fire();
    // Placed where the settings say, not where the window manager likes.
    FWindow->position(FSettings.Left, FSettings.Top);
    // Now that every control is in place, the size they need is known.
    if (FSettings.Resizable)
        FWindow->ResizableDownToControls();
    else
        FWindow->size_range(FSettings.Width, FSettings.Height, FSettings.Width, FSettings.Height);
    FWindow->show();
}

// --- Panel -----------------------------------------------------------------

THiPanel::THiPanel(Fl_Group& Host, const TSettings& Settings)
    : TElement("Panel"), Control([this]() -> TData { return static_cast<Fl_Widget*>(FPanel); }),
      FSettings(Settings),
      FPanel(MakeChild<TPanel>(Host, Settings.Left, Settings.Top, Settings.Width, Settings.Height)) {
    FPanel->SetColor(Settings.Color);
    // Points to pixels at 96 dots per inch, negative for a character height.
    const int height = -(Settings.FontSize * 96 + 36) / 72;
    FPanel->Font().SetHeight(height);
    FPanel->CanvasFont().SetHeight(height);
}

THiPanel::~THiPanel() { delete FPanel; }

THiMultiElement::THiMultiElement(Fl_Group& Host)
    : TElement("MultiElement"), Control([this] { return FScheme->Panel().Control.Read(); }),
      FScheme(std::make_unique<TClassChildPanel_3C1F750>(Host)) {}

THiMultiElement::~THiMultiElement() = default;

// --- Timer -----------------------------------------------------------------

THiTimer::THiTimer(const TSettings& Settings)
    : TElement("Timer"),
      doTimer([this](const TData&) {
          FTicks = 0;  // a restart runs without end again
          FRunning = true;
          Arm();
      }),
      doStop([this](const TData&) {
          FRunning = false;
          Disarm();
      }),
      FSettings(Settings), FRunning(Settings.Enable) {}

THiTimer::~THiTimer() { Disarm(); }

void THiTimer::SetClock(bool Value) {
    FClock = Value;
    if (FClock) Arm();
    else Disarm();
}

void THiTimer::Start() {
    FStarted = true;
    Arm();
}

void THiTimer::Arm() {
    // Nothing ticks before the message loop runs.
    if (FArmed || !FRunning || !FClock || !FStarted) return;
    FArmed = true;
    Fl::add_timeout(FSettings.Interval / 1000.0, Timeout, this);
}

void THiTimer::Disarm() {
    if (!FArmed) return;
    FArmed = false;
    Fl::remove_timeout(Timeout, this);
}

void THiTimer::Timeout(void* Self) {
    auto* self = static_cast<THiTimer*>(Self);
    // Re-armed from the moment it was due, so ticks do not drift.
    Fl::repeat_timeout(self->FSettings.Interval / 1000.0, Timeout, Self);
    self->Elapse();
}

bool THiTimer::Elapse() {
    if (!FRunning) return false;
    if (FSettings.AutoStop > 0 && ++FTicks >= FSettings.AutoStop) {
        FRunning = false;
        Disarm();
    }
    onTimer.Fire();
    return true;
}

// --- Random ----------------------------------------------------------------

THiRandom::THiRandom(const TSettings& Settings)
    : TElement("Random"), doRandom([this](const TData&) { onRandom.Fire(Next()); }),
      FSettings(Settings) {}

double THiRandom::NextReal() {
    // SplitMix64: fixed arithmetic on 64-bit words, the same under every
    // standard library (unlike their distributions).
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits as a fraction: exact in a double and below 1.
    return double(z >> 11) * 0x1.0p-53;
}

std::int64_t THiRandom::Next() {
    const double r = NextReal();
    const double span = double(FSettings.Max) - double(FSettings.Min) + 1;
    // Each of the span values gets an interval of width 1 centred on it;
    // nearbyint rounds the shared edges to even.
    return std::int64_t(std::nearbyint(FSettings.Min + r * span - 0.5));
}

// --- Switch ----------------------------------------------------------------

THiSwitch::THiSwitch(bool InitialOn)
    : TElement("Switch"), doSwitch([this](const TData&) {
          FOn = !FOn;
          (FOn ? onOn : onOff).Fire();
      }),
      FOn(InitialOn) {}

// --- Check box -------------------------------------------------------------

THiCheckBox::THiCheckBox(Fl_Group& Host, const TSettings& Settings)
    : TElement("CheckBox"), FSettings(Settings),
      FWidget(MakeChild<TCheckBoxWidget>(Host, Settings.Left, Settings.Top, Settings.Width,
                                         Settings.Height, FSettings.Caption.c_str())) {
    FWidget->value(Settings.Checked ? 1 : 0);
    FWidget->callback([](Fl_Widget* w, void* self) {
        static_cast<THiCheckBox*>(self)->onClick.Fire(std::int64_t(
            static_cast<TCheckBoxWidget*>(w)->value() ? 1 : 0));
    }, this);
}

THiCheckBox::~THiCheckBox() { delete FWidget; }

void THiCheckBox::Click() {
    FWidget->value(FWidget->value() ? 0 : 1);
    FWidget->do_callback();
}

// --- Track bar -------------------------------------------------------------

THiTrackBar::THiTrackBar(Fl_Group& Host, const TSettings& Settings)
    : TElement("TrackBar"), FSettings(Settings),
      FWidget(MakeChild<TTrackBarWidget>(Host, Settings.Left, Settings.Top, Settings.Width,
                                         Settings.Height)) {
    FWidget->SetRange(Settings.Min, Settings.Max);
    FWidget->SetPosition(Settings.Position);
    FWidget->SetFrequency(Settings.Frequency);
    FWidget->SetThumbLength(Settings.ThumbLength);
    FWidget->OnChange = [this](int Position) { onPosition.Fire(std::int64_t(Position)); };
}

THiTrackBar::~THiTrackBar() { delete FWidget; }

// --- Status bar ------------------------------------------------------------

THiStatusBar::THiStatusBar(TMainWindow& Host, const std::string& Text)
    : TElement("StatusBar"), FHost(Host),
      FWidget(MakeChild<TStatusBarWidget>(Host, 0, Host.h() - TStatusBarWidget::BarHeight, Host.w())) {
    FWidget->SetText(Text);
    Host.SetBottomBar(FWidget);
}

THiStatusBar::~THiStatusBar() {
    FHost.SetBottomBar(nullptr);
    delete FWidget;
}

} // namespace rondex::testapp
