// SPDX-License-Identifier: MIT
// For a double window's back buffer, which FLTK keeps among its internals.
#define FL_INTERNALS
#include "LightTestSupport.h"

#include "light/Snapshot.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rondex::testing {

namespace {

// Every test of this binary draws on one display, opened up front: without
// one FLTK would end the process.
class TDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A failure here would only skip the tests; a missing display is an
        // error of the run, not a reason to pass.
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "no X display: run the tests under xvfb-run\n");
            std::exit(1);
        }
        Fl::visual(FL_RGB);
        fl_open_display();
    }
};

[[maybe_unused]] ::testing::Environment* const DisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new TDisplayEnvironment);

} // namespace

void RunPending() {
    for (int i = 0; i < 5; ++i) Fl::check();
    Fl::flush();
    if (fl_display) XSync(fl_display, False);
}

TBitmap BackBufferPixels(Fl_Window& Window) {
    TBitmap out;
    const Fl_X* x = Fl_X::i(&Window);
    const ::Drawable source = x && x->other_xid ? x->other_xid : fl_xid(&Window);
    XImage* image = XGetImage(fl_display, source, 0, 0, unsigned(Window.w()),
                              unsigned(Window.h()), AllPlanes, ZPixmap);
    if (!image) return out;
    out.SetSize(Window.w(), Window.h());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, 0xFF000000u | std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

::testing::AssertionResult SameBitmaps(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0, fx = 0, fy = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y) && differing++ == 0) fx = x, fy = y;
    if (!differing) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << fx << ", " << fy << ")";
}

TShownWindow::TShownWindow(int W, int H) {
    FWindow = std::make_unique<Fl_Window>(0, 0, W, H, "rondex light test");
    FWindow->end();
}

TShownWindow::~TShownWindow() = default;

QImage TShownWindow::Snapshot() {
    const TBitmap pixels = light::ReadWindowPixels(*FWindow);
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(image.scanLine(y), pixels.ScanLine(y), std::size_t(pixels.Width()) * 4);
    return image;
}

TRecordingReporter::TRecordingReporter()
    : FSaved(light::SetReporter(
          [this](const TCollectionReport& Report) { Texts.push_back(Report.Text); })) {}

TRecordingReporter::~TRecordingReporter() { light::SetReporter(FSaved); }

} // namespace rondex::testing
