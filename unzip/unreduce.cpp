// Unreduce: methods 2 to 5 (compression factors 1 to 4). Bytes are coded against the
// follower set of the byte before them; the byte stream then expands runs and matches
// introduced by the byte 144 into a 16 KB window. There is no end code: decoding stops
// once the uncompressed size is reached.
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "unzip/legacy_fast.h"
#include "unzip/codecs.h"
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

// Behind the window, the farthest a match reaches back (compression factor 4).
constexpr unsigned MaxDistance = 4096;
using FastOutput = LinearOutput<ReduceWindow, MaxDistance>;
// The most bits of one item: the intro byte, the length byte, the long length byte and
// the low distance byte, each coded in at most nine bits.
constexpr unsigned MaxItemBits = 4 * 9;

// For the fast loop, each follower set repeated to fill its 64 slots, so that a set's
// member can be looked up by the next six bits before its index width is known.
void RepeatFollowerSets(FollowerSets& sets) {
    for (unsigned x = 0; x < 256; ++x) {
        const unsigned width = sets.indexBits[x];
        if (width == 0 || width >= FollowerCountBits) continue;
        std::uint8_t* const row = sets.followers[x];
        for (unsigned i = 1u << width; i < FollowerSlots; ++i) row[i] = row[i & ((1u << width) - 1)];
    }
}

// Whole items (a byte, or a match with all its bytes) on locals, while the reader holds
// the bits of one item or the input buffer a word to load them, and the window has room
// for the longest match before its end: nothing is read in or written out meanwhile.
// Starts and ends between items; previous is the byte decoded last.
template <int ReduceFactor>
void QuickItems(WideBits& bits, FastOutput& out, const FollowerSets& sets, unsigned& previous,
                std::int32_t& remaining) {
    constexpr FactorRow factor = Factors[ReduceFactor];
    const std::uint8_t* const in = bits.Input();
    const int lastWordPos = bits.LastWordPos();
    int pos;
    std::uint64_t b;
    unsigned count;
    bits.Get(pos, b, count);
    std::uint8_t* op = out.Cursor();
    std::uint8_t* const opLast = out.Start() + ReduceWindow - MaxMatch - 8;
    std::int32_t left = remaining;
    unsigned prev = previous;

    // One code: a plain byte when the set is empty or the flag bit is set, else a member.
    auto next = [&]() {
        const unsigned width = sets.indexBits[prev];
        const unsigned member = sets.followers[prev][(b >> 1) & (FollowerSlots - 1)];
        unsigned byte, used;
        if (width == 0) {
            byte = static_cast<unsigned>(b & 0xFF);
            used = 8;
        } else if (b & 1) {
            byte = static_cast<unsigned>((b >> 1) & 0xFF);
            used = 9;
        } else {
            byte = member;
            used = 1 + width;
        }
        b >>= used;
        count -= used;
        prev = byte;
        return byte;
    };

    while (left > 0 && op <= opLast) {
        if (count < MaxItemBits) {
            if (pos > lastWordPos) break;
            LoadWordAt(in, pos, b, count);
        }
        const unsigned byte = next();
        if (byte != MatchIntro) {
            *op++ = static_cast<std::uint8_t>(byte);
            --left;
            continue;
        }
        const unsigned matchByte = next();
        if (matchByte == 0) {
            *op++ = MatchIntro;
            --left;
            continue;
        }
        unsigned length = matchByte & factor.lengthMask;
        if (length == factor.lengthMask) length += next();
        const unsigned distance = ((matchByte >> factor.distanceShift) & factor.distanceMask) * 256 + next() + 1;
        length += MinMatch;
        left -= static_cast<std::int32_t>(length);
        CopyMatchWords(op, distance, length);
        op += length;
    }
    bits.Set(pos, b, count);
    out.SetCursor(op);
    remaining = left;
    previous = prev;
}

// One fast loop per compression factor. Every code can go through the byte-wise path,
// which refills the input and writes the window out; with the fast loop, most items go
// through QuickItems instead. The byte-wise loop on its own (FastUnreduce off, as
// ReduceFactor 0) reads its factor at run time, so that the program carries it once, not
// once per factor. The flags change only when the input is refilled.
template <int ReduceFactor, bool Fast>
int UnreduceLoop(CodecState& s, WideBits& bits, const FollowerSets& sets, int reduceFactor) {
    static_assert(ReduceFactor != 0 || !Fast);
    const FactorRow factor = Factors[ReduceFactor != 0 ? ReduceFactor : reduceFactor];
    std::conditional_t<Fast, FastOutput, SlidingOutput<ReduceWindow>> out(s);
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
    // Expands one decoded byte; false when a write failed.
    auto expand = [&](unsigned byte) {
        switch (state) {
        case Expansion::Plain:
            if (byte == MatchIntro) {
                state = Expansion::AfterIntro;
                return true;
            }
            --remaining;
            return out.Put(static_cast<std::uint8_t>(byte));
        case Expansion::AfterIntro:
            if (byte == 0) {
                state = Expansion::Plain;
                --remaining;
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
        if (out.HasRoom(length + MinMatch)) {
            out.CopyNear(distance, length + MinMatch);
            return true;
        }
        return out.Copy(distance, length + MinMatch);
    };

    while (remaining > 0 && !s.AbortFlag && !s.InputExhausted) {
        if constexpr (Fast) {
            if (state == Expansion::Plain) {
                QuickItems<ReduceFactor>(bits, out, sets, previous, remaining);
                if (remaining <= 0) break;
            }
        }
        if (!expand(nextByte())) return ExtractWriteFailed;
    }
    if (s.AbortFlag) return ExtractAborted;
    if (!out.Finish()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace

int Unreduce(CodecState& s, int method) {
    s.ResetInput();
    const int reduceFactor = method - 1;
    if (reduceFactor < 1 || reduceFactor > 4) return ExtractUnsupported;

    const auto owned = std::make_unique<FollowerSets>();  // zero-filled
    FollowerSets& sets = *owned;
    WideBits bits(s);
    LoadFollowerSets(bits, sets);

    if (!s.FastUnreduce) return UnreduceLoop<0, false>(s, bits, sets, reduceFactor);
    RepeatFollowerSets(sets);
    switch (reduceFactor) {
    case 1:
        return UnreduceLoop<1, true>(s, bits, sets, reduceFactor);
    case 2:
        return UnreduceLoop<2, true>(s, bits, sets, reduceFactor);
    case 3:
        return UnreduceLoop<3, true>(s, bits, sets, reduceFactor);
    default:
        return UnreduceLoop<4, true>(s, bits, sets, reduceFactor);
    }
}

}  // namespace unzip
