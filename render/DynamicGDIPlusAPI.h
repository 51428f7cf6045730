// SPDX-License-Identifier: MIT
// The anti-aliased renderer, reached through a flat table of entry points
// that is filled only while a renderer is bound. The default renderer is
// cairo, opened at run time, so the full edition still runs (and draws
// plainly) on a machine without it. Every entry of the table is a function of
// ours; the cairo-backed ones draw into a caller's 32-bit pixel buffer.
//
// Coordinates are pixels with pixel edges on integer coordinates (as in cairo
// and QPainter's anti-aliased mode): pixel (x, y) covers [x, x+1) x [y, y+1).
// Colours are 0xAARRGGBB, not premultiplied.
#pragma once

#include "base/Export.h"
#include "base/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rondex {

// Native objects of the renderer; only the renderer looks inside them.
struct GpGraphics;
struct GpPen;
struct GpBrush;
struct GpFontFamily;
struct GpFont;

enum TStatus : std::int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18
};

// The surface the renderer draws on is a TPixelBuffer (base/PixelBuffer.h).

struct TGPPointF {
    float X, Y;
};
struct TGPRectF {
    float X, Y, Width, Height;
};

// Only version 1 exists; the other fields are accepted and ignored.
struct TGdiplusStartupInput {
    std::uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    bool SuppressBackgroundThread = false;
    bool SuppressExternalCodecs = false;
};

// The flat entry points. Every slot is null while no renderer is bound; a
// bound table is always complete. The cairo-backed entries check their
// arguments (null objects, non-finite coordinates) and answer
// InvalidParameter rather than crash.
//
// Units and ranges of the cairo-backed entries:
// - smoothing mode: 4 (anti-alias) draws shapes anti-aliased, any other value
//   aliased; a new graphics starts aliased.
// - text rendering hint: 4 is anti-aliased glyphs with no hinting and
//   unhinted metrics; 1 and 2 are aliased glyphs; 3 and 5 anti-aliased,
//   hinted; 0 (the start) is cairo's default.
// - pen width in pixels; 0 or less draws one pixel wide. Caps: 18 is a disc
//   of twice the pen width centred on that end, 20 an arrowhead of twice the
//   pen width in length and base ending exactly at that end; anything else is
//   flat. Ellipses ignore caps.
// - arcs: degrees from the positive x axis, clockwise on screen; a negative
//   sweep runs counter-clockwise; on an ellipse the angles are true angles
//   seen from its centre. A sweep beyond a full turn draws the full turn.
// - shapes without a positive width and height, zero-length lines and zero
//   sweeps draw nothing and succeed.
// - font em size must be positive (otherwise InvalidParameter); units 0 and 2
//   are pixels, 3 points, 4 inches, 5 1/300 inch, 6 millimetres, at 96 dpi;
//   any other unit is InvalidParameter.
//   Style: 1 bold, 2 italic, 4 underline, 8 strike-out.
// - text: length -1 runs to the terminating NUL; a '\n' starts a new line.
//   The layout's X, Y is the top-left of the first line; its size and the
//   string format are ignored (no wrapping). The measured box is that
//   top-left, the widest line's advance width and the lines' total height of
//   ascent plus descent each.
// - the font collection is ignored: families are those fontconfig lists.
struct TGdiPlusEntries {
    void* (*GdipAlloc)(std::size_t size);
    void (*GdipFree)(void* ptr);
    TStatus (*GdiplusStartup)(std::uintptr_t* token, const TGdiplusStartupInput* input,
                              void* output);
    void (*GdiplusShutdown)(std::uintptr_t token);
    TStatus (*GdipCreateFromHDC)(const TPixelBuffer* pixels, GpGraphics** graphics);
    TStatus (*GdipDeleteGraphics)(GpGraphics* graphics);
    TStatus (*GdipSetSmoothingMode)(GpGraphics* graphics, std::int32_t mode);
    TStatus (*GdipSetTextRenderingHint)(GpGraphics* graphics, std::int32_t hint);
    TStatus (*GdipDrawLine)(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2,
                            float y2);
    TStatus (*GdipDrawArcI)(GpGraphics* graphics, GpPen* pen, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, float startAngle,
                            float sweepAngle);
    TStatus (*GdipDrawEllipseI)(GpGraphics* graphics, GpPen* pen, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height);
    TStatus (*GdipFillRectangleI)(GpGraphics* graphics, GpBrush* brush, std::int32_t x,
                                  std::int32_t y, std::int32_t width, std::int32_t height);
    TStatus (*GdipFillEllipseI)(GpGraphics* graphics, GpBrush* brush, std::int32_t x,
                                std::int32_t y, std::int32_t width, std::int32_t height);
    TStatus (*GdipMeasureString)(GpGraphics* graphics, const char16_t* text, std::int32_t length,
                                 GpFont* font, const TGPRectF* layoutRect, const void* format,
                                 TGPRectF* boundingBox, std::int32_t* codepointsFitted,
                                 std::int32_t* linesFilled);
    TStatus (*GdipDrawString)(GpGraphics* graphics, const char16_t* text, std::int32_t length,
                              GpFont* font, const TGPRectF* layoutRect, const void* format,
                              GpBrush* brush);
    TStatus (*GdipCreatePen1)(std::uint32_t argb, float width, std::int32_t unit, GpPen** pen);
    TStatus (*GdipDeletePen)(GpPen* pen);
    TStatus (*GdipSetPenWidth)(GpPen* pen, float width);
    TStatus (*GdipSetPenColor)(GpPen* pen, std::uint32_t argb);
    TStatus (*GdipSetPenStartCap)(GpPen* pen, std::int32_t cap);
    TStatus (*GdipSetPenEndCap)(GpPen* pen, std::int32_t cap);
    TStatus (*GdipCreateSolidFill)(std::uint32_t argb, GpBrush** brush);
    TStatus (*GdipSetSolidFillColor)(GpBrush* brush, std::uint32_t argb);
    TStatus (*GdipCloneBrush)(GpBrush* brush, GpBrush** clone);
    TStatus (*GdipDeleteBrush)(GpBrush* brush);
    TStatus (*GdipCreateFontFamilyFromName)(const char16_t* name, void* fontCollection,
                                            GpFontFamily** family);
    TStatus (*GdipDeleteFontFamily)(GpFontFamily* family);
    TStatus (*GdipCreateFont)(GpFontFamily* family, float emSize, std::int32_t style,
                              std::int32_t unit, GpFont** font);
    TStatus (*GdipDeleteFont)(GpFont* font);

