// Throughput of the legacy decoders through Decoder::ExtractEntry. Explode and unshrink
// run beside `7z x` on the same archives and are reported as time ratios of that one
// run; unreduce (which 7z does not decode) in MB/s. The archives are made by the test
// encoders from a few MB of generated text-like data. Times are processor time (user +
// system): our own for the engine, the child's for 7z, so that a busy machine skews
// neither side.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "platform/winpath.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "support/little_endian_writer.h"
#include "unzip/decoder.h"
#include "zlib.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// SetBytesProcessed counts these uncompressed bytes, not the size of the archive.
constexpr std::size_t InputSize = 4 << 20;

// Seed 5 makes each run build the same archives; one word in five is followed by a number below
// 100000, and one separator in nine is a newline. The final resize may cut the last word.
Bytes MakeInput() {
    std::mt19937 rng(5);
    static const char* const words[] = {"install", "folder", "archive", "entry", "window",
                                        "Kodrix", "editor", "value", "table", "code",
                                        "byte", "match", "length", "of", "the", "a"};
    Bytes out;
    while (out.size() < InputSize) {
        const std::string w = words[rng() % 16];
        out.insert(out.end(), w.begin(), w.end());
        if (rng() % 5 == 0) {
            const std::string n = std::to_string(rng() % 100000);
            out.insert(out.end(), n.begin(), n.end());
        }
        out.push_back(rng() % 9 == 0 ? '\n' : ' ');
    }
    out.resize(InputSize);
    return out;
}

using testsupport::PutLe16;
using testsupport::PutLe32;

// A one-entry archive with local header, central directory and end record.
Bytes OneEntryZip(std::uint16_t method, std::uint16_t flags, const Bytes& data, const Bytes& packed) {
    // zlib computes the CRC of the uncompressed data; it goes into both headers through common.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    const std::string name = "data.txt";
    Bytes z;
    // These fields are shared by the local header and the central record: version needed, flags,
    // method, a fixed time and date, CRC, both sizes, name length and a zero extra length. The
    // central record puts its version-made-by in front of them.
    auto common = [&](Bytes& b) {
        PutLe16(b, 20);
        PutLe16(b, flags);
        PutLe16(b, method);
        PutLe32(b, 0x5A8C6000);
        PutLe32(b, crc);
        PutLe32(b, static_cast<std::uint32_t>(packed.size()));
        PutLe32(b, static_cast<std::uint32_t>(data.size()));
        PutLe16(b, static_cast<std::uint32_t>(name.size()));
        PutLe16(b, 0);
    };
    PutLe32(z, 0x04034B50);
    common(z);
    z.insert(z.end(), name.begin(), name.end());
    z.insert(z.end(), packed.begin(), packed.end());
    // The local header starts at offset 0, as the central record states, so the current size is
    // where the central directory begins.
    const std::uint32_t central = static_cast<std::uint32_t>(z.size());
    PutLe32(z, 0x02014B50);
    PutLe16(z, 20);
    common(z);
    PutLe16(z, 0);  // comment
    PutLe16(z, 0);  // disk
    PutLe16(z, 0);  // internal attributes
    PutLe32(z, 0);  // external attributes
    PutLe32(z, 0);  // local header offset
    z.insert(z.end(), name.begin(), name.end());
    const std::uint32_t centralSize = static_cast<std::uint32_t>(z.size()) - central;
    // End record: the zero 32-bit value fills both disk-number fields, then one entry on this disk
    // and one in all, the directory's size and offset, and an empty comment.
    PutLe32(z, 0x06054B50);
    PutLe32(z, 0);
    PutLe16(z, 1);
    PutLe16(z, 1);
    PutLe32(z, centralSize);
    PutLe32(z, central);
    PutLe16(z, 0);
    return z;
}

