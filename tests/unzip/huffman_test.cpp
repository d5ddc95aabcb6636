// Table builder: results, clamping of the root bits, and decoding every canonical code
// of random code sets through the built tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "unzip/huffman.h"

namespace unzip_test {
namespace {

using unzip::BuildHuffTable;
using unzip::FreeHuffTable;
using unzip::HuffBuildResult;
using unzip::HuffEntry;
using Lengths = std::vector<std::uint16_t>;

// Builds decoding tables with BuildHuffTable and checks them by walking canonical codes through
// them. Build passes zeroed bases and an extras table of 3s, so symbols below simpleCount come
// back as literals (Op 16 below 256, 15 from 256 up) and the rest with Op 3. An Op above 16, other
// than 99, links to a sub-table indexed by Op - 16 bits, and 99 marks a code no symbol owns.
// ReversedCodes derives each symbol's code on its own, and Walk follows the table from the root
// bits. Each check is that a code reaches its entry after exactly its length in bits. Built frees
// the table when it leaves scope.
struct Built {
    HuffBuildResult result = HuffBuildResult::OutOfMemory;
    HuffEntry* table = nullptr;
    std::int32_t bits = 0;
    ~Built() { FreeHuffTable(table); }
};

// bits goes in as the requested root size and comes back as the size actually used; bases and
// extras are static, so every call shares them.
void Build(Built& b, const Lengths& lengths, std::int32_t bits, unsigned simpleCount) {
    b.bits = bits;
    static const std::uint16_t bases[300] = {};
    static std::uint16_t extras[300];
    for (auto& e : extras) e = 3;
    b.result = BuildHuffTable(lengths.data(), static_cast<unsigned>(lengths.size()), simpleCount, bases, extras,
                              b.table, b.bits);
}

// Walks the table with a code given LSB-first in `input`; answers the final entry and
// the number of bits taken.
const HuffEntry* Walk(const HuffEntry* table, unsigned rootBits, std::uint32_t input, unsigned& taken) {
    const HuffEntry* e = &table[input & ((1u << rootBits) - 1)];
    taken = 0;
    // Each link entry consumes its own Bits, and the next Op - 16 input bits pick the slot in its
    // sub-table, until a leaf or an entry with Op 99 ends the walk.
    while (e->Op > 16 && e->Op != 99) {
        taken += e->Bits;
        input >>= e->Bits;
        const unsigned n = e->Op - 16;
        e = &e->SubTable[input & ((1u << n) - 1)];
    }
    taken += e->Bits;
    return e;
}

// Canonical codes of RFC 1951, reversed so that the first code bit is bit 0.
std::vector<std::uint32_t> ReversedCodes(const Lengths& lengths) {
    unsigned count[17] = {}, next[17] = {};
    for (auto l : lengths) if (l) ++count[l];
    unsigned code = 0;
    // Worked example for lengths {2,2,2,3,3}: next[2] = 0 and next[3] = (0 + 3) << 1 = 6, so the
    // codes are 00, 01, 10, 110 and 111; reversed, 110 becomes 011 = 3, the index Walk reads.
    for (int bits = 1; bits <= 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> out(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const unsigned l = lengths[s];
        if (!l) continue;
        const unsigned c = next[l]++;
        std::uint32_t r = 0;
        // Bit k of the code, counted from the low end, moves to position l - 1 - k, so the code's
        // first (most significant) bit lands in bit 0.
        for (unsigned k = 0; k < l; ++k) r |= ((c >> k) & 1) << (l - 1 - k);
        out[s] = r;
    }
    return out;
}

void ExpectDecodesEverySymbol(const Lengths& lengths, std::int32_t rootBits, unsigned simpleCount) {
    Built b;
    Build(b, lengths, rootBits, simpleCount);
    ASSERT_EQ(b.result, HuffBuildResult::Complete);
    const auto codes = ReversedCodes(lengths);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (!lengths[s]) continue;
        for (std::uint32_t after : {0u, 0xFFFFu, 0xA5A5u}) {  // the bits that follow do not matter
            unsigned taken = 0;
            // Shifting `after` by the code length puts the filler just above the code, where the
            // next symbol's bits would sit.
            const HuffEntry* e = Walk(b.table, unsigned(b.bits), codes[s] | after << lengths[s], taken);
            ASSERT_EQ(taken, lengths[s]) << "symbol " << s;
            if (s < simpleCount) {
                ASSERT_EQ(e->Value, s);
                ASSERT_EQ(e->Op, s < 256 ? 16 : 15);
            } else {
                ASSERT_EQ(e->Op, 3);
            }
        }
    }
}

TEST(HuffmanBuild, EmptyCodeGivesNoTable) {
    Built b;
    Build(b, Lengths(19, 0), 7, 19);
    EXPECT_EQ(b.result, HuffBuildResult::Complete);
    EXPECT_EQ(b.table, nullptr);
    EXPECT_EQ(b.bits, 0);
}

TEST(HuffmanBuild, SingleOneBitCodeIsCompleteWithInvalidFiller) {
    Lengths lengths(19, 0);
    lengths[5] = 1;
    Built b;
    Build(b, lengths, 7, 19);
    EXPECT_EQ(b.result, HuffBuildResult::Complete);
    // The requested 7 root bits shrink to 1, the only length present, so the table has two
    // entries: code 0 for symbol 5, and code 1 unused.
    EXPECT_EQ(b.bits, 1);
    EXPECT_EQ(b.table[0].Op, 16);
    EXPECT_EQ(b.table[0].Value, 5);
    EXPECT_EQ(b.table[1].Op, 99);
}

TEST(HuffmanBuild, FixedDistanceCodeIsIncompleteWithTwoInvalidCodes) {
    Built b;
    // Thirty 5-bit codes fill 30 of the 32 slots, so the code is incomplete; simpleCount 0 makes
    // every symbol take Op 3 from extras.
    Build(b, Lengths(30, 5), 5, 0);
    EXPECT_EQ(b.result, HuffBuildResult::Incomplete);
    ASSERT_NE(b.table, nullptr);
    EXPECT_EQ(b.bits, 5);
    // Codes 11110 and 11111 (symbols 30, 31), read first bit first.
    EXPECT_EQ(b.table[0x0F].Op, 99);
    EXPECT_EQ(b.table[0x1F].Op, 99);
    EXPECT_EQ(b.table[0].Op, 3);
}

TEST(HuffmanBuild, FixedLiteralCodeUsesOneAndTwoBitSubTables) {
    Lengths lengths(288);
    for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    Built b;
    Build(b, lengths, 7, 257);
    EXPECT_EQ(b.result, HuffBuildResult::Complete);
    EXPECT_EQ(b.bits, 7);
    bool sawOneBit = false, sawTwoBit = false;
    // With 7 root bits, the 8-bit codes need one bit more and the 9-bit codes two more, hence the
    // Op 17 and Op 18 links among the 128 root entries.
    for (int i = 0; i < 128; ++i) {
        if (b.table[i].Op == 17) sawOneBit = true;
        else if (b.table[i].Op == 18) sawTwoBit = true;
        else EXPECT_LE(b.table[i].Op, 16) << i;
    }
    EXPECT_TRUE(sawOneBit);
    EXPECT_TRUE(sawTwoBit);
    ExpectDecodesEverySymbol(lengths, 7, 257);
}

TEST(HuffmanBuild, RootBitsAreClampedToTheLengthsPresent) {
    struct Case {
        Lengths lengths;
        std::int32_t requested, used;
    } cases[] = {
        {{2, 2, 2, 3, 3}, 9, 3},
        {{2, 2, 2, 3, 3}, 1, 2},
        {{1, 2, 3, 3}, 2, 2},
    };
    // Requested root bits are raised to the shortest length present and lowered to the longest: 9
    // becomes 3, 1 becomes 2, and 2 stays as it is.
    for (const auto& c : cases) {
        Built b;
        Build(b, c.lengths, c.requested, 64);
        EXPECT_EQ(b.result, HuffBuildResult::Complete);
        EXPECT_EQ(b.bits, c.used);
    }
}

TEST(HuffmanBuild, BadLengthsGiveNoTable) {
    // Length 17 is past the 16-bit limit, while three 1-bit codes and five 2-bit codes each claim
    // more code space than exists (3/2 and 5/4).
    for (const Lengths& lengths : {Lengths{1, 17, 2}, Lengths{1, 1, 1}, Lengths{2, 2, 2, 2, 2}}) {
        Built b;
        Build(b, lengths, 7, 64);
        EXPECT_EQ(b.result, HuffBuildResult::BadLengths);
        EXPECT_EQ(b.table, nullptr);
    }
}

TEST(HuffmanBuild, IncompleteCodeIsBuiltAndReported) {
    Built b;
    Build(b, {1, 2}, 7, 64);
    // Codes 0 and 10 leave 11 unused; the root bits clamp to 2, so reversed 11 is index 3 of a
    // 4-entry table.
    EXPECT_EQ(b.result, HuffBuildResult::Incomplete);
    ASSERT_NE(b.table, nullptr);
    EXPECT_EQ(b.table[3].Op, 99);  // code 11
}

// End of block (10 bits) shorter than the codes of a later sub-table (11 bits): the
// later sub-table must still hold two bits.
TEST(HuffmanBuild, LongCodesAfterAShorterEndOfBlock) {
    // Code space: 254/256 + 1/1024 + 14/2048 = 1 exactly, so the code is complete.
    Lengths lengths(271, 0);
    for (int s = 0; s < 254; ++s) lengths[s] = 8;
    lengths[256] = 10;
    for (int s = 257; s < 271; ++s) lengths[s] = 11;
    ExpectDecodesEverySymbol(lengths, 9, 257);
}

// Random complete codes: split code space at random down to 15 or 16 bits.
Lengths RandomCompleteLengths(std::mt19937& rng, unsigned symbols, unsigned maxLength) {
    Lengths lengths{0};  // start: one code of length 0 that gets split
    std::vector<unsigned> leaves{0};
    // Split random leaves until there are enough codes.
    std::vector<unsigned> len{0};
    // Splitting a leaf lengthens it by one and adds a sibling of the same new length, which keeps
    // the code space sum at exactly 1; a pick already at maxLength is skipped and another drawn.
    while (len.size() < symbols) {
        std::uniform_int_distribution<std::size_t> pick(0, len.size() - 1);
        std::size_t k = pick(rng);
        // Prefer deep splits now and then to get long codes.
        if (rng() % 3 == 0) k = std::max_element(len.begin(), len.end()) - len.begin();
        if (len[k] >= maxLength) continue;
        ++len[k];
        len.push_back(len[k]);
    }
    Lengths out(len.begin(), len.end());
    // Shuffling spreads the lengths over the symbols, so short and long codes are not grouped by
    // symbol index.
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

TEST(HuffmanBuild, RandomCompleteCodesDecodeEverySymbol) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // 2 to 288 symbols, codes of up to 15 or 16 bits, and below a root size of 1 to 12.
        const unsigned symbols = 2 + rng() % 287;
        const unsigned maxLength = 15 + rng() % 2;
        Lengths lengths = RandomCompleteLengths(rng, symbols, maxLength);
        // Unused symbols in between, as real codes have.
        if (symbols < 280 && rng() % 2) lengths.insert(lengths.begin() + rng() % lengths.size(), 0);
        const std::int32_t root = 1 + std::int32_t(rng() % 12);
        // Above 256 symbols, the literal split is at 257, as in deflate; otherwise either every
        // symbol is simple or none is.
        const unsigned simple = lengths.size() > 256 ? 257 : static_cast<unsigned>(rng() % 2 ? lengths.size() : 0);
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectDecodesEverySymbol(lengths, root, simple);
        // Stops at the first failing round, so one bad code set does not repeat its failure
        // through the rest.
        if (HasFatalFailure()) return;
    }
}

TEST(HuffmanBuild, ArbitraryLengthsNeverMisbuild) {
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
        Lengths lengths(1 + rng() % 288);
        const unsigned maxLength = 1 + rng() % 17;
        // About a third of the symbols are unused; maxLength can be 17, one past what the builder
        // accepts, which brings BadLengths into play.
        for (auto& l : lengths) l = static_cast<std::uint16_t>(rng() % 3 ? rng() % (maxLength + 1) : 0);
        Built b;
        Build(b, lengths, 1 + std::int32_t(rng() % 16), rng() % 2 ? 0 : static_cast<unsigned>(lengths.size()));
        ASSERT_NE(b.result, HuffBuildResult::OutOfMemory);
        if (b.result == HuffBuildResult::BadLengths) {
            ASSERT_EQ(b.table, nullptr);
            continue;
        }
        // An all-zero set gives no table without being BadLengths, and then there is nothing to
        // walk.
        if (!b.table) continue;
        // Every code of a used symbol decodes to an entry of its own length.
        const auto codes = ReversedCodes(lengths);
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (!lengths[s]) continue;
            unsigned taken = 0;
            const HuffEntry* e = Walk(b.table, unsigned(b.bits), codes[s], taken);
            // In an incomplete code, only unowned slots may hold 99; a used symbol's code must
            // never land on one.
            ASSERT_NE(e->Op, 99) << "round " << round << " symbol " << s;
            ASSERT_EQ(taken, lengths[s]) << "round " << round << " symbol " << s;
        }
    }
}

}  // namespace
}  // namespace unzip_test
