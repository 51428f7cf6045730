// SPDX-License-Identifier: MIT
#include "light/Present.h"

#include "raster/FastPaths.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <cstring>

namespace rondex::light {

namespace {

// A box of the image, as fl_draw_image reads it.
struct TImagePart {
    const TBitmap* Image;
    int Left, Top;
};

// fl_draw_image wants RGB bytes; the image holds native 0xAARRGGBB words.
void ImageLine(void* Data, int X, int Y, int W, uchar* Out) {
    const auto* part = static_cast<const TImagePart*>(Data);
    const auto* row = part->Image->ScanLine(part->Top + Y) + part->Left + X;
    for (int i = 0; i < W; ++i, Out += 3) {
        const std::uint32_t p = row[i];
        Out[0] = uchar(p >> 16);
        Out[1] = uchar(p >> 8);
        Out[2] = uchar(p);
    }
}

// Whether the display takes the image's words as they are for FLTK's
// visual: 24 bits of depth kept in 32-bit pixels, red, green and blue where
// the words hold them, in this machine's byte order. The pad byte above them
// holds nothing at that depth, so the words' alpha does not matter.
bool TakesImageWords() {
    if (!fl_display || !fl_visual) return false;
    const XVisualInfo& v = *fl_visual;
    if (v.c_class != TrueColor || v.depth != 24 || v.red_mask != 0xFF0000u || v.green_mask != 0xFF00u ||
        v.blue_mask != 0xFFu)
        return false;
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    if (ImageByteOrder(fl_display) != (first ? LSBFirst : MSBFirst)) return false;
    int count = 0;
    bool words = false;
    if (XPixmapFormatValues* formats = XListPixmapFormats(fl_display, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == 24) words = formats[i].bits_per_pixel == 32;
        XFree(formats);
    }
    return words;
}

bool PresentDirectly(const TBitmap& Image, const TRect& Part, int X, int Y) {
    // The display's formats do not change while it is open: asked once for
    // each display and visual FLTK draws with.
    static const Display* askedDisplay = nullptr;
    static const XVisualInfo* askedVisual = nullptr;
    static bool takes = false;
    if (fl_display != askedDisplay || fl_visual != askedVisual) {
        askedDisplay = fl_display, askedVisual = fl_visual;
        takes = TakesImageWords();
    }
    // Only plain Xlib drawing on a drawable: a printer or a PostScript file
    // draws through another driver, and an image surface through one that
    // moves the origin.
    if (!takes || !fl_window || !fl_gc || !fl_graphics_driver ||
        fl_graphics_driver->class_name() != Fl_Xlib_Graphics_Driver::class_id)
        return false;
    // The image's own rows, unconverted: Xlib sends the box's part of each.
    XImage* image = XCreateImage(fl_display, fl_visual->visual, 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<std::uint32_t*>(Image.Bits())),
                                 unsigned(Image.Width()), unsigned(Image.Height()), 32, Image.Stride());
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32;
    if (fits)
        XPutImage(fl_display, fl_window, fl_gc, image, Part.Left, Part.Top, X, Y, unsigned(Part.Width()),
                  unsigned(Part.Height()));
    // The pixels are the image's; only the description is freed.
    image->data = nullptr;
    XDestroyImage(image);
    return fits;
}

} // namespace

bool PresentImage(const TBitmap& Image, const TRect& Part, int X, int Y) {
    if (Part.IsEmpty() || Part.Left < 0 || Part.Top < 0 || Part.Right > Image.Width() ||
        Part.Bottom > Image.Height())
        return false;
    if (raster::FastPathOn(raster::TFastPath::DirectPresent) && PresentDirectly(Image, Part, X, Y)) return true;
    TImagePart shown{&Image, Part.Left, Part.Top};
    fl_draw_image(ImageLine, &shown, X, Y, Part.Width(), Part.Height(), 3);
    return false;
}

} // namespace rondex::light
