// SPDX-License-Identifier: MIT
#include "demo/uMain.h"

#include "demo/uZoneEditor.h"
#include "qtcanvas/QtCanvas.h"
#include "render/DynamicGDIPlusAPI.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

namespace rondex::demo {

// Builds the demo window around one large gauge, dg, and four example gauges on the tab pages. The
// constructor creates the controls, then connects them, then creates dg and sends several starting
// values through the connected controls, so these three steps cannot change places. After that a
// control's handler copies its value into dg, while the position slider also drives the two dial
// examples. One timer sweeps that slider, and another moves the hands of the two clock examples.
// The zone list is a textual copy of dg's zones and is rebuilt after an edit, an addition or a
// removal.
const std::array<const char*, 2> BooleanTexts = {"False", "True"};
// State of the automatic sweep in tmrPositionTimer: 0 until the first tick has picked a direction,
// then 1 for up or -1 for down. It outlives a stop of the timer, so checking Auto again carries on
// in the direction last used.
int SweepDirection = 0;

// --- Helpers -----------------------------------------------------------------

// Colour, then position, then visibility: a text that fails to convert
// leaves the settings before it applied and those after it untouched.
static void CopyEditorToZone(const TfrmZoneEditor& Editor, TZone& Zone) {
    Zone.SetColor(Editor.ZoneColor());
    Zone.SetPosition(Editor.ZonePosition());
    Zone.SetVisible(Editor.ZoneVisible());
}

// Builds the text chkUseGDIPlusClick shows when no renderer is loaded. The library name selects
// between two messages: an empty name or "none" reads as switched off and explains how to switch
// it on, while another name is reported as not found together with the install command.
QString RendererMissingMessage() {
    const QString library = QString::fromStdString(RendererLibraryName());
    // An empty name or "none" is a choice, not a missing library.
    if (library.isEmpty() || library == QLatin1String("none"))
        return QStringLiteral("The anti-aliased renderer is switched off (RONDEX_RENDERER_LIBRARY "
                              "is %1).")
                   .arg(library.isEmpty() ? QStringLiteral("empty")
                                          : QStringLiteral("set to \"none\"")) +
               QStringLiteral("\r\r") +
               QStringLiteral("To switch it on, unset RONDEX_RENDERER_LIBRARY or set it to "
                              "libcairo.so.2, and start the demo again.");
    // The call to arg binds before the plus signs, so the name goes into the first sentence only.
    return QStringLiteral("No %1 found (or it lacks functions the renderer needs).").arg(library) +
           QStringLiteral("\r\r") +
           QStringLiteral("The anti-aliased renderer is cairo, which most Linux desktops have "
                          "installed. Install it with: sudo apt-get install libcairo2");
}

// The hook chkFeatureClick installs for signed values. It edits the finished text in place: for a
// value of 25, "25.0" becomes "+25.0". Zero and negative values keep their text, an empty text
// stays empty, and a text that already begins with a plus does not get a second one.
void SignedValueText(TObject*, Extended Value, std::int32_t, std::string& Text) {
    if (Value > 0 && !Text.empty() && Text.front() != '+') Text.insert(Text.begin(), '+');
}

// Computes a 240 by 180 landscape without reading an image file. It first fills a palette of 256
// colours, then decides for each pixel which part of the scene is in front there and looks up a
// shade from that part's band. CreateExampleGauges uses the result as the picture of Rondex3 and
// Rondex4.
TBitmap MakeBackgroundImage() {
    constexpr int W = 240, H = 180;
    // The palette, in bands: each part of the picture picks its shade from
    // its own band, so the whole picture never needs more than 256 colours.
    struct TBand {
        // First is the band's start in the palette and Count its number of shades. The bands must
        // neither overlap nor pass 255. As they stand they join without gaps: 0-79, 80-95, 96-143,
        // 144-239, 240-254 and 255. Making one longer means moving the ones after it.
        int First, Count;
        QColor From, To;
    };
    const TBand sky{0, 80, QColor(18, 36, 104), QColor(252, 196, 128)};
    const TBand sun{80, 16, QColor(255, 252, 226), QColor(255, 206, 120)};
    const TBand far{96, 48, QColor(120, 104, 150), QColor(64, 70, 110)};
    const TBand near{144, 96, QColor(92, 150, 60), QColor(18, 52, 22)};
    const TBand trees{240, 15, QColor(30, 70, 34), QColor(8, 26, 12)};
    // A one-pixel frame in a colour of its own: a picture's transparent colour
    // is its bottom-left pixel's, so a transparent gauge loses only the frame.
    const TBand frame{255, 1, QColor(12, 16, 34), QColor(12, 16, 34)};
    std::array<std::uint32_t, 256> palette{};
    for (const TBand& band : {sky, sun, far, near, trees, frame})
        for (int i = 0; i < band.Count; ++i) {
            // Runs from 0 at the band's first shade to 1 at its last, so both end colours appear
            // exactly. The one-colour frame band would otherwise divide 0 by 0. In the sky band, i
            // = 40 gives 40/79, and red becomes 18 + 234 * 0.506, rounded to 136.
            const double t = band.Count > 1 ? double(i) / (band.Count - 1) : 0;
            const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            // Packs a pixel as alpha, red, green, blue from the top byte down, with alpha at full.
            // The mixed values stay within 0 to 255 because they lie between two valid channel
            // values.
            palette[std::size_t(band.First + i)] =
                0xFF000000u | std::uint32_t(mix(band.From.red(), band.To.red())) << 16 |
                std::uint32_t(mix(band.From.green(), band.To.green())) << 8 |
                std::uint32_t(mix(band.From.blue(), band.To.blue()));
        }
    // Maps a depth t to a palette index inside one band. The clamp lets callers pass values below
    // 0 or above 1 without running into a neighbouring band. For the sky, t = 0.5 gives 39.5,
    // rounded to 40; for the trees, t = 1 gives 240 + 14 = 254.
    const auto shade = [](const TBand& band, double t) {
        const int i = int(std::lround(std::clamp(t, 0.0, 1.0) * (band.Count - 1)));
        return band.First + i;
    };

    // The y of the far hills' outline in column x, where y grows downwards. Two sine waves add at
    // most 14 pixels either way, so the outline stays between 82 and 110.
    const auto farRidge = [](int x) {
        return 96 + 9 * std::sin(x / 23.0) + 5 * std::sin(x / 9.0 + 1);
    };
    // The near hills' outline, between 107 and 141. That range overlaps the far ridge's, so the
    // near ridge has to be tested first in the pixel loop for the nearer hill to cover the farther
    // one.
    const auto nearRidge = [](int x) {
        return 124 + 13 * std::sin(x / 37.0 + 2) + 4 * std::sin(x / 13.0);
    };
    // Little conifers on the near hills: their x and height.
    const std::array<std::pair<int, int>, 7> conifers = {
        {{18, 16}, {31, 11}, {92, 14}, {104, 19}, {161, 13}, {204, 17}, {217, 12}}};
    // Centre and radius of the sun's disc. Its lowest point is y = 99, while the far ridge in
    // column 168 lies at about 107, so the disc stands clear of the hills there.
    const double sunX = 168, sunY = 84, sunR = 15;

    TBitmap image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int index;
            const double nr = nearRidge(x), fr = farRidge(x);
            bool tree = false;
            double treeDepth = 0;
            for (const auto& [tx, th] : conifers) {
                // A tree's foot is sunk 3 pixels below the ridge at the tree's own column, which
                // keeps it from floating where the ridge falls away to one side.
                const double base = nearRidge(tx) + 3;
                const double top = base - th;
                // The half width grows by 0.32 pixels per row from the tip, giving a triangle: a
                // tree 16 high reaches about 5 pixels to each side at its foot. Above the tip the
                // value is negative, and the test on y excludes those rows anyway.
                const double half = (y - top) * 0.32;
                if (y >= top && y <= base && std::abs(x - tx) <= half) {
                    tree = true;
                    // 0 at the tip and 1 at the foot, so a tree darkens downwards. The loop has no
                    // break, but the conifers stand far enough apart that a pixel belongs to one
                    // at most: those at 18 and 31 reach only 5.1 and 3.5 pixels towards each
                    // other.
                    treeDepth = (y - top) / th;
                }
            }
            // The branches go from front to back: frame, trees, near hills, far hills, then sun
            // and sky. The frame comes first so that nothing else can paint over the bottom-left
            // pixel, whose colour decides what turns transparent.
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                index = frame.First;
            } else if (tree) {
                index = shade(trees, treeDepth);
            } else if (y >= nr) {
                // Darker towards the bottom, lighter on slopes facing the sun.
                const double slope = nearRidge(x + 1) - nr;
                // The first term is the depth below the ridge. The 8 added to the divisor keeps it
                // below 1 at the bottom edge: with the ridge at 124, row 179 gives 55/64, or 0.86.
                // A ridge falling to the right has a positive slope and so darkens the pixel, a
                // rising one lightens it; shade clamps the sum.
                index = shade(near, (y - nr) / (H - nr + 8) + slope * 0.35 + 0.05);
            } else if (y >= fr) {
                // The far hills reach their darkest shade 30 pixels below their ridge and keep it
                // from there down.
                index = shade(far, (y - fr) / 30.0);
            } else {
                // Distance from the sun's centre. Inside the disc it picks the shade from centre
                // to rim. Outside, it adds a glow to the sky's vertical gradient: 0.12 at the rim,
                // falling to nothing 36 pixels further out. Row 55 far from the sun is therefore t
                // = 0.5, the middle of the sky band.
                const double d = std::hypot(x - sunX, y - sunY);
                if (d <= sunR)
                    index = shade(sun, d / sunR);
                else
                    index =
                        shade(sky, double(y) / 110.0 + std::max(0.0, 0.12 - (d - sunR) / 300.0));
            }
            image.SetPixel(x, y, palette[std::size_t(index)]);
        }
    return image;
}

