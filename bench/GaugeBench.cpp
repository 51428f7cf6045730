// SPDX-License-Identifier: MIT
// What one paint of a 250 x 250 gauge costs, measured against the floor: the
// copy of the cached scale image and the needle's own strokes, drawn with the
// bare libraries on an image of the same size.
//
// A paint is gauge.repaint() on a shown top-level window of the offscreen
// platform: Qt's repaint machinery, the backing store and the paint event are
// what an application pays on every needle move, so they are counted.
//
// Under QT_SCALE_FACTOR=2 the same benchmarks run on a high-density screen:
// the gauge paints twice the pixels each way, and the floors draw the same
// strokes at that ratio on images of that many pixels, so the ratios to them
// compare like with like.
#include "core/DrawingSupport.h"
#include "core/RondexBase.h"
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusAPI.h"
#include "BenchMain.h"
#include "NeedleFloor.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace rondex;
using bench::CountedPaints;

constexpr int Size = 250;

// The screen's pixel ratio, which QT_SCALE_FACTOR sets.
qreal Ratio() { return qApp->devicePixelRatio(); }
int DeviceSize() { return int(std::lround(Size * Ratio())); }
constexpr Extended Positions[2] = {30, 70};

// A shown standalone gauge (one needle, default settings), sized and
// painted once, so its scale image is cached.
struct TShownGauge {
    explicit TShownGauge(bool AntiAliased, int Side = Size) {
        Gauge.resize(Side, Side);
        Gauge.SetUseGDIPlus(AntiAliased);
        Gauge.show();
        while (!Gauge.windowHandle() || !Gauge.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Gauge.repaint();
    }
    TRondex Gauge;
};

// --- The gauge's own paints ------------------------------------------------------

void NeedleMove(benchmark::State& State, bool AntiAliased, bool Rebuild) {
    if (AntiAliased && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TShownGauge shown(AntiAliased);
    TRondex& gauge = shown.Gauge;
    int i = 0;
    for (auto _ : State) {
        if (Rebuild) gauge.InvalidateGauge();
        gauge.SetPosition(Positions[++i & 1]);
        gauge.repaint();
    }
    // Left-over update requests would otherwise pile into the next benchmark.
    QCoreApplication::processEvents();
}

// A needle move as an application sees it: the move asks for a repaint of
// where the needle was and where it is, and Qt's next update paints that.
void RunUpdate() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// Whole: the whole widget painted after each move, at the same sizes.
void Move(benchmark::State& State, bool AntiAliased, bool Whole) {
    if (AntiAliased && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TShownGauge shown(AntiAliased, int(State.range(0)));
    int i = 0;
    for (auto _ : State) {
        shown.Gauge.SetPosition(Positions[++i & 1]);
        if (Whole)
            shown.Gauge.repaint();
        else
            RunUpdate();
    }
    QCoreApplication::processEvents();
}
void BM_PlainPartialMove(benchmark::State& s) { Move(s, false, false); }
void BM_AntiAliasedPartialMove(benchmark::State& s) { Move(s, true, false); }
void BM_PlainFullMove(benchmark::State& s) { Move(s, false, true); }
void BM_AntiAliasedFullMove(benchmark::State& s) { Move(s, true, true); }
BENCHMARK(BM_PlainPartialMove)->Arg(250)->Arg(1000);
BENCHMARK(BM_PlainFullMove)->Arg(250)->Arg(1000);
BENCHMARK(BM_AntiAliasedPartialMove)->Arg(250)->Arg(1000);
BENCHMARK(BM_AntiAliasedFullMove)->Arg(250)->Arg(1000);

void BM_PlainNeedleMove(benchmark::State& s) { NeedleMove(s, false, false); }
void BM_PlainRebuild(benchmark::State& s) { NeedleMove(s, false, true); }
void BM_AntiAliasedNeedleMove(benchmark::State& s) { NeedleMove(s, true, false); }
void BM_AntiAliasedRebuild(benchmark::State& s) { NeedleMove(s, true, true); }

// --- The floors ------------------------------------------------------------------

using bench::SpotFor;
using bench::TNeedleSpot;

// The plain arrow: the seven corners of the needle's polygon.
QPolygon ArrowPolygon(const TNeedleSpot& n, int w) {
    const double hx = (n.L - 2 * w) * n.C(), hy = (n.L - 2 * w) * n.S();
    const double px = w * std::cos((n.T - 90) * M_PI / 180), py = w * std::sin((n.T - 90) * M_PI / 180);
    const auto pt = [](double x, double y) { return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y))); };
    QPolygon poly;
    poly << pt(n.X0 - 0.5 * px, n.Y0 - 0.5 * py) << pt(n.X0 - 0.5 * px - hx, n.Y0 - 0.5 * py - hy)
         << pt(n.X0 - px - hx, n.Y0 - py - hy) << pt(n.X0 - n.L * n.C(), n.Y0 - n.L * n.S())
         << pt(n.X0 + px - hx, n.Y0 + py - hy) << pt(n.X0 + 0.5 * px - hx, n.Y0 + 0.5 * py - hy)
         << pt(n.X0 + 0.5 * px, n.Y0 + 0.5 * py);
    return poly;
}

