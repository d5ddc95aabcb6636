// CRC-32 of ZIP on the raw register: the caller presets it to all ones and complements
// the result. Blocks of 64 bytes and more go through carry-less multiplication where the
// processor has it, the rest (and every block elsewhere) through eight tables.
#pragma once
#include <cstddef>
#include <cstdint>

namespace unzip {

std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t n);

// The two ways, for tests and benchmarks.
std::uint32_t Crc32Tables(std::uint32_t crc, const std::uint8_t* data, std::size_t n);
// Null where the processor or the build has no carry-less multiplication. Needs n >= 64.
using Crc32Function = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* data, std::size_t n);
Crc32Function Crc32Folding();

}  // namespace unzip
