// Both ways of computing CRC-32 against zlib's, over every length around the folding's
// block sizes, at every alignment, from arbitrary registers.
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/zip_builder.h"
#include "unzip/crc32.h"
#include "unzip/crc_table.h"

namespace {

using unzip::Crc32Function;

// zlib works on the finished value, the engine on the raw register.
std::uint32_t Reference(std::uint32_t reg, const std::uint8_t* data, std::size_t n) {
    // Complementing in and out converts between the two: the engine's starting register 0xFFFFFFFF
    // becomes zlib's starting value 0, and zlib's finished answer becomes a raw register again.
    return ~static_cast<std::uint32_t>(crc32(~reg, data, static_cast<uInt>(n)));
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    // The fixed seed makes every call return the same bytes for the same length, so a failing case
    // repeats.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

struct Way {
    const char* Name;
    Crc32Function Function;
    std::size_t MinimumLength;
};

// The folding way is added only when Crc32Folding answers a function, and it is tried only from 64
// bytes up.
std::vector<Way> Ways() {
    std::vector<Way> ways = {{"tables", unzip::Crc32Tables, 0}, {"dispatch", unzip::Crc32Update, 0}};
    if (auto folding = unzip::Crc32Folding()) ways.push_back({"folding", folding, 64});
    return ways;
}

TEST(Crc32, EveryWayAgreesWithZlibAtEveryLengthAndAlignment) {
    // Short blocks at every alignment; and every length across the point where the
    // folding changes to its widest registers, with every tail after their 256-byte steps.
    struct Lengths {
        std::size_t First, Last, Offsets;
    };
    // The first range covers 0 to 400 bytes at offsets 0 to 15, the second 900 to 1700 bytes at
    // offsets 0 to 3. The 1800 bytes of data cover the longest block at the largest offset, 1700 +
    // 3.
    const Lengths ranges[] = {{0, 400, 16}, {900, 1700, 4}};
    const auto data = RandomBytes(1800);
    std::mt19937 rng(3);
    for (const Way& way : Ways()) {
        for (const Lengths& range : ranges) {
            for (std::size_t offset = 0; offset < range.Offsets; ++offset) {
                for (std::size_t n = std::max(way.MinimumLength, range.First); n <= range.Last; ++n) {
                    // The starting register cycles with the length: all ones, then zero, then a
                    // random value.
                    const std::uint32_t reg =
                        n % 3 == 0 ? 0xFFFFFFFFu : n % 3 == 1 ? 0u : static_cast<std::uint32_t>(rng());
                    // ASSERT stops at the first disagreement and names the way, offset and length.
                    ASSERT_EQ(way.Function(reg, data.data() + offset, n), Reference(reg, data.data() + offset, n))
                        << way.Name << " offset " << offset << " length " << n;
                }
            }
        }
    }
}

TEST(Crc32, LongBlocksAndSpecialPatterns) {
    // A megabyte of random bytes, plus runs of 0x00 and 0xFF; 100003 is odd, so some bytes remain
    // after any whole-word or block steps.
    std::vector<std::vector<std::uint8_t>> inputs = {RandomBytes(1 << 20), std::vector<std::uint8_t>(100000, 0),
                                                     std::vector<std::uint8_t>(100003, 0xFF)};
    for (const Way& way : Ways()) {
        for (const auto& data : inputs) {
            EXPECT_EQ(way.Function(0xFFFFFFFFu, data.data(), data.size()),
                      Reference(0xFFFFFFFFu, data.data(), data.size()))
                << way.Name << " " << data.size();
        }
    }
    const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The well-known CRC-32 check value of the nine digits, reached by complementing the final
    // register.
    EXPECT_EQ(~unzip::Crc32Update(0xFFFFFFFFu, check, sizeof check), 0xCBF43926u);
}

// The running register over an entry written in blocks, split anywhere.
std::uint32_t CrcOf(const testsupport::Bytes& data, std::size_t split) {
    // Starts at all ones and complements the result to give the finished CRC; the second call
    // continues from the first's register, so the split point must not change the answer.
    std::uint32_t reg = unzip::Crc32Update(0xFFFFFFFFu, data.data(), split);
    reg = unzip::Crc32Update(reg, data.data() + split, data.size() - split);
    return ~reg;
}

TEST(Crc32, TableEqualsZlibTable) {
    const z_crc_t* reference = get_crc_table();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(unzip::CrcTable[i], reference[i]) << i;
}

TEST(Crc32, MatchesZipCrcOverBlocks) {
    const testsupport::Bytes check = testsupport::ToBytes("123456789");
    EXPECT_EQ(CrcOf(check, 4), 0xCBF43926u);
    // For empty data the register stays 0xFFFFFFFF, whose complement is 0.
    EXPECT_EQ(CrcOf({}, 0), 0u);

    testsupport::Bytes data(100000);
    std::uint32_t x = 12345;
    for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    // Splits at 0 and at the full size make one of the two blocks empty.
    for (std::size_t split : {std::size_t(0), std::size_t(1), std::size_t(777), data.size()})
        EXPECT_EQ(CrcOf(data, split), testsupport::Crc32(data)) << split;
}

// A null pointer with length 0 leaves the register unchanged.
TEST(Crc32, EmptyBlockLeavesRegister) { EXPECT_EQ(unzip::Crc32Update(0x12345678u, nullptr, 0), 0x12345678u); }

}  // namespace
