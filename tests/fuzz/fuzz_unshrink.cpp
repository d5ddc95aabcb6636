// Fuzz target: arbitrary bytes as the data of a method-1 entry, through ExtractEntry.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kxfuzz::RunDecoderTarget(1, data, size);
}
