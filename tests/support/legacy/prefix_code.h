// Complete prefix codes for the test encoders: every symbol gets a code, lengths limited.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

// Code lengths (1 to maxBits) for every symbol, from its weight; the code is complete.
std::vector<unsigned> LimitedCodeLengths(std::vector<std::uint64_t> weights, unsigned maxBits);

// Canonical codes of the lengths (shorter first, then by symbol), most significant bit
// first, as a decoder building its tables from the lengths assigns them.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<unsigned>& lengths);

std::uint32_t ReverseBits(std::uint32_t code, unsigned length);

}  // namespace testsupport
