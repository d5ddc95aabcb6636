// The inner loop of inflate. Symbols are decoded one at a time through the shared bit
// reader; while the input buffer holds enough bytes for a whole symbol, a fast loop
// takes over with the reader's state in locals and a 64-bit accumulator. It never takes
// bits past the buffer, so refills (with their message pumps and progress reports) happen
// exactly where the byte-wise reader makes them, and on leaving it hands back the whole
// bytes it loaded ahead. It writes to the linear window that Inflate sets up: the window
// right behind a copy of its previous contents, so that matches never wrap.
#include "unzip/inflate_codes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "unzip/little_endian.h"
#include "unzip/match_copy.h"
#include "unzip/results.h"
#include "unzip/x86_dispatch.h"

namespace unzip {

bool WriteFullWindow(CodecState& s) {
    const bool written = s.WriteWindow(WindowSize);
    if (!s.WindowHistory) return written;
    // On along the linear buffer while a window and the slack fit; at its end the window
    // just written goes to the buffer's start, as the history.
    std::uint8_t* const next = s.OutputWindow + WindowSize;
    if (next + WindowSize + LinearSlack <= s.WindowHistory + LinearBufferSize) {
        s.OutputWindow = next;
    } else {
        std::memcpy(s.WindowHistory, s.OutputWindow, WindowSize);
        s.OutputWindow = s.WindowHistory + WindowSize;
    }
    return written;
}

namespace {

constexpr unsigned WindowMask = WindowSize - 1;
constexpr int KeepGoing = -100;  // not a result: the fast loop ran out of input margin
// The longest symbol: 15-bit length code, 5 extra bits, 15-bit distance code, 13 extra.
constexpr unsigned MaxSymbolBits = 48;
constexpr unsigned AccumulatorLoad = 8;  // bytes read at once by the fast loop
constexpr unsigned MaxMatchLength = 258;
constexpr unsigned MaxCodeBits = 15;
// The most bits the byte-wise reader fetches for one literal (a table walk never reaches
// past the longest code) and for any symbol, counted from the symbol's first bit.
constexpr unsigned LiteralNeed = MaxCodeBits;
constexpr unsigned MatchNeed = MaxSymbolBits;
static_assert(MaxSymbolBits <= 56, "a topped-up accumulator holds a whole symbol");
// Near the buffer's end a top-up may stand up to 7 bytes past it and load 8 more.
static_assert(CodecState::InputPadding >= 2 * AccumulatorLoad - 1, "the fast loop's loads stay in the buffer");

// Walks a table with the bit reader; null for an invalid code or an empty table.
const HuffEntry* DecodeSymbol(CodecState& s, const HuffEntry* table, unsigned bits) {
    if (!table) return nullptr;
    s.FetchBits(bits);
    const HuffEntry* entry = &table[s.BitBuffer & LowBitMask[bits]];
    while (entry->Op > OpLiteral) {
        if (entry->Op == OpInvalid) return nullptr;
        s.DropBits(entry->Bits);
        const unsigned n = entry->Op - OpLiteral;
        s.FetchBits(n);
        entry = &entry->SubTable[s.BitBuffer & LowBitMask[n]];
    }
    s.DropBits(entry->Bits);
    return entry;
}

unsigned TakeExtra(CodecState& s, unsigned n) {
    s.FetchBits(n);
    const unsigned value = s.BitBuffer & LowBitMask[n];
    s.DropBits(n);
    return value;
}

// Copies a match in up to three chunks, split where source or destination reaches
// the window's end; the window is written each time it fills.
bool CopyMatch(CodecState& s, unsigned length, unsigned distance) {
    unsigned source = (s.WindowFill - distance) & WindowMask;
    while (length != 0) {
        source &= WindowMask;
        const unsigned chunk = std::min(WindowSize - std::max<unsigned>(source, s.WindowFill), length);
        std::uint8_t* to = s.OutputWindow + s.WindowFill;
        const std::uint8_t* from = s.OutputWindow + source;
        if (int(s.WindowFill) - int(source) >= int(chunk)) {
            std::memcpy(to, from, chunk);
        } else {
            for (unsigned k = 0; k < chunk; ++k) to[k] = from[k];  // repeats short patterns
        }
        source += chunk;
        s.WindowFill = static_cast<std::uint16_t>(s.WindowFill + chunk);
        length -= chunk;
        if (s.WindowFill == WindowSize) {
            s.WindowFill = 0;
            if (!s.WriteWindow(WindowSize)) return false;
        }
    }
    return true;
}

// CopyMatch for the linear window: the source may lie in the history, which is where
// the window's contents are once the window has moved on.
bool CopyLinear(CodecState& s, unsigned length, unsigned distance) {
    while (length != 0) {
        const unsigned chunk = std::min(WindowSize - s.WindowFill, length);
        std::uint8_t* to = s.OutputWindow + s.WindowFill;
        const std::uint8_t* from = to - distance;
        for (unsigned k = 0; k < chunk; ++k) to[k] = from[k];  // repeats short patterns
        s.WindowFill = static_cast<std::uint16_t>(s.WindowFill + chunk);
        length -= chunk;
        if (s.WindowFill == WindowSize) {
            s.WindowFill = 0;
            if (!WriteFullWindow(s)) return false;
        }
    }
    return true;
}

// One symbol through the shared reader. KeepGoing after a literal or a match.
int SlowSymbol(CodecState& s, const BlockCode& literals, const BlockCode& distances) {
    const HuffEntry* entry = DecodeSymbol(s, literals.table, literals.rootBits);
    if (!entry) return ExtractBadData;
    if (entry->Op == OpLiteral) {
        s.OutputWindow[s.WindowFill++] = static_cast<std::uint8_t>(entry->Value);
        if (s.WindowFill == WindowSize) {
            s.WindowFill = 0;
            if (!WriteFullWindow(s)) return ExtractWriteFailed;
        }
        return KeepGoing;
    }
    if (entry->Op == OpEndOfBlock) return ExtractOk;
    const unsigned length = entry->Value + TakeExtra(s, entry->Op);
    const HuffEntry* far = DecodeSymbol(s, distances.table, distances.rootBits);
    if (!far) return ExtractBadData;
    const unsigned distance = far->Value + TakeExtra(s, far->Op);
    const bool copied = s.WindowHistory ? CopyLinear(s, length, distance) : CopyMatch(s, length, distance);
    return copied ? KeepGoing : ExtractWriteFailed;
}

// Packed lookup tables for the fast loop (PackedCode), made from the decoding tables per
// block. One 32-bit entry resolves a whole code of up to FastLiteralBits (FastDistanceBits) bits:
// bits 0..5 are the input bits the entry takes (a base value's extra bits included),
// 8..11 those of them that precede the extra bits (for literals: how many, one or two),
// 13..14 its kind, 16..31 its value. Extra bits that fit in the index are folded into the
// value, and a literal whose code leaves room for a second literal's code carries both.
// Longer codes and invalid ones say KindSlow: walk the decoding table instead.
static_assert(56 - 4 * FastLiteralBits >= FastLiteralBits, "four literal entries leave a lookup's bits");
enum PackedKind : unsigned { KindLiterals = 0, KindBase = 1, KindEndOfBlock = 2, KindSlow = 3 };

constexpr std::uint32_t Pack(unsigned bits, unsigned kind, unsigned leading, unsigned value) {
    return bits | leading << 8 | kind << 13 | value << 16;
}
// The low n bits of x (n < 64; a packed entry's bit count, whose byte holds nothing else).
constexpr std::uint64_t LowBits(std::uint64_t x, unsigned n) { return x & ((std::uint64_t(1) << n) - 1); }
constexpr unsigned KindOf(std::uint32_t e) { return (e >> 13) & 3; }
constexpr bool IsLiterals(std::uint32_t e) { return (e & 0x6000) == 0; }
constexpr bool IsBase(std::uint32_t e) { return (e & 0x6000) == KindBase << 13; }
constexpr unsigned LiteralCount(std::uint32_t e) { return (e >> 8) & 0xF; }

constexpr auto ReversedByte = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k) table[b] |= static_cast<std::uint8_t>(((b >> k) & 1) << (7 - k));
    return table;
}();

