// SPDX-License-Identifier: MIT
// rondex-render: draws one gauge to a PNG, for reports and web pages. It
// opens no window and needs no display: the Qt edition draws on Qt's
// offscreen platform, the lightweight one on cairo alone.
#include "core/Animation.h"
#include "core/RondexBase.h"

#ifdef RONDEX_RENDER_QT
#include "gauge/Rondex.h"
#include "render/DynamicGDIPlusOBJ.h"

#include <QApplication>
#include <QPainter>
#endif
#ifdef RONDEX_RENDER_FLTK
#include "light/Rondex.h"
#include "light/Snapshot.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using namespace rondex;

// Turns the command line into a TSettings, puts it on a gauge of the chosen edition and writes the
// picture as a PNG. main parses first, so a mistake is reported before any gauge exists. RenderQt
// or RenderFltk then makes the gauge, Apply gives it the shared settings, and Strip runs the
// frames through two callbacks, one that draws and one that places the result. A single picture is
// a strip of one frame and takes the same path. The exit code is 0 for a written picture or the
// help, 1 when drawing or writing failed, 2 for a bad command line.
const char* const Usage = R"(usage: rondex-render [options] OUTPUT.png

  --edition qt|fltk   which edition draws it (default: %s)
  --size WxH          the gauge's size in pixels (default 200x200)
  --ratio R           device pixels per pixel (default 1): the Qt edition
                      draws at that ratio; the fltk one draws at 1 and
                      scales up, repeating pixels for whole ratios and
                      blending for others
  --min V, --max V    the scale's range (default 0 and 100)
  --value V           the needle's position (default the minimum)
  --zone UPTO:COLOR   a zone from the previous one (or the minimum) up to
                      UPTO; COLOR is #rrggbb or a name such as red, yellow,
                      lime, green, blue, aqua, gray; repeat for more zones
  --decimals N        digits after the point of the values (default 0)
  --angle DEG         the scale's arc, 3 to 360 (default 270)
  --caption TEXT      the caption on the dial
  --plain             draw without anti-aliasing (default anti-aliased)
  --frames N          draw N frames of the needle's smooth move from --from
                      to --value side by side in one strip (default 1)
  --from V            where the needle rests before it sets off (default the
                      minimum); only with --frames
  --step MS           milliseconds between two frames (default 60)
  --animation MS      how long the needle takes to get there (default 500)
  --help              this text

Prints the path of the PNG it wrote.
)";

// Holds just the upper end, so the order of the --zone options matters; it is kept from the
// command line through to Apply.
struct TZoneSetting {
    Extended UpTo;
    TColor Color;
};

// The initial values are the defaults the usage text promises, so the two must change together.
struct TSettings {
    std::string Edition;
    int Width = 200, Height = 200;
    double Ratio = 1;
    Extended Min = 0, Max = 100;
    // Left empty when not given, because the default is the minimum and --min may still follow on
    // the command line. With --min 20 and no --value the needle stands at 20.
    std::optional<Extended> Value;
    std::vector<TZoneSetting> Zones;
    int Decimals = 0;
    int Angle = 270;
    std::string Caption;
    bool AntiAliased = true;
    int Frames = 1;
    // Optional for the same reason, and so that a --from without a strip can be told from none at
    // all.
    std::optional<Extended> From;
    int Step = 60, Animation = 500;
    std::string Output;
};

const char* DefaultEdition() {
#ifdef RONDEX_RENDER_QT
    return "qt";
#else
    return "fltk";
#endif
}

// The whole text must be the number: "12px" stops at the p and fails, as do an empty text and a
// value too large for T. Out may already hold the 12 by then, so callers must not use it after a
// false.
template <class T> bool ParseNumber(std::string_view Text, T& Out) {
    const char* end = Text.data() + Text.size();
    const auto [p, ec] = std::from_chars(Text.data(), end, Out);
    return ec == std::errc() && p == end;
}

// Floating-point from_chars is missing from some standard libraries; strtod
// reads the C locale's point, and nothing has changed the locale yet.
bool ParseDouble(std::string_view Text, double& Out) {
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string text(Text);
    char* end = nullptr;
    Out = std::strtod(text.c_str(), &end);
    // An empty text has to be ruled out by itself, since strtod stops at its start, which is also
    // its end. isfinite turns away "inf", "nan" and an overflow such as 1e999.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(Out);
}