namespace {

// Cells of the zone list: the custom cell colours, and grid lines.
class TZoneListDelegate : public QStyledItemDelegate {
public:
    TZoneListDelegate(TfrmMain& Form, QObject* Parent) : QStyledItemDelegate(Parent), FForm(Form) {}

    // The base class draws the cell first, background included, and the lines go on top along the
    // right and bottom edges. Drawn before it, they would be covered by the cell's background.
    // Saving and restoring the painter keeps the line pen from leaking into the next cell.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        QStyledItemDelegate::paint(Painter, Option, Index);
        Painter->save();
        Painter->setPen(Option.palette.color(QPalette::Midlight));
        Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
        Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
        Painter->restore();
    }

protected:
    // Qt's paint calls this to complete its copy of the option before drawing, which is how the
    // form's colour gets behind the text. The Index column keeps the style's own background.
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const auto* view = qobject_cast<const QTreeWidget*>(Option->widget);
        if (!view || Index.column() == 0) return;
        // The row number serves directly as the top-level index because the list is flat;
        // UpdateZoneList adds no child items.
        const QTreeWidgetItem* item = view->topLevelItem(Index.row());
        if (item) Option->backgroundBrush = FForm.lvwZonesCustomDrawSubItem(item, Index.column());
    }

private:
    // A reference is enough because the form contains the list, and the list is this delegate's
    // parent.
    TfrmMain& FForm;
};

// Makes a label 13 pixels high at a position relative to Parent, which owns it.
QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Text, int X, int Y,
                  int W = 80) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    label->setGeometry(X, Y, W, 13);
    return label;
}

// Makes a check box 130 pixels wide. The state is set before ConnectHandlers has run, so a box
// that starts checked does not call a handler while dg does not exist yet.
QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const QString& Text, bool Checked, int X,
                        int Y) {
    auto* box = new QCheckBox(Text, Parent);
    box->setObjectName(QLatin1String(Name));
    box->setChecked(Checked);
    box->setGeometry(X, Y, 130, 17);
    return box;
}

// The frames a child aligned inside a gauge stays clear of.
int FrameWidth(const TRondex& Gauge) {
    return (Gauge.BevelOuter() != bvNone ? Gauge.BevelWidth() : 0) + Gauge.BorderWidth() +
           (Gauge.BevelInner() != bvNone ? Gauge.BevelWidth() : 0);
}

} // namespace

// --- Construction ------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* Parent) : QWidget(Parent) {
    // Done before the window names its first font below, so that the substitutes are in place when
    // that name is looked up.
    InstallFontSubstitutes();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("TRondex demo"));
    resize(817, 552);
    // The window takes the colour of button faces. Changing the palette rather
    // than the background role keeps the children's text in WindowText.
    QPalette face = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        face.setColor(group, QPalette::Window, face.color(group, QPalette::Button));
    setPalette(face);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    // CreateLayout must come first because ConnectHandlers dereferences the controls. FormCreate
    // must come last because it changes controls and relies on their handlers to pass the values
    // to dg, which it creates at its start.
    CreateLayout();
    ConnectHandlers();
    FormCreate();
    tmrClock->start();
    trbPosition->setFocus();
}

TfrmMain::~TfrmMain() {
    // The zone handlers must not reach a half-destroyed window while the
    // gauge's needles are freed.
    if (dg) {
        // dg is a child of the window, so Qt deletes it in the base class destructor, after this
        // body has run and the window's own members are gone. A callback still set at that point
        // would run against those members.
        dg->OnNeedleZoneEnter = nullptr;
        dg->OnNeedleZoneExit = nullptr;
        dg->OnChange = nullptr;
        dg->OnPaint = nullptr;
    }
}

// Borrows Rondex1 to turn a system colour into RGB, so it must not be called before
// CreateExampleGauges has created that gauge.
TColor TfrmMain::ColorToRGB(TColor Color) const {
    return Rondex1->ResolveColor(Color);
}

