// SPDX-License-Identifier: MIT
#include "render/CairoBackend.h"
#include "raster/CairoOutline.h"
#include "raster/CairoRaster.h"
#include "raster/FastPaths.h"

#include "base/Geometry.h"

#include "base/Utf8.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace rondex {

struct GpGraphics {
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    std::int32_t Smoothing = 0;
    std::int32_t Hint = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    double ScaleX = 1, ScaleY = 1;
    // What the context was last given, so that a call repeating it skips
    // cairo's work: a new pattern per colour, and a font size, even the same
    // one, makes cairo look its scaled font up again. The context holds a
    // reference to the face, so no other face can take its address.
    cairo_antialias_t Antialias = CAIRO_ANTIALIAS_DEFAULT;
    std::uint32_t Source = 0;
    bool SourceKnown = false;
    cairo_font_face_t* Face = nullptr;
    double FontPixels = 0;
    // The surface's pixels, for the shapes put there without cairo.
    std::uint32_t* Bits = nullptr;
    std::int32_t PixelWidth = 0, PixelHeight = 0, Stride = 0;
};

struct GpPen {
    std::uint32_t Argb = 0;
    float Width = 1.0f;
    std::int32_t StartCap = 0;
    std::int32_t EndCap = 0;
};

struct GpBrush {
    std::uint32_t Argb = 0;
};

struct GpFontFamily {
    std::string Name;
};

struct GpFont {
    cairo_font_face_t* Face = nullptr;
    double Pixels = 0;
    std::int32_t Style = 0;
};

