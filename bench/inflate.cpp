// Inflate throughput: the engine's extraction against libdeflate, ISA-L (when the build
// has it), zlib's raw inflate and the engine's own byte-wise path, on the same deflate
// streams of text, binary and already-compressed data, and of text flushed in small fixed
// blocks (bench/inflate_corpora.h).
//
// Every side does the same work: it reads the stream from the same archive file, checks
// the CRC-32 of what it produced and writes it to a file in the same folder, as an
// extraction does; with --test nothing is written anywhere, as a test of the entry does.
// The engine takes archive paths, so in-memory input is not an option for either side.
// The folder is in memory where the machine allows (--dir=PATH puts it elsewhere).
//
// By default the sides run in alternating turns (bench/alternating_turns.h) and the
// engine's speed is printed as a ratio of each peer's, the median of the per-turn ratios
// with their spread:
//   bench_inflate [--turns=N] [--turn-ms=MS] [--corpora=text,binary,...]
//                 [--peers=libdeflate,isa-l,zlib,byte-wise] [--test] [--wall] [--dir=PATH]
// A turn is timed in processor time of the benchmark's thread (system calls included),
// with --wall by the wall clock.
// With --gbench the same work is timed by Google Benchmark instead, each side in a
// stretch of its own (its --benchmark_* flags apply); absolute speeds only.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>
#ifdef KX_BENCH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "alternating_turns.h"
#include "inflate_corpora.h"
#include "unzip/decoder.h"

namespace {

using bench::Bytes;
using bench::Corpus;
using bench::Side;

constexpr std::size_t PeerReadChunk = 65536;
constexpr std::size_t PeerWriteChunk = 32768;
constexpr int DefaultTurns = 31;
constexpr int DefaultTurnMs = 30;
// The goal is set against the faster of these in each turn.
const std::vector<std::string> GoalPeers = {"libdeflate", "isa-l"};

// What a side does with its output.
enum class Output { File, Discard };

// --- Sides -----------------------------------------------------------------------------

void WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w <= 0) throw std::runtime_error("write");
        data += w;
        n -= std::size_t(w);
    }
}

// An output file for a peer, or none (-1) when nothing is written.
int OpenOutput(const std::string& host, Output output) {
    return output == Output::File ? open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
}

void WriteOutput(int fd, const std::uint8_t* data, std::size_t n) {
    if (fd >= 0) WriteAll(fd, data, n);
}

void CloseOutput(int fd) {
    if (fd >= 0) close(fd);
}

// The engine as the installer calls it, its fast loop on or off.
Side Engine(const std::string& name, const Corpus& c, Output output, bool fast) {
    auto decoder = std::make_shared<unzip::Decoder>();
    decoder->SetFastInflate(fast);
    return {name, [decoder, &c, output] {
                const unzip::ExtractOutcome result =
                    output == Output::File ? decoder->ExtractEntry(c.archive.c_str(), "C:\\engine.out", 0, c.record)
                                           : decoder->TestEntry(c.archive.c_str(), c.record);
                return result.Result == unzip::ExtractOk;
            }};
}

// zlib's inflate in the engine's manner: chunked reads, 32 KB writes, CRC-32 of the output.
Side Zlib(const Corpus& c, Output output, const std::string& outHost) {
    return {"zlib", [&c, output, outHost, in = Bytes(PeerReadChunk), window = Bytes(PeerWriteChunk)]() mutable {
                const int src = open(c.archiveHost.c_str(), O_RDONLY);
                const int dst = OpenOutput(outHost, output);
                lseek(src, bench::ZipLocalHeaderSize, SEEK_SET);
                z_stream zs{};
                inflateInit2(&zs, -15);
                uLong crc = crc32(0, nullptr, 0);
                int rc = Z_OK;
                while (rc != Z_STREAM_END) {
                    if (zs.avail_in == 0) {
                        const ssize_t got = read(src, in.data(), in.size());
                        if (got <= 0) break;
                        zs.next_in = in.data();
                        zs.avail_in = uInt(got);
                    }
                    zs.next_out = window.data();
                    zs.avail_out = uInt(window.size());
                    rc = inflate(&zs, Z_NO_FLUSH);
                    if (rc != Z_OK && rc != Z_STREAM_END) break;
                    const std::size_t produced = window.size() - zs.avail_out;
                    crc = crc32(crc, window.data(), uInt(produced));
                    WriteOutput(dst, window.data(), produced);
                }
                inflateEnd(&zs);
                close(src);
                CloseOutput(dst);
                return rc == Z_STREAM_END && crc == c.crc;
            }};
}

// libdeflate, loaded at run time when the machine has it (the build links no second
// compression library).
struct LibdeflateApi {
    decltype(&libdeflate_alloc_decompressor) alloc = nullptr;
    decltype(&libdeflate_deflate_decompress) decompress = nullptr;
    decltype(&libdeflate_crc32) crc = nullptr;
    decltype(&libdeflate_free_decompressor) release = nullptr;
    bool Loaded() const { return alloc && decompress && crc && release; }
};

