/*
 * Begin resets the limit, the discard choice, the CRC and the counters for one entry; each Write
 * then logs, counts and checks the block before writing and summing it.
 */
#include "unzip/entry_output.h"

#include "platform/io_error.h"
#include "unzip/crc32.h"

namespace unzip {

void EntryOutput::Begin(std::int64_t limit, bool discard) {
    discard_ = discard;
    crc_ = CrcPreset;
    limit_ = limit;
    written_ = 0;
    overrun_ = false;
}

bool EntryOutput::Write(const std::uint8_t* block, std::uint16_t n) {
    if (log_) log_->push_back({n, consumed_});
    written_ += n;
    // A block past the limit is counted but neither written nor summed.
    if (limit_ >= 0 && written_ > limit_) {
        overrun_ = true;
        return false;
    }
    const bool written = discard_ || file_.Write(block, n) == plat::IoOk;
    crc_ = Crc32Update(crc_, block, n);
    return written;
}

}  // namespace unzip
