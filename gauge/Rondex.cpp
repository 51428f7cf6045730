// SPDX-License-Identifier: MIT
#include "gauge/Rondex.h"

#include "qtcanvas/QtCanvas.h"
#include "qtcanvas/QtFace.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace rondex {

TCustomRondex::TCustomRondex(QWidget* Owner) : QWidget(Owner) {
    static const bool substitutes = (InstallFontSubstitutes(), true);
    TQtCanvas::CheckFastPathsOnce();
    (void)substitutes;
    // The control's own defaults come first: the scale copies them. The
    // family and size the widget's font matches are found when first read,
    // the first paint at the latest: the font matching's set-up costs more
    // than all else a gauge does before then.
    FFont.FindLater([requested = font()](std::string& Name, std::int32_t& Height) {
        const QFontInfo info(requested);
        Name = info.family().toStdString();
        Height = -info.pixelSize();
    });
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
    StartAnnouncing();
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
    // The paint covers the whole client area, the parent's background
    // included: the gauge fetches that itself, and only when the scale image
    // is rebuilt. A see-through widget would have Qt repaint the parent under
    // it on every paint, even for a needle move.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAutoFillBackground(false);
}

void TCustomRondex::BeginLoading() { ++FLoading; }

void TCustomRondex::EndLoading() {
    if (FLoading == 0) return;
    // No zone check here: as after reading a stored form, each needle works
    // out its zone at its next trigger (a move, a range or zone change), so
    // finishing the load raises no zone event of its own.
    if (--FLoading == 0) InvalidateGauge();
}

TColor TCustomRondex::SystemColor(int Index) const {
    // A paint resolves a few system colours per needle, each a look-up in the
    // palette; they are kept until the palette or its colour group changes.
    const QPalette& p = palette();
    TSystemColors& kept = FSystemColors;
    if (Index < 0 || Index >= TSystemColors::Count) return PaletteColor(p, Index);
    if (kept.Key != p.cacheKey() || kept.Group != p.currentColorGroup()) {
        kept.Key = p.cacheKey();
        kept.Group = p.currentColorGroup();
        kept.Known = 0;
    }
    if (!(kept.Known >> Index & 1u)) {
        kept.Colors[std::size_t(Index)] = PaletteColor(p, Index);
        kept.Known |= 1u << Index;
    }
    return kept.Colors[std::size_t(Index)];
}

TColor TCustomRondex::PaletteColor(const QPalette& p, int Index) const {
    const TColor c = PaletteSystemColor(p, Index);
    return c >= 0 ? c : TRondexBase::SystemColor(Index);
}

std::string TCustomRondex::FormatValue(Extended Value, std::int32_t Decimals) const {
    return LocaleValueText(TRondexBase::FormatValue(Value, Decimals));
}

// --- Events -----------------------------------------------------------------

bool TCustomRondex::event(QEvent* Event) {
    if (Event->type() != QEvent::Paint) return QWidget::event(Event);
    const auto t0 = std::chrono::steady_clock::now();
    const bool handled = QWidget::event(Event);
    // Over whatever the paint drew, as Qt's own controls show their focus.
    if (Interactive() && hasFocus()) PaintFocusFrame();
    const auto t1 = std::chrono::steady_clock::now();
    FPaintTime = std::chrono::duration<Extended>(t1 - t0).count();
    // Each event is called through a copy, so a handler may clear or replace it.
    if (const TNotifyEvent handler = OnPaint) handler(this);
    emit painted();
    return handled;
}

std::optional<TPixelBuffer> TCustomRondex::BackingStorePixels(QPainter& Painter, const QRect& Client,
                                                             qreal Ratio) const {
    // On raster back ends the painter draws straight into the backing store's
    // image; the renderer can work on those pixels in place, as long as
    // nothing scales them. Only the exposed parts of them are written: the
    // layer and the back buffer are copied part by part.
    QPaintEngine* engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied &&
        image->format() != QImage::Format_RGB32)
        return std::nullopt;
    const QTransform& t = Painter.deviceTransform();
    // On a high-density screen the painter scales by the image's own ratio,
    // and the client's pixels are those the scaled canvases fill.
    const qreal ratio = Ratio;
    if (ratio == 1 && (t.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0))
        return std::nullopt;
    const TRect pixels = ClientPixels(Client, ratio);
    const QPoint origin = t.map(QPointF(0, 0)).toPoint() + QPoint(pixels.Left, pixels.Top);
    const QSize size(pixels.Width(), pixels.Height());
    const QRect inside = QRect(origin, size) & image->rect();
    if (size.isEmpty() || inside.topLeft() != origin || inside.size() != size) return std::nullopt;
    return TPixelBuffer{reinterpret_cast<std::uint32_t*>(image->scanLine(origin.y())) + origin.x(),
                        size.width(),
                        size.height(),
                        std::int32_t(image->bytesPerLine()),
                        double(size.width()) / Client.width(),
                        double(size.height()) / Client.height()};
}

