// SPDX-License-Identifier: MIT
#include "testapp/Schemes.h"

#include "cairocanvas/CairoCanvas.h"

namespace rondex::testapp {

// Builds the window and its controls as elements, wires events to inputs, starts the result and
// can paint it into a bitmap. Element lists own everything made here; the member pointers only
// borrow. Random values requested by the timer's event and moves of the track bar both end at the
// same position input, while the check box drives the timer through a switch. Until Start has led
// to the gauge being created, Render has none to draw.
TClassChildPanel_3C1F750::TClassChildPanel_3C1F750(Fl_Group& Host) {
    FPanel = &FElements.Make<THiPanel>(
        Host, THiPanel::TSettings{115, 20, 255, 155, LightSystemColor(COLOR_BTNFACE), 8});
}

TClassMainForm_37EC260::TClassMainForm_37EC260() {
    FMainForm = &FElements.Make<THiMainForm>(
        THiMainForm::TSettings{"Test_Rondex", 0, 0, 410, 229, true, 255, "MS Sans Serif", 0});
    TMainWindow& window = FMainForm->Window();
    FInlineCode = &FElements.Make<ThiInlineCode_388A3D0>();
    FMultiElement = &FElements.Make<THiMultiElement>(window);
    FTimer = &FElements.Make<THiTimer>(THiTimer::TSettings{400, true, 0});
    FRandom = &FElements.Make<THiRandom>(THiRandom::TSettings{40, 90});
    FSwitch = &FElements.Make<THiSwitch>(true);
    FCheckBox = &FElements.Make<THiCheckBox>(window, THiCheckBox::TSettings{"Auto", 20, 20, 55, 20, true});
    FTrackBar = &FElements.Make<THiTrackBar>(
        window, THiTrackBar::TSettings{true, 10, 65, 100, 30, 0, 100, 0, 10, 16});
    FStatusBar = &FElements.Make<THiStatusBar>(window, "");

    // Links store bare addresses, which stay valid while the list grows because each element has
    // its own heap allocation.
    Link(FMainForm->onCreate, FInlineCode->doCreate);
    Link(FInlineCode->Parent, FMultiElement->Control);
    Link(FTimer->onTimer, FRandom->doRandom);
    Link(FRandom->onRandom, FInlineCode->doPosition);
    Link(FCheckBox->onClick, FSwitch->doSwitch);
    Link(FSwitch->onOn, FTimer->doTimer);
    Link(FSwitch->onOff, FTimer->doStop);
    Link(FTrackBar->onPosition, FInlineCode->doPosition);
}

TClassMainForm_37EC260::~TClassMainForm_37EC260() { FElements.Clear(); }

void TClassMainForm_37EC260::Start(bool Show) {
    if (Show)
        FMainForm->Show();
    else
        FMainForm->onCreate.Fire();
    // Runs after the creation event, since a position arriving before the gauge exists is dropped.
    for (std::size_t i = 0; i < FElements.Count(); ++i) FElements.Item(i).Start();
}

namespace {

// Paints parents before children, so children end up on top; a hidden group hides its whole
// subtree. FLTK coordinates are relative to the window, so recursion adds no offset: a child 5
// pixels inside a group at x 115 reports 120 and is drawn there.
void RenderChildren(Fl_Group& Group, TCanvas& Canvas, light::TRondex* Gauge) {
    for (int i = 0; i < Group.children(); ++i) {
        Fl_Widget* w = Group.child(i);
        if (!w->visible()) continue;
        if (auto* r = dynamic_cast<TRenderable*>(w)) r->Render(Canvas, w->x(), w->y());
        if (Gauge && w == Gauge->Control()) {
            // As the control paints itself: the whole gauge into an image of
            // its size, then one copy.
            const TRect client = Gauge->Control()->ClientRect();
            if (!client.IsEmpty()) {
                TBitmap image(client.Right, client.Bottom);
                {
                    // The inner scope destroys this canvas before the image is copied.
                    light::TCairoCanvas gaugeCanvas(image);
                    Gauge->Paint(gaugeCanvas, client);
                }
                Canvas.Draw(w->x(), w->y(), image);
            }
        }
        if (Fl_Group* g = w->as_group()) RenderChildren(*g, Canvas, Gauge);
    }
}

} // namespace

TBitmap TClassMainForm_37EC260::Render() {
    TMainWindow& window = FMainForm->Window();
    TBitmap image(window.w(), window.h());
    if (image.Empty()) return image;
    {
        light::TCairoCanvas canvas(image);
        window.Render(canvas, 0, 0);
        RenderChildren(window, canvas, FInlineCode->Gauge());
    }
    return image;
}

} // namespace rondex::testapp