namespace cairo_backend {

namespace {

TCairoApi C{};
std::atomic<bool> Ready{false};

// The entries' own values.
constexpr std::int32_t SmoothingAntiAlias = 4;
constexpr std::int32_t CapRoundAnchor = 18;
constexpr std::int32_t CapArrowAnchor = 20;
constexpr std::int32_t StyleBold = 1;
constexpr std::int32_t StyleItalic = 2;
constexpr std::int32_t StyleUnderline = 4;
constexpr std::int32_t StyleStrikeout = 8;

constexpr double Pi = 3.14159265358979323846;
// The largest em size handed to cairo, the plain canvases' bound too.
constexpr double MaxFontPixels = 2048;
// cairo and pixman keep an image of every glyph shown, up to a count of
// glyphs whatever their size, and a glyph of 2048 pixels costs megabytes.
// Text larger than this on the device is filled as outlines, which cost a
// path each: a glyph kept costs at most a few tens of kilobytes.
constexpr double GlyphCachePixels = 256;

void SetSource(cairo_t* cr, std::uint32_t argb) {
    C.cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                            (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void SetSource(GpGraphics& g, std::uint32_t argb) {
    if (g.SourceKnown && g.Source == argb) return;
    SetSource(g.Cr, argb);
    g.Source = argb;
    g.SourceKnown = true;
}

template <class... T> bool Finite(T... v) {
    return (std::isfinite(double(v)) && ...);
}

void ApplyTextHint(GpGraphics& g) {
    cairo_font_options_t* options = C.cairo_font_options_create();
    switch (g.Hint) {
    case 1:
    case 2:
        C.cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        break;
    case 3:
    case 5:
        C.cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        break;
    case 4:
        C.cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        C.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        C.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        break;
    default:
        break;
    }
    C.cairo_set_font_options(g.Cr, options);
    C.cairo_font_options_destroy(options);
}

// A context on the surface whose integer coordinates name pixel centres, as
// the renderer we stand in for has them by default: a one-pixel line at
// x = 100 then covers column 100, as it does on the plain canvas, instead of
// half of columns 99 and 100. Every later call is under this one translation.
// On a scaled surface the centres are those of the units drawn in, so a
// one-unit line still covers exactly its column, now several pixels wide.
cairo_t* CreateContext(cairo_surface_t* Surface, double ScaleX = 1, double ScaleY = 1) {
    cairo_t* cr = C.cairo_create(Surface);
    if (ScaleX != 1 || ScaleY != 1) C.cairo_scale(cr, ScaleX, ScaleY);
    C.cairo_translate(cr, 0.5, 0.5);
    return cr;
}

// Brackets one drawing call. The plain canvas writes into the same pixels
// between our calls, so cairo must forget what it knows of them first and
// hand them back complete at the end. A context that cairo put into an error
// state would refuse every later call, so it is replaced.
//
// The context's state is not saved around a call: every call sets what it
// draws with (colour, line width and cap, font) and leaves the matrix, the
// operator, the fill rule and the joins as it found them, so a later call
// sees nothing of an earlier one but its pixels. Saving and restoring cost
// more than most of those settings, and dropped the font cairo had scaled.
class TScope {
public:
    explicit TScope(GpGraphics& g) : G(g) {
        C.cairo_surface_mark_dirty(G.Surface);
        const cairo_antialias_t antialias =
            G.Smoothing == SmoothingAntiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
        if (antialias != G.Antialias) {
            C.cairo_set_antialias(G.Cr, antialias);
            G.Antialias = antialias;
        }
    }
    ~TScope() { Finish(); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

    TStatus Finish() {
        if (Done) return Result;
        Done = true;
        C.cairo_new_path(G.Cr);
        C.cairo_surface_flush(G.Surface);
        if (C.cairo_status(G.Cr) != CAIRO_STATUS_SUCCESS) {
            C.cairo_destroy(G.Cr);
            G.Cr = CreateContext(G.Surface, G.ScaleX, G.ScaleY);
            G.Antialias = CAIRO_ANTIALIAS_DEFAULT;
            G.SourceKnown = false;
            G.Face = nullptr;
            ApplyTextHint(G);
            Result = GenericError;
        }
        return Result;
    }

private:
    GpGraphics& G;
    bool Done = false;
    TStatus Result = Ok;
};

// ---- Pens and their anchor caps -------------------------------------------

double PenWidth(const GpPen& p) {
    return p.Width > 0 ? double(p.Width) : 1.0;
}
bool IsAnchor(std::int32_t cap) {
    return cap == CapRoundAnchor || cap == CapArrowAnchor;
}

// An end of an open path: its point and the unit direction leading out of
// the path there.
struct TEnd {
    double X, Y, Dx, Dy;
};

// How much of the path the cap replaces. The stroke runs a quarter of the
// head into the arrowhead, where the head is still wider than the line, so
// anti-aliasing leaves no seam between the two.
double CapTrim(std::int32_t cap, double width) {
    return cap == CapArrowAnchor ? 1.5 * width : 0.0;
}

// The arrowhead's tip and its two back corners, in the path's order.
struct TArrowHead {
    double X[3], Y[3];
};
TArrowHead ArrowHead(const TEnd& e, double width) {
    const double length = 2 * width;
    const double bx = e.X - e.Dx * length, by = e.Y - e.Dy * length;
    const double nx = -e.Dy * width, ny = e.Dx * width;
    return {{e.X, bx + nx, bx - nx}, {e.Y, by + ny, by - ny}};
}

void DrawCap(cairo_t* cr, std::int32_t cap, const TEnd& e, double width) {
    if (cap == CapRoundAnchor) {
        C.cairo_new_path(cr);
        C.cairo_arc(cr, e.X, e.Y, width, 0, 2 * Pi);
        C.cairo_fill(cr);
    } else if (cap == CapArrowAnchor) {
        const TArrowHead head = ArrowHead(e, width);
        C.cairo_new_path(cr);
        C.cairo_move_to(cr, head.X[0], head.Y[0]);
        C.cairo_line_to(cr, head.X[1], head.Y[1]);
        C.cairo_line_to(cr, head.X[2], head.Y[2]);
        C.cairo_close_path(cr);
        C.cairo_fill(cr);
    }
}

// Strokes an open path with the pen's caps. TrimmedPath(atStart, atEnd)
// builds the path shortened by those lengths, or answers false when nothing
// is left of it. A translucent pen draws into a group first, so the line and
// a disc over it do not darken where they overlap.
template <class Path>
void StrokeOpen(GpGraphics& g, const GpPen& pen, const TEnd& start, const TEnd& end,
                const Path& TrimmedPath) {
    cairo_t* cr = g.Cr;
    const double width = PenWidth(pen);
    const double alpha = (pen.Argb >> 24) / 255.0;
    const bool group = alpha < 1 && (IsAnchor(pen.StartCap) || IsAnchor(pen.EndCap));
    if (group) {
        // The group draws with a source of its own, and leaves the group
        // itself as the context's source.
        C.cairo_push_group(cr);
        g.SourceKnown = false;
        SetSource(cr, pen.Argb | 0xFF000000u);
    } else {
        SetSource(g, pen.Argb);
    }
    C.cairo_set_line_width(cr, width);
    C.cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (TrimmedPath(CapTrim(pen.StartCap, width), CapTrim(pen.EndCap, width))) C.cairo_stroke(cr);
    DrawCap(cr, pen.StartCap, start, width);
    DrawCap(cr, pen.EndCap, end, width);
    if (group) {
        C.cairo_pop_group_to_source(cr);
        C.cairo_paint_with_alpha(cr, alpha);
    }
}

// ---- Shapes put into the pixels without cairo ------------------------------
//
// A needle is a butt-capped line, often with an arrowhead, drawn on every
// paint, and cairo spends most of such a paint in its general scan conversion
// and span compositing. raster:: puts the same pixels there for opaque
// colours. Whether it does on the cairo bound is checked once, on a few shapes
// drawn both ways: another cairo release may round otherwise.

enum TDirectState : int { DirectUnknown, DirectTrusted, DirectRefused };
std::atomic<int> DirectState{DirectUnknown};

bool FillDirect(GpGraphics& g, const raster::TFixedPoint* Points, std::size_t Count,
                std::uint32_t Argb) {
    return raster::FillOpaque(Points, Count, Argb, g.Bits, g.PixelWidth, g.PixelHeight, g.Stride);
}

bool StrokeDirect(GpGraphics& g, double x1, double y1, double x2, double y2, double Width,
                  std::uint32_t Argb) {
    // Along a row or a column the outline is a box, which cairo strokes by
    // its exact area; the fill refuses boxes, leaving those to cairo.
    raster::TFixedPoint corners[4];
    return raster::ButtLineOutline(x1, y1, x2, y2, Width, g.ScaleX, g.ScaleY, corners) &&
           FillDirect(g, corners, 4, Argb);
}

bool ArrowDirect(GpGraphics& g, const TEnd& e, double Width, std::uint32_t Argb) {
    const TArrowHead head = ArrowHead(e, Width);
    raster::TFixedPoint points[3];
    for (int i = 0; i < 3; ++i)
        points[i] = raster::DevicePoint(head.X[i], head.Y[i], g.ScaleX, g.ScaleY);
    return FillDirect(g, points, 3, Argb);
}

// Both ways, over noise, on a scratch surface: lines of several widths,
// directions and scales, and their arrowheads.
bool DirectMatchesCairo() {
    constexpr int W = 40, H = 40;
    struct TCase {
        double X1, Y1, X2, Y2, Width, Scale;
    };
    static constexpr TCase Cases[] = {
        {20, 20, 35.3, 8.1, 3, 1},      {20.5, 19.25, 4.7, 31.9, 1, 1},
        {3.2, 4.9, 30.6, 36.1, 2.5, 1}, {12, 30, 13.7, 2.2, 5, 1},
        {10, 10, 24.4, 13.3, 3, 1.5},   {12, 2, 3, 10, 2, 2},
        {5.5, 20, 34.5, 21.25, 4, 1},   {24, 28, 23.1, 4, 1.5, 1.25},
    };
    constexpr std::uint32_t Argb = 0xFF2040E0u;
    std::vector<std::uint32_t> want(std::size_t(W) * H), got;
    std::uint32_t seed = 0x9E3779B9u;
    for (const TCase& k : Cases)
        for (const bool arrow : {false, true}) {
            for (std::uint32_t& p : want) p = raster::NextPattern(seed) | 0xFF000000u;
            got = want;
            const double length = std::hypot(k.X2 - k.X1, k.Y2 - k.Y1);
            const TEnd tip{k.X2, k.Y2, (k.X2 - k.X1) / length, (k.Y2 - k.Y1) / length};

            cairo_surface_t* surface = C.cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(want.data()), CAIRO_FORMAT_ARGB32, W, H, W * 4);
            cairo_t* cr = CreateContext(surface, k.Scale, k.Scale);
            SetSource(cr, Argb);
            if (arrow) {
                DrawCap(cr, CapArrowAnchor, tip, k.Width);
            } else {
                C.cairo_set_line_width(cr, k.Width);
                C.cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                C.cairo_move_to(cr, k.X1, k.Y1);
                C.cairo_line_to(cr, k.X2, k.Y2);
                C.cairo_stroke(cr);
            }
            const bool drawn = C.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
            C.cairo_destroy(cr);
            C.cairo_surface_flush(surface);
            C.cairo_surface_destroy(surface);

            GpGraphics g;
            g.Bits = got.data();
            g.PixelWidth = W;
            g.PixelHeight = H;
            g.Stride = W * 4;
            g.ScaleX = g.ScaleY = k.Scale;
            const bool direct = arrow ? ArrowDirect(g, tip, k.Width, Argb)
                                      : StrokeDirect(g, k.X1, k.Y1, k.X2, k.Y2, k.Width, Argb);
            if (!drawn || !direct || got != want) return false;
        }
    return true;
}

bool Trusted() {
    int state = DirectState.load();
    if (state == DirectUnknown) {
        state = DirectMatchesCairo() ? DirectTrusted : DirectRefused;
        DirectState.store(state);
    }
    return state == DirectTrusted;
}

// DrawLine's shapes without cairo where each can be. False, with nothing
// drawn, when the line itself cannot be: cairo then draws the whole call.
bool DrawLineDirect(GpGraphics& g, const GpPen& pen, const TEnd& start, const TEnd& end,
                    double Length, TStatus& Result) {
    if (g.Smoothing != SmoothingAntiAlias || (pen.Argb >> 24) != 0xFF || !g.Bits) return false;
    if (pen.StartCap == CapRoundAnchor || pen.EndCap == CapRoundAnchor) return false;
    if (!raster::FastPathOn(raster::TFastPath::DirectShapes) || !Trusted()) return false;
    const double width = PenWidth(pen);
    const double atStart = CapTrim(pen.StartCap, width), atEnd = CapTrim(pen.EndCap, width);
    // The points the path would get: each end moved inwards by its trim.
    if (atStart + atEnd < Length &&
        !StrokeDirect(g, start.X - start.Dx * atStart, start.Y - start.Dy * atStart,
                      end.X - end.Dx * atEnd, end.Y - end.Dy * atEnd, width, pen.Argb))
        return false;
    Result = Ok;
    for (const auto& [cap, e] : {std::pair(pen.StartCap, start), std::pair(pen.EndCap, end)}) {
        if (cap != CapArrowAnchor || ArrowDirect(g, e, width, pen.Argb)) continue;
        TScope scope(g);
        SetSource(g, pen.Argb);
        DrawCap(g.Cr, cap, e, width);
        if (const TStatus status = scope.Finish(); status != Ok) Result = status;
    }
    return true;
}

// The ellipse parameter of the point seen at Degrees from the centre, kept
// continuous with the angle so sweeps of any length keep their turns.
double EllipseParameter(double a, double b, double degrees) {
    const double theta = degrees * Pi / 180;
    const double t = std::atan2(a * std::sin(theta), b * std::cos(theta));
    return t + 2 * Pi * std::round((theta - t) / (2 * Pi));
}

void EllipsePath(cairo_t* cr, double x, double y, double w, double h) {
    C.cairo_save(cr);
    C.cairo_translate(cr, x + w / 2, y + h / 2);
    C.cairo_scale(cr, w / 2, h / 2);
    C.cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    C.cairo_close_path(cr);
    C.cairo_restore(cr);
}

// ---- Text -------------------------------------------------------------------

// UTF-8 for cairo, which takes text up to a NUL: NUL is dropped.
std::string Utf8(const char16_t* s, std::size_t n) {
    std::string out = Utf16ToUtf8(std::u16string_view(s, n));
    std::erase(out, '\0');
    return out;
}

bool TextLength(const char16_t* text, std::int32_t length, std::size_t& n) {
    if (length < -1 || (!text && length != 0)) return false;
    if (length == -1) {
        n = 0;
        while (text[n])
            ++n;
    } else {
        n = std::size_t(length);
    }
    return true;
}

std::vector<std::string> Lines(const char16_t* text, std::size_t n) {
    std::vector<std::string> lines;
    if (n == 0) return lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n || text[i] == u'\n') {
            std::size_t end = i;
            if (end > begin && text[end - 1] == u'\r') --end;
            lines.push_back(Utf8(text + begin, end - begin));
            begin = i + 1;
        }
    }
    return lines;
}

void SelectFont(GpGraphics& g, const GpFont& f) {
    if (g.Face == f.Face && g.FontPixels == f.Pixels) return;
    C.cairo_set_font_face(g.Cr, f.Face);
    C.cairo_set_font_size(g.Cr, f.Pixels);
    g.Face = f.Face;
    g.FontPixels = f.Pixels;
}

double Advance(cairo_t* cr, const std::string& line) {
    if (line.empty()) return 0;
    cairo_text_extents_t e{};
    C.cairo_text_extents(cr, line.c_str(), &e);
    return e.x_advance;
}

bool SameIgnoringCase(const char* a, const std::string& b) {
    std::size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return !a[i] && i == b.size();
}

// The names of the families found installed since the renderer was bound.
// Listing costs fontconfig a pass over every installed font, more than all
// the ticks of a scale, and every rebuild of a scale asks for its family.
// Only finds are kept: a family installed while the program runs is seen as
// soon as it is there, one removed counts as installed until the renderer is
// bound again.
std::mutex FamiliesLock;
std::vector<std::string> FoundFamilies;

bool FoundBefore(const std::string& name) {
    const std::lock_guard lock(FamiliesLock);
    return std::any_of(FoundFamilies.begin(), FoundFamilies.end(),
                       [&](const std::string& f) { return SameIgnoringCase(f.c_str(), name); });
}

void ForgetFamilies() {
    const std::lock_guard lock(FamiliesLock);
    FoundFamilies.clear();
}

// Whether fontconfig lists a family of exactly that name. FcFontList applies
// no substitution, unlike a match, which always finds some font.
bool FamilyInstalled(const std::string& name) {
    if (name.empty()) return false;
    if (FoundBefore(name)) return true;
    FcPattern* pattern = C.FcPatternCreate();
    FcObjectSet* objects = C.FcObjectSetCreate();
    bool found = false;
    if (pattern && objects &&
        C.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str())) &&
        C.FcObjectSetAdd(objects, FC_FAMILY)) {
        if (FcFontSet* set = C.FcFontList(nullptr, pattern, objects)) {
            // Fontconfig's own comparison also ignores blanks; ours does not.
            for (int i = 0; i < set->nfont && !found; ++i) {
                FcChar8* family = nullptr;
                for (int n = 0; !found && C.FcPatternGetString(set->fonts[i], FC_FAMILY, n,
                                                               &family) == FcResultMatch;
                     ++n)
                    found = SameIgnoringCase(reinterpret_cast<const char*>(family), name);
            }
            C.FcFontSetDestroy(set);
        }
    }
    if (objects) C.FcObjectSetDestroy(objects);
    if (pattern) C.FcPatternDestroy(pattern);
    if (found) {
        const std::lock_guard lock(FamiliesLock);
        FoundFamilies.push_back(name);
    }
    return found;
}