// Fills a packed table of `width` index bits with the entry of each index's first code:
// the canonical codes the decoding table holds, entered bit-reversed; KindSlow where the
// code is longer or unused, or its symbol has no valid extra bits (above maxExtra).
// Symbols from `firstBase` on take base values; extra bits that fit in the index are
// folded into the value.
// An entry that takes t index bits lies in the table's first 2^t entries and repeats
// every 2^t: the table is built up from one entry, doubled (copied onto its upper half)
// before the entries of each next t go in, so that every index is stored about once.
void FillCodes(std::uint32_t* packed, unsigned width, const BlockCode& code, unsigned firstBase,
               const std::uint16_t* bases, const std::uint16_t* extras, unsigned maxExtra) {
    const unsigned size = 1u << width;
    if (!code.table) {
        std::fill(packed, packed + size, Pack(0, KindSlow, 0, 0));
        return;
    }
    // The entries to place, by the index bits t they take: the codes of one bit first.
    // Prefix codes cover disjoint index ranges, so there are at most `size` of them.
    constexpr unsigned MaxWidth = FastLiteralBits;
    static_assert(FastDistanceBits <= MaxWidth);
    std::uint16_t where[1u << MaxWidth];
    std::uint32_t entries[1u << MaxWidth];
    unsigned counts[17] = {}, next[17] = {}, placed[MaxWidth + 2] = {};
    auto indexBits = [&](unsigned s, unsigned len) {  // 0: nothing to place
        if (len == 0 || len > width) return 0u;
        if (s < firstBase) return len;
        const unsigned extra = extras[s - firstBase];
        if (extra > maxExtra) return 0u;
        return len + extra <= width ? len + extra : len;
    };
    for (unsigned s = 0; s < code.count; ++s) {
        const unsigned len = code.lengths[s];
        ++counts[len];
        if (const unsigned t = indexBits(s, len); t != 0)
            placed[t + 1] += t > len ? 1u << (t - len) : 1u;  // a folded value per extra-bit pattern
    }
    counts[0] = 0;
    for (unsigned len = 1, first = 0; len <= 16; ++len) next[len] = first = (first + counts[len - 1]) << 1;
    for (unsigned t = 1; t <= width; ++t) placed[t + 1] = std::min(placed[t + 1] + placed[t], size);
    auto place = [&](unsigned t, unsigned index, std::uint32_t e) {
        if (placed[t] >= size) return;  // only an over-subscribed code has more
        where[placed[t]] = static_cast<std::uint16_t>(index);
        entries[placed[t]++] = e;
    };
    for (unsigned s = 0; s < code.count; ++s) {
        const unsigned len = code.lengths[s];
        if (len == 0) continue;
        const unsigned c = next[len]++;
        const unsigned t = indexBits(s, len);
        if (t == 0) continue;
        const unsigned reversed = (unsigned(ReversedByte[c & 0xFF]) << 8 | ReversedByte[c >> 8]) >> (16 - len);
        if (s < firstBase) {
            place(t, reversed, s < 256 ? Pack(len, KindLiterals, 1, s) : Pack(len, KindEndOfBlock, 0, 0));
            continue;
        }
        const unsigned base = bases[s - firstBase];
        const unsigned extra = extras[s - firstBase];
        if (t == len) {
            place(t, reversed, Pack(len + extra, KindBase, len, base));
            continue;
        }
        for (unsigned x = 0; x < (1u << extra); ++x) place(t, reversed | x << len, Pack(t, KindBase, t, base + x));
    }
    // After the doubling for t, the entries of t-1 index bits and fewer stand in the first
    // 2^t entries; the places of t-bit entries hold KindSlow until they go in.
    packed[0] = Pack(0, KindSlow, 0, 0);
    unsigned k = 0;
    for (unsigned t = 1; t <= width; ++t) {
        std::memcpy(packed + (1u << (t - 1)), packed, sizeof(std::uint32_t) << (t - 1));
        for (; k < placed[t]; ++k) packed[where[k]] = entries[k];
    }
}

