// The inflate benchmark's corpora: deflate streams of text, binary and already-compressed
// data, and of text flushed in small fixed blocks, each stored as the only entry of a ZIP
// file in a scratch folder that is mapped as drive C:.
//
// The folder is made in memory (/dev/shm) where the machine has that: a disk's write-back
// of every output, started by other programs as much as by this one, costs each side a
// different share of its turns and only adds noise to what they are compared on.
#pragma once
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/winpath.h"
#include "support/little_endian_writer.h"
#include "unzip/decoder.h"

namespace bench {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t ZipLocalHeaderSize = 30;

// Words drawn with a skewed distribution, sentences and lines: compresses like prose.
inline Bytes MakeText(std::size_t size) {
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
inline Bytes MakeBinary(std::size_t size) {
    namespace fs = std::filesystem;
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
inline Bytes RawDeflate(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY,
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
inline Bytes MakeCompressed(std::size_t size) {
    Bytes out = RawDeflate(MakeText(size), 9);
    const Bytes more = RawDeflate(MakeBinary(size), 9);
    out.insert(out.end(), more.begin(), more.end());
    out.resize(std::min(out.size(), size));
    return out;
}

struct Corpus {
    std::string name;
    std::size_t size = 0;  // uncompressed bytes
    std::uint32_t crc = 0;
    std::size_t packedSize = 0;
    std::string archiveHost;  // local header, the stream, then a central-directory tail
    std::string archive;      // the same as the engine names it
    unzip::ZipEntry record;  // the directory's view of the one entry
};

// The folder the scratch folder goes in unless one is named.
inline std::filesystem::path DefaultScratchParent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The corpora in a scratch folder inside `parent`, removed again at the end.
class Workspace {
public:
    Workspace(const std::vector<std::string>& wanted, const std::filesystem::path& parent) : wanted_(wanted) {
        std::string pattern = (parent / "kxbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        plat::MapDrive('C', dir_.string());
        plat::SetCurrentDir("C:\\");
        if (Wanted("text")) Add("text", MakeText(24u << 20));
        if (Wanted("binary")) Add("binary", MakeBinary(20u << 20));
        if (Wanted("compressed")) Add("compressed", MakeCompressed(10u << 20));
        // Two fixed blocks (one empty) every 64 bytes.
        if (Wanted("flushed")) {
            const Bytes flushed = MakeText(8u << 20);
            Add("flushed", flushed, RawDeflate(flushed, 6, Z_FIXED, 64));
        }
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::vector<Corpus>& Corpora() const { return corpora_; }
    const std::filesystem::path& Folder() const { return dir_; }
    std::string Host(const std::string& name) const { return (dir_ / name).string(); }

private:
    bool Wanted(const std::string& name) const {
        return wanted_.empty() || std::find(wanted_.begin(), wanted_.end(), name) != wanted_.end();
    }
    void Add(const std::string& name, const Bytes& data) { Add(name, data, RawDeflate(data, 6)); }
    void Add(const std::string& name, const Bytes& data, const Bytes& packed) {
        using testsupport::PutLe16;
        using testsupport::PutLe32;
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
        c.archive = "C:\\" + name + ".zip";
        std::ofstream(c.archiveHost, std::ios::binary)
            .write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
        // The entry as a directory would describe it: no name, its data right behind the header.
        c.record.Method = 8;
        c.record.Crc = c.crc;
        c.record.PackedSize = std::uint32_t(packed.size());
        c.record.Size = std::uint32_t(data.size());
        c.record.HeaderOffset = 0;
        c.record.DataLimit = std::int64_t(ZipLocalHeaderSize + packed.size());
        corpora_.push_back(c);
    }

    std::vector<std::string> wanted_;
    std::filesystem::path dir_;
    std::vector<Corpus> corpora_;
};

}  // namespace bench
