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

#include "base/Export.h"
#include "core/Interaction.h"
#include "core/FaceRules.h"
#include "core/RondexBase.h"
#include "qtcanvas/QtFrameTimer.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
/// Two surfaces drive the same gauge. Qt programs use the Qt face: the
/// properties below (each with a NOTIFY signal that fires exactly when the
/// value changes, through either surface, and once per change), the slots
/// and the signals, as Designer, uic, QUiLoader and QML-free Qt code expect.
/// Code that follows the original component uses Position()/SetPosition(),
/// Scale(), Needles() and the On... events. Every property reads the getter
/// and writes the setter of that surface, so the two never disagree.
/// Colours read back resolved (system colours through the palette); writing
/// a QColor always stores a plain RGB. The properties are declared in the
/// order a form sets them: the needles before what is set on the first one,
/// followPalette before the colours it sets, so a colour in the form wins.
class RONDEX_EXPORT TCustomRondex : public QWidget, public TRondexBase {
    Q_OBJECT

    /// How many needles the gauge has; new needles are added at the end,
    /// removal takes the last ones. A gauge made without a parent starts
    /// with 1, one on a parent (as a form builds it) with 0.
    Q_PROPERTY(int needleCount READ needleCount WRITE setNeedleCount NOTIFY needleCountChanged)
    /// The scale's lower end; default 0. Setting it above #maximum moves the
    /// maximum up with it, as QAbstractSlider does, so a form's range loads
    /// as written in any order (SetMin() of Scale() clamps instead).
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    /// The scale's upper end; default 100. Setting it below #minimum moves
    /// the minimum down with it. The scale keeps the two at least 0.000001
    /// apart, so an equal pair leaves the maximum that much above.
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    /// The first needle's position, clamped to the range as SetPosition()
    /// does; 0 and not writable in effect without needles. Default 0.
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    /// The same as #position, under the name Qt's sliders and dials use:
    /// the property a form's user edits, and what a QSlider connects to.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
    /// Digits after the decimal point of the scale's values, 0 to 9;
    /// default 0.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// Degrees the scale spans: 3 to 360 for a full dial, to 180 for a half
    /// and to 90 for a quarter one; default 270.
    Q_PROPERTY(int angle READ angle WRITE setAngle NOTIFY angleChanged)
    /// Degrees the scale is turned clockwise, -360 to 360; default 0.
    Q_PROPERTY(int angleOffset READ angleOffset WRITE setAngleOffset NOTIFY angleOffsetChanged)
    /// Text drawn on the scale, and the accessible name unless one is set;
    /// default empty.
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    /// Where the caption is drawn; default CaptionAboveCenter.
    Q_PROPERTY(CaptionPlacement captionLayout READ captionLayout WRITE setCaptionLayout
                   NOTIFY captionLayoutChanged)
    /// The background of the drawing area and the plain border; default the
    /// palette's button colour (the button-face system colour).
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// The bevel inside the border; default BevelNone.
    Q_PROPERTY(BevelCut bevelInner READ bevelInner WRITE setBevelInner NOTIFY bevelInnerChanged)
    /// The bevel at the widget's edge; default BevelRaised.
    Q_PROPERTY(BevelCut bevelOuter READ bevelOuter WRITE setBevelOuter NOTIFY bevelOuterChanged)
    /// Pixels of each bevel, 1 and up; default 1.
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY bevelWidthChanged)
    /// The bevels' light side; default the palette's light colour.
    Q_PROPERTY(QColor bevelHighlightColor READ bevelHighlightColor WRITE setBevelHighlightColor
                   NOTIFY bevelHighlightColorChanged)
    /// The bevels' dark side; default the palette's dark colour.
    Q_PROPERTY(QColor bevelShadowColor READ bevelShadowColor WRITE setBevelShadowColor
                   NOTIFY bevelShadowColorChanged)
    /// BorderSingle draws a sunken edge round the widget; default BorderNone.
    Q_PROPERTY(BorderKind borderStyle READ borderStyle WRITE setBorderStyle
                   NOTIFY borderStyleChanged)
    /// Pixels of plain border, in #color, between the bevels; default 0.
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    /// Paint the parent's background under the gauge; default false.
    Q_PROPERTY(bool parentBackground READ parentBackground WRITE setParentBackground
                   NOTIFY parentBackgroundChanged)
    /// Draw anti-aliased through cairo (UseGDIPlus()); default false. While
    /// true the gauge binds the renderer itself, so no TRendererSession is
    /// needed; where libcairo.so.2 cannot be loaded it draws plainly.
    Q_PROPERTY(bool useAntiAliasing READ useAntiAliasing WRITE setUseAntiAliasing
                   NOTIFY useAntiAliasingChanged)
    /// Interactive(); default false. While true the gauge takes focus by tab
    /// and click, shows Qt's focus frame, and the first needle follows a
    /// drag, a click on the scale, the wheel and the keys (arrows a minor
    /// tick, Page Up and Down a major one, Home and End the range's ends); a
    /// screen reader sees a slider it may set.
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    /// ShowReadout(): the first needle's value as text half the dial radius
    /// below the pivot (above it with the caption there), in the values'
    /// font and colour, formatted as the labels are, #decimals and
    /// OnFormatValue included. Default false.
    Q_PROPERTY(bool showReadout READ showReadout WRITE setShowReadout NOTIFY showReadoutChanged)
    /// Take the colours of the first needle, its knob, the ticks and the
    /// values' text from the palette (QPalette::ButtonText, on the button
    /// colour of the face) and follow every palette change, so a dark theme
    /// reads right. A colour written afterwards stands; turning it off gives
    /// back what it replaced. Default false.
    Q_PROPERTY(bool followPalette READ followPalette WRITE setFollowPalette
                   NOTIFY followPaletteChanged)
    /// The first needle's colour; default black. Invalid without needles,
    /// which ignore a write.
    Q_PROPERTY(QColor needleColor READ needleColor WRITE setNeedleColor NOTIFY needleColorChanged)
    /// The colour of the first needle's knob; default the palette's dark
    /// colour. Invalid without needles.
    Q_PROPERTY(QColor knobColor READ knobColor WRITE setKnobColor NOTIFY knobColorChanged)
    /// The major ticks' colour; default black.
    Q_PROPERTY(QColor majorTickColor READ majorTickColor WRITE setMajorTickColor
                   NOTIFY majorTickColorChanged)
    /// The minor ticks' colour; default black.
    Q_PROPERTY(QColor minorTickColor READ minorTickColor WRITE setMinorTickColor
                   NOTIFY minorTickColorChanged)
    /// The colour of the scale's values; default the palette's text colour.
    Q_PROPERTY(QColor valueTextColor READ valueTextColor WRITE setValueTextColor
                   NOTIFY valueTextColorChanged)
    /// The zones, one entry each in ascending order: its upper end and its
    /// colour, "60 #00ff00", "80 yellow" (any name QColor knows), and
    /// "hidden" after them for an invisible zone. Positions are values, or
    /// per cent of the range with soZonesAsPercentage, written with a "."
    /// whatever the locale. Writing replaces every zone in one change; an
    /// entry without a number is left out, one without a valid colour takes
    /// the scale's. Default empty.
    Q_PROPERTY(QStringList zones READ zones WRITE setZones NOTIFY zonesChanged)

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
    /// Any DevicePixelRatio is drawn natively on the rounded device size, as
    /// a paint on a screen of that ratio draws: the layout is that of
    /// Width x Height, and lines, curves and glyphs gain the detail the
    /// pixels hold. The image carries the ratio.
    /// With ParentBackground the parent's pixels are those under the widget.
    /// A null image for an empty or unrepresentable size, or a failed paint.
    QImage RenderToImage(int Width, int Height, qreal DevicePixelRatio = 1);

    // --- Needle animation -------------------------------------------------
    /// Whether the frame timer runs: only while a needle with an
    /// AnimationTime is on its way, about once per refresh of the screen.
    bool FramesRunning() const;

    // --- The Qt face ------------------------------------------------------
    // The accessors of the properties above.
    double position() const { return double(Position()); }
    double value() const { return position(); }
    int needleCount() const { return Needles().Count(); }
    void setNeedleCount(int Value);
    double minimum() const { return double(Scale().Min()); }
    void setMinimum(double Value);
    double maximum() const { return double(Scale().Max()); }
    void setMaximum(double Value);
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
    bool showReadout() const { return ShowReadout(); }
    void setShowReadout(bool Value) { SetShowReadout(Value); }
    bool followPalette() const { return FPalette.On(); }
    void setFollowPalette(bool Value);
    QColor needleColor() const;
    void setNeedleColor(const QColor& Value);
    QColor knobColor() const;
    void setKnobColor(const QColor& Value);
    QColor majorTickColor() const;
    void setMajorTickColor(const QColor& Value);
    QColor minorTickColor() const;
    void setMinorTickColor(const QColor& Value);
    QColor valueTextColor() const;
    void setValueTextColor(const QColor& Value);
    QStringList zones() const;
    void setZones(const QStringList& Value);

