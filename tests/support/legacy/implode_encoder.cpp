/*
 * Items are found greedily by the match finder, and their symbol counts give length-limited prefix
 * trees; the output is the stored trees followed by the packed item bits. Each item starts with a
 * flag bit, 1 for a literal and 0 for a match. A match sends its low distance bits raw, its high
 * distance part and length code through their trees, and an extra byte for the longest lengths.
 * Tokens are collected first because the trees must be known before any item is written.
 */
#include "support/legacy/implode_encoder.h"

#include <algorithm>

#include "support/bit_writer.h"
#include "support/legacy/match_finder.h"
#include "support/legacy/prefix_code.h"

namespace testsupport {
namespace {

constexpr unsigned MaxCodeLength = 16;
constexpr unsigned LongLengthCode = 63;

struct Token {
    unsigned length;  // 0: literal
    unsigned value;   // literal byte or distance
};

struct Tree {
    std::vector<unsigned> lengths;
    std::vector<std::uint32_t> codes;

    explicit Tree(const std::vector<std::uint64_t>& weights)
        : lengths(LimitedCodeLengths(weights, MaxCodeLength)), codes(CanonicalCodes(lengths)) {}

    void Write(BitWriter& bits, unsigned symbol) const {
        const unsigned n = lengths[symbol];
        // Put keeps the low n bits, so the reversed code goes out most significant bit first and
        // inverted.
        bits.Put(~ReverseBits(codes[symbol], n), n);
    }

    // Runs of up to 16 equal lengths, one byte each, after a byte giving their number - 1.
    void Store(std::vector<std::uint8_t>& out) const {
        std::vector<std::uint8_t> runs;
        for (std::size_t i = 0; i < lengths.size();) {
            std::size_t j = i;
            while (j < lengths.size() && j - i < 16 && lengths[j] == lengths[i]) ++j;
            // High nibble: run size - 1 (0 to 15); low nibble: code length - 1, the lengths being
            // 1 to 16.
            runs.push_back(static_cast<std::uint8_t>(((j - i - 1) << 4) | (lengths[i] - 1)));
            i = j;
        }
        out.push_back(static_cast<std::uint8_t>(runs.size() - 1));
        out.insert(out.end(), runs.begin(), runs.end());
    }
};

}  // namespace

std::uint16_t ImplodeFlags(const ImplodeOptions& options) {
    return static_cast<std::uint16_t>((options.bigDictionary ? 2 : 0) |
                                      (options.literalTree ? 4 : 0));
}

std::vector<std::uint8_t> ImplodeEncode(const std::vector<std::uint8_t>& data,
                                        const ImplodeOptions& options, ImplodeStats* stats) {
    ImplodeStats local;
    ImplodeStats& st = stats ? *stats : local;
    const unsigned minLength = options.literalTree ? 3 : 2;
    // Length code 63 takes an extra byte of 0 to 255, so with the literal tree lengths reach 3 +
    // 63 + 255 = 321.
    const unsigned maxLength = minLength + LongLengthCode + 255;
    const unsigned lowBits = options.bigDictionary ? 7 : 6;
    // The 64 values of the distance tree times the raw low bits: 64 << 7 = 8192 with the big
    // dictionary, 64 << 6 = 4096 without.
    const unsigned maxDistance = 64u << lowBits;

    std::vector<Token> tokens;
    MatchFinder finder(data, maxDistance, minLength, maxLength);
    for (std::size_t pos = 0; pos < data.size();) {
        finder.InsertUpTo(pos);
        const Match m = finder.Find(pos);
        if (m.length == 0) {
            tokens.push_back({0, data[pos]});
            ++pos;
        } else {
            tokens.push_back({m.length, m.distance});
            pos += m.length;
        }
    }

    auto lengthCode = [&](unsigned length) {
        return std::min(length - minLength, LongLengthCode);
    };
    std::vector<std::uint64_t> literalWeights(256, 0), lengthWeights(64, 0), distanceWeights(64, 0);
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++literalWeights[t.value];
        } else {
            ++lengthWeights[lengthCode(t.length)];
            // Distance 5000 with 7 low bits: 4999 >> 7 = 39 is counted here, and 4999 & 127 = 7 is
            // later sent raw.
            ++distanceWeights[(t.value - 1) >> lowBits];
        }
    }
    // Unused symbols still get codes, since LimitedCodeLengths raises zero weights to one.
    const Tree literals(literalWeights), lengths(lengthWeights), distances(distanceWeights);

    std::vector<std::uint8_t> out;
    if (options.literalTree) literals.Store(out);
    lengths.Store(out);
    distances.Store(out);

    BitWriter bits;
    for (const Token& t : tokens) {
        if (t.length == 0) {
            bits.Put(1, 1);
            if (options.literalTree) literals.Write(bits, t.value);
            else bits.Put(t.value, 8);
            continue;
        }
        bits.Put(0, 1);
        bits.Put((t.value - 1) & ((1u << lowBits) - 1), lowBits);
        distances.Write(bits, (t.value - 1) >> lowBits);
        const unsigned code = lengthCode(t.length);
        lengths.Write(bits, code);
        if (code == LongLengthCode) {
            // Length 70 with minimum 3 gives code 63 and extra byte 70 - 3 - 63 = 4.
            bits.Put(t.length - minLength - LongLengthCode, 8);
            ++st.longMatches;
        }
        ++st.matches;
        st.maxDistance = std::max(st.maxDistance, t.value);
        st.maxLength = std::max(st.maxLength, t.length);
    }
    const std::vector<std::uint8_t> body = bits.Finish();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace testsupport