// Pixels per unit of a font size, at 96 dpi; 0 for a unit fonts cannot use.
double PixelsPerUnit(std::int32_t unit) {
    switch (unit) {
    case 0: // world
    case 2: // pixel
        return 1;
    case 3: // point
        return 96.0 / 72;
    case 4: // inch
        return 96;
    case 5: // document
        return 96.0 / 300;
    case 6: // millimetre
        return 96 / 25.4;
    default:
        return 0;
    }
}

// ---- The entries --------------------------------------------------------------

void* Alloc(std::size_t size) {
    return std::malloc(size ? size : 1);
}
void Free(void* ptr) {
    std::free(ptr);
}

std::atomic<std::uintptr_t> Tokens{0};

TStatus Startup(std::uintptr_t* token, const TGdiplusStartupInput* input, void*) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    // cairo needs no process-wide start; the token only has to be non-zero.
    *token = ++Tokens;
    return Ok;
}

void Shutdown(std::uintptr_t) {
    // Nothing to stop: tearing down cairo's or fontconfig's caches would pull
    // them from under any other user in the process.
}

TStatus CreateFromHDC(const TPixelBuffer* pixels, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    if (!pixels || !pixels->Bits || pixels->Width <= 0 || pixels->Height <= 0 ||
        pixels->Stride / 4 < pixels->Width)
        return InvalidParameter;
    cairo_surface_t* surface = C.cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels->Bits), CAIRO_FORMAT_ARGB32, pixels->Width,
        pixels->Height, pixels->Stride);
    if (C.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        C.cairo_surface_destroy(surface);
        return InvalidParameter;
    }
    const bool scaled = pixels->ScaleX != 1 || pixels->ScaleY != 1;
    if (scaled && !(pixels->ScaleX > 0 && pixels->ScaleY > 0 && std::isfinite(pixels->ScaleX) &&
                    std::isfinite(pixels->ScaleY))) {
        C.cairo_surface_destroy(surface);
        return InvalidParameter;
    }
    cairo_t* cr = CreateContext(surface, pixels->ScaleX, pixels->ScaleY);
    // Extents in the units drawn in, which is what every bound on them is
    // compared with.
    const auto extent = [](std::int32_t pixels, double scale) {
        return scale == 1 ? pixels : std::int32_t(std::ceil(pixels / scale));
    };
    auto* g = new (std::nothrow)
        GpGraphics{surface, cr, 0, 0, extent(pixels->Width, pixels->ScaleX),
                   extent(pixels->Height, pixels->ScaleY), pixels->ScaleX, pixels->ScaleY};
    if (!g || C.cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        delete g;
        C.cairo_destroy(cr);
        C.cairo_surface_destroy(surface);
        return OutOfMemory;
    }
    g->Bits = pixels->Bits;
    g->PixelWidth = pixels->Width;
    g->PixelHeight = pixels->Height;
    g->Stride = pixels->Stride;
    *graphics = g;
    return Ok;
}

