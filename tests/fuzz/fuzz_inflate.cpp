// Fuzz target: arbitrary bytes as the data of a method-8 entry, through ExtractEntry.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kxfuzz::RunDecoderTarget(8, data, size);
}