bool ParseExtended(std::string_view Text, Extended& Out) {
    double v = 0;
    if (!ParseDouble(Text, v)) return false;
    Out = v;
    return true;
}

std::optional<TColor> ParseColor(std::string_view Text) {
    // With the length fixed at 7, the six digits can be read without further bounds checks:
    // "#ff8000" gives 255, 128, 0.
    if (Text.size() == 7 && Text[0] == '#') {
        unsigned rgb = 0;
        const auto [p, ec] = std::from_chars(Text.data() + 1, Text.data() + 7, rgb, 16);
        // Catches a text such as "#12345g", where reading succeeds but stops before the end.
        if (ec != std::errc() || p != Text.data() + 7) return std::nullopt;
        return RGB(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
    }
    // Names match exactly, in lower case; "Red" is not found.
    static const std::pair<const char*, TColor> names[] = {
        {"black", clBlack}, {"maroon", clMaroon}, {"green", clGreen},   {"olive", clOlive},
        {"navy", clNavy},   {"purple", clPurple}, {"teal", clTeal},     {"gray", clGray},
        {"silver", clSilver}, {"red", clRed},     {"lime", clLime},     {"yellow", clYellow},
        {"blue", clBlue},   {"fuchsia", clFuchsia}, {"aqua", clAqua},   {"white", clWhite},
    };
    for (const auto& [name, color] : names)
        if (Text == name) return color;
    return std::nullopt;
}

// Fills Out from the command line; on a mistake says what it was and returns
// false.
bool ParseArguments(int argc, char** argv, TSettings& Out, bool& Help) {
    Out.Edition = DefaultEdition();
    const auto fail = [](const std::string& What) {
        std::fprintf(stderr, "rondex-render: %s (see --help)\n", What.c_str());
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Leaves at once, so --help needs no output file and skips the checks after the loop.
            Help = true;
            return true;
        }
        if (arg == "--plain") {
            Out.AntiAliased = false;
            continue;
        }
        if (!arg.starts_with("--")) {
            if (!Out.Output.empty()) return fail("more than one output file");
            Out.Output = arg;
            continue;
        }
        // Every option from here on takes the next argument, whatever it looks like, so a negative
        // number works: --min -5.
        if (i + 1 >= argc) return fail(std::string(arg) + " wants a value");
        const std::string_view value = argv[++i];
        const auto bad = [&] { return fail("bad value for " + std::string(arg) + ": " + std::string(value)); };
        if (arg == "--edition") {
            if (value != "qt" && value != "fltk") return bad();
            Out.Edition = value;
        } else if (arg == "--size") {
            // Splits at the first x: "300x150" gives 300 and 150, while "300x150x2" leaves "150x2"
            // for the height and fails.
            const auto x = value.find('x');
            if (x == value.npos || !ParseNumber(value.substr(0, x), Out.Width) ||
                !ParseNumber(value.substr(x + 1), Out.Height) || Out.Width <= 0 || Out.Height <= 0)
                return bad();
        } else if (arg == "--ratio") {
            if (!ParseDouble(value, Out.Ratio) || !(Out.Ratio > 0)) return bad();
        } else if (arg == "--min") {
            if (!ParseExtended(value, Out.Min)) return bad();
        } else if (arg == "--max") {
            if (!ParseExtended(value, Out.Max)) return bad();
        } else if (arg == "--value") {
            Extended v = 0;
            if (!ParseExtended(value, v)) return bad();
            Out.Value = v;
        } else if (arg == "--zone") {
            const auto colon = value.find(':');
            TZoneSetting zone{};
            if (colon == value.npos || !ParseExtended(value.substr(0, colon), zone.UpTo)) return bad();
            const auto color = ParseColor(value.substr(colon + 1));
            if (!color) return bad();
            zone.Color = *color;
            // Zones add up, whereas a second --caption, say, replaces the first.
            Out.Zones.push_back(zone);
        } else if (arg == "--decimals") {
            if (!ParseNumber(value, Out.Decimals)) return bad();
        } else if (arg == "--angle") {
            if (!ParseNumber(value, Out.Angle)) return bad();
        } else if (arg == "--caption") {
            Out.Caption = value;
        } else if (arg == "--frames") {
            // A strip wider than this is no picture anyone could look at.
            if (!ParseNumber(value, Out.Frames) || Out.Frames < 1 || Out.Frames > 100) return bad();
        } else if (arg == "--from") {
            Extended v = 0;
            if (!ParseExtended(value, v)) return bad();
            Out.From = v;
        } else if (arg == "--step") {
            if (!ParseNumber(value, Out.Step) || Out.Step < 0) return bad();
        } else if (arg == "--animation") {
            if (!ParseNumber(value, Out.Animation) || Out.Animation < 0) return bad();
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    // Checks that involve several options wait until here, as the options may come in any order.
    if (Out.Output.empty()) return fail("no output file");
    if (!(Out.Min < Out.Max)) return fail("--min must lie below --max");
    if (Out.From && Out.Frames == 1) return fail("--from wants --frames");
    // Ratio is a double, so the product is worked out in floating point and cannot overflow an
    // int. At 400 pixels and ratio 2, 40 frames make 32000 and pass; 41 make 32800 and do not.
    if (Out.Frames > 1 && Out.Width * Out.Ratio * Out.Frames > 32767)
        return fail("the strip would be wider than 32767 pixels");
#ifndef RONDEX_RENDER_QT
    if (Out.Edition == "qt") return fail("this build has no Qt edition");
#endif
#ifndef RONDEX_RENDER_FLTK
    if (Out.Edition == "fltk") return fail("this build has no FLTK edition");
#endif
    return true;
}

// What both editions share; the caption is set by each, as each keeps it
// in its own place.
void Apply(TRondexBase& Gauge, const TSettings& S) {
    TScale& scale = Gauge.Scale();
    // Max first when the range moves up, so Min never passes it on the way.
    if (S.Min >= scale.Max()) {
        // From 0 to 100 up to 200 to 300: Max goes to 300 first, then Min to 200.
        scale.SetMax(S.Max);
        scale.SetMin(S.Min);
    } else {
        // From 0 to 100 down to -50 to -10, Min has to go first, or Max would drop below it.
        scale.SetMin(S.Min);
        scale.SetMax(S.Max);
    }
    scale.SetDecimals(S.Decimals);
    scale.SetAngle(S.Angle);
    for (const TZoneSetting& z : S.Zones) {
        TZone& zone = scale.Zones().Add();
        zone.SetColor(z.Color);
        zone.SetPosition(z.UpTo);
    }
    Gauge.SetUseGDIPlus(S.AntiAliased);
    // Comes after the range, because the default is read from the scale's new Min. For a strip
    // this is the starting point, which Strip reads back from the gauge.
    Gauge.SetPosition(S.Frames == 1 ? S.Value.value_or(scale.Min()) : S.From.value_or(scale.Min()));
}

// Frames of the needle's smooth move, drawn one after the other by Frame and
// laid side by side by Place. A gauge that draws no window never shows its
// needle, and a needle never shown jumps rather than moves, so the strip
// steps the needle's own motion itself, on its own clock, and sets each
// frame's position from it: the picture the needle's frames show.
template <class TImage, class TDraw, class TPlace>
bool Strip(TRondexBase& Gauge, const TSettings& S, TImage& Out, TDraw Frame, TPlace Place) {
    const TScale& scale = Gauge.Scale();
    const Extended range = scale.ScaleRange();
    const Extended from = Gauge.Position();
    Extended to = S.Value.value_or(scale.Min());
    // Min and Max point the same way on a full circle: the short way round.
    if (scale.Angle() == 360) to = NearestTurn(from, to, range);
    TDampedMotion motion;
    motion.Rest(from);
    motion.Retarget(to, S.Animation);
    for (int i = 0; i < S.Frames; ++i) {
        // Frame 0 shows the needle at rest; frame i stands at i times Step, so by default frame 3
        // is at 180 ms.
        if (i > 0) motion.Step(S.Step, range * 1e-4L);
        // Once the motion has ended, the target itself is used, so the last frames show the exact
        // value.
        Extended at = motion.Moving() ? motion.Value() : to;
        // The short way round may cross the seam: on a scale of 0 to 360, a move from 350 to 370
        // passes 365, which is shown as 5.
        if (at > scale.Max()) at -= range;
        if (at < scale.Min()) at += range;
        Gauge.SetPosition(at);
        // Frame draws the gauge as it stands, so the position must be set before this call. A
        // frame that cannot be placed ends the strip.
        if (!Place(Out, Frame(), i)) return false;
    }
    return true;
}

// The path goes to stdout and the complaint to stderr, so a script can capture the path alone.
bool Written(bool Ok, const TSettings& S) {
    if (!Ok) {
        std::fprintf(stderr, "rondex-render: could not draw or write %s\n", S.Output.c_str());
        return false;
    }
    std::printf("%s\n", S.Output.c_str());
    return true;
}

#ifdef RONDEX_RENDER_QT
bool RenderQt(const TSettings& S, char* Program) {
    // Always offscreen: the picture must not depend on whether, or which,
    // display the caller happens to have.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TRendererSession renderer; // cairo, when it is installed, for anti-aliasing
    int argc = 1;
    char* argv[] = {Program, nullptr};
    // Qt picks its platform here, so the variable must be set by now. The application keeps
    // referring to argc and argv, which therefore have to outlive it, and the gauge needs the
    // application to exist first.
    QApplication app(argc, argv);
    TRondex gauge;
    Apply(gauge, S);
    gauge.SetCaption(S.Caption);
    QImage strip;
    const bool drawn = Strip(
        gauge, S, strip, [&] { return gauge.RenderToImage(S.Width, S.Height, S.Ratio); },
        [&](QImage& Out, const QImage& Frame, int I) {
            if (Frame.isNull()) return false;
            if (S.Frames == 1) {
                Out = Frame;
                return true;
            }
            if (I == 0) {
                // The frame's size is in device pixels, ratio included: 200 wide at ratio 2 gives
                // 400 for each frame.
                Out = QImage(Frame.width() * S.Frames, Frame.height(), Frame.format());
                Out.setDevicePixelRatio(Frame.devicePixelRatio());
            }
            QPainter painter(&Out);
            // A new QImage's pixels are uninitialised; Source overwrites them, alpha included,
            // where the default mode would blend with them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // The painter counts in device-independent pixels because the strip carries the
            // frame's ratio: frame 3 of width 200 goes to x 600, which is device pixel 1200 at
            // ratio 2.
            painter.drawImage(QPointF(Frame.deviceIndependentSize().width() * I, 0), Frame);
            return true;
        });
    return Written(drawn && strip.save(QString::fromStdString(S.Output), "PNG"), S);
}
#endif

#ifdef RONDEX_RENDER_FLTK
bool RenderFltk(const TSettings& S) {
    light::TRondex gauge;
    Apply(gauge, S);
    gauge.Scale().SetCaption(S.Caption);
    TBitmap strip;
    const bool drawn = Strip(
        gauge, S, strip, [&] { return gauge.RenderToImage(S.Width, S.Height, S.Ratio); },
        [&](TBitmap& Out, const TBitmap& Frame, int I) {
            if (Frame.Empty()) return false;
            if (I == 0) Out.SetSize(Frame.Width() * S.Frames, Frame.Height());
            // The strip's rows are longer than a frame's, so each row is copied by itself; frame 2
            // of width 200 starts at pixel 400.
            for (std::int32_t y = 0; y < Frame.Height(); ++y)
                std::copy_n(Frame.ScanLine(y), Frame.Width(), Out.ScanLine(y) + I * Frame.Width());
            return true;
        });
    return Written(drawn && light::WritePng(strip, S.Output), S);
}
#endif

} // namespace

int main(int argc, char** argv) {
    TSettings settings;
    bool help = false;
    if (!ParseArguments(argc, argv, settings, help)) return 2;
    if (help) {
        // The usage text is a format string whose %s takes the default edition, so a literal
        // percent sign added to it must be doubled.
        std::printf(Usage, DefaultEdition());
        return 0;
    }
#ifdef RONDEX_RENDER_QT
    if (settings.Edition == "qt") return RenderQt(settings, argv[0]) ? 0 : 1;
#endif
#ifdef RONDEX_RENDER_FLTK
    if (settings.Edition == "fltk") return RenderFltk(settings) ? 0 : 1;
#endif
    return 2;
}
