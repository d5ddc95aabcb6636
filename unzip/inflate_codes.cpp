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
static_assert(MaxSymbolBits <= 56, "a topped-up accumulator holds a whole symbol");

// Stands in for an empty table in the fast loop: every lookup is an invalid code.
const HuffEntry EmptyTable[1] = {{OpInvalid, 0, 0, nullptr}};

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

// Symbols while the input buffer holds AccumulatorLoad bytes ahead. Returns KeepGoing
// when the margin is used up, else the block's result.
int FastSymbols(DecoderState& s, const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                unsigned distanceBits) {
    const HuffEntry* const literalTable = literals ? literals : EmptyTable;
    const HuffEntry* const distanceTable = distances ? distances : EmptyTable;
    const std::int32_t loadLimit = s.InputLast + 1 - std::int32_t(AccumulatorLoad);
    std::int32_t pos = s.InputPos;
    if (pos > loadLimit) return KeepGoing;
    const std::int32_t startPos = pos;
    const std::uint8_t* const input = s.InputBuffer;
    std::uint64_t bits = s.BitBuffer;
    unsigned count = s.BitCount;
    std::uint8_t* const window = s.OutputWindow;
    unsigned fill = s.WindowFill;
    const std::uint64_t literalMask = literals ? (std::uint64_t(1) << literalBits) - 1 : 0;
    const std::uint64_t distanceMask = distances ? (std::uint64_t(1) << distanceBits) - 1 : 0;
    int result = KeepGoing;

    while (pos <= loadLimit) {
        // Top up to 56..63 bits; the bits above `count` are the next byte's, loaded
        // again identically on the next top-up.
        bits |= ReadLe64(input + pos) << count;
        pos += (63 - count) >> 3;
        count |= 56;

        const HuffEntry* entry = &literalTable[bits & literalMask];
        while (entry->Op > OpLiteral) {
            if (entry->Op == OpInvalid) {
                result = ExtractBadData;
                goto done;
            }
            bits >>= entry->Bits;
            count -= entry->Bits;
            entry = &entry->SubTable[bits & ((std::uint64_t(1) << (entry->Op - OpLiteral)) - 1)];
        }
        bits >>= entry->Bits;
        count -= entry->Bits;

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

        unsigned length = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
        bits >>= entry->Op;
        count -= entry->Op;

        entry = &distanceTable[bits & distanceMask];
        while (entry->Op > OpLiteral) {
            if (entry->Op == OpInvalid) {
                result = ExtractBadData;
                goto done;
            }
            bits >>= entry->Bits;
            count -= entry->Bits;
            entry = &entry->SubTable[bits & ((std::uint64_t(1) << (entry->Op - OpLiteral)) - 1)];
        }
        bits >>= entry->Bits;
        count -= entry->Bits;
        const unsigned distance = entry->Value + unsigned(bits & ((std::uint64_t(1) << entry->Op) - 1));
        bits >>= entry->Op;
        count -= entry->Op;

        const unsigned source = (fill - distance) & WindowMask;
        if (fill + length <= WindowSize && source + length <= WindowSize) {
            // Neither side wraps: the common case.
            std::uint8_t* to = window + fill;
            const std::uint8_t* from = window + source;
            const bool ahead = source >= fill;
            fill += length;
            if (ahead) {
                std::memmove(to, from, length);  // reaching into the previous pass, ahead of us
            } else if (distance >= 8) {
                while (length >= 8) {
                    std::memcpy(to, from, 8);  // reads only bytes already written
                    to += 8;
                    from += 8;
                    length -= 8;
                }
                while (length--) *to++ = *from++;
            } else if (distance == 1) {
                std::memset(to, from[0], length);
            } else {
                while (length--) *to++ = *from++;
            }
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
    while (!s.AbortFlag && !s.InputExhausted) {
        if (s.FastInflate) {
            const int result = FastSymbols(s, literals, distances, literalBits, distanceBits);
            if (result != KeepGoing) return result;
        }
        const int result = SlowSymbol(s, literals, distances, literalBits, distanceBits);
        if (result != KeepGoing) return result;
    }
    return s.AbortFlag ? ExtractAborted : ExtractReadFailed;
}

}  // namespace unzip
