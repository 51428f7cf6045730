// SPDX-License-Identifier: MIT
#include "qtcanvas/QtCanvas.h"

#include "base/Geometry.h"
#include "raster/FastPaths.h"
#include "raster/InPlacePixels.h"
#include "raster/ThinLine.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace rondex {

namespace {
QString ToQString(const std::string& Text) { return QString::fromUtf8(Text.data(), qsizetype(Text.size())); }

// Angle of the ray from (cx, cy) through (x, y) in Qt's convention: degrees
// counter-clockwise from three o'clock, with y growing upwards.
QPolygon ToQPolygon(const TPoint* Points, int Count) {
    QPolygon poly;
    poly.reserve(Count);
    for (int i = 0; i < Count; ++i) poly << QPoint(Points[i].X, Points[i].Y);
    return poly;
}

qreal QtAngle(qreal cx, qreal cy, qreal x, qreal y) {
    return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
}

// QPainter's rasteriser gives up on coordinates far beyond this and draws
// nothing, so larger shapes are cut to the visible area first.
constexpr double CoordLimit = double(1 << 20);
// Half the widest pen Qt strokes an ellipse with whatever the area: half
// the knob image's largest side, past any pen one is drawn with.
constexpr double QtStrokedHalfPen = 256;

// Sutherland-Hodgman against a box; a fill needs nothing more.
QPolygonF ClipPolygon(QPolygonF P, const QRectF& Box) {
    for (int edge = 0; edge < 4 && !P.isEmpty(); ++edge) {
        const double bound = edge == 0 ? Box.left() : edge == 1 ? Box.right() : edge == 2 ? Box.top() : Box.bottom();
        const auto inside = [&](const QPointF& p) {
            return edge == 0 ? p.x() >= bound : edge == 1 ? p.x() <= bound : edge == 2 ? p.y() >= bound : p.y() <= bound;
        };
        const auto cut = [&](const QPointF& a, const QPointF& b) {
            if (edge < 2) return QPointF(bound, a.y() + (bound - a.x()) / (b.x() - a.x()) * (b.y() - a.y()));
            return QPointF(a.x() + (bound - a.y()) / (b.y() - a.y()) * (b.x() - a.x()), bound);
        };
        QPolygonF out;
        out.reserve(P.size() + 4);
        for (qsizetype i = 0; i < P.size(); ++i) {
            const QPointF& cur = P[i];
            const QPointF& prev = P[(i + P.size() - 1) % P.size()];
            if (inside(cur)) {
                if (!inside(prev)) out << cut(prev, cur);
                out << cur;
            } else if (inside(prev)) {
                out << cut(prev, cur);
            }
        }
        P = std::move(out);
    }
    return P;
}

// The part inside Clip of the ellipse with centre (cx, cy) and half axes a
// and b, as a polygon whose sides stay within a tenth of a pixel of the
// curve. Only the stretch of the curve that can reach Clip is walked, so a
// disc the size of the int range costs a few hundred points.
QPolygonF VisibleEllipse(double cx, double cy, double a, double b, const QRectF& Clip) {
    if (!(a > 0 && b > 0) || cx + a < Clip.left() || cx - a > Clip.right() || cy + b < Clip.top() ||
        cy - b > Clip.bottom())
        return {};
    const QPointF corners[4] = {Clip.topLeft(), Clip.topRight(), Clip.bottomRight(), Clip.bottomLeft()};
    // In the ellipse's own units it is the unit circle.
    const auto unit = [&](const QPointF& p) { return QPointF((p.x() - cx) / a, (p.y() - cy) / b); };
    bool covered = true;
    for (const QPointF& c : corners) {
        const QPointF u = unit(c);
        covered = covered && u.x() * u.x() + u.y() * u.y() <= 1;
    }
    if (covered) return QPolygonF(QList<QPointF>(std::begin(corners), std::end(corners)));
    double t0 = 0, t1 = 2 * M_PI;
    QPolygonF path;
    if (!Clip.contains(QPointF(cx, cy))) {
        // Clip lies within the sector its corners span, less than half a turn.
        const QPointF u0 = unit(corners[0]);
        const double first = std::atan2(u0.y(), u0.x());
        t0 = t1 = first;
        for (const QPointF& c : corners) {
            const QPointF u = unit(c);
            double t = std::atan2(u.y(), u.x());
            t += 2 * M_PI * std::round((first - t) / (2 * M_PI));
            t0 = std::min(t0, t);
            t1 = std::max(t1, t);
        }
        path << QPointF(cx, cy);
    }
    const double step = std::min(M_PI / 32, std::sqrt(0.8 / std::max(a, b)));
    const int n = int(std::min(std::ceil((t1 - t0) / step), 65536.0));
    path.reserve(n + 2);
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        path << QPointF(cx + a * std::cos(t), cy + b * std::sin(t));
    }
    return ClipPolygon(std::move(path), Clip);
}
} // namespace

