// SPDX-License-Identifier: MIT
// A renderer table that writes every call, with its value arguments, to a
// log and then forwards it to another table (the cairo-backed one, say) when
// that has the entry. Without a table to forward to, it answers Ok and hands
// out distinct dummy objects, so drawing code can be checked call by call
// with no renderer at all.
//
// Log lines look like "GdipDrawArcI(20,20,160,160,162,-27)": native objects
// are left out, colours are 8 hex digits, a pixel buffer is
// "width,height,stride", a layout rectangle "x,y", text is quoted, and a call
// with no value arguments logs as "GdipDeletePen()".
#pragma once

#include "render/DynamicGDIPlusAPI.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace rondex::testing {

// Builds a table of functions that each write a log line first and then either forward the call or
// answer it themselves. The log and the table forwarded to are statics shared by the whole
// program, and Make replaces both, so only one recording can run at a time. Entries that return
// just a status forward through Call, while those that must also fill an output test the target
// themselves. Record formats the line, picking a Put overload by the type of each argument.
// Nothing is locked, so calls from several threads must not overlap.
class TRecordingEntries {
public:
    // The reference is to the one shared log, so a caller can clear it between steps. Copy it
    // before the next Make if its lines are still needed.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    // The recording table; Forward is copied and used by every later call.
    static TGdiPlusEntries Make(const TGdiPlusEntries& Forward = {}) {
        // The entries are plain function pointers and can capture nothing, so they reach the
        // target through this static. Tables made earlier are redirected too. Never pass a table
        // that came from Make as Forward: its entries would then call themselves without end.
        Target() = Forward;
        Log().clear();
        TGdiPlusEntries e{};
        e.GdipAlloc = [](std::size_t size) -> void* {
            Record("GdipAlloc", size);
            // Without a target the memory comes from the global operator new, which throws on
            // failure instead of returning null. GdipFree makes its own choice in the same way, so
            // Forward must have both entries or neither, and a block must be freed under the
            // target that allocated it.
            return Target().GdipAlloc ? Target().GdipAlloc(size) : ::operator new(size);
        };
        e.GdipFree = [](void* ptr) {
            Record("GdipFree");
            Target().GdipFree ? Target().GdipFree(ptr) : ::operator delete(ptr);
        };
        e.GdiplusStartup = [](std::uintptr_t* token, const TGdiplusStartupInput* input,
                              void* output) {
            // The cast selects the decimal Put, since an unsigned 32-bit value would be logged as
            // a colour. Version 1 gives "GdiplusStartup(1)", and a null input gives -1.
            Record("GdiplusStartup", input ? std::int32_t(input->GdiplusVersion) : -1);
            if (Target().GdiplusStartup) return Target().GdiplusStartup(token, input, output);
            *token = 1;
            return Ok;
        };
        e.GdiplusShutdown = [](std::uintptr_t token) {
            Record("GdiplusShutdown");
            if (Target().GdiplusShutdown) Target().GdiplusShutdown(token);
        };
        e.GdipCreateFromHDC = [](const TPixelBuffer* pixels, GpGraphics** graphics) {
            // The buffer is read for the log before anything is forwarded, so pixels must not be
            // null, even when there is no target.
            Record("GdipCreateFromHDC", *pixels);
            // Call would not do here: its bare Ok would leave the caller's graphics pointer unset.
            if (Target().GdipCreateFromHDC) return Target().GdipCreateFromHDC(pixels, graphics);
            *graphics = Dummy<GpGraphics>();
            return Ok;
        };
        e.GdipDeleteGraphics = [](GpGraphics* graphics) {
            Record("GdipDeleteGraphics");
            return Call(Target().GdipDeleteGraphics, graphics);
        };
        e.GdipSetSmoothingMode = [](GpGraphics* graphics, std::int32_t mode) {
            Record("GdipSetSmoothingMode", mode);
            return Call(Target().GdipSetSmoothingMode, graphics, mode);
        };
        e.GdipSetTextRenderingHint = [](GpGraphics* graphics, std::int32_t hint) {
            Record("GdipSetTextRenderingHint", hint);
            return Call(Target().GdipSetTextRenderingHint, graphics, hint);
        };
        e.GdipDrawLine = [](GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2,
                            float y2) {
            Record("GdipDrawLine", x1, y1, x2, y2);
            return Call(Target().GdipDrawLine, graphics, pen, x1, y1, x2, y2);
        };
        e.GdipDrawArcI = [](GpGraphics* graphics, GpPen* pen, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, float start, float sweep) {
            Record("GdipDrawArcI", x, y, w, h, start, sweep);
            return Call(Target().GdipDrawArcI, graphics, pen, x, y, w, h, start, sweep);
        };
        e.GdipDrawEllipseI = [](GpGraphics* graphics, GpPen* pen, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h) {
            Record("GdipDrawEllipseI", x, y, w, h);
            return Call(Target().GdipDrawEllipseI, graphics, pen, x, y, w, h);
        };
        e.GdipFillRectangleI = [](GpGraphics* graphics, GpBrush* brush, std::int32_t x,
                                  std::int32_t y, std::int32_t w, std::int32_t h) {
            Record("GdipFillRectangleI", x, y, w, h);
            return Call(Target().GdipFillRectangleI, graphics, brush, x, y, w, h);
        };
        e.GdipFillEllipseI = [](GpGraphics* graphics, GpBrush* brush, std::int32_t x,
                                std::int32_t y, std::int32_t w, std::int32_t h) {
            Record("GdipFillEllipseI", x, y, w, h);
            return Call(Target().GdipFillEllipseI, graphics, brush, x, y, w, h);
        };
        e.GdipMeasureString = [](GpGraphics* graphics, const char16_t* text, std::int32_t length,
                                 GpFont* font, const TGPRectF* layout, const void* format,
                                 TGPRectF* box, std::int32_t* fitted, std::int32_t* lines) {
            // The length travels with the text, which need not end in a zero. The layout is read
            // here and must not be null.
            Record("GdipMeasureString", Text{text, length}, *layout);
            // Without a target any text measures as empty, a box of no width or height at the
            // layout's origin. The fitted and lines outputs are then not written.
            if (Target().GdipMeasureString)
                return Target().GdipMeasureString(graphics, text, length, font, layout, format, box,
                                                  fitted, lines);
            *box = TGPRectF{layout->X, layout->Y, 0, 0};
            return Ok;
        };
        e.GdipDrawString = [](GpGraphics* graphics, const char16_t* text, std::int32_t length,
                              GpFont* font, const TGPRectF* layout, const void* format,
                              GpBrush* brush) {
            Record("GdipDrawString", Text{text, length}, *layout);
            return Call(Target().GdipDrawString, graphics, text, length, font, layout, format,
                        brush);
        };
        e.GdipCreatePen1 = [](std::uint32_t argb, float width, std::int32_t unit, GpPen** pen) {
            // The colour is unsigned and the unit signed, which alone decides how they are logged:
            // 0xFF336699 with width 1.5 and unit 2 gives "GdipCreatePen1(FF336699,1.5,2)".
            Record("GdipCreatePen1", argb, width, unit);
            if (Target().GdipCreatePen1) return Target().GdipCreatePen1(argb, width, unit, pen);
            *pen = Dummy<GpPen>();
            return Ok;
        };
        e.GdipDeletePen = [](GpPen* pen) {
            // The line does not say which pen is deleted, so a log can show that creations and
            // deletions balance in number but not that they match.
            Record("GdipDeletePen");
            return Call(Target().GdipDeletePen, pen);
        };
        e.GdipSetPenWidth = [](GpPen* pen, float width) {
            Record("GdipSetPenWidth", width);
            return Call(Target().GdipSetPenWidth, pen, width);
        };
        e.GdipSetPenColor = [](GpPen* pen, std::uint32_t argb) {
            Record("GdipSetPenColor", argb);
            return Call(Target().GdipSetPenColor, pen, argb);
        };
        e.GdipSetPenStartCap = [](GpPen* pen, std::int32_t cap) {
            Record("GdipSetPenStartCap", cap);
            return Call(Target().GdipSetPenStartCap, pen, cap);
        };
        e.GdipSetPenEndCap = [](GpPen* pen, std::int32_t cap) {
            Record("GdipSetPenEndCap", cap);
            return Call(Target().GdipSetPenEndCap, pen, cap);
        };
        e.GdipCreateSolidFill = [](std::uint32_t argb, GpBrush** brush) {
            Record("GdipCreateSolidFill", argb);
            if (Target().GdipCreateSolidFill) return Target().GdipCreateSolidFill(argb, brush);
            *brush = Dummy<GpBrush>();
            return Ok;
        };
        e.GdipSetSolidFillColor = [](GpBrush* brush, std::uint32_t argb) {
            Record("GdipSetSolidFillColor", argb);
            return Call(Target().GdipSetSolidFillColor, brush, argb);
        };
        e.GdipCloneBrush = [](GpBrush* brush, GpBrush** clone) {
            // Without a target the clone is a new dummy, so it compares unequal to its source.
            Record("GdipCloneBrush");
            if (Target().GdipCloneBrush) return Target().GdipCloneBrush(brush, clone);
            *clone = Dummy<GpBrush>();
            return Ok;
        };
        e.GdipDeleteBrush = [](GpBrush* brush) {
            Record("GdipDeleteBrush");
            return Call(Target().GdipDeleteBrush, brush);
        };
        e.GdipCreateFontFamilyFromName = [](const char16_t* name, void* collection,
                                            GpFontFamily** family) {
            // The name comes without a length; -1 makes Put read up to the terminating zero.
            Record("GdipCreateFontFamilyFromName", Text{name, -1});
            if (Target().GdipCreateFontFamilyFromName)
                return Target().GdipCreateFontFamilyFromName(name, collection, family);
            *family = Dummy<GpFontFamily>();
            return Ok;
        };
        e.GdipDeleteFontFamily = [](GpFontFamily* family) {
            Record("GdipDeleteFontFamily");
            return Call(Target().GdipDeleteFontFamily, family);
        };
        e.GdipCreateFont = [](GpFontFamily* family, float emSize, std::int32_t style,
                              std::int32_t unit, GpFont** font) {
            Record("GdipCreateFont", emSize, style, unit);
            if (Target().GdipCreateFont)
                return Target().GdipCreateFont(family, emSize, style, unit, font);
            *font = Dummy<GpFont>();
            return Ok;
        };
        e.GdipDeleteFont = [](GpFont* font) {
            Record("GdipDeleteFont");
            return Call(Target().GdipDeleteFont, font);
        };
        return e;
    }

private:
    // Text to be logged, borrowed from the caller for the length of one Record call. A negative
    // Length means the text ends at its first zero.
    struct Text {
        const char16_t* Chars;
        std::int32_t Length;
    };

