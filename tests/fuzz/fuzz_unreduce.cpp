// Fuzz target: arbitrary bytes as the data of a reduced entry (methods 2 to 5, chosen by
// bits 4 and 5 of the control byte), through ExtractEntry.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    return kxfuzz::RunDecoderTarget(static_cast<std::uint16_t>(2 + ((data[0] >> 4) & 3)), data, size);
}