void PackLiterals(std::uint32_t* packed, const BlockCode& code) {
    FillCodes(packed, FastLiteralBits, code, 257, LengthBase, LengthExtra, 5);
    // No two literal codes fit in a lookup unless the shortest two do; in long stretches of
    // matches or of near-random bytes none is that short.
    unsigned shortest = MaxCodeBits;
    for (unsigned symbol = 0; symbol < 256 && symbol < code.count; ++symbol)
        if (code.lengths[symbol] != 0) shortest = std::min<unsigned>(shortest, code.lengths[symbol]);
    if (2 * shortest > FastLiteralBits) return;
    // A literal whose code leaves room for the next code, itself a literal, carries both:
    // the second code is the first code of the index shifted past the first. Downwards,
    // so that the entry of the shifted index still holds its single code.
    for (unsigned index = 1u << FastLiteralBits; index-- > 0;) {
        const std::uint32_t e = packed[index];
        const unsigned codeBits = e & 63;
        const std::uint32_t second = packed[index >> codeBits];
        const unsigned bothBits = codeBits + (second & 63);
        const bool two = ((e | second) & 0x6000) == 0 && bothBits <= FastLiteralBits;  // both literals
        packed[index] = two ? Pack(bothBits, KindLiterals, 2, (e >> 16) | (second >> 16) << 8) : e;
    }
}

