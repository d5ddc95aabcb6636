// Unreduce: methods 2 to 5 (compression factors 1 to 4). Bytes are coded against the
// follower set of the byte before them; the byte stream then expands runs and matches
// introduced by the byte 144 into a 16 KB window. There is no end code: decoding stops
// once the uncompressed size is reached.
#include <cstdint>
#include <cstring>
#include <memory>

#include "unzip/legacy_fast.h"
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
constexpr unsigned MaxMatch = 127 + 255 + MinMatch;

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

// Per byte, the width of the index into its follower set (0 for an empty set) and the
// set itself: bytes, so that all sets together fit the first-level cache.
struct FollowerSets {
    std::uint8_t indexBits[256];
    std::uint8_t followers[256][FollowerSlots];
};

void LoadFollowerSets(WideBits& bits, FollowerSets& sets) {
    for (int x = 255; x >= 0; --x) {
        unsigned n = bits.Take(FollowerCountBits);
        sets.indexBits[x] = n == 0 ? 0 : FollowerIndexBits.bits[n];
        for (unsigned i = 0; i < n; ++i) sets.followers[x][i] = static_cast<std::uint8_t>(bits.Take(8));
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

    const auto owned = std::make_unique<FollowerSets>();  // zero-filled
    FollowerSets& sets = *owned;
    WideBits bits(s);
    LoadFollowerSets(bits, sets);

    SlidingOutput<ReduceWindow> out(s);
    std::int32_t remaining = s.UncompressedSize;
    unsigned previous = 0;  // the byte decoded last, whose follower set codes the next
    Expansion state = Expansion::Plain;
    unsigned matchByte = 0;
    unsigned length = 0;

    auto nextByte = [&]() {
        unsigned byte;
        const unsigned indexBits = sets.indexBits[previous];
        if (indexBits == 0) {
            byte = bits.Take(8);
        } else {
            bits.Fetch(1);
            if (bits.Peek(1)) {
                bits.Drop(1);
                byte = bits.Take(8);
            } else {
                bits.Drop(1);
                byte = sets.followers[previous][bits.Take(indexBits)];
            }
        }
        previous = byte;
        return byte;
    };
    // Expands one decoded byte; Near when the window has room for the longest match, so
    // that nothing is written out meanwhile. False when a write failed.
    auto expand = [&]<bool Near>(unsigned byte) {
        switch (state) {
        case Expansion::Plain:
            if (byte == MatchIntro) {
                state = Expansion::AfterIntro;
                return true;
            }
            --remaining;
            if constexpr (Near) {
                out.PutNear(static_cast<std::uint8_t>(byte));
                return true;
            }
            return out.Put(static_cast<std::uint8_t>(byte));
        case Expansion::AfterIntro:
            if (byte == 0) {
                state = Expansion::Plain;
                --remaining;
                if constexpr (Near) {
                    out.PutNear(MatchIntro);
                    return true;
                }
                return out.Put(MatchIntro);
            }
            matchByte = byte;
            length = matchByte & factor.lengthMask;
            state = length == factor.lengthMask ? Expansion::LengthByte : Expansion::DistanceByte;
            return true;
        case Expansion::LengthByte:
            length += byte;
            state = Expansion::DistanceByte;
            return true;
        case Expansion::DistanceByte:
            break;
        }
        const unsigned distance = ((matchByte >> factor.distanceShift) & factor.distanceMask) * 256 + byte + 1;
        remaining -= static_cast<std::int32_t>(length + MinMatch);
        state = Expansion::Plain;
        if (Near || out.HasRoom(length + MinMatch)) {
            out.CopyNear(distance, length + MinMatch);
            return true;
        }
        return out.Copy(distance, length + MinMatch);
    };

    // While the input buffer holds a word and the window has room for the longest match,
    // bytes go without looking at the flags, which change only when the input is refilled.
    while (remaining > 0 && !s.AbortFlag && !s.InputExhausted) {
        while (remaining > 0 && bits.CanLoadWord() && out.HasRoom(MaxMatch)) {
            bits.LoadWord();
            // Six codes of at most nine bits each come out of one load.
            for (int k = 0; k < 6 && remaining > 0 && out.HasRoom(MaxMatch); ++k) {
                const std::uint64_t b = bits.Bits();
                const unsigned indexBits = sets.indexBits[previous];
                unsigned byte;
                if (indexBits == 0) {
                    byte = static_cast<unsigned>(b & 0xFF);
                    bits.Drop(8);
                } else if (b & 1) {
                    byte = static_cast<unsigned>((b >> 1) & 0xFF);
                    bits.Drop(9);
                } else {
                    byte = sets.followers[previous][(b >> 1) & ((1u << indexBits) - 1)];
                    bits.Drop(1 + indexBits);
                }
                previous = byte;
                if (state == Expansion::Plain && byte != MatchIntro) {
                    --remaining;
                    out.PutNear(static_cast<std::uint8_t>(byte));
                    continue;
                }
                expand.template operator()<true>(byte);
            }
        }
        if (remaining <= 0) break;
        if (!expand.template operator()<false>(nextByte())) return ExtractWriteFailed;
    }
    if (s.AbortFlag) return ExtractAborted;
    if (!out.Finish()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace unzip
