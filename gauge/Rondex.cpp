#include "gauge/Rondex.h"

#include "gauge/QtCanvas.h"

#include <QBackingStore>
#include <QEnterEvent>
#include <QFontInfo>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include <chrono>

namespace rondex {

TCustomRondex::TCustomRondex(QWidget* Owner) : QWidget(Owner) {
    static const bool substitutes = (InstallFontSubstitutes(), true);
    (void)substitutes;
    // The control's own defaults come first: the scale copies them.
    const QFontInfo info(font());
    FFont.SetName(info.family().toStdString());
    FFont.SetHeight(-info.pixelSize());
    // Font is the widget's font: a change on either side reaches the other,
    // so children that inherit the font follow the gauge's, as Qt's do.
    FFont.OnChange = [this](TObject*) {
        if (!FSyncingFont) {
            FSyncingFont = true;
            setFont(ToQFont(FFont));
            FSyncingFont = false;
        }
        InvalidateGauge();
    };
    CreateParts();
    SetColor(clBtnFace);
    resize(200, 200);
    if (!Owner) ApplyStandaloneDefaults();
    UpdateBackgroundAttributes();
}

TCustomRondex::~TCustomRondex() { FFont.OnChange = nullptr; }

void TCustomRondex::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    InvalidateGauge();
}

void TCustomRondex::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    // The caption is part of the cached image.
    InvalidateGauge();
}

std::string TCustomRondex::Hint() const { return toolTip().toStdString(); }
void TCustomRondex::SetHint(const std::string& Value) { setToolTip(QString::fromStdString(Value)); }

void TCustomRondex::SetParentBackground(bool Value) {
    FParentBackground = Value;
    UpdateBackgroundAttributes();
    InvalidateGauge();
}

void TCustomRondex::UpdateBackgroundAttributes() {
    // The paint covers the whole client area, so nothing needs erasing unless
    // the parent is to show through.
    setAttribute(Qt::WA_OpaquePaintEvent, !FParentBackground);
    setAttribute(Qt::WA_NoSystemBackground, !FParentBackground);
    setAutoFillBackground(false);
}

void TCustomRondex::BeginLoading() { ++FLoading; }

void TCustomRondex::EndLoading() {
    if (FLoading == 0) return;
    if (--FLoading == 0) {
        CheckNeedleZones();
        InvalidateGauge();
    }
}

TColor TCustomRondex::SystemColor(int Index) const {
    const QPalette& p = palette();
    switch (Index) {
    case 0: return FromQColor(p.color(QPalette::Button));
    case 1: return FromQColor(p.color(QPalette::Window));
    case 2: case 13: case 27: case 29: return FromQColor(p.color(QPalette::Highlight));
    case 4: case 30: return FromQColor(p.color(QPalette::Window));
    case COLOR_WINDOW: return FromQColor(p.color(QPalette::Base));
    case 6: case 21: return FromQColor(p.color(QPalette::Shadow));
    case 7: return FromQColor(p.color(QPalette::WindowText));
    case COLOR_WINDOWTEXT: return FromQColor(p.color(QPalette::Text));
    case 9: case 14: return FromQColor(p.color(QPalette::HighlightedText));
    case 12: return FromQColor(p.color(QPalette::Dark));
    case COLOR_BTNFACE: return FromQColor(p.color(QPalette::Button));
    case COLOR_BTNSHADOW: return FromQColor(p.color(QPalette::Dark));
    case 17: return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return FromQColor(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return FromQColor(p.color(QPalette::Light));
    case 22: return FromQColor(p.color(QPalette::Midlight));
    case 23: return FromQColor(p.color(QPalette::ToolTipText));
    case 24: return FromQColor(p.color(QPalette::ToolTipBase));
    case 26: return FromQColor(p.color(QPalette::Link));
    default: return TRondexBase::SystemColor(Index);
    }
}

std::string TCustomRondex::FormatValue(Extended Value, std::int32_t Decimals) const {
    std::string text = TRondexBase::FormatValue(Value, Decimals);
    const std::string separator = QLocale().decimalPoint().toStdString();
    if (const auto dot = text.find('.'); dot != std::string::npos && separator != ".")
        text.replace(dot, 1, separator);
    return text;
}

// --- Events -----------------------------------------------------------------

bool TCustomRondex::event(QEvent* Event) {
    if (Event->type() != QEvent::Paint) return QWidget::event(Event);
    const auto t0 = std::chrono::steady_clock::now();
    const bool handled = QWidget::event(Event);
    const auto t1 = std::chrono::steady_clock::now();
    FPaintTime = std::chrono::duration<Extended>(t1 - t0).count();
    if (OnPaint) OnPaint(this);
    return handled;
}

std::optional<TPixelBuffer> TCustomRondex::BackingStorePixels(QPainter& Painter,
                                                             const QRect& Client,
                                                             const QRegion& Exposed) const {
    // On raster back ends the painter draws straight into the backing store's
    // image; the renderer can work on those pixels in place, as long as the
    // whole client area is being repainted and nothing scales it.
    QPaintEngine* engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !Exposed.contains(Client))
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied &&
        image->format() != QImage::Format_RGB32)
        return std::nullopt;
    const QTransform& t = Painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0)
        return std::nullopt;
    const QPoint origin = t.map(Client.topLeft());
    const QRect inside = QRect(origin, Client.size()) & image->rect();
    if (inside.topLeft() != origin || inside.size() != Client.size()) return std::nullopt;
    return TPixelBuffer{reinterpret_cast<std::uint32_t*>(image->scanLine(origin.y())) + origin.x(),
                        Client.width(), Client.height(), std::int32_t(image->bytesPerLine())};
}

