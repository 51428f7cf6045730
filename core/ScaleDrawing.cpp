// The cached scale image: background, picture, caption, zones, ticks and
// values, drawn plainly on a canvas or anti-aliased through the renderer.
#include "core/DrawingSupport.h"
#include "core/Scale.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rondex {

namespace {

// Tick positions 0..N along the arc. When there are more of them than the
// arc has pixels, one position per pixel step draws the same picture, so a
// rebuild stays fast whatever the counts.
template <class Fn> void ForEachTickPosition(std::int64_t N, Extended ArcPixels, Fn&& Draw) {
    const Extended cap = std::clamp<Extended>(std::ceil(ArcPixels), 1, Extended(1 << 15));
    const auto steps = static_cast<std::int64_t>(cap) * 2;
    if (N <= steps) {
        for (std::int64_t k = 0; k <= N; ++k) Draw(k);
        return;
    }
    std::int64_t last = -1;
    for (std::int64_t j = 0; j <= steps; ++j) {
        const auto k = static_cast<std::int64_t>(
            std::nearbyint(Extended(j) * Extended(N) / Extended(steps)));
        if (k == last) continue;
        last = k;
        Draw(k);
    }
}

// The anti-aliased objects of one rebuild, created in their fixed order and,
// being members, destroyed in the reverse one, also when a step throws.
struct TAntiAliasedPass {
    std::unique_ptr<TGPGraphics> Surface;
    std::unique_ptr<TGPSolidBrush> FillBrush;
    std::unique_ptr<TGPPen> ScalePen;
    std::unique_ptr<TGPSolidBrush> TextBrush;
    std::unique_ptr<TGPFontFamily> Family;
    std::unique_ptr<TGPFont> Font;
};

} // namespace

// Draws one rebuild of a scale's image. Holds only references for the call.
class TScalePainter {
public:
    TScalePainter(TScale& Scale, TCanvas& Canvas, const TRect& Rect, Extended StartAngle,
                  std::int32_t CenterX, std::int32_t CenterY, std::int32_t DialRadius)
        : S(Scale), G(*Scale.FGauge), Canvas(Canvas), Rect(Rect), StartAngle(StartAngle),
          CX(CenterX), CY(CenterY), R(DialRadius), W(Rect.Width()), H(Rect.Height()),
          Rt(std::int64_t(DialRadius) - Scale.TicksOffset()) {}

    void Rebuild() {
        const bool aa = G.AntiAliased();
        S.FBuffer.SetSize(W, H);
        auto image = Canvas.CanvasFor(S.FBuffer);
        // The parent has already painted its background under the gauge.
        if (G.HasParentBackground()) CopyBlock(Canvas, Rect.Left, Rect.Top, S.FBuffer);
        if (aa)
            AntiAliasedPass(*image);
        else
            PlainPass(*image);
    }

private:
    // --- The two passes ---------------------------------------------------

    void PlainPass(TCanvas& c) {
        c.SetBrushColor(G.ResolveColor(G.Color()));
        c.SetFont(ResolvedFont(G, S.FFont));
        if (!G.HasParentBackground()) c.FillRect({0, 0, W, H});
        DrawPicture(c);
        DrawCaption(c);
        if (!S.FVisible) return;
        if (S.FOptions.Contains(soShowZones)) PlainZones(c);
        MinorTicks(&c, nullptr);
        MajorTicksAndValues(&c, nullptr);
    }

    void AntiAliasedPass(TCanvas& c) {
        TAntiAliasedPass p;
        p.Surface = std::make_unique<TGPGraphics>(S.FBuffer.PixelBuffer());
        p.FillBrush = std::make_unique<TGPSolidBrush>(RendererColor(G, G.AntiAliasedBackground()));
        p.ScalePen = std::make_unique<TGPPen>(RendererColor(G, S.FColor), float(S.FWidth));
        p.TextBrush = std::make_unique<TGPSolidBrush>(RendererColor(G, S.FFont.Color()));
        p.Family = MakeFamily(S.FFont.Name());
        p.Font = std::make_unique<TGPFont>(p.Family.get(), -float(S.FFont.Height()),
                                           std::int32_t(S.FFont.Style()), 2);

        p.Surface->SetSmoothingMode(4);
        p.Surface->SetTextRenderingHint(4);
        if (!G.HasParentBackground()) p.Surface->FillRectangle(*p.FillBrush, 0, 0, W, H);
        // Picture and caption go through the plain canvas on this path too.
        c.PixelsChanged();
        DrawPicture(c);
        DrawCaption(c);
        c.Pixels();
        if (!S.FVisible) return;
        if (S.FOptions.Contains(soShowZones)) AntiAliasedZones(p);
        MinorTicks(nullptr, &p);
        MajorTicksAndValues(nullptr, &p);
    }