QImage WrapBitmap(TBitmap& Bitmap) {
    return QImage(reinterpret_cast<uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                  Bitmap.Stride(), QImage::Format_RGB32);
}

QImage WrapBitmap(const TBitmap& Bitmap) {
    return QImage(reinterpret_cast<const uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                  Bitmap.Stride(), QImage::Format_RGB32);
}

namespace {

QRegion Banded(const QRegion& Clip) {
    const QRect* const end = Clip.end();
    for (const QRect* r = Clip.begin(); r != end && r + 1 != end; ++r) {
        const QRect& next = r[1];
        const bool sameBand = next.top() == r->top() && next.bottom() == r->bottom();
        if (!sameBand && next.top() <= r->bottom()) {
            QRegion banded;
            for (const QRect& box : Clip) banded |= box;
            return banded;
        }
    }
    return Clip;
}

QVarLengthArray<raster::TBox, 8> BoxesOf(const QRegion& Clip) {
    const QRegion banded = Banded(Clip);
    // Sized first: a long needle's region has a box for each of its bands.
    QVarLengthArray<raster::TBox, 8> boxes(banded.rectCount());
    raster::TBox* out = boxes.data();
    for (const QRect& r : banded) *out++ = {r.left(), r.top(), r.right(), r.bottom()};
    return boxes;
}

} // namespace

TRegionBoxes::TRegionBoxes(const QRegion& Clip)
    : FBoxes(BoxesOf(Clip)), FBands(FBoxes.data(), std::size_t(FBoxes.size())) {}

bool FillInPlace(unsigned char* Bits, qsizetype Stride, const QRegion& Clip, std::uint32_t Pixel,
                 const QPolygon& Polygon, QPoint Shift) {
    QVarLengthArray<TPoint, 16> points;
    points.reserve(Polygon.size());
    for (const QPoint& p : Polygon) points.push_back({p.x(), p.y()});
    TRegionBoxes boxes(Clip);
    return raster::FillInPlace(Bits, Stride, boxes.Bands(), Pixel, points.data(),
                               std::size_t(points.size()), {Shift.x(), Shift.y()});
}

void TQtCanvas::CheckFastPathsOnce() {
    [[maybe_unused]] static const bool checked = (CheckFastPaths(), true);
}

bool TQtCanvas::FastPath(raster::TFastPath Path) {
    if (!raster::FastPathOn(Path)) return false;
    CheckFastPathsOnce();
    return raster::FastPathOn(Path);
}

namespace {

constexpr int CheckSide = 48;
constexpr QRgb CheckBackground = 0xFF405060;
constexpr TColor CheckInk = 0x0020C0E0, CheckPaper = 0x00603010;

QImage CheckImage() {
    QImage image(CheckSide, CheckSide, QImage::Format_RGB32);
    image.fill(CheckBackground);
    return image;
}

TPixelBuffer PixelsOf(QImage& Image) {
    return {reinterpret_cast<std::uint32_t*>(Image.bits()), Image.width(), Image.height(),
            std::int32_t(Image.bytesPerLine())};
}

std::vector<TPoint> CheckArrow(double X0, double Y0, double L, double W, double Degrees) {
    const double t = Degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double hx = (L - 2 * W) * c, hy = (L - 2 * W) * s, px = W * s, py = -W * c;
    const auto at = [](double x, double y) { return TPoint{int(std::lround(x)), int(std::lround(y))}; };
    return {at(X0 - 0.5 * px, Y0 - 0.5 * py), at(X0 - 0.5 * px - hx, Y0 - 0.5 * py - hy),
            at(X0 - px - hx, Y0 - py - hy),   at(X0 - L * c, Y0 - L * s),
            at(X0 + px - hx, Y0 + py - hy),   at(X0 + 0.5 * px - hx, Y0 + 0.5 * py - hy),
            at(X0 + 0.5 * px, Y0 + 0.5 * py)};
}

} // namespace