void TCustomRondex::paintEvent(QPaintEvent* Event) {
    QPainter painter(this);
    if (BorderStyle() == bsSingle) PaintSunkenEdge(painter);
    const QRect client = contentsRect();
    if (client.isEmpty()) return;
    const TRect area{0, 0, client.width(), client.height()};

    // Exceptions must not cross Qt's event loop; a failed paint leaves the
    // scale image stale, so the next paint tries again.
    try {
        // The anti-aliased needles and the copy of the parent's background
        // need pixels; plain drawing only goes faster with them.
        const bool needPixels = AntiAliased() || (FParentBackground && Scale().Dirty());
        const auto direct = BackingStorePixels(painter, client, Event->region());
        if (!needPixels || direct) {
            // Only the window's own backing store has had the parent painted
            // under us; grab() and render() hand us a bare image.
            QBackingStore* store = window()->backingStore();
            FParentPaintedUnder = direct && store &&
                                  store->paintDevice() == painter.paintEngine()->paintDevice();
            painter.translate(client.topLeft());
            TQtCanvas canvas(painter, direct);
            Paint(canvas, area);
            FParentPaintedUnder = false;
            return;
        }
        FBackBuffer.SetSize(area.Right, area.Bottom);
        {
            TQtCanvas canvas(FBackBuffer);
            Paint(canvas, area);
        }
        painter.drawImage(client.topLeft(), WrapBitmap(FBackBuffer));
    } catch (...) {
        FParentPaintedUnder = false;
    }
}

void TCustomRondex::PaintParentBackground(TCanvas& Canvas) {
    if (FParentPaintedUnder || !parentWidget()) return;
    // The canvas's pixels are the client area's, in the back buffer or in
    // the paint device itself.
    const auto pixels = Canvas.Pixels();
    if (!pixels) return;
    QImage target(reinterpret_cast<uchar*>(pixels->Bits), pixels->Width, pixels->Height,
                  pixels->Stride, QImage::Format_RGB32);
    QPainter p(&target);
    parentWidget()->render(&p, QPoint(-contentsRect().left(), -contentsRect().top()),
                           QRegion(geometry()), QWidget::DrawWindowBackground);
}

void TCustomRondex::PaintSunkenEdge(QPainter& Painter) {
    // A 3-D client edge: shadow and highlight outside, dark shadow and light
    // inside, two pixels in all. QRect's right and bottom are the last
    // column and row already.
    const QRect r = rect();
    const auto edge = [&](const QRect& box, TColor tl, TColor br) {
        Painter.setPen(ToQColor(ResolveColor(tl)));
        Painter.drawLine(box.bottomLeft(), box.topLeft());
        Painter.drawLine(box.topLeft(), box.topRight());
        Painter.setPen(ToQColor(ResolveColor(br)));
        Painter.drawLine(box.topRight(), box.bottomRight());
        Painter.drawLine(box.bottomRight(), box.bottomLeft());
    };
    edge(r, clBtnShadow, clBtnHighlight);
    edge(r.adjusted(1, 1, -1, -1), FullSystemColor(21), FullSystemColor(22));
}

void TCustomRondex::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange && !FSyncingFont) {
        FSyncingFont = true;
        AssignQFont(FFont, font());
        FSyncingFont = false;
    }
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::FontChange)
        InvalidateGauge();
}

void TCustomRondex::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // QWidget::grab() sends a resize event on every grab of a widget that has
    // never been shown; only a real change of size makes the image stale.
    if (Event->size() == FSizeSeen) return;
    FSizeSeen = Event->size();
    InvalidateGauge();
}

void TCustomRondex::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    // The parent's background under the gauge has changed.
    InvalidateGauge();
}

void TCustomRondex::enterEvent(QEnterEvent* Event) {
    QWidget::enterEvent(Event);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomRondex::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomRondex::mousePressEvent(QMouseEvent* Event) {
    FPressed = Event->button() == Qt::LeftButton;
    const QPoint p = Event->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, Event->button(), Event->modifiers(), p.x(), p.y());
}

void TCustomRondex::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, Event->button(), Event->modifiers(), p.x(), p.y());
    const bool click = FPressed && Event->button() == Qt::LeftButton && rect().contains(p);
    FPressed = false;
    if (click && OnClick) OnClick(this);
}

void TCustomRondex::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, Event->modifiers(), p.x(), p.y());
}

void TCustomRondex::mouseDoubleClickEvent(QMouseEvent* Event) {
    QWidget::mouseDoubleClickEvent(Event);
    if (OnDblClick) OnDblClick(this);
}

void TCustomRondex::FrameChanged() {
    // Children aligned inside the gauge follow its frames.
    if (layout()) layout()->invalidate();
    InvalidateGauge();
}

void TCustomRondex::BorderStyleChanged() {
    const int m = BorderStyle() == bsSingle ? 2 : 0;
    setContentsMargins(m, m, m, m);
    InvalidateGauge();
}

} // namespace rondex