    static std::unique_ptr<TGPFontFamily> MakeFamily(const std::string& Name) {
        // A family that is not installed falls back to Arial, and Arial to the
        // metric-compatible family installed in its place.
        for (const std::string& name : {Name, std::string("Arial")}) {
            auto family = std::make_unique<TGPFontFamily>(Utf8ToUtf16(name).c_str());
            if (family->IsAvailable()) return family;
        }
        return std::make_unique<TGPFontFamily>(u"Liberation Sans");
    }

    // --- Picture and caption ----------------------------------------------

    void DrawPicture(TCanvas& c) {
        // Changes the picture reports while it is drawn must not mark the
        // image stale again.
        struct TRestore {
            bool& Flag;
            bool Saved;
            ~TRestore() { Flag = Saved; }
        } restore{S.FDrawingPicture, S.FDrawingPicture};
        S.FDrawingPicture = true;

        const TGraphic* graphic = S.FPicture.Graphic();
        if (!graphic) return;
        TRect box{0, 0, W, H};
        if (!S.FOptions.Contains(soPictureStretch)) {
            const std::int32_t pw = graphic->Width(), ph = graphic->Height();
            box = {0, 0, pw, ph};
            if (S.FOptions.Contains(soPictureCenter)) {
                const std::int32_t dx = (W - pw) / 2, dy = (H - ph) / 2;
                box = {dx, dy, dx + pw, dy + ph};
            }
        }
        c.StretchDraw(box, *graphic);
    }

    void DrawCaption(TCanvas& c) {
        const std::string text = G.CaptionText();
        if (text.empty()) return;
        c.SetFont(ResolvedFont(G, G.Font()));
        c.SetBrushStyle(bsClear);
        const Extended m = StartAngle + S.FAngle * 0.5L;
        const std::int64_t dx = Round64(CosDeg(m) * (R * 0.5L));
        const std::int64_t dy = Round64(SinDeg(m) * (R * 0.5L));
        const std::int32_t h = c.TextHeight(text), w = c.TextWidth(text);
        std::int64_t x = (std::int64_t(W) - w) / 2, y = 0;
        switch (G.CaptionLayout()) {
        case clAboveCenter:
            x = CX - dx - w / 2;
            y = CY - dy - h / 2;
            break;
        case clBelowCenter:
            x = CX + dx - w / 2;
            y = CY + dy - h / 2;
            break;
        case clTop: y = 0; break;
        case clCenter: y = (std::int64_t(H) - h) / 2; break;
        case clBottom: y = std::int64_t(H) - h; break;
        }
        c.TextOut(ClampToInt32(x), ClampToInt32(y), text);
    }

    // --- Zones --------------------------------------------------------------

    Extended ZoneValue(Extended Position) const {
        Extended v = Position;
        if (S.FOptions.Contains(soZonesAsPercentage)) v = S.FMin + Position / 100 * (S.FMax - S.FMin);
        if (v < S.FMin) v = S.FMin;
        if (v > S.FMax) v = S.FMax;
        return v;
    }

    // Calls Draw(zone, lo, hi) for every visible zone with a non-empty stretch,
    // walking the boundaries from Min for clockwise scales and mirrored for
    // counter-clockwise ones.
    template <class Fn> void ForEachZoneArc(Fn&& Draw) const {
        Extended lo = S.FMin, hi = S.FMax;
        const TZones& zones = S.FZones;
        for (std::int32_t i = 0; i < zones.Count(); ++i) {
            const TZone& zone = zones.Items(i);
            if (S.FDirection == sdCW)
                hi = ZoneValue(zone.Position());
            else
                lo = S.FMin + S.FMax - ZoneValue(zone.Position());
            if (zone.Visible() && lo < hi) Draw(zone, lo, hi);
            if (S.FDirection == sdCW)
                lo = hi;
            else
                hi = lo;
        }
    }