struct TFloor {
    TFloor(QImage::Format ScaleFormat) : Scale(DeviceSize(), DeviceSize(), ScaleFormat) {
        Scale.fill(QColor(240, 240, 240));
        Scale.setDevicePixelRatio(Ratio());
        // The same target a shown gauge paints on.
        TShownGauge shown(false);
        auto* device = static_cast<QImage*>(shown.Gauge.backingStore()->paintDevice());
        Target = QImage(DeviceSize(), DeviceSize(), device->format());
        Target.setDevicePixelRatio(Ratio());
        for (int i = 0; i < 2; ++i) Spots[i] = SpotFor(shown.Gauge.Scale(), Size, Positions[i]);
        Knob = QColor::fromRgb(shown.Gauge.palette().color(QPalette::Dark).rgb());
    }
    QImage Scale, Target;
    TNeedleSpot Spots[2];
    QColor Knob;
};

void PlainFloor(benchmark::State& State, QImage::Format ScaleFormat) {
    TFloor f(ScaleFormat);
    QPolygon arrows[2];
    for (int k = 0; k < 2; ++k) arrows[k] = ArrowPolygon(f.Spots[k], 5);
    QPen outline(Qt::black, 1);
    QPen knobPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    int i = 0;
    for (auto _ : State) {
        const TNeedleSpot& n = f.Spots[++i & 1];
        QPainter p(&f.Target);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(0, 0, f.Scale);
        p.setPen(outline);
        p.setBrush(Qt::black);
        p.drawPolygon(arrows[i & 1]);
        p.setPen(knobPen);
        p.setBrush(f.Knob);
        p.drawEllipse(QRect(int(n.X0) - 5, int(n.Y0) - 5, 9, 9));
    }
    benchmark::DoNotOptimize(f.Target.constBits());
}

void BM_PlainFloor(benchmark::State& s) { PlainFloor(s, QImage::Format_ARGB32_Premultiplied); }
// The gauge's cached image is opaque RGB32, which QPainter copies without
// blending: the floor of what the gauge actually does.
void BM_PlainFloorOpaqueImage(benchmark::State& s) { PlainFloor(s, QImage::Format_RGB32); }

