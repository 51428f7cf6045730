// SPDX-License-Identifier: MIT
// Hostile use of one gauge: the input is a sequence of operations, each an
// opcode byte and the arguments it reads, on a gauge of the edition the first
// byte picks. The gauge has to clamp, ignore or report every one of them and
// go on; a misuse report of the Qt edition is raised and caught here, the
// lightweight edition's is written down and the program goes on, as a user's
// would after closing the String-Debug box. Anything else that escapes, and
// every sanitizer report, is a finding.
//
// The opcodes are positions in Ops below; seeds.py writes the seed corpus
// with the same numbering, so new operations go at the end of both.
//
// Every check operation, and the end of every input, runs the pixel oracle:
// what a shown window holds after the repaints the gauge asked for, what
// grab() and render() at a ratio give, and a paint on an image must each be
// RenderToImage's pixels at the same size and ratio, and the cached scale
// must draw what a rebuild draws. The Qt windows open on screens of ratio 1,
// 1.25, 1.5, 2 and 3 of the offscreen platform, the FLTK ones on the X
// display when there is one; a gauge is a window of its own or a child at an
// offset in one. A difference aborts with the box and the count of the
// pixels that differ.
// For the back buffer of a shown FLTK window, which FLTK keeps among its
// internals.
#define FL_INTERNALS

#include "qtcanvas/QtCanvas.h"
#include "gauge/Rondex.h"
#include "cairocanvas/CairoCanvas.h"
#include "light/Rondex.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QBackingStore>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
// Last: Xlib's macros would rename parts of Qt's headers.
#include <FL/x.H>
#undef None
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Bool
#undef Status
#undef Expose
#undef Unsorted

