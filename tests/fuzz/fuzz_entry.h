// Shared harness of the fuzz targets: a private folder in memory-backed temporary
// storage reached through drive Z:, and one-entry archives run through ExtractEntry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "unzip/decoder.h"

namespace kxfuzz {

// Host folder of this process's scratch files (created on first use).
const std::string& ScratchHost();
// Windows path of a file in the scratch folder.
std::string ScratchWin(const std::string& name);

void WriteHostFile(const std::string& hostPath, const std::uint8_t* data, std::size_t size);

// Decoder targets take the fuzz input as: one control byte, four bytes of uncompressed
// size, then the compressed data. The control byte gives the general-purpose flags
// (bits 1 to 3; bit 0, encryption, is never set) and, in bits 4 to 7, a choice that
// each target reads for itself (unreduce: the compression factor; bit 7 set: the local
// header states a compressed size 64 bytes short of the data).
struct EntryInput {
    std::uint8_t control = 0;
    std::uint32_t uncompressedSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
bool SplitInput(const std::uint8_t* input, std::size_t size, EntryInput& out);

// Writes a local header for method and the data, plus a central directory, and extracts
// the entry through the driver. Answers its result.
int ExtractOne(std::uint16_t method, const EntryInput& entry);
// The same through a given decoder; written, when given, receives the output file as it
// was left (empty when the driver deleted it).
int ExtractOne(std::uint16_t method, const EntryInput& entry, unzip::Decoder& decoder,
               std::vector<std::uint8_t>* written);

// Extracts the entry with two decoders set to decode it two ways and aborts unless both
// end with the same result code, output, CRC and input read, and made the same writes.
void CompareFastAndPlain(std::uint16_t method, const EntryInput& entry, unzip::Decoder& fast,
                         unzip::Decoder& plain);

// The common body of the decoder targets.
int RunDecoderTarget(std::uint16_t method, const std::uint8_t* input, std::size_t size);

}  // namespace kxfuzz
