// SPDX-License-Identifier: MIT
// Owning wrappers over the renderer's native objects, and the process-wide
// start and stop of the renderer.
//
// Each wrapper keeps a sticky last status: the creation status, then every
// later failure (a success never clears an earlier failure). An operation on
// a wrapper whose native object is missing, or belongs to a binding that has
// gone, does nothing and answers InvalidParameter without touching the last
// status. A wrapper made while no renderer is bound holds no native object
// and reports GdiplusNotInitialized.
#pragma once

#include "base/Export.h"
#include "render/DynamicGDIPlusAPI.h"

#include <cstdint>
#include <memory>

namespace rondex {

// What the wrappers share: the last status and the binding the native object
// belongs to.
class RONDEX_EXPORT TGPObject : public TGdiplusBase {
public:
    TGPObject(const TGPObject&) = delete;
    TGPObject& operator=(const TGPObject&) = delete;

    // Ok until something failed; reading it does not reset it.
    TStatus GetLastStatus() const { return FLastStatus; }

protected:
    TGPObject() = default;
    TStatus SetStatus(TStatus Status) const {
        if (Status != Ok) FLastStatus = Status;
        return Status;
    }
    // True while the binding that made the native object is still in force.
    bool Current() const { return FGeneration == GdiPlusGeneration(); }
    // One call into the renderer on Native, its failure recorded in the last
    // status; a wrapper without a native object, or an empty slot, fails
    // silently with InvalidParameter.
    template <class NativeT, class Entry, class... Args>
    TStatus Call(NativeT* Native, Entry Fn, Args... Arguments) const {
        if (!Native || !Fn) return InvalidParameter;
        return SetStatus(Fn(Native, Arguments...));
    }

    mutable TStatus FLastStatus = Ok;

private:
    std::uint64_t FGeneration = GdiPlusGeneration();
};

class RONDEX_EXPORT TGPPen : public TGPObject {
public:
    // Width in pixels (0 or less draws one pixel wide); both caps flat.
    explicit TGPPen(std::uint32_t Argb, float Width = 1.0f);
    ~TGPPen() override;

    TStatus SetWidth(float Width);
    TStatus SetColor(std::uint32_t Argb);
    // 18: a disc of twice the width centred on that end; 20: an arrowhead,
    // twice the width long and wide, whose tip is that end; else flat.
    TStatus SetStartCap(std::int32_t Cap);
    TStatus SetEndCap(std::int32_t Cap);

    GpPen* Native() const { return Current() ? FNative : nullptr; }

private:
    GpPen* FNative = nullptr;
};

class RONDEX_EXPORT TGPBrush : public TGPObject {
public:
    ~TGPBrush() override;
    // A new wrapper owning a copy of the native brush and carrying this
    // wrapper's last status; null when no wrapper can be made.
    virtual std::unique_ptr<TGPBrush> Clone() const;

    GpBrush* Native() const { return Current() ? FNative : nullptr; }

protected:
    TGPBrush() = default;
    TGPBrush(GpBrush* Native, TStatus Status);
    // Clone() for each kind of brush: the copy goes into a new Wrapper.
    template <class Wrapper> std::unique_ptr<TGPBrush> CloneAs() const;

    GpBrush* FNative = nullptr;
};

class RONDEX_EXPORT TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(std::uint32_t Argb);
    TStatus SetColor(std::uint32_t Argb);
    std::unique_ptr<TGPBrush> Clone() const override;

private:
    friend class TGPBrush;
    TGPSolidBrush(GpBrush* Native, TStatus Status) : TGPBrush(Native, Status) {}
};

class RONDEX_EXPORT TGPFontFamily : public TGPObject {
public:
    // Name is NUL-terminated; the collection is passed on (the cairo-backed
    // renderer ignores it and asks fontconfig).
    explicit TGPFontFamily(const char16_t* Name, void* Collection = nullptr);
    ~TGPFontFamily() override;

