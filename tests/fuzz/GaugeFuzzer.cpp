// SPDX-License-Identifier: MIT
// Hostile use of one gauge: the input is a sequence of operations, each an
// opcode byte and the arguments it reads, on a gauge of the edition the first
// byte picks. The gauge has to clamp, ignore or report every one of them and
// go on; a misuse report of the Qt edition is raised and caught here, the
// lightweight edition's is written down and the program goes on, as a user's
// would after closing the String-Debug box. Anything else that escapes, and
// every sanitizer report, is a finding.
//
// The opcodes are positions in Ops below; seeds.py writes the seed corpus
// with the same numbering, so new operations go at the end of both.
#include "gauge/QtCanvas.h"
#include "gauge/Rondex.h"
#include "light/CairoCanvas.h"
#include "light/Rondex.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace rondex;

// --- Reading the input ------------------------------------------------------

class TInput {
public:
    TInput(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool Done() const { return FPos >= FSize; }
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    template <class T> T Raw() {
        T v{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes) b = Byte();
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }

    // Mostly the values that break arithmetic, now and then any value at all.
    std::int32_t Int() {
        static constexpr std::int32_t Table[] = {
            0, 1, -1, 2, 3, 5, 10, 100, 255, 256, 1000, 4096, 65535, 65536, -65535,
            std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::min() + 1,
            -549734505, 1 << 30, -(1 << 30), 180, 360, 361, -360, -361, 90, 270,
        };
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        if (b < 200) return std::int32_t(b) - 100;
        return Raw<std::int32_t>();
    }
    Extended Real() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        static const Extended Table[] = {
            0.0L, -0.0L, 1.0L, -1.0L, 50.0L, 100.0L, 1e-6L, 1e-7L, 5e-7L,
            Extended(std::numeric_limits<double>::quiet_NaN()), Extended(inf), Extended(-inf),
            Extended(std::numeric_limits<double>::denorm_min()),
            Extended(-std::numeric_limits<double>::denorm_min()), 1e308L, -1e308L,
            std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::lowest(),
            std::numeric_limits<Extended>::denorm_min(), 2147483647.0L, -2147483648.0L,
            9.2233720368547758e18L, 0.5L, 99.9999995L, 1e20L, -1e20L,
        };
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        if (b < 160) return Extended(int(b) - 60);
        if (b < 200) return Extended(Raw<float>());
        return Extended(Raw<double>());
    }
    // An index for a collection of Count items: in range most of the time,
    // else one of the classic misses.
    std::int32_t Index(std::int32_t Count) {
        const std::uint8_t b = Byte();
        switch (b) {
        case 0: return -1;
        case 1: return Count;
        case 2: return Count + 1;
        case 3: return std::numeric_limits<std::int32_t>::min();
        case 4: return std::numeric_limits<std::int32_t>::max();
        case 5: return Raw<std::int32_t>();
        default: return Count > 0 ? std::int32_t(b % Count) : b % 3 - 1;
        }
    }
    std::int32_t Size() {
        static constexpr std::int32_t Table[] = {0, 1, 2, 3, 7, 50, 200, 250, 2000, 1999, -1};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        // Mostly gauge-sized, so that the fuzzer spends its time on settings
        // rather than on filling large images.
        if (b < 250) return b;
        return std::int32_t(Raw<std::uint16_t>() % 2001);
    }
    TColor Color() {
        static constexpr TColor Table[] = {clRed, clBlack, clWhite, clBtnFace, clWindow,
                                           clBtnShadow, clNone, clDefault,
                                           LightSystemColor(COLOR_BTNFACE),
                                           FullSystemColor(0xFF), std::numeric_limits<TColor>::min(),
                                           std::numeric_limits<TColor>::max()};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        return Raw<TColor>();
    }
    std::string Text() {
        static const char* const Table[] = {"", "km/h", "\xC3\xA9\xC3\xA9", "\xFF\xFE",
                                            "a\nb\nc", "\xE2\x82\xAC 100 %d %s %n"};
        const std::uint8_t b = Byte();
        if (b < std::size(Table)) return Table[b];
        std::string s(b % 24, '\0');
        for (char& c : s) c = char(Byte());
        return s;
    }
    template <class E> E Enum(int Count) { return E(Byte() % Count); }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// --- The two editions behind one face ---------------------------------------

class TSubject {
public:
    virtual ~TSubject() = default;
    virtual TRondexBase& Gauge() = 0;
    virtual TFont& ControlFont() = 0;
    virtual void SetColor(TColor Value) = 0;
    virtual void SetCaption(const std::string& Value) = 0;
    virtual void Resize(std::int32_t W, std::int32_t H) = 0;
    virtual void Paint() = 0;
    // What only one edition has: loading, hints, parent background, the
    // control's alignment.
    virtual void Special(TInput& In) = 0;
};

class TQtSubject final : public TSubject {
public:
    // On an owner the gauge starts as one read from a stored form would.
    explicit TQtSubject(bool Owned) : FOwned(Owned) {
        FGauge = Owned ? new TRondex(&FParent) : new TRondex;
    }
    ~TQtSubject() override {
        if (!FOwned) delete FGauge;
    }
    TRondex& Widget() { return *FGauge; }
    TRondexBase& Gauge() override { return *FGauge; }
    TFont& ControlFont() override { return FGauge->Font(); }
    void SetColor(TColor Value) override { FGauge->SetColor(Value); }
    void SetCaption(const std::string& Value) override { FGauge->SetCaption(Value); }
    void Resize(std::int32_t W, std::int32_t H) override { FGauge->resize(W, H); }
    void Paint() override {
        const QSize size = FGauge->size();
        if (size.isEmpty()) return;
        QImage image(size, QImage::Format_RGB32);
        image.fill(0);
        FGauge->render(&image);
    }
    void Special(TInput& In) override {
        switch (In.Byte() % 6) {
        case 0: FGauge->BeginLoading(); break;
        case 1: FGauge->EndLoading(); break;
        case 2: FGauge->SetParentBackground(In.Byte() & 1); break;
        case 3: FGauge->SetHint(In.Text()); break;
        case 4: FGauge->setContentsMargins(In.Int() % 3000, In.Int() % 3000, In.Int() % 3000, In.Int() % 3000); break;
        case 5: FGauge->setFont(QFont(QString::fromStdString(In.Text()), In.Int() % 5000)); break;
        }
    }

private:
    QWidget FParent;
    bool FOwned = false;
    TRondex* FGauge = nullptr;
};

class TLightSubject final : public TSubject {
public:
    explicit TLightSubject(bool Owned)
        : FGroup(Owned ? std::make_unique<Fl_Group>(0, 0, 300, 300) : nullptr),
          FGauge(FGroup.get()) {
        if (FGroup) FGroup->end();
    }
    ~TLightSubject() override {
        // The group frees the control before or after the gauge, as a
        // window would; the input decides which (see Special).
        if (FGroupFirst) FGroup.reset();
    }
    TRondexBase& Gauge() override { return FGauge; }
    TFont& ControlFont() override {
        return FGauge.Control() ? FGauge.Control()->Font() : FSpareFont;
    }
    void SetColor(TColor Value) override {
        if (FGauge.Control()) FGauge.Control()->SetColor(Value);
    }
    void SetCaption(const std::string& Value) override { FGauge.Scale().SetCaption(Value); }
    void Resize(std::int32_t W, std::int32_t H) override {
        if (FGauge.Control()) FGauge.Control()->size(W, H);
        FW = W, FH = H;
    }
    void Paint() override {
        // What the control's draw() does, on an image of our own: no
        // display is needed.
        const std::int32_t w = FGauge.Control() ? FGauge.Control()->Width() : std::max(FW, 0);
        const std::int32_t h = FGauge.Control() ? FGauge.Control()->Height() : std::max(FH, 0);
        if (w <= 0 || h <= 0) return;
        FImage.SetSize(w, h);
        light::TCairoCanvas canvas(FImage);
        FGauge.Paint(canvas, {0, 0, w, h});
    }
    void Special(TInput& In) override {
        switch (In.Byte() % 4) {
        case 0:
            if (FGauge.Control()) FGauge.Control()->SetAlign(In.Enum<light::TControlAlign>(2));
            break;
        case 1:
            if (FGroup) FGroup->size(In.Size(), In.Size());
            break;
        case 2:
            if (FGauge.Control()) FGauge.Control()->CanvasFont().SetHeight(In.Int());
            break;
        case 3:
            FGroupFirst = FGroup != nullptr;
            break;
        }
    }

private:
    std::unique_ptr<Fl_Group> FGroup;
    light::TRondex FGauge;
    TFont FSpareFont;
    TBitmap FImage;
    std::int32_t FW = 200, FH = 200;
    bool FGroupFirst = false;
};

// --- The operations ---------------------------------------------------------

struct TRun;
using TOp = void (*)(TRun&);

struct TRun {
    TInput& In;
    TSubject& S;
    TSubject& Other; // the source of assignments between gauges
    TRun* Peer;      // the operations on Other
    int& Depth;      // shared with Peer, so re-entry stays bounded
    TRondexBase& G() { return S.Gauge(); }
    TScale& Sc() { return G().Scale(); }
    TTicks& Ticks() { return In.Byte() & 1 ? Sc().TicksMinor() : Sc().TicksMajor(); }
    TZone& Zone() { return Sc().Zones().Items(In.Index(Sc().Zones().Count())); }
    TNeedle& Needle() { return G().Needles().Items(In.Index(G().Needles().Count())); }
    TFont& AnyFont() { return In.Byte() & 1 ? S.ControlFont() : Sc().Font(); }
    void Step();
    void Steps(int N) {
        for (int i = 0; i < N && !In.Done(); ++i) Step();
    }
    // N operations one level down, from inside a handler, a report or a
    // batch; four levels are enough to reach every re-entry.
    void Nested(int N) {
        if (Depth >= 4) return;
        struct TDeeper {
            int& D;
            ~TDeeper() { --D; }
        } deeper{++Depth};
        Steps(N);
    }
};

// The lightweight edition's reporter returns to the gauge, which goes on; in
// between it may run operations from the input, as a user's reporter that
// changes the gauge would.
TRun* ReportRun = nullptr;
int ReportSteps = 0;

void ReportAndGoOn(const TCollectionReport&) {
    if (ReportRun && ReportSteps > 0) ReportRun->Nested(ReportSteps);
}

// Handlers run the next few operations of the input when they fire, so the
// fuzzer can change the gauge from inside its own events.
TNeedleZoneEvent MakeHandler(TRun& R, bool Enter) {
    const int kind = R.In.Byte() % 5;
    const int steps = 1 + R.In.Byte() % 4;
    TRondexBase* gauge = &R.G();
    TRun* run = &R;
    switch (kind) {
    case 0: return nullptr;
    case 1:
        return [run, steps](TObject*, std::int32_t, std::int32_t) {
            run->Nested(steps);
        };
    case 2:
        // Clears its own event, then goes on using what it captured.
        return [run, gauge, steps, Enter](TObject*, std::int32_t, std::int32_t) {
            (Enter ? gauge->OnNeedleZoneEnter : gauge->OnNeedleZoneExit) = nullptr;
            run->Nested(steps);
        };
    case 3:
        // Looks at the zone and needle it was told about, whether or not
        // they still exist, then clears both collections.
        return [gauge](TObject*, std::int32_t N, std::int32_t Z) {
            (void)gauge->Scale().Zones().Items(Z).Position();
            (void)gauge->Needles().Items(N).Position();
            gauge->Scale().Zones().Clear();
        };
    default:
        return [gauge](TObject*, std::int32_t N, std::int32_t) {
            if (N >= 0 && N < gauge->Needles().Count()) delete &gauge->Needles().Items(N);
        };
    }
}

const TOp Ops[] = {
    // 0..9: the gauge's own properties
    [](TRun& r) { r.G().SetBevelHighLightColor(r.In.Color()); },
    [](TRun& r) { r.G().SetBevelInner(r.In.Enum<TBevelCut>(4)); },
    [](TRun& r) { r.G().SetBevelOuter(r.In.Enum<TBevelCut>(4)); },
    [](TRun& r) { r.G().SetBevelShadowColor(r.In.Color()); },
    [](TRun& r) { r.G().SetBevelWidth(r.In.Int()); },
    [](TRun& r) { r.G().SetBorderStyle(r.In.Enum<TBorderStyle>(2)); },
    [](TRun& r) { r.G().SetBorderWidth(r.In.Int()); },
    [](TRun& r) { r.G().SetCaptionLayout(r.In.Enum<TCaptionLayout>(5)); },
    [](TRun& r) { r.G().SetUseGDIPlus(r.In.Byte() & 1); },
    [](TRun& r) { r.G().SetPosition(r.In.Real()); },
    // 10..15: the control
    [](TRun& r) { r.S.SetColor(r.In.Color()); },
    [](TRun& r) { r.S.SetCaption(r.In.Text()); },
    [](TRun& r) {
        const std::int32_t w = r.In.Size();
        r.S.Resize(w, r.In.Size());
    },
    [](TRun& r) { r.S.Paint(); },
    [](TRun& r) {
        // A paint in the mode the input asks for.
        r.G().SetUseGDIPlus(r.In.Byte() & 1);
        r.S.Paint();
    },
    [](TRun& r) { r.S.Special(r.In); },
    // 16..19: fonts, the control's or the scale's
    [](TRun& r) { r.AnyFont().SetHeight(r.In.Int()); },
    [](TRun& r) { r.AnyFont().SetName(r.In.Text()); },
    [](TRun& r) { r.AnyFont().SetStyle(TFontStyles(r.In.Byte())); },
    [](TRun& r) { r.AnyFont().SetColor(r.In.Color()); },
    // 20..35: the scale
    [](TRun& r) { r.Sc().SetAlign(r.In.Enum<TScaleAlignment>(5)); },
    [](TRun& r) { r.Sc().SetAngle(r.In.Int()); },
    [](TRun& r) { r.Sc().SetAngleOffset(r.In.Int()); },
    [](TRun& r) { r.Sc().SetColor(r.In.Color()); },
    [](TRun& r) { r.Sc().SetDecimals(r.In.Int()); },
    [](TRun& r) { r.Sc().SetDirection(r.In.Enum<TScaleDirection>(2)); },
    [](TRun& r) { r.Sc().SetMargin(r.In.Int()); },
    [](TRun& r) { r.Sc().SetMax(r.In.Real()); },
    [](TRun& r) { r.Sc().SetMin(r.In.Real()); },
    [](TRun& r) { r.Sc().SetOptions(TScaleOptions::FromBits(r.In.Raw<std::uint16_t>())); },
    [](TRun& r) {
        const std::int32_t w = r.In.Size(), h = r.In.Size();
        TBitmap pixels(w, h);
        pixels.Fill(0xFF000000u | r.In.Raw<std::uint32_t>());
        r.Sc().Picture().SetBitmap(std::move(pixels), r.In.Enum<TGraphicKind>(3));
        if (auto* g = r.Sc().Picture().Graphic()) g->SetTransparent(r.In.Byte() & 1);
    },
    [](TRun& r) { r.Sc().Picture().Clear(); },
    [](TRun& r) { r.Sc().SetTicksOffset(r.In.Int()); },
    [](TRun& r) { r.Sc().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) { r.Sc().SetWidth(r.In.Int()); },
    [](TRun& r) {
        // Whole-part assignments: from the other gauge, from itself, from
        // nothing and from a class that does not fit.
        switch (r.In.Byte() % 8) {
        case 0: r.G().SetScale(r.Other.Gauge().Scale()); break;
        case 1: r.Sc().Assign(r.Sc()); break;
        case 2: r.Sc().Assign(nullptr); break;
        case 3: r.Sc().Assign(r.Sc().TicksMajor()); break;
        case 4: r.Sc().Font().Assign(r.Other.Gauge().Scale().Font()); break;
        case 5: r.Sc().Picture().Assign(r.Other.Gauge().Scale().Picture()); break;
        case 6: r.Sc().SetTicksMinor(r.Sc().TicksMajor()); break;
        case 7: r.Sc().Zones().Assign(r.G().Needles()); break;
        }
    },
    // 36..40: ticks
    [](TRun& r) { r.Ticks().SetColor(r.In.Color()); },
    [](TRun& r) { r.Ticks().SetCount(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetLength(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetWidth(r.In.Int()); },
    [](TRun& r) { r.Ticks().SetShape(r.In.Enum<TTickShape>(2)); },
    // 41..50: zones
    [](TRun& r) { r.Sc().Zones().Add().SetPosition(r.In.Real()); },
    [](TRun& r) {
        const int n = r.In.Byte() % 65;
        for (int i = 0; i < n; ++i) r.Sc().Zones().Add().SetPosition(Extended(i * 7 % 101));
    },
    [](TRun& r) { r.Sc().Zones().Delete(r.In.Index(r.Sc().Zones().Count())); },
    [](TRun& r) { r.Sc().Zones().Clear(); },
    [](TRun& r) { r.Zone().SetColor(r.In.Color()); },
    [](TRun& r) { r.Zone().SetPosition(r.In.Real()); },
    [](TRun& r) { r.Zone().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) {
        TZone& z = r.Zone();
        z.SetIndex(r.In.Index(r.Sc().Zones().Count()));
    },
    [](TRun& r) {
        // Freed by the user, or moved out of its collection.
        TZone& z = r.Zone();
        if (z.Collection() == nullptr) return; // the stand-in for a bad index
        if (r.In.Byte() & 1) {
            delete &z;
            return;
        }
        // Detached first, the item is ours whatever its collection's change
        // report does, raising included; a handler may still have freed it.
        const auto alive = z.Alive();
        try {
            z.SetCollection(nullptr);
        } catch (...) {
            if (!alive.expired()) delete &z;
            throw;
        }
        if (!alive.expired()) delete &z;
    },
    [](TRun& r) {
        switch (r.In.Byte() % 3) {
        case 0: r.Sc().SetZones(r.Other.Gauge().Scale().Zones()); break;
        case 1: r.Sc().Zones().Assign(r.Sc().Zones()); break;
        case 2: {
            // Looking the needle up may report and run operations that free
            // the zone: a user holding the zone would check the same way.
            TZone& zone = r.Zone();
            const auto alive = zone.Alive();
            TNeedle& needle = r.Needle();
            if (!alive.expired()) zone.Assign(needle);
            break;
        }
        }
    },
    // 51..66: needles and their knobs
    [](TRun& r) { r.G().Needles().Add().SetPosition(r.In.Real()); },
    [](TRun& r) {
        const int n = r.In.Byte() % 65;
        for (int i = 0; i < n; ++i) r.G().Needles().Add().SetPosition(Extended(i * 13 % 101));
    },
    [](TRun& r) { r.G().Needles().Delete(r.In.Index(r.G().Needles().Count())); },
    [](TRun& r) { r.G().Needles().Clear(); },
    [](TRun& r) { r.Needle().SetAdjustLength(r.In.Int()); },
    [](TRun& r) { r.Needle().SetColor(r.In.Color()); },
    [](TRun& r) { r.Needle().SetPosition(r.In.Real()); },
    [](TRun& r) { r.Needle().SetShape(r.In.Enum<TNeedleShape>(2)); },
    [](TRun& r) { r.Needle().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) { r.Needle().SetWidth(r.In.Int()); },
    [](TRun& r) { r.Needle().Center().SetColor(r.In.Color()); },
    [](TRun& r) { r.Needle().Center().SetRadius(r.In.Int()); },
    [](TRun& r) { r.Needle().Center().SetVisible(r.In.Byte() & 1); },
    [](TRun& r) {
        TNeedle& n = r.Needle();
        n.SetIndex(r.In.Index(r.G().Needles().Count()));
    },
    [](TRun& r) {
        TNeedle& n = r.Needle();
        if (n.Collection() == nullptr) return;
        delete &n;
    },
    [](TRun& r) {
        switch (const int c = r.In.Byte() % 5) {
        case 0: r.G().SetNeedles(r.Other.Gauge().Needles()); break;
        case 1: r.G().Needles().Assign(r.G().Needles()); break;
        case 2:
        case 3: {
            TNeedle& to = r.Needle();
            const auto alive = to.Alive();
            TNeedle& from = r.Needle();
            if (alive.expired()) break;
            if (c == 2) to.Assign(from);
            else to.SetCenter(from.Center());
            break;
        }
        case 4: r.Needle().Center().Assign(r.Sc().TicksMinor()); break;
        }
    },
    // 67..70: events and zone checks
    [](TRun& r) { r.G().OnNeedleZoneEnter = MakeHandler(r, true); },
    [](TRun& r) { r.G().OnNeedleZoneExit = MakeHandler(r, false); },
    [](TRun& r) { r.G().CheckNeedleZones(); },
    [](TRun& r) { r.Needle().CheckZone(); },
    // 71..72: update locks around a batch of operations
    [](TRun& r) {
        TCollection& c = r.In.Byte() & 1 ? static_cast<TCollection&>(r.G().Needles())
                                         : static_cast<TCollection&>(r.Sc().Zones());
        // By hand, as a user's BeginUpdate and EndUpdate would be.
        c.LockUpdates();
        try {
            r.Nested(1 + r.In.Byte() % 4);
        } catch (...) {
            c.UnlockUpdates();
            throw;
        }
        c.UnlockUpdates();
    },
    [](TRun& r) {
        // An operation on the other gauge, which assignments copy from.
        r.Peer->Nested(1);
    },
    // 73: what the lightweight edition's reporter does besides going on
    [](TRun& r) {
        ReportRun = &r;
        ReportSteps = r.In.Byte() % 4;
    },
};
constexpr int OpCount = int(std::size(Ops));
static_assert(OpCount == 74, "seeds.py numbers the operations the same way");

// What the reporters of the two editions may legitimately raise.
bool ExpectedReport(const std::exception& e) {
    return dynamic_cast<const EListError*>(&e) || dynamic_cast<const EInvalidProperty*>(&e) ||
           dynamic_cast<const EConvertError*>(&e);
}

// RONDEX_FUZZ_TRACE=1 names each operation as it runs (by its number, as
// seeds.py lists them), to read a finding back.
const bool Trace = std::getenv("RONDEX_FUZZ_TRACE") != nullptr;

void TRun::Step() {
    const int op = In.Byte() % OpCount;
    if (Trace) std::fprintf(stderr, "%*s%d\n", 2 * Depth, "", op);
    try {
        Ops[op](*this);
    } catch (const std::exception& e) {
        if (!ExpectedReport(e)) {
            std::fprintf(stderr, "operation %d raised %s\n", op, e.what());
            std::abort();
        }
        // Raised from a handler several levels down: the outermost operation
        // is the one the user called, so the report ends it there.
        if (Depth > 0) throw;
    }
}

void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietQt);
    static int argc = 1;
    static char name[] = "gauge_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives to the end of the process, like an application's.
    static QApplication app(argc, argv);
    // Misuse of the lightweight edition is shown and the program goes on; no
    // box is opened here.
    light::SetReporter(ReportAndGoOn);
    GdiPlusStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    TInput in(Data, Size);
    const std::uint8_t edition = in.Byte();
    const bool owned = edition & 2;
    std::unique_ptr<TSubject> subject, other;
    if (edition & 1) {
        subject = std::make_unique<TLightSubject>(owned);
        other = std::make_unique<TLightSubject>(!owned);
    } else {
        subject = std::make_unique<TQtSubject>(owned);
        other = std::make_unique<TQtSubject>(!owned);
    }
    int depth = 0;
    TRun run{in, *subject, *other, nullptr, depth};
    TRun peer{in, *other, *subject, &run, depth};
    run.Peer = &peer;
    ReportRun = nullptr;
    ReportSteps = 0;
    while (!in.Done()) run.Step();
    // A last paint of whatever the input left, in both modes.
    try {
        subject->Gauge().SetUseGDIPlus(false);
        subject->Paint();
        subject->Gauge().SetUseGDIPlus(true);
        subject->Paint();
    } catch (const std::exception& e) {
        if (!ExpectedReport(e)) std::abort();
    }
    return 0;
}