const LibdeflateApi& Libdeflate() {
    static const LibdeflateApi api = [] {
        LibdeflateApi a;
        void* lib = dlopen("libdeflate.so.0", RTLD_NOW);
        if (!lib) return a;
        a.alloc = reinterpret_cast<decltype(a.alloc)>(dlsym(lib, "libdeflate_alloc_decompressor"));
        a.decompress = reinterpret_cast<decltype(a.decompress)>(dlsym(lib, "libdeflate_deflate_decompress"));
        a.crc = reinterpret_cast<decltype(a.crc)>(dlsym(lib, "libdeflate_crc32"));
        a.release = reinterpret_cast<decltype(a.release)>(dlsym(lib, "libdeflate_free_decompressor"));
        return a;
    }();
    return api;
}

// libdeflate works on whole buffers: read the stream, inflate it at once, write it.
Side LibdeflatePeer(const Corpus& c, Output output, const std::string& outHost) {
    const LibdeflateApi& api = Libdeflate();
    std::shared_ptr<libdeflate_decompressor> d(api.alloc(), api.release);
    return {"libdeflate",
            [&api, d, &c, output, outHost, in = Bytes(c.packedSize), out = Bytes(c.size)]() mutable {
                const int src = open(c.archiveHost.c_str(), O_RDONLY);
                const ssize_t got = pread(src, in.data(), in.size(), bench::ZipLocalHeaderSize);
                close(src);
                std::size_t produced = 0;
                const auto rc = api.decompress(d.get(), in.data(), std::size_t(got), out.data(), out.size(), &produced);
                const std::uint32_t crc = api.crc(0, out.data(), produced);
                const int dst = OpenOutput(outHost, output);
                WriteOutput(dst, out.data(), produced);
                CloseOutput(dst);
                return rc == LIBDEFLATE_SUCCESS && crc == c.crc;
            }};
}

#ifdef KX_BENCH_ISAL
// ISA-L's streaming inflate in the engine's manner: chunked reads, 32 KB writes; it keeps
// the CRC-32 of its output itself.
Side IsalPeer(const Corpus& c, Output output, const std::string& outHost) {
    auto st = std::make_shared<inflate_state>();
    return {"isa-l", [st, &c, output, outHost, in = Bytes(PeerReadChunk), window = Bytes(PeerWriteChunk)]() mutable {
                const int src = open(c.archiveHost.c_str(), O_RDONLY);
                const int dst = OpenOutput(outHost, output);
                lseek(src, bench::ZipLocalHeaderSize, SEEK_SET);
                isal_inflate_init(st.get());
                st->crc_flag = ISAL_GZIP_NO_HDR;
                while (st->block_state != ISAL_BLOCK_FINISH) {
                    if (st->avail_in == 0) {
                        const ssize_t got = read(src, in.data(), in.size());
                        if (got <= 0) break;
                        st->next_in = in.data();
                        st->avail_in = std::uint32_t(got);
                    }
                    st->next_out = window.data();
                    st->avail_out = std::uint32_t(window.size());
                    if (isal_inflate(st.get()) != ISAL_DECOMP_OK) break;
                    WriteOutput(dst, window.data(), window.size() - st->avail_out);
                }
                close(src);
                CloseOutput(dst);
                return st->block_state == ISAL_BLOCK_FINISH && st->crc == c.crc;
            }};
}
#endif

// The engine first, then each wanted peer this machine has.
std::vector<Side> SidesFor(const Corpus& c, Output output, const bench::Workspace& space,
                           const std::vector<std::string>& peers) {
    auto wanted = [&](const std::string& name) {
        return peers.empty() || std::find(peers.begin(), peers.end(), name) != peers.end();
    };
    std::vector<Side> sides{Engine("engine", c, output, true)};
    if (wanted("libdeflate") && Libdeflate().Loaded()) sides.push_back(LibdeflatePeer(c, output, space.Host("libdeflate.out")));
#ifdef KX_BENCH_ISAL
    if (wanted("isa-l")) sides.push_back(IsalPeer(c, output, space.Host("isa-l.out")));
#endif
    if (wanted("zlib")) sides.push_back(Zlib(c, output, space.Host("zlib.out")));
    if (wanted("byte-wise")) sides.push_back(Engine("byte-wise", c, output, false));
    return sides;
}

// --- Options ---------------------------------------------------------------------------

struct Options {
    int turns = DefaultTurns;
    int turnMs = DefaultTurnMs;
    std::vector<std::string> corpora, peers;  // empty: all
    std::string dir;                          // empty: bench::DefaultScratchParent()
    Output output = Output::File;
    bench::TurnClock clock = bench::TurnClock::ThreadTime;
    bool gbench = false;
};

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) items.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

