// Inflate throughput: the engine's ExtractEntry against zlib's raw inflate (and
// libdeflate and ISA-L when available) on the same deflate streams of text, binary and
// already-compressed data, and of text flushed in small fixed blocks. Every peer reads the
// stream from the same archive file, checks the CRC-32 of what it produced and writes it
// to a file in the same folder.
// At the end the engine's throughput is printed as a ratio of each peer's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>
#include <dlfcn.h>
#include <libdeflate.h>
#ifdef KX_BENCH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "median_speeds.h"
#include "platform/winpath.h"
#include "support/little_endian_writer.h"
#include "unzip/decoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testsupport::PutLe16;
using testsupport::PutLe32;

constexpr std::size_t ZipLocalHeaderSize = 30;
constexpr std::size_t PeerReadChunk = 65536;
constexpr std::size_t PeerWriteChunk = 32768;

// --- Corpora -------------------------------------------------------------------------

// Words drawn with a skewed distribution, sentences and lines: compresses like prose.
Bytes MakeText(std::size_t size) {
    std::mt19937 rng(1);
    std::vector<std::string> vocabulary;
    const char* letters = "etaoinshrdlcumwfgypbvkjxqz";
    std::geometric_distribution<int> letterPick(0.18), lengthPick(0.3);
    for (int k = 0; k < 3000; ++k) {
        std::string word;
        const int length = 1 + std::min(lengthPick(rng), 12);
        for (int c = 0; c < length; ++c) word += letters[std::min(letterPick(rng), 25)];
        vocabulary.push_back(word);
    }
    std::geometric_distribution<int> wordPick(0.01);
    Bytes out;
    out.reserve(size + 64);
    int inLine = 0;
    while (out.size() < size) {
        const std::string& w = vocabulary[std::size_t(wordPick(rng)) % vocabulary.size()];
        out.insert(out.end(), w.begin(), w.end());
        const unsigned r = rng() % 16;
        out.push_back(r == 0 ? '.' : r == 1 ? ',' : ' ');
        if ((inLine += int(w.size()) + 1) > 70) {
            out.push_back('\n');
            inLine = 0;
        }
    }
    out.resize(size);
    return out;
}

// Programs and libraries of this machine, in a fixed order; noise if there are none.
Bytes MakeBinary(std::size_t size) {
    Bytes out;
    out.reserve(size);
    std::vector<fs::path> files;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/bin"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file(ec) && e.file_size(ec) > 100000) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        if (out.size() >= size) break;
        std::ifstream in(f, std::ios::binary);
        Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.insert(out.end(), data.begin(), data.end());
    }
    std::mt19937 rng(2);
    while (out.size() < size) out.push_back(static_cast<std::uint8_t>(rng()));
    out.resize(size);
    return out;
}

// A raw deflate stream of data. With flushEvery, a partial flush follows every that many
// bytes, as a program that logs or sends as it goes writes its stream.
Bytes RawDeflate(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY,
                 std::size_t flushEvery = SIZE_MAX) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
    // A partial flush adds an empty block of at most 10 bits.
    const std::size_t flushes = flushEvery == SIZE_MAX ? 0 : data.size() / flushEvery;
    Bytes out(deflateBound(&zs, uLong(data.size())) + 2 * flushes);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    std::size_t at = 0;
    int rc;
    do {
        const std::size_t piece = std::min(flushEvery, data.size() - at);
        zs.next_in = const_cast<Bytef*>(data.data() + at);
        zs.avail_in = uInt(piece);
        at += piece;
        rc = deflate(&zs, at == data.size() ? Z_FINISH : Z_PARTIAL_FLUSH);
    } while (at < data.size());
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Deflate output of text and binary: nearly incompressible.
Bytes MakeCompressed(std::size_t size) {
    Bytes out = RawDeflate(MakeText(size), 9);
    const Bytes more = RawDeflate(MakeBinary(size), 9);
    out.insert(out.end(), more.begin(), more.end());
    out.resize(std::min(out.size(), size));
    return out;
}