TRect TCustomRondex::ClientPixels(const QRect& Client, qreal Ratio) {
    // Where the client's edges land from the widget's own origin, as the
    // edge around it lands: the two meet without a seam at any ratio.
    const TPixelScale scale{Ratio, Ratio};
    return scale.Map({Client.left(), Client.top(), Client.left() + Client.width(),
                      Client.top() + Client.height()});
}

qreal TCustomRondex::PixelDensity(QPainter& Painter) {
    // Only the device's own ratio: a painter that a caller scaled (a
    // thumbnail, a zoom) draws through QPainter as it always has, without
    // rebuilding the layers for a scale it may never show again.
    const QPaintEngine* engine = Painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device) return 1;
    const qreal ratio = device->devicePixelRatio();
    if (!(ratio > 0) || ratio == 1) return 1;
    const QTransform& t = Painter.deviceTransform();
    if (t.type() != QTransform::TxScale ||
        !qFuzzyCompare(t.m11(), ratio) || !qFuzzyCompare(t.m22(), ratio))
        return 1;
    return ratio;
}

namespace {

// The boxes of Exposed (widget coordinates) within Client, in client
// coordinates.
std::vector<TRect> ExposedParts(const QRegion& Exposed, const QRect& Client) {
    const QRegion inside =
        Exposed.translated(-Client.topLeft()) & QRect(0, 0, Client.width(), Client.height());
    std::vector<TRect> parts;
    parts.reserve(std::size_t(inside.rectCount()));
    for (const QRect& r : inside)
        parts.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return parts;
}

// How a paint reaches the device. Layered: the layer's exposed parts and the
// needles over them (PaintParts), else everything drawn anew (Paint).
// Buffered: in the back buffer, at the device's pixels, then shown; else on
// the device itself.
struct TPaintRoute {
    bool Layered, Buffered;
};

// The route of a paint of Gauge at Ratio, of the Parts of Area, with the
// device's own pixels at hand (Direct) or not.
TPaintRoute RouteOf(TCustomRondex& Gauge, qreal Ratio, bool Direct, const TRect& Area,
                    const std::vector<TRect>& Parts) {
    // Both passes draw the layers and the needles at the screen's pixels: in
    // the device's own, as at a ratio of 1, where it has them; else in a back
    // buffer of them, which then shows only the exposed parts, so that a
    // needle move stays a partial repaint. The painter that keeps the plain
    // needles to the exposed region cuts pixels of its edges at a fractional
    // ratio, where the parts shown from the buffer keep them whole.
    if (Ratio != 1 && (!Direct || (!Gauge.AntiAliased() && Ratio != std::floor(Ratio))))
        return {true, true};
    // The renderer would not draw the same pixels on a surface cut to the
    // exposed parts, so it draws on a surface of the whole client: the
    // device's own pixels where every needle it draws lies inside the
    // exposed parts, which are repainted anyway; else the whole back buffer,
    // whose parts alone are shown.
    if (Gauge.AntiAliased())
        return {true, !(Direct && Gauge.NeedlesWithin(Area, Parts.data(), int(Parts.size())))};
    // The painter keeps the needles to the exposed region; the layer is
    // copied part by part.
    if (Direct) return {true, false};
    // A scaled painter draws the scale and needles sharper than a scaled copy
    // of the layer would show them. The parent's background needs pixels to
    // land on.
    return {false, Gauge.ParentBackgroundDue({}, Area)};
}

// The Parts of Buffer straight into the device's pixels, or all of it
// through the painter over Area.
void ShowBuffer(QPainter& Painter, const std::optional<TPixelBuffer>& Direct, const TBitmap& Buffer,
                const TRect& Area, const std::vector<TRect>& Parts) {
    if (!Direct) {
        Painter.drawImage(QRect(0, 0, Area.Right, Area.Bottom), WrapBitmap(Buffer));
        return;
    }
    TQtCanvas canvas(Painter, Direct);
    for (const TRect& part : Parts) canvas.DrawPart(part.Left, part.Top, Buffer, part);
}

} // namespace

