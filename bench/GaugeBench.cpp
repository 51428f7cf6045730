// What one paint of a 250 x 250 gauge costs, measured against the floor: the
// copy of the cached scale image and the needle's own strokes, drawn with the
// bare libraries on an image of the same size.
//
// A paint is gauge.repaint() on a shown top-level window of the offscreen
// platform: Qt's repaint machinery, the backing store and the paint event are
// what an application pays on every needle move, so they are counted.
#include "core/DrawingSupport.h"
#include "core/RondexBase.h"
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusAPI.h"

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
#include <memory>

namespace {

using namespace rondex;

constexpr int Size = 250;
constexpr Extended Positions[2] = {30, 70};

// A shown standalone gauge (one needle, default settings), sized and
// painted once, so its scale image is cached.
struct TShownGauge {
    explicit TShownGauge(bool AntiAliased) {
        Gauge.resize(Size, Size);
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

void BM_PlainNeedleMove(benchmark::State& s) { NeedleMove(s, false, false); }
void BM_PlainRebuild(benchmark::State& s) { NeedleMove(s, false, true); }
void BM_AntiAliasedNeedleMove(benchmark::State& s) { NeedleMove(s, true, false); }
void BM_AntiAliasedRebuild(benchmark::State& s) { NeedleMove(s, true, true); }

// --- The floors ------------------------------------------------------------------

// Where the gauge draws its needle: the dial of the default frame's drawing
// area, in control pixels.
struct TNeedleSpot {
    double X0, Y0, L, T;
    double C() const { return std::cos(T * M_PI / 180); }
    double S() const { return std::sin(T * M_PI / 180); }
};

TNeedleSpot SpotFor(const TRondex& Gauge, Extended Position) {
    const TDialGeometry g = ComputeDialGeometry(Gauge.Scale(), Size - 2, Size - 2);
    const TScale& s = Gauge.Scale();
    const Extended t = g.StartAngle + s.Angle() * (Position - s.Min()) / s.ScaleRange();
    return {double(g.CenterX + 1), double(g.CenterY + 1), double(g.DialRadius), double(t)};
}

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
    TFloor(QImage::Format ScaleFormat) : Scale(Size, Size, ScaleFormat) {
        Scale.fill(QColor(240, 240, 240));
        // The same target a shown gauge paints on.
        TShownGauge shown(false);
        auto* device = static_cast<QImage*>(shown.Gauge.backingStore()->paintDevice());
        Target = QImage(Size, Size, device->format());
        for (int i = 0; i < 2; ++i) Spots[i] = SpotFor(shown.Gauge, Positions[i]);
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
            f.Target.bits(), CAIRO_FORMAT_ARGB32, Size, Size, int(f.Target.bytesPerLine()));
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        const double tx = std::nearbyint(n.X0 - n.L * n.C()), ty = std::nearbyint(n.Y0 - n.L * n.S());
        const double len = std::hypot(tx - n.X0, ty - n.Y0);
        const double ux = (tx - n.X0) / len, uy = (ty - n.Y0) / len;
        // The line up into the arrowhead, then the head.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, w);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, n.X0, n.Y0);
        cairo_line_to(cr, tx - ux * 1.5 * w, ty - uy * 1.5 * w);
        cairo_stroke(cr);
        const double bx = tx - ux * 2 * w, by = ty - uy * 2 * w;
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, bx - uy * w, by + ux * w);
        cairo_line_to(cr, bx + uy * w, by - ux * w);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The knob, filled and outlined with the needle's pen.
        cairo_arc(cr, n.X0, n.Y0, r, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, knob[0], knob[1], knob[2]);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    benchmark::DoNotOptimize(f.Target.constBits());
}

void BM_AntiAliasedFloor(benchmark::State& s) { AntiAliasedFloor(s, QImage::Format_ARGB32_Premultiplied); }
void BM_AntiAliasedFloorOpaqueImage(benchmark::State& s) { AntiAliasedFloor(s, QImage::Format_RGB32); }

BENCHMARK(BM_PlainNeedleMove);
BENCHMARK(BM_PlainRebuild);
BENCHMARK(BM_PlainFloor);
BENCHMARK(BM_PlainFloorOpaqueImage);
BENCHMARK(BM_AntiAliasedNeedleMove);
BENCHMARK(BM_AntiAliasedRebuild);
BENCHMARK(BM_AntiAliasedFloor);
BENCHMARK(BM_AntiAliasedFloorOpaqueImage);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication app(argc, argv);
    LoadGdiPlus();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UnloadGdiPlus();
    return 0;
}