// Whether the code gives literals at least LiteralRunShare of its code space: a code's
// share of it is about how often its symbol comes.
constexpr unsigned LiteralRunShare = 90;  // per cent
bool ExpectsLiteralRuns(const BlockCode& code) {
    std::uint64_t literalSpace = 0, allSpace = 0;  // in units of a 15-bit code's
    for (unsigned symbol = 0; symbol < code.count; ++symbol) {
        const unsigned len = code.lengths[symbol];
        const unsigned space = len == 0 ? 0 : 1u << (MaxCodeBits - std::min(len, MaxCodeBits));
        allSpace += space;
        if (symbol < 256) literalSpace += space;
    }
    return literalSpace * 100 >= allSpace * LiteralRunShare;
}

void PackDistances(std::uint32_t* packed, const BlockCode& code) {
    FillCodes(packed, FastDistanceBits, code, 0, DistanceBase, DistanceExtra, 13);
}

// CopyMatchWords for the fast loop's rarer matches, kept out of line: the loop is built
// twice, and the installer carries every byte of it.
[[gnu::noinline]] void CopyMatchApart(std::uint8_t* to, std::size_t distance, unsigned length) {
    CopyMatchWords(to, distance, length);
}

// Walks a decoding table with the fast loop's accumulator; null for an invalid code.
[[gnu::noinline]] const HuffEntry* WalkTable(const HuffEntry* table, std::uint64_t& bits, unsigned& count,
                                           unsigned rootBits) {
    const HuffEntry* entry = &table[bits & ((std::uint64_t(1) << rootBits) - 1)];
    while (entry->Op > OpLiteral) {
        if (entry->Op == OpInvalid) return nullptr;
        bits >>= entry->Bits;
        count -= entry->Bits;
        entry = &entry->SubTable[bits & ((std::uint64_t(1) << (entry->Op - OpLiteral)) - 1)];
    }
    bits >>= entry->Bits;
    count -= entry->Bits;
    return entry;
}

