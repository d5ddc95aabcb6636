// Fuzz target: arbitrary bytes as the data of a method-8 entry, through ExtractEntry,
// once with inflate's fast loop and once byte-wise: the result, the output and the CRC
// must be the same, and so must the output position at every input refill (where the
// message pumps happen); where the reader stopped too when the method succeeded (a data
// descriptor is read from there; after a failure nothing more is read).
#include <cstdlib>
#include <utility>

#include "fuzz_entry.h"
#include "platform/events.h"

namespace {

// Input consumed and output produced at each message pump of the current extraction.
using Trace = std::vector<std::pair<std::int32_t, std::int64_t>>;

Trace ExtractTraced(const kxfuzz::EntryInput& entry, unzip::Decoder& decoder, std::vector<std::uint8_t>* written,
                    int& result) {
    Trace trace;
    const unzip::CodecState& s = decoder.State();
    const plat::EventHooks previous =
        plat::SetEventHooks({[&] { trace.emplace_back(s.BytesConsumed, decoder.Output().Written() + s.WindowFill); }, nullptr, nullptr});
    result = kxfuzz::ExtractOne(8, entry, decoder, written);
    plat::SetEventHooks(previous);
    return trace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kxfuzz::EntryInput entry;
    if (!kxfuzz::SplitInput(data, size, entry)) return 0;
    static unzip::Decoder fast, byteWise;
    byteWise.SetFastInflate(false);
    std::vector<std::uint8_t> fastOut, byteWiseOut;
    int fastResult = 0, byteWiseResult = 0;
    const Trace fastTrace = ExtractTraced(entry, fast, &fastOut, fastResult);
    const Trace byteWiseTrace = ExtractTraced(entry, byteWise, &byteWiseOut, byteWiseResult);
    if (fastResult < -1 || fastResult > 7) std::abort();  // every outcome is a result code
    const unzip::CodecState& a = fast.State();
    const unzip::CodecState& b = byteWise.State();
    if (fastResult != byteWiseResult || fastOut != byteWiseOut || fast.Output().Crc() != byteWise.Output().Crc() ||
        a.BytesConsumed != b.BytesConsumed || fastTrace != byteWiseTrace)
        std::abort();
    const bool methodSucceeded = fastResult == 0;
    // Bits of the entry's input taken so far; how many of them sit in the accumulator may differ.
    auto bitsTaken = [](const unzip::CodecState& s) {
        return (std::int64_t(s.BytesConsumed) - (s.InputLast + 1) + s.InputPos) * 8 - s.BitCount;
    };
    if (methodSucceeded && bitsTaken(a) != bitsTaken(b)) std::abort();
    return 0;
}
