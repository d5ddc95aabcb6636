// Multi-level lookup tables for canonical prefix codes given as code lengths.
#pragma once
#include <cstdint>

namespace unzip {

struct HuffEntry {
    std::uint8_t Op;      // 0..13 extra bits of a base value; 15 end of block; 16 literal;
                          // 17..32 link to a sub-table of Op-16 bits; 99 invalid code
    std::uint8_t Bits;    // input bits this entry accounts for at its own level
    std::uint16_t Value;  // literal or symbol (Op 15, 16), or base value (Op 0..13)
    HuffEntry* SubTable;  // for a link entry
};

inline constexpr std::uint8_t OpEndOfBlock = 15;
inline constexpr std::uint8_t OpLiteral = 16;
inline constexpr std::uint8_t OpInvalid = 99;

// What BuildHuffTable answers.
enum class HuffBuildResult : int {
    Complete = 0,     // also an empty code (null table) and an incomplete one of longest length 1
    Incomplete = 1,   // the table is built and the caller frees it
    BadLengths = 2,   // a length above 16 or an over-subscribed code: no table
    OutOfMemory = 3,  // everything built so far is freed
};

// lookupBits: in, the root table's index bits wanted; out, those used (clamped to the
// shortest and longest code length). Symbols below simpleCount decode as literals (below
// 256) or end of block; the others take Op and Value from extras and bases.
HuffBuildResult BuildHuffTable(const std::uint16_t* lengths, unsigned count, unsigned simpleCount,
                               const std::uint16_t* bases, const std::uint16_t* extras, HuffEntry*& table,
                               std::int32_t& lookupBits);
void FreeHuffTable(HuffEntry* table);

}  // namespace unzip
