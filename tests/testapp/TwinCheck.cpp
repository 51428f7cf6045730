// SPDX-License-Identifier: MIT
// RondexTest's two builds side by side: the same arguments must give the
// same positions and the same PNG, byte for byte and pixel for pixel.
//   testapp_twin_check FIRST SECOND
// SECOND may be overridden by RONDEX_TESTAPP_TWIN. Exits 77 (skipped) when
// SECOND does not exist, unless RONDEX_TESTAPP_TWIN_REQUIRED is set.
#include "light/Snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rondex::TBitmap;

namespace {

// Runs two executables with the same arguments and compares their exit status, printed output and
// screenshots. main first settles which second build to use and checks with ldd that the two are
// linked to different standard libraries. For each tick count RunIn then starts both through
// Capture, in a directory for each run, and SamePixels and Slurp compare the files left there. A
// mismatch is printed and clears one flag, but the remaining tick counts still run, so one pass
// shows all the differences.
std::string Capture(const std::string& Command, int& Status) {
    std::string out;
    FILE* p = popen(Command.c_str(), "r");
    if (!p) {
        Status = -1;
        return out;
    }
    char buf[4096];
    // Appended by length, so zero bytes in the output are kept. Reading goes on to the end before
    // pclose, so the child is not cut off while still writing.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int raw = pclose(p);
    // A shell that did not exit normally also gives -1, which main treats like any other nonzero
    // status.
    Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as empty, so two missing files would compare equal here; it
// is SamePixels that reports a PNG it cannot read.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TRun {
    std::string Out;
    fs::path Png;
    int Status = 0;
};

// The command changes to Dir before starting Bin, so a relative path to Bin would be looked up
// from there. DISPLAY is removed for the child, which therefore has to draw without an X server.
TRun RunIn(const fs::path& Dir, const std::string& Bin, int Ticks) {
    fs::create_directories(Dir);
    TRun r;
    // The same relative file name for both, so the printed path agrees too.
    r.Out = Capture("cd " + Quote(Dir.string()) + " && env -u DISPLAY " + Quote(Bin) +
                        " --trace --ticks " + std::to_string(Ticks) + " --screenshot shot.png",
                    r.Status);
    r.Png = Dir / "shot.png";
    return r;
}

bool SamePixels(const TRun& A, const TRun& B, int Ticks) {
    TBitmap a, b;
    if (!rondex::light::ReadPng(A.Png.string(), a) || !rondex::light::ReadPng(B.Png.string(), b)) {
        std::printf("ticks %d: a PNG cannot be read\n", Ticks);
        return false;
    }
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        std::printf("ticks %d: sizes %dx%d and %dx%d\n", Ticks, a.Width(), a.Height(), b.Width(),
                    b.Height());
        return false;
    }
    // The count goes up only for pixels that differ, since && stops before it otherwise. The first
    // five are printed and the rest are just counted.
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y) && differ++ < 5)
                std::printf("ticks %d: pixel %d,%d is %06X and %06X\n", Ticks, x, y,
                            unsigned(a.Pixel(x, y) & 0xFFFFFF), unsigned(b.Pixel(x, y) & 0xFFFFFF));
    if (differ) std::printf("ticks %d: %d pixels differ\n", Ticks, differ);
    return differ == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIRST SECOND\n", argv[0]);
        return 2;
    }
    const std::string first = argv[1];
    const char* env = std::getenv("RONDEX_TESTAPP_TWIN");
    // A variable that is set but empty counts as not set, and the argument is used.
    const std::string second = env && *env ? env : argv[2];
    if (!fs::exists(second)) {
        const bool required = std::getenv("RONDEX_TESTAPP_TWIN_REQUIRED") != nullptr;
        std::printf("%s: no second build at %s (cmake --preset libcxx && cmake --build --preset libcxx)\n",
                    required ? "FAIL" : "skipped", second.c_str());
        return required ? 1 : 77;
    }

    // Two different standard libraries, or the comparison proves nothing.
    int status = 0;
    const std::string libsFirst = Capture("ldd " + Quote(first), status);
    const std::string libsSecond = Capture("ldd " + Quote(second), status);
    // The name "libstdc++.so" does not contain "libc++.so", so this search tells the two libraries
    // apart.
    if (libsFirst.find("libc++.so") != std::string::npos ||
        libsSecond.find("libc++.so") == std::string::npos) {
        std::printf("FAIL: expected %s on libstdc++ only and %s on libc++\n", first.c_str(),
                    second.c_str());
        return 1;
    }

    // The process id keeps checks running at the same time out of each other's files.
    const fs::path work = fs::temp_directory_path() /
                          ("rondex-twin-" + std::to_string(::getpid()));
    bool ok = true;
    for (const int ticks : {0, 1, 3, 12, 400}) {
        const TRun a = RunIn(work / ("a" + std::to_string(ticks)), first, ticks);
        const TRun b = RunIn(work / ("b" + std::to_string(ticks)), second, ticks);
        if (a.Status != 0 || b.Status != 0) {
            std::printf("ticks %d: exit status %d and %d\n", ticks, a.Status, b.Status);
            ok = false;
            continue;
        }
        if (a.Out != b.Out) {
            std::printf("ticks %d: the outputs differ\n--- first\n%s--- second\n%s", ticks,
                        a.Out.c_str(), b.Out.c_str());
            ok = false;
        }
        // Done before the byte comparison so that its message can tell a difference in the
        // encoding alone from a difference in the picture.
        const bool pixels = SamePixels(a, b, ticks);
        if (Slurp(a.Png) != Slurp(b.Png)) {
            std::printf("ticks %d: the PNG files differ%s\n", ticks,
                        pixels ? " (the pixels agree)" : "");
            ok = false;
        }
        ok = ok && pixels;
    }
    fs::remove_all(work);
    std::printf(ok ? "the two builds agree\n" : "FAIL\n");
    return ok ? 0 : 1;
}