// Symbols while the input buffer holds AccumulatorLoad bytes ahead. Returns KeepGoing
// when the margin is used up, else the block's result. Output goes to the linear window.
// Inlined into each of the fast loop's builds below.
[[gnu::always_inline]] inline int FastSymbols(CodecState& s, const PackedCode& packed,
                                              const BlockCode& literalCode, const BlockCode& distanceCode) {
    const HuffEntry* const literals = literalCode.table;
    const HuffEntry* const distances = distanceCode.table;
    const unsigned literalBits = literalCode.rootBits;
    const unsigned distanceBits = distanceCode.rootBits;
    const std::int32_t loadLimit = s.InputLast + 1 - std::int32_t(AccumulatorLoad);
    // Up to here the top-ups of a roomy loop's round stay inside the buffer (one moves on
    // by at most 7 bytes): for literal runs three, the most a round makes; else two, the
    // loop's first and that of its first round.
    const std::int32_t roomyLimit = loadLimit - (packed.literalRuns ? 14 : 7);
    std::int32_t pos = s.InputPos;
    if (s.BitCount + 8 * (s.InputLast + 1 - pos) < std::int32_t(LiteralNeed)) return KeepGoing;
    const std::int32_t startPos = pos;
    const std::uint8_t* const input = s.InputBuffer;
    std::uint64_t bits = s.BitBuffer;
    // Counted modulo 64: literal entries are taken off whole, their bit count being their
    // low six bits, which saves a mask per literal; top-ups and the exit use the low bits.
    unsigned count = s.BitCount;
    std::uint8_t* window = s.OutputWindow;
    std::uint8_t* windowEnd = window + WindowSize;
    std::uint8_t* out = window + s.WindowFill;
    // Below this, a round of the roomy loop (four literal entries and the longest match)
    // leaves the window short of full.
    constexpr unsigned RoomyMargin = MaxMatchLength + 8 + 1;
    std::uint8_t* roomyEnd = windowEnd - RoomyMargin;
    constexpr std::uint64_t LiteralMask = (1u << FastLiteralBits) - 1;
    constexpr std::uint64_t DistanceMask = (1u << FastDistanceBits) - 1;
    int result = KeepGoing;

    // Top up to 56..63 bits; the bits above `count` are the next byte's, loaded again
    // identically on the next top-up.
    auto topUp = [&] {
        count &= 63;
        bits |= ReadLe64(input + pos) << count;
        pos += (63 - count) >> 3;
        count |= 56;
    };
    // Takes an entry's bits; answers its value with the extra bits that follow its code.
    auto take = [&](std::uint32_t e) {
        const std::uint64_t saved = bits;
        const unsigned n = e & 63;
        bits >>= n;
        count -= n;
        return (e >> 16) + unsigned((saved & ((std::uint64_t(1) << n) - 1)) >> ((e >> 8) & 0xF));
    };
    // One or two literals; the second byte is stored either way (the next write covers it).
    auto putLiterals = [&](std::uint32_t e) {
        const std::uint16_t pair = static_cast<std::uint16_t>(e >> 16);
        std::memcpy(out, &pair, 2);
        out += LiteralCount(e);
    };
    // The window and the write position where the shared state has them, after a write.
    auto followWindow = [&] {
        window = s.OutputWindow;
        windowEnd = window + WindowSize;
        roomyEnd = windowEnd - RoomyMargin;
        out = window + s.WindowFill;
    };
    // Writes the full window; false when the write failed.
    auto writeWindow = [&] {
        s.WindowFill = 0;
        const bool written = WriteFullWindow(s);
        followWindow();
        return written;
    };
    // A code longer than the packed tables hold, or an invalid one. Null for invalid.
    auto walkLiterals = [&]() { return literals ? WalkTable(literals, bits, count, literalBits) : nullptr; };
    // A walked entry's base value with the extra bits that follow its code.
    auto takeWalkedBase = [&](const HuffEntry* entry) {
        const unsigned value = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
        bits >>= entry->Op;
        count -= entry->Op;
        return value;
    };
    auto walkDistance = [&](unsigned& distance) {
        const HuffEntry* entry = distances ? WalkTable(distances, bits, count, distanceBits) : nullptr;
        if (!entry) return false;
        distance = takeWalkedBase(entry);
        return true;
    };

    for (;;) {
        // Two roomy loops: while their top-ups fit in the input and a whole round in the window, no
        // window write falls inside a round, a match's source needs no wrapping and the copy may
        // write past its end. Each looks up the next symbol's entry before it copies a match, so
        // that the lookup overlaps the copy; a loop left with one pending drops it unused.
        if (pos <= roomyLimit && out < roomyEnd) {
            // Blocks whose code expects mostly literals, as in data that does not compress: literal
            // entries follow one another with a branch each, well guessed in their long runs, and
            // without topping up (three top-ups at most in a round).
            if (packed.literalRuns) {
                topUp();
                std::uint32_t e = packed.literals[bits & LiteralMask];
                do {
                    if (IsLiterals(e)) {
                        bits >>= e & 63;
                        count -= e;
                        putLiterals(e);
                        e = packed.literals[bits & LiteralMask];
                        if (IsLiterals(e)) {
                            bits >>= e & 63;
                            count -= e;
                            putLiterals(e);
                            e = packed.literals[bits & LiteralMask];
                            if (IsLiterals(e)) {
                                bits >>= e & 63;
                                count -= e;
                                putLiterals(e);
                                e = packed.literals[bits & LiteralMask];
                                if (IsLiterals(e)) {
                                    bits >>= e & 63;
                                    count -= e;
                                    putLiterals(e);
                                    e = packed.literals[bits & LiteralMask];  // at least 16 bits are left
                                    topUp();
                                    continue;
                                }
                            }
                        }
                        topUp();
                    }
                    unsigned length;
                    if (IsBase(e)) {
                        length = take(e);
                    } else if (KindOf(e) == KindEndOfBlock) {
                        take(e);
                        result = ExtractOk;
                        goto done;
                    } else {
                        const HuffEntry* entry = walkLiterals();
                        if (!entry) {
                            result = ExtractBadData;
                            goto done;
                        }
                        if (entry->Op == OpLiteral) {
                            *out++ = static_cast<std::uint8_t>(entry->Value);
                            topUp();
                            e = packed.literals[bits & LiteralMask];
                            continue;
                        }
                        if (entry->Op == OpEndOfBlock) {
                            result = ExtractOk;
                            goto done;
                        }
                        length = takeWalkedBase(entry);
                    }

                    unsigned distance;
                    e = packed.distances[bits & DistanceMask];
                    if (IsBase(e)) {
                        distance = take(e);
                    } else {
                        if (!walkDistance(distance)) {
                            result = ExtractBadData;
                            goto done;
                        }
                        topUp();  // after two long codes fewer bits may be left than a lookup takes
                    }
                    // Enough bits are left for a lookup: it goes ahead of the top-up.
                    e = packed.literals[bits & LiteralMask];
                    topUp();
                    CopyMatchWords(out, distance, length);
                    out += length;
                } while (pos <= roomyLimit && out < roomyEnd);
            } else {
                // Other blocks: a round decodes one symbol, literal or match alike, without a
                // branch on which it is. There a literal and a length code come in no order a guess
                // could follow, and a wrong guess costs more than doing the work of both: the
                // distance entry is looked up behind every code and taken only behind a length; the
                // copy reads a match's source or, for literals, the table (any readable bytes), and
                // the literals are stored over it, or behind a match. A round takes at most 15 + 21
                // bits and tops up once. Codes for the walk and the end of the block leave it for
                // the one-symbol path.
                topUp();
                std::uint32_t e = packed.literals[bits & LiteralMask];
                const auto* const anyBytes = reinterpret_cast<const std::uint8_t*>(packed.literals);
                do {
                    const std::uint32_t code = e;
                    const std::uint64_t afterCode = bits >> (code & 63);
                    const std::uint32_t d = packed.distances[afterCode & DistanceMask];
                    // Not a literal or length entry (kind 2 or 3), or a length whose distance is
                    // not a base entry.
                    if ((code | ((code << 1) & d)) & 0x4000) break;
                    // All ones for a length entry, else zeros: the two sides are chosen by masks,
                    // which the compiler keeps as arithmetic, not by branches.
                    const std::int32_t kindBit = std::int32_t(code << 18) >> 31;  // bit 13 (KindBase) spread
                    const unsigned match = unsigned(kindBit);
                    const auto matchWide = std::uintptr_t(std::intptr_t(kindBit));
                    const unsigned length =
                        (code >> 16) + unsigned(LowBits(bits, std::uint8_t(code)) >> ((code >> 8) & 0xF));
                    const unsigned farBits = std::uint8_t(d) & match;
                    const unsigned distance =
                        (d >> 16) + unsigned(LowBits(afterCode, farBits) >> ((d >> 8) & 0xF));
                    bits = afterCode >> farBits;
                    count -= code + farBits;
                    e = packed.literals[bits & LiteralMask];
                    topUp();
                    // Sign bits: a match's distance below 16 (its copy overlaps), or its length
                    // above the 32 bytes a round copies in any case.
                    if (((distance - 16) | (32 - length)) & match & 0x80000000u) {
                        CopyMatchApart(out, distance, length);
                        out += length;
                        continue;
                    }
                    const std::uintptr_t source = std::uintptr_t(out) - distance;
                    const auto* from = reinterpret_cast<const std::uint8_t*>(
                        std::uintptr_t(anyBytes) ^ ((source ^ std::uintptr_t(anyBytes)) & matchWide));
                    std::memcpy(out, from, 16);
                    std::memcpy(out + 16, from + 16, 16);
                    // The literals go behind a match, where the next round writes anyway.
                    const std::uint16_t pair = static_cast<std::uint16_t>(code >> 16);
                    std::memcpy(out + (length & match), &pair, 2);
                    out += LiteralCount(code) + ((length - LiteralCount(code)) & match);
                } while (pos <= loadLimit && out < roomyEnd);
            }
        }
        // One symbol at a time, the window written whenever it fills. Near the buffer's end a
        // top-up loads bytes beyond it (its padding): a symbol is then taken only if the bits
        // before the end hold all that the byte-wise reader would fetch for it, so that it
        // refills at the same symbol.
        const bool nearEnd = pos > loadLimit;
        topUp();
        std::uint32_t e = packed.literals[bits & LiteralMask];
        if (nearEnd) {
            const std::int32_t beyond = std::max<std::int32_t>(pos - (s.InputLast + 1), 0);
            const std::int32_t valid = std::int32_t(count & 63) - 8 * beyond;
            const unsigned need = !IsLiterals(e)          ? MatchNeed
                                  : LiteralCount(e) == 2 ? (e & 63) + LiteralNeed
                                                         : LiteralNeed;
            if (valid < std::int32_t(need)) break;
        }
        unsigned length;
        if (IsLiterals(e)) {
            bits >>= e & 63;
            count -= e & 63;
            *out++ = static_cast<std::uint8_t>(e >> 16);
            if (LiteralCount(e) == 2) {
                if (out == windowEnd && !writeWindow()) {
                    result = ExtractWriteFailed;
                    goto done;
                }
                *out++ = static_cast<std::uint8_t>(e >> 24);
            }
            if (out == windowEnd && !writeWindow()) {
                result = ExtractWriteFailed;
                goto done;
            }
            continue;
        }
        if (IsBase(e)) {
            length = take(e);
        } else if (KindOf(e) == KindEndOfBlock) {
            take(e);
            result = ExtractOk;
            goto done;
        } else {
            const HuffEntry* entry = walkLiterals();
            if (!entry) {
                result = ExtractBadData;
                goto done;
            }
            if (entry->Op == OpLiteral) {
                *out++ = static_cast<std::uint8_t>(entry->Value);
                if (out == windowEnd && !writeWindow()) {
                    result = ExtractWriteFailed;
                    goto done;
                }
                continue;
            }
            if (entry->Op == OpEndOfBlock) {
                result = ExtractOk;
                goto done;
            }
            length = takeWalkedBase(entry);
        }

        unsigned distance;
        e = packed.distances[bits & DistanceMask];
        if (IsBase(e)) {
            distance = take(e);
        } else if (!walkDistance(distance)) {
            result = ExtractBadData;
            goto done;
        }

        if (out + length < windowEnd) {
            CopyMatchApart(out, distance, length);  // its overrun stays in the window's slack
            out += length;
        } else {
            s.WindowFill = static_cast<std::uint16_t>(out - window);
            const bool copied = CopyLinear(s, length, distance);
            followWindow();
            if (!copied) {
                result = ExtractWriteFailed;
                goto done;
            }
        }
    }

done:
    count &= 63;
    // Hand back whole bytes loaded ahead (never more than this loop loaded), so that the
    // byte-wise reader goes on from the same place.
    const unsigned giveBack = std::min<unsigned>(count >> 3, unsigned(pos - startPos));
    pos -= std::int32_t(giveBack);
    count -= giveBack * 8;
    s.BitBuffer = static_cast<std::uint32_t>(bits & ((std::uint64_t(1) << count) - 1));
    s.BitCount = static_cast<std::uint8_t>(count);
    s.InputPos = static_cast<std::int16_t>(pos);
    s.WindowFill = static_cast<std::uint16_t>(out - window);
    return result;
}

