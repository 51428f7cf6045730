// SPDX-License-Identifier: MIT
#include "cairocanvas/CairoImage.h"

#include "cairocanvas/CairoCanvas.h"
#include "core/ImageSize.h"

#include <cairo.h>

#include <cmath>
#include <optional>

namespace rondex {

namespace {

// Cairo's image surfaces end at this many pixels a side.
constexpr double MaxExtent = 32767;

cairo_surface_t* SurfaceOn(TBitmap& Image) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Image.Bits()),
                                               CAIRO_FORMAT_RGB24, Image.Width(), Image.Height(),
                                               Image.Stride());
}

// Stretches Source over Target. Whole ratios repeat each pixel, keeping
// plain edges hard; others blend, with the edge pixels padded outwards so
// the border does not fade to black.
bool Stretch(TBitmap& Source, TBitmap& Target, bool Whole) {
    cairo_surface_t* from = SurfaceOn(Source);
    cairo_surface_t* to = SurfaceOn(Target);
    cairo_t* cr = cairo_create(to);
    cairo_scale(cr, double(Target.Width()) / Source.Width(),
                double(Target.Height()) / Source.Height());
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, Whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_surface_flush(to);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    return ok;
}

} // namespace

TBitmap RenderOnCairo(TRondexBase& Gauge, std::int32_t Width, std::int32_t Height,
                      double DevicePixelRatio) {
    const std::optional<TDeviceSize> device =
        DeviceImageSize(Width, Height, DevicePixelRatio, MaxExtent);
    if (!device) return {};
    try {
        TBitmap image(Width, Height);
        {
            light::TCairoCanvas canvas(image);
            Gauge.Paint(canvas, {0, 0, Width, Height});
        }
        if (DevicePixelRatio == 1) return image;
        TBitmap scaled(device->Width, device->Height);
        if (!Stretch(image, scaled, DevicePixelRatio == std::round(DevicePixelRatio))) return {};
        return scaled;
    } catch (...) {
        return {};
    }
}

} // namespace rondex