// Whether arg is --name=VALUE; value receives VALUE.
bool Valued(const std::string& arg, const std::string& name, std::string& value) {
    const std::string prefix = "--" + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

// False for an argument it does not know.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        std::string value;
        if (Valued(arg, "turns", value)) o.turns = std::max(1, std::atoi(value.c_str()));
        else if (Valued(arg, "turn-ms", value)) o.turnMs = std::max(1, std::atoi(value.c_str()));
        else if (Valued(arg, "corpora", value)) o.corpora = SplitList(value);
        else if (Valued(arg, "peers", value)) o.peers = SplitList(value);
        else if (Valued(arg, "dir", value)) o.dir = value;
        else if (arg == "--test") o.output = Output::Discard;
        else if (arg == "--wall") o.clock = bench::TurnClock::WallTime;
        else if (arg == "--gbench") o.gbench = true;
        else return false;
    }
    return true;
}

// --- Alternating turns -----------------------------------------------------------------

double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void PrintRatios(const bench::Spread& r) {
    std::printf("   %5.2f   IQR %.2f-%.2f   range %.2f-%.2f\n", r.median, r.q1, r.q3, r.min, r.max);
}

// One corpus: its turns, then each side's median speed and the engine's ratio to it.
// Answers the median ratio to the faster goal peer of each turn (0 without any).
double CompareOn(const Corpus& c, std::vector<Side> sides, const Options& o) {
    std::vector<std::string> failed;
    const bench::TurnTimes times = bench::AlternateTurns(sides, o.turns, o.turnMs / 1000.0, o.clock, failed);
    std::printf("\n%s: %.1f MB from %.1f MB, %d turns\n", c.name.c_str(), c.size / 1e6, c.packedSize / 1e6, o.turns);
    if (!failed.empty()) {
        for (const std::string& name : failed) std::printf("  %s FAILED\n", name.c_str());
        std::exit(1);
    }
    const std::vector<double>& engine = times.seconds[0];
    std::vector<const std::vector<double>*> goal;
    std::printf("  %-12s %9s %5s   engine's speed / side's, per turn\n", "side", "MB/s", "runs");
    for (std::size_t k = 0; k < sides.size(); ++k) {
        std::vector<double> speeds;
        for (double t : times.seconds[k]) speeds.push_back(double(c.size) / t / 1e6);
        std::printf("  %-12s %9.1f %5d", sides[k].name.c_str(), bench::SpreadOf(speeds).median, times.runsPerTurn[k]);
        if (k == 0) {
            std::printf("\n");
            continue;
        }
        PrintRatios(bench::SpreadOf(bench::TurnRatios(engine, times.seconds[k])));
        if (std::find(GoalPeers.begin(), GoalPeers.end(), sides[k].name) != GoalPeers.end())
            goal.push_back(&times.seconds[k]);
    }
    if (goal.empty()) return 0;
    const bench::Spread r = bench::SpreadOf(bench::TurnRatios(engine, bench::FastestPerTurn(goal)));
    std::printf("  %-28s", "faster of libdeflate, isa-l");
    PrintRatios(r);
    return r.median;
}

int RunTurns(const bench::Workspace& space, const Options& o) {
    std::printf("Inflate in alternating turns: %d turns of about %d ms per side, %s; output %s\n", o.turns,
                o.turnMs, o.clock == bench::TurnClock::ThreadTime ? "thread time (--wall: wall clock)" : "wall clock",
                o.output == Output::File ? "written to a file (--test: nowhere)" : "written nowhere (--test)");
    std::printf("Files in %s; load average at the start: %.2f\n", space.Folder().c_str(), LoadAverage());
    std::vector<std::pair<std::string, double>> goals;
    for (const Corpus& c : space.Corpora())
        goals.emplace_back(c.name, CompareOn(c, SidesFor(c, o.output, space, o.peers), o));
    std::printf("\nThe engine's speed over the faster of libdeflate and isa-l in each turn (median; goal >= 1.00):\n");
    for (const auto& [name, ratio] : goals)
        if (ratio > 0) std::printf("  %-12s %.2f\n", name.c_str(), ratio);
    std::printf("Load average at the end: %.2f\n", LoadAverage());
    return 0;
}

// --- Google Benchmark ------------------------------------------------------------------

int RunGoogleBenchmark(const bench::Workspace& space, const Options& o) {
    for (const Corpus& c : space.Corpora()) {
        for (Side& side : SidesFor(c, o.output, space, o.peers)) {
            benchmark::RegisterBenchmark((side.name + "/" + c.name).c_str(),
                                         [side, &c](benchmark::State& state) {
                                             for (auto _ : state)
                                                 if (!side.run()) state.SkipWithError("decoding failed");
                                             state.SetBytesProcessed(std::int64_t(state.iterations()) *
                                                                     std::int64_t(c.size));
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);  // takes its --benchmark_* flags, leaves the rest
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_inflate [--turns=N] [--turn-ms=MS] [--corpora=text,binary,compressed,flushed]\n"
                     "                     [--peers=libdeflate,isa-l,zlib,byte-wise] [--test] [--wall] [--dir=PATH] [--gbench]\n");
        return 2;
    }
    const bench::Workspace space(options.corpora,
                                 options.dir.empty() ? bench::DefaultScratchParent() : std::filesystem::path(options.dir));
    return options.gbench ? RunGoogleBenchmark(space, options) : RunTurns(space, options);
}
