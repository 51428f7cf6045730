// SPDX-License-Identifier: MIT
#include "render/DynamicGDIPlusOBJ.h"

#include <mutex>
#include <new>

namespace rondex {

namespace {

// Creates a native object through Create, or records why there is none.
template <class Native, class CreateFn, class... Args>
TStatus CreateNative(Native*& Out, CreateFn Create, Args... args) {
    // A slot is null while no renderer is bound. Out is then left as it was and only the status
    // tells why there is no object.
    if (!Create) return GdiplusNotInitialized;
    Native* made = nullptr;
    const TStatus status = Create(args..., &made);
    // Whatever a failing Create may have written to made is dropped, so a wrapper never ends up
    // holding, and later deleting, an object whose creation did not succeed.
    Out = status == Ok ? made : nullptr;
    return status;
}

// Deletes a native object with the table in force, unless the binding that
// made it has gone: then there is nothing valid left to call.
template <class Native, class DeleteFn>
void DeleteNative(Native* Object, bool Current, DeleteFn Delete) {
    // Object is null when creation failed. With Current false the object is let go without a call,
    // since Delete comes from the table in force now, which need not be the one that made it.
    if (Object && Current && Delete) Delete(Object);
}

} // namespace

// ---- TGPPen -----------------------------------------------------------------------

TGPPen::TGPPen(std::uint32_t Argb, float Width) {
    FLastStatus = CreateNative(FNative, GdiPlus().GdipCreatePen1, Argb, Width, std::int32_t(0));
}

TGPPen::~TGPPen() {
    DeleteNative(FNative, Current(), GdiPlus().GdipDeletePen);
}

TStatus TGPPen::SetWidth(float Width) {
    // The slot is read from the table at each call rather than kept in the pen, so a binding
    // change leaves no stale function pointer here.
    return Call(Native(), GdiPlus().GdipSetPenWidth, Width);
}

TStatus TGPPen::SetColor(std::uint32_t Argb) {
    return Call(Native(), GdiPlus().GdipSetPenColor, Argb);
}

TStatus TGPPen::SetStartCap(std::int32_t Cap) {
    return Call(Native(), GdiPlus().GdipSetPenStartCap, Cap);
}

TStatus TGPPen::SetEndCap(std::int32_t Cap) {
    return Call(Native(), GdiPlus().GdipSetPenEndCap, Cap);
}

// ---- Brushes ----------------------------------------------------------------------

TGPBrush::TGPBrush(GpBrush* Native, TStatus Status) : FNative(Native) {
    // Nothing is created here: the wrapper takes over Native, which the destructor deletes, and
    // starts with the status of the call that produced it.
    FLastStatus = Status;
}

TGPBrush::~TGPBrush() {
    DeleteNative(FNative, Current(), GdiPlus().GdipDeleteBrush);
}

template <class Wrapper> std::unique_ptr<TGPBrush> TGPBrush::CloneAs() const {
    auto clone = GdiPlus().GdipCloneBrush;
    if (!clone) return nullptr;
    GpBrush* copy = nullptr;
    // The outcome is recorded on the source brush and handed on to the copy. A failed clone
    // therefore still returns a wrapper, so callers must look at its status and not just test for
    // null.
    SetStatus(clone(Native(), &copy));
    try {
        return std::unique_ptr<TGPBrush>(new Wrapper(copy, FLastStatus));
    } catch (const std::bad_alloc&) {
        // No wrapper owns the copy when its allocation fails, so it has to be released by hand or
        // it would leak.
        if (copy)
            if (auto release = GdiPlus().GdipDeleteBrush) release(copy);
        return nullptr;
    }
}

std::unique_ptr<TGPBrush> TGPBrush::Clone() const {
    return CloneAs<TGPBrush>();
}

TGPSolidBrush::TGPSolidBrush(std::uint32_t Argb) {
    FLastStatus = CreateNative(FNative, GdiPlus().GdipCreateSolidFill, Argb);
}

TStatus TGPSolidBrush::SetColor(std::uint32_t Argb) {
    return Call(Native(), GdiPlus().GdipSetSolidFillColor, Argb);
}

std::unique_ptr<TGPBrush> TGPSolidBrush::Clone() const {
    // Names the solid wrapper so that the clone keeps SetColor; the inherited version would return
    // a plain TGPBrush.
    return CloneAs<TGPSolidBrush>();
}

// ---- Fonts ------------------------------------------------------------------------

TGPFontFamily::TGPFontFamily(const char16_t* Name, void* Collection) {
    FLastStatus = CreateNative(FNative, GdiPlus().GdipCreateFontFamilyFromName, Name, Collection);
}

TGPFontFamily::~TGPFontFamily() {
    DeleteNative(FNative, Current(), GdiPlus().GdipDeleteFontFamily);
}

TGPFont::TGPFont(const TGPFontFamily* Family, float EmSize, std::int32_t Style, std::int32_t Unit) {
    // A null Family is passed on as a null native family, which the cairo-backed entry answers
    // with InvalidParameter.
    FLastStatus = CreateNative(FNative, GdiPlus().GdipCreateFont,
                               Family ? Family->Native() : nullptr, EmSize, Style, Unit);
}

TGPFont::~TGPFont() {
    DeleteNative(FNative, Current(), GdiPlus().GdipDeleteFont);
}

// ---- TGPGraphics ------------------------------------------------------------------

TGPGraphics::TGPGraphics(const TPixelBuffer& Pixels) {
    FLastStatus = CreateNative(FNative, GdiPlus().GdipCreateFromHDC, &Pixels);
}

TGPGraphics::~TGPGraphics() {
    DeleteNative(FNative, Current(), GdiPlus().GdipDeleteGraphics);
}

TStatus TGPGraphics::SetSmoothingMode(std::int32_t Mode) {
    return Call(Native(), GdiPlus().GdipSetSmoothingMode, Mode);
}

TStatus TGPGraphics::SetTextRenderingHint(std::int32_t Hint) {
    return Call(Native(), GdiPlus().GdipSetTextRenderingHint, Hint);
}

TStatus TGPGraphics::DrawLine(const TGPPen& Pen, float X1, float Y1, float X2, float Y2) {
    return Call(Native(), GdiPlus().GdipDrawLine, Pen.Native(), X1, Y1, X2, Y2);
}

TStatus TGPGraphics::DrawArc(const TGPPen& Pen, std::int32_t X, std::int32_t Y, std::int32_t Width,
                             std::int32_t Height, float StartAngle, float SweepAngle) {
    return Call(Native(), GdiPlus().GdipDrawArcI, Pen.Native(), X, Y, Width, Height, StartAngle,
                SweepAngle);
}

TStatus TGPGraphics::DrawEllipse(const TGPPen& Pen, std::int32_t X, std::int32_t Y,
                                 std::int32_t Width, std::int32_t Height) {
    return Call(Native(), GdiPlus().GdipDrawEllipseI, Pen.Native(), X, Y, Width, Height);
}

TStatus TGPGraphics::FillRectangle(const TGPBrush& Brush, std::int32_t X, std::int32_t Y,
                                   std::int32_t Width, std::int32_t Height) {
    return Call(Native(), GdiPlus().GdipFillRectangleI, Brush.Native(), X, Y, Width,
                Height);
}

TStatus TGPGraphics::FillEllipse(const TGPBrush& Brush, std::int32_t X, std::int32_t Y,
                                 std::int32_t Width, std::int32_t Height) {
    return Call(Native(), GdiPlus().GdipFillEllipseI, Brush.Native(), X, Y, Width, Height);
}

TStatus TGPGraphics::MeasureString(const char16_t* Text, std::int32_t Length, const TGPFont& Font,
                                   TGPPointF Origin, TGPRectF& Box) {
    // Only the top-left matters to the cairo-backed entries, which do not wrap: an Origin of (10,
    // 20) gives the layout {10, 20, 0, 0}.
    const TGPRectF layout{Origin.X, Origin.Y, 0, 0};
    // The null arguments are the string format and the two optional counts, of fitted code points
    // and of lines.
    return Call(Native(), GdiPlus().GdipMeasureString, Text, Length, Font.Native(), &layout,
                nullptr, &Box, nullptr, nullptr);
}

TStatus TGPGraphics::DrawString(const char16_t* Text, std::int32_t Length, const TGPFont& Font,
                                TGPPointF Origin, const TGPBrush& Brush) {
    // Built just as in MeasureString, so the same Origin makes the measured box match the drawn
    // text.
    const TGPRectF layout{Origin.X, Origin.Y, 0, 0};
    return Call(Native(), GdiPlus().GdipDrawString, Text, Length, Font.Native(), &layout,
                nullptr, Brush.Native());
}

// ---- Start and stop -----------------------------------------------------------------

namespace {
// Held while LoadGdiPlus and UnloadGdiPlus take their own BindingLock, so the order is this lock
// first, then that one.
std::mutex SessionLock;
bool Started = false;
// 0 means there is no started session to stop.
std::uintptr_t Token = 0;
} // namespace

void GdiPlusStartup() {
    std::lock_guard lock(SessionLock);
    // Starts do not nest: after two starts, a single GdiPlusShutdown ends the session.
    if (Started) return;
    const TGdiplusStartupInput input; // version 1
    if (LoadGdiPlus()) {
        auto start = GdiPlus().GdiplusStartup;
        if (!start || start(&Token, &input, nullptr) != Ok) {
            // A renderer that will not start must not be drawn with.
            Token = 0;
            // Gives back the user LoadGdiPlus counted. Started stays false, so a later call tries
            // again.
            UnloadGdiPlus();
            return;
        }
    }
    // Started even when nothing bound: the load still counts and GdiPlusShutdown
    // gives it back.
    Started = true;
}

void GdiPlusShutdown() {
    std::lock_guard lock(SessionLock);
    if (!Started) return;
    // Must come before UnloadGdiPlus, which may empty the table. The token test also covers a
    // start that bound nothing: a renderer bound later by someone else was not started here and is
    // not stopped here.
    if (GdiPlusLoaded() && Token != 0)
        if (auto stop = GdiPlus().GdiplusShutdown) stop(Token);
    Token = 0;
    // Drops just this session's count: with 2 users counted, 1 remains and the renderer stays
    // bound.
    UnloadGdiPlus();
    Started = false;
}

} // namespace rondex