// The folder is per process id under the temp directory. Drive Z maps to the root, so any host
// path is reachable as Z: followed by that path with backslashes. Methods passed to Add: 6
// implode, 1 shrink, 5 reduce, 0 stored.
struct Workspace {
    fs::path dir;
    std::map<std::string, fs::path> archives;
    Workspace() {
        dir = fs::temp_directory_path() / ("kx-bench-legacy-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        plat::MapDrive('Z', "/");
        const Bytes data = MakeInput();
        Add("implode", 6, 6, data, testsupport::ImplodeEncode(data));
        Add("shrink", 1, 0, data, testsupport::ShrinkEncode(data));
        Add("reduce", 5, 0, data, testsupport::ReduceEncode(data, 4));
        const Bytes tiny = {'k', 'x'};
        // Stored, so the packed bytes are the data itself.
        Add("tiny", 0, 0, tiny, tiny);  // 7z's own start-up cost
    }
    ~Workspace() { fs::remove_all(dir); }
    void Add(const std::string& name, std::uint16_t method, std::uint16_t flags, const Bytes& data,
             const Bytes& packed) {
        // Each archive is written under its method name and recorded for the benchmarks to find by
        // that name.
        const fs::path p = dir / (name + ".zip");
        const Bytes zip = OneEntryZip(method, flags, data, packed);
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(zip.data(), 1, zip.size(), f);
        std::fclose(f);
        archives[name] = p;
    }
    // For example, /tmp/kx-bench-legacy-42/out.bin becomes Z:\tmp\kx-bench-legacy-42\out.bin.
    static std::string Win(const fs::path& p) {
        std::string w = "Z:" + p.string();
        for (char& c : w)
            if (c == '/') c = '\\';
        return w;
    }
};

// A function-local static, so the archives are built once; main calls it before any benchmark so
// that building them falls outside the timing.
Workspace& Space() {
    static Workspace w;
    return w;
}

// Process CPU time, user and system, of every thread in this process.
double OwnCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts only children that have been waited for; std::system waits for the shell, which waits for
// 7z, so the difference across one call covers both the shell and 7z.
double ChildCpuSeconds() {
    rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    auto sec = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// The same output file is overwritten on each iteration; a result of 0 means success. Under
// UseManualTime, the CPU seconds set here replace the wall time.
void BM_Kx(benchmark::State& state, const std::string& method) {
    Workspace& w = Space();
    const std::string archive = Workspace::Win(w.archives.at(method));
    const std::string out = Workspace::Win(w.dir / "out.bin");
    unzip::Decoder decoder;
    for (auto _ : state) {
        const double start = OwnCpuSeconds();
        const int r = decoder.ExtractEntry(archive.c_str(), out.c_str(), 0, 0, 0, 0);
        state.SetIterationTime(OwnCpuSeconds() - start);
        if (r != 0) state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * InputSize);
}

void BM_7z(benchmark::State& state, const std::string& method) {
    Workspace& w = Space();
    // The output goes to its own subfolder and is overwritten on each run (-y); -bd and the
    // redirection keep 7z quiet.
    const std::string command = "7z x -y -bd -o'" + (w.dir / "7z").string() + "' '" +
                                w.archives.at(method).string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const double start = ChildCpuSeconds();
        const int r = std::system(command.c_str());
        state.SetIterationTime(ChildCpuSeconds() - start);
        if (r != 0) state.SkipWithError("7z failed");
    }
    // The startup run only measures 7z's fixed cost, so no bytes are counted for it.
    if (method != "tiny") state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * InputSize);
}

// Twenty fixed iterations with manual time; each run's name carries an iterations and manual_time
// suffix that RatioReporter cuts off.
BENCHMARK_CAPTURE(BM_Kx, explode, std::string("implode"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_7z, explode, std::string("implode"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_Kx, unshrink, std::string("shrink"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_7z, unshrink, std::string("shrink"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_7z, startup, std::string("tiny"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_Kx, unreduce, std::string("reduce"))->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Prints the console report, then each decoder's time as a ratio of 7z's in this run:
// as measured, and with 7z's start-up (a two-byte archive) taken off its time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            // For example, BM_7z/explode/iterations:20/manual_time is stored as BM_7z/explode;
            // under manual time its adjusted real time is the CPU time, in milliseconds.
            times_[name.substr(0, name.find("/iterations"))] = r.GetAdjustedRealTime();
        }
    }
    // For example, engine 50 ms, 7z 80 ms and start-up 20 ms print 0.625 and 50 / 60 = 0.833. A
    // method is skipped when any of the three runs is missing, and unreduce is never compared.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* m : {"explode", "unshrink"}) {
            const auto kx = times_.find(std::string("BM_Kx/") + m);
            const auto peer = times_.find(std::string("BM_7z/") + m);
            const auto startup = times_.find("BM_7z/startup");
            if (kx == times_.end() || peer == times_.end() || startup == times_.end()) continue;
            std::printf("%s: time ratio engine / 7z x = %.3f (%.3f without 7z's start-up)\n", m,
                        kx->second / peer->second, kx->second / (peer->second - startup->second));
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the archives before the first benchmark starts.
    Space();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
