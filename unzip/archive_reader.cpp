/*
 * Serves the engine's small reads and seeks from a 64 KB read-ahead buffer over one plat::File,
 * and can keep that file open across entries of the same archive. Forget moves bufferStart_ past
 * the buffered bytes, so it keeps naming the file's position; UnknownPosition is far below zero,
 * so no seek can land inside a buffer that starts there.
 */
#include "unzip/archive_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/io_error.h"

namespace unzip {

void ArchiveReader::Hold(bool on) {
    held_ = on;
    if (!on) Close();
}

int ArchiveReader::OpenRead(std::string_view winPath) {
    Forget();
    if (!buffer_) buffer_ = std::make_unique<std::uint8_t[]>(ReadAhead);
    if (held_ && file_.IsOpen() && heldPath_ == winPath) {
        // Where the file stands is of no use: the next Seek goes to the file.
        bufferStart_ = UnknownPosition;
        return plat::IoOk;
    }
    file_.Close();
    bufferStart_ = 0;
    const int result = file_.OpenRead(winPath);
    heldPath_ = result == plat::IoOk ? std::string(winPath) : std::string();
    return result;
}

std::size_t ArchiveReader::NextFillSize() const {
    // Example with an empty buffer at offset 0: a limit of 10000 asks for 10000 bytes, a limit of
    // 2000 is raised to 4096, and a limit of 200000 is cut to 65536.
    if (limit_ < 0) return ReadAhead;
    const std::int64_t wanted = limit_ - (bufferStart_ + static_cast<std::int64_t>(end_));
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(wanted, LeastReadAhead, static_cast<std::int64_t>(ReadAhead)));
}

int ArchiveReader::Read(void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    // Without an open file, the call goes straight to the file and returns its own answer.
    if (!file_.IsOpen()) return file_.Read(buffer, n, got);
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (got < n) {
        if (pos_ == end_) {
            // A stored read error is returned only after every byte read before it has been handed
            // out, and it stays until a Seek or Close forgets it.
            if (error_ != plat::IoOk) return error_;
            if (atEnd_) break;
            std::size_t fresh = 0;
            bufferStart_ += static_cast<std::int64_t>(end_);
            const std::size_t fill = NextFillSize();
            error_ = file_.Read(buffer_.get(), fill, fresh);
            pos_ = 0;
            end_ = fresh;
            // A short fill marks the end of the file; later calls return what is left, then fewer
            // bytes than asked, still with IoOk.
            atEnd_ = fresh < fill;
            continue;
        }
        const std::size_t k = std::min(n - got, end_ - pos_);
        std::memcpy(out + got, buffer_.get() + pos_, k);
        pos_ += k;
        got += k;
    }
    return plat::IoOk;
}

int ArchiveReader::Seek(std::int64_t position) {
    const std::int64_t bufferEnd = bufferStart_ + static_cast<std::int64_t>(end_);
    // A seek to exactly the buffer's end also stays in the buffer: pos_ equals end_, so the next
    // Read refills from where the file stands.
    if (error_ == plat::IoOk && position >= 0 && position >= bufferStart_ && position <= bufferEnd) {
        pos_ = static_cast<std::size_t>(position - bufferStart_);
        return plat::IoOk;
    }
    Forget();
    const int result = file_.Seek(position);
    // After a failed seek nobody knows where the file stands: no seek within the buffer then.
    bufferStart_ = result == plat::IoOk ? position : UnknownPosition;
    return result;
}

int ArchiveReader::Close() {
    Forget();
    limit_ = -1;
    // While held, the file stays open for the next OpenRead of the same path, and its position is
    // declared unknown.
    if (held_ && file_.IsOpen()) {
        bufferStart_ = UnknownPosition;
        return plat::IoOk;
    }
    heldPath_.clear();
    return file_.Close();
}

}  // namespace unzip