    void PlainZones(TCanvas& c) {
        const Extended range = S.ScaleRange();
        const Extended base = StartAngle - S.FAngle * S.FMin / range;
        const auto x = [&](Extended t) { return Round(PointX(CX, R, t)); };
        const auto y = [&](Extended t) { return Round(PointY(CY, R, t)); };
        ForEachZoneArc([&](const TZone& zone, Extended lo, Extended hi) {
            const TColor color = G.ResolveColor(zone.Color());
            if (!c.SetFlatPen(S.FWidth, color)) {
                c.SetPenWidth(S.FWidth);
                c.SetPenColor(color);
            }
            const Extended thi = base + S.FAngle * hi / range;
            const Extended tlo = base + S.FAngle * lo / range;
            c.Arc(ClampToInt32(std::int64_t(CX) - R), ClampToInt32(std::int64_t(CY) - R),
                  ClampToInt32(std::int64_t(CX) + R), ClampToInt32(std::int64_t(CY) + R), x(thi),
                  y(thi), x(tlo), y(tlo));
        });
    }

    void AntiAliasedZones(TAntiAliasedPass& p) {
        const Extended range = S.ScaleRange();
        // The renderer measures angles from the positive x axis.
        const Extended base = StartAngle + 180;
        const std::int32_t d = ClampToInt32(2 * std::int64_t(R));
        ForEachZoneArc([&](const TZone& zone, Extended lo, Extended hi) {
            p.ScalePen->SetColor(RendererColor(G, zone.Color()));
            p.Surface->DrawArc(*p.ScalePen, ClampToInt32(std::int64_t(CX) - R),
                               ClampToInt32(std::int64_t(CY) - R), d, d,
                               float(base + S.FAngle * (hi - S.FMin) / range),
                               float(-S.FAngle * (hi - lo) / range));
        });
    }

    // --- Ticks and values ----------------------------------------------------

    Extended TickAngle(std::int64_t k, std::int64_t N) const {
        // Exact as an integer product: an extended mantissa holds 64 bits.
        return StartAngle + Extended(S.FAngle) * Extended(k) / Extended(N);
    }

    Extended ArcPixels() const {
        return std::fabs(Extended(S.FAngle)) * Pi / 180 * std::max<Extended>(std::fabs(Extended(Rt)), 1);
    }

    void TickShape(TCanvas* c, TAntiAliasedPass* p, const TTicks& ticks, Extended t) {
        const std::int64_t L = ticks.Length();
        if (ticks.Shape() == tsLine) {
            const Extended x1 = PointX(CX, Extended(Rt - L), t), y1 = PointY(CY, Extended(Rt - L), t);
            const Extended x2 = PointX(CX, Extended(Rt), t), y2 = PointY(CY, Extended(Rt), t);
            if (c) {
                c->MoveTo(Round(x1), Round(y1));
                c->LineTo(Round(x2), Round(y2));
            } else {
                p->Surface->DrawLine(*p->ScalePen, float(x1), float(y1), float(x2), float(y2));
            }
            return;
        }
        const std::int64_t X = Round64(PointX(CX, Extended(Rt), t));
        const std::int64_t Y = Round64(PointY(CY, Extended(Rt), t));
        if (c)
            c->Ellipse(ClampToInt32(X - L), ClampToInt32(Y - L), ClampToInt32(X + L),
                       ClampToInt32(Y + L));
        else
            p->Surface->FillEllipse(*p->FillBrush, ClampToInt32(X - L), ClampToInt32(Y - L),
                                    ClampToInt32(2 * L), ClampToInt32(2 * L));
    }

    void MinorTicks(TCanvas* c, TAntiAliasedPass* p) {
        if (!S.FOptions.Contains(soShowMinorTicks)) return;
        const TTicks& minor = S.FTicksMinor;
        if (c) {
            const TColor color = G.ResolveColor(minor.Color());
            c->SetPenColor(color);
            c->SetPenWidth(minor.Width());
            c->SetBrushColor(color);
            c->SetBrushStyle(bsSolid);
        } else {
            p->FillBrush->SetColor(RendererColor(G, minor.Color()));
            p->ScalePen->SetColor(RendererColor(G, minor.Color()));
            p->ScalePen->SetWidth(float(minor.Width()));
        }
        const std::int64_t N = std::int64_t(minor.Count()) * S.FTicksMajor.Count();
        const bool majors = S.FOptions.Contains(soShowMajorTicks);
        ForEachTickPosition(N, ArcPixels(), [&](std::int64_t k) {
            // A major tick stands there.
            if (majors && k % minor.Count() == 0) return;
            TickShape(c, p, minor, TickAngle(k, N));
        });
    }

