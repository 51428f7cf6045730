// SPDX-License-Identifier: MIT
#include "testapp/hiInlineCode_388A3D0.h"

#include "testapp/Widgets.h"

#include <FL/Fl_Group.H>

namespace rondex::testapp {

// Makes and configures the gauge when told to, then passes incoming values to it as positions.
// doCreate leads to Create, which asks the Parent link for the control to build in; doPosition
// leads to SetPosition. Both share FGauge, which is empty until Create has run, so creation has to
// come first for a position to have effect.
ThiInlineCode_388A3D0::ThiInlineCode_388A3D0()
    : TElement("InlineCode"), doCreate([this](const TData&) { Create(); }),
      doPosition([this](const TData& Data) { SetPosition(Data); }) {}

ThiInlineCode_388A3D0::~ThiInlineCode_388A3D0() = default;

void ThiInlineCode_388A3D0::Create() {
    Fl_Group* parent = nullptr;
    const TData link = Parent.Read();
    // Data of another kind, a null control or one that is not a group all leave parent null, and
    // the gauge is then made without one.
    if (const auto* w = std::get_if<Fl_Widget*>(&link); w && *w) parent = (*w)->as_group();

    // Frees an earlier gauge before the new one is built; assignment alone would have both alive
    // in the same parent for a moment.
    FGauge.reset();
    FGauge = std::make_unique<light::TRondex>(parent);                     // 1
    light::TRondex& g = *FGauge;
    light::TPaintBox& control = *g.Control();
    TScale& scale = g.Scale();
    control.SetAlign(light::caClient);                                     // 2
    control.SetColor(clMoneyGreen);                                        // 3
    scale.SetAngle(135);                                                   // 4
    scale.SetColor(clCream);                                               // 5
    // The cast also yields null for a null parent, so the fonts are taken over only from a real
    // TPanel.
    if (auto* panel = dynamic_cast<TPanel*>(parent)) {                     // 6
        control.SetFont(panel->Font());
        control.CanvasFont().Assign(panel->CanvasFont());
    }
    g.SetCaptionLayout(clAboveCenter);                                     // 7
    scale.SetCaption("TEST");                                              // 8
    scale.TicksMajor().SetLength(20);                                      // 9
    scale.TicksMinor().SetLength(10);
    scale.SetWidth(15);                                                    // 10
    scale.SetTicksOffset(-5);
    scale.SetDecimals(0);
    g.SetBevelInner(bvLowered);                                            // 11
    g.SetBevelWidth(2);
    control.SetColor(LightSystemColor(COLOR_WINDOW));                      // 12
    TNeedle& needle = g.Needles().Add();                                   // 13
    needle.SetAdjustLength(0);
    needle.SetColor(clTeal);
    needle.SetWidth(2);
    static constexpr struct { TColor Color; int Position; } zones[] = {   // 14
        {clLime, 70}, {clYellow, 90}, {clRed, 100}};
    for (const auto& z : zones) {
        TZone& zone = scale.Zones().Add();
        zone.SetColor(z.Color);
        zone.SetPosition(z.Position);
        zone.SetVisible(true);
    }
    g.SetUseGDIPlus(true);                                                 // 15
    scale.SetMax(100);                                                     // 16
    scale.SetMin(0);
    g.SetPosition(35);                                                     // 17
    // 18: the caption of step 8 is stored without a word to anyone, so the
    // scale image is made stale here, not merely repainted.
    g.InvalidateGauge();
    if (parent) parent->redraw();
}

void ThiInlineCode_388A3D0::SetPosition(const TData& Data) {
    // A value that arrives before the gauge exists is dropped, not kept for later.
    if (!FGauge) return;
    // Text and real numbers are accepted too: 62.5 becomes 62, and text that is no number becomes
    // 0.
    const std::int32_t value = ToInteger(Data);
    FGauge->SetPosition(value);
    // Passes both the value asked for and the position the gauge reports afterwards, so a listener
    // can compare them.
    if (OnPositionSet) OnPositionSet(value, FGauge->Position());
}

} // namespace rondex::testapp