TStatus DeleteGraphics(GpGraphics* g) {
    if (!g) return InvalidParameter;
    C.cairo_destroy(g->Cr);
    C.cairo_surface_flush(g->Surface);
    C.cairo_surface_destroy(g->Surface);
    delete g;
    return Ok;
}

TStatus SetSmoothingMode(GpGraphics* g, std::int32_t mode) {
    if (!g) return InvalidParameter;
    g->Smoothing = mode;
    return Ok;
}

TStatus SetTextRenderingHint(GpGraphics* g, std::int32_t hint) {
    if (!g || hint < 0 || hint > 5) return InvalidParameter;
    g->Hint = hint;
    ApplyTextHint(*g);
    return Ok;
}

// How the band of a circle between radii Inner and Outer lies over the
// surface in user space (pixel centres sit on integers), with a pixel to
// spare for anti-aliased edges.
TCircleCover Cover(double W, double H, double cx, double cy, double Inner, double Outer) {
    return CircleCover(cx, cy, Inner, Outer, -1.5, -1.5, W + 0.5, H + 0.5);
}

// Circles far larger than a scratch surface, drawn by cairo and as the
// shortcut draws them (a box fill over the surface, or nothing): the disc
// over it all, the pen's band over it all, and a disc beside it. Another
// cairo release may flatten its curves otherwise.
bool CoverMatchesCairo() {
    constexpr int W = 24, H = 24;
    struct TCase {
        double X, Y, D, Pen; // Pen 0: the disc filled
        TCircleCover Cover;
    };
    static constexpr TCase Cases[] = {
        {-48, -48, 120, 0, TCircleCover::All},
        {-112, -50, 124, 40, TCircleCover::All},
        {40, 30, 20, 0, TCircleCover::None},
    };
    constexpr std::uint32_t Argb = 0xFF2040E0u;
    std::vector<std::uint32_t> want(std::size_t(W) * H), got;
    std::uint32_t seed = 0x9E3779B9u;
    for (const TCase& k : Cases) {
        const double r = k.D / 2, half = k.Pen / 2;
        if (Cover(W, H, k.X + r, k.Y + r, k.Pen > 0 ? r - half : 0, r + half) != k.Cover)
            return false;
        for (std::uint32_t& p : want) p = raster::NextPattern(seed) | 0xFF000000u;
        got = want;
        for (const bool shortcut : {false, true}) {
            std::vector<std::uint32_t>& pixels = shortcut ? got : want;
            cairo_surface_t* surface = C.cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, W, H, W * 4);
            cairo_t* cr = CreateContext(surface);
            SetSource(cr, Argb);
            if (shortcut) {
                if (k.Cover == TCircleCover::All) {
                    C.cairo_rectangle(cr, -0.5, -0.5, W, H);
                    C.cairo_fill(cr);
                }
            } else {
                EllipsePath(cr, k.X, k.Y, k.D, k.D);
                if (k.Pen > 0) {
                    C.cairo_set_line_width(cr, k.Pen);
                    C.cairo_stroke(cr);
                } else {
                    C.cairo_fill(cr);
                }
            }
            const bool drawn = C.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
            C.cairo_destroy(cr);
            C.cairo_surface_flush(surface);
            C.cairo_surface_destroy(surface);
            if (!drawn) return false;
        }
        if (got != want) return false;
    }
    return true;
}

