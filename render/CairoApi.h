// SPDX-License-Identifier: MIT
// The cairo and fontconfig functions the renderer draws with, as pointers of
// the very types cairo.h and fontconfig.h give them. The table is normally
// filled by dlsym from the renderer library; a program that links cairo
// itself fills it from its own functions and hands it to BindLinkedCairo.
//
// Only the headers' declarations are taken: the renderer calls every one of
// these through the table, never by name, so its library links neither
// cairo nor fontconfig and runs (drawing plainly) where they are missing.
#pragma once

#include "base/Export.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

// The functions in the table, by the libraries' symbol names, so one list
// makes the table, looks it up, checks it complete and fills it from a
// linked cairo.
#define RONDEX_CAIRO_FUNCTIONS(X)                                                                  \
    /* Surfaces and contexts. */                                                                   \
    X(cairo_image_surface_create_for_data)                                                         \
    X(cairo_surface_status)                                                                        \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_mark_dirty)                                                                    \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_status)                                                                                \
    X(cairo_save)                                                                                  \
    X(cairo_restore)                                                                               \
    /* Drawing state and paths. */                                                                 \
    X(cairo_set_source_rgba)                                                                       \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_new_path)                                                                              \
    X(cairo_move_to)                                                                               \
    X(cairo_line_to)                                                                               \
    X(cairo_close_path)                                                                            \
    X(cairo_arc)                                                                                   \
    X(cairo_arc_negative)                                                                          \
    X(cairo_rectangle)                                                                             \
    X(cairo_translate)                                                                             \
    X(cairo_scale)                                                                                 \
    X(cairo_stroke)                                                                                \
    X(cairo_fill)                                                                                  \
    X(cairo_push_group)                                                                            \
    X(cairo_pop_group_to_source)                                                                   \
    X(cairo_paint_with_alpha)                                                                      \
    /* Text. */                                                                                    \
    X(cairo_toy_font_face_create)                                                                  \
    X(cairo_font_face_status)                                                                      \
    X(cairo_font_face_destroy)                                                                     \
    X(cairo_set_font_face)                                                                         \
    X(cairo_set_font_size)                                                                         \
    X(cairo_font_options_create)                                                                   \
    X(cairo_font_options_destroy)                                                                  \
    X(cairo_font_options_set_antialias)                                                            \
    X(cairo_font_options_set_hint_style)                                                           \
    X(cairo_font_options_set_hint_metrics)                                                         \
    X(cairo_set_font_options)                                                                      \
    X(cairo_font_extents)                                                                          \
    X(cairo_text_extents)                                                                          \
    X(cairo_show_text)                                                                             \
    X(cairo_text_path)                                                                             \
    /* Fontconfig, to tell an installed family from a substitute. */                              \
    X(FcPatternCreate)                                                                             \
    X(FcPatternDestroy)                                                                            \
    X(FcPatternAddString)                                                                          \
    X(FcPatternGetString)                                                                          \
    X(FcObjectSetCreate)                                                                           \
    X(FcObjectSetAdd)                                                                              \
    X(FcObjectSetDestroy)                                                                          \
    X(FcFontList)                                                                                  \
    X(FcFontSetDestroy)

namespace rondex {

struct TCairoApi {
#define RONDEX_CAIRO_SLOT(name) decltype(&::name) name = nullptr;
    RONDEX_CAIRO_FUNCTIONS(RONDEX_CAIRO_SLOT)
#undef RONDEX_CAIRO_SLOT
};

// Installs a complete table of linked functions and binds the cairo-backed
// entries without dlopen, counting as one load (release it with
// UnloadGdiPlus). False, and nothing changes, when any slot is empty.
RONDEX_EXPORT bool BindLinkedCairo(const TCairoApi& Api);

} // namespace rondex
