// SPDX-License-Identifier: MIT
// TRondex, the full edition of the gauge: a Qt 6 widget.
//
//   auto* gauge = new rondex::TRondex(window);
//   gauge->Needles().Add();
//   gauge->SetPosition(42);
//
// Beside the gauge's own surface (Position()/SetPosition(), OnNeedleZoneEnter,
// ...) the widget has a Qt face: properties with lower-case names and Qt types,
// change signals, and a setPosition() slot. Every property reads the getter and
// writes the setter of the surface, so the two can never disagree.
#pragma once

#include "core/Export.h"
#include "core/Interaction.h"
#include "core/RondexBase.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAccessibleEvent;
class QTimer;

namespace rondex {

using TMouseEvent = std::function<void(TObject* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

/// The Qt 6 widget. Use TRondex; this class is what it and its descendants
/// share.
///
/// Properties (each with a NOTIFY signal that fires exactly when the value
/// changes, through either surface, and once per change):
/// - `position` (double): the first needle's position; see Position().
/// - `needleCount` (int): how many needles the gauge has; new needles are
///   added at the end, removal takes the last ones.
/// - `minimum`, `maximum` (double), `decimals`, `angle`, `angleOffset` (int):
///   the scale's range, value digits and arc; see TScale.
/// - `caption` (QString), `captionLayout`, `color` (QColor, system colours
///   resolved through the palette), the bevels and the border, and
///   `useAntiAliasing` (UseGDIPlus), `parentBackground`.
/// - `interactive` (bool): Interactive(); while true the gauge takes focus by
///   tab and click, shows Qt's focus frame, and the first needle follows a
///   drag, a click on the scale, the wheel and the keys (arrows a minor
///   tick, Page Up and Down a major one, Home and End the range's ends).
/// Colours read back resolved; writing a QColor always stores a plain RGB.
class RONDEX_EXPORT TCustomRondex : public QWidget, public TRondexBase {
    Q_OBJECT
    Q_PROPERTY(int needleCount READ needleCount WRITE setNeedleCount NOTIFY needleCountChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    Q_PROPERTY(int angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(int angleOffset READ angleOffset WRITE setAngleOffset NOTIFY angleOffsetChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(CaptionPlacement captionLayout READ captionLayout WRITE setCaptionLayout
                   NOTIFY captionLayoutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner NOTIFY bevelInnerChanged)
    Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter NOTIFY bevelOuterChanged)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY bevelWidthChanged)
    Q_PROPERTY(QColor bevelHighlightColor READ bevelHighlightColor WRITE setBevelHighlightColor
                   NOTIFY bevelHighlightColorChanged)
    Q_PROPERTY(QColor bevelShadowColor READ bevelShadowColor WRITE setBevelShadowColor
                   NOTIFY bevelShadowColorChanged)
    Q_PROPERTY(BorderKind borderStyle READ borderStyle WRITE setBorderStyle
                   NOTIFY borderStyleChanged)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(bool parentBackground READ parentBackground WRITE setParentBackground
                   NOTIFY parentBackgroundChanged)
    Q_PROPERTY(bool useAntiAliasing READ useAntiAliasing WRITE setUseAntiAliasing
                   NOTIFY useAntiAliasingChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    // The gauge's enumerations as Qt sees them, value for value. Their names
    // differ from the getters' (CaptionLayout(), BorderStyle()), which a type
    // of the same name would hide.
    enum CaptionPlacement {
        CaptionAboveCenter = clAboveCenter,
        CaptionBelowCenter = clBelowCenter,
        CaptionBottom = clBottom,
        CaptionCenter = clCenter,
        CaptionTop = clTop
    };
    Q_ENUM(CaptionPlacement)
    enum BevelCut {
        BevelNone = bvNone,
        BevelLowered = bvLowered,
        BevelRaised = bvRaised,
        BevelSpace = bvSpace
    };
    Q_ENUM(BevelCut)
    enum BorderKind { BorderNone = bsNone, BorderSingle = bsSingle };
    Q_ENUM(BorderKind)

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
    // A gauge without a parent has nothing to show through, and paints its
    // own background.
    bool HasParentBackground() const override { return FParentBackground && parentWidget(); }

    // Seconds the last paint took; 0 until the first paint.
    Extended PaintTime() const { return FPaintTime; }
    // Fired after every paint, before the window's repaint has finished: as
    // in any paint handler, moving, showing or hiding windows there, or
    // putting one on another screen, is left to a queued call
    // (QTimer::singleShot(0, ...)).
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

    // Repaints later and announces whatever the change did to the Qt face:
    // every change of the gauge passes through here.
    void Invalidate() override;
    TColor SystemColor(int Index) const override;
    std::string FormatValue(Extended Value, std::int32_t Decimals) const override;

    QSize sizeHint() const override { return {200, 200}; }
    /// The frames and borders with a small dial inside them.
    QSize minimumSizeHint() const override;
    /// True: the dial wants a fixed shape, square for a full or centred dial,
    /// twice as tall as wide for a left or right half dial.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

    // --- Headless rendering -----------------------------------------------
    /// The gauge as a paint of a Width x Height widget would show it, the
    /// sunken edge of bsSingle included, drawn on an image: no window, shown
    /// or not, and no screen are involved. The widget keeps its own size.
    /// Only a DevicePixelRatio of 1 is drawn natively; any other draws at
    /// Width x Height and scales that up to the rounded device size (by pixel
    /// replication for whole ratios, bilinear otherwise), setting the image's
    /// ratio, so a hi-DPI copy is as sharp as the plain one and no sharper.
    /// With ParentBackground the parent's pixels are those under the widget.
    /// A null image for an empty or unrepresentable size, or a failed paint.
    QImage RenderToImage(int Width, int Height, qreal DevicePixelRatio = 1);

    // --- Needle animation -------------------------------------------------
    /// Whether the frame timer runs: only while a needle with an
    /// AnimationTime is on its way, about once per refresh of the screen.
    bool FramesRunning() const;

    // --- The Qt face ------------------------------------------------------
    double position() const { return double(Position()); }
    int needleCount() const { return Needles().Count(); }
    void setNeedleCount(int Value);
    double minimum() const { return double(Scale().Min()); }
    void setMinimum(double Value) { Scale().SetMin(Value); }
    double maximum() const { return double(Scale().Max()); }
    void setMaximum(double Value) { Scale().SetMax(Value); }
    int decimals() const { return Scale().Decimals(); }
    void setDecimals(int Value) { Scale().SetDecimals(Value); }
    int angle() const { return Scale().Angle(); }
    void setAngle(int Value) { Scale().SetAngle(Value); }
    int angleOffset() const { return Scale().AngleOffset(); }
    void setAngleOffset(int Value) { Scale().SetAngleOffset(Value); }
    QString caption() const { return QString::fromStdString(FCaption); }
    void setCaption(const QString& Value) { SetCaption(Value.toStdString()); }
    CaptionPlacement captionLayout() const { return CaptionPlacement(CaptionLayout()); }
    void setCaptionLayout(CaptionPlacement Value) { SetCaptionLayout(TCaptionLayout(Value)); }
    QColor color() const;
    void setColor(const QColor& Value);
    BevelCut bevelInner() const { return BevelCut(BevelInner()); }
    void setBevelInner(BevelCut Value) { SetBevelInner(TBevelCut(Value)); }
    BevelCut bevelOuter() const { return BevelCut(BevelOuter()); }
    void setBevelOuter(BevelCut Value) { SetBevelOuter(TBevelCut(Value)); }
    int bevelWidth() const { return BevelWidth(); }
    void setBevelWidth(int Value) { SetBevelWidth(Value); }
    QColor bevelHighlightColor() const;
    void setBevelHighlightColor(const QColor& Value);
    QColor bevelShadowColor() const;
    void setBevelShadowColor(const QColor& Value);
    BorderKind borderStyle() const { return BorderKind(BorderStyle()); }
    void setBorderStyle(BorderKind Value) { SetBorderStyle(TBorderStyle(Value)); }
    int borderWidth() const { return BorderWidth(); }
    void setBorderWidth(int Value) { SetBorderWidth(Value); }
    bool parentBackground() const { return FParentBackground; }
    void setParentBackground(bool Value) { SetParentBackground(Value); }
    bool useAntiAliasing() const { return UseGDIPlus(); }
    void setUseAntiAliasing(bool Value) { SetUseGDIPlus(Value); }
    bool interactive() const { return Interactive(); }
    void setInteractive(bool Value) { SetInteractive(Value); }

public Q_SLOTS:
    /// Clamps as SetPosition() does; ignored without needles.
    void setPosition(double Value) { SetPosition(Value); }

Q_SIGNALS:
    void positionChanged(double Position);
    /// Each follows the OnNeedleZoneEnter or OnNeedleZoneExit call for the
    /// same change, so the two come in the same order.
    void needleZoneEntered(int Needle, int Zone);
    void needleZoneLeft(int Needle, int Zone);
    /// After every paint, right after OnPaint.
    void painted();
    void needleCountChanged(int Count);
    void minimumChanged(double Minimum);
    void maximumChanged(double Maximum);
    void decimalsChanged(int Decimals);
    void angleChanged(int Angle);
    void angleOffsetChanged(int AngleOffset);
    void captionChanged(const QString& Caption);
    void captionLayoutChanged(rondex::TCustomRondex::CaptionPlacement Layout);
    void colorChanged(const QColor& Color);
    void bevelInnerChanged(rondex::TCustomRondex::BevelCut Bevel);
    void bevelOuterChanged(rondex::TCustomRondex::BevelCut Bevel);
    void bevelWidthChanged(int Width);
    void bevelHighlightColorChanged(const QColor& Color);
    void bevelShadowColorChanged(const QColor& Color);
    void borderStyleChanged(rondex::TCustomRondex::BorderKind Style);
    void borderWidthChanged(int Width);
    void parentBackgroundChanged(bool ParentBackground);
    void useAntiAliasingChanged(bool UseAntiAliasing);
    void interactiveChanged(bool Interactive);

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
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void InteractiveChanged() override;

    void FrameChanged() override;
    void BorderStyleChanged() override;
    void DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) override;
    void DoNeedleZoneExit(std::int32_t N, std::int32_t Z) override;
    // Hands an accessibility event (value, name or zone changed) to Qt, which
    // passes it on only while a screen reader listens.
    virtual void UpdateAccessibility(QAccessibleEvent& Event);
    void PaintParentBackground(TCanvas& Canvas) override;
    void InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                   const TNeedleFootprint& After) override;
    void StartAnimationFrames() override;
    void StopAnimationFrames() override;
    // Milliseconds on a steady clock; each frame moves the needles by the
    // time it says has passed since the last one.
    virtual Extended FrameClock() const;
    // What the frame timer runs.
    void AnimationFrame();

private:
    // Ratio is PixelDensity's for Painter.
    std::optional<TPixelBuffer> BackingStorePixels(QPainter& Painter, const QRect& Client,
                                                   qreal Ratio) const;
    // The device pixels per unit this paint draws at: the device's ratio when
    // the painter scales by exactly that, else 1.
    static qreal PixelDensity(QPainter& Painter);
    // The device pixels of the client area Client at Ratio, from the
    // widget's origin.
    static TRect ClientPixels(const QRect& Client, qreal Ratio);
    void PaintSunkenEdge(QPainter& Painter, const QRect& Box);
    void PaintFocusFrame();
    // The contents rect as the gauge's client area, in widget coordinates.
    TRect InputClient() const;
    void UpdateBackgroundAttributes();
    // Emits the change signal of every Qt property whose value differs from
    // the one last announced, each read afresh, so a receiver that changes the
    // gauge again is announced in order and nothing stale follows it.
    void AnnounceChanges();
    // Starts the announcements once the gauge is fully built.
    void StartAnnouncing();

    // The system colour Index in palette P.
    TColor PaletteColor(const QPalette& P, int Index) const;

    // The system colours last resolved, with the palette and colour group
    // they came from; Known has a bit for each held.
    struct TSystemColors {
        static constexpr int Count = 32;
        qint64 Key = 0;
        int Group = -1;
        std::uint32_t Known = 0;
        std::array<TColor, Count> Colors{};
    };
    mutable TSystemColors FSystemColors;

    TColor FColor = clWindow;
    TFont FFont;
    bool FSyncingFont = false;
    std::string FCaption;
    bool FParentBackground = false;
    Extended FPaintTime = 0;
    int FLoading = 0;
    bool FPressed = false;
    TPointerDrag FDrag;
    // Eighths of a degree the wheel has turned short of a whole notch.
    int FWheelRest = 0;
    QSize FSizeSeen;
    TBitmap FBackBuffer;
    // Made on the first animated move, so a gauge that never moves one
    // carries no timer.
    QTimer* FFrameTimer = nullptr;
    Extended FLastFrame = 0;

    // What the Qt face last announced. Colours are kept resolved, so a
    // palette change that moves a system colour is announced too.
    struct TAnnounced {
        Extended Position = 0;
        std::int32_t NeedleCount = 0;
        Extended Minimum = 0, Maximum = 0;
        std::int32_t Decimals = 0, Angle = 0, AngleOffset = 0;
        std::string Caption;
        TCaptionLayout CaptionLayout = clAboveCenter;
        TColor Color = 0, BevelHighlightColor = 0, BevelShadowColor = 0;
        TBevelCut BevelInner = bvNone, BevelOuter = bvNone;
        std::int32_t BevelWidth = 0, BorderWidth = 0;
        TBorderStyle BorderStyle = bsNone;
        bool ParentBackground = false, UseAntiAliasing = false, Interactive = false;
        std::int32_t Zone = 0;
    };
    TAnnounced FAnnounced;
    bool FAnnouncing = false;
};

/// The gauge as an application places it.
class RONDEX_EXPORT TRondex : public TCustomRondex {
    Q_OBJECT

public:
    using TCustomRondex::TCustomRondex;
    const char* ClassName() const override { return "TRondex"; }
};

} // namespace rondex
