// Fuzz target: arbitrary bytes as the data of a method-1 entry, through ExtractEntry,
// once copying strings from earlier output and once walking every string along its
// chain: the result, the output, the CRC and the input taken must be the same.
#include <cstdlib>

#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kxfuzz::EntryInput entry;
    if (!kxfuzz::SplitInput(data, size, entry)) return 0;
    static unzip::Decoder copies, chains;
    chains.SetFastUnshrink(false);
    std::vector<std::uint8_t> copiesOut, chainsOut;
    const int copiesResult = kxfuzz::ExtractOne(1, entry, copies, &copiesOut);
    const int chainsResult = kxfuzz::ExtractOne(1, entry, chains, &chainsOut);
    if (copiesResult < -1 || copiesResult > 7) std::abort();  // every outcome is a result code
    const unzip::CodecState& a = copies.State();
    const unzip::CodecState& b = chains.State();
    if (copiesResult != chainsResult || copiesOut != chainsOut || copies.Output().Crc() != chains.Output().Crc() ||
        a.BytesConsumed != b.BytesConsumed || copies.Output().Written() != chains.Output().Written())
        std::abort();
    return 0;
}