struct Corpus {
    std::string name;
    std::size_t size = 0;       // uncompressed bytes
    std::uint32_t crc = 0;
    std::size_t packedSize = 0;
    std::string archiveHost;    // local header, the stream, then a central-directory tail
};

class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "kxbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        plat::MapDrive('C', dir_.string());
        plat::SetCurrentDir("C:\\");
        Add("text", MakeText(24u << 20));
        Add("binary", MakeBinary(20u << 20));
        Add("compressed", MakeCompressed(10u << 20));
        // Two fixed blocks (one empty) every 64 bytes.
        const Bytes flushed = MakeText(8u << 20);
        Add("flushed", flushed, RawDeflate(flushed, 6, Z_FIXED, 64));
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::vector<Corpus>& Corpora() const { return corpora_; }
    std::string Host(const std::string& name) const { return (dir_ / name).string(); }

private:
    void Add(const std::string& name, const Bytes& data) { Add(name, data, RawDeflate(data, 6)); }
    void Add(const std::string& name, const Bytes& data, const Bytes& packed) {
        Corpus c;
        c.name = name;
        c.size = data.size();
        c.crc = std::uint32_t(crc32(0, data.data(), uInt(data.size())));
        c.packedSize = packed.size();
        Bytes zip;
        PutLe32(zip, 0x04034B50);
        PutLe16(zip, 20);
        PutLe16(zip, 0);
        PutLe16(zip, 8);
        PutLe32(zip, 0);
        PutLe32(zip, c.crc);
        PutLe32(zip, std::uint32_t(packed.size()));
        PutLe32(zip, std::uint32_t(data.size()));
        PutLe16(zip, 0);
        PutLe16(zip, 0);
        zip.insert(zip.end(), packed.begin(), packed.end());
        zip.insert(zip.end(), 64, 0);
        c.archiveHost = Host(name + ".zip");
        std::ofstream(c.archiveHost, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
        corpora_.push_back(c);
    }
    fs::path dir_;
    std::vector<Corpus> corpora_;
};

Workspace& Space() {
    static Workspace space;
    return space;
}

// --- Peers -----------------------------------------------------------------------------

void Engine(benchmark::State& state, const Corpus& c, bool fast) {
    const std::string archive = "C:\\" + c.name + ".zip";
    unzip::Decoder decoder;
    decoder.SetFastInflate(fast);
    for (auto _ : state) {
        if (decoder.ExtractEntry(archive.c_str(), "C:\\engine.out", 0, 0, 0, 0) != 0) state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(c.size));
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w <= 0) throw std::runtime_error("write");
        data += w;
        n -= std::size_t(w);
    }
}

