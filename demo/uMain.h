// SPDX-License-Identifier: MIT
// The demo's main window: a large gauge and a panel of controls through which
// nearly every property of it can be changed while it is shown, a zone event
// log, an automatic sweep, the paint rate, and four fixed example gauges, two
// of them clocks.
#pragma once

#include "core/Graphics.h"
#include "core/Types.h"
#include "demo/Controls.h"
#include "gauge/Rondex.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <exception>
#include <string>

class QCheckBox;
class QColorDialog;
class QFontDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace rondex::demo {

// Text of a Boolean by its value.
extern const std::array<const char*, 2> BooleanTexts;

// Direction of the automatic sweep, shared by the whole program: +1 or -1
// once a sweep has started, 0 before. Stopping a sweep does not reset it.
extern int SweepDirection;

// The background picture of two example gauges: a 240 x 180 landscape in at
// most 256 colours.
TBitmap MakeBackgroundImage();

// The text shown when "Use GDI+" is clicked but the renderer is not bound.
QString RendererMissingMessage();

// Milliseconds the main gauge's needle takes to follow a new position when
// "Smooth needle" is checked.
constexpr std::int32_t SmoothNeedleTime = 400;

// The value texts of the main gauge when "Format values" is checked: the
// scale runs either side of zero, so the values above it carry their sign.
void SignedValueText(TObject* Sender, Extended Value, std::int32_t Decimals, std::string& Text);

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* Parent = nullptr);
    ~TfrmMain() override;

    // Builds the main gauge and brings the controls in line with it.
    void FormCreate();

    // Handlers; those that serve several controls dispatch on the sender.
    void trbPositionChange();
    void trbAngleChange();
    void spnGeneralChange(QObject* Sender);
    void chkGeneralClick(QObject* Sender);
    void chkAutoClick();
    void chkUseGDIPlusClick();
    // The opt-in features of the main gauge, one box each.
    void chkFeatureClick();
    // Input moved the main gauge's needle: the position track bar follows.
    void dgChange();
    void grpNeedleShapeClick();
    void grpOrientationClick();
    void grpDirectionClick();
    void grpTickShapeClick();
    void grpCaptionLayoutClick();
    void pnlGeneralColorClick(QObject* Sender);
    void btnGeneralFontClick(QObject* Sender);
    void edtCaptionChange();
    void tmrPositionTimer();
    void tmrClockTimer();
    void dgPaint(TObject* Sender);
    void RondexNeedleZoneEnter(TObject* Sender, std::int32_t N, std::int32_t Z);
    void RondexNeedleZoneExit(TObject* Sender, std::int32_t N, std::int32_t Z);
    void btnCloseClick();

    // The zones page.
    void UpdateZoneList();
    void lvwZonesChange();
    void lvwZonesClick();
    // Background of a cell of lvwZones: the row's colour for the "Color"
    // column (sub-item 3), the list's own colour for the others.
    QColor lvwZonesCustomDrawSubItem(const QTreeWidgetItem* Item, int SubItem) const;
    void btnEditClick();
    void btnAddClick();
    void btnRemoveClick();

    // Sets the clock needles of Rondex2 and Rondex4 to a time of day.
    void ShowTime(int H, int M, int S);
    // Any colour as RGB, system colours from the current palette.
    TColor ColorToRGB(TColor Color) const;

    TRondex* dg = nullptr;
    TRondex* Rondex1;
    TRondex* Rondex2;
    TRondex* Rondex3;
    TRondex* Rondex4;

    QLabel* lblPosition;
    QSlider* trbPosition;
    QLabel* lblAngle;
    QLabel* lblAngleMin;
    QLabel* lblAngleMax;
    QSlider* trbAngle;
    TColorPanel* pnlRondexColor;

    QCheckBox* chkAuto;
    QCheckBox* chkShowNeedle;
    QCheckBox* chkShowKnob;
    QCheckBox* chkShowScale;
    QCheckBox* chkShowZones;
    QCheckBox* chkShowMajorTicks;
    QCheckBox* chkShowMinorTicks;
    QCheckBox* chkShowValues;
    QCheckBox* chkZonesAsPercentage;
    QCheckBox* chkUseGDIPlus;

    // What a gauge leaves off unless asked: all unchecked at the start, so
    // the main gauge starts as it always has.
    QGroupBox* grpFeatures;
    QCheckBox* chkSmoothNeedle;
    QCheckBox* chkReadout;
    QCheckBox* chkFormatValues;
    QCheckBox* chkReadableLabels;
    QCheckBox* chkInteractive;

    TRadioGroup* grpNeedleShape;
    TRadioGroup* grpOrientation;
    TRadioGroup* grpDirection;
    TRadioGroup* grpTickShape;
    TRadioGroup* grpCaptionLayout;
    QLineEdit* edtCaption;
    QPushButton* btnCaptionFont;

    TSpinEdit* spnNeedleWidth;
    TSpinEdit* spnNeedleAdjust;
    TSpinEdit* spnKnobRadius;
    TSpinEdit* spnScaleMax;
    TSpinEdit* spnScaleMin;
    TSpinEdit* spnScaleWidth;
    TSpinEdit* spnMargin;
    TSpinEdit* spnDecimals;
    TSpinEdit* spnTicksOffset;
    TSpinEdit* spnMajorCount;
    TSpinEdit* spnMajorLength;
    TSpinEdit* spnMajorWidth;
    TSpinEdit* spnMinorCount;
    TSpinEdit* spnMinorLength;
    TSpinEdit* spnMinorWidth;
    TColorPanel* pnlNeedleColor;
    TColorPanel* pnlCenterColor;
    TColorPanel* pnlMajorColor;
    TColorPanel* pnlMinorColor;
    QPushButton* btnScaleFont;

    QTabWidget* pgcOptions;
    QWidget* tshZonesSetup;
    QWidget* tshZoneEvents;
    QWidget* tshOtherExamples;
    QWidget* tshBackgroundImage;
    QTreeWidget* lvwZones;
    QPushButton* btnEdit;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QLabel* Image1;
    QLabel* Label1;
    QPlainTextEdit* Memo1;

    QPushButton* btnClose;
    QTimer* tmrPosition;
    QTimer* tmrClock;
    QColorDialog* dlgColor;
    QFontDialog* dlgFont;

private:
    // What a form file would hold: the controls with their stored values and
    // the example gauges. No handler is connected yet while it runs.
    void CreateLayout();
    void CreateZonesPage();
    void CreateExampleGauges();
    void ConnectHandlers();
    // Sets trbPosition's range to the scale's, rounded to whole values.
    void FollowScaleRange();
    // The tick interval of trbPosition for its current range: every 10 unless
    // that would mean thousands of marks.
    void AdjustPositionTicks();
    // Shows an error the way the application shows one that escaped a handler.
    void ShowException(const std::exception& Error);
};

} // namespace rondex::demo
