// SPDX-License-Identifier: MIT
// Random gauges of the Qt edition, shown in a window at the ratio this
// process runs at (QT_SCALE_FACTOR, see CMakeLists.txt), repainted through
// their own update() regions and paint events after each group of changes.
// The window's backing store must then hold, pixel for pixel, a whole paint
// of the same gauge at the same size and ratio, and that must be the paint of
// a gauge newly made with the same settings.
#include "../core/FastPathScope.h"
#include "DifferentialCase.h"

#include "GaugeTestSupport.h"

#include "render/DynamicGDIPlusAPI.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>

namespace rondex::testing {
namespace {

using namespace differential;

void SetCaption(TRondexBase& Gauge, const std::string& Text) {
    static_cast<TRondex&>(Gauge).SetCaption(Text);
}

const TEditionCalls Calls{SetCaption, [](TRondexBase&) {},
                          [](TRondexBase& Gauge, TColor Color) {
                              static_cast<TRondex&>(Gauge).SetColor(Color);
                          }};

TDifference Compare(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return {std::int64_t(-1), 0, 0, 0, 0};
    return Differences(A.width(), A.height(), [&](int x, int y, int which) {
        return (which ? B : A).pixel(x, y) | 0xFF000000u;
    });
}

// Runs one case; false, with the failure reported, on the first mismatch.
bool RunCase(const TCase& C, TTally& Tally, bool Verbose, bool Report) {
    if (Verbose) std::printf("seed %llu: %s\n", (unsigned long long)C.Seed, Describe(C).c_str());
    TRondex gauge;
    gauge.setPalette(DistinctPalette());
    Configure(gauge, C, Calls);
    gauge.resize(C.W, C.H);
    TPaintRegions paints;
    if (!ShowWatched(gauge, paints)) {
        ADD_FAILURE() << "seed " << C.Seed << ": the window was never exposed";
        return false;
    }
    const qreal ratio = gauge.devicePixelRatioF();
    const auto state = [&] {
        const QRect client = gauge.contentsRect();
        return ShownState(gauge, client.width(), client.height(), ratio);
    };
    ++Tally.Cases;
    TSteering steering(C, Tally);
    if (steering.Stop(gauge, state(), nullptr)) return true;
    for (std::size_t g = 0; g < C.Groups.size(); ++g) {
        const TGroup& group = C.Groups[g];
        paints.Regions.clear();
        for (const TOp& op : group) Apply(gauge, op, Calls);
        if (steering.Stop(gauge, state(), &group)) return true;
        ProcessEvents();
        const bool partial =
            !paints.Regions.empty() &&
            std::none_of(paints.Regions.begin(), paints.Regions.end(),
                         [&](const QRegion& r) { return r.boundingRect() == gauge.rect(); });
        ++Tally.Checks;
        Tally.Partial += partial;
        if (MovesOnly(group)) ++Tally.Moves, Tally.PartialMoves += partial;

        const auto fail = [&](const char* What, const TDifference& D) {
            const std::string known = steering.Failed();
            if (!Report) return false;
            ADD_FAILURE() << "seed " << C.Seed << ", after group " << g + 1 << " of "
                          << C.Groups.size() << " (" << Describe(group) << ", "
                          << (partial ? "repainted in part" : "repainted whole") << " at ratio "
                          << ratio << "): " << What << ": " << D.Text() << ", " << known << "\n  " << Describe(C)
                          << "\n  replay: " << ReplayCommand(C.Seed, "QT_QPA_PLATFORM=offscreen ");
            return false;
        };
        const QImage shown = BackingStorePixels(gauge);
        const QImage whole = gauge.RenderToImage(C.W, C.H, ratio);
        if (const TDifference d = Compare(shown, whole); d.Count)
            return fail("the window against a whole repaint", d);
        TRondex fresh;
        fresh.setPalette(DistinctPalette());
        Replay(fresh, C, g + 1, Calls);
        fresh.resize(C.W, C.H);
        if (const TDifference d = Compare(whole, fresh.RenderToImage(C.W, C.H, ratio)); d.Count)
            return fail("a whole repaint against a new gauge of the same settings", d);
        // Once, at the end, so that the partial repaints before build on
        // each other: the window's own whole repaint.
        if (g + 1 == C.Groups.size()) {
            gauge.repaint();
            if (const TDifference d = Compare(BackingStorePixels(gauge), shown); d.Count)
                return fail("the window repainted whole against the window", d);
        }
    }
    return true;
}

TEST(QtDifferential, PartialRepaintsShowWhatAWholeRepaintOfANewGaugeShows) {
    // The repaint of only what a move leaves is what this test is about: it
    // stays on when the other fast paths are switched off.
    const TFastPathScope partial(raster::TFastPath::DirtyRect, true);
    ASSERT_TRUE(LoadGdiPlus()) << "cairo could not be bound";
    const TSeeds seeds = SeedsFromEnvironment();
    TTally tally;
    std::uint64_t failures = 0;
    for (std::uint64_t s = seeds.First; s < seeds.First + seeds.Count; ++s)
        failures += !RunCase(MakeCase(s, TEdition::Qt), tally, seeds.Replay, failures < seeds.Reports);
    std::printf("seeds %llu..%llu at ratio %g: %s\n", (unsigned long long)seeds.First,
                (unsigned long long)(seeds.First + seeds.Count - 1),
                QGuiApplication::primaryScreen()->devicePixelRatio(), tally.Summary().c_str());
    // The run must reach the path it is about.
    EXPECT_EQ(failures, 0u) << "cases failed; the first are reported above";
    if (!seeds.Replay && tally.Moves >= 20) {
        EXPECT_GT(tally.PartialMoves * 2, tally.Moves);
    }
    UnloadGdiPlus();
}

} // namespace
} // namespace rondex::testing