// Creates the controls at fixed pixel positions and gives them their first values. Nothing is
// connected yet, so those values reach no handler. dg is not created here; the space at the top
// left is left for FormCreate to fill.
void TfrmMain::CreateLayout() {
    // Captures the window, not Rondex1, which does not exist at this point. The gauge is looked up
    // each time a colour is resolved.
    const TColorResolver resolve = [this](TColor c) { return ColorToRGB(c); };

    // Position and angle.
    lblPosition = MakeLabel(this, "lblPosition", QStringLiteral("Position"), 266, 12, 50);
    trbPosition = new QSlider(Qt::Vertical, this);
    trbPosition->setObjectName(QStringLiteral("trbPosition"));
    trbPosition->setGeometry(266, 28, 45, 234);
    // Only a first range. FormCreate sets the scale's minimum to -100, and FollowScaleRange then
    // replaces this range with the scale's.
    trbPosition->setRange(0, 100);
    trbPosition->setValue(0);
    trbPosition->setPageStep(1);
    trbPosition->setTickPosition(QSlider::TicksBothSides);
    trbPosition->setTickInterval(10);

    lblAngle = MakeLabel(this, "lblAngle", QStringLiteral("Angle"), 12, 268, 60);
    trbAngle = new QSlider(Qt::Horizontal, this);
    trbAngle->setObjectName(QStringLiteral("trbAngle"));
    trbAngle->setGeometry(12, 282, 250, 30);
    trbAngle->setRange(0, 360);
    trbAngle->setValue(270);
    trbAngle->setPageStep(1);
    trbAngle->setTickPosition(QSlider::TicksBelow);
    trbAngle->setTickInterval(45);
    lblAngleMin = MakeLabel(this, "lblAngleMin", QStringLiteral("0"), 16, 312, 20);
    lblAngleMax = MakeLabel(this, "lblAngleMax", QStringLiteral("360"), 232, 312, 28);
    lblAngleMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pnlRondexColor = new TColorPanel(this, resolve);
    pnlRondexColor->setObjectName(QStringLiteral("pnlRondexColor"));
    pnlRondexColor->setGeometry(266, 282, 48, 30);
    // The number is 1 / PaintTime of the last paint: the paints per second
    // the gauge could keep up, not how often it is being painted.
    pnlRondexColor->setToolTip(QStringLiteral(
        "Gauge colour. The number is how many paints per second the gauge "
        "could make at the speed of its last paint (1 / paint time)."));

    // Check boxes.
    chkAuto = MakeCheckBox(this, "chkAuto", QStringLiteral("Auto"), false, 322, 12);
    chkShowNeedle =
        MakeCheckBox(this, "chkShowNeedle", QStringLiteral("Show needle"), true, 322, 40);
    chkShowKnob =
        MakeCheckBox(this, "chkShowKnob", QStringLiteral("Show knob (center)"), true, 334, 60);
    chkShowScale = MakeCheckBox(this, "chkShowScale", QStringLiteral("Show scale"), true, 322, 84);
    chkShowZones = MakeCheckBox(this, "chkShowZones", QStringLiteral("Show zones"), true, 334, 104);
    chkShowMajorTicks =
        MakeCheckBox(this, "chkShowMajorTicks", QStringLiteral("Show major ticks"), true, 334, 124);
    chkShowMinorTicks =
        MakeCheckBox(this, "chkShowMinorTicks", QStringLiteral("Show minor ticks"), true, 334, 144);
    chkShowValues =
        MakeCheckBox(this, "chkShowValues", QStringLiteral("Show values"), true, 334, 164);
    chkZonesAsPercentage = MakeCheckBox(this, "chkZonesAsPercentage",
                                        QStringLiteral("Zones as percentage"), false, 322, 188);
    chkUseGDIPlus =
        MakeCheckBox(this, "chkUseGDIPlus", QStringLiteral("Use GDI+"), false, 322, 216);

    // The boxes in this group start unchecked and share one handler, chkFeatureClick, which reads
    // the whole group at once.
    grpFeatures = new QGroupBox(QStringLiteral("Opt-in features"), this);
    grpFeatures->setObjectName(QStringLiteral("grpFeatures"));
    grpFeatures->setGeometry(592, 400, 213, 106);
    chkSmoothNeedle = MakeCheckBox(grpFeatures, "chkSmoothNeedle",
                                   QStringLiteral("Smooth needle"), false, 10, 20);
    chkReadout = MakeCheckBox(grpFeatures, "chkReadout", QStringLiteral("Readout"), false, 115, 20);
    chkFormatValues = MakeCheckBox(grpFeatures, "chkFormatValues",
                                   QStringLiteral("Signed values (format hook)"), false, 10, 40);
    chkReadableLabels = MakeCheckBox(grpFeatures, "chkReadableLabels",
                                     QStringLiteral("Readable labels"), false, 10, 60);
    chkInteractive = MakeCheckBox(grpFeatures, "chkInteractive",
                                  QStringLiteral("Interactive (drag, keys)"), false, 10, 80);
    for (QCheckBox* box : {chkSmoothNeedle, chkFormatValues, chkReadableLabels, chkInteractive})
        box->setFixedWidth(190);
    // Beside the short first row: the group has no room for a fifth.
    chkSmoothNeedle->setFixedWidth(105);
    chkReadout->setFixedWidth(90);

    // Radio groups and the caption.
    const auto group = [this](const char* name, const char* title, QStringList items, int y,
                              int h) {
        auto* g = new TRadioGroup(this, QLatin1String(title), items);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(452, y, 130, h);
        // Selected while OnClick is still empty. Later a call like this one runs the handler,
        // which at this stage would reach for dg before it exists.
        g->SetItemIndex(0);
        return g;
    };
    // The handlers translate the item index by position, so the order of these texts is a
    // contract. The orientation items must match the aligns table in grpOrientationClick, and the
    // caption items the layouts table in grpCaptionLayoutClick.
    grpNeedleShape = group("grpNeedleShape", "Needle shape", {"Arrow", "Straight"}, 6, 54);
    grpOrientation = group("grpOrientation", "Scale orientation",
                           {"Center", "Left", "LeftBottom", "Right", "RightBottom"}, 64, 102);
    grpDirection =
        group("grpDirection", "Scale direction", {"Clockwise", "Counterclockwise"}, 170, 54);
    grpTickShape = group("grpTickShape", "Tick shape", {"Line", "Circle"}, 228, 54);
    grpCaptionLayout = group("grpCaptionLayout", "Caption layout",
                             {"AboveCenter", "BelowCenter", "Bottom", "Center", "Top"}, 286, 102);
    edtCaption = new QLineEdit(QStringLiteral("Caption"), this);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    edtCaption->setGeometry(452, 396, 104, 21);
    btnCaptionFont = new QPushButton(QStringLiteral("F"), this);
    btnCaptionFont->setObjectName(QStringLiteral("btnCaptionFont"));
    btnCaptionFont->setGeometry(560, 396, 22, 21);
    btnCaptionFont->setToolTip(QStringLiteral("Caption font"));

    // Spin edits, with the colour panels and the font button of their rows.
    struct TRow {
        // The address of the window's member pointer. The loop below stores the new control
        // through it, so a further spin edit needs just one more row here, besides its member and
        // its handling in spnGeneralChange.
        TSpinEdit** Spin;
        const char* Name;
        const char* Label;
        int Value;
        bool GroupStart;
    };
    // The values here are only displayed at first. The ones FormCreate writes straight to the
    // scale, such as width 16, ticks offset -8 and major length 16, must be kept equal to these by
    // hand, or the controls start out showing something else than the gauge uses.
    const TRow rows[] = {
        {&spnNeedleWidth, "spnNeedleWidth", "Needle width", 5, true},
        {&spnNeedleAdjust, "spnNeedleAdjust", "Adjust length", 0, false},
        {&spnKnobRadius, "spnKnobRadius", "Knob radius", 5, false},
        {&spnScaleMax, "spnScaleMax", "Scale max", 100, true},
        {&spnScaleMin, "spnScaleMin", "Scale min", 0, false},
        {&spnScaleWidth, "spnScaleWidth", "Scale width", 16, false},
        {&spnMargin, "spnMargin", "Margin", 4, false},
        {&spnDecimals, "spnDecimals", "Decimals", 0, false},
        {&spnTicksOffset, "spnTicksOffset", "Ticks offset", -8, false},
        {&spnMajorCount, "spnMajorCount", "Major count", 10, true},
        {&spnMajorLength, "spnMajorLength", "Major length", 16, false},
        {&spnMajorWidth, "spnMajorWidth", "Major width", 1, false},
        {&spnMinorCount, "spnMinorCount", "Minor count", 5, true},
        {&spnMinorLength, "spnMinorLength", "Minor length", 8, false},
        {&spnMinorWidth, "spnMinorWidth", "Minor width", 1, false},
    };
    int y = 0;
    for (const TRow& row : rows) {
        // Rows are 24 pixels apart, with 8 more before a new group; the first row gets no extra
        // gap. The spin edits end up at y = 8, 32 and 56, and Scale max, which starts a group, at
        // 88.
        y += row.GroupStart && y > 0 ? 32 : 24;
        const QString name = QLatin1String(row.Name);
        auto* label = MakeLabel(this, "", QLatin1String(row.Label), 592, y - 16 + 4, 72);
        // Drops the three-letter prefix of the spin edit's name, so spnNeedleWidth gets the label
        // lblNeedleWidth.
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        auto* spin = new TSpinEdit(this);
        spin->setObjectName(name);
        spin->setGeometry(666, y - 16, 80, 21);
        // The limits come before the value, so the value is set against the final range.
        if (row.Spin == &spnDecimals) spin->SetLimits(0, 6);
        spin->setValue(row.Value);
        label->setBuddy(spin);
        *row.Spin = spin;
    }
    // Places a colour panel to the right of a spin edit by reading its y, so it can be used only
    // after the loop above has created and positioned the rows.
    const auto beside = [this, &resolve](TSpinEdit* row, const char* name) {
        auto* panel = new TColorPanel(this, resolve);
        panel->setObjectName(QLatin1String(name));
        panel->setGeometry(750, row->y(), 21, 21);
        return panel;
    };
    pnlNeedleColor = beside(spnNeedleWidth, "pnlNeedleColor");
    pnlCenterColor = beside(spnKnobRadius, "pnlCenterColor");
    pnlMajorColor = beside(spnMajorCount, "pnlMajorColor");
    pnlMinorColor = beside(spnMinorCount, "pnlMinorColor");
    pnlNeedleColor->setToolTip(QStringLiteral("Needle colour"));
    pnlCenterColor->setToolTip(QStringLiteral("Knob colour"));
    pnlMajorColor->setToolTip(QStringLiteral("Major tick colour"));
    pnlMinorColor->setToolTip(QStringLiteral("Minor tick colour"));
    btnScaleFont = new QPushButton(QStringLiteral("F"), this);
    btnScaleFont->setObjectName(QStringLiteral("btnScaleFont"));
    btnScaleFont->setGeometry(750, spnDecimals->y(), 22, 21);
    btnScaleFont->setToolTip(QStringLiteral("Scale font"));

    // The pages.
    pgcOptions = new QTabWidget(this);
    pgcOptions->setObjectName(QStringLiteral("pgcOptions"));
    pgcOptions->setGeometry(12, 330, 430, 210);
    const auto page = [this](const char* name, const char* title) {
        // Created without a parent; addTab hands the page over to the tab widget, which then owns
        // it.
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        pgcOptions->addTab(w, QLatin1String(title));
        return w;
    };
    // The order of these four calls fixes the page numbers that main.cpp accepts for --page: 0 is
    // the zone list, 1 the event log, 2 the examples and 3 the background pictures.
    tshZonesSetup = page("tshZonesSetup", "Zones setup");
    tshZoneEvents = page("tshZoneEvents", "Zone events");
    tshOtherExamples = page("tshOtherExamples", "Other examples");
    tshBackgroundImage = page("tshBackgroundImage", "Background image");
    CreateZonesPage();
    Memo1 = new QPlainTextEdit(tshZoneEvents);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* eventsLayout = new QVBoxLayout(tshZoneEvents);
    eventsLayout->setContentsMargins(2, 2, 2, 2);
    eventsLayout->addWidget(Memo1);
    CreateExampleGauges();
    // The page shown at start. main.cpp may still switch to another one after the constructor has
    // returned.
    pgcOptions->setCurrentWidget(tshOtherExamples);

    btnClose = new QPushButton(QStringLiteral("E&xit"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(730, 515, 75, 25);

    tmrPosition = new QTimer(this);
    tmrPosition->setObjectName(QStringLiteral("tmrPosition"));
    // Milliseconds. At one unit per tick the slider moves 50 units a second, so a sweep from -100
    // to 100 takes about 4 seconds. It runs only while Auto is checked.
    tmrPosition->setInterval(20);
    tmrClock = new QTimer(this);
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    // Ten ticks a second, so the second hand lags a change of the second by about a tenth at most.
    tmrClock->setInterval(100);

    dlgColor = new QColorDialog(this);
    dlgColor->setObjectName(QStringLiteral("dlgColor"));
    dlgColor->setOptions(QColorDialog::DontUseNativeDialog);
    dlgFont = new QFontDialog(this);
    dlgFont->setObjectName(QStringLiteral("dlgFont"));
    dlgFont->setOptions(QFontDialog::DontUseNativeDialog);
    QFont dialogFont(QStringLiteral("MS Shell Dlg 2"));
    dialogFont.setPixelSize(11);
    dlgFont->setCurrentFont(dialogFont);
}

// Builds the zone list and its buttons. The list takes no typing in its cells; changes go through
// the zone editor dialog, and the rows themselves come from UpdateZoneList.
void TfrmMain::CreateZonesPage() {
    lvwZones = new QTreeWidget(tshZonesSetup);
    lvwZones->setObjectName(QStringLiteral("lvwZones"));
    lvwZones->setGeometry(8, 8, 297, 125);
    lvwZones->setColumnCount(4);
    lvwZones->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Position"),
                               QStringLiteral("Visible"), QStringLiteral("Color")});
    lvwZones->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lvwZones->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvwZones->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    lvwZones->header()->setStretchLastSection(false);
    lvwZones->header()->setSectionsMovable(false);
    lvwZones->setColumnWidth(0, 50);
    for (int c = 1; c < 4; ++c)
        lvwZones->setColumnWidth(c, 80);
    // Together with the next line this makes the tree widget look and act as a flat list, which
    // the handlers depend on when they use a row's top-level index as the zone's index.
    lvwZones->setRootIsDecorated(false);
    lvwZones->setItemsExpandable(false);
    lvwZones->setUniformRowHeights(true);
    lvwZones->setAllColumnsShowFocus(true);
    lvwZones->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwZones->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwZones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate does not take ownership, so the list is passed as the parent and frees the
    // delegate.
    lvwZones->setItemDelegate(new TZoneListDelegate(*this, lvwZones));

    const auto button = [this](const char* name, const char* text, int y) {
        auto* b = new QPushButton(QLatin1String(text), tshZonesSetup);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(328, y, 75, 25);
        return b;
    };
    btnEdit = button("btnEdit", "&Edit", 18);
    // Nothing is selected yet. From here on lvwZonesClick keeps Edit and Remove in step with the
    // selection.
    btnEdit->setEnabled(false);
    btnAdd = button("btnAdd", "&Add", 74);
    btnRemove = button("btnRemove", "&Remove", 106);
    btnRemove->setEnabled(false);

    Image1 = new QLabel(tshZonesSetup);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 135, 16, 16);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    Label1 = new QLabel(QStringLiteral("The zones are auto-sorted by TRondex"), tshZonesSetup);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(30, 138, 271, 26);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
}