void TCustomRondex::paintEvent(QPaintEvent* Event) {
    QPainter painter(this);
    const QRect client = contentsRect();
    // Margins wider than the widget leave a client of negative size, which
    // QRect::contains would take for its mirror image around the widget: an
    // empty client holds nothing.
    const bool clientHoldsAll = !client.isEmpty() && client.contains(Event->region().boundingRect());
    // The margins and the edge lie outside the client area, and go on last:
    // a knob at the client's edge, or a value text, reaches past it, and the
    // painter is not cut to the client, which would cost the paths through
    // the device's pixels.
    const bool edge = BorderStyle() == bsSingle && !clientHoldsAll;
    const auto framesLast = qScopeGuard([&] {
        if (clientHoldsAll) return;
        painter.resetTransform();
        // Margins a program set around the client show the colour, as in
        // RenderToImage: the widget paints opaquely, so nothing else fills
        // them.
        for (const QRect& r : Event->region() - QRegion(client))
            painter.fillRect(r, ToQColor(ResolveColor(Color())));
        if (edge) PaintSunkenEdge(painter, rect());
    });
    if (client.isEmpty()) return;
    const TRect area{0, 0, client.width(), client.height()};
    // Exceptions must not cross Qt's event loop; a failed paint leaves the
    // scale image stale, so the next paint tries again.
    try {
        // A needle move exposes where the needle was and where it is.
        const std::vector<TRect> parts = ExposedParts(Event->region(), client);
        if (parts.empty()) return;
        const qreal ratio = PixelDensity(painter);
        const auto direct = BackingStorePixels(painter, client, ratio);
        painter.translate(client.topLeft());
        // One route, its steps taken or not: the back buffer at the device's
        // pixels, the gauge drawn from its layer or anew, the buffer shown.
        const TPaintRoute route = RouteOf(*this, ratio, direct.has_value(), area, parts);
        if (route.Buffered) {
            const TRect pixels = ClientPixels(client, ratio);
            FBackBuffer.SetScaledSize(area.Right, area.Bottom, pixels.Width(), pixels.Height());
        }
        {
            std::optional<TQtCanvas> canvas;
            if (route.Buffered)
                canvas.emplace(FBackBuffer);
            else
                canvas.emplace(painter, direct);
            if (route.Layered)
                PaintParts(*canvas, area, parts.data(), int(parts.size()));
            else
                Paint(*canvas, area);
        }
        if (route.Buffered) ShowBuffer(painter, direct, FBackBuffer, area, parts);
    } catch (...) {
    }
}