public Q_SLOTS:
    /// Clamps as SetPosition() does; ignored without needles.
    void setPosition(double Value) { SetPosition(Value); }
    /// The same as setPosition(), by the name Qt's sliders use.
    void setValue(double Value) { SetPosition(Value); }
    /// For int signals: Designer offers it for QSlider::valueChanged(int),
    /// and a connection needs no narrowing conversion.
    void setValue(int Value) { SetPosition(Value); }
    /// Sets both ends at once: Maximum below Minimum becomes Minimum, as
    /// QAbstractSlider::setRange() has it (then 0.000001 above, as the
    /// scale keeps them apart).
    void setRange(double Minimum, double Maximum);

Q_SIGNALS:
    void positionChanged(double Position);
    /// With every positionChanged(), by the name Qt's sliders use.
    void valueChanged(double Value);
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
    void showReadoutChanged(bool ShowReadout);
    void followPaletteChanged(bool FollowPalette);
    void needleColorChanged(const QColor& Color);
    void knobColorChanged(const QColor& Color);
    void majorTickColorChanged(const QColor& Color);
    void minorTickColorChanged(const QColor& Color);
    void valueTextColorChanged(const QColor& Color);
    void zonesChanged(const QStringList& Zones);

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
    // The change signals of the first needle's, the knob's, the ticks' and
    // the values' colours.
    void AnnouncePartColors();
    // zonesChanged, when the zones differ from those last announced.
    void AnnounceZones();
    // Gives the first needle and its knob the palette's colours when
    // followPalette is on and that needle is new to it.
    void FollowPaletteOnNeedle();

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
    TWheelTurns FWheel;
    QSize FSizeSeen;
    TBitmap FBackBuffer;
    TQtFrameTimer FFrames{this, [this] { AnimationFrame(); }};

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
        bool FollowPalette = false, ShowReadout = false;
        // -1: no needle.
        TColor NeedleColor = -1, KnobColor = -1;
        TColor MajorTickColor = 0, MinorTickColor = 0, ValueTextColor = 0;
        // The same as stored, and the palette they were resolved in.
        struct TPartColors {
            TColor Needle = -1, Knob = -1, MajorTicks = 0, MinorTicks = 0, ValueText = 0;
            qint64 Palette = 0;
            int Group = -1;
            bool operator==(const TPartColors&) const = default;
        } PartColors;
        struct TZoneSeen {
            Extended Position;
            TColor Color;
            bool Visible;
            bool operator==(const TZoneSeen&) const = default;
        };
        std::vector<TZoneSeen> Zones;
    };
    TAnnounced FAnnounced;
    bool FAnnouncing = false;

    // One use of the renderer binding, taken while UseGDIPlus is on, so a
    // program that never starts a TRendererSession (Designer, a plugin)
    // still draws anti-aliased wherever cairo loads.
    class TRendererUse {
    public:
        TRendererUse() = default;
        TRendererUse(const TRendererUse&) = delete;
        TRendererUse& operator=(const TRendererUse&) = delete;
        ~TRendererUse();
        void Hold(bool Value);

    private:
        bool FHeld = false;
    };
    TRendererUse FRenderer;
    TPaletteFollower FPalette;
};

/// The gauge as an application places it.
class RONDEX_EXPORT TRondex : public TCustomRondex {
    Q_OBJECT

public:
    using TCustomRondex::TCustomRondex;
    const char* ClassName() const override { return "TRondex"; }
};

} // namespace rondex
