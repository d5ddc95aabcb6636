// Explode: method 6. Two or three prefix trees stored as run-length-coded code lengths,
// then items of a literal flag bit followed by a literal or by a (distance, length) match
// into a 4 KB or 8 KB dictionary. The codes are stored bit-inverted. There is no end
// code: decoding stops once the uncompressed size is reached.
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "unzip/huffman.h"
#include "unzip/legacy_fast.h"
#include "unzip/sliding_output.h"
#include "unzip/codecs.h"
#include "unzip/results.h"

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
bool ReadTreeLengths(CodecState& s, std::uint16_t* lengths, unsigned count) {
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
int LoadTree(CodecState& s, unsigned count, unsigned simpleCount, const std::uint16_t* bases,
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
inline const HuffEntry* DecodeInverted(WideBits& bits, const HuffEntry* table, unsigned rootBits) {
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

// A single-lookup table over the first Bits complemented input bits, derived from a
// built table: each entry holds the code's length (0 when the code is longer than Bits
// or invalid, so that the walk above decides), whether extra bits follow and the value.
template <unsigned Bits>
struct QuickTable {
    static constexpr unsigned Mask = (1u << Bits) - 1;
    std::uint32_t entry[1u << Bits];

    static std::uint32_t Pack(unsigned length, unsigned op, unsigned value) { return length | op << 8 | value << 16; }
    static unsigned Length(std::uint32_t e) { return e & 0xFF; }
    static bool HasExtra(std::uint32_t e) { return (e & 0xFF00) != 0; }
    static unsigned Value(std::uint32_t e) { return e >> 16; }

    void Build(const HuffEntry* table, unsigned rootBits) {
        for (unsigned i = 0; i <= Mask; ++i) {
            const HuffEntry* e = table + (i & ((1u << rootBits) - 1));
            unsigned used = 0;
            bool fits = rootBits <= Bits;
            while (fits && e->Op > OpLiteral) {
                if (e->Op == OpInvalid) {
                    fits = false;
                    break;
                }
                used += e->Bits;
                const unsigned n = e->Op - OpLiteral;
                if (used + n > Bits) {
                    fits = false;
                    break;
                }
                e = e->SubTable + ((i >> used) & ((1u << n) - 1));
            }
            entry[i] = fits ? Pack(used + e->Bits, e->Op, e->Value) : 0;
        }
    }
};

constexpr unsigned QuickLiteralBits = 11;
constexpr unsigned QuickLengthBits = 9;
constexpr unsigned QuickDistanceBits = 9;
// Longest item: flag, low distance bits, two codes of up to 16 bits, 8 extra length bits.
constexpr unsigned MaxItemBits = 1 + 7 + 16 + 16 + LongLengthBits;
static_assert(MaxItemBits <= 56);
constexpr unsigned MaxMatchLength = 66 + 255;

struct QuickTables {
    QuickTable<QuickLiteralBits> literal;
    QuickTable<QuickLengthBits> length;
    QuickTable<QuickDistanceBits> distance;
};

// Walks a table with the complemented bits of a reader kept in locals that holds enough
// bits for the code; null for an invalid code.
inline const HuffEntry* WalkInverted(std::uint64_t& b, unsigned& count, const HuffEntry* table, unsigned rootBits) {
    const HuffEntry* e = table + (~b & ((1u << rootBits) - 1));
    while (e->Op > OpLiteral) {
        if (e->Op == OpInvalid) return nullptr;
        b >>= e->Bits;
        count -= e->Bits;
        e = e->SubTable + (~b & ((1u << (e->Op - OpLiteral)) - 1));
    }
    b >>= e->Bits;
    count -= e->Bits;
    return e;
}

// Behind the window, the farthest a match reaches back.
constexpr unsigned MaxDistance = 8192;
using FastOutput = LinearOutput<WindowSize, MaxDistance>;

// Items decoded by single lookups, on locals, while the input buffer holds a word at each
// item's start and the window has room for the longest match before its end, so that
// nothing is read in or written out meanwhile; the rest goes through the byte-wise path
// one item at a time. False on an invalid code.
template <bool LiteralTree, unsigned LowDistanceBits>
bool QuickItems(WideBits& bits, FastOutput& out, const Trees& trees, const QuickTables& quick,
                std::int32_t& remaining) {
    using Lit = QuickTable<QuickLiteralBits>;
    using Len = QuickTable<QuickLengthBits>;
    using Dist = QuickTable<QuickDistanceBits>;
    const std::uint8_t* const in = bits.Input();
    const int lastWordPos = bits.LastWordPos();
    int pos;
    std::uint64_t b;
    unsigned count;
    bits.Get(pos, b, count);
    std::uint8_t* op = out.Cursor();
    std::uint8_t* const opLast = out.Start() + WindowSize - MaxMatchLength - 8;
    std::int32_t left = remaining;
    bool valid = true;

    while (left > 0 && pos <= lastWordPos && op <= opLast) {
        LoadWordAt(in, pos, b, count);
        if (b & 1) {
            if constexpr (LiteralTree) {
                const std::uint32_t q = quick.literal.entry[(~b >> 1) & Lit::Mask];
                if (Lit::Length(q)) {
                    b >>= 1 + Lit::Length(q);
                    count -= 1 + Lit::Length(q);
                    *op++ = static_cast<std::uint8_t>(Lit::Value(q));
                } else {
                    b >>= 1;
                    count -= 1;
                    const HuffEntry* e = WalkInverted(b, count, trees.literal, unsigned(trees.literalBits));
                    if (!e) {
                        valid = false;
                        break;
                    }
                    *op++ = static_cast<std::uint8_t>(e->Value);
                }
            } else {
                *op++ = static_cast<std::uint8_t>(b >> 1);
                b >>= 9;
                count -= 9;
            }
            --left;
            continue;
        }
        unsigned distance = static_cast<unsigned>(b >> 1) & ((1u << LowDistanceBits) - 1);
        b >>= 1 + LowDistanceBits;
        count -= 1 + LowDistanceBits;
        std::uint32_t q = quick.distance.entry[~b & Dist::Mask];
        if (Dist::Length(q)) {
            b >>= Dist::Length(q);
            count -= Dist::Length(q);
            distance += Dist::Value(q);
        } else {
            const HuffEntry* e = WalkInverted(b, count, trees.distance, unsigned(trees.distanceBits));
            if (!e) {
                valid = false;
                break;
            }
            distance += e->Value;
        }
        unsigned length;
        bool extra;
        q = quick.length.entry[~b & Len::Mask];
        if (Len::Length(q)) {
            b >>= Len::Length(q);
            count -= Len::Length(q);
            length = Len::Value(q);
            extra = Len::HasExtra(q);
        } else {
            const HuffEntry* e = WalkInverted(b, count, trees.length, unsigned(trees.lengthBits));
            if (!e) {
                valid = false;
                break;
            }
            length = e->Value;
            extra = e->Op != 0;
        }
        if (extra) {
            length += static_cast<unsigned>(b & ((1u << LongLengthBits) - 1));
            b >>= LongLengthBits;
            count -= LongLengthBits;
        }
        left -= static_cast<std::int32_t>(length);
        CopyMatchWords(op, distance, length);
        op += length;
    }
    bits.Set(pos, b, count);
    out.SetCursor(op);
    remaining = left;
    return valid;
}

// One fast loop for each of the four kinds; whether there is a literal tree and the
// width of the low distance bits are fixed inside it. Every item can go through the
// byte-wise path, which refills the input and writes the window out; with the fast loop,
// most go through QuickItems instead. The byte-wise loop on its own (FastExplode off, as
// LowDistanceBits 0) reads the kind at run time, so that the program carries it once, not
// once per kind. The flags change only when the input is refilled.
template <bool LiteralTree, unsigned LowDistanceBits, bool Fast>
int ExplodeLoop(CodecState& s, const Trees& trees, const QuickTables* quick, bool literalTreeAtRunTime,
                unsigned lowDistanceBitsAtRunTime) {
    static_assert(LowDistanceBits != 0 || !Fast);
    const bool literalTree = LowDistanceBits != 0 ? LiteralTree : literalTreeAtRunTime;
    const unsigned lowDistanceBits = LowDistanceBits != 0 ? LowDistanceBits : lowDistanceBitsAtRunTime;
    const HuffEntry* const literalTable = trees.literal;
    const HuffEntry* const lengthTable = trees.length;
    const HuffEntry* const distanceTable = trees.distance;
    const unsigned literalBits = static_cast<unsigned>(trees.literalBits);
    const unsigned lengthBits = static_cast<unsigned>(trees.lengthBits);
    const unsigned distanceBits = static_cast<unsigned>(trees.distanceBits);
    s.BitBuffer = 0;
    s.BitCount = 0;
    WideBits bits(s);
    std::conditional_t<Fast, FastOutput, SlidingOutput<WindowSize>> out(s);
    std::int32_t remaining = s.UncompressedSize;

    while (remaining > 0 && !s.AbortFlag && !s.InputExhausted) {
        if constexpr (Fast) {
            if (!QuickItems<LiteralTree, LowDistanceBits>(bits, out, trees, *quick, remaining))
                return ExtractBadData;
            if (remaining <= 0) break;
        }
        bits.Fetch(1);
        const std::uint32_t isLiteral = bits.Peek(1);
        bits.Drop(1);
        if (isLiteral) {
            std::uint8_t literal;
            if (literalTree) {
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
        unsigned distance = bits.Take(lowDistanceBits);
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

template <bool LiteralTree, unsigned LowDistanceBits>
int ExplodeKind(CodecState& s, const Trees& trees) {
    auto quick = std::make_unique<QuickTables>();
    if (LiteralTree) quick->literal.Build(trees.literal, static_cast<unsigned>(trees.literalBits));
    quick->length.Build(trees.length, static_cast<unsigned>(trees.lengthBits));
    quick->distance.Build(trees.distance, static_cast<unsigned>(trees.distanceBits));
    return ExplodeLoop<LiteralTree, LowDistanceBits, true>(s, trees, quick.get(), LiteralTree, LowDistanceBits);
}

}  // namespace

int Explode(CodecState& s) {
    s.ResetInput();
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

    if (!s.FastExplode) return ExplodeLoop<false, 0, false>(s, trees, nullptr, literalTree, bigDictionary ? 7 : 6);
    if (literalTree) return bigDictionary ? ExplodeKind<true, 7>(s, trees) : ExplodeKind<true, 6>(s, trees);
    return bigDictionary ? ExplodeKind<false, 7>(s, trees) : ExplodeKind<false, 6>(s, trees);
}

}  // namespace unzip
