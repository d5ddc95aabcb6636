// Loading and saving large registry files: the time and the peak heap of the store against
// the goal (a 100 MB file loads and saves in under 3 s, in under 4 times its size), with a
// plain read and write of the same bytes run beside it as the floor.
//
// Shapes of file, each about --registry_mb megabytes (default 100):
//   wide           one key with a very large number of subkeys, in the order Wine saves them
//   wide-shuffled  the same subkeys in no order (a hand-edited or merged file)
//   thin           a deep tree of small keys, each with a few values of the common types
// Peak heap is counted by this program's operator new: everything the store holds live,
// the file's text included, as a multiple of the file's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "median_speeds.h"
#include "platform/registry.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/store.h"
#include "platform/wine/registry/text.h"

// --- Heap accounting -----------------------------------------------------------------

namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Take(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void Give(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

namespace {

namespace fs = std::filesystem;
using plat::reg::Hive;
using plat::reg::HiveFile;
using plat::reg::HiveKind;

constexpr double kGoalSeconds = 3.0;
constexpr double kGoalMemoryFactor = 4.0;

std::size_t targetBytes = 100u << 20;
std::vector<std::string> shapeNames = {"wide", "wide-shuffled", "thin"};

// --- Files ---------------------------------------------------------------------------

constexpr const char* kHead = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n";

std::string KeyLine(const std::string& path, unsigned n) {
    char time[64];
    std::snprintf(time, sizeof time, "] %u\n#time=1d9b0c8d%07x\n", 1700000000u + n % 100000, n & 0xFFFFFFF);
    return "\n[" + path + time;
}

std::string Wide(bool shuffled) {
    std::vector<unsigned> order;
    for (unsigned n = 0; order.size() * 96 < targetBytes; ++n) order.push_back(n);
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::string text = kHead;
    text.reserve(targetBytes + 4096);
    char name[32];
    for (unsigned n : order) {
        std::snprintf(name, sizeof name, "Key%08u", n);
        text += KeyLine(std::string("Software\\\\Bench\\\\Wide\\\\") + name, n);
        text += "@=\"value of " + std::string(name) + "\"\n";
    }
    return text;
}

// Vendors, products, versions and settings: most keys hold a few values, as real files do.
std::string Thin() {
    std::mt19937 rng(11);
    std::string text = kHead;
    text.reserve(targetBytes + 4096);
    char buffer[160];
    unsigned n = 0;
    for (unsigned vendor = 0; text.size() < targetBytes; ++vendor) {
        for (unsigned product = 0; product < 40 && text.size() < targetBytes; ++product) {
            std::snprintf(buffer, sizeof buffer, "Software\\\\Vendor %04u\\\\Product %02u", vendor, product);
            const std::string base = buffer;
            text += KeyLine(base, n++);
            text += "\"InstallPath\"=\"C:\\\\Program Files\\\\Vendor " + std::to_string(vendor) + "\\\\Product\"\n";
            text += "\"Version\"=dword:000" + std::to_string(100 + product % 900) + "\n";
            for (unsigned setting = 0; setting < 25; ++setting) {
                std::snprintf(buffer, sizeof buffer, "%s\\\\Settings\\\\Item%02u", base.c_str(), setting);
                text += KeyLine(buffer, n++);
                switch (rng() % 4) {
                case 0: text += "\"Enabled\"=dword:0000000" + std::to_string(rng() % 2) + "\n"; break;
                case 1: text += "@=\"Zaż\\x00f3\\x0142\\x0107 " + std::to_string(rng() % 1000) + "\"\n"; break;
                case 2: text += "\"Path\"=str(2):\"%SystemRoot%\\\\system32\\\\item" + std::to_string(setting) + ".dll\"\n"; break;
                default:
                    text += "\"Blob\"=hex:";
                    for (int b = 0; b < 12; ++b) text += (b ? "," : "") + std::to_string(10 + rng() % 89);
                    text += "\n\"Count\"=dword:" + std::string(8 - 3, '0') + std::to_string(100 + rng() % 900) + "\n";
                }
            }
        }
    }
    return text;
}

struct Shape {
    std::string name;
    std::string text;
    std::string path;  // the file on disk, for the load-and-save rounds
};

std::vector<Shape>& Shapes() {
    static std::vector<Shape> shapes;
    return shapes;
}

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("kx_bench_registry_" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// --- Rounds --------------------------------------------------------------------------

void Load(benchmark::State& state, const Shape& shape) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = shape.text;
        state.ResumeTiming();
        auto hive = Hive::Parse(std::move(copy));
        benchmark::DoNotOptimize(hive.get());
        state.PauseTiming();
        hive.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(shape.text.size()));
}

// One value changed and one key added, then the whole file written out.
void Change(Hive& hive) {
    plat::reg::Key* key = hive.Create({u"Software", u"Bench", u"Changed"});
    hive.SetValue(*key, u"When", plat::ValueType::String, plat::reg::StringData(u"now"));
}

void Save(benchmark::State& state, const Shape& shape) {
    auto hive = Hive::Parse(std::string(shape.text));
    Change(*hive);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string out = hive->Serialize();
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

// The store's whole round on disk: read and parse, one change, write beside and rename.
void FileRound(benchmark::State& state, const Shape& shape) {
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(shape.path, std::ios::binary | std::ios::trunc).write(shape.text.data(), std::streamsize(shape.text.size()));
        state.ResumeTiming();
        HiveFile file(shape.path, HiveKind::User);
        file.Change(Change);
        file.Save();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(shape.text.size()));
}

// The floor: the same bytes read, copied and written beside the file and renamed over it.
void PlainRound(benchmark::State& state, const Shape& shape) {
    const std::string other = shape.path + ".plain";
    std::ofstream(other, std::ios::binary | std::ios::trunc).write(shape.text.data(), std::streamsize(shape.text.size()));
    for (auto _ : state) {
        std::string text(fs::file_size(other), '\0');
        {
            const int fd = open(other.c_str(), O_RDONLY | O_CLOEXEC);
            std::size_t got = 0;
            for (ssize_t n; got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) > 0;) got += std::size_t(n);
            close(fd);
        }
        const std::string temp = other + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::size_t put = 0;
        for (ssize_t n; put < text.size() && (n = write(fd, text.data() + put, text.size() - put)) > 0;) put += std::size_t(n);
        fsync(fd);
        close(fd);
        rename(temp.c_str(), other.c_str());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(shape.text.size()));
}

// --- Memory --------------------------------------------------------------------------

struct Memory {
    double load = 0;  // peak heap while loading, as a multiple of the file's size
    double save = 0;  // peak heap while saving (the loaded store included)
    double loadSeconds = 0, saveSeconds = 0;        // on the clock
    double loadCpuSeconds = 0, saveCpuSeconds = 0;  // of this process, which shares the machine
};

// Seconds on the clock and of the process's CPU time.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
    double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(); }
    double Cpu() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