// zlib's inflate in the engine's manner: chunked reads, 32 KB writes, CRC-32 of the output.
void Zlib(benchmark::State& state, const Corpus& c, bool checkCrc) {
    const std::string out = Space().Host("zlib.out");
    std::vector<std::uint8_t> in(PeerReadChunk), window(PeerWriteChunk);
    for (auto _ : state) {
        const int src = open(c.archiveHost.c_str(), O_RDONLY);
        const int dst = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        lseek(src, ZipLocalHeaderSize, SEEK_SET);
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
            if (checkCrc) crc = crc32(crc, window.data(), uInt(produced));
            WriteAll(dst, window.data(), produced);
        }
        inflateEnd(&zs);
        close(src);
        close(dst);
        if (rc != Z_STREAM_END || (checkCrc && crc != c.crc)) state.SkipWithError("zlib failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(c.size));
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
void LibdeflatePeer(benchmark::State& state, const Corpus& c) {
    const LibdeflateApi& api = Libdeflate();
    const std::string out = Space().Host("libdeflate.out");
    libdeflate_decompressor* d = api.alloc();
    std::vector<std::uint8_t> in(c.packedSize), output(c.size);
    for (auto _ : state) {
        const int src = open(c.archiveHost.c_str(), O_RDONLY);
        const ssize_t got = pread(src, in.data(), in.size(), ZipLocalHeaderSize);
        close(src);
        std::size_t produced = 0;
        const auto rc = api.decompress(d, in.data(), std::size_t(got), output.data(), output.size(), &produced);
        const std::uint32_t crc = api.crc(0, output.data(), produced);
        const int dst = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        WriteAll(dst, output.data(), produced);
        close(dst);
        if (rc != LIBDEFLATE_SUCCESS || crc != c.crc) state.SkipWithError("libdeflate failed");
    }
    api.release(d);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(c.size));
}

#ifdef KX_BENCH_ISAL
// ISA-L's streaming inflate in the engine's manner: chunked reads, 32 KB writes; it keeps
// the CRC-32 of its output itself.
void IsalPeer(benchmark::State& state, const Corpus& c) {
    const std::string out = Space().Host("isal.out");
    std::vector<std::uint8_t> in(PeerReadChunk), window(PeerWriteChunk);
    auto* st = new inflate_state;
    for (auto _ : state) {
        const int src = open(c.archiveHost.c_str(), O_RDONLY);
        const int dst = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        lseek(src, ZipLocalHeaderSize, SEEK_SET);
        isal_inflate_init(st);
        st->crc_flag = ISAL_GZIP_NO_HDR;
        int rc = ISAL_DECOMP_OK;
        while (st->block_state != ISAL_BLOCK_FINISH) {
            if (st->avail_in == 0) {
                const ssize_t got = read(src, in.data(), in.size());
                if (got <= 0) break;
                st->next_in = in.data();
                st->avail_in = std::uint32_t(got);
            }
            st->next_out = window.data();
            st->avail_out = std::uint32_t(window.size());
            rc = isal_inflate(st);
            if (rc != ISAL_DECOMP_OK) break;
            WriteAll(dst, window.data(), window.size() - st->avail_out);
        }
        close(src);
        close(dst);
        if (st->block_state != ISAL_BLOCK_FINISH || st->crc != c.crc) state.SkipWithError("isa-l failed");
    }
    delete st;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(c.size));
}
#endif

// --- Ratios ----------------------------------------------------------------------------

// The engine's throughput as a ratio of each peer's on every corpus.
void PrintRatios(const bench::Speeds& speed) {
    std::printf("\nEngine throughput as a share of each peer's (median of repetitions;\n"
                "goals: >= 0.80 of libdeflate, >= 1.00 of isa-l):\n");
    for (const Corpus& c : Space().Corpora()) {
        const auto engine = speed.find("engine/" + c.name);
        if (engine == speed.end()) continue;
        std::printf("  %-10s engine %7.1f MB/s", c.name.c_str(), engine->second / 1e6);
        for (const char* peer : {"byte-wise-engine", "zlib", "zlib-no-crc", "libdeflate", "isa-l"}) {
            const auto it = speed.find(std::string(peer) + "/" + c.name);
            if (it != speed.end() && it->second > 0) std::printf("  vs %s %.2f", peer, engine->second / it->second);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Corpus& c : Space().Corpora()) {
        auto reg = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);
        };
        reg(benchmark::RegisterBenchmark(("engine/" + c.name).c_str(), [&c](benchmark::State& s) { Engine(s, c, true); }));
        reg(benchmark::RegisterBenchmark(("zlib/" + c.name).c_str(), [&c](benchmark::State& s) { Zlib(s, c, true); }));
        reg(benchmark::RegisterBenchmark(("zlib-no-crc/" + c.name).c_str(), [&c](benchmark::State& s) { Zlib(s, c, false); }));
        if (Libdeflate().Loaded())
            reg(benchmark::RegisterBenchmark(("libdeflate/" + c.name).c_str(), [&c](benchmark::State& s) { LibdeflatePeer(s, c); }));
#ifdef KX_BENCH_ISAL
        reg(benchmark::RegisterBenchmark(("isa-l/" + c.name).c_str(), [&c](benchmark::State& s) { IsalPeer(s, c); }));
#endif
        reg(benchmark::RegisterBenchmark(("byte-wise-engine/" + c.name).c_str(), [&c](benchmark::State& s) { Engine(s, c, false); }));
    }
    bench::MedianSpeedReporter reporter(PrintRatios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
