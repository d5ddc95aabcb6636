// Fuzz target: arbitrary bytes as the data of a method-8 entry, through ExtractEntry,
// once with inflate's fast loop and once byte-wise: the result, the output, the CRC and
// where the reader stopped must be the same.
#include <cstdlib>

#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kxfuzz::EntryInput entry;
    if (!kxfuzz::SplitInput(data, size, entry)) return 0;
    static unzip::Decoder fast, byteWise;
    byteWise.SetFastInflate(false);
    std::vector<std::uint8_t> fastOut, byteWiseOut;
    const int fastResult = kxfuzz::ExtractOne(8, entry, fast, &fastOut);
    const int byteWiseResult = kxfuzz::ExtractOne(8, entry, byteWise, &byteWiseOut);
    if (fastResult < -1 || fastResult > 7) std::abort();  // every outcome is a result code
    const unzip::DecoderState& a = fast.State();
    const unzip::DecoderState& b = byteWise.State();
    if (fastResult != byteWiseResult || fastOut != byteWiseOut || a.CrcRegister != b.CrcRegister ||
        a.BytesConsumed != b.BytesConsumed || a.InputPos != b.InputPos || a.BitCount != b.BitCount ||
        a.BitBuffer != b.BitBuffer)
        std::abort();
    return 0;
}
