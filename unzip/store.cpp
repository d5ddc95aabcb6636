// Method 0: stored data, copied from the source through the output window in blocks.
#include <algorithm>

#include "unzip/codecs.h"
#include "unzip/results.h"

namespace unzip {

int StoreCopy(CodecState& s) {
    while (s.BytesConsumed < s.CompressedSize && !s.AbortFlag) {
        const auto n = static_cast<std::uint16_t>(
            std::min<std::int64_t>(std::int64_t(s.CompressedSize) - s.BytesConsumed, WindowSize));
        std::size_t got = 0;
        if (!s.Source->Read(s.OutputWindow, n, got) || got < n) return ExtractReadFailed;
        if (!s.WriteWindow(n)) return ExtractWriteFailed;
        s.BytesConsumed += n;
        s.BetweenBlocks();
    }
    return s.AbortFlag ? ExtractAborted : ExtractOk;
}

}  // namespace unzip
