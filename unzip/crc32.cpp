/*
 * Chooses per call between the table CRC and the folding CRC: the folding function is looked up
 * once, on first use, and only blocks of 64 bytes or more go to it.
 */
#include "unzip/crc32.h"

#include "unzip/crc_table.h"
#include "unzip/little_endian.h"

namespace unzip {

namespace {

// Below this the folding's set-up and final reduction cost more than they save.
constexpr std::size_t FoldingThreshold = 64;

}  // namespace

std::uint32_t Crc32Tables(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
    const auto& t = CrcSlices;
    // Slicing by eight: the register is merged into the first four bytes, and each of the eight
    // bytes indexes its own table, so one round takes eight bytes.
    for (; n >= 8; n -= 8, data += 8) {
        const std::uint32_t lo = crc ^ ReadLe32(data);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
    }
    // The tail of fewer than eight bytes, one table lookup per byte.
    for (; n > 0; --n, ++data) crc = CrcTable[(crc ^ *data) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
    static const Crc32Function folding = Crc32Folding();
    if (folding && n >= FoldingThreshold) return folding(crc, data, n);
    return Crc32Tables(crc, data, n);
}

}  // namespace unzip
