// SPDX-License-Identifier: MIT
// The zone editor dialog and the text forms the zones page shows: colour
// names, integers and general floating-point numbers.
#pragma once

#include "core/Collection.h"
#include "core/Types.h"
#include "demo/Controls.h"

#include <QDialog>
#include <QString>

#include <array>

class QColorDialog;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rondex::demo {

// Title of the demo's message boxes.
inline constexpr const char* ApplicationTitle = "RondexDemo";

struct TColorName {
    TColor Value;
    const char* Name;
};
// The colour names the demo writes and reads, in the order its lists show them.
extern const std::array<TColorName, 52> ColorNames;

// The name of Color, or "$" and eight upper-case hex digits when it has none.
QString ColorToString(TColor Color);
// A colour name (any case) or an integer, decimal or "$" hex. Throws
// EConvertError "'<text>' is not a valid integer value" for anything else.
TColor StringToColor(const QString& Text);
// Decimal, or hex after "$" (up to 32 bits, read as two's complement); an
// optional sign and surrounding blanks. Throws EConvertError as above.
std::int32_t StrToInt(const QString& Text);
// Shortest general form with up to 15 significant digits and the user's
// decimal separator.
QString FloatToStr(Extended Value);
// The user's decimal separator, optional exponent. Throws EConvertError
// "'<text>' is not a valid floating point value" for anything else.
Extended StrToFloat(const QString& Text);

// Edits one zone's position, visibility and colour. The main window presets
// the properties, runs the dialog modally and reads them back; reading a text
// that does not convert throws EConvertError.
class TfrmZoneEditor : public QDialog {
    Q_OBJECT
public:
    // Resolve turns system colours into RGB for the swatch and the colour
    // dialog; without one the classic system colours are used.
    explicit TfrmZoneEditor(QWidget* Owner, TColorResolver Resolve = {});

    TColor ZoneColor() const;
    void SetZoneColor(TColor Value);
    Extended ZonePosition() const;
    void SetZonePosition(Extended Value);
    bool ZoneVisible() const;
    void SetZoneVisible(bool Value);
    void SetAsPercentage(bool Value);

    // Handlers; a conversion error they meet is shown in an error box and the
    // dialog stays as it was.
    void FormCreate();
    void FormShow();
    void cbxColorUpdate(QObject* Sender);
    void cbxColorClick(QObject* Sender);

    QFrame* Bevel1;
    QLabel* lblPosition;
    QLineEdit* edtPosition;
    QLabel* lblPercentage;
    QLabel* lblVisible;
    QComboBox* cbxVisible;
    QLabel* lblColor;
    QComboBox* cbxColor;
    TColorPanel* pnlColor;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QColorDialog* dlgColor;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowError(const std::exception& Error);

    TColorResolver FResolve;
};

} // namespace rondex::demo
