// Explode: method 6. Two or three prefix trees stored as run-length-coded code lengths,
// then items of a literal flag bit followed by a literal or by a (distance, length) match
// into a 4 KB or 8 KB dictionary. The codes are stored bit-inverted. There is no end
// code: decoding stops once the uncompressed size is reached.
#include "unzip/explode.h"

#include <cstdint>

#include "unzip/engine.h"
#include "unzip/huffman.h"
#include "unzip/local_bits.h"
#include "unzip/sliding_output.h"

namespace unzip {
namespace {

// General-purpose flag bits of an imploded entry.
constexpr std::uint16_t FlagBigDictionary = 2;  // 8 KB dictionary, 7 low distance bits
constexpr std::uint16_t FlagLiteralTree = 4;    // literal tree present, minimum match 3

constexpr unsigned LiteralSymbols = 256;
constexpr unsigned LengthSymbols = 64;
constexpr unsigned DistanceSymbols = 64;
constexpr std::int32_t LiteralRootBits = 9;
constexpr std::int32_t LengthRootBits = 7;
constexpr std::int32_t DistanceRootBits = 7;
constexpr std::int32_t LargeDistanceRootBits = 8;
constexpr std::int32_t LargeEntrySize = 200000;  // above it, the wider distance root
constexpr unsigned LongLengthBits = 8;            // extra length bits of length code 63

struct CodeTables {
    std::uint16_t lengthBase[2][LengthSymbols];        // [literal tree present][code]
    std::uint16_t distanceBase[2][DistanceSymbols];    // [8 KB dictionary][code]
    std::uint16_t extraBits[LengthSymbols];
};

constexpr CodeTables MakeCodeTables() {
    CodeTables t{};
    for (unsigned c = 0; c < 64; ++c) {
        t.lengthBase[0][c] = static_cast<std::uint16_t>(c + 2);
        t.lengthBase[1][c] = static_cast<std::uint16_t>(c + 3);
        t.distanceBase[0][c] = static_cast<std::uint16_t>(1 + 64 * c);
        t.distanceBase[1][c] = static_cast<std::uint16_t>(1 + 128 * c);
        t.extraBits[c] = c == 63 ? LongLengthBits : 0;
    }
    return t;
}
constexpr CodeTables Tables = MakeCodeTables();

// Owns the tables of one entry.
struct Trees {
    HuffEntry* literal = nullptr;
    HuffEntry* length = nullptr;
    HuffEntry* distance = nullptr;
    std::int32_t literalBits = LiteralRootBits;
    std::int32_t lengthBits = LengthRootBits;
    std::int32_t distanceBits = DistanceRootBits;
    Trees() = default;
    Trees(const Trees&) = delete;
    Trees& operator=(const Trees&) = delete;
    ~Trees() {
        FreeHuffTable(literal);
        FreeHuffTable(length);
        FreeHuffTable(distance);
    }
};

// Reads one tree and builds its table; 0 or 4.
int LoadTree(unsigned count, unsigned simpleCount, const std::uint16_t* bases,
             HuffEntry*& table, std::int32_t& rootBits) {
    std::uint16_t lengths[LiteralSymbols];
    if (ReadExplodeTree(lengths, count) != ExtractOk) return ExtractBadData;
    int built = BuildHuffTable(lengths, count, simpleCount, bases, Tables.extraBits, table,
                               rootBits);
    if (built != 0) {
        if (built == 1) FreeHuffTable(table);
        table = nullptr;
        return ExtractBadData;
    }
    return table ? ExtractOk : ExtractBadData;
}

// Walks a table with the complemented input bits; null for an invalid code.
inline const HuffEntry* DecodeInverted(LocalBits& bits, const HuffEntry* table,
                                       unsigned rootBits) {
    bits.Fetch(rootBits);
    const HuffEntry* e = table + bits.PeekInverted(rootBits);
    while (e->Op > OpLiteral) {
        if (e->Op == OpInvalid) return nullptr;
        bits.Drop(e->Bits);
        unsigned n = e->Op - 16u;
        bits.Fetch(n);
        e = e->SubTable + bits.PeekInverted(n);
    }
    bits.Drop(e->Bits);
    return e;
}

// One loop for each of the four kinds; the literal kind and the low distance width are
// fixed inside it.
template <bool LiteralTree, unsigned LowDistanceBits>
int ExplodeLoop(const HuffEntry* literalTable, const HuffEntry* lengthTable,
                const HuffEntry* distanceTable, unsigned literalBits, unsigned lengthBits,
                unsigned distanceBits) {
    BitBuffer = 0;
    BitCount = 0;
    LocalBits bits;
    SlidingOutput<WindowSize> out;
    std::int32_t remaining = UncompressedSize;

    while (remaining > 0 && !AbortFlag && !InputExhausted) {
        bits.Fetch(1);
        std::uint32_t isLiteral = bits.Peek(1);
        bits.Drop(1);
        if (isLiteral) {
            std::uint8_t literal;
            if constexpr (LiteralTree) {
                const HuffEntry* e = DecodeInverted(bits, literalTable, literalBits);
                if (!e) return ExtractBadData;
                literal = static_cast<std::uint8_t>(e->Value);
            } else {
                literal = static_cast<std::uint8_t>(bits.Take(8));
            }
            --remaining;
            if (!out.Put(literal)) return ExtractWriteFailed;
            continue;
        }
        unsigned distance = bits.Take(LowDistanceBits);
        const HuffEntry* e = DecodeInverted(bits, distanceTable, distanceBits);
        if (!e) return ExtractBadData;
        distance += e->Value;
        e = DecodeInverted(bits, lengthTable, lengthBits);
        if (!e) return ExtractBadData;
        unsigned length = e->Value;
        if (e->Op != 0) length += bits.Take(LongLengthBits);
        remaining -= static_cast<std::int32_t>(length);
        if (!out.Copy(distance, length)) return ExtractWriteFailed;
    }
    if (AbortFlag) return ExtractAborted;
    if (!out.Finish()) return ExtractWriteFailed;
    return InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace

int ReadExplodeTree(std::uint16_t* lengths, unsigned count) {
    unsigned runs = ReadInputByte() + 1u;
    unsigned filled = 0;
    for (unsigned r = 0; r < runs; ++r) {
        std::uint8_t b = ReadInputByte();
        unsigned length = (b & 15u) + 1;
        unsigned repeat = (b >> 4) + 1u;
        if (filled + repeat > count) return ExtractBadData;
        for (unsigned i = 0; i < repeat; ++i) lengths[filled++] = static_cast<std::uint16_t>(length);
    }
    return filled == count ? ExtractOk : ExtractBadData;
}

int ExplodeLit8(const HuffEntry* lit, const HuffEntry* len, const HuffEntry* dist,
                unsigned litBits, unsigned lenBits, unsigned distBits) {
    return ExplodeLoop<true, 7>(lit, len, dist, litBits, lenBits, distBits);
}
int ExplodeLit4(const HuffEntry* lit, const HuffEntry* len, const HuffEntry* dist,
                unsigned litBits, unsigned lenBits, unsigned distBits) {
    return ExplodeLoop<true, 6>(lit, len, dist, litBits, lenBits, distBits);
}
int ExplodeNoLit8(const HuffEntry* len, const HuffEntry* dist, unsigned lenBits,
                  unsigned distBits) {
    return ExplodeLoop<false, 7>(nullptr, len, dist, 0, lenBits, distBits);
}
int ExplodeNoLit4(const HuffEntry* len, const HuffEntry* dist, unsigned lenBits,
                  unsigned distBits) {
    return ExplodeLoop<false, 6>(nullptr, len, dist, 0, lenBits, distBits);
}

int Explode() {
    InputPos = 0;
    InputLast = -1;
    const bool literalTree = (EntryFlags & FlagLiteralTree) != 0;
    const bool big = (EntryFlags & FlagBigDictionary) != 0;

    Trees t;
    if (CompressedSize > LargeEntrySize) t.distanceBits = LargeDistanceRootBits;
    if (literalTree &&
        LoadTree(LiteralSymbols, LiteralSymbols, nullptr, t.literal, t.literalBits) != ExtractOk)
        return ExtractBadData;
    if (LoadTree(LengthSymbols, 0, Tables.lengthBase[literalTree], t.length, t.lengthBits) !=
        ExtractOk)
        return ExtractBadData;
    if (LoadTree(DistanceSymbols, 0, Tables.distanceBase[big], t.distance, t.distanceBits) !=
        ExtractOk)
        return ExtractBadData;

    const unsigned litBits = static_cast<unsigned>(t.literalBits);
    const unsigned lenBits = static_cast<unsigned>(t.lengthBits);
    const unsigned distBits = static_cast<unsigned>(t.distanceBits);
    if (literalTree) {
        return big ? ExplodeLit8(t.literal, t.length, t.distance, litBits, lenBits, distBits)
                   : ExplodeLit4(t.literal, t.length, t.distance, litBits, lenBits, distBits);
    }
    return big ? ExplodeNoLit8(t.length, t.distance, lenBits, distBits)
               : ExplodeNoLit4(t.length, t.distance, lenBits, distBits);
}

}  // namespace unzip