// Builds two dials and two clocks from two recipes, one of each per page, then changes the pair on
// the background page to show the picture. Properties set after a recipe has returned still fall
// in the loading phase, which lasts until the loop at the end.
void TfrmMain::CreateExampleGauges() {
    const TBitmap picture = MakeBackgroundImage();
    const auto make = [](QWidget* page, const char* name, QRect box) {
        auto* g = new TRondex(page);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(box);
        // As when a form is read: collections neither repaint nor re-check
        // zones until the gauge is complete.
        g->BeginLoading();
        g->Scale().SetColor(clWindow);
        g->Scale().SetDecimals(0);
        return g;
    };

    // The half-covered dial: a panel over its lower part with a knob drawn on it.
    const auto dial = [&make](QWidget* page, const char* name) {
        TRondex* g = make(page, name, QRect(2, 4, 249, 145));
        g->SetBevelInner(bvLowered);
        g->SetBevelWidth(2);
        g->SetColor(clWindow);
        TScale& s = g->Scale();
        s.SetAngle(135);
        s.SetAngleOffset(0);
        s.Font().SetName("MS Shell Dlg 2");
        s.Font().SetHeight(-11);
        s.SetMax(100);
        s.TicksMajor().SetLength(15);
        s.TicksMinor().SetCount(4);
        s.TicksMinor().SetLength(10);
        s.SetTicksOffset(-5);
        g->SetUseGDIPlus(false);
        g->Needles().Add().SetAdjustLength(0);
        // Adds one zone to the dial. The calls below add them by rising position: 10, 90 and 100.
        const auto zone = [&s](TColor color, Extended position, bool visible) {
            TZone& z = s.Zones().Add();
            z.SetColor(color);
            z.SetPosition(position);
            z.SetVisible(visible);
        };
        zone(0x00FF8080, 10, true);
        zone(clWindow, 90, false);
        zone(clRed, 100, true);

        // Captures the gauge itself. The panel is its child and the shapes are the panel's, so the
        // gauge outlives those that hold this resolver.
        const TColorResolver resolve = [g](TColor c) { return g->ResolveColor(c); };
        auto* panel = new TPanel(g, resolve);
        panel->setObjectName(QStringLiteral("pnl") + QLatin1String(name));
        panel->SetBevelWidth(2);
        panel->SetColor(clAppWorkSpace);
        panel->setFixedHeight(32);
        auto* knob = new TShape(panel, stCircle, clBlack, clBlack, resolve);
        knob->setObjectName(QStringLiteral("shpKnob"));
        knob->setGeometry(118, 10, 13, 14);
        // Created after the knob and therefore stacked above it. The bar covers x 119 to 129 and
        // the knob 118 to 130, which leaves one pixel of the knob on either side.
        auto* bar = new TShape(panel, stRectangle, clSilver, clGray, resolve);
        bar->setObjectName(QStringLiteral("shpBar"));
        bar->setGeometry(119, 15, 11, 3);
        auto* align = new QVBoxLayout(g);
        // A layout knows nothing of the frame the gauge paints itself, so the frame's width
        // becomes the margin. The stretch above the panel takes the spare height and holds the
        // panel at the bottom at its fixed 32 pixels, also when the gauge is resized.
        const int m = FrameWidth(*g);
        align->setContentsMargins(m, m, m, m);
        align->addStretch(1);
        align->addWidget(panel);
        return g;
    };

    // The clock face: three straight needles over a full circle of 12.
    const auto clock = [&make](QWidget* page, const char* name) {
        TRondex* g = make(page, name, QRect(260, 4, 145, 145));
        g->SetBevelOuter(bvLowered);
        TScale& s = g->Scale();
        s.SetAngle(360);
        s.SetAngleOffset(180);
        s.Font().SetName("Goudy Old Style");
        s.Font().SetStyle(fsBold);
        s.Font().SetHeight(-11);
        s.SetMax(12);
        // SetOptions replaces the whole set, so an option not named here, such as soShowValues, is
        // off.
        s.SetOptions(
            {soHideFirstValue, soShowMajorTicks, soShowMinorTicks, soShowZones, soPictureStretch});
        s.TicksMajor().SetCount(12);
        s.TicksMajor().SetLength(2);
        s.TicksMajor().SetShape(tsCircle);
        s.TicksMinor().SetColor(clBtnShadow);
        s.TicksMinor().SetCount(5);
        s.TicksMinor().SetLength(1);
        s.TicksMinor().SetShape(tsCircle);
        s.SetTicksOffset(0);
        g->SetUseGDIPlus(true);
        struct THand {
            // The order of the hands is hour, minute, second, and ShowTime addresses them by those
            // indexes. The positions are on the scale of 12 and hold until the first tick: 8 for
            // the hour, 6 for 30 minutes and 5 for 25 seconds.
            std::int32_t Adjust, Radius;
            TColor Color;
            Extended Position;
            std::int32_t Width;
        };
        for (const THand& h : {THand{-20, 3, 0x00707000, 8, 5}, THand{-5, 3, clTeal, 6, 3},
                               THand{-1, 1, clRed, 5, 1}}) {
            TNeedle& n = g->Needles().Add();
            n.SetShape(nsStraight);
            n.SetAdjustLength(h.Adjust);
            n.Center().SetRadius(h.Radius);
            n.SetColor(h.Color);
            n.SetPosition(h.Position);
            n.SetWidth(h.Width);
        }
        g->SetPosition(8);
        return g;
    };

    Rondex1 = dial(tshOtherExamples, "Rondex1");
    Rondex2 = clock(tshOtherExamples, "Rondex2");

    Rondex3 = dial(tshBackgroundImage, "Rondex3");
    Rondex3->Scale().SetOptions(
        {soShowMajorTicks, soShowMinorTicks, soShowValues, soShowZones, soPictureStretch});
    Rondex3->Scale().Picture().SetBitmap(picture);
    Rondex3->Scale().TicksMajor().SetColor(clYellow);
    Rondex3->Scale().TicksMajor().SetWidth(2);
    Rondex3->Scale().TicksMinor().SetColor(clYellow);
    Rondex3->Needles().Items(0).SetColor(clWhite);

    Rondex4 = clock(tshBackgroundImage, "Rondex4");
    Rondex4->SetBevelOuter(bvNone);
    // Adds one option to those the clock recipe chose; passing it alone would switch the others
    // off.
    Rondex4->Scale().SetOptions(Rondex4->Scale().Options() | soPictureTransparent);
    Rondex4->Scale().Picture().SetBitmap(picture);
    Rondex4->Scale().TicksMajor().SetColor(clYellow);
    Rondex4->Scale().TicksMinor().SetColor(clWhite);
    // Indexed like the needles in the clock recipe: hour, minute, second.
    const TColor hands[] = {0x0000F0F0, clYellow, clRed};
    for (int i = 0; i < 3; ++i)
        Rondex4->Needles().Items(i).SetColor(hands[i]);

    // Ends the loading phase that make began. A gauge added above has to be listed here as well,
    // or it stays in that phase.
    for (TRondex* g : {Rondex1, Rondex2, Rondex3, Rondex4})
        g->EndLoading();
}

