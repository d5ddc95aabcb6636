// Fuzz target: arbitrary bytes as the data of a method-6 entry, through ExtractEntry,
// once with explode's fast loop and once byte-wise: the result, the output, the CRC, the
// input read and every write (its size and the input read by then) must be the same.
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kxfuzz::EntryInput entry;
    if (!kxfuzz::SplitInput(data, size, entry)) return 0;
    static unzip::Decoder fast, byteWise;
    byteWise.SetFastExplode(false);
    kxfuzz::CompareFastAndPlain(6, entry, fast, byteWise);
    return 0;
}
