// Both ways of computing CRC-32 against zlib's, over every length around the folding's
// block sizes, at every alignment, from arbitrary registers.
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "unzip/crc32.h"

namespace {

using unzip::Crc32Function;

// zlib works on the finished value, the engine on the raw register.
std::uint32_t Reference(std::uint32_t reg, const std::uint8_t* data, std::size_t n) {
    return ~static_cast<std::uint32_t>(crc32(~reg, data, static_cast<uInt>(n)));
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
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
    const Lengths ranges[] = {{0, 400, 16}, {900, 1700, 4}};
    const auto data = RandomBytes(1800);
    std::mt19937 rng(3);
    for (const Way& way : Ways()) {
        for (const Lengths& range : ranges) {
            for (std::size_t offset = 0; offset < range.Offsets; ++offset) {
                for (std::size_t n = std::max(way.MinimumLength, range.First); n <= range.Last; ++n) {
                    const std::uint32_t reg =
                        n % 3 == 0 ? 0xFFFFFFFFu : n % 3 == 1 ? 0u : static_cast<std::uint32_t>(rng());
                    ASSERT_EQ(way.Function(reg, data.data() + offset, n), Reference(reg, data.data() + offset, n))
                        << way.Name << " offset " << offset << " length " << n;
                }
            }
        }
    }
}

TEST(Crc32, LongBlocksAndSpecialPatterns) {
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
    EXPECT_EQ(~unzip::Crc32Update(0xFFFFFFFFu, check, sizeof check), 0xCBF43926u);
}

}  // namespace
