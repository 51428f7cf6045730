// The cairo and fontconfig functions the renderer draws with, as plain
// function pointers. The table is normally filled by dlsym from the renderer
// library; a program that links cairo itself fills it from its own functions
// and hands it to BindLinkedCairo, so no cairo header ever reaches the core.
//
// The struct tags below are the libraries' own, so pointers declared here are
// the very types cairo.h and fontconfig.h use. Enumerations travel as int
// (cairo's enums are int-sized); linked code wraps cairo's enum-typed
// functions in small lambdas. The two extents records are laid out as cairo's.
#pragma once

struct _cairo;
struct _cairo_surface;
struct _cairo_font_face;
struct _cairo_font_options;
struct _FcConfig;
struct _FcPattern;
struct _FcObjectSet;
struct _FcFontSet;

namespace rondex {

using cairo_t = ::_cairo;
using cairo_surface_t = ::_cairo_surface;
using cairo_font_face_t = ::_cairo_font_face;
using cairo_font_options_t = ::_cairo_font_options;
using FcConfig = ::_FcConfig;
using FcPattern = ::_FcPattern;
using FcObjectSet = ::_FcObjectSet;
using FcFontSet = ::_FcFontSet;

// cairo_font_extents_t
struct TCairoFontExtents {
    double ascent, descent, height, max_x_advance, max_y_advance;
};
// cairo_text_extents_t
struct TCairoTextExtents {
    double x_bearing, y_bearing, width, height, x_advance, y_advance;
};

struct TCairoApi {
    // Surfaces and contexts.
    cairo_surface_t* (*cairo_image_surface_create_for_data)(unsigned char* data, int format,
                                                            int width, int height, int stride);
    int (*cairo_surface_status)(cairo_surface_t*);
    void (*cairo_surface_destroy)(cairo_surface_t*);
    void (*cairo_surface_flush)(cairo_surface_t*);
    void (*cairo_surface_mark_dirty)(cairo_surface_t*);
    cairo_t* (*cairo_create)(cairo_surface_t*);
    void (*cairo_destroy)(cairo_t*);
    int (*cairo_status)(cairo_t*);
    void (*cairo_save)(cairo_t*);
    void (*cairo_restore)(cairo_t*);
    // Drawing state and paths.
    void (*cairo_set_source_rgba)(cairo_t*, double red, double green, double blue, double alpha);
    void (*cairo_set_antialias)(cairo_t*, int antialias);
    void (*cairo_set_line_width)(cairo_t*, double width);
    void (*cairo_set_line_cap)(cairo_t*, int cap);
    void (*cairo_new_path)(cairo_t*);
    void (*cairo_move_to)(cairo_t*, double x, double y);
    void (*cairo_line_to)(cairo_t*, double x, double y);
    void (*cairo_close_path)(cairo_t*);
    void (*cairo_arc)(cairo_t*, double xc, double yc, double radius, double angle1, double angle2);
    void (*cairo_arc_negative)(cairo_t*, double xc, double yc, double radius, double angle1,
                               double angle2);
    void (*cairo_rectangle)(cairo_t*, double x, double y, double width, double height);
    void (*cairo_translate)(cairo_t*, double tx, double ty);
    void (*cairo_scale)(cairo_t*, double sx, double sy);
    void (*cairo_stroke)(cairo_t*);
    void (*cairo_fill)(cairo_t*);
    void (*cairo_push_group)(cairo_t*);
    void (*cairo_pop_group_to_source)(cairo_t*);
    void (*cairo_paint_with_alpha)(cairo_t*, double alpha);
    // Text.
    cairo_font_face_t* (*cairo_toy_font_face_create)(const char* family, int slant, int weight);
    int (*cairo_font_face_status)(cairo_font_face_t*);
    void (*cairo_font_face_destroy)(cairo_font_face_t*);
    void (*cairo_set_font_face)(cairo_t*, cairo_font_face_t*);
    void (*cairo_set_font_size)(cairo_t*, double size);
    cairo_font_options_t* (*cairo_font_options_create)();
    void (*cairo_font_options_destroy)(cairo_font_options_t*);
    void (*cairo_font_options_set_antialias)(cairo_font_options_t*, int antialias);
    void (*cairo_font_options_set_hint_style)(cairo_font_options_t*, int hint_style);
    void (*cairo_font_options_set_hint_metrics)(cairo_font_options_t*, int hint_metrics);
    void (*cairo_set_font_options)(cairo_t*, const cairo_font_options_t*);
    void (*cairo_font_extents)(cairo_t*, TCairoFontExtents*);
    void (*cairo_text_extents)(cairo_t*, const char* utf8, TCairoTextExtents*);
    void (*cairo_show_text)(cairo_t*, const char* utf8);
    // Fontconfig, to tell an installed family from a substitute.
    FcPattern* (*FcPatternCreate)();
    void (*FcPatternDestroy)(FcPattern*);
    int (*FcPatternAddString)(FcPattern*, const char* object, const unsigned char* s);
    int (*FcPatternGetString)(const FcPattern*, const char* object, int n, unsigned char** s);
    FcObjectSet* (*FcObjectSetCreate)();
    int (*FcObjectSetAdd)(FcObjectSet*, const char* object);
    void (*FcObjectSetDestroy)(FcObjectSet*);
    FcFontSet* (*FcFontList)(FcConfig*, FcPattern*, FcObjectSet*);
    void (*FcFontSetDestroy)(FcFontSet*);
};

// Installs a complete table of linked functions and binds the cairo-backed
// entries without dlopen, counting as one load (release it with
// UnloadGdiPlus). False, and nothing changes, when any slot is empty.
bool BindLinkedCairo(const TCairoApi& Api);

} // namespace rondex
