// Unreduce: methods 2 to 5 (compression factors 1 to 4). Bytes are coded against the
// follower set of the byte before them; the byte stream then expands runs and matches
// introduced by the byte 144 into a 16 KB window. There is no end code: decoding stops
// once the uncompressed size is reached.
#include <cstdint>
#include <cstring>
#include <memory>

#include "unzip/local_bits.h"
#include "unzip/methods.h"
#include "unzip/results.h"
#include "unzip/sliding_output.h"

namespace unzip {
namespace {

constexpr unsigned ReduceWindow = 16384;
constexpr unsigned FollowerSlots = 64;
constexpr unsigned FollowerCountBits = 6;
constexpr std::uint8_t MatchIntro = 144;
constexpr unsigned MinMatch = 3;

struct FactorRow {
    std::uint8_t lengthMask;
    std::uint8_t distanceShift;
    std::uint8_t distanceMask;
};
// Indexed by ReduceFactor (method - 1).
constexpr FactorRow Factors[5] = {{0, 0, 0}, {127, 7, 1}, {63, 6, 3}, {31, 5, 7}, {15, 4, 15}};

// Index width of a follower set of n members: 8 for none (a plain byte), else the bits
// needed to write n - 1, at least 1.
constexpr std::uint8_t IndexBits(unsigned n) {
    if (n == 0) return 8;
    std::uint8_t bits = 1;
    while ((1u << bits) < n) ++bits;
    return bits;
}
struct IndexBitsTable {
    std::uint8_t bits[256];
};
constexpr IndexBitsTable MakeIndexBits() {
    IndexBitsTable t{};
    for (unsigned n = 0; n < 256; ++n) t.bits[n] = IndexBits(n);
    return t;
}
constexpr IndexBitsTable FollowerIndexBits = MakeIndexBits();

struct FollowerSets {
    std::uint8_t count[256];
    std::uint16_t (*followers)[FollowerSlots];
};

void LoadFollowerSets(LocalBits& bits, FollowerSets& sets) {
    for (int x = 255; x >= 0; --x) {
        unsigned n = bits.Take(FollowerCountBits);
        sets.count[x] = static_cast<std::uint8_t>(n);
        for (unsigned i = 0; i < n; ++i)
            sets.followers[x][i] = static_cast<std::uint16_t>(bits.Take(8));
    }
}

// Where the expansion of the decoded byte stream stands.
enum class Expansion {
    Plain,         // bytes are output; the intro byte starts a match
    AfterIntro,    // 0: a literal intro byte; else the byte holding length and distance bits
    LengthByte,    // the length reached its mask: this byte adds to it
    DistanceByte,  // the low distance byte: the match is copied
};

}  // namespace

int Unreduce(DecoderState& s, int method) {
    s.InputExhausted = false;
    s.BitBuffer = 0;
    s.BitCount = 0;
    s.InputPos = 0;
    s.InputLast = -1;
    const int reduceFactor = method - 1;
    if (reduceFactor < 1 || reduceFactor > 4) return ExtractUnsupported;
    const FactorRow factor = Factors[reduceFactor];

    auto rows = std::make_unique<std::uint16_t[][FollowerSlots]>(256);  // zero-filled
    FollowerSets sets{{}, rows.get()};
    LocalBits bits(s);
    LoadFollowerSets(bits, sets);

    SlidingOutput<ReduceWindow> out(s);
    std::int32_t remaining = s.UncompressedSize;
    unsigned previous = 0;  // the byte decoded last, whose follower set codes the next
    Expansion state = Expansion::Plain;
    unsigned matchByte = 0;
    unsigned length = 0;
    while (remaining > 0 && !s.AbortFlag && !s.InputExhausted) {
        unsigned byte;
        const unsigned n = sets.count[previous];
        if (n == 0) {
            byte = bits.Take(8);
        } else {
            bits.Fetch(1);
            const std::uint32_t plain = bits.Peek(1);
            bits.Drop(1);
            byte = plain ? bits.Take(8) : sets.followers[previous][bits.Take(FollowerIndexBits.bits[n])];
        }
        previous = byte;

        switch (state) {
        case Expansion::Plain:
            if (byte == MatchIntro) {
                state = Expansion::AfterIntro;
                continue;
            }
            --remaining;
            if (!out.Put(static_cast<std::uint8_t>(byte))) return ExtractWriteFailed;
            continue;
        case Expansion::AfterIntro:
            if (byte == 0) {
                state = Expansion::Plain;
                --remaining;
                if (!out.Put(MatchIntro)) return ExtractWriteFailed;
                continue;
            }
            matchByte = byte;
            length = matchByte & factor.lengthMask;
            state = length == factor.lengthMask ? Expansion::LengthByte : Expansion::DistanceByte;
            continue;
        case Expansion::LengthByte:
            length += byte;
            state = Expansion::DistanceByte;
            continue;
        case Expansion::DistanceByte: {
            const unsigned distance = ((matchByte >> factor.distanceShift) & factor.distanceMask) * 256 + byte + 1;
            remaining -= static_cast<std::int32_t>(length + MinMatch);
            state = Expansion::Plain;
            if (!out.Copy(distance, length + MinMatch)) return ExtractWriteFailed;
        }
        }
    }
    if (s.AbortFlag) return ExtractAborted;
    if (!out.Finish()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace unzip
