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

// A table's blocks (its root and sub-tables) are carved from chunks, as a rule a single
// one: a dynamic block builds its tables anew, and an allocation per sub-table cost more
// than filling them. A chunk starts with a header entry that links the next chunk of the
// chain; the root opens the first chunk, so that the table's header is that chunk's.
// Entries are set to invalid codes as their block is carved.
constexpr unsigned ChunkReserve = 1024;  // entries beyond the first block, for sub-tables

class ChunkArena {
public:
    // 2^bits entries set to invalid codes, or null when out of memory.
    HuffEntry* Allocate(unsigned bits) {
        const unsigned entries = 1u << bits;
        if (used_ + entries > capacity_ && !NewChunk(entries)) return nullptr;
        HuffEntry* block = chunk_ + used_;
        used_ += entries;
        std::fill(block, block + entries, HuffEntry{OpInvalid, 0, 0, nullptr});
        return block;
    }

private:
    bool NewChunk(unsigned least) {
        const unsigned capacity = least + ChunkReserve;
        auto* header = static_cast<HuffEntry*>(std::malloc((std::size_t(capacity) + 1) * sizeof(HuffEntry)));
        if (!header) return false;
        header[0] = HuffEntry{0, 0, 0, nullptr};
        if (chunk_) chunk_[-1].SubTable = header + 1;
        chunk_ = header + 1;
        used_ = 0;
        capacity_ = capacity;
        return true;
    }

    HuffEntry* chunk_ = nullptr;
    unsigned used_ = 0;
    unsigned capacity_ = 0;
};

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
    ChunkArena arena;
    auto levelBits = [&] { return depth < 0 ? 0u : levels[depth].bits; };

    for (unsigned len = shortest; len <= longest; ++len) {
        for (unsigned left = counts[len]; left > 0; --left) {
            while (len > upperBits + levelBits()) {
                upperBits += levelBits();
                ++depth;
                const unsigned bits = depth == 0 ? unsigned(lookupBits)
                                                 : SubTableBits(counts, len, left, upperBits, longest,
                                                                unsigned(lookupBits), endOfBlockLength);
                HuffEntry* block = arena.Allocate(bits);
                if (!block) {
                    FreeHuffTable(table);
                    table = nullptr;
                    return HuffBuildResult::OutOfMemory;
                }
                if (!table) table = block;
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
