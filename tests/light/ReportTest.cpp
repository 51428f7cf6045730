// SPDX-License-Identifier: MIT
// The lightweight edition's report of a misused collection: a real modal
// "String-Debug" box, after which the program goes on.
#include "LightTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <functional>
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
            // The message, not the one-letter icon beside it.
            if (dynamic_cast<Fl_Box*>(child) && child->label() &&
                std::string(child->label()).size() > seen->Text.size())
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

// What a user misuses besides the gauge's collections: the fonts and the
// picture of its scale and control, and collections the program makes of
// the edition's own classes.
TEST(LightReports, FontsPicturesAndTheProgramsOwnCollectionsShowTheBoxToo) {
    TShownWindow window;
    window.Snapshot();
    light::TRondex g(&window.Window());
    light::TList list;
    light::TZones zones;
    struct TCase {
        const char* Misuse;
        std::function<void()> Apply;
        const char* Text;
    };
    const TCase cases[] = {
        {"scale font from nil", [&] { g.Scale().Font().Assign(nullptr); },
         "Cannot assign a %s to a %s nil to TFont"},
        {"scale picture from the scale", [&] { g.Scale().Picture().Assign(&g.Scale()); },
         "Cannot assign a %s to a %s TScale to TPicture"},
        {"control font from a picture", [&] { g.Control()->Font().Assign(g.Scale().Picture()); },
         "Cannot assign a %s to a %s TPicture to TFont"},
        {"own list", [&] { list.Delete(0); }, "List index out of bounds (%d) 0"},
        {"own zones", [&] { zones.Items(2); }, "List index out of bounds (%d) 2"},
        {"own zone", [&] { zones.Add().Assign(g.Scale().Font()); },
         "Cannot assign a %s to a %s TFont to TZone"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Misuse);
        TSeenBox seen;
        Fl::add_timeout(0.05, CloseBox, &seen);
        EXPECT_NO_THROW(c.Apply());
        Fl::remove_timeout(CloseBox, &seen);
        EXPECT_EQ(seen.Title, "String-Debug");
        EXPECT_EQ(seen.Text, c.Text);
    }
    // Nothing was copied, and the gauge goes on as before.
    EXPECT_EQ(g.Scale().Font(), g.Control()->Font());
    EXPECT_EQ(g.Scale().Picture().Graphic(), nullptr);
    EXPECT_EQ(zones.Count(), 1);
    g.Scale().SetZones(zones);
    EXPECT_EQ(g.Scale().Zones().Count(), 1);
    g.Needles().Add();
    g.SetPosition(30);
    EXPECT_EQ(g.Position(), 30);
}

// A copy of a font takes no owner's way of reporting with it.
TEST(LightReports, ACopiedFontReportsTheProcessWideWay) {
    light::TRondex g;
    TFont copy = g.Scale().Font();
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

} // namespace
} // namespace rondex::testing
