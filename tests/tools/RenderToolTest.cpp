// SPDX-License-Identifier: MIT
// rondex-render as a process without a display: what it writes for each
// edition, and how it refuses what it cannot do.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Status stays -1 unless the command exited normally, so it can't be mistaken for one of the
// tool's own exit codes.
struct TRun {
    int Status = -1;
    std::string Out, Err;
};

// Reads the whole file byte for byte. A file that can't be opened gives an empty string, the same
// as an empty one.
std::string Slurp(const fs::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool with no display of any kind and Qt's platform unset, so
// only the tool's own choice of platform can make it work.
TRun RunTool(const std::string& Name, const std::vector<std::string>& Args) {
    // The captured streams are files named after the run, so two runs under one name would
    // overwrite each other's output.
    const fs::path dir = fs::path(RONDEX_TOOL_OUTPUT);
    // Each word is wrapped in single quotes, which keeps the spaces in names and the '#' of a
    // colour away from the shell. The words themselves must therefore contain no single quote.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                          std::string(RONDEX_RENDER_TOOL) + "'";
    for (const std::string& a : Args)
        command += " '" + a + "'";
    const fs::path out = dir / (Name + ".stdout"), err = dir / (Name + ".stderr");
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    TRun run;
    // system() returns an encoded wait status, and WEXITSTATUS means something only when WIFEXITED
    // holds.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = Slurp(out);
    run.Err = Slurp(err);
    return run;
}

// Deletes what an earlier test run left under this name, so that a file found afterwards was
// written by the current one.
std::string Output(const std::string& Name) {
    const fs::path path = fs::path(RONDEX_TOOL_OUTPUT) / (Name + ".png");
    fs::remove(path);
    return path.string();
}

// Both macros are read as values here, so the build has to define each of them, as zero for an
// edition it leaves out.
std::vector<std::string> Editions() {
    std::vector<std::string> out;
    if (RONDEX_TOOL_QT) out.push_back("qt");
    if (RONDEX_TOOL_FLTK) out.push_back("fltk");
    return out;
}

// Alpha is part of the compared value: two pixels of equal colour but different alpha count as
// two.
int DistinctColours(const QImage& Image) {
    std::set<QRgb> colours;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            colours.insert(Image.pixel(x, y));
    return int(colours.size());
}

// Forces alpha to opaque on both sides, so 0x8000FF00 matches lime. The colour itself must match
// exactly; a blended edge pixel doesn't count.
bool Shows(const QImage& Image, QRgb Colour) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) | 0xFF000000u) == (Colour | 0xFF000000u)) return true;
    return false;
}

TEST(RenderTool, WritesThePngOfEachEditionWithoutADisplay) {
    // With no editions the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(Editions().empty());
    for (const std::string& edition : Editions()) {
        SCOPED_TRACE(edition);
        // The value 72 lies inside the second zone, 60 to 120. Later arguments override these, so
        // a render can append its own --value; an extra --zone would add to the list instead.
        const std::vector<std::string> gauge = {"--edition", edition, "--size", "240x180",
                                                "--min", "-20", "--max", "120", "--value", "72",
                                                "--zone", "60:lime", "--zone", "120:#ff0000",
                                                "--caption", "km/h"};
        // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a
        // value. A failed load returns a null image.
        const auto render = [&](const std::string& Name, std::vector<std::string> Extra) {
            const std::string path = Output(Name);
            std::vector<std::string> args = gauge;
            args.insert(args.end(), Extra.begin(), Extra.end());
            args.push_back(path);
            const TRun run = RunTool(Name, args);
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Out, path + "\n");
            QImage image;
            EXPECT_TRUE(image.load(QString::fromStdString(path), "PNG")) << path;
            return image;
        };
        const QImage smooth = render(edition + "-smooth", {});
        ASSERT_EQ(smooth.size(), QSize(240, 180));
        EXPECT_TRUE(Shows(smooth, qRgb(0, 255, 0)));
        EXPECT_TRUE(Shows(smooth, qRgb(255, 0, 0)));

        // Plain drawing keeps to a handful of colours; anti-aliasing blends.
        const QImage plain = render(edition + "-plain", {"--plain"});
        ASSERT_EQ(plain.size(), QSize(240, 180));
        EXPECT_LT(DistinctColours(plain), 40);
        EXPECT_GT(DistinctColours(smooth), 2 * DistinctColours(plain));

        const QImage doubled = render(edition + "-ratio", {"--ratio", "2"});
        EXPECT_EQ(doubled.size(), QSize(480, 360));
        // At ratio 2, picture pixel (150, 100) covers device pixels 300 to 301 by 200 to 201, and
        // the test reads the far corner of that block.
        EXPECT_EQ(doubled.pixel(301, 201), smooth.pixel(150, 100));

        // A strip of the needle's move from -20 to 72: the first frame at
        // rest on the start, the middle one on the way, the last, well past
        // the move's time, where a single picture of the value shows it.
        const QImage strip = render(edition + "-strip", {"--from", "-20", "--frames", "3",
                                                         "--step", "150", "--animation", "200"});
        ASSERT_EQ(strip.size(), QSize(3 * 240, 180));
        const auto frame = [&](int I) { return strip.copy(240 * I, 0, 240, 180); };
        const QImage start = render(edition + "-start", {"--value", "-20"});
        // QImage's comparison also looks at the pixel format, so the single picture is converted
        // to the strip's format first.
        EXPECT_EQ(frame(0), start.convertToFormat(frame(0).format()));
        EXPECT_NE(frame(1), frame(0));
        EXPECT_NE(frame(1), frame(2));
        // The second frame is 5000 ms in, far beyond the default animation of 500 ms.
        const QImage still = render(edition + "-still", {"--frames", "2", "--step", "5000"});
        EXPECT_EQ(still.copy(240, 0, 240, 180), smooth.convertToFormat(still.format()));
    }
}

TEST(RenderTool, RefusesWhatItCannotDo) {
    struct Row {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
    };
    // The parent folder doesn't exist, so the command line is accepted and only the writing fails:
    // status 1, not 2.
    const std::string missing = (fs::path(RONDEX_TOOL_OUTPUT) / "no such folder" / "x.png").string();
    // Every Output() call runs while this table is built, before the first run. "strip too wide"
    // passes the limit of 100 frames but needs 400 * 90 = 36000 pixels, above 32767.
    const Row rows[] = {
        {"no output", {"--size", "100x100"}, 2},
        {"unknown option", {"--colour", "red", Output("unknown")}, 2},
        {"bad size", {"--size", "100", Output("bad-size")}, 2},
        {"bad zone colour", {"--zone", "50:mauve", Output("bad-zone")}, 2},
        {"empty range", {"--min", "5", "--max", "5", Output("empty-range")}, 2},
        {"no value", {Output("no-value"), "--value"}, 2},
        {"start without frames", {"--from", "10", Output("from-alone")}, 2},
        {"no frames", {"--frames", "0", Output("no-frames")}, 2},
        {"strip too wide", {"--size", "400x100", "--frames", "90", Output("too-wide")}, 2},
        {"unwritable", {missing}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TRun run = RunTool(std::string("refused-") + row.Name, row.Args);
        EXPECT_EQ(run.Status, row.Status);
        EXPECT_NE(run.Err.find("rondex-render: "), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty());
        // Some rows end in an option or its value, not in a file name, and have no path to look
        // for.
        if (!row.Args.empty() && row.Args.back().ends_with(".png")) {
            EXPECT_FALSE(fs::exists(row.Args.back()));
        }
    }
    const TRun help = RunTool("help", {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("usage: rondex-render"), std::string::npos);
}

} // namespace