namespace {

using namespace rondex;

// --- Reading the input ------------------------------------------------------

class TInput {
public:
    TInput(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool Done() const { return FPos >= FSize; }
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    template <class T> T Raw() {
        T v{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes) b = Byte();
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }

    // Mostly the values that break arithmetic, now and then any value at all.
    std::int32_t Int() {
        static constexpr std::int32_t Table[] = {
            0, 1, -1, 2, 3, 5, 10, 100, 255, 256, 1000, 4096, 65535, 65536, -65535,
            std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::min() + 1,
            -549734505, 1 << 30, -(1 << 30), 180, 360, 361, -360, -361, 90, 270,
        };
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        if (b < 200) return std::int32_t(b) - 100;
        return Raw<std::int32_t>();
    }
    Extended Real() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        static const Extended Table[] = {
            0.0L, -0.0L, 1.0L, -1.0L, 50.0L, 100.0L, 1e-6L, 1e-7L, 5e-7L,
            Extended(std::numeric_limits<double>::quiet_NaN()), Extended(inf), Extended(-inf),
            Extended(std::numeric_limits<double>::denorm_min()),
            Extended(-std::numeric_limits<double>::denorm_min()), 1e308L, -1e308L,
            std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::lowest(),
            std::numeric_limits<Extended>::denorm_min(), 2147483647.0L, -2147483648.0L,
            9.2233720368547758e18L, 0.5L, 99.9999995L, 1e20L, -1e20L,
        };
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        if (b < 160) return Extended(int(b) - 60);
        if (b < 200) return Extended(Raw<float>());
        return Extended(Raw<double>());
    }
    // An index for a collection of Count items: in range most of the time,
    // else one of the classic misses.
    std::int32_t Index(std::int32_t Count) {
        const std::uint8_t b = Byte();
        switch (b) {
        case 0: return -1;
        case 1: return Count;
        case 2: return Count + 1;
        case 3: return std::numeric_limits<std::int32_t>::min();
        case 4: return std::numeric_limits<std::int32_t>::max();
        case 5: return Raw<std::int32_t>();
        default: return Count > 0 ? std::int32_t(b % Count) : b % 3 - 1;
        }
    }
    std::int32_t Size() {
        static constexpr std::int32_t Table[] = {0, 1, 2, 3, 7, 50, 200, 250, 2000, 1999, -1};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        // Mostly gauge-sized, so that the fuzzer spends its time on settings
        // rather than on filling large images.
        if (b < 250) return b;
        return std::int32_t(Raw<std::uint16_t>() % 2001);
    }
    TColor Color() {
        static constexpr TColor Table[] = {clRed, clBlack, clWhite, clBtnFace, clWindow,
                                           clBtnShadow, clNone, clDefault,
                                           LightSystemColor(COLOR_BTNFACE),
                                           FullSystemColor(0xFF), std::numeric_limits<TColor>::min(),
                                           std::numeric_limits<TColor>::max()};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        return Raw<TColor>();
    }
    std::string Text() {
        static const char* const Table[] = {"", "km/h", "\xC3\xA9\xC3\xA9", "\xFF\xFE",
                                            "a\nb\nc", "\xE2\x82\xAC 100 %d %s %n"};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        std::string s(b % 24, '\0');
        for (char& c : s) c = char(Byte());
        return s;
    }
    template <class E> E Enum(int Count) { return E(Byte() % Count); }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// --- The pixel oracle -------------------------------------------------------

// The screens' ratios, in the order the offscreen platform lists them.
constexpr qreal ScreenRatios[] = {1, 1.25, 1.5, 2, 3};
// The ratios render() and RenderToImage are asked for; a check reads one.
constexpr qreal CheckRatios[] = {2, 1.25, 1.5, 3, 1, 1.75};

// Beyond this many device pixels an image is left unchecked: the fuzzer
// spends its time on settings, not on comparing large images.
constexpr double CheckedPixels = 1 << 19;
bool Affordable(int W, int H, qreal Ratio) {
    return W > 0 && H > 0 && double(W) * H * Ratio * Ratio <= CheckedPixels;
}
// What RenderToImage may be asked for: what it turns down before it makes
// an image (no ratio, or a side past int), or what the budget affords. In
// between lie images of up to terabytes, which a plain build's allocator
// refuses, so that RenderToImage gives a null image, but which the
// sanitizers' allocator aborts on.
bool RenderAffordable(int W, int H, double Ratio) {
    if (!std::isfinite(Ratio) || Ratio <= 0) return true;
    constexpr double IntMax = std::numeric_limits<int>::max();
    if (W > 0 && H > 0 && (W * Ratio > IntMax || H * Ratio > IntMax)) return true;
    return Affordable(W, H, Ratio);
}

// The fuzzer's clock for the needles' frames: a frame moves them by the
// time the input says has passed, not by what the machine took.
Extended FuzzClock = 0;
// RONDEX_FUZZ_PLANT=forget-old-footprint makes the fuzzer's gauges forget
// where a needle was shown when it moves, the fault the oracle must see.
bool PlantForgetOldFootprint = false;
// While a format hook runs operations: the scale is being rebuilt, in a
// paint, and a paint or the event loop from there is a paint inside a
// paint, which neither toolkit allows; the operations that would do one
// do nothing.
int InFormatHook = 0;
// Set by a format hook that ran operations, for KnownFault.
bool HookChanged = false;
// While a zone handler runs operations: it fires inside the setter that
// moved the needle (or the zones), before the gauge announces that change,
// whose repaint it asks for once the handlers are done; until then the
// window rightly shows the needle where it was, and a check there compares
// the window with RenderToImage only after a whole repaint.
int InZoneHandler = 0;
struct TInZoneHandler {
    TInZoneHandler() { ++InZoneHandler; }
    ~TInZoneHandler() { --InZoneHandler; }
};
// Checks an input may ask for, besides the one at its end.
constexpr int MaxChecks = 8;
int ChecksRun = 0;
bool Painting() { return InFormatHook > 0; }
// What the replay wants: every difference counted, none ending the process.
bool KeepGoing = false;
int Mismatches = 0;

// RGB32 pixels, alpha ignored.
struct TView {
    const std::uint32_t* Bits = nullptr;
    int W = 0, H = 0;
    std::ptrdiff_t Line = 0; // in pixels
    std::uint32_t At(int X, int Y) const { return Bits[Y * Line + X] | 0xFF000000u; }
};
// No pixels, for an image that could not be had: nothing to compare.
TView View(const QImage& Image) {
    if (Image.isNull()) return {};
    return {reinterpret_cast<const std::uint32_t*>(Image.constBits()), Image.width(),
            Image.height(), Image.bytesPerLine() / 4};
}
TView View(const TBitmap& Image) {
    if (Image.Empty()) return {};
    return {Image.Bits(), Image.Width(), Image.Height(), Image.Width()};
}

// The band a focus frame is drawn in, in logical pixels: the pixels there
// are the toolkit's, not the gauge's, and RenderToImage has no focus.
struct TFocusBand {
    bool On = false;
    TRect Outer;
    qreal Ratio = 1;
    bool Covers(int X, int Y) const {
        if (!On) return false;
        const qreal x = X / Ratio, y = Y / Ratio;
        const auto inside = [&](int Inset) {
            return x >= Outer.Left + Inset && x < Outer.Right - Inset && y >= Outer.Top + Inset &&
                   y < Outer.Bottom - Inset;
        };
        return inside(-2) && !inside(6);
    }
};

// What a check knows of the gauge it compared, for KnownFault.
struct TCheck {
    const char* What;
    TRondexBase& Gauge;
    bool Qt;
    bool Child;
    qreal Ratio;
};

// The faults the oracle is known to find and that are still open, one
// condition each, so that a fuzzing run goes past them to new ones. Only
// with RONDEX_FUZZ_SKIP_KNOWN=1; the corpus replay never steers. Delete an
// entry with its fix.
bool SkipKnown = false;
bool KnownFault(const TCheck& C) {
    if (!SkipKnown) return false;
    const TRondexBase& g = C.Gauge;
    // A format hook that changes the gauge from inside the rebuild it was
    // asked from: the rebuild then marks its image valid over the change
    // (findings/found-format-hook-changes-gauge-in-rebuild-light).
    if (HookChanged) return true;
    // A needle or knob reaching past the client into the Qt gauge's sunken
    // edge: a few of its pixels inside the client may differ between the
    // window and RenderToImage, whose client has a buffer of its own.
    if (C.Qt && g.BorderStyle() == bsSingle) return true;
    return false;
}

// Compares Got with Want, RenderToImage's; a difference aborts with the
// box of the pixels that differ and their count.
void Compare(const TCheck& C, const TView& Got, const TView& Want, const TFocusBand& Focus = {}) {
    if (!Got.Bits || !Want.Bits) return;
    int count = 0, left = 0, top = 0, right = -1, bottom = -1;
    if (Got.W != Want.W || Got.H != Want.H) {
        count = -1;
    } else {
        for (int y = 0; y < Got.H; ++y)
            for (int x = 0; x < Got.W; ++x) {
                if (Got.At(x, y) == Want.At(x, y) || Focus.Covers(x, y)) continue;
                if (count++ == 0) left = right = x, top = bottom = y;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (count == 0 || KnownFault(C)) return;
    ++Mismatches;
    if (PlantForgetOldFootprint) {
        std::fprintf(stderr, "oracle: the planted fault shows in the %s\n", C.What);
        return;
    }
    if (count < 0)
        std::fprintf(stderr, "oracle: %s of the %s gauge: %dx%d, RenderToImage %dx%d at ratio %g\n",
                     C.What, C.Qt ? "Qt" : "FLTK", Got.W, Got.H, Want.W, Want.H, double(C.Ratio));
    else
        std::fprintf(stderr,
                     "oracle: %s of the %s %s gauge differ from RenderToImage at ratio %g: "
                     "%d pixels in the box (%d, %d)-(%d, %d) of %dx%d\n",
                     C.What, C.Qt ? "Qt" : "FLTK", C.Child ? "child" : "top-level", double(C.Ratio),
                     count, left, top, right + 1, bottom + 1, Got.W, Got.H);
    if (!KeepGoing) std::abort();
}

// Lets posted updates, paints and timers run.
void Settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Whether FLTK has a display to open windows on.
bool FltkDisplay = false;

void RunFltk() {
    if (!FltkDisplay) return;
    for (int i = 0; i < 3; ++i) Fl::check();
    Fl::flush();
    if (fl_display) XSync(fl_display, False);
}

// --- The two editions behind one face ---------------------------------------

class TSubject {
public:
    virtual ~TSubject() = default;
    virtual TRondexBase& Gauge() = 0;
    virtual TFont& ControlFont() = 0;
    virtual void SetColor(TColor Value) = 0;
    virtual void SetCaption(const std::string& Value) = 0;
    virtual void Resize(std::int32_t W, std::int32_t H) = 0;
    virtual void Paint() = 0;
    // What only one edition has: loading, hints, parent background, the
    // control's alignment.
    virtual void Special(TInput& In) = 0;
    // Shows the gauge in a window (on the screen the input picks, at the
    // offset it picks for a child), or hides that window.
    virtual void Show(TInput& In) = 0;
    // The pixel oracle.
    virtual void Check(TInput& In) = 0;
    // A pointer, wheel, key or focus event as the toolkit would deliver it.
    virtual void Input(TInput& In) = 0;
    virtual void SetEnabled(bool Value) = 0;
    // A frame of the needles' motion, as the frame timer runs it.
    virtual void Frame() = 0;
    // Lets the toolkit run what is pending: repaints, frames.
    virtual void Settle() = 0;
    // A paint from inside one of the gauge's own events.
    virtual void PaintFromHandler(int Kind) = 0;
    // RenderToImage at any size and ratio; only its own sanity is checked.
    virtual void Render(std::int32_t W, std::int32_t H, double Ratio) = 0;
    // A font was changed, as the edition wants a user to make it known.
    virtual void FontChanged() {}
};

// A drag, a press and a key press land on the same values in both editions.
constexpr int QtKeys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,  Qt::Key_Down,
                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                          Qt::Key_Tab,    Qt::Key_Space};
constexpr int FltkKeys[] = {FL_Left, FL_Right, FL_Up, FL_Down, FL_Page_Up, FL_Page_Down,
                            FL_Home, FL_End,   FL_Tab, ' '};

// The Qt gauge, with the fuzzer's clock.
class TFuzzGauge final : public TRondex {
public:
    explicit TFuzzGauge(QWidget* Owner = nullptr) : TRondex(Owner) {}
    using TCustomRondex::AnimationFrame;

protected:
    Extended FrameClock() const override { return FuzzClock; }
    void InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                   const TNeedleFootprint& After) override {
        TCustomRondex::InvalidateNeedleFootprint(PlantForgetOldFootprint ? After : Before, After);
    }
};

class TQtSubject final : public TSubject {
public:
    // On an owner the gauge starts as one read from a stored form would.
    explicit TQtSubject(bool Owned) : FOwned(Owned) {
        FGauge = Owned ? new TFuzzGauge(&FParent) : new TFuzzGauge;
    }
    ~TQtSubject() override {
        if (!FOwned) delete FGauge;
    }
    TRondexBase& Gauge() override { return *FGauge; }
    TFont& ControlFont() override { return FGauge->Font(); }
    void SetColor(TColor Value) override { FGauge->SetColor(Value); }
    void SetCaption(const std::string& Value) override { FGauge->SetCaption(Value); }
    void Resize(std::int32_t W, std::int32_t H) override { FGauge->resize(W, H); }
    void Paint() override {
        if (Painting()) return;
        const QSize size = FGauge->size();
        if (size.isEmpty()) return;
        QImage image(size, QImage::Format_RGB32);
        image.fill(0);
        FGauge->render(&image);
    }
    void Special(TInput& In) override {
        switch (In.Byte() % 6) {
        case 0: FGauge->BeginLoading(); break;
        case 1: FGauge->EndLoading(); break;
        case 2: FGauge->SetParentBackground(In.Byte() & 1); break;
        case 3: FGauge->SetHint(In.Text()); break;
        case 4: {
            // Read in order: the order a call evaluates its arguments in is
            // the compiler's, and an input must replay alike under each.
            const int left = In.Int() % 3000, top = In.Int() % 3000;
            const int right = In.Int() % 3000, bottom = In.Int() % 3000;
            FGauge->setContentsMargins(left, top, right, bottom);
            break;
        }
        case 5: {
            const QString family = QString::fromStdString(In.Text());
            FGauge->setFont(QFont(family, In.Int() % 5000));
            break;
        }
        }
    }
    void Show(TInput& In) override {
        const std::uint8_t screen = In.Byte(), offset = In.Byte();
        if (Painting()) return;
        QWidget& window = Window();
        if (screen == 0xFF) {
            window.hide();
            return;
        }
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.isEmpty()) return;
        QScreen* on = screens[screen % screens.size()];
        // Offsets of four logical pixels land on whole device pixels at
        // every ratio, where a child's pixels can be a render's.
        if (FOwned) FGauge->move(4 * (offset & 15), 4 * (offset >> 4));
        window.setScreen(on);
        window.move(on->geometry().topLeft() + QPoint(16, 16));
        FitWindow();
        window.show();
        ::Settle();
    }
    void Check(TInput& In) override {
        const qreal other = CheckRatios[In.Byte() % std::size(CheckRatios)];
        if (Painting()) return;
        TFuzzGauge& g = *FGauge;
        // While loading, changes mark nothing stale until the end.
        if (g.IsLoading()) return;
        if (FOwned) FitWindow();
        ::Settle();
        const int w = g.width(), h = g.height();
        if (w <= 0 || h <= 0) return;
        const qreal ratio = g.devicePixelRatioF();
        if (Affordable(w, h, ratio)) {
            const TFocusBand focus = Focus(ratio);
            const QImage shown = Shown();
            const QImage cached = Rendered(w, h, ratio);
            if (cached.isNull()) return;
            if (!InZoneHandler) Compare(At("shown pixels"), View(shown), View(cached), focus);
            g.InvalidateGauge();
            const QImage rebuilt = Rendered(w, h, ratio);
            Compare(At("cached scale"), View(cached), View(rebuilt));
            const QImage grabbed = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
            Compare(At("grab()"), View(grabbed), View(rebuilt), focus);
            ::Settle();
            Compare(At("shown pixels after a whole repaint"), View(Shown()), View(rebuilt), focus);
        }
        if (Affordable(w, h, other)) {
            QImage target(int(std::round(w * other)), int(std::round(h * other)), QImage::Format_RGB32);
            target.setDevicePixelRatio(other);
            target.fill(0);
            g.render(&target);
            const QImage want = Rendered(w, h, other);
            TCheck c = At("render() at a ratio");
            c.Ratio = other;
            if (!want.isNull()) Compare(c, View(target), View(want), Focus(other));
        }
    }
    void Input(TInput& In) override {
        TFuzzGauge& g = *FGauge;
        const int kind = In.Byte() % 8;
        const int x = In.Int() % 4096, y = In.Int() % 4096;
        const QPointF at(x, y);
        const QPointF global = g.mapToGlobal(at);
        if (Painting()) return;
        switch (kind) {
        case 0: g.SetInteractive(In.Byte() & 1); break;
        case 1:
        case 2:
        case 3:
        case 4: {
            static constexpr QEvent::Type Types[] = {QEvent::MouseButtonPress, QEvent::MouseMove,
                                                     QEvent::MouseButtonRelease,
                                                     QEvent::MouseButtonDblClick};
            const QEvent::Type type = Types[kind - 1];
            const Qt::MouseButton button = In.Byte() & 1 ? Qt::LeftButton : Qt::RightButton;
            QMouseEvent e(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&g, &e);
            break;
        }
        case 5: {
            QWheelEvent e(at, global, QPoint(), QPoint(0, In.Int() % 100000), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&g, &e);
            break;
        }
        case 6: {
            const std::uint8_t key = In.Byte();
            QKeyEvent e(QEvent::KeyPress, QtKeys[key % std::size(QtKeys)],
                        key & 0x80 ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(&g, &e);
            break;
        }
        case 7:
            if (In.Byte() & 1)
                g.setFocus(Qt::OtherFocusReason);
            else
                g.clearFocus();
            break;
        }
    }
    void SetEnabled(bool Value) override { FGauge->setEnabled(Value); }
    void Frame() override { FGauge->AnimationFrame(); }
    void Settle() override {
        if (!Painting()) ::Settle();
    }
    void PaintFromHandler(int Kind) override {
        if (Painting()) return;
        switch (Kind % 4) {
        case 0: (void)FGauge->grab(); break;
        case 1: ::Settle(); break;
        case 2: Paint(); break;
        case 3: (void)FGauge->RenderToImage(FGauge->width(), FGauge->height(), FGauge->devicePixelRatioF()); break;
        }
    }
    void Render(std::int32_t W, std::int32_t H, double Ratio) override {
        if (Painting() || !RenderAffordable(W, H, Ratio)) return;
        const QImage image = FGauge->RenderToImage(W, H, Ratio);
        if (image.isNull()) return;
        if (image.width() != int(std::round(W * Ratio)) || image.height() != int(std::round(H * Ratio))) {
            std::fprintf(stderr, "RenderToImage(%d, %d, %g) made %dx%d\n", W, H, Ratio, image.width(),
                         image.height());
            std::abort();
        }
    }

private:
    QWidget& Window() { return FOwned ? FParent : *FGauge; }
    // Room for the child in its window.
    void FitWindow() {
        if (!FOwned) return;
        const QRect g = FGauge->geometry();
        const int w = std::clamp(g.right() + 5, 16, 2500), h = std::clamp(g.bottom() + 5, 16, 2500);
        if (FParent.size() != QSize(w, h)) FParent.resize(w, h);
    }
    TCheck At(const char* What) {
        return {What, *FGauge, true, FOwned, FGauge->devicePixelRatioF()};
    }
    QImage Rendered(int W, int H, qreal Ratio) {
        return FGauge->RenderToImage(W, H, Ratio).convertToFormat(QImage::Format_RGB32);
    }
    // The focus frame's band, in the gauge's logical pixels.
    TFocusBand Focus(qreal Ratio) {
        TFocusBand band;
        band.On = FGauge->Interactive() && FGauge->hasFocus();
        const QRect c = FGauge->contentsRect();
        band.Outer = DrawingArea(*FGauge, {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()});
        band.Ratio = Ratio;
        return band;
    }
    // The gauge's pixels in its window's backing store; null while the
    // window is not on a screen, or the gauge not wholly inside it.
    QImage Shown() {
        QWidget& window = Window();
        if (!window.isVisible() || !FGauge->isVisible()) return {};
        QWindow* handle = window.windowHandle();
        QBackingStore* store = window.backingStore();
        if (!handle || !handle->isExposed() || !store) return {};
        QPaintDevice* device = store->paintDevice();
        if (!device || device->devType() != QInternal::Image) return {};
        const QImage& pixels = *static_cast<QImage*>(device);
        const qreal r = pixels.devicePixelRatio();
        const QPoint at = FGauge->mapTo(&window, QPoint(0, 0));
        const QRect box(int(std::round(at.x() * r)), int(std::round(at.y() * r)),
                        int(std::round(FGauge->width() * r)), int(std::round(FGauge->height() * r)));
        if (!pixels.rect().contains(box)) return {};
        return pixels.copy(box).convertToFormat(QImage::Format_RGB32);
    }

    QWidget FParent;
    bool FOwned = false;
    TFuzzGauge* FGauge = nullptr;
};

// The lightweight gauge, with the fuzzer's clock.
class TFuzzLightGauge final : public light::TRondex {
public:
    explicit TFuzzLightGauge(Fl_Group* Parent) : light::TRondex(Parent) {}
    using light::TRondex::AnimationFrame;

protected:
    Extended FrameClock() const override { return FuzzClock; }
    void InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                   const TNeedleFootprint& After) override {
        TRondexBase::InvalidateNeedleFootprint(PlantForgetOldFootprint ? After : Before, After);
    }
};

class TLightSubject final : public TSubject {
public:
    explicit TLightSubject(bool Owned)
        : FGroup(Owned ? std::make_unique<Fl_Group>(0, 0, 300, 300) : nullptr),
          FGauge(FGroup.get()) {
        if (FGroup) FGroup->end();
    }
    ~TLightSubject() override {
        // The group frees the control before or after the gauge, as a
        // window would; the input decides which (see Special). Either takes
        // itself off the window, which goes last.
        if (FGroupFirst) FGroup.reset();
    }
    TRondexBase& Gauge() override { return FGauge; }
    TFont& ControlFont() override {
        return FGauge.Control() ? FGauge.Control()->Font() : FSpareFont;
    }
    void SetColor(TColor Value) override {
        // The lightweight edition hears nothing of its control's colour: the
        // user makes the change known, as for a font, or the plain pass's
        // scale image keeps the old colour.
        if (!FGauge.Control()) return;
        FGauge.Control()->SetColor(Value);
        FGauge.InvalidateGauge();
    }
    void SetCaption(const std::string& Value) override {
        // A plain field of the scale: the user makes the change known.
        FGauge.Scale().SetCaption(Value);
        FGauge.InvalidateGauge();
    }
    void Resize(std::int32_t W, std::int32_t H) override {
        if (FGauge.Control()) FGauge.Control()->size(W, H);
        FW = W, FH = H;
    }
    void Paint() override {
        // What the control's draw() does, on an image of our own: no
        // display is needed.
        if (Painting()) return;
        const std::int32_t w = Width(), h = Height();
        if (w <= 0 || h <= 0) return;
        FImage.SetSize(w, h);
        light::TCairoCanvas canvas(FImage);
        FGauge.Paint(canvas, {0, 0, w, h});
    }
    void Special(TInput& In) override {
        switch (In.Byte() % 4) {
        case 0:
            if (FGauge.Control()) FGauge.Control()->SetAlign(In.Enum<light::TControlAlign>(2));
            break;
        case 1:
            if (FGroup) {
                const std::int32_t w = In.Size();
                FGroup->size(w, In.Size());
            }
            break;
        case 2:
            if (FGauge.Control()) FGauge.Control()->CanvasFont().SetHeight(In.Int());
            FontChanged();
            break;
        case 3:
            FGroupFirst = FGroup != nullptr;
            break;
        }
    }
    void Show(TInput& In) override {
        const std::uint8_t how = In.Byte(), offset = In.Byte();
        if (!FltkDisplay || Painting()) return;
        if (how == 0xFF) {
            if (FWindow) FWindow->hide();
            return;
        }
        light::TPaintBox* control = FGauge.Control();
        if (!control) return;
        if (!FWindow) {
            FWindow = std::make_unique<Fl_Double_Window>(0, 0, 300, 300, "rondex fuzz");
            FWindow->end();
            // A child in a group, or the window's own.
            if (FGroup)
                FWindow->add(FGroup.get());
            else
                FWindow->add(control);
        }
        control->position(4 * (offset & 15), 4 * (offset >> 4));
        FitWindow();
        FWindow->show();
        for (int i = 0; i < 200 && !OnScreen(); ++i) Fl::wait(0.005);
        RunFltk();
    }
    void Check(TInput& In) override {
        (void)In.Byte();
        if (Painting()) return;
        if (FltkDisplay && Fl::focus() && Fl::focus() == FGauge.Control()) Fl::focus(nullptr);
        FitWindow();
        RunFltk();
        const std::int32_t w = Width(), h = Height();
        if (!Affordable(w, h, 1)) return;
        const TBitmap shown = Shown();
        const TBitmap cached = FGauge.RenderToImage(w, h, 1);
        if (cached.Empty()) return;
        if (!InZoneHandler) Compare(At("shown pixels"), View(shown), View(cached));
        FGauge.InvalidateGauge();
        const TBitmap rebuilt = FGauge.RenderToImage(w, h, 1);
        Compare(At("cached scale"), View(cached), View(rebuilt));
        try {
            Paint();
            Compare(At("paint on an image"), View(FImage), View(rebuilt));
        } catch (const std::bad_alloc&) {
        }
        // A whole ratio repeats every pixel.
        if (Affordable(w, h, 2)) {
            const TBitmap twice = FGauge.RenderToImage(w, h, 2);
            if (!twice.Empty() && !rebuilt.Empty()) {
                TBitmap repeated(2 * w, 2 * h);
                for (int y = 0; y < repeated.Height(); ++y)
                    for (int x = 0; x < repeated.Width(); ++x)
                        repeated.SetPixel(x, y, rebuilt.Pixel(x / 2, y / 2));
                TCheck c = At("RenderToImage at ratio 2");
                c.Ratio = 2;
                Compare(c, View(twice), View(repeated));
            }
        }
        RunFltk();
        Compare(At("shown pixels after a whole repaint"), View(Shown()), View(rebuilt));
    }
    void Input(TInput& In) override {
        const int kind = In.Byte() % 8;
        const int x = In.Int() % 4096, y = In.Int() % 4096;
        const std::int32_t arg = In.Int();
        light::TPaintBox* control = FGauge.Control();
        if (Painting()) return;
        if (kind == 0) {
            FGauge.SetInteractive(arg & 1);
            return;
        }
        // FLTK's focus and events want a display.
        if (!FltkDisplay || !control) return;
        Fl::e_x = control->x() + x;
        Fl::e_y = control->y() + y;
        Fl::e_x_root = Fl::e_x, Fl::e_y_root = Fl::e_y;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = 0;
        Fl::e_clicks = 0;
        // In the order of the Qt edition's.
        switch (kind) {
        case 1: Fl::e_state = FL_BUTTON1; control->handle(FL_PUSH); break;
        case 2: Fl::e_state = FL_BUTTON1; control->handle(FL_DRAG); break;
        case 3: control->handle(FL_RELEASE); break;
        case 4:
            Fl::e_state = FL_BUTTON1;
            Fl::e_clicks = 1;
            control->handle(FL_PUSH);
            break;
        case 5:
            Fl::e_dx = 0;
            Fl::e_dy = arg % 100000;
            control->handle(FL_MOUSEWHEEL);
            break;
        case 6:
            Fl::e_keysym = FltkKeys[unsigned(arg) % std::size(FltkKeys)];
            Fl::e_text = const_cast<char*>("");
            Fl::e_length = 0;
            control->handle(FL_KEYBOARD);
            break;
        case 7:
            if (arg & 1)
                control->take_focus();
            else if (Fl::focus() == control)
                Fl::focus(nullptr);
            break;
        }
    }
    void SetEnabled(bool Value) override {
        if (light::TPaintBox* control = FGauge.Control()) Value ? control->activate() : control->deactivate();
    }
    void Frame() override { FGauge.AnimationFrame(); }
    void Settle() override {
        if (!Painting()) RunFltk();
    }
    // The edition's fonts are plain fields: a change marks nothing stale.
    void FontChanged() override { FGauge.InvalidateGauge(); }
    void PaintFromHandler(int Kind) override {
        if (Painting()) return;
        switch (Kind % 3) {
        case 0: RunFltk(); break;
        case 1: Paint(); break;
        case 2: (void)FGauge.RenderToImage(Width(), Height(), 1); break;
        }
    }
    void Render(std::int32_t W, std::int32_t H, double Ratio) override {
        if (Painting() || !RenderAffordable(W, H, Ratio)) return;
        const TBitmap image = FGauge.RenderToImage(W, H, Ratio);
        if (image.Empty()) return;
        if (image.Width() != std::lround(W * Ratio) || image.Height() != std::lround(H * Ratio)) {
            std::fprintf(stderr, "RenderToImage(%d, %d, %g) made %dx%d\n", W, H, Ratio, image.Width(),
                         image.Height());
            std::abort();
        }
    }

private:
    std::int32_t Width() const {
        return FGauge.Control() ? FGauge.Control()->Width() : std::max(FW, 0);
    }
    std::int32_t Height() const {
        return FGauge.Control() ? FGauge.Control()->Height() : std::max(FH, 0);
    }
    TCheck At(const char* What) { return {What, FGauge, false, FGroup != nullptr, 1}; }
    bool OnScreen() {
        XWindowAttributes a{};
        return FWindow && fl_xid(FWindow.get()) &&
               XGetWindowAttributes(fl_display, fl_xid(FWindow.get()), &a) && a.map_state == IsViewable;
    }
    void FitWindow() {
        light::TPaintBox* control = FGauge.Control();
        if (!FWindow || !control) return;
        const int w = std::clamp(control->x() + control->Width() + 4, 16, 1200);
        const int h = std::clamp(control->y() + control->Height() + 4, 16, 1000);
        if (FWindow->w() != w || FWindow->h() != h) FWindow->size(w, h);
    }
    // The control's pixels in the window's back buffer, which FLTK copies
    // to the screen part by part; empty while it is not shown whole.
    TBitmap Shown() {
        TBitmap out;
        light::TPaintBox* control = FGauge.Control();
        if (!FWindow || !control || !FWindow->shown() || !control->visible_r()) return out;
        const int w = control->Width(), h = control->Height();
        if (w <= 0 || h <= 0 || control->x() < 0 || control->y() < 0 ||
            control->x() + w > FWindow->w() || control->y() + h > FWindow->h())
            return out;
        // FLTK keeps a group's children inside it: a repaint reaches a child
        // only through its group, which draws nothing where the damage misses
        // its own box (Fl_Group::update_child), so a gauge outside its group
        // keeps the pixels it had there.
        if (FGroup && (control->x() < FGroup->x() || control->y() < FGroup->y() ||
                       control->x() + w > FGroup->x() + FGroup->w() ||
                       control->y() + h > FGroup->y() + FGroup->h()))
            return out;
        const Fl_X* x = Fl_X::i(FWindow.get());
        if (!x) return out;
        const ::Drawable source = x->other_xid ? x->other_xid : fl_xid(FWindow.get());
        XImage* image = XGetImage(fl_display, source, control->x(), control->y(), unsigned(w),
                                  unsigned(h), AllPlanes, ZPixmap);
        if (!image) return out;
        out.SetSize(w, h);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out.SetPixel(col, row, 0xFF000000u | std::uint32_t(XGetPixel(image, col, row) & 0xFFFFFFu));
        XDestroyImage(image);
        return out;
    }

