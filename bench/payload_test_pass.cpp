// What the test pass over the payload (every entry decoded and checked against its CRC-32
// before the install changes anything) costs beside the whole install it guards: the
// installer's own payload, on a prefix made from nothing, in alternating turns, medians.
//
//   bench_payload_test_pass [TURNS]   (default 9)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "alternating_turns.h"
#include "app/installer.h"
#include "app/payload_archive.h"
#include "platform/machine.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Discards every notice except a failure, which it prints to stderr so that a turn which ends the
// program shows why.
class Quiet : public app::InstallObserver {
public:
    void StatusChanged(const std::string&) override {}
    void InstallStarted() override {}
    void ExtractionStarted() override {}
    void ProgressChanged(const std::string&) override {}
    void InstallFinished() override {}
    void InstallFailed(const std::string& message) override { std::fprintf(stderr, "failed: %s\n", message.c_str()); }
};

// Wall time of one call of work in seconds, on the steady clock, which system clock changes do not
// move.
template <typename Work>
double Seconds(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // A count below 1 or one atoi cannot read becomes 1: "0" and "abc" both give one turn.
    const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::ifstream in(KX_PAYLOAD_ZIP, std::ios::binary);
    const std::vector<unsigned char> payload{std::istreambuf_iterator<char>(in), {}};
    // The process id in the name keeps runs that happen at the same time out of each other's
    // prefixes.
    const fs::path root = fs::temp_directory_path() / ("kx-bench-test-pass-" + std::to_string(::getpid()));
    plat::SetPrefixPath((root / "prefix").string());
    plat::OpenMachine();
    plat::UnmapDrive('Z');  // the tool search walks C: alone
    plat::SetCurrentDir("C:\\");

    Quiet quiet;
    app::Installer installer(quiet);
    // The install takes the bytes already in memory, so the file read never enters its timing.
    installer.LoadPayload = [&] { return payload; };
    std::vector<double> writes, tests, installs;
    for (int turn = 0; turn < turns; ++turn) {
        // Held in an optional so that building it is the timed step and it can be freed before the
        // install turn.
        std::optional<app::PayloadArchive> archive;
        writes.push_back(Seconds([&] { archive.emplace(payload); }));
        tests.push_back(Seconds([&] { archive->Test(); }));
        archive.reset();
        installs.push_back(Seconds([&] {
            // Each turn installs into a folder of its own, C:\K0, C:\K1 and so on, and a failed
            // install ends the program with 1.
            if (!installer.Run("C:\\K" + std::to_string(turn))) std::exit(1);
        }));
    }
    // Each median is taken over its own series, so the three can come from different turns.
    const double write = bench::SpreadOf(writes).median, test = bench::SpreadOf(tests).median,
                 install = bench::SpreadOf(installs).median;
    std::printf("payload %zu bytes, %d turns\n", payload.size(), turns);
    std::printf("the archive written and listed (as the install always did): median %.1f ms\n", write * 1e3);
    std::printf("test pass (every entry decoded and its CRC-32 checked):     median %.1f ms\n", test * 1e3);
    std::printf("whole install (both included):                              median %.1f ms\n", install * 1e3);
    // A ratio of medians: for example, a 12 ms test pass against a 400 ms install prints 0.030.
    std::printf("test pass / install: %.3f\n", test / install);
    fs::remove_all(root);
    return 0;
}