std::atomic<int> CoverState{DirectUnknown};

bool CoverTrusted() {
    int state = CoverState.load();
    if (state == DirectUnknown) {
        state = CoverMatchesCairo() ? DirectTrusted : DirectRefused;
        CoverState.store(state);
    }
    return state == DirectTrusted;
}

TCircleCover SurfaceCover(const GpGraphics& g, double cx, double cy, double Inner, double Outer) {
    const TCircleCover cover =
        CircleCover(cx, cy, Inner, Outer, -1.5, -1.5, g.Width + 0.5, g.Height + 0.5);
    // A circle whose band misses the surface is left out whatever the
    // switch: cairo would draw nothing of it, and one far away would take
    // cairo's fixed point past its range and leave stray pixels.
    if (cover == TCircleCover::None) return cover;
    // The check only once the shortcut would be taken.
    if (cover == TCircleCover::Part || !raster::FastPathOn(raster::TFastPath::CircleCover) ||
        !CoverTrusted())
        return TCircleCover::Part;
    return cover;
}

// The path of a disc of radius r around (cx, cy) that matters on the
// surface, for a disc far larger than it whose edge crosses it: the centre
// lies outside then, and the surface within the sector its corners span. The
// arc's stretch in that sector, at most a tenth of a pixel off the curve,
// closed along the chord nearest the centre that keeps clear of the surface:
// no coordinate cairo sees strays far from it, whatever the radius.
void VisibleDiscPath(const GpGraphics& g, double cx, double cy, double r) {
    const double x0 = -1.5, y0 = -1.5, x1 = g.Width + 0.5, y1 = g.Height + 0.5;
    const double nearest = std::hypot(std::clamp(cx, x0, x1) - cx, std::clamp(cy, y0, y1) - cy);
    double t0 = 0, t1 = 0;
    bool first = true;
    for (const double x : {x0, x1})
        for (const double y : {y0, y1}) {
            double t = std::atan2(y - cy, x - cx);
            if (first) {
                t0 = t1 = t;
                first = false;
                continue;
            }
            t += 2 * Pi * std::round((t0 - t) / (2 * Pi));
            t0 = std::min(t0, t);
            t1 = std::max(t1, t);
        }
    const int n = int(std::clamp(std::ceil((t1 - t0) / std::sqrt(0.8 / r)), 1.0, 4096.0));
    // The chord between the sector's edges at the nearest distance stays
    // nearer the centre than that.
    const double inner = std::max(nearest - 2, 0.0);
    C.cairo_move_to(g.Cr, cx + inner * std::cos(t0), cy + inner * std::sin(t0));
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        C.cairo_line_to(g.Cr, cx + r * std::cos(t), cy + r * std::sin(t));
    }
    C.cairo_line_to(g.Cr, cx + inner * std::cos(t1), cy + inner * std::sin(t1));
    C.cairo_close_path(g.Cr);
}

