// SPDX-License-Identifier: MIT
// A stand-in renderer library that exports every name the renderer looks up
// (its own few, the rest from the cairo and fontconfig it links) but hands
// out surfaces and contexts in an error state, as cairo does when it runs out
// of memory. It counts what it creates and what is destroyed, so a test can
// tell that the renderer gives every object back even when all of them fail.
#include <cairo.h>
#include <dlfcn.h>

#include <cstdlib>

namespace {

enum TMode { Working, SurfacesFail, ContextsFail, ContextsBreak };

TMode Mode = Working;
int LiveSurfaces = 0;
int LiveContexts = 0;

// The real functions, from the cairo this library depends on; our own names
// hide them from a lookup through our handle.
template <class F> F Real(const char* Name) {
    static void* cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_NOLOAD);
    void* f = cairo ? dlsym(cairo, Name) : nullptr;
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

#define REAL(name) (Real<decltype(&::name)>(#name))

// A context in an error state, of cairo's own making: a singular matrix.
void Break(cairo_t* cr) { cairo_scale(cr, 0, 0); }

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

// 0 works, 1 gives surfaces in an error state, 2 contexts in an error state,
// 3 contexts that fall into one at their first stroke or fill.
EXPORT void rondex_error_cairo_set_mode(int mode) { Mode = TMode(mode); }
// Surfaces and contexts handed out and not yet destroyed.
EXPORT int rondex_error_cairo_live() { return LiveSurfaces + LiveContexts; }
EXPORT void rondex_error_cairo_reset() { LiveSurfaces = LiveContexts = 0; }

EXPORT cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data,
                                                             cairo_format_t format, int width,
                                                             int height, int stride) {
    ++LiveSurfaces;
    if (Mode == SurfacesFail) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 1, 1);
    return REAL(cairo_image_surface_create_for_data)(data, format, width, height, stride);
}

EXPORT void cairo_surface_destroy(cairo_surface_t* surface) {
    --LiveSurfaces;
    REAL(cairo_surface_destroy)(surface);
}

EXPORT cairo_t* cairo_create(cairo_surface_t* surface) {
    ++LiveContexts;
    cairo_t* cr = REAL(cairo_create)(surface);
    if (Mode == ContextsFail) Break(cr);
    return cr;
}

EXPORT void cairo_destroy(cairo_t* cr) {
    --LiveContexts;
    REAL(cairo_destroy)(cr);
}

EXPORT void cairo_stroke(cairo_t* cr) {
    REAL(cairo_stroke)(cr);
    if (Mode == ContextsBreak) Break(cr);
}

EXPORT void cairo_fill(cairo_t* cr) {
    REAL(cairo_fill)(cr);
    if (Mode == ContextsBreak) Break(cr);
}
