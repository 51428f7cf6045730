// SPDX-License-Identifier: MIT
#include "demo/Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <utility>

namespace rondex::demo {

// Paints a few classic-looking widgets and turns their mouse and text input into values and
// callbacks. Setters store a colour as given and request a repaint; the paint handlers resolve it
// through the conversion below, which asks the resolver about system colours alone and takes any
// other colour, or a missing resolver, as it stands. A changed system colour therefore shows at
// the next paint. Click callbacks are copied before they run, after the state they may read has
// been updated.
QColor ToQColor(TColor Color, const TColorResolver& Resolve) {
    return rondex::ToQColor(IsSystemColor(Color) && Resolve ? Resolve(Color) : Color);
}

namespace {
// A classic bevel: light on the left and top, dark on the right and bottom.
void DrawBevel(QPainter& Painter, QRect Box, const QPalette& Palette, int Width) {
    // The light lines come first, so the dark ones win the top right and bottom left corners. Each
    // ring moves one pixel inwards, and the size test ends the loop once a small box has no room
    // for another.
    for (int i = 0; i < Width && Box.width() > 1 && Box.height() > 1; ++i) {
        Painter.setPen(Palette.color(QPalette::Light));
        Painter.drawLine(Box.bottomLeft(), Box.topLeft());
        Painter.drawLine(Box.topLeft(), Box.topRight());
        Painter.setPen(Palette.color(QPalette::Dark));
        Painter.drawLine(Box.topRight(), Box.bottomRight());
        Painter.drawLine(Box.bottomRight(), Box.bottomLeft());
        Box.adjust(1, 1, -1, -1);
    }
}
} // namespace

// --- TSpinEdit ---------------------------------------------------------------

TSpinEdit::TSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
    setRange(INT_MIN + 1, INT_MAX);
    setValue(0);
    setAccelerated(true);
}

int TSpinEdit::TextToValue(const QString& Text) {
    bool ok = false;
    // Text beyond an int fails the conversion as well: "2147483648" counts as 0, not as the
    // largest value.
    const int value = Text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QValidator::State TSpinEdit::validate(QString&, int&) const {
    // Refusing text would leave the user unable to type a minus sign first.
    return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& Text) const {
    // With limits 5 to 10, "abc" gives 0 here, which qBound then raises to 5.
    const int value = TextToValue(Text);
    // A whole number out of the limits is clamped by QSpinBox; anything that
    // is no number at all stands for 0, kept within the limits too.
    return value == 0 ? qBound(minimum(), 0, maximum()) : value;
}

void TSpinEdit::fixup(QString& Input) const {
    Input = textFromValue(valueFromText(Input));
}

// --- TColorPanel --------------------------------------------------------------

TColorPanel::TColorPanel(QWidget* Parent, TColorResolver Resolve)
    : QFrame(Parent), FResolve(std::move(Resolve)) {
    setCursor(Qt::PointingHandCursor);
}

void TColorPanel::SetColor(TColor Value) {
    FColor = Value;
    update();
}

void TColorPanel::SetCaption(const QString& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    update();
}

void TColorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fill = ToQColor(FColor, FResolve);
    p.fillRect(rect(), fill);
    DrawBevel(p, rect(), palette(), 1);
    if (!FCaption.isEmpty()) {
        // Keep the caption readable on any fill.
        p.setPen(fill.lightness() < 128 ? Qt::white : Qt::black);
        p.drawText(rect(), Qt::AlignCenter, FCaption);
    }
}

void TColorPanel::mousePressEvent(QMouseEvent* Event) {
    // Pressing another button clears the mark, so a left press interrupted by the right button is
    // no click.
    FPressed = Event->button() == Qt::LeftButton;
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* Event) {
    const bool click = FPressed && Event->button() == Qt::LeftButton &&
                       rect().contains(Event->position().toPoint());
    // Cleared before the handler runs, since that may open a modal dialog.
    FPressed = false;
    if (!click) return;
    // Through a copy, as every event: the handler may replace OnClick.
    if (const auto handler = OnClick) handler();
}

// --- TRadioGroup -------------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* Parent, const QString& Title, const QStringList& Items)
    : QGroupBox(Title, Parent), FButtons(new QButtonGroup(this)), FCount(int(Items.size())) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(0);
    for (int i = 0; i < FCount; ++i) {
        auto* button = new QRadioButton(Items[i], this);
        // The id equals the item's index; the toggle handler and Item rely on that.
        FButtons->addButton(button, i);
        layout->addWidget(button);
    }
    connect(FButtons, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
        // Moving the choice toggles two buttons. The one switched off is skipped, so OnClick runs
        // once.
        if (!Checked || Id == FItemIndex) return;
        FItemIndex = Id;
        if (const auto handler = OnClick) handler();
    });
}

void TRadioGroup::SetItemIndex(int Value) {
    // Past this line a Value of -1 implies a checked button, so the lookup of FItemIndex below
    // finds one.
    if (Value < -1 || Value >= FCount || Value == FItemIndex) return;
    if (Value == -1) {
        // An exclusive group never unchecks its last button by itself.
        FButtons->setExclusive(false);
        FButtons->button(FItemIndex)->setChecked(false);
        FButtons->setExclusive(true);
        // The toggle handler ignores unchecking, so the index and OnClick are dealt with by hand.
        FItemIndex = -1;
        if (const auto handler = OnClick) handler();
        return;
    }
    // The toggle signal stores the index and calls OnClick, just as for a user's click.
    FButtons->button(Value)->setChecked(true);
}

QAbstractButton* TRadioGroup::Item(int Index) const {
    return FButtons->button(Index);
}

// --- TPanel and TShape -------------------------------------------------------

TPanel::TPanel(QWidget* Parent, TColorResolver Resolve)
    : QWidget(Parent), FResolve(std::move(Resolve)) {}

void TPanel::SetColor(TColor Value) {
    FColor = Value;
    update();
}

void TPanel::SetBevelWidth(int Value) {
    FBevelWidth = std::max(1, Value);
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(FColor, FResolve));
    DrawBevel(p, rect(), palette(), FBevelWidth);
}

TShape::TShape(QWidget* Parent, TShapeType Shape, TColor Brush, TColor Pen, TColorResolver Resolve)
    : QWidget(Parent), FResolve(std::move(Resolve)), FShape(Shape), FBrush(Brush), FPen(Pen) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(ToQColor(FPen, FResolve));
    p.setBrush(ToQColor(FBrush, FResolve));
    // A one-pixel outline reaches one pixel past the rectangle's size, so the box is shrunk to
    // stay inside the widget.
    QRect box = rect().adjusted(0, 0, -1, -1);
    if (FShape == stCircle) {
        const int d = std::min(box.width(), box.height());
        box = QRect(box.left() + (box.width() - d) / 2, box.top() + (box.height() - d) / 2, d, d);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel shift puts the outline on pixel centres: a 13 by 14 shape has d = 12 and
        // spans 0.5 to 12.5 across.
        p.drawEllipse(QRectF(box).adjusted(0.5, 0.5, 0.5, 0.5));
    } else {
        p.drawRect(box);
    }
}

} // namespace rondex::demo