// Fills the whole surface with Argb, for a shape that covers it.
TStatus FillSurface(GpGraphics& g, std::uint32_t Argb) {
    TScope scope(g);
    SetSource(g, Argb);
    C.cairo_rectangle(g.Cr, -0.5, -0.5, g.Width, g.Height);
    C.cairo_fill(g.Cr);
    return scope.Finish();
}

// A flat-capped stroke far wider than the surface: one whose band holds every
// pixel is a fill; otherwise a band reaching past the farthest pixel draws the
// same pixels at any width beyond that, so cairo gets no more than that.
// Returns the width to stroke with, or a negative value once it has filled.
double FlatStrokeWidth(GpGraphics& g, const GpPen& Pen, double x1, double y1, double ux, double uy,
                       double Length, TStatus& Filled) {
    const double width = PenWidth(Pen);
    if (IsAnchor(Pen.StartCap) || IsAnchor(Pen.EndCap)) return width;
    // Across any direction the corners below spread at least the shorter
    // side, 2 more than the surface's: a pen narrower than that neither holds
    // them all nor reaches past the farthest, whatever the line.
    if (width < std::min(g.Width, g.Height) + 1.0) return width;
    double lateral = 0;
    bool along = true;
    for (const double cx : {-1.5, g.Width + 0.5})
        for (const double cy : {-1.5, g.Height + 0.5}) {
            const double px = cx - x1, py = cy - y1;
            const double a = px * ux + py * uy;
            lateral = std::max(lateral, std::fabs(px * uy - py * ux));
            along = along && a >= 0 && a <= Length;
        }
    if (along && lateral <= width / 2) {
        Filled = FillSurface(g, Pen.Argb);
        return -1;
    }
    return std::min(width, 2 * (lateral + 2));
}

// cairo holds coordinates in 24.8 fixed point, which wraps past 2^23 device
// pixels. Far below that and far beyond any surface: a line with an end out
// there is cut first.
constexpr double FarCoordinate = double(1 << 20);

// Cuts the line from (x1, y1) to (x2, y2) to its stretch within the pen's
// reach of the surface, for a line with an end beyond FarCoordinate; a cut
// end loses its cap, which lay out of reach beyond it. False when no stretch
// is left: the line draws nothing.
bool CutFarLine(const GpGraphics& g, GpPen& Pen, double& x1, double& y1, double& x2, double& y2) {
    const double far = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
    const double reach = 2 * PenWidth(Pen) + 2;
    if (far <= FarCoordinate || reach > FarCoordinate / 4) return true;
    // Liang-Barsky against the surface grown by the reach: every pixel the
    // line, its width or a cap within the box can touch.
    const double lo[2] = {-1.5 - reach, -1.5 - reach};
    const double hi[2] = {g.Width + 0.5 + reach, g.Height + 0.5 + reach};
    const double p0[2] = {x1, y1}, d[2] = {x2 - x1, y2 - y1};
    double t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p0[axis] < lo[axis] || p0[axis] > hi[axis]) return false;
            continue;
        }
        double a = (lo[axis] - p0[axis]) / d[axis], b = (hi[axis] - p0[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 >= t1) return false;
    if (t0 > 0) Pen.StartCap = 0;
    if (t1 < 1) Pen.EndCap = 0;
    x2 = p0[0] + d[0] * t1, y2 = p0[1] + d[1] * t1;
    x1 = p0[0] + d[0] * t0, y1 = p0[1] + d[1] * t0;
    return true;
}

TStatus DrawLine(GpGraphics* g, GpPen* Pen, float X1, float Y1, float X2, float Y2) {
    if (!g || !Pen || !Finite(X1, Y1, X2, Y2)) return InvalidParameter;
    GpPen cut = *Pen;
    GpPen* pen = &cut;
    double x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (!CutFarLine(*g, cut, x1, y1, x2, y2)) return Ok;
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    if (length == 0) return Ok;
    const double ux = dx / length, uy = dy / length;
    TStatus filled = Ok;
    GpPen bounded = *pen;
    bounded.Width = float(FlatStrokeWidth(*g, *pen, x1, y1, ux, uy, length, filled));
    if (bounded.Width < 0) return filled;
    const TEnd start{x1, y1, -ux, -uy}, end{x2, y2, ux, uy};
    if (TStatus direct = Ok; DrawLineDirect(*g, bounded, start, end, length, direct)) return direct;
    TScope scope(*g);
    cairo_t* cr = g->Cr;
    StrokeOpen(*g, bounded, start, end,
               [&](double atStart, double atEnd) {
                   if (atStart + atEnd >= length) return false;
                   C.cairo_move_to(cr, x1 + ux * atStart, y1 + uy * atStart);
                   C.cairo_line_to(cr, x2 - ux * atEnd, y2 - uy * atEnd);
                   return true;
               });
    return scope.Finish();
}

TStatus DrawArcI(GpGraphics* g, GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h, float startAngle, float sweepAngle) {
    if (!g || !pen || !Finite(startAngle, sweepAngle)) return InvalidParameter;
    if (w <= 0 || h <= 0 || sweepAngle == 0) return Ok;
    const double a = w / 2.0, b = h / 2.0, cx = x + a, cy = y + b;
    const double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    const double dir = sweep > 0 ? 1 : -1;
    const double t1 = EllipseParameter(a, b, startAngle);
    const double t2 = EllipseParameter(a, b, startAngle + sweep);
    auto speed = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
    auto end = [&](double t, double outward) {
        const double s = speed(t);
        return TEnd{cx + a * std::cos(t), cy + b * std::sin(t), -a * std::sin(t) / s * outward,
                    b * std::cos(t) / s * outward};
    };
    TScope scope(*g);
    cairo_t* cr = g->Cr;
    StrokeOpen(*g, *pen, end(t1, -dir), end(t2, dir), [&](double atStart, double atEnd) {
        const double u1 = t1 + dir * atStart / speed(t1), u2 = t2 - dir * atEnd / speed(t2);
        if ((u2 - u1) * dir <= 0) return false;
        C.cairo_save(cr);
        C.cairo_translate(cr, cx, cy);
        C.cairo_scale(cr, a, b);
        (dir > 0 ? C.cairo_arc : C.cairo_arc_negative)(cr, 0, 0, 1, u1, u2);
        C.cairo_restore(cr);
        return true;
    });
    return scope.Finish();
}