namespace {

// The union of Boxes as QRegion holds it: bands of equal top and bottom from
// top to bottom, in each band boxes from left to right that neither overlap
// nor touch, and no two bands in a row with the same boxes. Built at once,
// where adding a box at a time to a QRegion costs more than the paint.
// Room on the stack for the boxes of two needles' footprints.
constexpr int FootprintBoxes = 2 * (TNeedleFootprint::MaxBands + 1);
using TBoxes = QVarLengthArray<QRect, FootprintBoxes>;
// And for the bands of their union, a few boxes in each.
using TBands = QVarLengthArray<QRect, 4 * FootprintBoxes>;

TBands BandedUnion(const TBoxes& Boxes) {
    QVarLengthArray<int, 2 * FootprintBoxes> edges;
    for (const QRect& b : Boxes) {
        edges.append(b.top());
        edges.append(b.top() + b.height());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // The boxes that cover a band are those begun at its top or above that
    // end below it: swept from top to bottom, kept by their left edges.
    TBoxes byTop = Boxes;
    std::sort(byTop.begin(), byTop.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    const auto byLeft = [](const QRect& a, const QRect& b) { return a.left() < b.left(); };
    TBands out;
    TBoxes spans;
    QVarLengthArray<std::pair<int, int>, FootprintBoxes> runs; // [left, right)
    qsizetype lastBand = 0, next = 0; // where the band above starts in out; the next box to begin
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i];
        spans.resize(std::remove_if(spans.begin(), spans.end(),
                                    [top](const QRect& b) { return b.top() + b.height() <= top; }) -
                     spans.begin());
        for (; next < byTop.size() && byTop[next].top() <= top; ++next) {
            // Put in place by hand: the array's own insert costs more than
            // the few boxes it moves.
            spans.append(byTop[next]);
            for (QRect* b = spans.end() - 1; b != spans.begin() && byLeft(*b, b[-1]); --b) std::swap(*b, b[-1]);
        }
        const int bottom = edges[i + 1];
        runs.clear();
        for (const QRect& b : spans) {
            const int l = b.left(), r = b.left() + b.width();
            if (!runs.empty() && l <= runs.back().second)
                runs.back().second = std::max(runs.back().second, r);
            else
                runs.push_back({l, r});
        }
        if (runs.empty()) continue;
        // A band that goes on from the one above with the same boxes grows it.
        const qsizetype above = out.size() - lastBand;
        bool same = !out.empty() && above == runs.size() &&
                    out[lastBand].top() + out[lastBand].height() == top;
        for (qsizetype k = 0; same && k < runs.size(); ++k)
            same = out[lastBand + k].left() == runs[k].first &&
                   out[lastBand + k].left() + out[lastBand + k].width() == runs[k].second;
        if (same) {
            for (qsizetype k = lastBand; k < out.size(); ++k) out[k].setBottom(bottom - 1);
            continue;
        }
        lastBand = out.size();
        for (const auto& [l, r] : runs) out.push_back(QRect(l, top, r - l, bottom - top));
    }
    return out;
}

// What a box of a repaint costs beyond its pixels, in pixels: Qt's region
// arithmetic, the clip and the copy each pay per box, and the window's
// repaint manager adds every widget's region to one of the whole window,
// so many boxes in many gauges cost more than the pixels they spare.
constexpr std::int64_t PixelsPerBox = 1024;
// Pixels of two needle boxes below which they are repainted as they are.
constexpr std::int64_t SmallRepaint = 2 * 128 * 128;
// The rows of the window's grid a small repaint is grown to.
constexpr int RepaintRows = 32;

std::int64_t AreaOf(const QRect& Box) { return std::int64_t(Box.width()) * Box.height(); }

// Grown to the client's full height, the repaint box of a gauge lines up
// with those of the gauges beside it in a row, which the window's repaint
// manager then appends to its region in place of merging each into all the
// others, at a cost that grows with the window. The extra rows' copy, up to
// this many pixels, costs less than that merge in a window of a hundred
// gauges. Larger gauges keep their bands: fewer of them fit in a window.
constexpr std::int64_t ColumnPixels = 16384;

std::int64_t RepaintCost(const TBands& Banded) {
    std::int64_t cost = 0;
    for (const QRect& r : Banded) cost += AreaOf(r) + PixelsPerBox;
    return cost;
}

// The least the union of overlapping Boxes may cost, as bands overlap by
// their margins and the union splits into at least as many boxes.
std::int64_t LeastRepaintCost(const TBoxes& Boxes) {
    std::int64_t area = 0;
    for (const QRect& r : Boxes) area += AreaOf(r);
    return area / 2 + std::int64_t(Boxes.size()) * PixelsPerBox;
}

} // namespace

