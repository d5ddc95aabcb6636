// Test encoder for method 1 (shrink): LZW codes of 9 to 13 bits, widened by the escape
// 256,1 and partially cleared by 256,2, with the decoder's code assignment (lowest free
// code first, codes 257 to 8191) mirrored exactly.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

struct ShrinkOptions {
    bool clearWhenFull = true;  // partial clear once every code up to 8191 is in use
    unsigned clearEvery = 0;    // also a partial clear after this many codes (0: never)
};

struct ShrinkStats {
    unsigned codes = 0;
    unsigned partialClears = 0;
    unsigned widenings = 0;
    unsigned selfReferences = 0;  // codes used in the very step that defines them
    bool tableFilled = false;     // code 8191 was defined
};

std::vector<std::uint8_t> ShrinkEncode(const std::vector<std::uint8_t>& data,
                                       const ShrinkOptions& options = {},
                                       ShrinkStats* stats = nullptr);

}  // namespace testsupport
