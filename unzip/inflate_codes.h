// Decoding of the codes of one fixed or dynamic deflate block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "unzip/codec_state.h"
#include "unzip/huffman.h"

namespace unzip {

// Length symbols 257..287; 286 and 287 build as invalid codes.
inline constexpr std::uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,
                                                 17, 19, 23, 27, 31, 35, 43, 51,  59,  67,  83,
                                                 99, 115, 131, 163, 195, 227, 258, 0, 0};
inline constexpr std::uint16_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2,  2,  2, 2,
                                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};
// Distance symbols 0..31; 30 and 31 build as invalid codes.
inline constexpr std::uint16_t DistanceBase[32] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0,   0};
inline constexpr std::uint16_t DistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 99, 99};

// A block's code: its decoding table (null: every code is invalid) with the table's root
// bits, and the code lengths it was built from.
struct BlockCode {
    const HuffEntry* table;
    unsigned rootBits;
    const std::uint16_t* lengths;
    unsigned count;
};

// The fast loop's lookup tables of a block's code, indexed by that many input bits. Ten
// bits for literal/lengths rather than eleven: half the table to fill per block and to
// keep in the cache, for the few codes that then walk the decoding table.
inline constexpr unsigned FastLiteralBits = 10;
inline constexpr unsigned FastDistanceBits = 8;
struct PackedCode {
    std::uint32_t literals[1u << FastLiteralBits];
    std::uint32_t distances[1u << FastDistanceBits];
    bool literalRuns;  // the code expects mostly literals (PackCode)
};
void PackCode(PackedCode& packed, const BlockCode& literals, const BlockCode& distances);

// Decodes literal/length and distance codes into the output window up to the block's
// end-of-block code. The fast loop's tables are packed here unless given. Returns an
// ExtractResult.
int InflateCodes(CodecState& s, const BlockCode& literals, const BlockCode& distances,
                 const PackedCode* packed = nullptr);

// The fast loop's linear buffer (set up by Inflate, its start in WindowHistory): the
// window moves along it by a window at each write, so that the window just written stays
// where it is as the history of the next, and only every LinearWindows writes is it
// copied back to the start. Behind the window's last place, slack for copies that write
// past a match's end.
inline constexpr unsigned LinearWindows = 2;
inline constexpr unsigned LinearSlack = 64;
inline constexpr std::size_t LinearBufferSize = (1 + LinearWindows) * std::size_t(WindowSize) + LinearSlack;

// Writes the full window; in the linear buffer, the window then moves on.
bool WriteFullWindow(CodecState& s);

}  // namespace unzip