void TQtCanvas::CheckFastPaths() {
    // Needles of the widths and directions a gauge draws, a star whose sides
    // cross, a sliver; each over the whole image and over a clip of two
    // boxes, as a partial repaint clips.
    std::vector<std::vector<TPoint>> polygons;
    for (const double degrees : {3.0, 37.0, 90.0, 121.5, 178.0, 233.0, 300.0})
        for (const double width : {2.0, 5.0})
            polygons.push_back(CheckArrow(24, 24, 21, width, degrees));
    polygons.push_back({{4, 30}, {44, 12}, {10, 4}, {30, 44}, {40, 3}});
    polygons.push_back({{2, 2}, {45, 5}, {3, 4}});
    const QRegion clips[] = {QRegion(0, 0, CheckSide, CheckSide),
                             QRegion(3, 2, 30, 17) | QRegion(12, 25, 33, 19)};
    bool fill = true, outline = true;
    for (const QRegion& clip : clips)
        for (const std::vector<TPoint>& p : polygons) {
            const QPolygon polygon = ToQPolygon(p.data(), int(p.size()));
            QImage want = CheckImage(), got = CheckImage();
            want.paintEngine()->setSystemClip(clip);
            {
                QPainter painter(&want);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ToQColor(CheckInk));
                painter.drawPolygon(polygon);
            }
            TRegionBoxes boxes(clip);
            if (raster::FillInPlace(got.bits(), got.bytesPerLine(), boxes.Bands(),
                                    ColorToPixel(CheckInk), p.data(), p.size(), {0, 0}) &&
                got != want)
                fill = false;

            want = CheckImage(), got = CheckImage();
            want.paintEngine()->setSystemClip(clip);
            got.paintEngine()->setSystemClip(clip);
            {
                QPainter painter(&want);
                painter.setPen(QPen(ToQColor(CheckInk), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
                painter.setBrush(ToQColor(CheckInk));
                painter.drawPolygon(polygon);
                painter.drawPoints(polygon);
            }
            {
                QPainter painter(&got);
                TQtCanvas canvas(painter, PixelsOf(got));
                canvas.SetPenColor(CheckInk);
                canvas.SetPenWidth(1);
                canvas.SetBrushColor(CheckInk);
                if (canvas.OutlineInPlace(p.data(), int(p.size())) && got != want) outline = false;
            }
        }
    if (!fill) raster::RefuseFastPath(raster::TFastPath::PolygonFill);
    if (!outline) raster::RefuseFastPath(raster::TFastPath::ThinLine);

    // Circles far larger than the image: the disc over it all, the pen's band
    // over it all, and one beside it.
    struct TCircle {
        std::int32_t X1, Y1, Side, Pen;
    };
    static constexpr TCircle Circles[] = {
        {-36, -36, 121, 3}, {-222, -102, 245, 55}, {120, 130, 21, 1}};
    bool circles = true;
    for (const TCircle& c : Circles) {
        QImage want = CheckImage(), got = CheckImage();
        {
            QPainter painter(&want);
            painter.setPen(QPen(ToQColor(CheckInk), c.Pen, Qt::SolidLine,
                                c.Pen > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
            painter.setBrush(ToQColor(CheckPaper));
            painter.drawEllipse(QRect(c.X1, c.Y1, c.Side - 1, c.Side - 1));
        }
        {
            QPainter painter(&got);
            TQtCanvas canvas(painter);
            canvas.SetPenColor(CheckInk);
            canvas.SetPenWidth(c.Pen);
            canvas.SetBrushColor(CheckPaper);
            const double a = (c.Side - 1) / 2.0;
            if (canvas.CircleShortcut(c.X1 + a, c.Y1 + a, a) && got != want) circles = false;
        }
    }
    if (!circles) raster::RefuseFastPath(raster::TFastPath::CircleCover);

    // A keyed knob inside the image, across its edge, and under a clip.
    TBitmap knob;
    knob.SetSize(13, 13);
    for (std::int32_t y = 0; y < 13; ++y)
        for (std::int32_t x = 0; x < 13; ++x)
            knob.SetPixel(x, y, (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 40 ? ColorToPixel(CheckInk) : 0);
    const QPoint places[] = {{7, 9}, {-4, 40}, {38, 20}, {25, 10}};
    bool keyed = true;
    for (const QRegion& clip : clips)
        for (const QPoint& at : places) {
            QImage want = CheckImage(), got = CheckImage();
            want.paintEngine()->setSystemClip(clip);
            got.paintEngine()->setSystemClip(clip);
            {
                QPainter painter(&want);
                painter.drawImage(at, QImage(reinterpret_cast<const uchar*>(knob.Bits()), knob.Width(),
                                             knob.Height(), knob.Stride(),
                                             QImage::Format_ARGB32_Premultiplied));
            }
            {
                QPainter painter(&got);
                TQtCanvas canvas(painter, PixelsOf(got));
                if (canvas.KeyedInPlace(at.x(), at.y(), knob) && got != want) keyed = false;
            }
        }
    if (!keyed) raster::RefuseFastPath(raster::TFastPath::KeyedCopy);
}

void InstallFontSubstitutes() {
    for (const TFontSubstitute& s : FontSubstitutes())
        QFont::insertSubstitution(QLatin1String(s.Family), QLatin1String(s.LookAlike));
}

QFont ToQFont(const TFont& Font) {
    QFont f(ToQString(Font.Name()));
    // Negative heights give the character height, positive ones the cell
    // height, which includes the internal leading (about a fifth).
    const std::int64_t h = Font.Height();
    f.setPixelSize(int(std::clamp<std::int64_t>(h < 0 ? -h : h * 4 / 5, 1, MaxFontPixels)));
    f.setBold(Font.Style() & fsBold);
    f.setItalic(Font.Style() & fsItalic);
    f.setUnderline(Font.Style() & fsUnderline);
    f.setStrikeOut(Font.Style() & fsStrikeOut);
    return f;
}

void AssignQFont(TFont& Target, const QFont& Font) {
    int pixels = Font.pixelSize();
    if (pixels <= 0) pixels = std::max(1, int(std::lround(Font.pointSizeF() * 96.0 / 72.0)));
    TFontStyles style = 0;
    if (Font.bold()) style |= fsBold;
    if (Font.italic()) style |= fsItalic;
    if (Font.underline()) style |= fsUnderline;
    if (Font.strikeOut()) style |= fsStrikeOut;
    Target.SetName(Font.family().toStdString());
    Target.SetHeight(-pixels);
    Target.SetStyle(style);
}

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

TColor FromQColor(const QColor& c) {
    // One conversion where red(), green() and blue() each make their own.
    const QRgb rgb = c.rgb();
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TQtCanvas::TQtCanvas(QPainter& Painter, std::optional<TPixelBuffer> Pixels)
    : FPainter(Painter), FPixels(Pixels) {
    if (Pixels) FScale = {Pixels->ScaleX, Pixels->ScaleY};
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
}

TQtCanvas::TQtCanvas(TBitmap& Target)
    : FOwnImage(std::make_unique<QImage>(WrapBitmap(Target))),
      FOwnPainter(std::make_unique<QPainter>(FOwnImage.get())), FPainter(*FOwnPainter),
      FPixels(Target.PixelBuffer()), FScale(Target.Scale()) {
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    // Lines, curves and glyphs are drawn at the pixels' own resolution: the
    // detail a high-density screen can show, where a scaled copy would
    // only repeat pixels.
    if (!FScale.Unit()) FPainter.scale(FScale.X, FScale.Y);
}

TQtCanvas::~TQtCanvas() {
    if (FOwnPainter) FOwnPainter->end();
}

void TQtCanvas::ApplyPen() {
    // The drawing code sets colour, style and width one by one before each
    // stroke; building a QPen for every step would cost more than the stroke.
    if (!FPenChanged) return;
    FPenChanged = false;
    if (FPenStyle == psClear) {
        FPainter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(FPenColor));
    pen.setWidth(std::max(1, FPenWidth));
    // Wide plain pens have round ends and joins; the flat pen ends exactly at
    // its end points.
    pen.setCapStyle(FFlatPen ? Qt::FlatCap : (FPenWidth > 1 ? Qt::RoundCap : Qt::SquareCap));
    pen.setJoinStyle(FFlatPen ? Qt::MiterJoin : Qt::RoundJoin);
    FPainter.setPen(pen);
}

QBrush TQtCanvas::CurrentBrush() const {
    return FBrushStyle == bsSolid ? QBrush(ToQColor(FBrushColor)) : QBrush();
}

void TQtCanvas::SetPenColor(TColor Color) {
    FPenColor = Color;
    FPenChanged = true;
}
void TQtCanvas::SetPenWidth(std::int32_t Width) {
    FPenWidth = Width;
    FFlatPen = false;
    FPenChanged = true;
}
void TQtCanvas::SetPenStyle(TPenStyle Style) {
    FPenStyle = Style;
    FPenChanged = true;
}
bool TQtCanvas::SetFlatPen(std::int32_t Width, TColor Color) {
    FPenWidth = Width;
    FPenColor = Color;
    FPenStyle = psSolid;
    FFlatPen = true;
    FPenChanged = true;
    return true;
}
void TQtCanvas::SetBrushColor(TColor Color) {
    FBrushColor = Color;
    FBrushStyle = bsSolid;
}
void TQtCanvas::SetBrushStyle(TBrushStyle Style) { FBrushStyle = Style; }
void TQtCanvas::SetFont(const TFont& Font) {
    FFont = ToQFont(Font);
    FFont.setStyleStrategy(QFont::NoAntialias);
    FFontColor = ToQColor(Font.Color());
}

void TQtCanvas::MoveTo(std::int32_t X, std::int32_t Y) { FPenPos = QPoint(X, Y); }

void TQtCanvas::LineTo(std::int32_t X, std::int32_t Y) {
    const QPoint to(X, Y);
    ApplyPen();
    FPainter.drawLine(FPenPos, to);
    FPenPos = to;
}

void TQtCanvas::Polyline(const TPoint* Points, int Count) {
    ApplyPen();
    FPainter.drawPolyline(ToQPolygon(Points, Count));
}

void TQtCanvas::Polygon(const TPoint* Points, int Count) {
    if (FastPath(raster::TFastPath::ThinLine) && OutlineInPlace(Points, Count)) return;
    const QPolygon polygon = ToQPolygon(Points, Count);
    ApplyPen();
    if (PolygonOnPixels(polygon)) return;
    FPainter.setBrush(CurrentBrush());
    FPainter.drawPolygon(polygon);
    // The one-pixel outline leaves out the last pixel of each side, and at a
    // corner where the next side leaves steeply it is not painted either;
    // an outline drawn with the pen includes its corners.
    if (FPenStyle != psClear && FPenWidth <= 1) FPainter.drawPoints(polygon);
}

std::optional<TQtCanvas::TDeviceTarget> TQtCanvas::DeviceTarget() const {
    // Pixels written straight into the device land as the painter's own do
    // only where nothing between them would change them: no clip of the
    // painter's, full opacity, plain blending, whole-pixel shifts of a 32-bit
    // raster image, and the pixels handed in being those under the
    // painter's origin.
    if (!FPixels || !FScale.Unit() || FPainter.hasClipping() || FPainter.opacity() != 1.0 ||
        FPainter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    QPaintEngine* engine = FPainter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    const auto* image = static_cast<const QImage*>(device);
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform& t = FPainter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) ||
        t.dy() != std::trunc(t.dy()))
        return std::nullopt;
    const QPoint shift(int(t.dx()), int(t.dy()));
    const auto* bits = reinterpret_cast<const unsigned char*>(FPixels->Bits);
    const qsizetype offset = bits - image->constBits(), stride = image->bytesPerLine();
    if (offset < 0 || offset % 4 || stride != FPixels->Stride || offset / stride != shift.y() ||
        offset % stride / 4 != shift.x())
        return std::nullopt;
    // The pixels handed in must hold every pixel the painter may paint.
    const QRect whole(QPoint(0, 0), image->size());
    const QRegion system = engine->systemClip();
    QRegion clip = system.isEmpty() ? QRegion(whole) : system & whole;
    if (!QRect(shift, QSize(FPixels->Width, FPixels->Height)).contains(clip.boundingRect()))
        return std::nullopt;
    // Written through the pixels handed in: bits() would detach a shared image.
    return TDeviceTarget{reinterpret_cast<unsigned char*>(FPixels->Bits) - offset, stride, shift,
                         whole, std::move(clip)};
}

bool TQtCanvas::OutlineInPlace(const TPoint* Points, int Count) {
    // The outline through QPainter's stroker costs several times its fill.
    // Where the pen is a one-pixel line in the brush's own colour, which
    // pixel is painted first does not matter, so the brush fills alone and
    // the walker that lands on the stroker's pixels puts the outline down.
    // Everything that could make QPainter paint other pixels keeps its pen.
    if (FPenStyle != psSolid || FPenWidth > 1 || FFlatPen || FBrushStyle != bsSolid ||
        FPenColor != FBrushColor || Count < 2 ||
        FPainter.testRenderHint(QPainter::Antialiasing))
        return false;
    // Only whole-pixel shifts: the walker works on the device's coordinates
    // as the stroker sees them.
    const auto target = DeviceTarget();
    if (!target) return false;
    const QPoint shift = target->Shift;
    // A side that leaves the device is cut before its walk, and there the
    // stroker's own rules for cut lines and for where the next side starts
    // take over; those polygons keep the pen. So do those that leave the
    // pixels handed in, which a paint of the gauge alone has for its device.
    const QRect bounds = target->Device & QRect(shift, QSize(FPixels->Width, FPixels->Height));
    const TPoint* const end = Points + Count;
    for (const TPoint* p = Points; p != end; ++p) {
        const qint64 x = qint64(p->X) + shift.x(), y = qint64(p->Y) + shift.y();
        if (x < bounds.left() || x > bounds.right() || y < bounds.top() || y > bounds.bottom())
            return false;
    }

    TRegionBoxes boxes(target->Clip);
    if (!boxes.Bands().Valid()) return false;
    FPainter.setPen(Qt::NoPen);
    FPenChanged = true;
    // The fill goes straight into the pixels as well, wherever the scan
    // converter redone in raster/ can vouch for QPainter's pixels.
    const TPoint shifted{shift.x(), shift.y()};
    if (!raster::FillInPlace(target->Bits, target->Stride, boxes.Bands(), ColorToPixel(FBrushColor),
                             Points, std::size_t(Count), shifted)) {
        FPainter.setBrush(CurrentBrush());
        FPainter.drawPolygon(ToQPolygon(Points, Count));
    }
    raster::OutlineInPlace(target->Bits, target->Stride, boxes.Bands(), ColorToPixel(FPenColor),
                           Points, std::size_t(Count), shifted, target->Device.width(),
                           target->Device.height());
    return true;
}

bool TQtCanvas::PolygonOnPixels(const QPolygon& Polygon) {
    // QPainter cuts a one-pixel outline a pixel outside its device before it
    // walks it, and where a cut falls moves the pixels the walk takes. The
    // device of a child widget is its window, and with a sunken edge the
    // client is less than the widget: an outline that leaves the client is
    // drawn on the client's pixels alone, cut where a paint of the gauge on
    // an image of its own cuts it.
    if (FPenStyle == psClear || FPenWidth > 1 || FFlatPen) return false;
    const auto target = DeviceTarget();
    if (!target) return false;
    const QRect pixels(target->Shift, QSize(FPixels->Width, FPixels->Height));
    if (pixels == target->Device) return false;
    const QRect reach = Polygon.boundingRect().translated(target->Shift).adjusted(-1, -1, 1, 1);
    if (pixels.contains(reach)) return false;
    const auto* device = static_cast<const QImage*>(FPainter.paintEngine()->paintDevice());
    QImage image(reinterpret_cast<uchar*>(FPixels->Bits), FPixels->Width, FPixels->Height,
                 FPixels->Stride, device->format());
    QPainter painter(&image);
    painter.setClipRegion(target->Clip.translated(-target->Shift));
    painter.setPen(FPainter.pen());
    painter.setBrush(CurrentBrush());
    painter.drawPolygon(Polygon);
    painter.drawPoints(Polygon);
    return true;
}

void TQtCanvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                    std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    const QRectF box(X1, Y1, qreal(X2) - X1, qreal(Y2) - Y1);
    const QPointF c = box.center();
    const qreal a3 = QtAngle(c.x(), c.y(), X3, Y3), a4 = QtAngle(c.x(), c.y(), X4, Y4);
    qreal span = std::fmod(a4 - a3 + 720.0, 360.0);
    // Coinciding rays mean the whole ellipse.
    if (span < 1e-9) span = 360.0;
    QPainterPath path;
    path.arcMoveTo(box, a3);
    path.arcTo(box, a3, span);
    ApplyPen();
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawPath(path);
}

void TQtCanvas::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    ApplyPen();
    FPainter.setBrush(CurrentBrush());
    // The box's right and bottom are exclusive; an aliased QRect covers w + 1.
    const std::int64_t w = std::int64_t(X2) - X1 - 1, h = std::int64_t(Y2) - Y1 - 1;
    const double cx = X1 + w / 2.0, cy = Y1 + h / 2.0, a = std::fabs(w / 2.0), b = std::fabs(h / 2.0);
    const bool pen = FPenStyle != psClear, brush = FBrushStyle == bsSolid;
    const double half = pen ? std::max(1, FPenWidth) / 2.0 : 0;
    const QRectF area = OwnArea();
    if (w == h && FastPath(raster::TFastPath::CircleCover) && CircleShortcut(cx, cy, a)) return;
    const auto near = [](double v) { return std::fabs(v) <= CoordLimit; };
    // Pens as wide as a knob image is drawn with go to Qt whatever the area,
    // so that a knob on a small target shows what its image, drawn larger,
    // shows.
    if (near(X1) && near(Y1) && near(double(w)) && near(double(h)) &&
        half <= std::max({area.width(), area.height(), QtStrokedHalfPen})) {
        FPainter.drawEllipse(QRect(X1, Y1, int(w), int(h)));
        return;
    }
    // Far beyond any screen, or with a pen wider than the area: Qt would
    // stroke the whole outline, its joins as wide as the pen. The pen's band
    // is drawn instead as the fill between the curves half a pen out and in,
    // each cut to the area with room to spare so the cut edges are never
    // seen. For a circle that is the band the pen strokes. For an ellipse
    // the curves are taken as ellipses of axes grown and shrunk by half a
    // pen: not the stroke's exact edges, but the nearest a bounded cost
    // allows for shapes this far beyond any screen.
    const double margin = 2;
    const QRectF clip = area.adjusted(-margin, -margin, margin, margin);
    const QPolygonF outer = VisibleEllipse(cx, cy, a + half, b + half, clip);
    const QPolygonF inner = VisibleEllipse(cx, cy, a - half, b - half, clip);
    FPainter.save();
    FPainter.setPen(Qt::NoPen);
    if (brush) {
        if (pen && outer.size() >= 3) {
            FPainter.setBrush(ToQColor(FPenColor));
            FPainter.drawPolygon(outer);
        }
        FPainter.setBrush(ToQColor(FBrushColor));
        if (inner.size() >= 3) FPainter.drawPolygon(inner);
    } else if (pen && outer.size() >= 3) {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addPolygon(outer);
        if (inner.size() >= 3) ring.addPolygon(inner);
        FPainter.fillPath(ring, ToQColor(FPenColor));
    }
    FPainter.restore();
}

bool TQtCanvas::CircleShortcut(double CX, double CY, double A) {
    const bool pen = FPenStyle != psClear, brush = FBrushStyle == bsSolid;
    const double half = pen ? std::max(1, FPenWidth) / 2.0 : 0;
    const QRectF area = OwnArea();
    // The pen's band and the brush's disc of a circle each decide alone what
    // a pixel shows. Two pixels of doubt, and a thousandth of the radius for
    // the curves Qt approximates a circle with.
    const double doubt = 2 + (A + half) / 1000;
    const auto cover = [&](double Inner, double Outer) {
        return CircleCover(CX, CY, Inner, Outer, area.left(), area.top(), area.right(),
                           area.bottom(), doubt);
    };
    const TCircleCover band = pen ? cover(A - half, A + half) : TCircleCover::None;
    const TCircleCover disc = brush ? cover(0, pen ? A - half : A) : TCircleCover::None;
    // A pen wider than the circle does not stroke that band: Qt's stroke
    // turns inside out around the centre, and the brush shows there.
    if ((band == TCircleCover::All && half <= A) ||
        (band == TCircleCover::None && disc == TCircleCover::All)) {
        FPainter.fillRect(area, ToQColor(band == TCircleCover::All ? FPenColor : FBrushColor));
        return true;
    }
    return band == TCircleCover::None && disc == TCircleCover::None;
}

QRectF TQtCanvas::DeviceArea() const {
    // The device painted on: a child widget's painter names the widget, whose
    // size taken through a transform to its window's pixels would end the
    // area short of it by its offset there.
    const QPaintEngine* engine = FPainter.paintEngine();
    const QPaintDevice* device =
        engine && engine->paintDevice() ? engine->paintDevice() : FPainter.device();
    const QRectF pixels(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    return FPainter.deviceTransform().inverted().mapRect(pixels);
}

QRectF TQtCanvas::OwnArea() const {
    // A child widget's painter draws into its window's pixels, of which it
    // may show only its own: what a circle covers, and how a wide pen is
    // stroked, is decided there, as on an image of the widget alone.
    QRectF area = DeviceArea();
    const QPaintEngine* engine = FPainter.paintEngine();
    const QPaintDevice* device = FPainter.device();
    if (device && engine && engine->paintDevice() && engine->paintDevice() != device)
        area &= FPainter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    return area;
}

void TQtCanvas::FillRect(const TRect& Box) {
    if (Box.IsEmpty()) return;
    if (!FPixels) {
        // Boxes may span the whole int range, whose width QRect cannot hold;
        // no device reaches past the limit.
        const double l = std::max<double>(Box.Left, -CoordLimit);
        const double t = std::max<double>(Box.Top, -CoordLimit);
        const double r = std::min<double>(Box.Right, CoordLimit);
        const double b = std::min<double>(Box.Bottom, CoordLimit);
        if (l >= r || t >= b) return;
        FPainter.fillRect(QRect(int(l), int(t), int(r - l), int(b - t)), ToQColor(FBrushColor));
        return;
    }
    // QPainter fills a rectangle one scanline call at a time, which makes the
    // frames' one-pixel columns cost more than the needle; with the pixels at
    // hand each row is a plain fill. The raster painter has nothing pending.
    // Scaled, each edge goes to its nearest pixel edge, so that boxes side by
    // side leave no seam between them at any density.
    const TRect pixels = FScale.Map(Box);
    const std::int32_t x0 = std::max(pixels.Left, 0), x1 = std::min(pixels.Right, FPixels->Width);
    const std::int32_t y0 = std::max(pixels.Top, 0), y1 = std::min(pixels.Bottom, FPixels->Height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t pixel = ColorToPixel(FBrushColor);
    auto* row = reinterpret_cast<unsigned char*>(FPixels->Bits) + std::ptrdiff_t(y0) * FPixels->Stride;
    for (std::int32_t y = y0; y < y1; ++y, row += FPixels->Stride)
        FillPixelRun(reinterpret_cast<std::uint32_t*>(row) + x0, std::size_t(x1 - x0), pixel);
}

void TQtCanvas::TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) {
    const QString s = ToQString(Text);
    const QFontMetrics fm(FFont);
    const std::int64_t width = fm.horizontalAdvance(s), height = fm.height();
    // A solid brush paints the text's cell first, as an opaque text
    // background does; a clear one leaves the pixels behind the glyphs alone.
    if (FBrushStyle == bsSolid)
        FillRect({X, Y, ClampToInt32(X + width), ClampToInt32(Y + height)});
    // Text placed anywhere in the int range: text beyond what any device
    // shows is left out before its baseline could overflow.
    if (double(X) + width < -CoordLimit || double(X) > CoordLimit ||
        double(Y) + height < -CoordLimit || double(Y) > CoordLimit)
        return;
    FPainter.save();
    FPainter.setFont(FFont);
    FPainter.setPen(FFontColor);
    FPainter.drawText(QPoint(X, int(Y + std::int64_t(fm.ascent()))), s);
    FPainter.restore();
}

std::int32_t TQtCanvas::TextWidth(const std::string& Text) {
    return QFontMetrics(FFont).horizontalAdvance(ToQString(Text));
}

std::int32_t TQtCanvas::TextHeight(const std::string&) { return QFontMetrics(FFont).height(); }

void TQtCanvas::StretchDraw(const TRect& Box, const TGraphic& Graphic) {
    if (Graphic.Pixels().Empty() || Box.IsEmpty()) return;
    const QRect target(Box.Left, Box.Top, Box.Width(), Box.Height());
    const TBitmap* keyed = Graphic.KeyedPixels();
    if (!keyed) {
        FPainter.drawImage(target, WrapBitmap(Graphic.Pixels()));
        return;
    }
    FPainter.drawImage(target, QImage(reinterpret_cast<const uchar*>(keyed->Bits()), keyed->Width(),
                                      keyed->Height(), keyed->Stride(), QImage::Format_ARGB32));
}

void TQtCanvas::Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    if (Image.Empty()) return;
    // A scaled image holds pixels of this canvas, copied one to one.
    if (!FScale.Unit() && FPixels)
        return TCanvas::DrawPart(X, Y, Image, {0, 0, Image.UnitWidth(), Image.UnitHeight()});
    // In floating point: an image left where frames wider than the control
    // put it has its right edge past the int range.
    if (!Image.Scale().Unit())
        return FPainter.drawImage(QRectF(X, Y, Image.UnitWidth(), Image.UnitHeight()),
                                  WrapBitmap(Image));
    FPainter.drawImage(QPoint(X, Y), WrapBitmap(Image));
}

void TQtCanvas::DrawPart(std::int32_t X, std::int32_t Y, const TBitmap& Image, const TRect& Source) {
    // Rows copied straight into the pixels skip QPainter's per-call set-up,
    // which costs more than the copy itself for a needle's box.
    if (FPixels) return TCanvas::DrawPart(X, Y, Image, Source);
    if (Image.Empty() || Source.IsEmpty()) return;
    if (!Image.Scale().Unit()) {
        const TRect pixels = Image.Scale().Cover(Source);
        const double sx = Image.Scale().X, sy = Image.Scale().Y;
        FPainter.drawImage(QRectF(pixels.Left / sx, pixels.Top / sy, pixels.Width() / sx,
                                  pixels.Height() / sy)
                               .translated(X - Source.Left, Y - Source.Top),
                           WrapBitmap(Image),
                           QRect(pixels.Left, pixels.Top, pixels.Width(), pixels.Height()));
        return;
    }
    FPainter.drawImage(QPoint(X, Y), WrapBitmap(Image),
                       QRect(Source.Left, Source.Top, Source.Width(), Source.Height()));
}

bool TQtCanvas::CanDrawKeyed() const {
    // Only a raster whose units are its pixels, moved by whole pixels at most;
    // a painter scaled by its caller would scale the image as well.
    const QPaintEngine* engine = FPainter.paintEngine();
    const QTransform& t = FPainter.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && FScale.Unit() &&
           t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

void TQtCanvas::DrawKeyed(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    if (Image.Empty()) return;
    if (FastPath(raster::TFastPath::KeyedCopy) && KeyedInPlace(X, Y, Image)) return;
    FPainter.drawImage(QPoint(X, Y),
                       QImage(reinterpret_cast<const uchar*>(Image.Bits()), Image.Width(),
                              Image.Height(), Image.Stride(), QImage::Format_ARGB32_Premultiplied));
}

bool TQtCanvas::KeyedInPlace(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    // Kept to the exposed region as the needle is; the pixels behind it are
    // not. Keyed pixels are 0 or opaque, which is already premultiplied, and
    // blend to themselves or to nothing: with the device's pixels at hand
    // they are copied or skipped, box by box of the painter's clip, where
    // QPainter's set-up for an image costs more than the knob's pixels.
    const auto target = DeviceTarget();
    if (!target) return false;
    // 64 bits: a knob may be placed anywhere in the int range.
    const std::int64_t left = std::int64_t(X) + target->Shift.x();
    const std::int64_t top = std::int64_t(Y) + target->Shift.y();
    // Only the boxes of the knob's rows: a long needle's region has many.
    QVarLengthArray<raster::TBox, 8> boxes;
    for (const QRect& box : target->Clip)
        if (box.bottom() >= top && box.top() < top + Image.Height())
            boxes.push_back({box.left(), box.top(), box.right(), box.bottom()});
    return raster::CopyKeyedInPlace(target->Bits, target->Stride, boxes.data(),
                                    std::size_t(boxes.size()), Image.Bits(), Image.Stride(),
                                    Image.Width(), Image.Height(), left, top);
}

std::optional<TPixelBuffer> TQtCanvas::Pixels() { return FPixels; }

std::unique_ptr<TCanvas> TQtCanvas::CanvasFor(TBitmap& Target) {
    return std::make_unique<TQtCanvas>(Target);
}

std::unique_ptr<TCanvas> TQtCanvas::CanvasAt(TBitmap& Target, std::int32_t X, std::int32_t Y) {
    if (!Target.Scale().Unit()) return nullptr;
    auto canvas = std::make_unique<TQtCanvas>(Target);
    // Everything through the moved painter: the shortcuts through the
    // pixels take units for pixels.
    canvas->FPixels.reset();
    canvas->FPainter.translate(-qreal(X), -qreal(Y));
    return canvas;
}

} // namespace rondex
