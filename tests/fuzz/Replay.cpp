// SPDX-License-Identifier: MIT
// Runs saved inputs through the fuzzer's entry point without libFuzzer, so
// the corpus replays with any compiler as an ordinary test. Arguments are
// input files or directories of them; each is named before it runs, so a
// crash says which input it was. A difference the pixel oracle finds fails
// the replay, which goes on through the other inputs and names every one
// that differed. With RONDEX_FUZZ_PLANT set, the gauges carry a planted
// fault, and every input must show it to the oracle.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);
extern "C" void RondexFuzzKeepGoing();
extern "C" int RondexFuzzMismatches();

namespace {

const bool Planted = std::getenv("RONDEX_FUZZ_PLANT") != nullptr;

int Replay(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", File.c_str());
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s (%zu bytes)\n", File.c_str(), bytes.size());
    std::fflush(stdout);
    const int before = RondexFuzzMismatches();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const bool differed = RondexFuzzMismatches() > before;
    if (differed == Planted) return 0;
    std::printf(Planted ? "%s: the planted fault did not show\n" : "%s: the pixels differ\n",
                File.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    RondexFuzzKeepGoing();
    int failures = 0, inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory order is the file system's; a sorted run repeats.
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(arg);
        }
        for (const auto& file : files) {
            failures += Replay(file);
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
