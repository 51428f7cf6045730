// SPDX-License-Identifier: MIT
#include "demo/uZoneEditor.h"

#include "render/DynamicGDIPlusAPI.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <cmath>
#include <cstdint>

namespace rondex::demo {

// Converts colours, integers and floating-point numbers to and from text, and runs the dialog that
// edits one zone through those texts. The edited values live in the widgets: the setters write
// text or an index, and the getters parse it again, so a bad entry surfaces as EConvertError when
// it is read. The colour box is the source for the swatch, which follows when the dialog is shown,
// a list entry is chosen, the box loses focus or a colour is picked. This table serves both
// directions of the colour conversion and fills the box's list.
const std::array<TColorName, 52> ColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {FullSystemColor(10), "clActiveBorder"},
    {FullSystemColor(2), "clActiveCaption"},
    {FullSystemColor(12), "clAppWorkSpace"},
    {FullSystemColor(1), "clBackground"},
    {FullSystemColor(15), "clBtnFace"},
    {FullSystemColor(20), "clBtnHighlight"},
    {FullSystemColor(16), "clBtnShadow"},
    {FullSystemColor(18), "clBtnText"},
    {FullSystemColor(9), "clCaptionText"},
    {clDefault, "clDefault"},
    {FullSystemColor(27), "clGradientActiveCaption"},
    {FullSystemColor(28), "clGradientInactiveCaption"},
    {FullSystemColor(17), "clGrayText"},
    {FullSystemColor(13), "clHighlight"},
    {FullSystemColor(14), "clHighlightText"},
    {FullSystemColor(26), "clHotLight"},
    {FullSystemColor(11), "clInactiveBorder"},
    {FullSystemColor(3), "clInactiveCaption"},
    {FullSystemColor(19), "clInactiveCaptionText"},
    {FullSystemColor(24), "clInfoBk"},
    {FullSystemColor(23), "clInfoText"},
    {FullSystemColor(4), "clMenu"},
    {FullSystemColor(30), "clMenuBar"},
    {FullSystemColor(29), "clMenuHighlight"},
    {FullSystemColor(7), "clMenuText"},
    {clNone, "clNone"},
    {FullSystemColor(0), "clScrollBar"},
    {FullSystemColor(21), "cl3DDkShadow"},
    {FullSystemColor(22), "cl3DLight"},
    {FullSystemColor(5), "clWindow"},
    {FullSystemColor(6), "clWindowFrame"},
    {FullSystemColor(8), "clWindowText"},
}};

namespace {
// Both values go into one arg call, so a "%2" typed by the user is quoted as it stands and not
// taken for the second placeholder.
[[noreturn]] void ThrowConvertError(const QString& Text, const char* What) {
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value")
                            .arg(Text, QLatin1String(What))
                            .toStdString());
}

// Accepts hex letters whatever the base, so the caller must still reject digits that are too
// large: 'b' gives 11, which StrToInt refuses in base 10. Other characters give -1.
int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

TColor ClassicResolve(TColor Color) {
    return IsSystemColor(Color) ? ClassicSystemColor(SystemColorIndex(Color)) : Color;
}
} // namespace

QString ColorToString(TColor Color) {
    // The whole value is compared, so a system colour keeps its symbolic name even if it resolves
    // to the RGB of a named colour. The first match wins.
    for (const auto& entry : ColorNames)
        if (entry.Value == Color) return QString::fromLatin1(entry.Name);
    // The unsigned cast prints a negative value as its 32-bit pattern, which StrToInt turns back
    // into the same number; 0x1234 becomes "$00001234".
    return QStringLiteral("$%1").arg(std::uint32_t(Color), 8, 16, QChar(u'0')).toUpper();
}

TColor StringToColor(const QString& Text) {
    // Names are compared with the text as given, blanks included; trimming happens in StrToInt,
    // for numbers.
    for (const auto& entry : ColorNames)
        if (Text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) return entry.Value;
    return StrToInt(Text);
}

