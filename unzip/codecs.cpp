/*
 * Dispatches a method number to its codec through a table indexed by that number, after clearing
 * the per-run counters that every codec starts from.
 */
#include "unzip/codecs.h"

#include <cstdint>

namespace unzip {

namespace {

// 0x17F sets bits 0 to 6 and bit 8, so method 7, whose table slot is null, is refused.
constexpr std::uint32_t SupportedMethods = 0x17F;  // bit k: method k (0..6, 8)
using Codec = int (*)(CodecState&);
constexpr Codec CodecTable[9] = {
    StoreCopy,
    Unshrink,
    [](CodecState& s) { return Unreduce(s, 2); },
    [](CodecState& s) { return Unreduce(s, 3); },
    [](CodecState& s) { return Unreduce(s, 4); },
    [](CodecState& s) { return Unreduce(s, 5); },
    Explode,
    nullptr,
    Inflate,
};

}  // namespace

bool IsSupportedMethod(int method) { return method >= 0 && method < 32 && ((SupportedMethods >> method) & 1); }

int Decode(int method, CodecState& s) {
    s.BytesConsumed = 0;
    s.InputExhausted = false;
    return CodecTable[method](s);
}

}  // namespace unzip
