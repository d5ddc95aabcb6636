/*
 * Keeps one scratch folder per process, under /dev/shm when present and /tmp otherwise, with drive
 * Z: mapped to the host's root so the same files have a Windows path. Entry inputs are wrapped
 * into a one-entry archive: a local header, the data, then a zeroed central directory header. The
 * archive is written to in.zip and extracted to out.bin through a decoder, and out.bin is read
 * back when asked for. CompareFastAndPlain runs this twice with two decoders and aborts on any
 * difference in result, output, CRC, input read or writes.
 */
#include "fuzz_entry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/io_error.h"
#include "platform/winpath.h"
#include "tests/support/little_endian_writer.h"
#include "unzip/decoder.h"
#include "unzip/little_endian.h"
#include "unzip/results.h"

namespace kxfuzz {
namespace {

// Output sizes stay small enough that a run cannot fill the disk.
constexpr std::uint32_t MaxUncompressed = 1u << 22;

using testsupport::PutLe16;
using testsupport::PutLe32;

}  // namespace

// The scratch folder, removed when the process ends.
struct Scratch {
    std::string dir;
    Scratch() {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        dir = std::string(base) + "/kxfuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        // Z: maps to "/", so "Z:" followed by a host path names that host file.
        plat::MapDrive('Z', "/");
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The static Scratch is made on the first call, which also maps the drive, and its destructor
// removes the folder at process exit.
const std::string& ScratchHost() {
    static const Scratch scratch;
    return scratch.dir;
}

// With host "/tmp/kxfuzz-42" and name "in.zip" this gives "Z:\tmp\kxfuzz-42\in.zip"; an empty name
// gives the folder with a trailing backslash.
std::string ScratchWin(const std::string& name) {
    std::string win = "Z:" + ScratchHost() + "/" + name;
    for (char& c : win)
        if (c == '/') c = '\\';
    return win;
}

void WriteHostFile(const std::string& hostPath, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) std::abort();
    // A zero size skips fwrite and leaves an empty file.
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

bool SplitInput(const std::uint8_t* input, std::size_t size, EntryInput& out) {
    if (size < 5) return false;
    out.control = input[0];
    // The modulo keeps the size below 4 MiB: 0x00500000 becomes 0x00100000.
    out.uncompressedSize = unzip::ReadLe32(input + 1) % MaxUncompressed;
    out.data = input + 5;
    out.size = size - 5;
    return true;
}

// One static decoder serves every call from RunDecoderTarget.
int ExtractOne(std::uint16_t method, const EntryInput& entry) {
    static unzip::Decoder decoder;
    return ExtractOne(method, entry, decoder, nullptr);
}

int ExtractOne(std::uint16_t method, const EntryInput& entry, unzip::Decoder& decoder,
               std::vector<std::uint8_t>* written) {
    // Only bits 1 to 3 pass, so the encryption bit 0 is never set.
    const std::uint16_t flags = entry.control & 0x0E;
    std::uint32_t packed = static_cast<std::uint32_t>(entry.size);
    // Data shorter than 64 bytes keeps its full size even with bit 7 set.
    if ((entry.control & 0x80) && packed >= 64) packed -= 64;
    std::vector<std::uint8_t> zip;
    PutLe32(zip, 0x04034B50);
    PutLe16(zip, 20);
    PutLe16(zip, flags);
    PutLe16(zip, method);
    PutLe32(zip, 0x5A8C6000);
    PutLe32(zip, 0);  // CRC-32: rarely right, so most entries end with 1
    // With flag bit 3 (data descriptor) both sizes are written as zero.
    PutLe32(zip, (flags & 8) ? 0 : packed);
    PutLe32(zip, (flags & 8) ? 0 : entry.uncompressedSize);
    // Name length 1 and extra length 0, matching the single name byte 'f' that follows.
    PutLe16(zip, 1);
    PutLe16(zip, 0);
    zip.push_back('f');
    zip.insert(zip.end(), entry.data, entry.data + entry.size);
    // Something like a central directory behind the data, as in a real archive.
    PutLe32(zip, 0x02014B50);
    // The signature plus 42 zero bytes gives the 46-byte fixed part of a central directory header.
    zip.resize(zip.size() + 42, 0);
    WriteHostFile(ScratchHost() + "/in.zip", zip.data(), zip.size());

    const std::string archive = ScratchWin("in.zip");
    const std::string output = ScratchWin("out.bin");
    int result;
    try {
        result = decoder.ExtractEntry(archive.c_str(), output.c_str(), 0, 0, 0, 0);
    } catch (const plat::IoError&) {
        // -2 lies outside the -1 to 7 range the callers accept, so a thrown IoError ends in their
        // abort.
        result = -2;
    }
    if (written) {
        written->clear();
        // When the file is missing, written stays empty.
        if (FILE* f = std::fopen((ScratchHost() + "/out.bin").c_str(), "rb")) {
            std::uint8_t chunk[65536];
            std::size_t got;
            while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) written->insert(written->end(), chunk, chunk + got);
            std::fclose(f);
        }
    }
    // Removing the output keeps the next extraction from finding an earlier file.
    std::remove((ScratchHost() + "/out.bin").c_str());
    return result;
}

void CompareFastAndPlain(std::uint16_t method, const EntryInput& entry, unzip::Decoder& fast,
                         unzip::Decoder& plain) {
    std::vector<std::uint8_t> fastOut, plainOut;
    std::vector<unzip::WriteRecord> fastWrites, plainWrites;
    fast.Output().SetWriteLog(&fastWrites);
    plain.Output().SetWriteLog(&plainWrites);
    const int fastResult = ExtractOne(method, entry, fast, &fastOut);
    const int plainResult = ExtractOne(method, entry, plain, &plainOut);
    // The logs are detached so that later extractions do not write into these local vectors.
    fast.Output().SetWriteLog(nullptr);
    plain.Output().SetWriteLog(nullptr);
    if (fastResult < -1 || fastResult > 7) std::abort();  // every outcome is a result code
    const unzip::CodecState& a = fast.State();
    const unzip::CodecState& b = plain.State();
    if (fastResult != plainResult || fastOut != plainOut || fast.Output().Crc() != plain.Output().Crc() ||
        a.BytesConsumed != b.BytesConsumed || fast.Output().Written() != plain.Output().Written() ||
        fastWrites != plainWrites)
        std::abort();
    // Where the method stopped reading, when it ended well (a data descriptor is read from
    // there); how many of those bits sit in the accumulator may differ.
    auto bitsTaken = [](const unzip::CodecState& s) {
        // Bytes loaded, less those still unread in the buffer, as bits, less the bits left in the
        // accumulator: BytesConsumed 100, InputLast 9, InputPos 4, BitCount 5 gives (100 - 10 + 4)
        // * 8 - 5 = 747.
        return (std::int64_t(s.BytesConsumed) - (s.InputLast + 1) + s.InputPos) * 8 - s.BitCount;
    };
    // Only these outcomes compare the stopping point; after other results the bit position may
    // differ.
    const bool methodEnded = fastResult == unzip::ExtractOk || fastResult == unzip::ExtractCrcMismatch;
    if (methodEnded && bitsTaken(a) != bitsTaken(b)) std::abort();
}

int RunDecoderTarget(std::uint16_t method, const std::uint8_t* input, std::size_t size) {
    EntryInput entry;
    // Inputs under five bytes are skipped and count as a pass.
    if (!SplitInput(input, size, entry)) return 0;
    const int result = ExtractOne(method, entry);
    if (result < -1 || result > 7) std::abort();  // every outcome is a result code
    return 0;
}

}  // namespace kxfuzz