std::int32_t StrToInt(const QString& Text) {
    const QString s = Text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // The sign comes before the hex prefix, so "-$10" is -16 and "$-10" fails at the '-'.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches text with no digits left: empty, blank, a lone sign or a bare prefix such as "$".
    if (i == s.size()) ThrowConvertError(Text, "integer");
    // Hex covers all 32 bits; decimal stops at the int range, one further
    // for a negative number.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = HexDigit(s[i]);
        if (d < 0 || d >= base) ThrowConvertError(Text, "integer");
        value = value * std::uint64_t(base) + std::uint64_t(d);
        // Checking after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow however long the text is.
        if (value > limit) ThrowConvertError(Text, "integer");
    }
    const auto bits = std::uint32_t(value);
    // Negating unsigned avoids signed overflow at the lower end: "-2147483648" has the bits
    // 0x80000000, which negate to themselves and read as the smallest int. "$FFFFFFFF" becomes -1.
    return std::int32_t(negative ? 0u - bits : bits);
}

QString FloatToStr(Extended Value) {
    QLocale locale;
    // StrToFloat rejects group separators, so leaving them out here is what lets it read numbers
    // from 1000 up back in.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(Value), 'g', 15);
}

Extended StrToFloat(const QString& Text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(Text.trimmed(), &ok);
    // QLocale also parses words such as "inf" and "nan", hence the separate test for a finite
    // value.
    if (!ok || !std::isfinite(value)) ThrowConvertError(Text, "floating point");
    return value;
}

// --- TfrmZoneEditor ----------------------------------------------------------

