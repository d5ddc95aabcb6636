// Method 0: stored data, copied from the archive through the output window in blocks.
#include <algorithm>

#include "unzip/engine.h"

namespace unzip {

int StoreCopy() {
    while (BytesConsumed < CompressedSize && !AbortFlag) {
        const auto n = static_cast<std::uint16_t>(
            std::min<std::int64_t>(std::int64_t(CompressedSize) - BytesConsumed, WindowSize));
        std::size_t got = 0;
        if (ArchiveFile.Read(OutputWindow, n, got) != plat::IoOk || got < n) return ExtractReadFailed;
        if (!WriteWindow(n)) return ExtractWriteFailed;
        BytesConsumed += n;
        PumpMessages();
        ReportProgress();
    }
    return AbortFlag ? ExtractAborted : ExtractOk;
}

}  // namespace unzip
