/*
 * Encoding runs in two stages. Expand turns the input into a byte stream of literals, escaped 144s
 * and matches introduced by 144. ReduceEncode then counts the byte pairs of that stream, picks a
 * follower set for every preceding byte, and writes the sets and then the stream through the bit
 * writer. The previous byte starts at 0 in both the pair counting and the final pass, so the two
 * agree.
 */
#include "support/legacy/reduce_encoder.h"

#include <algorithm>
#include <array>

#include "support/bit_writer.h"
#include "support/legacy/match_finder.h"

namespace testsupport {
namespace {

constexpr std::uint8_t Intro = 144;
constexpr unsigned MinMatch = 3;

struct Factor {
    unsigned lengthMask, distanceShift, distanceMask;
};
// Per factor, index 0 unused: the length bits of the byte after 144, the shift of the high
// distance bits above them, and the mask of those high bits.
constexpr Factor Factors[5] = {{0, 0, 0}, {127, 7, 1}, {63, 6, 3}, {31, 5, 7}, {15, 4, 15}};

// The smallest bit count of at least 1 whose range covers n indexes: 1 gives 1, and 5 gives 3.
unsigned IndexBits(unsigned n) {
    unsigned bits = 1;
    while ((1u << bits) < n) ++bits;
    return bits;
}

// First stage: literals, escaped 144s and matches as a byte stream.
std::vector<std::uint8_t> Expand(const std::vector<std::uint8_t>& data, const Factor& f,
                                 ReduceStats& stats) {
    // Factor 1 reaches 2 * 256 = 512 bytes back, and factor 4 reaches 16 * 256 = 4096.
    const unsigned maxDistance = (f.distanceMask + 1) * 256;
    const unsigned maxLength = f.lengthMask + 255 + MinMatch;
    MatchFinder finder(data, maxDistance, MinMatch, maxLength);
    // V = 0 would read as an escaped 144: a 3-byte match needs a distance above 256.
    finder.SetFilter([](unsigned length, unsigned distance) {
        return length > MinMatch || distance > 256;
    });
    std::vector<std::uint8_t> out;
    std::size_t pos = 0;
    while (pos < data.size()) {
        finder.InsertUpTo(pos);
        const Match m = finder.Find(pos);
        if (m.length == 0) {
            out.push_back(data[pos]);
            if (data[pos] == Intro) {
                out.push_back(0);
                ++stats.escapedIntros;
            }
            ++pos;
            continue;
        }
        const unsigned len = m.length - MinMatch;
        const unsigned d = m.distance - 1;
        const unsigned lowLength = std::min(len, f.lengthMask);
        out.push_back(Intro);
        // Factor 2, length 70, distance 600: len is 67, d is 599 and lowLength is 63, so this byte
        // is (2 << 6) | 63 = 191, followed by the extra byte 4 and then 599 & 255 = 87.
        out.push_back(static_cast<std::uint8_t>(((d >> 8) << f.distanceShift) | lowLength));
        if (lowLength == f.lengthMask) {
            out.push_back(static_cast<std::uint8_t>(len - f.lengthMask));
            ++stats.longMatches;
        }
        out.push_back(static_cast<std::uint8_t>(d & 255));
        ++stats.matches;
        stats.maxDistance = std::max(stats.maxDistance, m.distance);
        stats.maxLength = std::max(stats.maxLength, m.length);
        pos += m.length;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> ReduceEncode(const std::vector<std::uint8_t>& data, int factor,
                                       ReduceStats* stats) {
    ReduceStats local;
    ReduceStats& st = stats ? *stats : local;
    const std::vector<std::uint8_t> stream = Expand(data, Factors[factor], st);

    // Follower sets from the pair counts of the stream, sized for the fewest bits.
    std::vector<std::array<unsigned, 256>> pairs(256);
    for (auto& row : pairs) row.fill(0);
    unsigned last = 0;
    for (std::uint8_t c : stream) {
        ++pairs[last][c];
        last = c;
    }
    std::vector<std::vector<std::uint8_t>> sets(256);
    for (unsigned x = 0; x < 256; ++x) {
        std::vector<std::uint8_t> order(256);
        for (unsigned i = 0; i < 256; ++i) order[i] = static_cast<std::uint8_t>(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint8_t a, std::uint8_t b) { return pairs[x][a] > pairs[x][b]; });
        unsigned total = 0;
        for (unsigned v : pairs[x]) total += v;
        // An empty set costs 8 bits per byte. A set of n costs 8n bits to store, plus 1 +
        // IndexBits(n) per byte it covers and 9 per byte it misses.
        std::uint64_t bestCost = std::uint64_t(total) * 8;
        unsigned bestN = 0;
        unsigned covered = 0;
        // At most 63 members, the most that the 6-bit size field holds.
        for (unsigned n = 1; n <= 63; ++n) {
            covered += pairs[x][order[n - 1]];
            const std::uint64_t cost = std::uint64_t(covered) * (1 + IndexBits(n)) +
                                       std::uint64_t(total - covered) * 9 + 8 * n;
            if (cost < bestCost) {
                bestCost = cost;
                bestN = n;
            }
        }
        sets[x].assign(order.begin(), order.begin() + bestN);
    }

    BitWriter bits;
    // Sets are written from byte 255 down to 0, each as a 6-bit size followed by its members.
    for (int x = 255; x >= 0; --x) {
        bits.Put(static_cast<std::uint32_t>(sets[x].size()), 6);
        for (std::uint8_t f : sets[x]) bits.Put(f, 8);
    }
    last = 0;
    for (std::uint8_t c : stream) {
        const auto& set = sets[last];
        if (set.empty()) {
            bits.Put(c, 8);
        } else {
            auto it = std::find(set.begin(), set.end(), c);
            if (it == set.end()) {
                bits.Put(1, 1);
                bits.Put(c, 8);
            } else {
                bits.Put(0, 1);
                bits.Put(static_cast<std::uint32_t>(it - set.begin()), IndexBits(static_cast<unsigned>(set.size())));
            }
        }
        last = c;
    }
    return bits.Finish();
}

}  // namespace testsupport
