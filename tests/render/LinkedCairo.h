// The renderer's cairo table filled from a program's own linked cairo and
// fontconfig, for BindLinkedCairo. cairo's enum-typed functions are wrapped,
// as the table passes enumerations as int.
#pragma once

#include "render/CairoApi.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace rondex::testing {

// Fills the renderer's function table with the cairo and fontconfig functions the program is
// linked with, so binding it needs no library to be opened. Functions whose signature already fits
// are assigned as they are; the others go through small lambdas that cast between int and the
// library's enumerations. Font and text extents are not converted: the renderer's structs are
// handed to cairo as if they were its own, which is why their sizes are checked here at compile
// time. The checks see only sizes, so the order and types of the fields must be kept equal by
// hand.
static_assert(sizeof(cairo_font_extents_t) == sizeof(TCairoFontExtents));
static_assert(sizeof(cairo_text_extents_t) == sizeof(TCairoTextExtents));

inline TCairoApi LinkedCairoApi() {
    // The braces set every entry to null, so one without an assignment below stays null instead of
    // holding garbage. A new field in TCairoApi needs its own line here.
    TCairoApi a{};
    // A lambda that captures nothing converts to a plain function pointer, the only thing the
    // table can hold. Cairo draws straight into data without copying it, so the pixels must
    // outlive the surface.
    a.cairo_image_surface_create_for_data = [](unsigned char* data, int format, int width,
                                               int height, int stride) {
        return cairo_image_surface_create_for_data(data, cairo_format_t(format), width, height,
                                                   stride);
    };
    // Success is 0 in cairo's status enumeration, so it is still 0 after the cast.
    a.cairo_surface_status = [](cairo_surface_t* s) { return int(cairo_surface_status(s)); };
    a.cairo_surface_destroy = cairo_surface_destroy;
    a.cairo_surface_flush = cairo_surface_flush;
    a.cairo_surface_mark_dirty = cairo_surface_mark_dirty;
    a.cairo_create = cairo_create;
    a.cairo_destroy = cairo_destroy;
    a.cairo_status = [](cairo_t* cr) { return int(cairo_status(cr)); };
    a.cairo_save = cairo_save;
    a.cairo_restore = cairo_restore;
    a.cairo_set_source_rgba = cairo_set_source_rgba;
    a.cairo_set_antialias = [](cairo_t* cr, int v) {
        cairo_set_antialias(cr, cairo_antialias_t(v));
    };
    a.cairo_set_line_width = cairo_set_line_width;
    a.cairo_set_line_cap = [](cairo_t* cr, int v) { cairo_set_line_cap(cr, cairo_line_cap_t(v)); };
    a.cairo_new_path = cairo_new_path;
    a.cairo_move_to = cairo_move_to;
    a.cairo_line_to = cairo_line_to;
    a.cairo_close_path = cairo_close_path;
    a.cairo_arc = cairo_arc;
    a.cairo_arc_negative = cairo_arc_negative;
    a.cairo_rectangle = cairo_rectangle;
    a.cairo_translate = cairo_translate;
    a.cairo_scale = cairo_scale;
    a.cairo_stroke = cairo_stroke;
    a.cairo_fill = cairo_fill;
    a.cairo_push_group = cairo_push_group;
    a.cairo_pop_group_to_source = cairo_pop_group_to_source;
    a.cairo_paint_with_alpha = cairo_paint_with_alpha;
    a.cairo_toy_font_face_create = [](const char* family, int slant, int weight) {
        return cairo_toy_font_face_create(family, cairo_font_slant_t(slant),
                                          cairo_font_weight_t(weight));
    };
    a.cairo_font_face_status = [](cairo_font_face_t* f) { return int(cairo_font_face_status(f)); };
    a.cairo_font_face_destroy = cairo_font_face_destroy;
    a.cairo_set_font_face = cairo_set_font_face;
    a.cairo_set_font_size = cairo_set_font_size;
    a.cairo_font_options_create = cairo_font_options_create;
    a.cairo_font_options_destroy = cairo_font_options_destroy;
    a.cairo_font_options_set_antialias = [](cairo_font_options_t* o, int v) {
        cairo_font_options_set_antialias(o, cairo_antialias_t(v));
    };
    a.cairo_font_options_set_hint_style = [](cairo_font_options_t* o, int v) {
        cairo_font_options_set_hint_style(o, cairo_hint_style_t(v));
    };
    a.cairo_font_options_set_hint_metrics = [](cairo_font_options_t* o, int v) {
        cairo_font_options_set_hint_metrics(o, cairo_hint_metrics_t(v));
    };
    a.cairo_set_font_options = cairo_set_font_options;
    // Cairo writes its result through the cast pointer into the caller's struct, so nothing is
    // copied back.
    a.cairo_font_extents = [](cairo_t* cr, TCairoFontExtents* e) {
        cairo_font_extents(cr, reinterpret_cast<cairo_font_extents_t*>(e));
    };
    a.cairo_text_extents = [](cairo_t* cr, const char* utf8, TCairoTextExtents* e) {
        cairo_text_extents(cr, utf8, reinterpret_cast<cairo_text_extents_t*>(e));
    };
    a.cairo_show_text = cairo_show_text;
    a.FcPatternCreate = FcPatternCreate;
    a.FcPatternDestroy = FcPatternDestroy;
    a.FcPatternAddString = FcPatternAddString;
    // A match is 0 here. The string handed out belongs to the pattern: the caller must not free
    // it, nor use it after the pattern is destroyed.
    a.FcPatternGetString = [](const FcPattern* p, const char* object, int n, FcChar8** s) {
        return int(FcPatternGetString(p, object, n, s));
    };
    a.FcObjectSetCreate = FcObjectSetCreate;
    a.FcObjectSetAdd = FcObjectSetAdd;
    a.FcObjectSetDestroy = FcObjectSetDestroy;
    a.FcFontList = FcFontList;
    a.FcFontSetDestroy = FcFontSetDestroy;
    return a;
}

} // namespace rondex::testing
