// SPDX-License-Identifier: MIT
// Random gauges of the lightweight edition, on a real double window on the
// test display, repainted through the damage they mark after each group of
// changes. The window's back buffer must then hold, pixel for pixel, a whole
// paint of the same gauge, and that must be the paint of a gauge newly made
// with the same settings.
#include "../core/FastPathScope.h"
#include "DifferentialCase.h"

#include "LightTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <gtest/gtest.h>

#include <cstdio>

namespace rondex::testing {
namespace {

using namespace differential;

void SetCaption(TRondexBase& Gauge, const std::string& Text) {
    // The scale's caption is a plain field, which marks nothing stale.
    Gauge.Scale().SetCaption(Text);
    Gauge.InvalidateGauge();
}

const TEditionCalls Calls{SetCaption, [](TRondexBase& Gauge) { Gauge.InvalidateGauge(); },
                          [](TRondexBase& Gauge, TColor Color) {
                              static_cast<light::TRondex&>(Gauge).Control()->SetColor(Color);
                              Gauge.InvalidateGauge();
                          }};

TDifference Compare(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return {std::int64_t(-1), 0, 0, 0, 0};
    return Differences(A.Width(), A.Height(), [&](int x, int y, int which) {
        return (which ? B : A).Pixel(x, y) | 0xFF000000u;
    });
}

bool RunCase(const TCase& C, TTally& Tally, bool Verbose, bool Report) {
    if (Verbose) std::printf("seed %llu: %s\n", (unsigned long long)C.Seed, Describe(C).c_str());
    Fl_Double_Window window(C.W, C.H, "differential");
    light::TRondex gauge(&window);
    window.end();
    gauge.Control()->size(C.W, C.H);
    Configure(gauge, C, Calls);
    window.show();
    // Until the first paint has landed the gauge cannot tell where a needle
    // was shown, and asks for everything: a needle change asked again
    // tells when it has.
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        RunPending();
        Fl::wait(0.01);
        gauge.NeedleChanged(gauge.Needles().Items(0));
        shown = window.shown() && !(gauge.Control()->damage() & FL_DAMAGE_ALL);
    }
    RunPending();
    if (!shown) {
        ADD_FAILURE() << "seed " << C.Seed << ": the window was never painted";
        return false;
    }
    const auto state = [&] { return ShownState(gauge, C.W, C.H); };
    ++Tally.Cases;
    TSteering steering(C, Tally);
    if (steering.Stop(gauge, state(), nullptr)) return true;
    for (std::size_t g = 0; g < C.Groups.size(); ++g) {
        const TGroup& group = C.Groups[g];
        for (const TOp& op : group) Apply(gauge, op, Calls);
        if (steering.Stop(gauge, state(), &group)) return true;
        const bool partial = !(gauge.Control()->damage() & FL_DAMAGE_ALL);
        RunPending();
        ++Tally.Checks;
        Tally.Partial += partial;
        if (MovesOnly(group)) ++Tally.Moves, Tally.PartialMoves += partial;

        const auto fail = [&](const char* What, const TDifference& D) {
            const std::string known = steering.Failed();
            if (!Report) return false;
            ADD_FAILURE() << "seed " << C.Seed << ", after group " << g + 1 << " of "
                          << C.Groups.size() << " (" << Describe(group) << ", "
                          << (partial ? "repainted in part" : "repainted whole") << "): " << What
                          << ": " << D.Text() << ", " << known << "\n  " << Describe(C)
                          << "\n  replay: "
                          << ReplayCommand(C.Seed, "xvfb-run -a -s \"-screen 0 1280x1024x24\" ");
            return false;
        };
        const TBitmap shown = BackBufferPixels(window);
        const TBitmap whole = gauge.RenderToImage(C.W, C.H);
        if (const TDifference d = Compare(shown, whole); d.Count)
            return fail("the window against a whole repaint", d);
        // On a group of its own that is never shown, as the shown gauge is on
        // its window: a gauge on a parent starts without needles and with the
        // parent's tick defaults, which the case's settings then replace.
        Fl_Group parent(0, 0, C.W, C.H);
        parent.end();
        light::TRondex fresh(&parent);
        fresh.Control()->size(C.W, C.H);
        Replay(fresh, C, g + 1, Calls);
        if (const TDifference d = Compare(whole, fresh.RenderToImage(C.W, C.H)); d.Count)
            return fail("a whole repaint against a new gauge of the same settings", d);
        // Once, at the end, so that the partial repaints before build on
        // each other: the window's own whole repaint.
        if (g + 1 == C.Groups.size()) {
            gauge.Control()->redraw();
            RunPending();
            if (const TDifference d = Compare(BackBufferPixels(window), shown); d.Count)
                return fail("the window repainted whole against the window", d);
        }
    }
    return true;
}

TEST(LightDifferential, PartialRepaintsShowWhatAWholeRepaintOfANewGaugeShows) {
    // The repaint of only what a move leaves is what this test is about: it
    // stays on when the other fast paths are switched off.
    const TFastPathScope partial(raster::TFastPath::DirtyRect, true);
    const TSeeds seeds = SeedsFromEnvironment();
    TTally tally;
    std::uint64_t failures = 0;
    for (std::uint64_t s = seeds.First; s < seeds.First + seeds.Count; ++s)
        failures += !RunCase(MakeCase(s, TEdition::Light), tally, seeds.Replay, failures < seeds.Reports);
    std::printf("seeds %llu..%llu: %s\n", (unsigned long long)seeds.First,
                (unsigned long long)(seeds.First + seeds.Count - 1), tally.Summary().c_str());
    EXPECT_EQ(failures, 0u) << "cases failed; the first are reported above";
    if (!seeds.Replay && tally.Moves >= 20) {
        EXPECT_GT(tally.PartialMoves * 2, tally.Moves);
    }
}

} // namespace
} // namespace rondex::testing
