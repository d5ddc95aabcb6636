// CRC-32 throughput on the engine's 32 KB window blocks: the engine's dispatching
// function and its table-driven way against zlib's crc32 and libdeflate's (loaded at run
// time when the machine has it) and ISA-L's when the build has it. Prints the engine's
// throughput as a ratio of each.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <zlib.h>
#ifdef KX_BENCH_ISAL
#include <isa-l/crc.h>
#endif

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "median_speeds.h"
#include "unzip/crc32.h"

namespace {

// Each call covers one 32 KB block, so the 64 MB buffer takes 64 << 20 / 32768 = 2048 calls per
// iteration, with no partial block left over.
constexpr std::size_t BlockSize = 32768;
constexpr std::size_t BufferSize = 64 << 20;

// Fixed seed, built once: every way hashes the same bytes, and the first call happens in
// OverBlocks before the timed loop, so generating the buffer is not timed.
const std::vector<std::uint8_t>& Data() {
    static const std::vector<std::uint8_t> data = [] {
        std::vector<std::uint8_t> d(BufferSize);
        std::mt19937 rng(5);
        for (auto& b : d) b = static_cast<std::uint8_t>(rng());
        return d;
    }();
    return data;
}

using BlockCrc = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::size_t);

void OverBlocks(benchmark::State& state, BlockCrc crc) {
    const auto& data = Data();
    // The register starts at all ones and carries over from block to block and from iteration to
    // iteration; it is never finalized or checked, and DoNotOptimize only keeps the calls from
    // being dropped.
    std::uint32_t reg = 0xFFFFFFFFu;
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += BlockSize) reg = crc(reg, data.data() + at, BlockSize);
        benchmark::DoNotOptimize(reg);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

// zlib takes and returns the finished CRC, the complement of the running register, so the value is
// complemented on the way in and out: register 0xFFFFFFFF enters zlib as 0, its starting value.
std::uint32_t Zlib(std::uint32_t reg, const std::uint8_t* p, std::size_t n) {
    return ~static_cast<std::uint32_t>(crc32(~reg, p, static_cast<uInt>(n)));
}

using LibdeflateCrc = std::uint32_t (*)(std::uint32_t, const void*, std::size_t);
// Null when the library or its symbol is missing; the handle is never closed, so the pointer stays
// valid for the whole run.
LibdeflateCrc LoadLibdeflate() {
    void* lib = dlopen("libdeflate.so.0", RTLD_NOW);
    return lib ? reinterpret_cast<LibdeflateCrc>(dlsym(lib, "libdeflate_crc32")) : nullptr;
}
const LibdeflateCrc libdeflateCrc = LoadLibdeflate();

// Complemented like Zlib; main registers it only when libdeflateCrc is non-null.
std::uint32_t Libdeflate(std::uint32_t reg, const std::uint8_t* p, std::size_t n) {
    return ~libdeflateCrc(~reg, p, n);
}

#ifdef KX_BENCH_ISAL
std::uint32_t Isal(std::uint32_t reg, const std::uint8_t* p, std::size_t n) { return ~crc32_gzip_refl(~reg, p, n); }
#endif

// Speeds are looked up by benchmark name; the ratio is engine over peer, so 6000 against 3000 MB/s
// prints 2.00. Peers that did not run are skipped, and nothing prints when the engine did not run.
void PrintRatios(const bench::Speeds& speed) {
    const auto engine = speed.find("engine");
    if (engine == speed.end()) return;
    std::printf("\nEngine CRC-32 %.0f MB/s; as a share of each peer's:", engine->second / 1e6);
    for (const char* peer : {"tables", "zlib", "libdeflate", "isa-l"})
        if (const auto it = speed.find(peer); it != speed.end()) std::printf("  vs %s %.2f", peer, engine->second / it->second);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<const char*, BlockCrc>> ways = {
        {"engine", unzip::Crc32Update}, {"tables", unzip::Crc32Tables}, {"zlib", Zlib}};
    if (libdeflateCrc) ways.push_back({"libdeflate", Libdeflate});
#ifdef KX_BENCH_ISAL
    ways.push_back({"isa-l", Isal});
#endif
    // Each way runs three repetitions and only the aggregates are reported; the reporter hands the
    // speeds to PrintRatios.
    for (const auto& [name, crc] : ways)
        benchmark::RegisterBenchmark(name, [crc = crc](benchmark::State& s) { OverBlocks(s, crc); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    bench::MedianSpeedReporter reporter(PrintRatios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