void AntiAliasedFloor(benchmark::State& State, QImage::Format ScaleFormat) {
    TFloor f(ScaleFormat);
    const double w = 5, r = 5;
    const double knob[3] = {f.Knob.redF(), f.Knob.greenF(), f.Knob.blueF()};
    int i = 0;
    for (auto _ : State) {
        const TNeedleSpot& n = f.Spots[++i & 1];
        {
            QPainter p(&f.Target);
            p.drawImage(0, 0, f.Scale);
        }
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            f.Target.bits(), CAIRO_FORMAT_ARGB32, DeviceSize(), DeviceSize(), int(f.Target.bytesPerLine()));
        cairo_t* cr = cairo_create(surface);
        if (Ratio() != 1) cairo_scale(cr, Ratio(), Ratio());
        bench::StrokeNeedle(cr, n, w, r, knob);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    benchmark::DoNotOptimize(f.Target.constBits());
}

void BM_AntiAliasedFloor(benchmark::State& s) { AntiAliasedFloor(s, QImage::Format_ARGB32_Premultiplied); }
void BM_AntiAliasedFloorOpaqueImage(benchmark::State& s) { AntiAliasedFloor(s, QImage::Format_RGB32); }

// Rebuilds of scales at the ends of their settings: 65,537 values, every
// count at its top with the ticks pushed to the int range, and 11 discs the
// size of the int range. Arg 0 plain, 1 anti-aliased.
void ExtremeScaleRebuild(benchmark::State& State, void (*Setup)(TScale&)) {
    const bool antiAliased = State.range(0) != 0;
    if (antiAliased && !GdiPlusLoaded()) {
        State.SkipWithError("cairo could not be bound");
        return;
    }
    TShownGauge shown(antiAliased);
    Setup(shown.Gauge.Scale());
    for (auto _ : State) {
        shown.Gauge.InvalidateGauge();
        shown.Gauge.repaint();
    }
    QCoreApplication::processEvents();
}
void BM_Rebuild65537Values(benchmark::State& s) {
    ExtremeScaleRebuild(s, [](TScale& scale) {
        scale.SetOptions({soShowValues});
        scale.TicksMajor().SetCount(65536);
    });
}
void BM_RebuildHugeCountsAndOffset(benchmark::State& s) {
    ExtremeScaleRebuild(s, [](TScale& scale) {
        scale.SetOptions({soShowMajorTicks, soShowMinorTicks, soShowValues});
        scale.SetTicksOffset(-2147483647 - 1);
        for (TTicks* t : {&scale.TicksMajor(), &scale.TicksMinor()}) {
            t->SetCount(2147483647);
            t->SetLength(2147483647);
        }
    });
}
void BM_RebuildHugeDiscs(benchmark::State& s) {
    ExtremeScaleRebuild(s, [](TScale& scale) {
        scale.SetOptions({soShowMajorTicks});
        scale.TicksMajor().SetShape(tsCircle);
        scale.TicksMajor().SetLength(2147483647);
    });
}
BENCHMARK(BM_Rebuild65537Values)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildHugeCountsAndOffset)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildHugeDiscs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlainNeedleMove);
BENCHMARK(BM_PlainRebuild);
BENCHMARK(BM_PlainFloor);
BENCHMARK(BM_PlainFloorOpaqueImage);
BENCHMARK(BM_AntiAliasedNeedleMove);
BENCHMARK(BM_AntiAliasedRebuild);
BENCHMARK(BM_AntiAliasedFloor);
BENCHMARK(BM_AntiAliasedFloorOpaqueImage);

