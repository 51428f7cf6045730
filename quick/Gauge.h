// SPDX-License-Identifier: MIT
// Gauge, the gauge as a Qt Quick item: `import Rondex`, then
//
//   Gauge { width: 250; height: 250; value: slider.value; caption: "km/h"
//           zones: [{position: 60, color: "lime"}, {position: 100, color: "red"}] }
//
// The same core and the same drawing as the widget: a gauge of the same
// settings shows the same pixels. Needs Qt GUI and Qt Quick, not QtWidgets.
#pragma once

#include "base/Export.h"
#include "core/Interaction.h"
#include "core/FaceRules.h"
#include "core/RondexBase.h"
#include "qtcanvas/QtFrameTimer.h"
#include "quick/QuickHost.h"

#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QQuickWindow>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace rondex {

/// The gauge's QML type. Each property has a change signal that fires once
/// per change, whichever way it came (a binding, input, the C++ surface of
/// TRondexBase). Colours read back resolved; writing one stores plain RGB.
class RONDEX_EXPORT TQuickRondex : public QQuickPaintedItem, public TRondexBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(Gauge)

    /// The first needle's value, clamped to the range; NaN becomes the
    /// minimum, an infinity the nearer end. Default 0.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    /// The scale's ends, as QAbstractSlider has them: setting one past the
    /// other moves the other along; a value that is not finite is ignored.
    /// Defaults 0 and 100.
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    /// Digits after the decimal point of the scale's values; default 0.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// Degrees the scale spans, and is turned clockwise; defaults 270 and 0.
    Q_PROPERTY(int angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(int angleOffset READ angleOffset WRITE setAngleOffset NOTIFY angleOffsetChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    /// Draw anti-aliased through cairo; where it cannot be loaded the gauge
    /// draws plainly. Default false.
    Q_PROPERTY(bool useAntiAliasing READ useAntiAliasing WRITE setUseAntiAliasing
                   NOTIFY useAntiAliasingChanged)
    /// The first needle follows a drag, a click on the scale, the wheel and
    /// the keys (arrows a minor tick, Page Up and Down a major one, Home and
    /// End the ends), and the item takes focus by tab and click. Default
    /// false.
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    /// Take the first needle's, its knob's, the ticks' and the values'
    /// colours from the application palette's button text, and follow its
    /// changes. A colour written afterwards stands; turning it off gives back
    /// what it replaced. Default false.
    Q_PROPERTY(bool followPalette READ followPalette WRITE setFollowPalette
                   NOTIFY followPaletteChanged)
    /// The first needle's value as text near the pivot, formatted as the
    /// scale's values are, formatValue included. Default false.
    Q_PROPERTY(bool showReadout READ showReadout WRITE setShowReadout NOTIFY showReadoutChanged)
    /// The face; default the palette's button colour.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// Invalid without needles, which ignore a write.
    Q_PROPERTY(QColor needleColor READ needleColor WRITE setNeedleColor NOTIFY needleColorChanged)
    Q_PROPERTY(QColor knobColor READ knobColor WRITE setKnobColor NOTIFY knobColorChanged)
    Q_PROPERTY(QColor majorTickColor READ majorTickColor WRITE setMajorTickColor
                   NOTIFY majorTickColorChanged)
    Q_PROPERTY(QColor minorTickColor READ minorTickColor WRITE setMinorTickColor
                   NOTIFY minorTickColorChanged)
    Q_PROPERTY(QColor valueTextColor READ valueTextColor WRITE setValueTextColor
                   NOTIFY valueTextColorChanged)
    /// The zones in ascending order, each {position, color, visible}: its
    /// upper end (a value, or per cent of the range with the scale's
    /// percentage option) and colour; visible defaults to true. An entry
    /// without a finite position is left out, one without a valid colour
    /// takes the scale's. Writing replaces every zone in one change.
    Q_PROPERTY(QVariantList zones READ zones WRITE setZones NOTIFY zonesChanged)
    /// The needles, each {value, color}; the first is #value. Writing sets
    /// their number and what each entry gives: an entry without a value or
    /// a colour leaves the needle's (a new needle's are 0 and black).
    Q_PROPERTY(QVariantList needles READ needles WRITE setNeedles NOTIFY needlesChanged)
    /// Milliseconds every needle takes to follow a change of its value, a
    /// damped motion that covers 99 per cent of the way in that time; 0 moves
    /// at once. #value changes at once either way. Default 0.
    Q_PROPERTY(int animationTime READ animationTime WRITE setAnimationTime
                   NOTIFY animationTimeChanged)
    /// Where the first needle is drawn: #value, or a point on its way there.
    Q_PROPERTY(double shownValue READ shownValue NOTIFY shownValueChanged)
    /// Whether a needle is on its way.
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    /// function(value, decimals, text) returning the text a scale label
    /// shows, given the text the gauge made; unset, the gauge's own. It is
    /// asked again on every rebuild of the scale, so it should answer the
    /// same for the same value.
    Q_PROPERTY(QJSValue formatValue READ formatValue WRITE setFormatValue NOTIFY formatValueChanged)

public:
    explicit TQuickRondex(QQuickItem* Parent = nullptr);
    ~TQuickRondex() override;

    const char* ClassName() const override { return "TQuickRondex"; }

    double value() const { return double(Position()); }
    void setValue(double Value) { SetPosition(Value); }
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
    void setCaption(const QString& Value);
    bool useAntiAliasing() const { return UseGDIPlus(); }
    void setUseAntiAliasing(bool Value) { SetUseGDIPlus(Value); }
    bool interactive() const { return Interactive(); }
    void setInteractive(bool Value) { SetInteractive(Value); }
    bool followPalette() const { return FPalette.On(); }
    void setFollowPalette(bool Value);
    bool showReadout() const { return ShowReadout(); }
    void setShowReadout(bool Value) { SetShowReadout(Value); }
    QColor color() const;
    void setColor(const QColor& Value);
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
    QVariantList zones() const;
    void setZones(const QVariantList& Value);
    QVariantList needles() const;
    void setNeedles(const QVariantList& Value);
    int animationTime() const { return FAnimationTime; }
    void setAnimationTime(int Value);
    double shownValue() const;
    bool animating() const;
    QJSValue formatValue() const { return FFormatValue; }
    void setFormatValue(const QJSValue& Value);

    // --- The gauge's hooks ------------------------------------------------
    TColor Color() const override { return FColor; }
    const TFont& Font() const override { return FFont; }
    std::string CaptionText() const override { return FCaption; }
    void Invalidate() override;
    TColor SystemColor(int Index) const override;
    std::string FormatValue(Extended Value, std::int32_t Decimals) const override;
    void ReportMisuse(const TCollectionReport& Report) const override;

    void paint(QPainter* Painter) override;

Q_SIGNALS:
    void valueChanged(double Value);
    /// After input (a drag, a click, the wheel, a key) moved the first
    /// needle; a value set by the program raises nothing here.
    void moved(double Value);
    /// Each follows the zone change that caused it, exit before enter.
    void needleZoneEntered(int Needle, int Zone);
    void needleZoneLeft(int Needle, int Zone);
    void minimumChanged(double Minimum);
    void maximumChanged(double Maximum);
    void decimalsChanged(int Decimals);
    void angleChanged(int Angle);
    void angleOffsetChanged(int AngleOffset);
    void captionChanged(const QString& Caption);
    void useAntiAliasingChanged(bool UseAntiAliasing);
    void interactiveChanged(bool Interactive);
    void followPaletteChanged(bool FollowPalette);
    void showReadoutChanged(bool ShowReadout);
    void colorChanged(const QColor& Color);
    void needleColorChanged(const QColor& Color);
    void knobColorChanged(const QColor& Color);
    void majorTickColorChanged(const QColor& Color);
    void minorTickColorChanged(const QColor& Color);
    void valueTextColorChanged(const QColor& Color);
    void zonesChanged();
    void needlesChanged();
    void animationTimeChanged(int AnimationTime);
    void shownValueChanged(double ShownValue);
    void animatingChanged(bool Animating);
    void formatValueChanged();

protected:
    void updatePolish() override;
    void componentComplete() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void geometryChange(const QRectF& NewGeometry, const QRectF& OldGeometry) override;
    void itemChange(ItemChange Change, const ItemChangeData& Data) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

    void InteractiveChanged() override;
    void DoChange() override;
    void DoNeedleZoneEnter(std::int32_t N, std::int32_t Z) override;
    void DoNeedleZoneExit(std::int32_t N, std::int32_t Z) override;
    void InvalidateNeedleFootprint(const TNeedleFootprint& Before,
                                   const TNeedleFootprint& After) override;
    void StartAnimationFrames() override;
    void StopAnimationFrames() override;

private:
    TRect Client() const;
    // Hears the application's palette changes through the item's window.
    void WatchWindow(QQuickWindow* Window);
    // Asks for the whole item drawn anew on the next polish.
    void RepaintAll();
    // Device pixels per unit of the window the item is in.
    qreal Ratio() const;
    // Emits the change signal of every property whose value differs from
    // the one last announced.
    void AnnounceChanges();
    // The first needle and its knob take the palette's ink when
    // followPalette is on; a new first needle too.
    void FollowPaletteOnNeedle();

    TColor FColor = clWindow;
    TFont FFont;
    std::string FCaption;
    QJSValue FFormatValue;
    std::int32_t FAnimationTime = 0;
    // What PaintParts draws on, and the whole gauge as shown, at the
    // window's pixels.
    TBitmap FBackBuffer;
    TBitmap FShown;
    // What to draw on the next polish.
    QRect FDirty;
    QPointer<QQuickWindow> FWatched;
    TPointerDrag FDrag;
    TWheelTurns FWheel;
    TQtFrameTimer FFrames;

    // What was last announced; colours resolved.
    struct TAnnounced {
        Extended Value = 0, Shown = 0, Minimum = 0, Maximum = 0;
        std::int32_t Zone = 0;
        std::int32_t Decimals = 0, Angle = 0, AngleOffset = 0, AnimationTime = 0;
        std::string Caption;
        bool UseAntiAliasing = false, Interactive = false, FollowPalette = false,
             ShowReadout = false, Animating = false;
        TColor Color = 0, Needle = -1, Knob = -1, MajorTicks = 0, MinorTicks = 0, ValueText = 0;
        QVariantList Zones, Needles;
    };
    TAnnounced FAnnounced;
    bool FAnnouncing = false;
    // Held while useAntiAliasing is on, so no renderer session is needed.
    bool FRendererHeld = false;

    TPaletteFollower FPalette;
};

} // namespace rondex