    void MajorTicksAndValues(TCanvas* c, TAntiAliasedPass* p) {
        const bool ticks = S.FOptions.Contains(soShowMajorTicks);
        const bool values = S.FOptions.Contains(soShowValues);
        if (!ticks && !values) return;
        const TTicks& major = S.FTicksMajor;
        const TColor color = G.ResolveColor(major.Color());
        if (c) {
            c->SetPenColor(color);
            c->SetPenWidth(major.Width());
            c->SetFont(ResolvedFont(G, S.FFont));
        } else {
            p->FillBrush->SetColor(RendererColor(G, major.Color()));
            p->ScalePen->SetColor(RendererColor(G, major.Color()));
            p->ScalePen->SetWidth(float(major.Width()));
        }
        const std::int64_t N = major.Count();
        ForEachTickPosition(N, ArcPixels(), [&](std::int64_t i) {
            const Extended t = TickAngle(i, N);
            if (ticks) {
                // The value text below leaves the brush clear.
                if (c && major.Shape() == tsCircle) {
                    c->SetBrushColor(color);
                    c->SetBrushStyle(bsSolid);
                }
                TickShape(c, p, major, t);
            }
            if (!values) return;
            if (i == 0 && S.FOptions.Contains(soHideFirstValue)) return;
            if (i == N && S.FOptions.Contains(soHideLastValue)) return;
            DrawValue(c, p, i, N, t);
        });
    }

    void DrawValue(TCanvas* c, TAntiAliasedPass* p, std::int64_t i, std::int64_t N, Extended t) {
        const Extended range = S.ScaleRange();
        const Extended v = S.FDirection == sdCW ? S.FMin + (range * Extended(i)) / Extended(N)
                                                : S.FMax - (range * Extended(i)) / Extended(N);
        const std::string text = G.FormatValue(v, S.FDecimals);
        // The text keeps 4 pixels from the inner end of the major ticks.
        const Extended rho = Extended(Rt - S.FTicksMajor.Length() - 4);
        if (c) {
            const std::int32_t w = c->TextWidth(text), h = c->TextHeight(text);
            const std::int64_t x = Round64(PointX(CX, rho - w * 0.5L, t)) - w / 2;
            const std::int64_t y = Round64(PointY(CY, rho - h * 0.5L, t)) - h / 2;
            c->SetBrushColor(G.ResolveColor(G.Color()));
            c->SetBrushStyle(bsClear);
            c->TextOut(ClampToInt32(x), ClampToInt32(y), text);
            return;
        }
        const std::u16string u = Utf8ToUtf16(text);
        TGPRectF box{0, 0, 0, 0};
        p->Surface->MeasureString(u.c_str(), -1, *p->Font, TGPPointF{0, 0}, box);
        const std::int64_t w = Round64(box.Width), h = Round64(box.Height);
        const Extended x = PointX(CX, rho - w * 0.5L, t) - Extended(w / 2);
        const Extended y = PointY(CY, rho - h * 0.5L, t) - Extended(h / 2);
        p->Surface->DrawString(u.c_str(), -1, *p->Font, TGPPointF{float(x), float(y)},
                               *p->TextBrush);
    }

    TScale& S;
    TRondexBase& G;
    TCanvas& Canvas;
    const TRect& Rect;
    const Extended StartAngle;
    const std::int32_t CX, CY, R, W, H;
    const std::int64_t Rt;
};

void TScale::Draw(TCanvas& Canvas, const TRect& Rect, Extended StartAngle, std::int32_t CenterX,
                  std::int32_t CenterY, std::int32_t DialRadius) {
    if (FDirty && !Rect.IsEmpty() && FGauge) {
        // A step that throws leaves the image stale and uncopied.
        TScalePainter(*this, Canvas, Rect, StartAngle, CenterX, CenterY, DialRadius).Rebuild();
        FDirty = false;
    }
    Canvas.SetCopyMode(cmSrcCopy);
    Canvas.Draw(Rect.Left, Rect.Top, FBuffer);
}

} // namespace rondex