// For instruction counts: `valgrind --tool=callgrind --toggle-collect='*CountedPaints*'
// rondex_bench --paints KIND N [SIDE]` runs N needle moves of one kind
// and nothing else, so the total divided by N is the cost of one. KIND is
// plain or aa (the partial repaint Qt's update runs), plain-full or aa-full
// (repaint() of the whole widget), plain-render or aa-render (QWidget::render
// of the whole widget into a premultiplied image), plain-rebuild or aa-rebuild
// (the scale image redrawn and the whole widget painted), plain-picture or
// aa-picture (the same with a transparent 1024 by 1024 picture on the dial),
// plain-readout or aa-readout (the partial repaint with the numeric readout on),
// floor or aa-floor; under
// QT_SCALE_FACTOR each at that ratio.
int RunCounted(const std::string& Kind, int N, int Side) {
    const bool aa = Kind.rfind("aa", 0) == 0;
    if (aa && !GdiPlusLoaded()) return 2;
    if (Kind == "floor" || Kind == "aa-floor") {
        TFloor f(QImage::Format_ARGB32_Premultiplied);
        const double knob[3] = {f.Knob.redF(), f.Knob.greenF(), f.Knob.blueF()};
        QPolygon arrows[2];
        for (int k = 0; k < 2; ++k) arrows[k] = ArrowPolygon(f.Spots[k], 5);
        int i = 0;
        CountedPaints([&] {
            const TNeedleSpot& n = f.Spots[++i & 1];
            QPainter p(&f.Target);
            p.drawImage(0, 0, f.Scale);
            if (!aa) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::black);
                p.drawPolygon(arrows[i & 1]);
                p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(f.Knob);
                p.drawEllipse(QRect(int(n.X0) - 5, int(n.Y0) - 5, 9, 9));
                return;
            }
            p.end();
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                f.Target.bits(), CAIRO_FORMAT_ARGB32, DeviceSize(), DeviceSize(),
                int(f.Target.bytesPerLine()));
            cairo_t* cr = cairo_create(surface);
            if (Ratio() != 1) cairo_scale(cr, Ratio(), Ratio());
            bench::StrokeNeedle(cr, n, 5, 5, knob);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
        }, N);
        return 0;
    }
    TShownGauge shown(aa, Side);
    TRondex& gauge = shown.Gauge;
    QImage target(Side, Side, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    const std::string how = Kind.substr(Kind.find('-') == std::string::npos ? Kind.size() : Kind.find('-') + 1);
    if (how.empty())
        CountedPaints([&] { gauge.SetPosition(Positions[++i & 1]); RunUpdate(); }, N);
    else if (how == "full")
        CountedPaints([&] { gauge.SetPosition(Positions[++i & 1]); gauge.repaint(); }, N);
    else if (how == "render")
        CountedPaints([&] { gauge.SetPosition(Positions[++i & 1]); gauge.render(&target); }, N);
    else if (how == "readout") {
        // The same partial repaint with the readout on, whose text each
        // move rewrites.
        gauge.SetShowReadout(true);
        gauge.repaint();
        CountedPaints([&] { gauge.SetPosition(Positions[++i & 1]); RunUpdate(); }, N);
    }
    else if (how == "rebuild")
        CountedPaints([&] { gauge.InvalidateGauge(); gauge.repaint(); }, N);
    else if (how == "picture") {
        // A full-size photograph-like picture with a transparent colour,
        // stretched over the dial: its keying used to come back every rebuild.
        TBitmap pixels(1024, 1024);
        for (std::int32_t y = 0; y < pixels.Height(); ++y)
            for (std::int32_t x = 0; x < pixels.Width(); ++x)
                pixels.SetPixel(x, y, 0xFF000000u | (std::uint32_t((x * 7) ^ (y * 13)) & 0xFFFFFFu));
        gauge.Scale().Picture().SetBitmap(std::move(pixels));
        gauge.Scale().SetOptions(gauge.Scale().Options() | soPictureTransparent);
        gauge.repaint();
        CountedPaints([&] { gauge.InvalidateGauge(); gauge.repaint(); }, N);
    }
    else
        return 1;
    QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool counted = rondex::bench::CountedRun(argc, argv);
    if (!counted && !rondex::bench::InitBenchmarks(argc, argv)) return 1;
    QApplication app(argc, argv);
    LoadGdiPlus();
    const int result = counted ? RunCounted(argv[2], std::atoi(argv[3]), argc >= 5 ? std::atoi(argv[4]) : Size)
                               : rondex::bench::RunBenchmarks();
    UnloadGdiPlus();
    return result;
}
