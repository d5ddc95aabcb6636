// Test encoder for methods 2 to 5 (reduce, compression factors 1 to 4): matches and runs
// coded after the byte 144, then every byte of that stream coded against the follower
// set of the byte before it.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

struct ReduceStats {
    unsigned matches = 0;
    unsigned longMatches = 0;    // with the extra length byte
    unsigned escapedIntros = 0;  // literal 144 bytes
    unsigned maxDistance = 0;
    unsigned maxLength = 0;
};

// factor 1 to 4 (method factor + 1).
std::vector<std::uint8_t> ReduceEncode(const std::vector<std::uint8_t>& data, int factor,
                                       ReduceStats* stats = nullptr);

}  // namespace testsupport
