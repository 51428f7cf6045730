// SPDX-License-Identifier: MIT
// TCustomRondex::RenderToImage: the widget's paint, on an image of any size.
#include "gauge/Rondex.h"

#include "core/ImageSize.h"
#include "qtcanvas/QtCanvas.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>

namespace rondex {

QImage TCustomRondex::RenderToImage(int Width, int Height, qreal DevicePixelRatio) {
    const std::optional<TDeviceSize> device =
        DeviceImageSize(Width, Height, DevicePixelRatio, std::numeric_limits<int>::max());
    if (!device) return {};

    // Drawn at the ratio itself, not scaled up from 1: lines, curves and
    // glyphs gain the detail the pixels can hold, the layout stays that of
    // the logical size.
    QImage image(device->Width, device->Height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Pixels no frame covers (margins wider than the image) show the colour.
    image.fill(ToQColor(ResolveColor(Color())));
    const QRect bounds(0, 0, Width, Height);
    const QRect client = bounds.marginsRemoved(contentsMargins());
    // The ratio itself, not the rounded size over the logical one: the
    // widget places its edge and client at the ratio's own pixels.
    const TPixelScale scale{DevicePixelRatio, DevicePixelRatio};
    // The scale image of the widget's own size and ratio is what Paint keeps,
    // and the parent's background goes into it only on a rebuild marked
    // stale: a render of another size or ratio marks it so on the way in, for
    // its own rebuild, and on the way out, for the widget's next paint.
    const bool refetchParent =
        HasParentBackground() && !client.isEmpty() &&
        (client.size() != contentsRect().size() || DevicePixelRatio != devicePixelRatioF());
    try {
        if (refetchParent) InvalidateGauge();
        QPainter painter(&image);
        if (BorderStyle() == bsSingle) {
            painter.save();
            painter.scale(scale.X, scale.Y);
            PaintSunkenEdge(painter, bounds);
            painter.restore();
        }
        if (!client.isEmpty()) {
            // A bitmap of its own, as the widget's back buffer is: the
            // anti-aliased needles and the parent's pixels need its pixels.
            // Its pixels are where the client's units land on the image.
            const TRect pixels = scale.Map(
                {client.left(), client.top(), client.left() + client.width(),
                 client.top() + client.height()});
            TBitmap buffer;
            buffer.SetScaledSize(client.width(), client.height(), pixels.Width(), pixels.Height());
            {
                TQtCanvas canvas(buffer);
                Paint(canvas, {0, 0, client.width(), client.height()});
            }
            painter.drawImage(QPoint(pixels.Left, pixels.Top), WrapBitmap(buffer));
        }
    } catch (...) {
        if (refetchParent) InvalidateGauge();
        return {};
    }
    if (refetchParent) InvalidateGauge();
    image.setDevicePixelRatio(DevicePixelRatio);
    return image;
}

} // namespace rondex