// Wires the controls to the handler methods. The value and toggle signals also fire when code
// changes a control, which FormCreate and several handlers use on purpose to update dg. Where one
// handler serves several controls, the lambda captures the control and passes it on as the sender.
void TfrmMain::ConnectHandlers() {
    connect(trbPosition, &QSlider::valueChanged, this, [this] { trbPositionChange(); });
    connect(trbAngle, &QSlider::valueChanged, this, [this] { trbAngleChange(); });
    for (TSpinEdit* spin :
         {spnNeedleWidth, spnNeedleAdjust, spnKnobRadius, spnScaleMax, spnScaleMin, spnScaleWidth,
          spnMargin, spnDecimals, spnTicksOffset, spnMajorCount, spnMajorLength, spnMajorWidth,
          spnMinorCount, spnMinorLength, spnMinorWidth})
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] { spnGeneralChange(spin); });
    for (QCheckBox* box :
         {chkShowNeedle, chkShowKnob, chkShowScale, chkShowZones, chkShowMajorTicks,
          chkShowMinorTicks, chkShowValues, chkZonesAsPercentage})
        connect(box, &QCheckBox::toggled, this, [this, box] { chkGeneralClick(box); });
    connect(chkAuto, &QCheckBox::toggled, this, [this] { chkAutoClick(); });
    connect(chkUseGDIPlus, &QCheckBox::toggled, this, [this] { chkUseGDIPlusClick(); });
    for (QCheckBox* box :
         {chkSmoothNeedle, chkReadout, chkFormatValues, chkReadableLabels, chkInteractive})
        connect(box, &QCheckBox::toggled, this, [this] { chkFeatureClick(); });
    // The radio groups report through a plain callback instead of a signal. It is assigned only
    // now, after CreateLayout has selected the first items.
    grpNeedleShape->OnClick = [this] { grpNeedleShapeClick(); };
    grpOrientation->OnClick = [this] { grpOrientationClick(); };
    grpDirection->OnClick = [this] { grpDirectionClick(); };
    grpTickShape->OnClick = [this] { grpTickShapeClick(); };
    grpCaptionLayout->OnClick = [this] { grpCaptionLayoutClick(); };
    connect(edtCaption, &QLineEdit::textChanged, this, [this] { edtCaptionChange(); });
    for (TColorPanel* panel :
         {pnlRondexColor, pnlNeedleColor, pnlCenterColor, pnlMajorColor, pnlMinorColor})
        panel->OnClick = [this, panel] { pnlGeneralColorClick(panel); };
    for (QPushButton* button : {btnScaleFont, btnCaptionFont})
        connect(button, &QPushButton::clicked, this,
                [this, button] { btnGeneralFontClick(button); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(tmrPosition, &QTimer::timeout, this, [this] { tmrPositionTimer(); });
    connect(tmrClock, &QTimer::timeout, this, [this] { tmrClockTimer(); });

    // Selection and current row are separate in Qt and can change independently, so both refresh
    // the buttons, as does a click on an item.
    connect(lvwZones, &QTreeWidget::itemSelectionChanged, this, [this] { lvwZonesChange(); });
    connect(lvwZones, &QTreeWidget::currentItemChanged, this, [this] { lvwZonesChange(); });
    connect(lvwZones, &QTreeWidget::itemClicked, this, [this] { lvwZonesClick(); });
    connect(lvwZones, &QTreeWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
}

// Creates the main gauge and gives it its starting state, partly directly and partly through the
// controls. Only here does dg become valid, which is why the handlers that dereference it must not
// run earlier.
void TfrmMain::FormCreate() {
    dg = new TRondex(this);
    dg->setObjectName(QStringLiteral("Caption"));
    dg->SetCaption("Caption");
    dg->show();
    dg->Needles().Add();
    dg->setGeometry(12, 12, 250, 250);
    dg->SetColor(clMoneyGreen);
    dg->Font().SetName("Arial");
    dg->Scale().Font().SetName("Arial");
    // Set before the zones and the scale range, so zone events raised during the rest of the
    // set-up are logged too.
    dg->OnNeedleZoneEnter = [this](TObject* s, std::int32_t n, std::int32_t z) {
        RondexNeedleZoneEnter(s, n, z);
    };
    dg->OnNeedleZoneExit = [this](TObject* s, std::int32_t n, std::int32_t z) {
        RondexNeedleZoneExit(s, n, z);
    };
    // Only input raises it, so it does nothing until "Interactive" is checked.
    dg->OnChange = [this](TObject*) { dgChange(); };
    // Five zones at 20, 40, 60, 80 and 100, coloured red, yellow, lime, yellow and red.
    for (int i = 1; i <= 5; ++i) {
        TZone& z = dg->Scale().Zones().Add();
        z.SetPosition(20 * i);
        z.SetColor(i == 1 || i == 5 ? clRed : i == 3 ? clLime : clYellow);
    }
    TScale& s = dg->Scale();
    s.SetWidth(16);
    s.SetTicksOffset(-8);
    s.TicksMajor().SetLength(16);
    s.TicksMajor().SetCount(10);
    s.TicksMinor().SetLength(8);
    s.TicksMinor().SetCount(5);

    // A control signals only a real change. The maximum already shows 100 from its row, so this
    // call is silent, whereas the minimum, the decimals and the check box differ from their first
    // values and reach dg through their handlers. The new minimum also brings the slider's range
    // to that of the scale.
    spnScaleMax->setValue(100);
    spnScaleMin->setValue(-100);
    spnDecimals->setValue(1);
    chkZonesAsPercentage->setChecked(true);

    // The panels and font buttons take their look from the gauge, so this follows the settings
    // above. They also remember these values as the starting point for their dialogs.
    const TNeedle& needle = dg->Needles().Items(0);
    pnlRondexColor->SetColor(dg->Color());
    pnlNeedleColor->SetColor(needle.Color());
    pnlCenterColor->SetColor(needle.Center().Color());
    pnlMajorColor->SetColor(s.TicksMajor().Color());
    pnlMinorColor->SetColor(s.TicksMinor().Color());
    btnCaptionFont->setFont(ToQFont(dg->Font()));
    btnScaleFont->setFont(ToQFont(s.Font()));
    dg->OnPaint = [this](TObject* sender) { dgPaint(sender); };
    UpdateZoneList();
}

// --- Handlers ----------------------------------------------------------------

void TfrmMain::trbPositionChange() {
    // One slider value goes to the main gauge and both dials; the clocks are left to ShowTime. The
    // null test in the loop covers a change of the slider while a gauge has not been created.
    const int p = trbPosition->value();
    for (TRondex* g : {dg, Rondex1, Rondex3})
        if (g) g->SetPosition(p);
}

void TfrmMain::trbAngleChange() {
    dg->Scale().SetAngle(trbAngle->value());
}

// Finds the setting by comparing the sender with the known spin edits and writes that one value
// only. A new spin edit needs a branch here, otherwise its changes are ignored. The two scale ends
// also resize the slider.
void TfrmMain::spnGeneralChange(QObject* Sender) {
    TNeedle& n = dg->Needles().Items(0);
    TScale& s = dg->Scale();
    const auto value = [](TSpinEdit* spin) { return spin->value(); };
    if (Sender == spnNeedleWidth) {
        n.SetWidth(value(spnNeedleWidth));
    } else if (Sender == spnNeedleAdjust) {
        n.SetAdjustLength(value(spnNeedleAdjust));
    } else if (Sender == spnKnobRadius) {
        n.Center().SetRadius(value(spnKnobRadius));
    } else if (Sender == spnScaleMax) {
        s.SetMax(value(spnScaleMax));
        FollowScaleRange();
    } else if (Sender == spnScaleMin) {
        s.SetMin(value(spnScaleMin));
        FollowScaleRange();
    } else if (Sender == spnScaleWidth) {
        s.SetWidth(value(spnScaleWidth));
    } else if (Sender == spnMargin) {
        s.SetMargin(value(spnMargin));
    } else if (Sender == spnDecimals) {
        s.SetDecimals(value(spnDecimals));
    } else if (Sender == spnTicksOffset) {
        s.SetTicksOffset(value(spnTicksOffset));
    } else if (Sender == spnMajorCount) {
        s.TicksMajor().SetCount(value(spnMajorCount));
    } else if (Sender == spnMajorLength) {
        s.TicksMajor().SetLength(value(spnMajorLength));
    } else if (Sender == spnMajorWidth) {
        s.TicksMajor().SetWidth(value(spnMajorWidth));
    } else if (Sender == spnMinorCount) {
        s.TicksMinor().SetCount(value(spnMinorCount));
    } else if (Sender == spnMinorLength) {
        s.TicksMinor().SetLength(value(spnMinorLength));
    } else if (Sender == spnMinorWidth) {
        s.TicksMinor().SetWidth(value(spnMinorWidth));
    }
}

void TfrmMain::FollowScaleRange() {
    // Taken from the scale rather than from the spin edit: a maximum typed
    // below the minimum leaves the scale at the minimum, and a slider whose
    // one end passes the other moves that other end and never moves it back.
    // Both ends are set at once, so neither is pushed by the other.
    const TScale& s = dg->Scale();
    // Rounds to the nearest whole number and clamps before the cast, because converting a
    // floating-point value outside the range of int is undefined.
    const auto whole = [](Extended v) {
        return int(std::clamp<Extended>(std::nearbyint(v), INT_MIN, INT_MAX));
    };
    // A slider value outside the new range is pulled in, and that raises valueChanged. With the
    // slider at 80 and the maximum lowered to 50 it moves to 50, and trbPositionChange takes the
    // gauges along.
    trbPosition->setRange(whole(s.Min()), whole(s.Max()));
    AdjustPositionTicks();
}

void TfrmMain::AdjustPositionTicks() {
    // Qt's styles draw one mark per interval, and their loop would run past
    // INT_MAX near the top of the range: widen the interval for large ranges
    // and drop the marks where even that cannot be walked safely.
    const std::int64_t range = std::int64_t(trbPosition->maximum()) - trbPosition->minimum();
    // Grows tenfold until at most 200 intervals fit. A range of 200 keeps 10 and gets 20
    // intervals; a range of 10000 would get 1000 and so moves up to 100, which gives 100. The
    // arithmetic is 64-bit because the range itself can exceed an int.
    std::int64_t interval = 10;
    while (range / interval > 200)
        interval *= 10;
    // Both the interval and the first step past the maximum must still fit in an int. With the
    // maximum at INT_MAX the second test fails, and the marks are dropped.
    const bool safe =
        interval <= INT_MAX / 2 && std::int64_t(trbPosition->maximum()) + 1 + interval <= INT_MAX;
    trbPosition->setTickInterval(safe ? int(interval) : 0);
    trbPosition->setTickPosition(safe ? QSlider::TicksBothSides : QSlider::NoTicks);
}

// Ignores which box was clicked and writes the state of the whole set again, so the gauge matches
// the boxes after any single change.
void TfrmMain::chkGeneralClick(QObject*) {
    TNeedle& n = dg->Needles().Items(0);
    TScale& s = dg->Scale();
    n.SetVisible(chkShowNeedle->isChecked());
    n.Center().SetVisible(chkShowKnob->isChecked());
    s.SetVisible(chkShowScale->isChecked());
    // Reads the current options, changes one and writes the set back. Options managed elsewhere,
    // such as the soAutoLabels of chkFeatureClick, survive that way.
    const auto option = [&s](TScaleOption o, const QCheckBox* box) {
        TScaleOptions options = s.Options();
        if (box->isChecked())
            options.Include(o);
        else
            options.Exclude(o);
        s.SetOptions(options);
    };
    option(soShowZones, chkShowZones);
    option(soShowMajorTicks, chkShowMajorTicks);
    option(soShowMinorTicks, chkShowMinorTicks);
    option(soShowValues, chkShowValues);
    option(soZonesAsPercentage, chkZonesAsPercentage);
    // A box whose parent feature is hidden is greyed out but keeps its check mark, so the earlier
    // choice returns together with the parent.
    chkShowKnob->setEnabled(chkShowNeedle->isChecked());
    for (QCheckBox* box : {chkShowZones, chkShowMajorTicks, chkShowMinorTicks, chkShowValues})
        box->setEnabled(chkShowScale->isChecked());
}

void TfrmMain::chkFeatureClick() {
    // Applies the five opt-in features together, whichever box was toggled. An animation time of 0
    // stands for the unchecked state.
    dg->Needles().Items(0).SetAnimationTime(chkSmoothNeedle->isChecked() ? SmoothNeedleTime : 0);
    // The texts are baked into the scale image, so a new hook redraws it.
    dg->OnFormatValue = chkFormatValues->isChecked() ? TFormatValueEvent(SignedValueText) : nullptr;
    dg->InvalidateGauge();
    // Changes only the label option and leaves the ones written by chkGeneralClick as they are.
    TScaleOptions options = dg->Scale().Options();
    if (chkReadableLabels->isChecked())
        options.Include(soAutoLabels);
    else
        options.Exclude(soAutoLabels);
    dg->Scale().SetOptions(options);
    dg->SetInteractive(chkInteractive->isChecked());
    dg->SetShowReadout(chkReadout->isChecked());
}

void TfrmMain::dgChange() {
    // The gauge holds the finer value; the track bar only shows it, so its
    // own change must not round the needle back to a whole number.
    const QSignalBlocker quiet(trbPosition);
    // If a drag leaves the gauge at 12.4, the slider shows 12; with its signal on,
    // trbPositionChange would set the gauge to 12. The blocked signal also means that the two
    // dials do not follow a drag on dg. The clamp holds the rounded value within the slider's
    // range before the cast.
    trbPosition->setValue(int(std::clamp<Extended>(std::round(dg->Position()),
                                                   trbPosition->minimum(),
                                                   trbPosition->maximum())));
}

void TfrmMain::chkAutoClick() {
    if (chkAuto->isChecked())
        tmrPosition->start();
    else
        tmrPosition->stop();
}

void TfrmMain::chkUseGDIPlusClick() {
    // Without a renderer the method only explains why and touches no gauge.
    if (!GdiPlusLoaded()) {
        QMessageBox::information(this, QLatin1String(ApplicationTitle), RendererMissingMessage());
        return;
    }
    // Brings all five gauges to the same setting. Before the first toggle they differ, since the
    // clocks are created with it on and the dials with it off.
    for (TRondex* g : {dg, Rondex1, Rondex2, Rondex3, Rondex4})
        g->SetUseGDIPlus(chkUseGDIPlus->isChecked());
}

void TfrmMain::grpNeedleShapeClick() {
    // Index -1, meaning no item, matches neither test and leaves the shape alone.
    // grpDirectionClick works the same way.
    const int i = grpNeedleShape->ItemIndex();
    if (i == 0) dg->Needles().Items(0).SetShape(nsArrow);
    if (i == 1) dg->Needles().Items(0).SetShape(nsStraight);
}

void TfrmMain::grpOrientationClick() {
    static constexpr TScaleAlignment aligns[] = {saCenter, saLeft, saLeftBottom, saRight,
                                                 saRightBottom};
    const int i = grpOrientation->ItemIndex();
    if (i < 0 || i > 4) return;
    dg->Scale().SetAlign(aligns[i]);
    // The widest angle the slider may keep for the chosen alignment; the centred one leaves it
    // free. At 270, choosing Left moves the slider to 180, and its signal passes that on to the
    // scale. The angle is only ever lowered here, so going back to Center does not restore 270.
    int limit = INT_MAX;
    if (aligns[i] == saLeft || aligns[i] == saRight) limit = 180;
    if (aligns[i] == saLeftBottom || aligns[i] == saRightBottom) limit = 90;
    if (trbAngle->value() > limit) trbAngle->setValue(limit);
}

void TfrmMain::grpDirectionClick() {
    const int i = grpDirection->ItemIndex();
    if (i == 0) dg->Scale().SetDirection(sdCW);
    if (i == 1) dg->Scale().SetDirection(sdCCW);
}

void TfrmMain::grpTickShapeClick() {
    const int i = grpTickShape->ItemIndex();
    if (i != 0 && i != 1) return;
    // One choice sets the shape of both kinds of tick.
    const TTickShape shape = i == 0 ? tsLine : tsCircle;
    dg->Scale().TicksMajor().SetShape(shape);
    dg->Scale().TicksMinor().SetShape(shape);
    // Circles get much smaller lengths than lines. The values go through the spin edits, so their
    // handler updates the gauge and the numbers on show stay in step with it.
    spnMajorLength->setValue(i == 0 ? 15 : 3);
    spnMinorLength->setValue(i == 0 ? 10 : 1);
}

void TfrmMain::grpCaptionLayoutClick() {
    static constexpr TCaptionLayout layouts[] = {clAboveCenter, clBelowCenter, clBottom, clCenter,
                                                 clTop};
    const int i = grpCaptionLayout->ItemIndex();
    // The test keeps an index of -1 from reading outside the table.
    if (i >= 0 && i <= 4) dg->SetCaptionLayout(layouts[i]);
}

void TfrmMain::pnlGeneralColorClick(QObject* Sender) {
    auto* panel = qobject_cast<TColorPanel*>(Sender);
    if (!panel) return;
    // The dialog knows only real colours, so a system colour is resolved first.
    dlgColor->setCurrentColor(ToQColor(panel->Color(), [this](TColor c) { return ColorToRGB(c); }));
    if (dlgColor->exec() != QDialog::Accepted) return;
    // What comes back is a plain colour. Accepting the dialog unchanged on a panel holding a
    // system colour therefore replaces it with the RGB value it had at that moment.
    const TColor color = FromQColor(dlgColor->currentColor());
    panel->SetColor(color);
    TNeedle& n = dg->Needles().Items(0);
    if (panel == pnlRondexColor) dg->SetColor(color);
    if (panel == pnlNeedleColor) n.SetColor(color);
    if (panel == pnlCenterColor) n.Center().SetColor(color);
    if (panel == pnlMajorColor) dg->Scale().TicksMajor().SetColor(color);
    if (panel == pnlMinorColor) dg->Scale().TicksMinor().SetColor(color);
}

void TfrmMain::btnGeneralFontClick(QObject* Sender) {
    auto* button = qobject_cast<QPushButton*>(Sender);
    // Also covers a failed cast: null differs from both buttons, so button is valid from here on.
    if (button != btnCaptionFont && button != btnScaleFont) return;
    TFont& target = button == btnCaptionFont ? dg->Font() : dg->Scale().Font();
    // The dialog lists installed families only: a stored name drawn with a
    // look-alike ("Arial") would open it on Qt's fallback family instead, so
    // it opens on the family actually drawn.
    QFont preset = button->font();
    // QFontInfo reports the font that was matched, whereas the font object keeps the name that was
    // asked for. The drawn name is kept for the comparison after the dialog.
    const QString drawn = QFontInfo(preset).family();
    preset.setFamily(drawn);
    dlgFont->setCurrentFont(preset);
    if (dlgFont->exec() != QDialog::Accepted) return;
    QFont chosen = dlgFont->selectedFont();
    // The family left as it was keeps the name it is stored under, so a
    // size or style change does not rename the font after its stand-in.
    if (chosen.family().compare(drawn, Qt::CaseInsensitive) == 0)
        chosen.setFamily(QString::fromStdString(target.Name()));
    // The button shows the choice and also stores it, since the next opening of the dialog starts
    // from the button's font.
    button->setFont(chosen);
    AssignQFont(target, chosen);
}

void TfrmMain::edtCaptionChange() {
    // Runs at each change of the text, so the gauge follows the typing. The caption is handed over
    // as UTF-8.
    dg->SetCaption(edtCaption->text().toStdString());
}

void TfrmMain::tmrPositionTimer() {
    // 64-bit, since the track bar's range may span the whole int range.
    const std::int64_t min = trbPosition->minimum(), max = trbPosition->maximum();
    const std::int64_t p = trbPosition->value();
    // The first tick heads for the nearer end: at 30 in a range of -100 to 100, 130 below is more
    // than 70 above, so it goes up. The two tests that follow turn the sweep around at the ends.
    if (SweepDirection == 0) SweepDirection = p - min > max - p ? 1 : -1;
    if (p <= min) SweepDirection = 1;
    if (p >= max) SweepDirection = -1;
    // The clamp keeps the step inside the range, also when minimum and maximum are equal. The
    // slider's own signal then moves the gauges.
    trbPosition->setValue(int(std::clamp(p + SweepDirection, min, max)));
}

void TfrmMain::tmrClockTimer() {
    const QTime now = QTime::currentTime();
    ShowTime(now.hour(), now.minute(), now.second());
}

// Sets the hands of both clocks. main.cpp calls it with a fixed time for a repeatable picture and
// stops tmrClock first, because the next tick would otherwise put the current time back.
void TfrmMain::ShowTime(int H, int M, int S) {
    TNeedles& hands = Rondex2->Needles();
    hands.Items(0).SetPosition(Extended(H - 12) + Extended(M) / 60);
    // Sixty minutes spread over a scale of 12, as do the seconds in the next line: 10 minutes
    // stand at 2 and 30 seconds at 6.
    hands.Items(1).SetPosition(Extended(M) * 12 / 60);
    hands.Items(2).SetPosition(Extended(S) * 12 / 60);
    // Rondex4 copies the positions from Rondex2, so the time is worked out once and both clocks
    // agree.
    for (int i = 0; i < 3; ++i)
        Rondex4->Needles().Items(i).SetPosition(hands.Items(i).Position());
}

void TfrmMain::dgPaint(TObject*) {
    // A paint too quick to be measured has no rate.
    const Extended t = dg->PaintTime();
    // The reciprocal of the last paint's duration in seconds, as a whole number: 0.002 becomes
    // "500". A time of 0 clears the caption instead of dividing by it.
    pnlRondexColor->SetCaption(t > 0 ? QString::asprintf("%.0f", double(1 / t)) : QString());
}

void TfrmMain::RondexNeedleZoneEnter(TObject* Sender, std::int32_t N, std::int32_t Z) {
    // The cast gives null for a sender that is no gauge; the entry is then still logged, but
    // without the test for the highest zone.
    const auto* gauge = dynamic_cast<const TRondexBase*>(Sender);
    QString suffix;
    // Tested first, so if there is a single zone it counts as too low. With the five starting
    // zones, 0 is too low and 4 too high.
    if (Z == 0)
        suffix = QStringLiteral(" (too LOW)");
    else if (gauge && Z == gauge->Scale().Zones().Count() - 1)
        suffix = QStringLiteral(" (too HIGH)");
    Memo1->appendPlainText(QString::asprintf("Needle %d has entered Zone %d", N, Z) + suffix);
}

void TfrmMain::RondexNeedleZoneExit(TObject*, std::int32_t N, std::int32_t Z) {
    Memo1->appendPlainText(QString::asprintf("Needle %d has exitted Zone %d", N, Z));
}

void TfrmMain::btnCloseClick() {
    close();
}

// --- The zones page ----------------------------------------------------------

void TfrmMain::UpdateZoneList() {
    // Throws the rows away and reads the zones afresh, so row i again stands for zone i after an
    // edit has re-sorted them or a removal has shifted them. The selection is lost with the old
    // rows.
    lvwZones->clear();
    const TZones& zones = dg->Scale().Zones();
    for (std::int32_t i = 0; i < zones.Count(); ++i) {
        const TZone& z = zones.Items(i);
        auto* item = new QTreeWidgetItem(lvwZones);
        item->setText(0, QString::number(i));
        item->setText(1, FloatToStr(z.Position()));
        item->setText(2, QLatin1String(BooleanTexts[z.Visible() ? 1 : 0]));
        // This text is more than display: lvwZonesCustomDrawSubItem parses it back to colour the
        // cell.
        item->setText(3, ColorToString(z.Color()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setTextAlignment(3, Qt::AlignCenter);
    }
    // Brings the buttons in line with the new, unselected list.
    lvwZonesChange();
}

void TfrmMain::lvwZonesChange() {
    lvwZonesClick();
}

void TfrmMain::lvwZonesClick() {
    // The selection alone decides: without a selected row both buttons are off.
    btnEdit->setEnabled(!lvwZones->selectedItems().isEmpty());
    btnRemove->setEnabled(btnEdit->isEnabled());
}

// Returns the background for one cell, called by the list's delegate while it prepares the cell.
// Only column 3 gets a colour of its own; the others get the list's normal base colour.
QColor TfrmMain::lvwZonesCustomDrawSubItem(const QTreeWidgetItem* Item, int SubItem) const {
    const QColor own = lvwZones->palette().color(QPalette::Base);
    if (SubItem != 3 || !Item) return own;
    try {
        // Reads the colour from the cell's text and resolves it, since the text may name a system
        // colour. A text that cannot be converted falls back to the base colour rather than
        // letting an exception out of a paint.
        return ToQColor(StringToColor(Item->text(3)), [this](TColor c) { return ColorToRGB(c); });
    } catch (const EConvertError&) {
        return own;
    }
}

void TfrmMain::ShowException(const std::exception& Error) {
    QMessageBox::critical(this, QLatin1String(ApplicationTitle),
                          QString::fromStdString(Error.what()));
}

// Also reached by a double click, so it checks the selection itself instead of relying on the
// button being enabled.
void TfrmMain::btnEditClick() {
    const QList<QTreeWidgetItem*> selected = lvwZones->selectedItems();
    if (selected.isEmpty()) return;
    const int i = lvwZones->indexOfTopLevelItem(selected.first());
    // Qt does not support exceptions passing through its event loop, so errors are caught within
    // the handler and shown in a message box. Add and Remove do the same.
    try {
        TZone& zone = dg->Scale().Zones().Items(i);
        auto editor =
            std::make_unique<TfrmZoneEditor>(this, [this](TColor c) { return ColorToRGB(c); });
        editor->SetZoneColor(zone.Color());
        editor->SetAsPercentage(chkZonesAsPercentage->isChecked());
        editor->SetZonePosition(zone.Position());
        editor->SetZoneVisible(zone.Visible());
        // The dialog works on its own values, so cancelling leaves the zone as it was.
        if (editor->exec() != QDialog::Accepted) return;
        // The same zone throughout, even when its new position has moved it.
        CopyEditorToZone(*editor, zone);
        UpdateZoneList();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TfrmMain::btnAddClick() {
    try {
        auto editor =
            std::make_unique<TfrmZoneEditor>(this, [this](TColor c) { return ColorToRGB(c); });
        // A new zone is offered in the gauge's own colour, at position 0 and visible.
        editor->SetZoneColor(dg->Color());
        editor->SetAsPercentage(chkZonesAsPercentage->isChecked());
        editor->SetZonePosition(0);
        editor->SetZoneVisible(true);
        if (editor->exec() != QDialog::Accepted) return;
        // The zone is created only after the dialog has been accepted, so cancelling adds nothing.
        CopyEditorToZone(*editor, dg->Scale().Zones().Add());
        UpdateZoneList();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TfrmMain::btnRemoveClick() {
    const QList<QTreeWidgetItem*> selected = lvwZones->selectedItems();
    if (selected.isEmpty()) return;
    try {
        // The row's place in the list is the zone's index. Later zones move up by one, so the list
        // has to be rebuilt before another index is taken from it.
        dg->Scale().Zones().Delete(lvwZones->indexOfTopLevelItem(selected.first()));
        UpdateZoneList();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

} // namespace rondex::demo