TStatus DrawEllipseI(GpGraphics* g, GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h) {
    if (!g || !pen) return InvalidParameter;
    if (w <= 0 || h <= 0) return Ok;
    if (w == h) {
        const double r = w / 2.0, half = PenWidth(*pen) / 2;
        switch (SurfaceCover(*g, x + r, y + r, r - half, r + half)) {
        case TCircleCover::None: return Ok;
        case TCircleCover::All: return FillSurface(*g, pen->Argb);
        case TCircleCover::Part: break;
        }
    }
    TScope scope(*g);
    SetSource(*g, pen->Argb);
    C.cairo_set_line_width(g->Cr, PenWidth(*pen));
    EllipsePath(g->Cr, x, y, w, h);
    C.cairo_stroke(g->Cr);
    return scope.Finish();
}

TStatus FillRectangleI(GpGraphics* g, GpBrush* brush, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h) {
    if (!g || !brush) return InvalidParameter;
    if (w <= 0 || h <= 0) return Ok;
    TScope scope(*g);
    SetSource(*g, brush->Argb);
    C.cairo_rectangle(g->Cr, x, y, w, h);
    C.cairo_fill(g->Cr);
    return scope.Finish();
}

TStatus FillEllipseI(GpGraphics* g, GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h) {
    if (!g || !brush) return InvalidParameter;
    if (w <= 0 || h <= 0) return Ok;
    if (w == h) {
        const double r = w / 2.0;
        switch (SurfaceCover(*g, x + r, y + r, 0, r)) {
        case TCircleCover::None: return Ok;
        case TCircleCover::All: return FillSurface(*g, brush->Argb);
        case TCircleCover::Part: break;
        }
    }
    TScope scope(*g);
    SetSource(*g, brush->Argb);
    // Past the surface's own size, only the stretch of the edge crossing it
    // is built.
    if (w == h && w > 4.0 * (g->Width + g->Height + 4))
        VisibleDiscPath(*g, x + w / 2.0, y + h / 2.0, w / 2.0);
    else
        EllipsePath(g->Cr, x, y, w, h);
    C.cairo_fill(g->Cr);
    return scope.Finish();
}

TStatus MeasureString(GpGraphics* g, const char16_t* text, std::int32_t length, GpFont* font,
                      const TGPRectF* layout, const void*, TGPRectF* box,
                      std::int32_t* codepointsFitted, std::int32_t* linesFilled) {
    std::size_t n = 0;
    if (!g || !font || !layout || !box || !TextLength(text, length, n)) return InvalidParameter;
    const std::vector<std::string> lines = Lines(text, n);
    TScope scope(*g);
    SelectFont(*g, *font);
    cairo_font_extents_t fe{};
    C.cairo_font_extents(g->Cr, &fe);
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, Advance(g->Cr, line));
    *box = TGPRectF{layout->X, layout->Y, float(width),
                    float(double(lines.size()) * (fe.ascent + fe.descent))};
    if (codepointsFitted) *codepointsFitted = std::int32_t(n);
    if (linesFilled) *linesFilled = std::int32_t(lines.size());
    return scope.Finish();
}

TStatus DrawString(GpGraphics* g, const char16_t* text, std::int32_t length, GpFont* font,
                   const TGPRectF* layout, const void*, GpBrush* brush) {
    std::size_t n = 0;
    if (!g || !font || !layout || !brush || !TextLength(text, length, n) ||
        !Finite(layout->X, layout->Y))
        return InvalidParameter;
    const std::vector<std::string> lines = Lines(text, n);
    TScope scope(*g);
    cairo_t* cr = g->Cr;
    SelectFont(*g, *font);
    SetSource(*g, brush->Argb);
    cairo_font_extents_t fe{};
    C.cairo_font_extents(cr, &fe);
    // The toy font API exposes no decoration metrics; these proportions sit
    // the lines where common sans faces put theirs.
    const double em = font->Pixels, thickness = std::max(1.0, em / 14);
    const bool outlines = em * std::max(g->ScaleX, g->ScaleY) > GlyphCachePixels;
    if (outlines) {
        // Smoothed as the hint smooths glyphs, not as the smoothing mode
        // smooths shapes; the next call's scope sets its own again.
        const cairo_antialias_t glyphs =
            g->Hint == 1 || g->Hint == 2 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY;
        C.cairo_set_antialias(cr, glyphs);
        g->Antialias = glyphs;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double baseline = layout->Y + double(i) * (fe.ascent + fe.descent) + fe.ascent;
        if (lines[i].empty()) continue;
        C.cairo_move_to(cr, layout->X, baseline);
        if (outlines) {
            C.cairo_text_path(cr, lines[i].c_str());
            C.cairo_fill(cr);
        } else {
            C.cairo_show_text(cr, lines[i].c_str());
        }
        if (!(font->Style & (StyleUnderline | StyleStrikeout))) continue;
        C.cairo_new_path(cr);
        const double advance = Advance(cr, lines[i]);
        if (font->Style & StyleUnderline)
            C.cairo_rectangle(cr, layout->X, baseline + em * 0.1 - thickness / 2, advance,
                              thickness);
        if (font->Style & StyleStrikeout)
            C.cairo_rectangle(cr, layout->X, baseline - em * 0.28 - thickness / 2, advance,
                              thickness);
        C.cairo_fill(cr);
    }
    return scope.Finish();
}

