// SPDX-License-Identifier: MIT
// The lightweight edition's report of a misused collection: a real modal
// "String-Debug" box, after which the program goes on.
#include "LightTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <string>
#include <vector>

namespace rondex::testing {
namespace {

struct TSeenBox {
    std::string Title;
    std::string Text;
    std::vector<std::string> Buttons;
    int Tries = 0;
};

// Finds the box among the open windows, notes what it shows and closes it,
// as a user pressing its button would.
void CloseBox(void* Data) {
    auto* seen = static_cast<TSeenBox*>(Data);
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (!w->modal()) continue;
        seen->Title = w->label() ? w->label() : "";
        for (int i = 0; i < w->children(); ++i) {
            Fl_Widget* child = w->child(i);
            if (dynamic_cast<Fl_Button*>(child) && child->visible() && child->label())
                seen->Buttons.push_back(child->label());
            if (dynamic_cast<Fl_Box*>(child) && child->label() &&
                std::string(child->label()).find("List") != std::string::npos)
                seen->Text = child->label();
        }
        w->hide();
        return;
    }
    if (++seen->Tries < 200) Fl::repeat_timeout(0.05, CloseBox, Data);
}

TEST(LightReports, AMisusedCollectionShowsAStringDebugBoxAndGoesOn) {
    TShownWindow window;
    window.Snapshot();
    light::TRondex g(&window.Window());
    TSeenBox seen;
    Fl::add_timeout(0.05, CloseBox, &seen);
    g.Needles().Delete(3);
    Fl::remove_timeout(CloseBox, &seen);

    EXPECT_EQ(seen.Title, "String-Debug");
    EXPECT_EQ(seen.Text, "List index out of bounds (%d) 3");
    EXPECT_EQ(seen.Buttons, std::vector<std::string>{"OK"});
    // Nothing was deleted, and the gauge goes on as before.
    g.Needles().Add();
    g.SetPosition(30);
    EXPECT_EQ(g.Position(), 30);
}

} // namespace
} // namespace rondex::testing