void TCustomRondex::InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                              const TNeedleFootprint& After) {
    const QPoint at = contentsRect().topLeft();
    // Held to the widget before the boxes' sizes are taken: a needle's box
    // can span more than an int.
    const TRect widget{-at.x(), -at.y(), width() - at.x(), height() - at.y()};
    // One region, so that the paint it brings copies and draws only its
    // boxes, each pixel once, where two bounding boxes would cover the
    // square a slanted needle spans.
    const auto shown = [&](const TRect& r) {
        const TRect box = Intersect(r, widget);
        return box.IsEmpty() ? QRect() : QRect(box.Left + at.x(), box.Top + at.y(), box.Width(), box.Height());
    };
    TBoxes parts, boxes;
    for (const TNeedleFootprint* f : {&Before, &After}) {
        for (const TRect& r : *f)
            if (const QRect box = shown(r); !box.isEmpty()) parts.push_back(box);
        if (const QRect box = shown(f->Box()); !box.isEmpty()) boxes.push_back(box);
    }
    if (parts.empty()) return AnnounceChanges();
    // Boxes this small leave the bands too little to spare for what working
    // out their union costs: the two boxes go as they are, or as the one box
    // around them where that holds no more pixels than the two. Every box a
    // widget hands in is one more the window's repaint manager adds to its
    // region of the whole window, at a cost that grows with the boxes already
    // there; with a window of many gauges that costs more than the pixels.
    std::int64_t boxArea = 0;
    for (const QRect& b : boxes) boxArea += AreaOf(b);
    if (!boxes.empty()) {
        const QRect around = boxes.size() == 2 ? boxes[0] | boxes[1] : boxes[0];
        const QRect client = contentsRect();
        const QRect column(around.left(), client.top(), around.width(), client.height());
        // Only off the client's sides: a box at a side would meet the box of
        // the gauge beside it, which the repaint manager merges anyway.
        if (around.left() > client.left() && around.right() < client.right() &&
            AreaOf(column) - boxArea <= ColumnPixels) {
            update(column);
            return AnnounceChanges();
        }
    }
    if (boxArea <= SmallRepaint) {
        // The window's region splits into a band at every top and bottom
        // its boxes bring, and the gauges of a row of them each bring their
        // own; grown to the rows of a grid of the window, the boxes of a row
        // of gauges share their bands.
        const int offset = mapTo(window(), QPoint(0, 0)).y();
        const auto onGrid = [&](QRect b) {
            const auto down = [](int v) { return v >= 0 ? v / RepaintRows : -((-v - 1) / RepaintRows) - 1; };
            b.setTop(std::max(0, down(b.top() + offset) * RepaintRows - offset));
            b.setBottom(std::min(height() - 1, (down(b.bottom() + offset) + 1) * RepaintRows - 1 - offset));
            return b;
        };
        if (boxes.size() == 2 && AreaOf(boxes[0] | boxes[1]) <= boxArea + PixelsPerBox) {
            update(onGrid(boxes[0] | boxes[1]));
            return AnnounceChanges();
        }
        for (const QRect& b : boxes) update(onGrid(b));
        return AnnounceChanges();
    }
    // A short needle's bands spare few pixels of its box, a long slanted
    // one's most of them; the union of the bands is only worked out when it
    // may pay.
    TBands banded = BandedUnion(boxes);
    if (const std::int64_t cost = RepaintCost(banded); LeastRepaintCost(parts) < cost) {
        TBands bands = BandedUnion(parts);
        if (RepaintCost(bands) < cost) banded = std::move(bands);
    }
    QRegion region;
    region.setRects(banded.data(), int(banded.size()));
    update(region);
    AnnounceChanges();
}

void TCustomRondex::PaintParentBackground(TCanvas& Canvas) {
    if (!parentWidget()) return;
    // The canvas's pixels are the client area's, in the back buffer or in
    // the paint device itself.
    const auto pixels = Canvas.Pixels();
    if (!pixels) return;
    QImage target(reinterpret_cast<uchar*>(pixels->Bits), pixels->Width, pixels->Height,
                  pixels->Stride, QImage::Format_RGB32);
    // The parent draws at the pixels' density, as sharp as the gauge over it.
    if (pixels->ScaleX != 1) target.setDevicePixelRatio(pixels->ScaleX);
    QPainter p(&target);
    parentWidget()->render(&p, QPoint(-contentsRect().left(), -contentsRect().top()),
                           QRegion(geometry()), QWidget::DrawWindowBackground);
}

void TCustomRondex::PaintSunkenEdge(QPainter& Painter, const QRect& Box) {
    // A 3-D client edge: shadow and highlight outside, dark shadow and light
    // inside, two pixels in all. QRect's right and bottom are the last
    // column and row already.
    // Filled as one-pixel boxes, not stroked: on a scaled painter a box
    // covers exactly the pixels of its units, where a line's pen lands on
    // half pixels and may leave the outermost row out.
    const QRect r = Box;
    const auto edge = [&](const QRect& box, TColor tl, TColor br) {
        const QColor light = ToQColor(ResolveColor(tl)), dark = ToQColor(ResolveColor(br));
        Painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), light);
        Painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), light);
        Painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), dark);
        Painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), dark);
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
    // The scale image holds system colours of the colour group it was drawn
    // in: a disabled widget, or an inactive one whose palette has colours of
    // its own for that, draws from another group.
    const bool groupChange =
        Event->type() == QEvent::EnabledChange ||
        (Event->type() == QEvent::ActivationChange &&
         !palette().isEqual(QPalette::Active, QPalette::Inactive));
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::FontChange || groupChange ||
        (Event->type() == QEvent::ParentChange && FParentBackground))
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
    if (const TNotifyEvent handler = OnMouseEnter) handler(this);
}

