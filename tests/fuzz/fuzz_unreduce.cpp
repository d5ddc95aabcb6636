// Fuzz target: arbitrary bytes as the data of a reduced entry (methods 2 to 5, chosen by
// bits 4 and 5 of the control byte), through ExtractEntry, once with unreduce's fast loop
// and once byte-wise: the result, the output, the CRC, the input read and every write
// (its size and the input read by then) must be the same.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kxfuzz::EntryInput entry;
    if (!kxfuzz::SplitInput(data, size, entry)) return 0;
    static unzip::Decoder fast, byteWise;
    byteWise.SetFastUnreduce(false);
    kxfuzz::CompareFastAndPlain(static_cast<std::uint16_t>(2 + ((entry.control >> 4) & 3)), entry, fast, byteWise);
    return 0;
}
