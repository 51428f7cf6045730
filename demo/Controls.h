// SPDX-License-Identifier: MIT
// The handful of classic controls the demo's window is built from that Qt has
// no direct counterpart for: a spin edit that never refuses text, a coloured
// panel, a radio group with an item index, and the plain panel and shapes
// that sit inside two of the example gauges.
#pragma once

#include "core/Types.h"
#include "qtcanvas/QtCanvas.h"

#include <QFrame>
#include <QGroupBox>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QButtonGroup;

namespace rondex::demo {

// Turns a gauge colour (possibly a system colour) into RGB, 0x00BBGGRR.
using TColorResolver = std::function<TColor(TColor)>;

// The resolved colour as Qt sees it; clNone and clDefault keep their low 24 bits,
// as the classic conversion does.
QColor ToQColor(TColor Color, const TColorResolver& Resolve);

// A spin edit whose text may be anything while the user types: text that is
// not a whole number in range counts as 0 and is reported at once, so a lone
// "-" or an emptied box never blocks or crashes the edit.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    // Without limits the range is as wide as an int allows (INT_MIN is left
    // out so that negating a value can never overflow).
    explicit TSpinEdit(QWidget* Parent = nullptr);
    void SetLimits(int MinValue, int MaxValue) { setRange(MinValue, MaxValue); }

    // What the text stands for: its whole number, or 0 when it is none.
    static int TextToValue(const QString& Text);

protected:
    QValidator::State validate(QString& Input, int& Pos) const override;
    int valueFromText(const QString& Text) const override;
    void fixup(QString& Input) const override;
};

// A raised panel filled with a colour, with an optional centred caption.
// A click calls OnClick.
class TColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit TColorPanel(QWidget* Parent, TColorResolver Resolve);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TColorResolver FResolve;
    TColor FColor = clBtnFace;
    QString FCaption;
    bool FPressed = false;
};

// A group box of radio buttons with one item index (-1 = none). OnClick runs
// whenever the index changes, by the user or by SetItemIndex.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(QWidget* Parent, const QString& Title, const QStringList& Items);

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Count() const { return FCount; }
    // The radio button of item Index, for a click as a user makes it.
    QAbstractButton* Item(int Index) const;

    std::function<void()> OnClick;

private:
    QButtonGroup* FButtons;
    int FItemIndex = -1;
    int FCount = 0;
};

// A plain panel with a raised bevel, filled with a colour.
class TPanel : public QWidget {
    Q_OBJECT
public:
    TPanel(QWidget* Parent, TColorResolver Resolve);
    void SetColor(TColor Value);
    void SetBevelWidth(int Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TColorResolver FResolve;
    TColor FColor = clBtnFace;
    int FBevelWidth = 1;
};

enum TShapeType { stRectangle, stCircle };

// A filled rectangle or circle with a one-pixel outline; a circle is as wide
// as the shorter side and centred in the box.
class TShape : public QWidget {
    Q_OBJECT
public:
    TShape(QWidget* Parent, TShapeType Shape, TColor Brush, TColor Pen, TColorResolver Resolve);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TColorResolver FResolve;
    TShapeType FShape;
    TColor FBrush;
    TColor FPen;
};

} // namespace rondex::demo