TfrmZoneEditor::TfrmZoneEditor(QWidget* Owner, TColorResolver Resolve)
    : QDialog(Owner), FResolve(Resolve ? std::move(Resolve) : TColorResolver(ClassicResolve)) {
    setObjectName(QStringLiteral("frmZoneEditor"));
    setWindowTitle(QStringLiteral("Zone editor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The layout is absolute: the coordinates below assume this client size, and the font is set
    // in pixels to go with them.
    setFixedSize(261, 166);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Bevel1 = new QFrame(this);
    named(Bevel1, "Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Bevel1->setGeometry(8, 8, 245, 113);

    lblPosition = new QLabel(QStringLiteral("Position"), this);
    named(lblPosition, "lblPosition")->setGeometry(16, 24, 50, 13);
    edtPosition = new QLineEdit(QStringLiteral("0"), this);
    named(edtPosition, "edtPosition")->setGeometry(68, 20, 145, 21);
    lblPercentage = new QLabel(QStringLiteral("%"), this);
    named(lblPercentage, "lblPercentage")->setGeometry(216, 24, 12, 13);

    lblVisible = new QLabel(QStringLiteral("Visible"), this);
    named(lblVisible, "lblVisible")->setGeometry(16, 56, 50, 13);
    cbxVisible = new QComboBox(this);
    named(cbxVisible, "cbxVisible")->setGeometry(68, 52, 145, 21);
    // The order matters: ZoneVisible and SetZoneVisible work with the index, 0 for False and 1 for
    // True.
    cbxVisible->addItems({QStringLiteral("False"), QStringLiteral("True")});

    lblColor = new QLabel(QStringLiteral("Color"), this);
    named(lblColor, "lblColor")->setGeometry(16, 92, 50, 13);
    cbxColor = new QComboBox(this);
    named(cbxColor, "cbxColor")->setGeometry(68, 88, 145, 21);
    cbxColor->setEditable(true);
    // Typed text such as "$00123456" is allowed, but pressing Return must not add it to the list
    // of names.
    cbxColor->setInsertPolicy(QComboBox::NoInsert);
    cbxColor->setMaxVisibleItems(16);
    pnlColor = new TColorPanel(this, FResolve);
    named(pnlColor, "pnlColor")->setGeometry(220, 88, 26, 21);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    named(btnOK, "btnOK")->setGeometry(100, 132, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(btnCancel, "btnCancel")->setGeometry(180, 132, 75, 25);
    // Escape already rejects a QDialog, which is the cancel button's result.

    dlgColor = new QColorDialog(this);
    named(dlgColor, "dlgColor");
    dlgColor->setOptions(QColorDialog::DontUseNativeDialog);

    // Neither button checks the texts, so OK closes the dialog even when one of them does not
    // convert.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal reports the user's choices and not index changes made by code, so
    // SetZoneColor leaves the swatch alone and whoever calls it has to refresh the swatch.
    connect(cbxColor, &QComboBox::activated, this, [this] { cbxColorUpdate(cbxColor); });
    pnlColor->OnClick = [this] { cbxColorClick(pnlColor); };
    // Two filters are needed: the focus loss is seen on the box, while a double click in the text
    // goes to its line edit.
    cbxColor->installEventFilter(this);
    if (cbxColor->lineEdit()) cbxColor->lineEdit()->installEventFilter(this);

    FormCreate();
}

// Appends without clearing, so a second call would list each name twice. The constructor calls it
// once the box exists.
void TfrmZoneEditor::FormCreate() {
    for (const auto& entry : ColorNames)
        cbxColor->addItem(QString::fromLatin1(entry.Name));
}

// Brings the swatch in line with a colour preset before the dialog was shown.
void TfrmZoneEditor::FormShow() {
    cbxColorUpdate(cbxColor);
}

void TfrmZoneEditor::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not count as a new opening.
    if (!Event->spontaneous()) FormShow();
}

bool TfrmZoneEditor::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == cbxColor && Event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of the dialog is an exit; the
        // drop-down list, an error box or another window taking the focus is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cbxColorUpdate(cbxColor);
    } else if (cbxColor->lineEdit() && Watched == cbxColor->lineEdit() &&
               Event->type() == QEvent::MouseButtonDblClick) {
        // The double click opens the colour dialog and is swallowed, so the line edit does not
        // also select a word.
        cbxColorClick(cbxColor);
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmZoneEditor::ShowError(const std::exception& Error) {
    QMessageBox::critical(this, QLatin1String(ApplicationTitle),
                          QString::fromStdString(Error.what()));
}

void TfrmZoneEditor::cbxColorUpdate(QObject* Sender) {
    if (Sender != cbxColor) return;
    try {
        // The conversion throws before SetColor runs, so the swatch keeps its last colour when the
        // text is bad.
        pnlColor->SetColor(StringToColor(cbxColor->currentText()));
    } catch (const EConvertError& e) {
        ShowError(e);
    }
}

void TfrmZoneEditor::cbxColorClick(QObject* Sender) {
    if (Sender != cbxColor && Sender != pnlColor) return;
    TColor preset;
    try {
        // The current text presets the colour dialog; if it does not convert, the error is shown
        // and the dialog does not open.
        preset = StringToColor(cbxColor->currentText());
    } catch (const EConvertError& e) {
        ShowError(e);
        return;
    }
    dlgColor->setCurrentColor(ToQColor(preset, FResolve));
    if (dlgColor->exec() != QDialog::Accepted) return;
    // A QColor holds just the resolved RGB, so accepting a system colour unchanged still replaces
    // its symbolic name.
    SetZoneColor(FromQColor(dlgColor->currentColor()));
    cbxColorUpdate(cbxColor);
}

TColor TfrmZoneEditor::ZoneColor() const {
    return StringToColor(cbxColor->currentText());
}

void TfrmZoneEditor::SetZoneColor(TColor Value) {
    const QString text = ColorToString(Value);
    const int index = cbxColor->findText(text, Qt::MatchFixedString);
    // A colour without a name is not in the list and goes in as text. The list index may then be
    // stale, which is harmless because ZoneColor reads the text.
    if (index >= 0)
        cbxColor->setCurrentIndex(index);
    else
        cbxColor->setEditText(text);
}

Extended TfrmZoneEditor::ZonePosition() const {
    return StrToFloat(edtPosition->text());
}

void TfrmZoneEditor::SetZonePosition(Extended Value) {
    // Digits past the fifteenth are lost on the way through the text: 0.1 + 0.2 is shown, and read
    // back, as 0.3.
    edtPosition->setText(FloatToStr(Value));
}

bool TfrmZoneEditor::ZoneVisible() const {
    return cbxVisible->currentIndex() != 0;
}

void TfrmZoneEditor::SetZoneVisible(bool Value) {
    cbxVisible->setCurrentIndex(Value ? 1 : 0);
}

// Toggles just the "%" label; the position's number is not rescaled.
void TfrmZoneEditor::SetAsPercentage(bool Value) {
    lblPercentage->setVisible(Value);
}

} // namespace rondex::demo
