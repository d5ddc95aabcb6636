// The inner loop of inflate. Symbols are decoded one at a time through the shared bit
// reader; while the input buffer holds enough bytes for a whole symbol, a fast loop
// takes over with the reader's state in locals and a 64-bit accumulator. It never reads
// past the buffer, so refills (with their message pumps and progress reports) happen
// exactly where the byte-wise reader makes them, and on leaving it hands back the whole
// bytes it loaded ahead.
#include "unzip/inflate_codes.h"

#include <algorithm>
#include <cstring>

#include "unzip/little_endian.h"
#include "unzip/results.h"

namespace unzip {

namespace {

constexpr unsigned WindowMask = WindowSize - 1;
constexpr int KeepGoing = -100;  // not a result: the fast loop ran out of input margin
// The longest symbol: 15-bit length code, 5 extra bits, 15-bit distance code, 13 extra.
constexpr unsigned MaxSymbolBits = 48;
constexpr unsigned AccumulatorLoad = 8;  // bytes read at once by the fast loop
constexpr unsigned MaxMatchLength = 258;
// Below this window fill, two literals or a literal and the longest match leave the
// window short of full.
constexpr unsigned RoomyFill = WindowSize - MaxMatchLength - 2;
static_assert(MaxSymbolBits <= 56, "a topped-up accumulator holds a whole symbol");

// Walks a table with the bit reader; null for an invalid code or an empty table.
const HuffEntry* DecodeSymbol(DecoderState& s, const HuffEntry* table, unsigned bits) {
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

unsigned TakeExtra(DecoderState& s, unsigned n) {
    s.FetchBits(n);
    const unsigned value = s.BitBuffer & LowBitMask[n];
    s.DropBits(n);
    return value;
}

// Copies a match in up to three chunks, split where source or destination reaches
// the window's end; the window is written each time it fills.
bool CopyMatch(DecoderState& s, unsigned length, unsigned distance) {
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

// One symbol through the shared reader. KeepGoing after a literal or a match.
int SlowSymbol(DecoderState& s, const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
               unsigned distanceBits) {
    const HuffEntry* entry = DecodeSymbol(s, literals, literalBits);
    if (!entry) return ExtractBadData;
    if (entry->Op == OpLiteral) {
        s.OutputWindow[s.WindowFill++] = static_cast<std::uint8_t>(entry->Value);
        if (s.WindowFill == WindowSize) {
            s.WindowFill = 0;
            if (!s.WriteWindow(WindowSize)) return ExtractWriteFailed;
        }
        return KeepGoing;
    }
    if (entry->Op == OpEndOfBlock) return ExtractOk;
    const unsigned length = entry->Value + TakeExtra(s, entry->Op);
    const HuffEntry* far = DecodeSymbol(s, distances, distanceBits);
    if (!far) return ExtractBadData;
    const unsigned distance = far->Value + TakeExtra(s, far->Op);
    return CopyMatch(s, length, distance) ? KeepGoing : ExtractWriteFailed;
}

// Packed lookup tables for the fast loop, made from the decoding tables per block. One
// 32-bit entry resolves a whole code of up to FastLiteralBits (FastDistanceBits) bits:
// bits 0..7 are the input bits the entry accounts for, 8..11 its kind, 12..15 extra bits
// still to read, 16..31 its value. Extra bits that fit in the index are folded into the
// value, and a literal whose code leaves room for a second literal's code carries both.
// Longer codes and invalid ones say KindSlow: walk the decoding table instead.
constexpr unsigned FastLiteralBits = 11;
constexpr unsigned FastDistanceBits = 8;
enum PackedKind : unsigned { KindLiteral = 0, KindTwoLiterals = 1, KindBase = 2, KindEndOfBlock = 3, KindSlow = 4 };

constexpr std::uint32_t Pack(unsigned bits, unsigned kind, unsigned extra, unsigned value) {
    return bits | kind << 8 | extra << 12 | value << 16;
}
// KindLiteral or KindTwoLiterals.
constexpr bool IsLiterals(std::uint32_t e) { return (e & 0xE00) == 0; }

// The entry of a code that fits in `width` known index bits (the bits above are zero;
// table entries repeat over the bits that follow a code, so they do not matter).
const HuffEntry* ResolveCode(const HuffEntry* table, unsigned rootBits, unsigned index, unsigned width,
                             unsigned& codeBits) {
    if (!table) return nullptr;
    const HuffEntry* entry = &table[index & ((1u << rootBits) - 1)];
    unsigned used = 0;
    while (entry->Op > OpLiteral) {
        if (entry->Op == OpInvalid) return nullptr;
        used += entry->Bits;
        if (used >= width) return nullptr;
        entry = &entry->SubTable[(index >> used) & ((1u << (entry->Op - OpLiteral)) - 1)];
    }
    if (entry->Op == OpInvalid || used + entry->Bits > width) return nullptr;
    codeBits = used + entry->Bits;
    return entry;
}

// A base value with its extra bits folded in where the index holds them.
std::uint32_t PackBase(const HuffEntry& entry, unsigned codeBits, unsigned index, unsigned width) {
    const unsigned extra = entry.Op;
    if (codeBits + extra <= width)
        return Pack(codeBits + extra, KindBase, 0, entry.Value + ((index >> codeBits) & ((1u << extra) - 1)));
    return Pack(codeBits, KindBase, extra, entry.Value);
}

void PackLiterals(std::uint32_t* packed, const HuffEntry* table, unsigned rootBits) {
    // Each index's first code once; a second literal's code is then the first code of the
    // index shifted past the first, when it fits in the bits left (it reads no others).
    constexpr unsigned Size = 1u << FastLiteralBits;
    const HuffEntry* first[Size];
    std::uint8_t firstBits[Size];
    for (unsigned index = 0; index < Size; ++index) {
        unsigned codeBits = 0;
        first[index] = ResolveCode(table, rootBits, index, FastLiteralBits, codeBits);
        firstBits[index] = static_cast<std::uint8_t>(codeBits);
    }
    for (unsigned index = 0; index < Size; ++index) {
        const HuffEntry* entry = first[index];
        const unsigned codeBits = firstBits[index];
        if (!entry) {
            packed[index] = Pack(0, KindSlow, 0, 0);
        } else if (entry->Op == OpLiteral) {
            const HuffEntry* second = first[index >> codeBits];
            const unsigned secondBits = firstBits[index >> codeBits];
            if (second && second->Op == OpLiteral && codeBits + secondBits <= FastLiteralBits)
                packed[index] = Pack(codeBits + secondBits, KindTwoLiterals, 0, entry->Value | second->Value << 8);
            else
                packed[index] = Pack(codeBits, KindLiteral, 0, entry->Value);
        } else if (entry->Op == OpEndOfBlock) {
            packed[index] = Pack(codeBits, KindEndOfBlock, 0, 0);
        } else {
            packed[index] = PackBase(*entry, codeBits, index, FastLiteralBits);
        }
    }
}

void PackDistances(std::uint32_t* packed, const HuffEntry* table, unsigned rootBits) {
    for (unsigned index = 0; index < (1u << FastDistanceBits); ++index) {
        unsigned codeBits = 0;
        const HuffEntry* entry = ResolveCode(table, rootBits, index, FastDistanceBits, codeBits);
        packed[index] = entry && entry->Op <= 13 ? PackBase(*entry, codeBits, index, FastDistanceBits)
                                                  : Pack(0, KindSlow, 0, 0);
    }
}

struct PackedTables {
    std::uint32_t literals[1u << FastLiteralBits];
    std::uint32_t distances[1u << FastDistanceBits];
};

// Walks a decoding table with the fast loop's accumulator; null for an invalid code.
inline const HuffEntry* WalkTable(const HuffEntry* table, std::uint64_t& bits, unsigned& count, unsigned rootBits) {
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

// A match whose source and destination both lie before the window's end, the source
// behind the destination: copied forwards, by words where the distance allows.
inline void CopyBehind(std::uint8_t* to, const std::uint8_t* from, unsigned length, unsigned distance) {
    if (distance >= 8) {
        if (length >= 8) {
            std::uint8_t* const end = to + length;
            do {
                std::memcpy(to, from, 8);  // reads only bytes already written
                to += 8;
                from += 8;
            } while (to + 8 <= end);
            const unsigned tail = unsigned(end - to);
            if (tail) std::memcpy(end - 8, from + tail - 8, 8);  // overlaps bytes just written, same values
        } else if (length >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + length - 4, from + length - 4, 4);
        } else {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    } else if (distance == 1) {
        std::memset(to, from[0], length);
    } else {
        while (length--) *to++ = *from++;  // repeats the short pattern
    }
}

// Symbols while the input buffer holds AccumulatorLoad bytes ahead. Returns KeepGoing
// when the margin is used up, else the block's result.
int FastSymbols(DecoderState& s, const PackedTables& packed, const HuffEntry* literals, const HuffEntry* distances,
                unsigned literalBits, unsigned distanceBits) {
    const std::int32_t loadLimit = s.InputLast + 1 - std::int32_t(AccumulatorLoad);
    // Up to here two top-ups in a row stay inside the buffer: the roomy loop makes at
    // most two per symbol.
    const std::int32_t roomyLimit = loadLimit - 7;
    std::int32_t pos = s.InputPos;
    if (pos > loadLimit) return KeepGoing;
    const std::int32_t startPos = pos;
    const std::uint8_t* const input = s.InputBuffer;
    std::uint64_t bits = s.BitBuffer;
    unsigned count = s.BitCount;
    std::uint8_t* const window = s.OutputWindow;
    unsigned fill = s.WindowFill;
    constexpr std::uint64_t LiteralMask = (1u << FastLiteralBits) - 1;
    constexpr std::uint64_t DistanceMask = (1u << FastDistanceBits) - 1;
    int result = KeepGoing;

    // Top up to 56..63 bits; the bits above `count` are the next byte's, loaded again
    // identically on the next top-up.
    auto topUp = [&] {
        bits |= ReadLe64(input + pos) << count;
        pos += (63 - count) >> 3;
        count |= 56;
    };
    // One or two literals of an entry of KindLiteral or KindTwoLiterals, never writing
    // past them: a byte further on may still be a match's source from 32 KB back.
    auto putLiterals = [&](std::uint32_t e) {
        const unsigned two = (e >> 8) & 1;
        window[fill] = static_cast<std::uint8_t>(e >> 16);
        window[fill + two] = static_cast<std::uint8_t>(e >> (16 + 8 * two));
        fill += 1 + two;
    };

    while (pos <= loadLimit) {
        // While two top-ups fit in the input and a whole symbol in the window: no
        // window write can fall inside a symbol, and a literal's code is followed by
        // the next code without topping up.
        // The next symbol's entry is looked up before a match is copied, so that the
        // lookup overlaps the copy; a loop left with one pending drops it unused.
        if (pos <= roomyLimit && fill < RoomyFill) {
            topUp();
            std::uint32_t e = packed.literals[bits & LiteralMask];
            do {
                if (IsLiterals(e)) {
                    bits >>= e & 0xFF;
                    count -= e & 0xFF;
                    putLiterals(e);
                    e = packed.literals[bits & LiteralMask];
                    if (IsLiterals(e)) {
                        bits >>= e & 0xFF;
                        count -= e & 0xFF;
                        putLiterals(e);
                        topUp();
                        e = packed.literals[bits & LiteralMask];
                        continue;
                    }
                    topUp();
                }
                unsigned length;
                const unsigned kind = (e >> 8) & 0xF;
                if (kind == KindBase) {
                    bits >>= e & 0xFF;
                    count -= e & 0xFF;
                    const unsigned extra = (e >> 12) & 0xF;
                    length = (e >> 16) + unsigned(bits & ((std::uint64_t(1) << extra) - 1));
                    bits >>= extra;
                    count -= extra;
                } else if (kind == KindEndOfBlock) {
                    bits >>= e & 0xFF;
                    count -= e & 0xFF;
                    result = ExtractOk;
                    goto done;
                } else {
                    const HuffEntry* entry = literals ? WalkTable(literals, bits, count, literalBits) : nullptr;
                    if (!entry) {
                        result = ExtractBadData;
                        goto done;
                    }
                    if (entry->Op == OpLiteral) {
                        window[fill++] = static_cast<std::uint8_t>(entry->Value);
                        topUp();
                        e = packed.literals[bits & LiteralMask];
                        continue;
                    }
                    if (entry->Op == OpEndOfBlock) {
                        result = ExtractOk;
                        goto done;
                    }
                    length = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
                    bits >>= entry->Op;
                    count -= entry->Op;
                }

                unsigned distance;
                e = packed.distances[bits & DistanceMask];
                if (((e >> 8) & 0xF) == KindBase) {
                    bits >>= e & 0xFF;
                    count -= e & 0xFF;
                    const unsigned extra = (e >> 12) & 0xF;
                    distance = (e >> 16) + unsigned(bits & ((std::uint64_t(1) << extra) - 1));
                    bits >>= extra;
                    count -= extra;
                } else {
                    const HuffEntry* entry = distances ? WalkTable(distances, bits, count, distanceBits) : nullptr;
                    if (!entry) {
                        result = ExtractBadData;
                        goto done;
                    }
                    distance = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
                    bits >>= entry->Op;
                    count -= entry->Op;
                }
                topUp();
                e = packed.literals[bits & LiteralMask];

                const unsigned source = (fill - distance) & WindowMask;
                if (source < fill) {
                    CopyBehind(window + fill, window + source, length, distance);
                    fill += length;
                } else if (source >= fill + length && source + length <= WindowSize) {
                    // From 32 KB back, apart from the destination: no overlap to respect.
                    CopyBehind(window + fill, window + source, length, WindowSize);
                    fill += length;
                } else {
                    s.WindowFill = static_cast<std::uint16_t>(fill);
                    CopyMatch(s, length, distance);  // the window cannot fill here
                    fill = s.WindowFill;
                }
            } while (pos <= roomyLimit && fill < RoomyFill);
        }
        if (pos > loadLimit) break;

        topUp();
        std::uint32_t e = packed.literals[bits & LiteralMask];
        unsigned kind = (e >> 8) & 0xF;
        unsigned length;
        if (kind <= KindTwoLiterals) {
            bits >>= e & 0xFF;
            count -= e & 0xFF;
            window[fill++] = static_cast<std::uint8_t>(e >> 16);
            if (kind == KindTwoLiterals) {
                if (fill == WindowSize) {
                    fill = 0;
                    if (!s.WriteWindow(WindowSize)) {
                        result = ExtractWriteFailed;
                        goto done;
                    }
                }
                window[fill++] = static_cast<std::uint8_t>(e >> 24);
            }
            if (fill == WindowSize) {
                fill = 0;
                if (!s.WriteWindow(WindowSize)) {
                    result = ExtractWriteFailed;
                    goto done;
                }
            }
            continue;
        }
        if (kind == KindBase) {
            bits >>= e & 0xFF;
            count -= e & 0xFF;
            const unsigned extra = (e >> 12) & 0xF;
            length = (e >> 16) + unsigned(bits & ((std::uint64_t(1) << extra) - 1));
            bits >>= extra;
            count -= extra;
        } else if (kind == KindEndOfBlock) {
            bits >>= e & 0xFF;
            count -= e & 0xFF;
            result = ExtractOk;
            goto done;
        } else {
            const HuffEntry* entry = literals ? WalkTable(literals, bits, count, literalBits) : nullptr;
            if (!entry) {
                result = ExtractBadData;
                goto done;
            }
            if (entry->Op == OpLiteral) {
                window[fill++] = static_cast<std::uint8_t>(entry->Value);
                if (fill == WindowSize) {
                    fill = 0;
                    if (!s.WriteWindow(WindowSize)) {
                        result = ExtractWriteFailed;
                        goto done;
                    }
                }
                continue;
            }
            if (entry->Op == OpEndOfBlock) {
                result = ExtractOk;
                goto done;
            }
            length = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
            bits >>= entry->Op;
            count -= entry->Op;
        }

        unsigned distance;
        e = packed.distances[bits & DistanceMask];
        if (((e >> 8) & 0xF) == KindBase) {
            bits >>= e & 0xFF;
            count -= e & 0xFF;
            const unsigned extra = (e >> 12) & 0xF;
            distance = (e >> 16) + unsigned(bits & ((std::uint64_t(1) << extra) - 1));
            bits >>= extra;
            count -= extra;
        } else {
            const HuffEntry* entry = distances ? WalkTable(distances, bits, count, distanceBits) : nullptr;
            if (!entry) {
                result = ExtractBadData;
                goto done;
            }
            distance = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
            bits >>= entry->Op;
            count -= entry->Op;
        }

        const unsigned source = (fill - distance) & WindowMask;
        if (source < fill && fill + length <= WindowSize) {
            // The common case: no wrap, the source behind the destination.
            CopyBehind(window + fill, window + source, length, distance);
            fill += length;
            if (fill == WindowSize) {
                fill = 0;
                if (!s.WriteWindow(WindowSize)) {
                    result = ExtractWriteFailed;
                    goto done;
                }
            }
        } else {
            s.WindowFill = static_cast<std::uint16_t>(fill);
            if (!CopyMatch(s, length, distance)) {
                fill = s.WindowFill;
                result = ExtractWriteFailed;
                goto done;
            }
            fill = s.WindowFill;
        }
    }

done:
    // Hand back whole bytes loaded ahead (never more than this loop loaded), so that the
    // byte-wise reader goes on from the same place.
    const unsigned giveBack = std::min<unsigned>(count >> 3, unsigned(pos - startPos));
    pos -= std::int32_t(giveBack);
    count -= giveBack * 8;
    s.BitBuffer = static_cast<std::uint32_t>(bits & ((std::uint64_t(1) << count) - 1));
    s.BitCount = static_cast<std::uint8_t>(count);
    s.InputPos = static_cast<std::int16_t>(pos);
    s.WindowFill = static_cast<std::uint16_t>(fill);
    return result;
}

}  // namespace

int InflateCodes(DecoderState& s, const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                 unsigned distanceBits) {
    PackedTables packed;
    if (s.FastInflate) {
        PackLiterals(packed.literals, literals, literalBits);
        PackDistances(packed.distances, distances, distanceBits);
    }
    while (!s.AbortFlag && !s.InputExhausted) {
        if (s.FastInflate) {
            const int result = FastSymbols(s, packed, literals, distances, literalBits, distanceBits);
            if (result != KeepGoing) return result;
        }
        const int result = SlowSymbol(s, literals, distances, literalBits, distanceBits);
        if (result != KeepGoing) return result;
    }
    return s.AbortFlag ? ExtractAborted : ExtractReadFailed;
}

}  // namespace unzip