    // Starts with every entry null, so until Make is given a table each call is answered here.
    static TGdiPlusEntries& Target() {
        static TGdiPlusEntries target{};
        return target;
    }

    // Forwards a call that has no output to fill, so Ok is a full answer when the target lacks the
    // entry.
    template <class Fn, class... Args> static TStatus Call(Fn f, Args... args) {
        return f ? f(args...) : Ok;
    }

    // Distinct, never dereferenced.
    template <class T> static T* Dummy() {
        // Each T has its own counter, so the objects are distinct only within a type: the first
        // pen and the first brush are both 0x1010, the next ones 0x1020. Adding before returning
        // keeps the result from ever being null.
        static std::uintptr_t next = 0x1000;
        next += 0x10;
        return reinterpret_cast<T*>(next);
    }

    static void Put(std::ostream& out, std::uint32_t argb) {
        // Eight digits and the terminating zero.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", unsigned(argb));
        out << hex;
    }
    static void Put(std::ostream& out, std::int32_t v) { out << v; }
    static void Put(std::ostream& out, std::size_t v) { out << v; }
    // The stream's default format keeps six significant digits and drops trailing zeros: 160.0f is
    // logged as 160 and -27.5f as -27.5. Values that differ only beyond the sixth digit look the
    // same in the log.
    static void Put(std::ostream& out, float v) { out << v; }
    static void Put(std::ostream& out, const TPixelBuffer& p) {
        out << p.Width << ',' << p.Height << ',' << p.Stride;
    }
    // The width and height are left out, so a change in them does not show in the log.
    static void Put(std::ostream& out, const TGPRectF& r) { out << r.X << ',' << r.Y; }
    static void Put(std::ostream& out, const Text& t) {
        out << '"';
        // Null text is logged as two quotes with nothing between them. With a length of 0 or more
        // exactly that many units are written, zeros included. Each unit from 0x80 up becomes one
        // question mark, so a character outside the basic plane, stored as two units, gives two.
        if (t.Chars)
            for (std::int32_t i = 0; t.Length < 0 ? t.Chars[i] != 0 : i < t.Length; ++i)
                out << (t.Chars[i] < 0x80 ? char(t.Chars[i]) : '?');
        out << '"';
    }

    template <class... Args> static void Record(const char* name, const Args&... args) {
        std::ostringstream out;
        out << name << '(';
        // The separator is empty for the first argument and a comma from then on: 20 and 160 give
        // "20,160". The fold runs from left to right, which keeps the arguments in order. With no
        // arguments it expands to nothing and leaves sep unused, hence the attribute.
        [[maybe_unused]] const char* sep = "";
        ((out << sep, Put(out, args), sep = ","), ...);
        out << ')';
        // Entries record before they forward, so a call is in the log even when the target then
        // fails it.
        Log().push_back(out.str());
    }
};

} // namespace rondex::testing