// One round through the store on disk, outside the timed runs.
Memory Measure(const Shape& shape) {
    std::ofstream(shape.path, std::ios::binary | std::ios::trunc).write(shape.text.data(), std::streamsize(shape.text.size()));
    Memory m;
    const std::size_t base = liveBytes;
    HiveFile file(shape.path, HiveKind::User);
    peakBytes = base;
    const Stopwatch load;
    file.Get();
    m.loadSeconds = load.Wall();
    m.loadCpuSeconds = load.Cpu();
    m.load = double(peakBytes - base) / double(shape.text.size());
    file.Change(Change);
    peakBytes = liveBytes.load();
    const Stopwatch save;
    file.Save();
    m.saveSeconds = save.Wall();
    m.saveCpuSeconds = save.Cpu();
    m.save = double(peakBytes - base) / double(shape.text.size());
    return m;
}

std::vector<std::pair<std::string, Memory>>& Memories() {
    static std::vector<std::pair<std::string, Memory>> memories;
    return memories;
}

void Summary(const bench::Speeds& speed) {
    std::printf("\nGoal: a file of this size loads and saves in under %.0f s, in under %.0fx its size.\n", kGoalSeconds,
                kGoalMemoryFactor);
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("(load average of the machine now: %.1f)\n", load[0]);
    for (const auto& [name, m] : Memories()) {
        const Shape& shape = *std::find_if(Shapes().begin(), Shapes().end(), [&](const Shape& s) { return s.name == name; });
        const double mb = double(shape.text.size()) / 1e6;
        std::printf("  %-14s %6.1f MB  one round: load %.2f s (CPU %.2f s), save %.2f s (CPU %.2f s)", name.c_str(), mb,
                    m.loadSeconds, m.loadCpuSeconds, m.saveSeconds, m.saveCpuSeconds);
        std::printf("  peak heap: load %.2fx, save %.2fx %s\n", m.load, m.save,
                    m.load < kGoalMemoryFactor && m.save < kGoalMemoryFactor ? "(within)" : "(OVER)");
        const auto file = speed.find("file/" + name), plain = speed.find("plain/" + name);
        if (file != speed.end() && file->second > 0) {
            const double seconds = double(shape.text.size()) / file->second;
            std::printf("  %-14s median load+change+save on disk %.2f s %s", "", seconds,
                        seconds < kGoalSeconds ? "(within)" : "(OVER)");
            if (plain != speed.end() && plain->second > 0)
                std::printf(", %.1fx the plain read+write of the same bytes", plain->second / file->second);
            std::printf("\n");
        }
    }
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  max resident set of this program: %.0f MB\n", double(usage.ru_maxrss) / 1024);
}

// Our own options, taken out before the library reads the rest.
void TakeOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--registry_mb=")) {
            targetBytes = std::size_t(std::stod(arg.substr(14)) * (1 << 20));
        } else if (arg.starts_with("--registry_shapes=")) {
            shapeNames.clear();
            std::string list = arg.substr(18) + ",";
            for (std::size_t at; (at = list.find(',')) != std::string::npos; list.erase(0, at + 1))
                if (at) shapeNames.push_back(list.substr(0, at));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    TakeOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const std::string& name : shapeNames) {
        Shape shape{name, name == "thin" ? Thin() : Wide(name == "wide-shuffled"), (Folder() / (name + ".reg")).string()};
        Shapes().push_back(std::move(shape));
    }
    for (const Shape& shape : Shapes()) Memories().emplace_back(shape.name, Measure(shape));
    for (const Shape& shape : Shapes()) {
        auto reg = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
        };
        const Shape* s = &shape;
        reg(benchmark::RegisterBenchmark(("load/" + shape.name).c_str(), [s](benchmark::State& st) { Load(st, *s); }));
        reg(benchmark::RegisterBenchmark(("save/" + shape.name).c_str(), [s](benchmark::State& st) { Save(st, *s); }));
        reg(benchmark::RegisterBenchmark(("file/" + shape.name).c_str(), [s](benchmark::State& st) { FileRound(st, *s); }));
        reg(benchmark::RegisterBenchmark(("plain/" + shape.name).c_str(), [s](benchmark::State& st) { PlainRound(st, *s); }));
    }
    bench::MedianSpeedReporter reporter(Summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
