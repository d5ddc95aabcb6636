// The CRC-32 table of ZIP (reflected polynomial 0xEDB88320), built by the compiler and
// stored with the program.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace unzip {

inline constexpr std::uint32_t CrcPolynomial = 0xEDB88320u;

// Entry i is i run through eight steps of shifting right by one, applying the polynomial
// whenever the bit shifted out was 1.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ CrcPolynomial : c >> 1;
        table[i] = c;
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();
static_assert(CrcTable[1] == 0x77073096u && CrcTable[255] == 0x2D02EF8Du);

// Tables for eight bytes at a time: slice k advances a byte through k further zero bytes.
// The results are those of the byte-wise table.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeCrcSlices() {
    std::array<std::array<std::uint32_t, 256>, 8> slices{};
    slices[0] = MakeCrcTable();
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            slices[k][i] = (slices[k - 1][i] >> 8) ^ slices[0][slices[k - 1][i] & 0xFF];
    return slices;
}

inline constexpr std::array<std::array<std::uint32_t, 256>, 8> CrcSlices = MakeCrcSlices();

}  // namespace unzip
