// Explode: method 6. Two or three prefix trees stored as run-length-coded code lengths,
// then items of a literal flag bit followed by a literal or by a (distance, length) match
// into a 4 KB or 8 KB dictionary. The codes are stored bit-inverted. There is no end
// code: decoding stops once the uncompressed size is reached.
#include <cstdint>

#include "unzip/huffman.h"
#include "unzip/local_bits.h"
#include "unzip/methods.h"
#include "unzip/results.h"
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

// Reads a stored tree description into count code lengths: runs of one byte each, the
// low nibble a length - 1, the high nibble a repeat count - 1, after a byte that gives
// the number of runs - 1. The runs must cover exactly count symbols.
bool ReadTreeLengths(DecoderState& s, std::uint16_t* lengths, unsigned count) {
    const unsigned runs = s.ReadInputByte() + 1u;
    unsigned filled = 0;
    for (unsigned r = 0; r < runs; ++r) {
        const std::uint8_t b = s.ReadInputByte();
        const unsigned length = (b & 15u) + 1;
        const unsigned repeat = (b >> 4) + 1u;
        if (filled + repeat > count) return false;
        for (unsigned i = 0; i < repeat; ++i) lengths[filled++] = static_cast<std::uint16_t>(length);
    }
    return filled == count;
}

// Reads one tree and builds its table; only a complete code is accepted.
int LoadTree(DecoderState& s, unsigned count, unsigned simpleCount, const std::uint16_t* bases,
             HuffEntry*& table, std::int32_t& rootBits) {
    std::uint16_t lengths[LiteralSymbols];
    if (!ReadTreeLengths(s, lengths, count)) return ExtractBadData;
    const HuffBuildResult built =
        BuildHuffTable(lengths, count, simpleCount, bases, Tables.extraBits, table, rootBits);
    if (built != HuffBuildResult::Complete) {
        if (built == HuffBuildResult::Incomplete) FreeHuffTable(table);
        table = nullptr;
        return ExtractBadData;
    }
    return table ? ExtractOk : ExtractBadData;
}

// Walks a table with the complemented input bits; null for an invalid code.
inline const HuffEntry* DecodeInverted(LocalBits& bits, const HuffEntry* table, unsigned rootBits) {
    bits.Fetch(rootBits);
    const HuffEntry* e = table + bits.PeekInverted(rootBits);
    while (e->Op > OpLiteral) {
        if (e->Op == OpInvalid) return nullptr;
        bits.Drop(e->Bits);
        const unsigned n = e->Op - OpLiteral;
        bits.Fetch(n);
        e = e->SubTable + bits.PeekInverted(n);
    }
    bits.Drop(e->Bits);
    return e;
}

// One loop for each of the four kinds; whether there is a literal tree and the width of
// the low distance bits are fixed inside it.
template <bool LiteralTree, unsigned LowDistanceBits>
int ExplodeLoop(DecoderState& s, const Trees& trees) {
    const HuffEntry* const literalTable = trees.literal;
    const HuffEntry* const lengthTable = trees.length;
    const HuffEntry* const distanceTable = trees.distance;
    const unsigned literalBits = static_cast<unsigned>(trees.literalBits);
    const unsigned lengthBits = static_cast<unsigned>(trees.lengthBits);
    const unsigned distanceBits = static_cast<unsigned>(trees.distanceBits);
    s.BitBuffer = 0;
    s.BitCount = 0;
    LocalBits bits(s);
    SlidingOutput<WindowSize> out(s);
    std::int32_t remaining = s.UncompressedSize;

    while (remaining > 0 && !s.AbortFlag && !s.InputExhausted) {
        bits.Fetch(1);
        const std::uint32_t isLiteral = bits.Peek(1);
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
    if (s.AbortFlag) return ExtractAborted;
    if (!out.Finish()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace

int Explode(DecoderState& s) {
    s.InputPos = 0;
    s.InputLast = -1;
    const bool literalTree = (s.EntryFlags & FlagLiteralTree) != 0;
    const bool bigDictionary = (s.EntryFlags & FlagBigDictionary) != 0;

    Trees trees;
    if (s.CompressedSize > LargeEntrySize) trees.distanceBits = LargeDistanceRootBits;
    if (literalTree &&
        LoadTree(s, LiteralSymbols, LiteralSymbols, nullptr, trees.literal, trees.literalBits) != ExtractOk)
        return ExtractBadData;
    if (LoadTree(s, LengthSymbols, 0, Tables.lengthBase[literalTree], trees.length, trees.lengthBits) != ExtractOk)
        return ExtractBadData;
    if (LoadTree(s, DistanceSymbols, 0, Tables.distanceBase[bigDictionary], trees.distance, trees.distanceBits) !=
        ExtractOk)
        return ExtractBadData;

    if (literalTree) return bigDictionary ? ExplodeLoop<true, 7>(s, trees) : ExplodeLoop<true, 6>(s, trees);
    return bigDictionary ? ExplodeLoop<false, 7>(s, trees) : ExplodeLoop<false, 6>(s, trees);
}

}  // namespace unzip
