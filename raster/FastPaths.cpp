// SPDX-License-Identifier: MIT
#include "raster/FastPaths.h"

#include <cstdlib>
#include <mutex>

namespace rondex::raster {

namespace {

// Nine paths give 0x1FF, one bit for each.
constexpr std::uint32_t All = (1u << FastPathCount) - 1;

// Indexed by TFastPath's value, so the order must follow the enum; a swapped pair would make a
// setting switch off the wrong path.
constexpr std::string_view Names[FastPathCount] = {
    "polygon-fill", "thin-line", "direct-shapes", "knob-mask",
    "circle-cover", "keyed-copy", "dirty-rect", "direct-present", "run-fill",
};

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::uint32_t FromEnvironment() {
    const char* value = std::getenv("RONDEX_FAST_PATHS");
    return SwitchesFromSetting(value ? value : "");
}

// The switches and the refusals; Open is their meet, so that a path's call
// reads one word.
std::mutex Lock;
// Must stay above Open in this file: both are initialized at load in order of definition, and Open
// copies this value.
std::uint32_t Switches = FromEnvironment();
std::uint32_t Refused = 0;

// Called with Lock held, so the two words are read as a pair. With Switches 0x1FF and Refused
// 0x002, Open becomes 0x1FD.
void Publish() { fast_path_detail::Open.store(Switches & ~Refused, std::memory_order_relaxed); }

constexpr std::uint32_t Bit(TFastPath Path) { return 1u << unsigned(Path); }

} // namespace

namespace fast_path_detail {
std::atomic<std::uint32_t> Open{Switches};
} // namespace fast_path_detail

std::string_view FastPathName(TFastPath Path) {
    return unsigned(Path) < FastPathCount ? Names[unsigned(Path)] : std::string_view();
}

// Names match exactly, case included. "thin-line, run-fill" clears bits 1 and 8 of 0x1FF and gives
// 0x0FD.
std::uint32_t SwitchesFromSetting(std::string_view Setting) {
    Setting = Trimmed(Setting);
    if (Setting.empty() || Setting == "on") return All;
    if (Setting == "off") return 0;
    std::uint32_t on = All;
    while (!Setting.empty()) {
        const std::size_t comma = Setting.find(',');
        // With no comma left, find gives npos and substr takes the whole rest as the last name.
        const std::string_view name = Trimmed(Setting.substr(0, comma));
        for (unsigned i = 0; i < FastPathCount; ++i)
            if (name == Names[i]) on &= ~(1u << i);
        Setting = comma == std::string_view::npos ? std::string_view() : Setting.substr(comma + 1);
    }
    return on;
}

void SetFastPathsEnabled(bool Enabled) {
    const std::lock_guard<std::mutex> guard(Lock);
    Switches = Enabled ? All : 0;
    Publish();
}

bool FastPathsEnabled() {
    const std::lock_guard<std::mutex> guard(Lock);
    return Switches == All;
}

// Changes the switch alone; a refused path still stays out of Open, though FastPathEnabled then
// answers true.
void SetFastPathEnabled(TFastPath Path, bool Enabled) {
    const std::lock_guard<std::mutex> guard(Lock);
    Switches = Enabled ? Switches | Bit(Path) : Switches & ~Bit(Path);
    Publish();
}

bool FastPathEnabled(TFastPath Path) {
    const std::lock_guard<std::mutex> guard(Lock);
    return Switches & Bit(Path);
}

// Nothing here clears a bit of Refused, which is what makes a refusal last.
void RefuseFastPath(TFastPath Path) {
    const std::lock_guard<std::mutex> guard(Lock);
    Refused |= Bit(Path);
    Publish();
}

bool FastPathRefused(TFastPath Path) {
    const std::lock_guard<std::mutex> guard(Lock);
    return Refused & Bit(Path);
}

} // namespace rondex::raster
