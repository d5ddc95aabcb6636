// Test encoder for method 6 (implode): two or three prefix trees stored as run-length
// coded code lengths, then literal-flagged items, codes sent bit-inverted.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

struct ImplodeOptions {
    bool literalTree = true;     // flag bit 2: literals coded with a tree, matches from 3 bytes
    bool bigDictionary = true;   // flag bit 1: 8 KB dictionary instead of 4 KB
};

struct ImplodeStats {
    unsigned matches = 0;
    unsigned longMatches = 0;  // length code 63 with its extra byte
    unsigned maxDistance = 0;
    unsigned maxLength = 0;
};

// General-purpose flags that an entry of this kind carries.
std::uint16_t ImplodeFlags(const ImplodeOptions& options);

std::vector<std::uint8_t> ImplodeEncode(const std::vector<std::uint8_t>& data,
                                        const ImplodeOptions& options = {},
                                        ImplodeStats* stats = nullptr);

}  // namespace testsupport