    // True only when a family of exactly this name (in any case) is
    // installed; a substitute does not count. Otherwise the last status is
    // FontFamilyNotFound. A family once found counts as installed until the
    // renderer is bound again; one not found is looked for again each time.
    bool IsAvailable() const { return Native() != nullptr; }

    GpFontFamily* Native() const { return Current() ? FNative : nullptr; }

private:
    GpFontFamily* FNative = nullptr;
};

class RONDEX_EXPORT TGPFont : public TGPObject {
public:
    // EmSize in Unit (2 = pixels, 3 = points); Style: 1 bold, 2 italic,
    // 4 underline, 8 strike-out. A missing or unavailable family, or an em
    // size that is not positive, leaves the font without a native object and
    // the status InvalidParameter; text drawn with it draws nothing.
    TGPFont(const TGPFontFamily* Family, float EmSize, std::int32_t Style, std::int32_t Unit);
    ~TGPFont() override;

    GpFont* Native() const { return Current() ? FNative : nullptr; }

private:
    GpFont* FNative = nullptr;
};

// Draws on a pixel buffer, which must outlive the graphics.
class RONDEX_EXPORT TGPGraphics : public TGPObject {
public:
    explicit TGPGraphics(const TPixelBuffer& Pixels);
    ~TGPGraphics() override;

    // 4 draws shapes anti-aliased, anything else aliased; aliased at first.
    TStatus SetSmoothingMode(std::int32_t Mode);
    // 4: anti-aliased, unhinted glyphs (0..5; 0 at first).
    TStatus SetTextRenderingHint(std::int32_t Hint);
    TStatus DrawLine(const TGPPen& Pen, float X1, float Y1, float X2, float Y2);
    // Degrees from the positive x axis, clockwise on screen; a negative sweep
    // runs counter-clockwise.
    TStatus DrawArc(const TGPPen& Pen, std::int32_t X, std::int32_t Y, std::int32_t Width,
                    std::int32_t Height, float StartAngle, float SweepAngle);
    TStatus DrawEllipse(const TGPPen& Pen, std::int32_t X, std::int32_t Y, std::int32_t Width,
                        std::int32_t Height);
    TStatus FillRectangle(const TGPBrush& Brush, std::int32_t X, std::int32_t Y, std::int32_t Width,
                          std::int32_t Height);
    TStatus FillEllipse(const TGPBrush& Brush, std::int32_t X, std::int32_t Y, std::int32_t Width,
                        std::int32_t Height);
    // Length -1 runs to the terminating NUL. Box: the text drawn at Origin,
    // no wrapping: advance width by ascent plus descent per line.
    TStatus MeasureString(const char16_t* Text, std::int32_t Length, const TGPFont& Font,
                          TGPPointF Origin, TGPRectF& Box);
    // Origin is the top-left of the text; the first baseline is an ascent
    // below it.
    TStatus DrawString(const char16_t* Text, std::int32_t Length, const TGPFont& Font,
                       TGPPointF Origin, const TGPBrush& Brush);

    GpGraphics* Native() const { return Current() ? FNative : nullptr; }

private:
    GpGraphics* FNative = nullptr;
};

// The process start: binds the renderer (one load) and starts it. Calling it
// again before GdiPlusShutdown does nothing.
RONDEX_EXPORT void GdiPlusStartup();
// The process end: stops the renderer and releases the load GdiPlusStartup
// took. Leaves cairo's and fontconfig's own state alone, as other code in the
// process may use them.
RONDEX_EXPORT void GdiPlusShutdown();

// For main(): the renderer for the program's lifetime. A Qt gauge binds it
// by itself while its UseGDIPlus is on, so a session is only needed to have
// it bound from the start (to ask GdiPlusLoaded() before any gauge exists).
class RONDEX_EXPORT TRendererSession {
public:
    TRendererSession() { GdiPlusStartup(); }
    ~TRendererSession() {
        GdiPlusShutdown();
        FinalizeGdiPlus();
    }
    TRendererSession(const TRendererSession&) = delete;
    TRendererSession& operator=(const TRendererSession&) = delete;
};

} // namespace rondex
