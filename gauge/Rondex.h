// TRondex, the full edition of the gauge: a Qt 6 widget.
//
//   auto* gauge = new rondex::TRondex(window);
//   gauge->Needles().Add();
//   gauge->SetPosition(42);
#pragma once

#include "core/RondexBase.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rondex {

using TMouseEvent = std::function<void(TObject* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

class TCustomRondex : public QWidget, public TRondexBase {
public:
    // Without an owner the gauge starts with one needle, 10 major ticks of
    // length 15 and 4 minor ticks of length 10; with one it has no needle and
    // both tick sets keep count 10 and length 5, as a gauge read from a stored
    // form would.
    explicit TCustomRondex(QWidget* Owner = nullptr);
    ~TCustomRondex() override;

    const char* ClassName() const override { return "TCustomRondex"; }

    // Background of the drawing area and colour of the border; default the
    // button-face system colour. System colours come from the palette.
    TColor Color() const override { return FColor; }
    void SetColor(TColor Value);
    // The caption's font: the widget's own font (QWidget::font()) as the gauge
    // describes it; setting either changes both. The colour is the gauge's.
    const TFont& Font() const override { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    // Text drawn on the scale; default empty.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    std::string CaptionText() const override { return FCaption; }
    // Tool tip text.
    std::string Hint() const;
    void SetHint(const std::string& Value);
    // Paint the parent's background under the gauge's area; default false.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool Value);
    bool HasParentBackground() const override { return FParentBackground; }

    // Seconds the last paint took; 0 until the first paint.
    Extended PaintTime() const { return FPaintTime; }
    // Fired after every paint.
    TNotifyEvent OnPaint;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // While loading, collection changes neither repaint nor re-check zones,
    // as while a stored form is read. Loading ends with one rebuild.
    void BeginLoading();
    void EndLoading();
    bool IsLoading() const override { return FLoading > 0; }

    void Invalidate() override { update(); }
    TColor SystemColor(int Index) const override;
    std::string FormatValue(Extended Value, std::int32_t Decimals) const override;

    QSize sizeHint() const override { return {200, 200}; }

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

    void FrameChanged() override;
    void BorderStyleChanged() override;
    void PaintParentBackground(TCanvas& Canvas) override;

private:
    std::optional<TPixelBuffer> BackingStorePixels(QPainter& Painter, const QRect& Client,
                                                   const QRegion& Exposed) const;
    void PaintSunkenEdge(QPainter& Painter);
    void UpdateBackgroundAttributes();

    TColor FColor = clWindow;
    TFont FFont;
    bool FSyncingFont = false;
    std::string FCaption;
    bool FParentBackground = false;
    Extended FPaintTime = 0;
    int FLoading = 0;
    bool FPressed = false;
    bool FParentPaintedUnder = false;
    QSize FSizeSeen;
    TBitmap FBackBuffer;
};

class TRondex : public TCustomRondex {
public:
    using TCustomRondex::TCustomRondex;
    const char* ClassName() const override { return "TRondex"; }
};

} // namespace rondex
