// SPDX-License-Identifier: MIT
#include "light/Snapshot.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cairo.h>

#include <cstring>
#include <memory>

namespace rondex::light {

namespace {

// Drawing a window before it is mapped draws nothing anyone sees.
bool OnScreen(Fl_Window& Window) {
    XWindowAttributes a{};
    // The window has no X id until it has been shown, so that is tested before the server is
    // asked. IsViewable also needs every ancestor mapped.
    return fl_xid(&Window) && XGetWindowAttributes(fl_display, fl_xid(&Window), &a) &&
           a.map_state == IsViewable;
}

} // namespace

TBitmap ReadWindowPixels(Fl_Window& Window) {
    if (!Window.shown()) Window.show();
    // Tested after show(), which is what opens the display.
    if (!fl_display) return {};
    // At most 500 waits of 0.01 s, about 5 seconds, each handling events so that the mapping can
    // be noticed. When they run out, the drawing goes ahead anyway.
    for (int i = 0; i < 500 && !OnScreen(Window); ++i) Fl::wait(0.01);
    for (int i = 0; i < 5; ++i) Fl::check();
    Fl::flush();
    // Drawn once more into an off-screen surface of the same display rather
    // than read off the screen, where another window may cover this one.
    Fl_Image_Surface surface(Window.w(), Window.h());
    surface.set_current();
    surface.draw(&Window);
    const std::unique_ptr<Fl_RGB_Image> shot(surface.image());
    // Later drawing would go on into the surface if the display were not made current again.
    Fl_Display_Device::display_device()->set_current();
    TBitmap image;
    if (!shot || shot->d() < 3) return image;
    image.SetSize(shot->w(), shot->h());
    const auto* base = reinterpret_cast<const uchar*>(shot->data()[0]);
    // A line size of 0 means packed rows: 100 pixels of depth 3 take 300 bytes.
    const int line = shot->ld() ? shot->ld() : shot->w() * shot->d();
    for (int y = 0; y < image.Height(); ++y) {
        const uchar* p = base + std::size_t(y) * std::size_t(line);
        std::uint32_t* row = image.ScanLine(y);
        // Stepping by the depth skips a fourth channel. Bytes 12, 34, 56 (hex) become 0xFF123456.
        for (int x = 0; x < image.Width(); ++x, p += shot->d())
            row[x] = 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return image;
}

bool WritePng(const TBitmap& Image, const std::string& Path) {
    if (Image.Empty()) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Image.Width(), Image.Height());
    // cairo picks its own stride.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // A surface cairo could not create has no data, so this also catches a failed creation.
    bool ok = data != nullptr;
    for (int y = 0; ok && y < Image.Height(); ++y)
        std::memcpy(data + std::size_t(y) * std::size_t(stride), Image.ScanLine(y),
                    std::size_t(Image.Width()) * 4);
    if (ok) {
        // Cairo must be told of pixels written behind its back before it reads them.
        cairo_surface_mark_dirty(surface);
        ok = cairo_surface_write_to_png(surface, Path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(surface);
    return ok;
}

// Image keeps its old contents on failure, as it is resized only once the file has loaded.
bool ReadPng(const std::string& Path, TBitmap& Image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(Path.c_str());
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        Image.SetSize(w, h);
        for (int y = 0; y < Image.Height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            std::uint32_t* out = Image.ScanLine(y);
            // Cairo's colours are premultiplied, so forcing alpha leaves translucent pixels as if
            // over black: half-transparent white, 0x80808080, becomes 0xFF808080.
            for (int x = 0; x < Image.Width(); ++x) out[x] = row[x] | 0xFF000000u;
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace rondex::light