void TCustomRondex::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    if (const TNotifyEvent handler = OnMouseLeave) handler(this);
}

void TCustomRondex::mousePressEvent(QMouseEvent* Event) {
    FPressed = Event->button() == Qt::LeftButton;
    const QPoint p = Event->position().toPoint();
    if (const TMouseEvent handler = OnMouseDown)
        handler(this, Event->button(), Event->modifiers(), p.x(), p.y());
    if (Event->button() == Qt::LeftButton)
        FDrag.Press(*this, InputClient(), Event->position().x(), Event->position().y());
}

void TCustomRondex::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) FDrag.Release();
    if (const TMouseEvent handler = OnMouseUp)
        handler(this, Event->button(), Event->modifiers(), p.x(), p.y());
    const bool click = FPressed && Event->button() == Qt::LeftButton && rect().contains(p);
    FPressed = false;
    if (!click) return;
    if (const TNotifyEvent handler = OnClick) handler(this);
}

void TCustomRondex::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint p = Event->position().toPoint();
    if (const TMouseMoveEvent handler = OnMouseMove)
        handler(this, Event->modifiers(), p.x(), p.y());
    if (Event->buttons() & Qt::LeftButton)
        FDrag.Move(*this, InputClient(), Event->position().x(), Event->position().y());
}

void TCustomRondex::mouseDoubleClickEvent(QMouseEvent* Event) {
    QWidget::mouseDoubleClickEvent(Event);
    if (const TNotifyEvent handler = OnDblClick) handler(this);
}

// --- Interaction ----------------------------------------------------------

TRect TCustomRondex::InputClient() const {
    const QRect c = contentsRect();
    return {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
}

void TCustomRondex::wheelEvent(QWheelEvent* Event) {
    // A gauge that only shows lets its parent scroll.
    if (!Interactive()) return QWidget::wheelEvent(Event);
    FWheel.Turn(*this, WheelDelta(*Event), QWheelEvent::DefaultDeltasPerStep);
    Event->accept();
}

void TCustomRondex::keyPressEvent(QKeyEvent* Event) {
    if (!Interactive()) return QWidget::keyPressEvent(Event);
    const std::optional<TInputKey> key = InputKeyOf(Event->key());
    if (!key) return QWidget::keyPressEvent(Event);
    MoveByKey(*this, *key);
    Event->accept();
}

void TCustomRondex::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    update();
}

void TCustomRondex::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    update();
}

void TCustomRondex::InteractiveChanged() {
    // Tab and click, as Qt's sliders and dials take focus.
    setFocusPolicy(Interactive() ? Qt::StrongFocus : Qt::NoFocus);
    if (!Interactive()) {
        FDrag.Release();
        if (hasFocus()) clearFocus();
    }
    Invalidate();
}

void TCustomRondex::PaintFocusFrame() {
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inside the bevels and the border, which it would otherwise hide.
    const TRect area = DrawingArea(*this, InputClient());
    // Frames wider than the gauge push the area's edges to the ends of int,
    // where the rectangle's own arithmetic would overflow; a few pixels past
    // the widget the frame shows the same, that is nothing.
    const auto x = [this](std::int64_t X) { return int(std::clamp<std::int64_t>(X, -8, width() + 8)); };
    const auto y = [this](std::int64_t Y) { return int(std::clamp<std::int64_t>(Y, -8, height() + 8)); };
    option.rect = QRect(QPoint(x(area.Left), y(area.Top)),
                        QPoint(x(std::int64_t(area.Right) - 1), y(std::int64_t(area.Bottom) - 1)))
                      .adjusted(1, 1, -1, -1);
    option.backgroundColor = color();
    // Some styles tint the whole inside of a focus rect, which over a dial
    // would hide its colours; its edge is the frame.
    const QRect inner = option.rect.adjusted(3, 3, -3, -3);
    painter.setClipRegion(QRegion(option.rect.adjusted(-1, -1, 1, 1)) - QRegion(inner));
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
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

// --- Needle animation -----------------------------------------------------

bool TCustomRondex::FramesRunning() const { return FFrames.Running(); }

void TCustomRondex::StartAnimationFrames() {
    const QScreen* shown = screen();
    FFrames.Start(shown ? shown->refreshRate() : 0);
}

void TCustomRondex::StopAnimationFrames() { FFrames.Stop(); }

} // namespace rondex