    friend bool operator==(const TGdiPlusEntries&, const TGdiPlusEntries&) = default;
};

// The table in force. Binding and unbinding are meant for the start and end
// of a program (and tests), not for while another thread draws.
RONDEX_EXPORT const TGdiPlusEntries& GdiPlus();

// Binds the renderer library unless bound already, and counts one more user
// whether or not that succeeds. A library that lacks any function the
// renderer uses does not bind. True when bound.
RONDEX_EXPORT bool LoadGdiPlus();
// Counts one user less; the last one unbinds (and closes the library).
RONDEX_EXPORT void UnloadGdiPlus();
// Unloads until no user is left.
RONDEX_EXPORT void FinalizeGdiPlus();
RONDEX_EXPORT bool GdiPlusLoaded();
RONDEX_EXPORT std::int32_t GdiPlusRefCount();
// Changes whenever the table in force changes, so a wrapper can tell that its
// native object belongs to a binding that has gone.
RONDEX_EXPORT std::uint64_t GdiPlusGeneration();

// The library LoadGdiPlus opens, given to dlopen as is. Empty means none, so
// loading never binds. Defaults to $RONDEX_RENDERER_LIBRARY when that is set,
// else "libcairo.so.2". A change while bound applies at the next bind.
RONDEX_EXPORT void SetRendererLibraryName(std::string Name);
// Back to the default, read afresh from the environment.
RONDEX_EXPORT void ResetRendererLibraryName();
RONDEX_EXPORT std::string RendererLibraryName();

// Installs a complete table (a recording one in tests, say) and counts one
// more user; UnloadGdiPlus releases it like any binding. False, and nothing
// changes, when any slot is empty.
RONDEX_EXPORT bool BindGdiPlusEntries(const TGdiPlusEntries& Entries);
// The cairo-backed table; all null until cairo's functions have been resolved
// (by LoadGdiPlus or BindLinkedCairo), so a table that forwards to it can be
// built while cairo is bound.
RONDEX_EXPORT const TGdiPlusEntries& CairoGdiPlusEntries();

// The wrappers' base: a wrapper lives in the renderer's memory (GdipAlloc),
// so one cannot be made with new while no renderer is bound (std::bad_alloc).
class RONDEX_EXPORT TGdiplusBase {
public:
    static void* operator new(std::size_t Size);
    static void operator delete(void* Ptr) noexcept;
    virtual ~TGdiplusBase() = default;

protected:
    TGdiplusBase() = default;
};

// The classic desktop value (0x00BBGGRR) of system colour Index 0..30; black
// for any other index. The one fallback for a toolkit that has no such colour.
RONDEX_EXPORT std::int32_t ClassicSystemColor(std::int32_t Index);

// A gauge colour (0x00BBGGRR, or negative for a system colour whose index is
// the low byte) as an opaque renderer colour 0xFFRRGGBB. System colours come
// from SystemColor when given, else from ClassicSystemColor.
RONDEX_EXPORT std::uint32_t
ToRendererColor(std::int32_t Color,
                const std::function<std::int32_t(std::int32_t Index)>& SystemColor = {});

} // namespace rondex