// The fast loop is built twice: for any processor of the family, and with the bit
// manipulation instructions that processors of the last ten years have (shifts by a
// register that leave the flags alone), which decode 5 to 15% faster. Chosen once, at
// the first block.
using FastLoop = int (*)(CodecState&, const PackedCode&, const BlockCode&, const BlockCode&);

int FastSymbolsPlain(CodecState& s, const PackedCode& packed, const BlockCode& literals,
                     const BlockCode& distances) {
    return FastSymbols(s, packed, literals, distances);
}

#if KX_X86_DISPATCH
[[gnu::target("bmi2")]] int FastSymbolsBmi2(CodecState& s, const PackedCode& packed, const BlockCode& literals,
                                            const BlockCode& distances) {
    return FastSymbols(s, packed, literals, distances);
}
#endif

FastLoop ChooseFastLoop() {
#if KX_X86_DISPATCH
    __builtin_cpu_init();
    if (__builtin_cpu_supports("bmi2")) return FastSymbolsBmi2;
#endif
    return FastSymbolsPlain;
}

}  // namespace

void PackCode(PackedCode& packed, const BlockCode& literals, const BlockCode& distances) {
    PackLiterals(packed.literals, literals);
    packed.literalRuns = ExpectsLiteralRuns(literals);
    PackDistances(packed.distances, distances);
}

int InflateCodes(CodecState& s, const BlockCode& literals, const BlockCode& distances, const PackedCode* packed) {
    // The fast loop writes to the linear window only.
    const bool fast = s.FastInflate && s.WindowHistory;
    static const FastLoop fastSymbols = ChooseFastLoop();
    PackedCode ownPacked;
    if (fast && !packed) {
        PackCode(ownPacked, literals, distances);
        packed = &ownPacked;
    }
    while (!s.AbortFlag && !s.InputExhausted) {
        if (fast) {
            const int result = fastSymbols(s, *packed, literals, distances);
            if (result != KeepGoing) return result;
        }
        const int result = SlowSymbol(s, literals, distances);
        if (result != KeepGoing) return result;
    }
    return s.AbortFlag ? ExtractAborted : ExtractReadFailed;
}

}  // namespace unzip
