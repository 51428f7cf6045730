#include "gauge/QtCanvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>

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
} // namespace

QImage WrapBitmap(TBitmap& Bitmap) {
    return QImage(reinterpret_cast<uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                  Bitmap.Stride(), QImage::Format_RGB32);
}

QImage WrapBitmap(const TBitmap& Bitmap) {
    return QImage(reinterpret_cast<const uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                  Bitmap.Stride(), QImage::Format_RGB32);
}

void InstallFontSubstitutes() {
    for (const char* family : {"MS Sans Serif", "MS Shell Dlg 2", "Arial", "Tahoma"})
        QFont::insertSubstitution(QLatin1String(family), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Goudy Old Style"), QStringLiteral("DejaVu Serif"));
}

QFont ToQFont(const TFont& Font) {
    QFont f(ToQString(Font.Name()));
    // Negative heights give the character height, positive ones the cell
    // height, which includes the internal leading (about a fifth).
    const int h = Font.Height();
    f.setPixelSize(std::max(1, h < 0 ? -h : h * 4 / 5));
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

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

TQtCanvas::TQtCanvas(QPainter& Painter, std::optional<TPixelBuffer> Pixels)
    : FPainter(Painter), FPixels(Pixels) {
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
}

TQtCanvas::TQtCanvas(TBitmap& Target)
    : FOwnImage(std::make_unique<QImage>(WrapBitmap(Target))),
      FOwnPainter(std::make_unique<QPainter>(FOwnImage.get())), FPainter(*FOwnPainter),
      FPixels(Target.PixelBuffer()) {
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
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
    ApplyPen();
    FPainter.setBrush(CurrentBrush());
    FPainter.drawPolygon(ToQPolygon(Points, Count));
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
    FPainter.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void TQtCanvas::FillRect(const TRect& Box) {
    if (Box.IsEmpty()) return;
    if (!FPixels) {
        FPainter.fillRect(QRect(Box.Left, Box.Top, Box.Width(), Box.Height()), ToQColor(FBrushColor));
        return;
    }
    // QPainter fills a rectangle one scanline call at a time, which makes the
    // frames' one-pixel columns cost more than the needle; with the pixels at
    // hand each row is a plain fill. The raster painter has nothing pending.
    const std::int32_t x0 = std::max(Box.Left, 0), x1 = std::min(Box.Right, FPixels->Width);
    const std::int32_t y0 = std::max(Box.Top, 0), y1 = std::min(Box.Bottom, FPixels->Height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t pixel = ColorToPixel(FBrushColor);
    auto* row = reinterpret_cast<unsigned char*>(FPixels->Bits) + std::ptrdiff_t(y0) * FPixels->Stride;
    for (std::int32_t y = y0; y < y1; ++y, row += FPixels->Stride)
        std::fill(reinterpret_cast<std::uint32_t*>(row) + x0, reinterpret_cast<std::uint32_t*>(row) + x1, pixel);
}

void TQtCanvas::TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) {
    const QString s = ToQString(Text);
    const QFontMetrics fm(FFont);
    // A solid brush paints the text's cell first, as an opaque text
    // background does; a clear one leaves the pixels behind the glyphs alone.
    if (FBrushStyle == bsSolid)
        FPainter.fillRect(QRect(X, Y, fm.horizontalAdvance(s), fm.height()), ToQColor(FBrushColor));
    FPainter.save();
    FPainter.setFont(FFont);
    FPainter.setPen(FFontColor);
    FPainter.drawText(QPoint(X, Y + fm.ascent()), s);
    FPainter.restore();
}

std::int32_t TQtCanvas::TextWidth(const std::string& Text) {
    return QFontMetrics(FFont).horizontalAdvance(ToQString(Text));
}

std::int32_t TQtCanvas::TextHeight(const std::string&) { return QFontMetrics(FFont).height(); }

void TQtCanvas::StretchDraw(const TRect& Box, const TGraphic& Graphic) {
    if (Graphic.Pixels().Empty() || Box.IsEmpty()) return;
    const QRect target(Box.Left, Box.Top, Box.Width(), Box.Height());
    const QImage source = WrapBitmap(Graphic.Pixels());
    const auto transparent = Graphic.TransparentPixel();
    if (!transparent) {
        FPainter.drawImage(target, source);
        return;
    }
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((row[x] | 0xFF000000u) == *transparent) row[x] = 0;
    }
    FPainter.drawImage(target, keyed);
}

void TQtCanvas::Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) {
    if (Image.Empty()) return;
    FPainter.drawImage(QPoint(X, Y), WrapBitmap(Image));
}

std::optional<TPixelBuffer> TQtCanvas::Pixels() { return FPixels; }

std::unique_ptr<TCanvas> TQtCanvas::CanvasFor(TBitmap& Target) {
    return std::make_unique<TQtCanvas>(Target);
}

} // namespace rondex
