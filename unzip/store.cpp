// Method 0: stored data, copied from the archive through the output window in blocks.
#include <algorithm>

#include "platform/io_error.h"
#include "unzip/methods.h"
#include "unzip/results.h"

namespace unzip {

int StoreCopy(DecoderState& s) {
    while (s.BytesConsumed < s.CompressedSize && !s.AbortFlag) {
        const auto n = static_cast<std::uint16_t>(
            std::min<std::int64_t>(std::int64_t(s.CompressedSize) - s.BytesConsumed, WindowSize));
        std::size_t got = 0;
        if (s.ArchiveFile.Read(s.OutputWindow, n, got) != plat::IoOk || got < n) return ExtractReadFailed;
        if (!s.WriteWindow(n)) return ExtractWriteFailed;
        s.BytesConsumed += n;
        s.PumpMessages();
        s.ReportProgress();
    }
    return s.AbortFlag ? ExtractAborted : ExtractOk;
}

}  // namespace unzip