TStatus CreatePen1(std::uint32_t argb, float width, std::int32_t, GpPen** pen) {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    if (!Finite(width)) return InvalidParameter;
    *pen = new (std::nothrow) GpPen{argb, width};
    return *pen ? Ok : OutOfMemory;
}

TStatus DeletePen(GpPen* pen) {
    if (!pen) return InvalidParameter;
    delete pen;
    return Ok;
}

TStatus SetPenWidth(GpPen* pen, float width) {
    if (!pen || !Finite(width)) return InvalidParameter;
    pen->Width = width;
    return Ok;
}

TStatus SetPenColor(GpPen* pen, std::uint32_t argb) {
    if (!pen) return InvalidParameter;
    pen->Argb = argb;
    return Ok;
}

TStatus SetPenStartCap(GpPen* pen, std::int32_t cap) {
    if (!pen) return InvalidParameter;
    pen->StartCap = cap;
    return Ok;
}

TStatus SetPenEndCap(GpPen* pen, std::int32_t cap) {
    if (!pen) return InvalidParameter;
    pen->EndCap = cap;
    return Ok;
}

TStatus CreateSolidFill(std::uint32_t argb, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = new (std::nothrow) GpBrush{argb};
    return *brush ? Ok : OutOfMemory;
}

TStatus SetSolidFillColor(GpBrush* brush, std::uint32_t argb) {
    if (!brush) return InvalidParameter;
    brush->Argb = argb;
    return Ok;
}

TStatus CloneBrush(GpBrush* brush, GpBrush** clone) {
    if (!clone) return InvalidParameter;
    *clone = nullptr;
    if (!brush) return InvalidParameter;
    *clone = new (std::nothrow) GpBrush{*brush};
    return *clone ? Ok : OutOfMemory;
}

TStatus DeleteBrush(GpBrush* brush) {
    if (!brush) return InvalidParameter;
    delete brush;
    return Ok;
}

TStatus CreateFontFamilyFromName(const char16_t* name, void*, GpFontFamily** family) {
    if (!family) return InvalidParameter;
    *family = nullptr;
    if (!name) return InvalidParameter;
    std::size_t n = 0;
    while (name[n])
        ++n;
    std::string utf8 = Utf8(name, n);
    if (!FamilyInstalled(utf8)) return FontFamilyNotFound;
    *family = new (std::nothrow) GpFontFamily{std::move(utf8)};
    return *family ? Ok : OutOfMemory;
}

TStatus DeleteFontFamily(GpFontFamily* family) {
    if (!family) return InvalidParameter;
    delete family;
    return Ok;
}

TStatus CreateFont(GpFontFamily* family, float emSize, std::int32_t style, std::int32_t unit,
                   GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    const double requested = double(emSize) * PixelsPerUnit(unit);
    if (!family || !Finite(emSize) || !(requested > 0)) return InvalidParameter;
    // Glyphs larger than any screen only grow cairo's glyph caches.
    const double pixels = std::min(requested, MaxFontPixels);
    cairo_font_face_t* face = C.cairo_toy_font_face_create(
        family->Name.c_str(),
        style & StyleItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        style & StyleBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    if (C.cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        C.cairo_font_face_destroy(face);
        return OutOfMemory;
    }
    *font = new (std::nothrow) GpFont{face, pixels, style};
    if (!*font) {
        C.cairo_font_face_destroy(face);
        return OutOfMemory;
    }
    return Ok;
}

TStatus DeleteFont(GpFont* font) {
    if (!font) return InvalidParameter;
    C.cairo_font_face_destroy(font->Face);
    delete font;
    return Ok;
}

const TGdiPlusEntries CairoEntries = {
    Alloc,
    Free,
    Startup,
    Shutdown,
    CreateFromHDC,
    DeleteGraphics,
    SetSmoothingMode,
    SetTextRenderingHint,
    DrawLine,
    DrawArcI,
    DrawEllipseI,
    FillRectangleI,
    FillEllipseI,
    MeasureString,
    DrawString,
    CreatePen1,
    DeletePen,
    SetPenWidth,
    SetPenColor,
    SetPenStartCap,
    SetPenEndCap,
    CreateSolidFill,
    SetSolidFillColor,
    CloneBrush,
    DeleteBrush,
    CreateFontFamilyFromName,
    DeleteFontFamily,
    CreateFont,
    DeleteFont,
};

} // namespace

bool Resolve(void* Library, TCairoApi& Api) {
    bool ok = true;
#define RONDEX_LOOKUP(name)                                                                        \
    Api.name = reinterpret_cast<decltype(&::name)>(dlsym(Library, #name));                         \
    ok = Api.name != nullptr && ok;
    RONDEX_CAIRO_FUNCTIONS(RONDEX_LOOKUP)
#undef RONDEX_LOOKUP
    return ok;
}

bool Complete(const TCairoApi& Api) {
    bool ok = true;
#define RONDEX_PRESENT(name) ok = ok && Api.name != nullptr;
    RONDEX_CAIRO_FUNCTIONS(RONDEX_PRESENT)
#undef RONDEX_PRESENT
    return ok;
}

void Install(const TCairoApi& Api) {
    ForgetFamilies();
    DirectState = DirectUnknown;
    CoverState = DirectUnknown;
    C = Api;
    Ready = true;
}

void Clear() {
    ForgetFamilies();
    DirectState = DirectUnknown;
    CoverState = DirectUnknown;
    Ready = false;
    C = TCairoApi{};
}

bool DirectShapesTrusted() {
    return Installed() && Trusted();
}

bool CircleCoverTrusted() {
    return Installed() && CoverTrusted();
}

bool Installed() {
    return Ready.load();
}

const TGdiPlusEntries& Entries() {
    return CairoEntries;
}

} // namespace cairo_backend
} // namespace rondex