    // Declared first, so it goes last: the group and the control take
    // themselves off it as they go.
    std::unique_ptr<Fl_Double_Window> FWindow;
    std::unique_ptr<Fl_Group> FGroup;
    TFuzzLightGauge FGauge;
    TFont FSpareFont;
    TBitmap FImage;
    std::int32_t FW = 200, FH = 200;
    bool FGroupFirst = false;
};

// --- The operations ---------------------------------------------------------

struct TRun;
using TOp = void (*)(TRun&);

struct TRun {
    TInput& In;
    TSubject& S;
    TSubject& Other; // the source of assignments between gauges
    TRun* Peer;      // the operations on Other
    int& Depth;      // shared with Peer, so re-entry stays bounded
    TRondexBase& G() { return S.Gauge(); }
    TScale& Sc() { return G().Scale(); }
    TTicks& Ticks() { return In.Byte() & 1 ? Sc().TicksMinor() : Sc().TicksMajor(); }
    TZone& Zone() { return Sc().Zones().Items(In.Index(Sc().Zones().Count())); }
    TNeedle& Needle() { return G().Needles().Items(In.Index(G().Needles().Count())); }
    TFont& AnyFont() { return In.Byte() & 1 ? S.ControlFont() : Sc().Font(); }
    void Step();
    void Steps(int N) {
        for (int i = 0; i < N && !In.Done(); ++i) Step();
    }
    // N operations one level down, from inside a handler, a report or a
    // batch; four levels are enough to reach every re-entry.
    void Nested(int N) {
        if (Depth >= 4) return;
        struct TDeeper {
            int& D;
            ~TDeeper() { --D; }
        } deeper{++Depth};
        Steps(N);
    }
};

// The lightweight edition's reporter returns to the gauge, which goes on; in
// between it may run operations from the input, as a user's reporter that
// changes the gauge would.
TRun* ReportRun = nullptr;
int ReportSteps = 0;

void ReportAndGoOn(const TCollectionReport&) {
    if (ReportRun && ReportSteps > 0) ReportRun->Nested(ReportSteps);
}

// Handlers run the next few operations of the input when they fire, so the
// fuzzer can change the gauge from inside its own events.
TNeedleZoneEvent MakeHandler(TRun& R, bool Enter) {
    const int kind = R.In.Byte() % 5;
    const int steps = 1 + R.In.Byte() % 4;
    TRondexBase* gauge = &R.G();
    TRun* run = &R;
    switch (kind) {
    case 0: return nullptr;
    case 1:
        return [run, steps](TObject*, std::int32_t, std::int32_t) {
            const TInZoneHandler inHandler;
            run->Nested(steps);
        };
    case 2:
        // Clears its own event, then goes on using what it captured.
        return [run, gauge, steps, Enter](TObject*, std::int32_t, std::int32_t) {
            (Enter ? gauge->OnNeedleZoneEnter : gauge->OnNeedleZoneExit) = nullptr;
            const TInZoneHandler inHandler;
            run->Nested(steps);
        };
    case 3:
        // Looks at the zone and needle it was told about, whether or not
        // they still exist, then clears both collections.
        return [gauge](TObject*, std::int32_t N, std::int32_t Z) {
            (void)gauge->Scale().Zones().Items(Z).Position();
            (void)gauge->Needles().Items(N).Position();
            gauge->Scale().Zones().Clear();
        };
    default:
        return [gauge](TObject*, std::int32_t N, std::int32_t) {
            if (N >= 0 && N < gauge->Needles().Count()) delete &gauge->Needles().Items(N);
        };
    }
}

const TOp Ops[] = {
    // 0..9: the gauge's own properties
    [](TRun& r) { r.G().SetBevelHighLightColor(r.In.Color()); },
    [](TRun& r) { r.G().SetBevelInner(r.In.Enum<TBevelCut>(4)); },
    [](TRun& r) { r.G().SetBevelOuter(r.In.Enum<TBevelCut>(4)); },
    [](TRun& r) { r.G().SetBevelShadowColor(r.In.Color()); },
    [](TRun& r) { r.G().SetBevelWidth(r.In.Int()); },
    [](TRun& r) { r.G().SetBorderStyle(r.In.Enum<TBorderStyle>(2)); },
    [](TRun& r) { r.G().SetBorderWidth(r.In.Int()); },
    [](TRun& r) { r.G().SetCaptionLayout(r.In.Enum<TCaptionLayout>(5)); },
    [](TRun& r) { r.G().SetUseGDIPlus(r.In.Byte() & 1); },
    [](TRun& r) { r.G().SetPosition(r.In.Real()); },
    // 10..15: the control
    [](TRun& r) { r.S.SetColor(r.In.Color()); },
    [](TRun& r) { r.S.SetCaption(r.In.Text()); },
    [](TRun& r) {
        const std::int32_t w = r.In.Size();
        r.S.Resize(w, r.In.Size());
    },
    [](TRun& r) { r.S.Paint(); },
    [](TRun& r) {
        // A paint in the mode the input asks for.
        r.G().SetUseGDIPlus(r.In.Byte() & 1);
        r.S.Paint();
    },
    [](TRun& r) { r.S.Special(r.In); },
    // 16..19: fonts, the control's or the scale's
    [](TRun& r) { r.AnyFont().SetHeight(r.In.Int()), r.S.FontChanged(); },
    [](TRun& r) { r.AnyFont().SetName(r.In.Text()), r.S.FontChanged(); },
    [](TRun& r) { r.AnyFont().SetStyle(TFontStyles(r.In.Byte())), r.S.FontChanged(); },
    [](TRun& r) { r.AnyFont().SetColor(r.In.Color()), r.S.FontChanged(); },
    // 20..35: the scale
    [](TRun& r) { r.Sc().SetAlign(r.In.Enum<TScaleAlignment>(5)); },
    [](TRun& r) { r.Sc().SetAngle(r.In.Int()); },
    [](TRun& r) { r.Sc().SetAngleOffset(r.In.Int()); },
    [](TRun& r) { r.Sc().SetColor(r.In.Color()); },
    [](TRun& r) { r.Sc().SetDecimals(r.In.Int()); },
    [](TRun& r) { r.Sc().SetDirection(r.In.Enum<TScaleDirection>(2)); },
    [](TRun& r) { r.Sc().SetMargin(r.In.Int()); },
    [](TRun& r) { r.Sc().SetMax(r.In.Real()); },
    [](TRun& r) { r.Sc().SetMin(r.In.Real()); },
    [](TRun& r) { r.Sc().SetOptions(TScaleOptions::FromBits(r.In.Raw<std::uint16_t>())); },
    [](TRun& r) {
        const std::int32_t w = r.In.Size(), h = r.In.Size();
        TBitmap pixels(w, h);
        pixels.Fill(0xFF000000u | r.In.Raw<std::uint32_t>());
        r.Sc().Picture().SetBitmap(std::move(pixels), r.In.Enum<TGraphicKind>(3));
        if (auto* g = r.Sc().Picture().Graphic()) g->SetTransparent(r.In.Byte() & 1);
    },
    [](TRun& r) { r.Sc().Picture().Clear(); },
    [](TRun& r) { r.Sc().SetTicksOffset(r.In.Int()); },
    [](TRun& r) { r.Sc().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) { r.Sc().SetWidth(r.In.Int()); },
    [](TRun& r) {
        // Whole-part assignments: from the other gauge, from itself, from
        // nothing and from a class that does not fit.
        switch (r.In.Byte() % 8) {
        case 0: r.G().SetScale(r.Other.Gauge().Scale()); break;
        case 1: r.Sc().Assign(r.Sc()); break;
        case 2: r.Sc().Assign(nullptr); break;
        case 3: r.Sc().Assign(r.Sc().TicksMajor()); break;
        case 4: r.Sc().Font().Assign(r.Other.Gauge().Scale().Font()); break;
        case 5: r.Sc().Picture().Assign(r.Other.Gauge().Scale().Picture()); break;
        case 6: r.Sc().SetTicksMinor(r.Sc().TicksMajor()); break;
        case 7: r.Sc().Zones().Assign(r.G().Needles()); break;
        }
    },
    // 36..40: ticks
    [](TRun& r) { r.Ticks().SetColor(r.In.Color()); },
    [](TRun& r) { r.Ticks().SetCount(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetLength(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetWidth(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetShape(r.In.Enum<TTickShape>(2)); },
    // 41..50: zones
    [](TRun& r) { r.Sc().Zones().Add().SetPosition(r.In.Real()); },
    [](TRun& r) {
        const int n = r.In.Byte() % 65;
        for (int i = 0; i < n; ++i) r.Sc().Zones().Add().SetPosition(Extended(i * 7 % 101));
    },
    [](TRun& r) { r.Sc().Zones().Delete(r.In.Index(r.Sc().Zones().Count())); },
    [](TRun& r) { r.Sc().Zones().Clear(); },
    [](TRun& r) { r.Zone().SetColor(r.In.Color()); },
    [](TRun& r) { r.Zone().SetPosition(r.In.Real()); },
    [](TRun& r) { r.Zone().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) {
        TZone& z = r.Zone();
        z.SetIndex(r.In.Index(r.Sc().Zones().Count()));
    },
    [](TRun& r) {
        // Freed by the user, or moved out of its collection.
        TZone& z = r.Zone();
        if (z.Collection() == nullptr) return; // the stand-in for a bad index
        if (r.In.Byte() & 1) {
            delete &z;
            return;
        }
        // Detached first, the item is ours whatever its collection's change
        // report does, raising included; a handler may still have freed it.
        const auto alive = z.Alive();
        try {
            z.SetCollection(nullptr);
        } catch (...) {
            if (!alive.expired()) delete &z;
            throw;
        }
        if (!alive.expired()) delete &z;
    },
    [](TRun& r) {
        switch (r.In.Byte() % 3) {
        case 0: r.Sc().SetZones(r.Other.Gauge().Scale().Zones()); break;
        case 1: r.Sc().Zones().Assign(r.Sc().Zones()); break;
        case 2: {
            // Looking the needle up may report and run operations that free
            // the zone: a user holding the zone would check the same way.
            TZone& zone = r.Zone();
            const auto alive = zone.Alive();
            TNeedle& needle = r.Needle();
            if (!alive.expired()) zone.Assign(needle);
            break;
        }
        }
    },
    // 51..66: needles and their knobs
    [](TRun& r) { r.G().Needles().Add().SetPosition(r.In.Real()); },
    [](TRun& r) {
        const int n = r.In.Byte() % 65;
        for (int i = 0; i < n; ++i) r.G().Needles().Add().SetPosition(Extended(i * 13 % 101));
    },
    [](TRun& r) { r.G().Needles().Delete(r.In.Index(r.G().Needles().Count())); },
    [](TRun& r) { r.G().Needles().Clear(); },
    [](TRun& r) { r.Needle().SetAdjustLength(r.In.Int()); },
    [](TRun& r) { r.Needle().SetColor(r.In.Color()); },
    [](TRun& r) { r.Needle().SetPosition(r.In.Real()); },
    [](TRun& r) { r.Needle().SetShape(r.In.Enum<TNeedleShape>(2)); },
    [](TRun& r) { r.Needle().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) { r.Needle().SetWidth(r.In.Int()); },
    [](TRun& r) { r.Needle().Center().SetColor(r.In.Color()); },
    [](TRun& r) { r.Needle().Center().SetRadius(r.In.Int()); },
    [](TRun& r) { r.Needle().Center().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) {
        TNeedle& n = r.Needle();
        n.SetIndex(r.In.Index(r.G().Needles().Count()));
    },
    [](TRun& r) {
        TNeedle& n = r.Needle();
        if (n.Collection() == nullptr) return;
        delete &n;
    },
    [](TRun& r) {
        switch (const int c = r.In.Byte() % 5) {
        case 0: r.G().SetNeedles(r.Other.Gauge().Needles()); break;
        case 1: r.G().Needles().Assign(r.G().Needles()); break;
        case 2:
        case 3: {
            TNeedle& to = r.Needle();
            const auto alive = to.Alive();
            TNeedle& from = r.Needle();
            if (alive.expired()) break;
            if (c == 2) to.Assign(from);
            else to.SetCenter(from.Center());
            break;
        }
        case 4: r.Needle().Center().Assign(r.Sc().TicksMinor()); break;
        }
    },
    // 67..70: events and zone checks
    [](TRun& r) { r.G().OnNeedleZoneEnter = MakeHandler(r, true); },
    [](TRun& r) { r.G().OnNeedleZoneExit = MakeHandler(r, false); },
    [](TRun& r) { r.G().CheckNeedleZones(); },
    [](TRun& r) { r.Needle().CheckZone(); },
    // 71..72: update locks around a batch of operations
    [](TRun& r) {
        TCollection& c = r.In.Byte() & 1 ? static_cast<TCollection&>(r.G().Needles())
                                         : static_cast<TCollection&>(r.Sc().Zones());
        // By hand, as a user's BeginUpdate and EndUpdate would be.
        c.LockUpdates();
        try {
            r.Nested(1 + r.In.Byte() % 4);
        } catch (...) {
            c.UnlockUpdates();
            throw;
        }
        c.UnlockUpdates();
    },
    [](TRun& r) {
        // An operation on the other gauge, which assignments copy from.
        r.Peer->Nested(1);
    },
    // 73: what the lightweight edition's reporter does besides going on
    [](TRun& r) {
        ReportRun = &r;
        ReportSteps = r.In.Byte() % 4;
    },
    // 74..75: windows on screens, and the pixel oracle
    [](TRun& r) { r.S.Show(r.In); },
    [](TRun& r) {
        // A check costs some ten paints: a few per input find what more
        // would, at a fraction of the time.
        if (++ChecksRun <= MaxChecks) r.S.Check(r.In);
    },
    // 76: the needles' motion
    [](TRun& r) {
        switch (r.In.Byte() % 3) {
        case 0: r.Needle().SetAnimationTime(r.In.Int()); break;
        case 1:
            FuzzClock += Extended(r.In.Byte()) * 4;
            r.S.Frame();
            break;
        case 2: r.S.Settle(); break;
        }
    },
    // 77: a format hook that returns odd text, or changes the gauge
    [](TRun& r) {
        TRun* run = &r;
        switch (r.In.Byte() % 7) {
        case 0: r.G().OnFormatValue = nullptr; break;
        case 1: r.G().OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& t) { t.clear(); }; break;
        case 2:
            r.G().OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& t) {
                t = std::string(300, 'W');
            };
            break;
        case 3:
            r.G().OnFormatValue = [text = r.In.Text()](TObject*, Extended, std::int32_t, std::string& t) {
                t = text;
            };
            break;
        case 4:
            r.G().OnFormatValue = [](TObject*, Extended, std::int32_t, std::string& t) { t += "\n" + t + "\xE2\x82"; };
            break;
        case 5:
            // Answers differently for each value, as a clock face would.
            r.G().OnFormatValue = [](TObject*, Extended v, std::int32_t, std::string& t) {
                if (v < 0) t = "-" + t + t;
                else if (v > 50) t = "\xC3\xA9";
            };
            break;
        case 6: {
            const int steps = 1 + r.In.Byte() % 3;
            r.G().OnFormatValue = [run, steps](TObject*, Extended, std::int32_t, std::string& t) {
                struct TInHook {
                    TInHook() { ++InFormatHook; }
                    ~TInHook() { --InFormatHook; }
                } inHook;
                HookChanged = true;
                run->Nested(steps);
                t += "!";
            };
            break;
        }
        }
        // The hook is asked on every rebuild and should answer the same
        // each time: a new one is a change of the scale, as a user would
        // make it known.
        r.G().InvalidateGauge();
    },
    // 78..79: input, and the control switched off
    [](TRun& r) { r.S.Input(r.In); },
    [](TRun& r) { r.S.SetEnabled(r.In.Byte() & 1); },
    // 80: a zone handler that paints the gauge, then runs what follows
    [](TRun& r) {
        const bool enter = r.In.Byte() & 1;
        const int kind = r.In.Byte(), steps = r.In.Byte() % 4;
        TSubject* s = &r.S;
        TRun* run = &r;
        (enter ? r.G().OnNeedleZoneEnter : r.G().OnNeedleZoneExit) =
            [s, run, kind, steps](TObject*, std::int32_t, std::int32_t) {
                const TInZoneHandler inHandler;
                s->PaintFromHandler(kind);
                if (steps) {
                    run->Nested(steps);
                }
            };
    },
    // 81: RenderToImage at any size and ratio
    [](TRun& r) {
        static constexpr double Ratios[] = {1, 1.25, 1.5, 1.75, 2, 3, 0.5, 0, -1, 1e-9, 7.3, 0.9999,
                                            std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::infinity(), 1e6};
        const std::int32_t w = r.In.Size(), h = r.In.Size();
        r.S.Render(w, h, Ratios[r.In.Byte() % std::size(Ratios)]);
    },
};
constexpr int OpCount = int(std::size(Ops));
static_assert(OpCount == 82, "seeds.py numbers the operations the same way");

// What the reporters of the two editions may legitimately raise.
bool ExpectedReport(const std::exception& e) {
    return dynamic_cast<const EListError*>(&e) || dynamic_cast<const EInvalidProperty*>(&e) ||
           dynamic_cast<const EConvertError*>(&e);
}

// RONDEX_FUZZ_TRACE=1 names each operation as it runs (by its number, as
// seeds.py lists them), to read a finding back.
const bool Trace = std::getenv("RONDEX_FUZZ_TRACE") != nullptr;

void TRun::Step() {
    const int op = In.Byte() % OpCount;
    if (Trace) std::fprintf(stderr, "%*s%d\n", 2 * Depth, "", op);
    try {
        Ops[op](*this);
    } catch (const std::exception& e) {
        if (!ExpectedReport(e)) {
            std::fprintf(stderr, "operation %d raised %s\n", op, e.what());
            std::abort();
        }
        // Raised from a handler several levels down: the outermost operation
        // is the one the user called, so the report ends it there.
        if (Depth > 0) throw;
    }
}

void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

// The offscreen platform with a screen of each ratio, side by side; the
// file it reads them from is gone once it has. Qt scales a screen by its
// logical DPI over 96, as on X11 (the platform's own "dpr" would leave the
// backing store at ratio 1).
std::string ScreensFile() {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/rondex-fuzz-screens-" +
                             std::to_string(getpid()) + ".json";
    std::ofstream out(path);
    out << "{\"windowFrameMargins\": false, \"screens\": [";
    for (std::size_t i = 0; i < std::size(ScreenRatios); ++i)
        out << (i ? ", " : "") << "{\"name\": \"ratio-" << ScreenRatios[i] << "\", \"x\": "
            << i * 8000 << ", \"y\": 0, \"width\": 8000, \"height\": 8000, \"logicalDpi\": "
            << 96 * ScreenRatios[i] << ", \"logicalBaseDpi\": 96}";
    out << "]}\n";
    return out ? path : std::string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string screens;
    if (!platform || std::strcmp(platform, "offscreen") == 0) {
        screens = ScreensFile();
        setenv("QT_QPA_PLATFORM",
               screens.empty() ? "offscreen" : ("offscreen:configfile=" + screens).c_str(), 1);
    }
    PlantForgetOldFootprint = [] {
        const char* plant = std::getenv("RONDEX_FUZZ_PLANT");
        return plant && std::strcmp(plant, "forget-old-footprint") == 0;
    }();
    SkipKnown = [] {
        const char* skip = std::getenv("RONDEX_FUZZ_SKIP_KNOWN");
        return skip && std::strcmp(skip, "1") == 0;
    }();
    qInstallMessageHandler(QuietQt);
    static int argc = 1;
    static char name[] = "gauge_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives to the end of the process, like an application's. The input
    // events' pointing device is made up front, and the application goes
    // before it at exit, as one on main's stack would.
    static QApplication* app = new QApplication(argc, argv);
    (void)QPointingDevice::primaryPointingDevice();
    std::atexit([] { delete app; });
    // The processes libFuzzer starts make screens of their own.
    if (!screens.empty()) {
        std::remove(screens.c_str());
        if (platform)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        else
            unsetenv("QT_QPA_PLATFORM");
    }
    // FLTK ends the process on a display it cannot open, so it is tried
    // first; without one the FLTK gauges are not shown.
    if (std::getenv("DISPLAY")) {
        if (Display* d = XOpenDisplay(nullptr)) {
            XCloseDisplay(d);
            Fl::visual(FL_RGB);
            fl_open_display();
            FltkDisplay = fl_display != nullptr;
        }
    }
    // Misuse of the lightweight edition is shown and the program goes on; no
    // box is opened here.
    light::SetReporter(ReportAndGoOn);
    GdiPlusStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    TInput in(Data, Size);
    const std::uint8_t edition = in.Byte();
    const bool owned = edition & 2;
    std::unique_ptr<TSubject> subject, other;
    if (edition & 1) {
        subject = std::make_unique<TLightSubject>(owned);
        other = std::make_unique<TLightSubject>(!owned);
    } else {
        subject = std::make_unique<TQtSubject>(owned);
        other = std::make_unique<TQtSubject>(!owned);
    }
    int depth = 0;
    TRun run{in, *subject, *other, nullptr, depth};
    TRun peer{in, *other, *subject, &run, depth};
    run.Peer = &peer;
    ReportRun = nullptr;
    ReportSteps = 0;
    FuzzClock = 0;
    HookChanged = false;
    ChecksRun = 0;
    while (!in.Done()) run.Step();
    // A last paint of whatever the input left, in both modes, and the
    // oracle on the mode it ends in.
    try {
        subject->Gauge().SetUseGDIPlus(false);
        subject->Paint();
        subject->Gauge().SetUseGDIPlus(true);
        subject->Paint();
        // A user ends what loading began.
        while (subject->Gauge().IsLoading()) static_cast<TCustomRondex&>(subject->Gauge()).EndLoading();
        subject->Check(in);
    } catch (const std::exception& e) {
        if (!ExpectedReport(e)) std::abort();
    }
    return 0;
}

// For the replay: every difference the oracle finds is written down and
// counted, and the process goes on to the next input.
extern "C" void RondexFuzzKeepGoing() { KeepGoing = true; }
extern "C" int RondexFuzzMismatches() { return Mismatches; }
