// The inner loop of inflate. Symbols are decoded one at a time through the shared bit
// reader; while the input buffer holds enough bytes for a whole symbol, a fast loop
// takes over with the reader's state in locals and a 64-bit accumulator. It never reads
// past the buffer, so refills (with their message pumps and progress reports) happen
// exactly where the byte-wise reader makes them, and on leaving it hands back the whole
// bytes it loaded ahead.
#include "unzip/inflate_codes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "unzip/engine.h"

namespace unzip {

bool UseFastInflate = true;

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
const HuffEntry* DecodeSymbol(const HuffEntry* table, unsigned bits) {
    if (!table) return nullptr;
    FetchBits(bits);
    const HuffEntry* entry = &table[BitBuffer & LowBitMask[bits]];
    while (entry->Op > OpLiteral) {
        if (entry->Op == OpInvalid) return nullptr;
        DropBits(entry->Bits);
        const unsigned n = entry->Op - OpLiteral;
        FetchBits(n);
        entry = &entry->SubTable[BitBuffer & LowBitMask[n]];
    }
    DropBits(entry->Bits);
    return entry;
}

unsigned TakeExtra(unsigned n) {
    FetchBits(n);
    const unsigned value = BitBuffer & LowBitMask[n];
    DropBits(n);
    return value;
}

// Copies a match in up to three chunks, split where source or destination reaches
// the window's end; the window is written each time it fills.
bool CopyMatch(unsigned length, unsigned distance) {
    unsigned source = (WindowFill - distance) & WindowMask;
    while (length != 0) {
        source &= WindowMask;
        const unsigned chunk = std::min(WindowSize - std::max<unsigned>(source, WindowFill), length);
        std::uint8_t* to = OutputWindow + WindowFill;
        const std::uint8_t* from = OutputWindow + source;
        if (int(WindowFill) - int(source) >= int(chunk)) {
            std::memcpy(to, from, chunk);
        } else {
            for (unsigned k = 0; k < chunk; ++k) to[k] = from[k];  // repeats short patterns
        }
        source += chunk;
        WindowFill = static_cast<std::uint16_t>(WindowFill + chunk);
        length -= chunk;
        if (WindowFill == WindowSize) {
            WindowFill = 0;
            if (!WriteWindow(WindowSize)) return false;
        }
    }
    return true;
}

// One symbol through the shared reader. KeepGoing after a literal or a match.
int SlowSymbol(const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
               unsigned distanceBits) {
    const HuffEntry* entry = DecodeSymbol(literals, literalBits);
    if (!entry) return ExtractBadData;
    if (entry->Op == OpLiteral) {
        OutputWindow[WindowFill++] = static_cast<std::uint8_t>(entry->Value);
        if (WindowFill == WindowSize) {
            WindowFill = 0;
            if (!WriteWindow(WindowSize)) return ExtractWriteFailed;
        }
        return KeepGoing;
    }
    if (entry->Op == OpEndOfBlock) return ExtractOk;
    const unsigned length = entry->Value + TakeExtra(entry->Op);
    const HuffEntry* far = DecodeSymbol(distances, distanceBits);
    if (!far) return ExtractBadData;
    const unsigned distance = far->Value + TakeExtra(far->Op);
    return CopyMatch(length, distance) ? KeepGoing : ExtractWriteFailed;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// Symbols while the input buffer holds AccumulatorLoad bytes ahead. Returns KeepGoing
// when the margin is used up, else the block's result.
int FastSymbols(const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                unsigned distanceBits) {
    const HuffEntry* const literalTable = literals ? literals : EmptyTable;
    const HuffEntry* const distanceTable = distances ? distances : EmptyTable;
    const std::int32_t loadLimit = InputLast + 1 - std::int32_t(AccumulatorLoad);
    std::int32_t pos = InputPos;
    if (pos > loadLimit) return KeepGoing;
    const std::int32_t startPos = pos;
    const std::uint8_t* const input = InputBuffer;
    std::uint64_t bits = BitBuffer;
    unsigned count = BitCount;
    std::uint8_t* const window = OutputWindow;
    unsigned fill = WindowFill;
    const std::uint64_t literalMask = literals ? (std::uint64_t(1) << literalBits) - 1 : 0;
    const std::uint64_t distanceMask = distances ? (std::uint64_t(1) << distanceBits) - 1 : 0;
    int result = KeepGoing;

    while (pos <= loadLimit) {
        // Top up to 56..63 bits; the bits above `count` are the next byte's, loaded
        // again identically on the next top-up.
        bits |= Load64(input + pos) << count;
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
                if (!WriteWindow(WindowSize)) {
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
                if (!WriteWindow(WindowSize)) {
                    result = ExtractWriteFailed;
                    goto done;
                }
            }
        } else {
            WindowFill = static_cast<std::uint16_t>(fill);
            if (!CopyMatch(length, distance)) {
                fill = WindowFill;
                result = ExtractWriteFailed;
                goto done;
            }
            fill = WindowFill;
        }
    }

done:
    // Hand back whole bytes loaded ahead (never more than this loop loaded), so that the
    // byte-wise reader goes on from the same place.
    const unsigned giveBack = std::min<unsigned>(count >> 3, unsigned(pos - startPos));
    pos -= std::int32_t(giveBack);
    count -= giveBack * 8;
    BitBuffer = static_cast<std::uint32_t>(bits & ((std::uint64_t(1) << count) - 1));
    BitCount = static_cast<std::uint8_t>(count);
    InputPos = static_cast<std::int16_t>(pos);
    WindowFill = static_cast<std::uint16_t>(fill);
    return result;
}

}  // namespace

int InflateCodes(const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                 unsigned distanceBits) {
    while (!AbortFlag && !InputExhausted) {
        if (UseFastInflate) {
            const int result = FastSymbols(literals, distances, literalBits, distanceBits);
            if (result != KeepGoing) return result;
        }
        const int result = SlowSymbol(literals, distances, literalBits, distanceBits);
        if (result != KeepGoing) return result;
    }
    return AbortFlag ? ExtractAborted : ExtractReadFailed;
}

}  // namespace unzip
