// Canonical prefix codes (RFC 1951, 3.2.2) from code lengths into multi-level lookup
// tables. Codes are entered shortest first in bit-reversed form, so that a table is
// indexed by the input bits exactly as they arrive (least significant first).
#include "unzip/huffman.h"

#include <algorithm>
#include <cstdlib>

namespace unzip {

namespace {

constexpr unsigned MaxCodeLength = 16;
constexpr unsigned MaxSymbols = 288;
constexpr unsigned EndOfBlockSymbol = 256;

// One table block: a header entry (entry count, next block of the chain) followed by
// 2^bits entries. Unfilled entries decode as invalid codes.
HuffEntry* AllocateBlock(unsigned bits) {
    const std::size_t entries = (std::size_t(1) << bits) + 1;
    auto* block = static_cast<HuffEntry*>(std::calloc(entries, sizeof(HuffEntry)));
    if (!block) return nullptr;
    block[0].Value = static_cast<std::uint16_t>(entries - 1);
    block[0].Bits = static_cast<std::uint8_t>(bits);
    for (std::size_t k = 1; k < entries; ++k) block[k].Op = OpInvalid;
    return block + 1;
}

struct Level {
    HuffEntry* table;
    unsigned bits;    // index bits of this level's table
    unsigned prefix;  // the code bits above this table (its upperBits low bits) when it was opened
};

// Index bits of a sub-table opened below upperBits resolved code bits for a code of length
// len: start with len - upperBits and grow while the codes that follow would fill the
// bigger table.
unsigned SubTableBits(const unsigned* counts, unsigned len, unsigned codesLeft, unsigned upperBits,
                      unsigned longest, unsigned lookupBits, unsigned endOfBlockLength) {
    const unsigned limit = std::min(longest - upperBits, lookupBits);
    unsigned bits = len - upperBits;
    unsigned room = 1u << bits;  // patterns of the table that the codes so far leave free
    if (room > codesLeft) {
        room -= codesLeft;
        unsigned next = len;
        while (++bits < limit) {
            room <<= 1;
            if (room <= counts[++next]) break;
            room -= counts[next];
        }
    }
    // Let the end-of-block code end at a table's edge, where that leaves room for len.
    if (upperBits + bits > endOfBlockLength && upperBits < endOfBlockLength && endOfBlockLength >= len)
        bits = endOfBlockLength - upperBits;
    return bits;
}

}  // namespace

HuffBuildResult BuildHuffTable(const std::uint16_t* lengths, unsigned count, unsigned simpleCount,
                               const std::uint16_t* bases, const std::uint16_t* extras, HuffEntry*& table,
                               std::int32_t& lookupBits) {
    table = nullptr;
    if (count == 0 || count > MaxSymbols) {
        lookupBits = 0;
        return HuffBuildResult::BadLengths;
    }
    const unsigned endOfBlockLength = count > EndOfBlockSymbol ? lengths[EndOfBlockSymbol] : MaxCodeLength;

    unsigned counts[MaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] > MaxCodeLength) {
            lookupBits = 0;
            return HuffBuildResult::BadLengths;
        }
        ++counts[lengths[s]];
    }
    if (counts[0] == count) {
        lookupBits = 0;
        return HuffBuildResult::Complete;
    }

    unsigned shortest = 1;
    while (counts[shortest] == 0) ++shortest;
    unsigned longest = MaxCodeLength;
    while (counts[longest] == 0) --longest;
    lookupBits = std::clamp<std::int32_t>(lookupBits, std::int32_t(shortest), std::int32_t(longest));

    // Code space left over: over-subscription fails, the rest becomes filler codes.
    int unused = 1 << shortest;
    for (unsigned len = shortest; len < longest; ++len) {
        unused -= int(counts[len]);
        if (unused < 0) return HuffBuildResult::BadLengths;
        unused <<= 1;
    }
    unused -= int(counts[longest]);
    if (unused < 0) return HuffBuildResult::BadLengths;
    counts[longest] += unsigned(unused);

    // Used symbols sorted by code length, then by symbol.
    unsigned offsets[MaxCodeLength + 2] = {};
    for (unsigned len = 1; len <= MaxCodeLength; ++len) offsets[len + 1] = offsets[len] + counts[len];
    std::uint16_t sorted[MaxSymbols];
    unsigned used = 0;
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0) {
            sorted[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
            ++used;
        }
    }

    Level levels[MaxCodeLength + 1];
    int depth = -1;          // current level; -1 before the root is opened
    unsigned upperBits = 0;  // code bits resolved by the levels above the current table
    unsigned code = 0;       // current code, bit-reversed
    unsigned next = 0;       // index into sorted; from `used` on, filler codes
    HuffEntry* lastBlock = nullptr;
    auto levelBits = [&] { return depth < 0 ? 0u : levels[depth].bits; };

    for (unsigned len = shortest; len <= longest; ++len) {
        for (unsigned left = counts[len]; left > 0; --left) {
            while (len > upperBits + levelBits()) {
                upperBits += levelBits();
                ++depth;
                const unsigned bits = depth == 0 ? unsigned(lookupBits)
                                                 : SubTableBits(counts, len, left, upperBits, longest,
                                                                unsigned(lookupBits), endOfBlockLength);
                HuffEntry* block = AllocateBlock(bits);
                if (!block) {
                    FreeHuffTable(table);
                    table = nullptr;
                    return HuffBuildResult::OutOfMemory;
                }
                if (lastBlock) lastBlock[-1].SubTable = block;
                else table = block;
                lastBlock = block;
                const unsigned prefix = code & ((1u << upperBits) - 1);
                if (depth > 0) {
                    const Level& parent = levels[depth - 1];
                    HuffEntry& link = parent.table[prefix >> (upperBits - parent.bits)];
                    link.Op = static_cast<std::uint8_t>(OpLiteral + bits);
                    link.Bits = static_cast<std::uint8_t>(parent.bits);
                    link.Value = 0;
                    link.SubTable = block;
                }
                levels[depth] = Level{block, bits, prefix};
            }

            HuffEntry entry{};
            entry.Bits = static_cast<std::uint8_t>(len - upperBits);
            if (next >= used) {
                entry.Op = OpInvalid;
            } else {
                const unsigned symbol = sorted[next];
                if (symbol < simpleCount) {
                    entry.Op = symbol < EndOfBlockSymbol ? OpLiteral : OpEndOfBlock;
                    entry.Value = static_cast<std::uint16_t>(symbol);
                } else {
                    entry.Op = static_cast<std::uint8_t>(extras[symbol - simpleCount] & 0xFF);
                    entry.Value = bases[symbol - simpleCount];
                }
            }
            ++next;

            // Replicate for every value of the bits that follow the code in this table.
            const unsigned size = 1u << levels[depth].bits;
            for (unsigned index = code >> upperBits; index < size; index += 1u << (len - upperBits))
                levels[depth].table[index] = entry;

            // Next code in bit-reversed order.
            unsigned bit = 1u << (len - 1);
            while (code & bit) {
                code ^= bit;
                bit >>= 1;
            }
            code ^= bit;

            // Back up to the table that holds the new code's prefix.
            while ((code & ((1u << upperBits) - 1)) != levels[depth].prefix) {
                --depth;
                upperBits -= levels[depth].bits;
            }
        }
    }
    return (unused != 0 && longest != 1) ? HuffBuildResult::Incomplete : HuffBuildResult::Complete;
}

void FreeHuffTable(HuffEntry* table) {
    while (table) {
        HuffEntry* header = table - 1;
        table = header->SubTable;
        std::free(header);
    }
}

}  // namespace unzip
